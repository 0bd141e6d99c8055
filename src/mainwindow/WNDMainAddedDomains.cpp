// Domains other programs add through the session bus. Each call is answered as soon as its name
// is taken; the names of calls that come close together are stored in one transaction and shown
// with one refresh of the viewer and the domain info panel, so a burst of a thousand calls takes
// about as long as one.

#include "mainwindow/WNDMain.h"

#include "controls/txtCounter.h"
#include "database/DBGlobals.h"
#include "domaininfo/WNDDomainInfo.h"

#include <QTimer>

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
    // An import holds the library; the names wait with the other writes, and later calls join them.
    if (HoldWhileImporting([this] { StoreAddedDomains(); }))
        return;
    const QStringList names = std::exchange(mAddedNames.names, {});
    const auto library = DBGlobals::MyDB;
    if (names.isEmpty() || !library)
        return;

    cLibraryListbox *list = LSTLibrary();
    // A smart group decides its own members, so the new domains are shown in the whole library.
    bool withEffect = names.size() == 1;
    if (list->ListIndex() == -1 || list->isSmartGroup(list->ListIndex())) {
        list->SetListIndex(cLibraryListbox::kLibraryRow);
        withEffect = false;
    }

    // The library has told why of any name it refused.
    const QList<qint64> ids = library->InsertDomains(names);
    QList<qint64> stored;
    QList<cDisplayObjectRef> domains;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (ids.value(i) <= 0)
            continue;
        auto domain = std::make_shared<cDisplayObject>();
        domain->AddProperty(QStringLiteral("domainId"), qint32(ids.at(i)));
        domain->AddProperty(QStringLiteral("domainName"), names.at(i));
        stored << ids.at(i);
        domains << domain;
    }
    if (domains.isEmpty())
        return;
    // The rows are stored before the group takes them, so they are kept even when it cannot.
    const int row = list->ListIndex();
    const DomainGroupRef group = row > 0 ? list->GetGroup(row) : nullptr;
    if (group && group->SQL.isEmpty())
        library->AddDomainsToGroup(stored, group->ID);

    // As "domainadded" leaves one domain: shown at the end, the last one selected and edited.
    DomainViewer *viewer = Displayer();
    viewer->RemoveAllSelection();
    viewer->NoUpdate = !withEffect;
    mHandling.loadingGroup = true;
    for (const cDisplayObjectRef &domain : std::as_const(domains))
        viewer->AddObject(domain, withEffect);
    mHandling.loadingGroup = false;
    viewer->NoUpdate = false;
    txtTotal()->SetCount(viewer->ListCount());
    domains.last()->Selected = true;
    viewer->AddToSelectedObjects(domains.last());
    viewer->RefreshDisplay();
    viewer->AdjustScrollBars();
    viewer->ScrollToSelection();

    WNDDomainInfo::instance()->EditDomain(stored.last(), this);
}
