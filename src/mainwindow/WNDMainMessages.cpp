// What other windows report to the main window as its Updater: a domain added, a domain saved, a
// home-page thumbnail taken, and the thumbnail window done.

#include "mainwindow/WNDMain.h"

#include "app/MGlobals.h"
#include "app/Presenter.h"
#include "database/DBGlobals.h"
#include "domaininfo/WNDDomainInfo.h"
#include "mainwindow/DomainLoading.h"
#include "mainwindow/DomainMessages.h"
#include "sitedata/WNDGetDomainThumb.h"
#include "viewer/TMRDomainAnimator.h"

void WNDMain::DomainChanged(qint64 id, const cDisplayObjectRef &saved)
{
    DomainViewer *viewer = Displayer();
    viewer->setFocus(Qt::OtherFocusReason);
    const int index = viewer->GetIndexForDomainId(id);
    const cDisplayObjectRef shown = viewer->GetObject(index);
    // Also the answer to a failed save, which reports the id 0.
    if (!shown || !saved) {
        Presenter::instance().Beep();
        return;
    }

    if (DomainMessages::SameName(*shown, *saved)) {
        viewer->ChangeObjectDetails(index, saved);
        // The pane and a report made from it show what the library holds now; nothing is fetched
        // for a name that stayed.
        if (mPageDomain == id)
            GetWebSiteDetails(int(id), true, false, false, false, false);
        return;
    }

    // A new name is a new site: what was known of the old one goes, and everything is fetched anew.
    viewer->NoUpdate = true;
    for (const char *key : {"Expiring", "Created", "registrar", "registrarUrl", "Owner"})
        shown->EditProperty(QLatin1String(key), QString());
    viewer->ChangeObjectDetails(index, saved);
    const auto library = DBGlobals::MyDB;
    if (library && !library->UpdateDomain(shown)) {
        // The library has said why; the domain shows what it holds, and nothing is fetched for a
        // name it does not have.
        ShowAsStored(shown);
        viewer->NoUpdate = false;
        viewer->RefreshDisplay();
        return;
    }
    if (viewer->HeadingIndex() < 1)
        viewer->Sort();
    viewer->NoUpdate = false;
    viewer->RefreshDisplay();
    viewer->ScrollToSelection();
    // The page shown is of the old site.
    if (mPageDomain == id)
        ShowFetchingPage(id);
    FetchNewSite(id, *saved);
}

void WNDMain::FetchNewSite(qint64 id, const cDisplayObject &saved)
{
    if (DomainMessages::HasNoRegistration(saved))
        RequestWhois(id);
    GetWebSiteDetails(int(id), true, true, true, false, true);
}

void WNDMain::EnterNewDomain()
{
    // A request that waited for the library opens no window as the program ends.
    if (mStoringAtClose)
        return;
    // A smart group decides its own members, so the new domain will show in the whole library.
    cLibraryListbox *list = LSTLibrary();
    if (list->ListIndex() == -1 || list->isSmartGroup(list->ListIndex()))
        list->SetListIndex(cLibraryListbox::kLibraryRow);
    // The viewer shows no domain selected while the window is about one not yet stored.
    Displayer()->RemoveAllSelection();
    WNDDomainInfo::instance()->NewDomain(this);
}

void WNDMain::NewDomainStored(const cDisplayObjectRef &saved)
{
    const qint64 id = saved->GetDomainId();
    cLibraryListbox *list = LSTLibrary();
    DomainViewer *viewer = Displayer();
    cDisplayObjectRef shown = saved;
    const int row = list->ListIndex();
    if (row == -1 || list->isSmartGroup(row)) {
        // Another entry was chosen while the window was open: the whole library, read anew, holds it.
        list->SetListIndex(cLibraryListbox::kLibraryRow);
        shown = viewer->GetObjectForDomainID(id);
    } else {
        const DomainGroupRef group = row > 0 ? list->GetGroup(row) : nullptr;
        const auto library = DBGlobals::MyDB;
        // A group that cannot take the domain has said why; the domain stays in the whole library.
        if (group && group->SQL.isEmpty() && !(library && library->AddDomainToGroup(id, group->ID))) {
            shown = nullptr;
        } else {
            viewer->AddObject(saved, true);
            if (viewer->HeadingIndex() < 1)
                viewer->Sort();
        }
    }
    if (shown) {
        viewer->SelectOnly(shown);
        viewer->ScrollToSelection();
    }
    FetchNewSite(id, *saved);
}

void WNDMain::DomainAdded(const cDisplayObjectRef &domain)
{
    // The same as a burst of one from another program.
    if (domain)
        StoreNamedDomains({domain});
}

void WNDMain::DomainThumbnail(const QImage &picture, qint64 id)
{
    const auto library = DBGlobals::MyDB;
    // Shown only once stored: a picture the library could not keep is not shown either.
    if (!picture.isNull() && library && library->AssignPictureToDomain(picture, id)) {
        if (const cDisplayObjectRef shown = Displayer()->GetObjectForDomainID(id)) {
            // The drawing made from the old picture is made again, from the stored one: a shown
            // domain holds no thumbnail of its own.
            shown->EditProperty(QStringLiteral("thumbnail"), QVariant());
            shown->AddProperty(QStringLiteral("cache-data"), 0);
            Displayer()->RefreshObject(shown);
        }
    }
    if (mHandling.markedWork.Answered(MarkedWork::Kind::Thumbnail, id))
        TMRAnimateDisplayer()->RemoveDomainID(qint32(id));
}

void WNDMain::ShowAsStored(const cDisplayObjectRef &shown)
{
    const auto library = DBGlobals::MyDB;
    if (!shown || !library)
        return;
    DomainViewer *viewer = Displayer();
    const int index = viewer->GetIndexForDomainId(shown->GetDomainId());
    if (const cDisplayObjectRef stored = DomainLoading::LoadDomain(*library, shown->GetDomainId()))
        viewer->ChangeObjectDetails(index, stored);
}

void WNDMain::CloseDomainThumbnail()
{
    // Asking for a window that is gone would make a new one.
    if (MGlobals::GetThumbPicWindowVisible)
        WNDGetDomainThumb::instance()->Close();
}
