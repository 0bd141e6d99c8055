// The main window's other menu commands: new and edited domains, the browser commands, printing,
// and the windows of duplicates, the calendar and the refresh of details. Each answers whether
// it handled its command.

#include "mainwindow/WNDMain.h"

#include "app/MGlobals.h"
#include "app/Presenter.h"
#include "database/DBGlobals.h"
#include "domaininfo/KeyChainManager.h"
#include "domaininfo/WNDDomainInfo.h"
#include "exchange/WNDFindDuplicateDomains.h"
#include "exchange/iCal.h"
#include "mainwindow/ControlCommands.h"
#include "mainwindow/MainWindowTexts.h"
#include "app/mLocalization.h"
#include "platform/Basic.h"
#include "sitedata/WNDGetDomainThumb.h"
#include "sitedata/WebSiteDetails.h"
#include "viewer/TMRDomainAnimator.h"
#include "viewer/mListboxPrinter.h"
#include "whois/BatchDomainQuery.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

bool IsWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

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
    return true;
}

void WNDMain::RemoveIDFromQueue(qint64 domainId)
{
    if (mSEOSock)
        mSEOSock->RemoveFromQueue(domainId);
    if (mShellWhoisDetails)
        mShellWhoisDetails->RemoveIDFromQueue(domainId);
    // Asking for the thumbnail window would open it.
    if (MGlobals::GetThumbPicWindowVisible)
        WNDGetDomainThumb::instance()->RemoveIDFromQueue(domainId);
    if (mTMRAnimateDisplayer)
        mTMRAnimateDisplayer->RemoveIDFromDictionary(qint32(domainId));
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
    Presenter::Message message;
    message.message = MainWindowTexts::kNotAWebAddress();
    message.explanation = Basic::ReplaceAll(MainWindowTexts::kNotAWebAddressExpl(), QStringLiteral("^0"), address);
    message.icon = Presenter::Icon::Caution;
    message.parent = this;
    Presenter::instance().ShowMessage(message);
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
    const QString name = library->GetDomainNameForId(id);
    if (name.isEmpty()) {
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
    QString feed = library->GetFieldFromTable(QStringLiteral("domains"), QStringLiteral("rssUrl"),
                                              QStringLiteral("domainId"), key)
                       .toString();
    if (feed.isEmpty())
        feed = library->GetFieldFromTable(QStringLiteral("domains"), QStringLiteral("atomUrl"),
                                          QStringLiteral("domainId"), key)
                   .toString();
    if (!feed.isEmpty()) {
        OpenWebAddress(feed);
        return true;
    }
    const QString text = mLocalization::kCantFindFeed();
    Presenter::Message message;
    message.message = text.section(QLatin1Char('\r'), 0, 0);
    message.explanation = text.section(QLatin1Char('\r'), -1);
    message.parent = this;
    Presenter::instance().ShowMessage(message);
    return true;
}

// The refresh of domain details and its dialog come with the refresh commands.
void WNDMain::UpdateSEODetails(bool, bool, bool) {}
void WNDMain::WhatToUpdateDetails() {}

void WNDMain::MoveLibraryPasswordsToKeyring()
{
    const auto library = DBGlobals::MyDB;
    if (!library || !library->LinksDb || !library->LinksDb->IsConnected())
        return;
    const KeyChainManager::MoveReport report = KeyChainManager::MoveLibraryPasswords(*library);
    if (report.left == 0)
        return;
    Presenter::Message message;
    message.message = MainWindowTexts::kPasswordsLeftInLibrary();
    message.explanation = Basic::ReplaceAll(Basic::ReplaceAll(MainWindowTexts::kPasswordsLeftInLibraryExpl(),
                                                              QStringLiteral("^0"), QString::number(report.left)),
                                            QStringLiteral("^1"), report.error);
    message.icon = Presenter::Icon::Caution;
    message.parent = this;
    Presenter::instance().ShowMessage(message);
}
