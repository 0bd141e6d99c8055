// The main window's menu commands and the methods behind them: domains, groups, CSV files,
// printing, refreshing details, labels. Each answers whether it handled its command.

#include "mainwindow/WNDMain.h"

#include "app/MGlobals.h"
#include "exchange/WNDFindDuplicateDomains.h"
#include "exchange/iCal.h"
#include "sitedata/WNDGetDomainThumb.h"
#include "sitedata/WebSiteDetails.h"
#include "viewer/TMRDomainAnimator.h"
#include "whois/BatchDomainQuery.h"

bool WNDMain::FileImportCSV() { return false; }
bool WNDMain::FileExportAsCSV() { return false; }
bool WNDMain::FileEditSmartGroup()
{
    CreateGroup(true, true);
    return false;
}

bool WNDMain::ViewToggleDomainDetailsView() { return false; }
bool WNDMain::FileNewDomain() { return false; }
bool WNDMain::FileNewGroup() { return false; }
bool WNDMain::FileNewSmartGroup()
{
    CreateGroup(true, false);
    return false;
}

bool WNDMain::ThemeThemes(int) { return false; }
bool WNDMain::FilePrint() { return false; }
bool WNDMain::FilePageSetup() { return false; }
bool WNDMain::FileEditDomain() { return false; }
bool WNDMain::FileUpdateDomainDetails() { return false; }
bool WNDMain::FileDeleteDomain() { return false; }
bool WNDMain::ViewAsIcons() { return false; }
bool WNDMain::ViewList() { return false; }
bool WNDMain::FileSyncWithiCal()
{
    iCal::SyncWithiCal(this);
    return true;
}

bool WNDMain::ViewAsLargeList() { return false; }
bool WNDMain::FileExportDomainReport() { return false; }
bool WNDMain::ViewGoToWebSite() { return false; }
bool WNDMain::ViewOpenBlogFeed() { return false; }
bool WNDMain::LabelLabelItem(int) { return false; }

bool WNDMain::FileFindDuplicateDomains()
{
    WNDFindDuplicateDomains::instance()->show();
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

void WNDMain::ImportCSV(const FolderItem &, const QString &) {}
void WNDMain::UpdateSEODetails(bool, bool, bool) {}
void WNDMain::WhatToUpdateDetails() {}
void WNDMain::GetThumbnailPicture(int) {}
void WNDMain::RemoveSelectedDomains() {}
QList<qint64> WNDMain::GetSelectedDomainIds() { return {}; }
