// The main window's other menu commands: new and edited domains, the browser commands, printing,
// and the windows of duplicates, the calendar and the refresh of details. Each answers whether
// it handled its command.

#include "mainwindow/WNDMain.h"

#include "app/Clock.h"
#include "app/MGlobals.h"
#include "app/Presenter.h"
#include "database/DBGlobals.h"
#include "domaininfo/KeyChainManager.h"
#include "domaininfo/WNDDomainInfo.h"
#include "exchange/WNDFindDuplicateDomains.h"
#include "exchange/iCal.h"
#include "mainwindow/ControlCommands.h"
#include "mainwindow/DetailsRefresh.h"
#include "mainwindow/MainWindowTexts.h"
#include "mainwindow/WNDWhatToUpdate.h"
#include "app/mLocalization.h"
#include "platform/Basic.h"
#include "platform/RuntimeException.h"
#include "sitedata/WNDGetDomainThumb.h"
#include "viewer/TMRDomainAnimator.h"
#include "viewer/mListboxPrinter.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QSignalBlocker>
#include <QUrl>

namespace {

bool IsWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// A library that cannot answer a command's queries says so once, not once for every domain: after
// the first failure its messages stay quiet until the command ends.
class QuietAfterFailure {
public:
    explicit QuietAfterFailure(cDB *library) : mLibrary(library), mWasQuiet(library && library->inHibitMsgBox) {}
    ~QuietAfterFailure()
    {
        if (mLibrary)
            mLibrary->inHibitMsgBox = mWasQuiet;
    }
    QuietAfterFailure(const QuietAfterFailure &) = delete;
    QuietAfterFailure &operator=(const QuietAfterFailure &) = delete;

    void Note(bool failed) const
    {
        if (failed && mLibrary)
            mLibrary->inHibitMsgBox = true;
    }

private:
    cDB *mLibrary;
    bool mWasQuiet;
};

} // namespace

bool WNDMain::FileNewDomain()
{
    PostDomainAdded();
    return false;
}

bool WNDMain::FileEditDomain()
{
    // The shortcut may come before the menu's enabling has caught up with the selection.
    if (Displayer()->SelCount() != 1)
        return false;
    const cDisplayObjectRef domain = Displayer()->GetSelectedObject();
    if (domain)
        WNDDomainInfo::instance()->EditDomain(domain->GetProperty(QStringLiteral("domainId")).toLongLong(), this);
    return false;
}

bool WNDMain::FileUpdateDomainDetails()
{
    WhatToUpdateDetails();
    return false;
}

bool WNDMain::FileFindDuplicateDomains()
{
    WNDFindDuplicateDomains::instance()->show();
    return true;
}

bool WNDMain::FileSyncWithiCal()
{
    iCal::SyncWithiCal(this);
    return false;
}

void WNDMain::RemoveIDFromQueue(qint64 domainId)
{
    WithdrawWaitingWork(domainId);
    // Asking for the thumbnail window would open it.
    if (MGlobals::GetThumbPicWindowVisible && WNDGetDomainThumb::instance()->RemoveIDFromQueue(domainId))
        mHandling.markedWork.Withdrawn(MarkedWork::Kind::Thumbnail, domainId);
    if (mTMRAnimateDisplayer)
        ForgetMarks(domainId);
}

bool WNDMain::FileExportDomainReport()
{
    ExportDomainReport();
    return true;
}

bool WNDMain::FilePageSetup()
{
    mListboxPrinter::PageSetup(this);
    return false;
}

bool WNDMain::FilePrint()
{
    mListboxPrinter::print(Displayer(), true);
    return false;
}

bool WNDMain::ViewToggleDomainDetailsView()
{
    ToggleDomainInfo();
    return false;
}

qint64 WNDMain::CurrentDomainId()
{
    return Displayer()->GetDomainId(Displayer()->Listindex());
}

void WNDMain::OpenWebAddress(const QString &address)
{
    const QUrl url(address.trimmed());
    if (IsWebAddress(url)) {
        if (mHandling.openUrl)
            mHandling.openUrl(url);
        else
            QDesktopServices::openUrl(url);
        return;
    }
    Presenter::Tell(MainWindowTexts::kNotAWebAddress(),
                    Basic::ReplaceAll(MainWindowTexts::kNotAWebAddressExpl(), QStringLiteral("^0"), address),
                    Presenter::Icon::Caution, this);
}

bool WNDMain::ViewGoToWebSite()
{
    const qint64 id = CurrentDomainId();
    const auto library = DBGlobals::MyDB;
    // With no domain chosen there is nothing to open.
    if (id < 0 || !library) {
        Presenter::instance().Beep();
        return true;
    }
    // Nothing opens for a name the library could not read (it has said why), nor for a domain it
    // no longer holds.
    QString name;
    if (!library->GetDomainNameForId(id, name) || name.isEmpty()) {
        Presenter::instance().Beep();
        return true;
    }
    OpenWebAddress(ControlCommands::BrowserAddress(name));
    return true;
}

