// Domains other programs add through the session bus. Each call is answered as soon as its name
// is taken; the names of calls that come close together are stored in one transaction and shown
// with one refresh of the viewer and the domain info panel, so a burst of a thousand calls takes
// about as long as one.

#include "mainwindow/WNDMain.h"

#include "app/Localizable.h"
#include "app/Presenter.h"
#include "controls/txtCounter.h"
#include "database/DBGlobals.h"
#include "database/LibraryErrors.h"
#include "domaininfo/WNDDomainInfo.h"
#include "mainwindow/DomainMessages.h"
#include "mainwindow/MainWindowTexts.h"

#include <QTimer>
#include <sqlite3.h>

#include <optional>

void WNDMain::AddNamedDomain(const QString &name)
{
    if (!mAddedNames.pause) {
        mAddedNames.pause = new QTimer(this);
        mAddedNames.pause->setSingleShot(true);
        connect(mAddedNames.pause, &QTimer::timeout, this, &WNDMain::StoreAddedDomains);
    }
    if (mAddedNames.names.isEmpty())
        mAddedNames.gathering.start();
    mAddedNames.names << name;
    if (!mAddedNames.pause->isActive() || mAddedNames.gathering.elapsed() < mAddedNames.longestWaitMs)
        mAddedNames.pause->start(mAddedNames.pauseMs);
}

void WNDMain::StoreAddedDomains()
{
    // While the library is held the names wait with the other writes, and later calls join them;
    // the names themselves stay in mAddedNames until they are stored.
    if (WaitForLibrary([this] { StoreAddedDomains(); }, QString()))
        return;
    QList<cDisplayObjectRef> domains;
    for (const QString &name : std::exchange(mAddedNames.names, {})) {
        auto domain = std::make_shared<cDisplayObject>();
        domain->AddProperty(QStringLiteral("domainName"), name);
        domains << domain;
    }
    StoreNamedDomains(domains);
}

void WNDMain::StoreNamedDomains(const QList<cDisplayObjectRef> &domains)
{
    const auto library = DBGlobals::MyDB;
    if (domains.isEmpty() || !library)
        return;
    // A later burst, and a quit, wait while a failure of this one is told.
    BatchRun batch(*this, QStringLiteral("the storing of added domains"));

    cLibraryListbox *list = LSTLibrary();
    // A smart group decides its own members, so the new domains are shown in the whole library.
    bool withEffect = domains.size() == 1;
    if (list->ListIndex() == -1 || list->isSmartGroup(list->ListIndex())) {
        list->SetListIndex(cLibraryListbox::kLibraryRow);
        withEffect = false;
    }

    QStringList names;
    for (const cDisplayObjectRef &domain : domains)
        names << DomainMessages::NewDomainName(domain.get());
    std::optional<TransactionOwner::Acting> acting(std::in_place, batch.Owner());
    // Told below, with the names it kept out, in place of the library's own message.
    const bool wasQuiet = std::exchange(library->inHibitMsgBox, true);
    const QList<qint64> ids = library->InsertDomains(names);
    library->inHibitMsgBox = wasQuiet;
    QList<qint64> stored;
    QList<cDisplayObjectRef> shown;
    QStringList notStored;
    for (qsizetype i = 0; i < domains.size(); ++i) {
        if (ids.value(i) <= 0) {
            notStored << names.at(i);
            continue;
        }
        domains.at(i)->AddProperty(QStringLiteral("domainId"), qint32(ids.at(i)));
        domains.at(i)->AddProperty(QStringLiteral("domainName"), names.at(i));
        stored << ids.at(i);
        shown << domains.at(i);
    }
    if (!notStored.isEmpty())
        TellNamesNotStored(notStored);
    if (shown.isEmpty())
        return;
    // The rows are stored before the group takes them, so they are kept even when it cannot; a
    // group that cannot has said why, and the domains stay in the whole library only.
    const int row = list->ListIndex();
    const DomainGroupRef group = row > 0 ? list->GetGroup(row) : nullptr;
    if (group && group->SQL.isEmpty() && !library->AddDomainsToGroup(stored, group->ID))
        return;
    acting.reset();

    // Shown at the end, the last one selected, with its details, and in the domain info panel.
    DomainViewer *viewer = Displayer();
    viewer->NoUpdate = !withEffect;
    mHandling.loadingGroup = true;
    for (const cDisplayObjectRef &domain : std::as_const(shown))
        viewer->AddObject(domain, withEffect);
    mHandling.loadingGroup = false;
    viewer->NoUpdate = false;
    txtTotal()->SetCount(viewer->ListCount());
    viewer->SelectOnly(shown.last());
    viewer->RefreshDisplay();
    viewer->AdjustScrollBars();
    viewer->ScrollToSelection();

    if (!mStoringAtClose)
        WNDDomainInfo::instance()->EditDomain(stored.last(), this);
}

void WNDMain::TellNamesNotStored(const QStringList &names)
{
    const auto library = DBGlobals::MyDB;
    const int code = library && library->LinksDb ? library->LinksDb->ErrorCode() : SQLITE_CANTOPEN;
    const QString message = library && library->LinksDb ? library->LinksDb->ErrorMessage() : QString();
    const QString why = LibraryErrors::Headline(LibraryErrors::Action::Save, code) + QStringLiteral("\r\r") +
                        LibraryErrors::Detail(message, code, QString(), true);
    Presenter::Tell(MainWindowTexts::kAddedNamesNotStored(),
                    Localizable::Filled(MainWindowTexts::kAddedNamesNotStoredExpl(), {names.join(QStringLiteral(", ")), why}),
                    Presenter::Icon::Caution, this);
}