bool WNDMain::ViewOpenBlogFeed()
{
    const qint64 id = CurrentDomainId();
    const auto library = DBGlobals::MyDB;
    if (id < 0 || !library) {
        Presenter::instance().Beep();
        return true;
    }
    const QString key = QString::number(id);
    QVariant rss;
    QVariant atom;
    // A feed address that could not be read is not a feed that is missing: the library has said why.
    if (!library->GetFieldFromTable(QStringLiteral("domains"), QStringLiteral("rssUrl"), QStringLiteral("domainId"),
                                    key, rss)
        || (rss.toString().isEmpty()
            && !library->GetFieldFromTable(QStringLiteral("domains"), QStringLiteral("atomUrl"),
                                           QStringLiteral("domainId"), key, atom)))
        return true;
    const QString feed = rss.toString().isEmpty() ? atom.toString() : rss.toString();
    if (!feed.isEmpty()) {
        OpenWebAddress(feed);
        return true;
    }
    const QString text = mLocalization::kCantFindFeed();
    Presenter::Tell(text.section(QLatin1Char('\r'), 0, 0), text.section(QLatin1Char('\r'), -1), Presenter::Icon::Note,
                    this);
    return true;
}

void WNDMain::UpdateSEODetails(bool siteDetails, bool whois, bool thumbnails)
{
    try {
        DomainViewer *viewer = Displayer();
        QList<bool> selected;
        for (int index = 0; index < viewer->ListCount(); ++index)
            selected << viewer->Selected(index);
        const DetailsRefresh::Choices choices{siteDetails, whois, thumbnails};
        const auto library = DBGlobals::MyDB;
        const QuietAfterFailure quiet(library.get());
        const auto optionHeld = [this] {
            return mHandling.optionKeyDown ? mHandling.optionKeyDown()
                                           : QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
        };
        bool marksDropped = false;
        for (const int index : DetailsRefresh::Participants(selected)) {
            const qint64 id = viewer->GetDomainId(index);
            DetailsRefresh::LastUpdate last;
            if (library) {
                last = DetailsRefresh::QueryLastUpdated(*library, id);
                quiet.Note(last.failed);
            }
            const bool due = DetailsRefresh::IsDue(last.when, Clock::Now());
            for (const DetailsRefresh::Work step : DetailsRefresh::Plan(choices, due, optionHeld)) {
                switch (step) {
                case DetailsRefresh::Work::Cancel: {
                    // The animator's end waits for the whole refresh: raised in its middle, it would
                    // fetch the selected domain's page again while its work is being queued anew,
                    // and leave a mark that no result takes away.
                    const QSignalBlocker holdBack(TMRAnimateDisplayer());
                    marksDropped = marksDropped || TMRAnimateDisplayer()->IsCheckingDomainID(id);
                    // Taken back first, so that only the work still to answer outlives the marks.
                    WithdrawWaitingWork(id);
                    ForgetMarks(id);
                    break;
                }
                case DetailsRefresh::Work::Whois:
                    RequestWhois(id);
                    break;
                case DetailsRefresh::Work::FetchDue:
                    GetWebSiteDetails(int(id), true, true, siteDetails, false, thumbnails);
                    break;
                case DetailsRefresh::Work::Thumbnail:
                    RequestThumbnail(id);
                    break;
                }
            }
        }
        if (marksDropped && TMRAnimateDisplayer()->Count() == 0)
            emit TMRAnimateDisplayer()->Done();
    } catch (RuntimeException &e) {
        Cascade(e, QStringLiteral("WNDMain.UpdateSEODetails"));
    }
}

void WNDMain::WhatToUpdateDetails()
{
    WNDWhatToUpdate::instance()->ShowWithin(this);
}

void WNDMain::MoveLibraryPasswordsToKeyring()
{
    const auto library = DBGlobals::MyDB;
    if (!library || !library->LinksDb || !library->LinksDb->IsConnected())
        return;
    const KeyChainManager::MoveReport report = KeyChainManager::MoveLibraryPasswords(*library);
    if (report.left == 0 && !report.unread)
        return;
    const QString explanation =
        report.unread ? Basic::ReplaceAll(MainWindowTexts::kPasswordsNotReadExpl(), QStringLiteral("^0"), report.error)
                      : Basic::ReplaceAll(Basic::ReplaceAll(MainWindowTexts::kPasswordsLeftInLibraryExpl(),
                                                            QStringLiteral("^0"), QString::number(report.left)),
                                          QStringLiteral("^1"), report.error);
    Presenter::Tell(MainWindowTexts::kPasswordsLeftInLibrary(), explanation, Presenter::Icon::Caution, this);
}
