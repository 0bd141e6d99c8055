// The details page: rendering the selected domain into the theme's template or queuing the work
// that brings its data first, the default page, the themes and the focus kept across a page load.

#include "mainwindow/WNDMain.h"

#include "app/FileCommands.h"
#include "app/MGlobals.h"
#include "app/MenuItem.h"
#include "app/Presenter.h"
#include "app/Resources.h"
#include "database/DBGlobals.h"
#include "mainwindow/CCDomainDetails.h"
#include "mainwindow/DetailsPageData.h"
#include "mainwindow/DetailsPageKeys.h"
#include "mainwindow/DetailsScreenshots.h"
#include "mainwindow/DetailsTemplate.h"
#include "mainwindow/DomainReport.h"
#include "mainwindow/DomainTile.h"
#include "mainwindow/MainWindowTexts.h"
#include "mainwindow/ThemeFolders.h"
#include "platform/Basic.h"
#include "platform/RuntimeException.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"
#include "sitedata/WNDGetDomainThumb.h"
#include "sitedata/WebSiteDetails.h"
#include "viewer/TMRDomainAnimator.h"
#include "whois/URLFunctions.h"
#include "windowing/SearchFieldToolbarItem.h"
#include "windowing/ThemeThemes.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QUrl>

#include <utility>

namespace {

void ShowMessage(const QString &headline, const QString &explanation, QWidget *parent)
{
    Presenter::Tell(headline, explanation, Presenter::Icon::Note, parent);
}

} // namespace

// ---- The page of one domain ----------------------------------------------------------------

void WNDMain::GetWebSiteDetails(int domainId, bool force, bool refetch, bool siteDetails, bool whois, bool thumbnail)
{
    try {
        // Asked again for the domain whose page the pane shows or waits for: nothing to do.
        if (domainId == LastSelectedID && !force && (domainId == mPageDomain || domainId == mAwaitedDomain))
            return;
        if (thumbnail && FileCommands::FileIsOK(LastThumbnailFile))
            LastThumbnailFile.Delete();
        LastSelectedID = domainId;

        const auto library = DBGlobals::MyDB;
        if (!library)
            return;
        DetailsPageData::Domain domain;
        switch (DetailsPageData::ReadDomain(*library, domainId, domain)) {
        case DetailsPageData::Result::Failed:
            // Nor does another domain's page stand for the one that could not be read.
            if (IsSelectedDomain(domainId))
                ShowDetailsNotRead(domainId);
            Presenter::instance().Beep();
            return;
        case DetailsPageData::Result::Missing:
            return;
        case DetailsPageData::Result::Found:
            break;
        }
        // A stored name that is no web address still has its page of what is known; only the
        // fetching is left out, so the pane never keeps another domain's page or none. So has a
        // domain of which nothing is to be fetched, stored or not.
        const bool fetchNothing = !refetch && (!domain.neverUpdated || !(siteDetails || whois || thumbnail));
        if (!URLFunctions::ValidURL(domain.domainUrl) || fetchNothing) {
            // The pane shows the domain selected only; a page made for one no longer selected is
            // dropped.
            if (IsSelectedDomain(domainId))
                ShowDetailsPage(domainId, domain);
            return;
        }
        // The page waits for the data; the animator's Done shows it once the last result is in.
        if (whois)
            RequestWhois(domainId);
        if (thumbnail)
            RequestThumbnail(domainId);
        if (siteDetails)
            RequestStatistics(domainId, domain.domainUrl);
        // The page of another domain would stand for the selected one until its data is in.
        if (IsSelectedDomain(domainId) && mPageDomain != domainId && mAwaitedDomain != domainId)
            ShowFetchingPage(domainId);
    } catch (RuntimeException &e) {
        Cascade(e, QStringLiteral("WNDMain.GetWebSiteDetails"));
    }
}

bool WNDMain::ShowDetailsPage(int id, const DetailsPageData::Domain &domain)
{
    const auto library = DBGlobals::MyDB;
    DetailsTemplate::Values values = domain.values;
    // A page missing some of them would read as if the domain had fewer.
    if (!library || !DetailsPageData::ReadLinksAndTags(*library, id, values)) {
        ShowDetailsNotRead(id);
        Presenter::instance().Beep();
        return false;
    }
    values.trafficHost = Preferences::instance().Value(DetailsPageKeys::kTrafficDetailsHost);

    const FolderItem previous = LastThumbnailFile;
    const FolderItem screenshot =
        mScreenshots->Write(DetailsPageData::ScreenshotPicture(domain.thumbnail, MGlobals::NoThumbnailPic));
    if (!screenshot.IsNull()) {
        values.screenshotUrl = QUrl::fromLocalFile(screenshot.NativePath()).toString(QUrl::FullyEncoded);
        LastThumbnailFile = screenshot;
    }
    const QString page = DetailsTemplate::Fill(cNewTemplate, values);

    Displayer()->InvalidateRow(Displayer()->GetIndexForDomainId(id));
    mPageDomain = id;
    mPageReady = false;
    mAwaitedDomain = -1;

    CCDomainDetails *pane = CCDomainDetails1();
    pane->ReadScrollPosition([pane = QPointer<CCDomainDetails>(pane), this](int y) {
        if (pane)
            ScrollPos = y;
    });
    TrackFocus();
    tempfield()->setPlainText(page);
    // The picture of the page before goes once the new page shows its own.
    if (!previous.IsNull() && !(previous == LastThumbnailFile)) {
        connect(
            pane, &CCDomainDetails::DocumentLoaded, this, [previous] { QFile::remove(previous.NativePath()); },
            Qt::SingleShotConnection);
    }
    pane->LoadPage(page, CurrentThemeFolderItem);
    return true;
}

bool WNDMain::IsSelectedDomain(qint64 id)
{
    DomainViewer *viewer = Displayer();
    return viewer->SelCount() == 1 && viewer->GetDomainId(viewer->Listindex()) == id;
}

void WNDMain::ShowFetchingPage(qint64 awaited)
{
    LoadStatusPage(DomainTile::ShownText(DomainNameShown(awaited), true), MainWindowTexts::kFetchingDetailsExpl());
    mAwaitedDomain = awaited;
}

void WNDMain::ShowDetailsNotRead(qint64 id)
{
    // Selected again, the domain is read again.
    ShowPaneNote(DomainTile::ShownText(DomainNameShown(id), true), MainWindowTexts::kDetailsNotReadExpl());
}

void WNDMain::GetThumbnailPicture(int domainId)
{
    WNDGetDomainThumb::instance()->GetThumbnail(this, domainId);
}

// ---- The default page and the themes -----------------------------------------------------

void WNDMain::LoadDefaultHTML()
{
    ShowPaneNote(MainWindowTexts::kNoDomainSelected(), MainWindowTexts::kNoDomainSelectedExpl());
}

void WNDMain::ShowPaneNote(const QString &headline, const QString &explanation)
{
    // The next domain selected has its page made.
    LastSelectedID = -1;
    mAwaitedDomain = -1;
    LoadStatusPage(headline, explanation);
}

void WNDMain::LoadStatusPage(const QString &headline, const QString &explanation)
{
    // How far the loading came, for the trail of an error.
    int step = 0;
    try {
        TrackFocus();
        mPageDomain = -1;
        mPageReady = false;
        // A missing page has been reported by the lookup; the pane is emptied, so that it never
        // keeps a page it no longer stands for.
        const FolderItem file = Resources::GetFile(QStringLiteral("default.html"));
        step = 1;
        QString page;
        if (FileCommands::FileIsOK(file) && file.IsReadable()) {
            step = 2;
            QFile text(file.NativePath());
            if (text.open(QIODevice::ReadOnly))
                page = DetailsTemplate::FillStatus(QString::fromUtf8(text.readAll()), headline, explanation);
        }
        step = 5;
        CCDomainDetails1()->LoadPage(page, file);
        step = 7;
    } catch (RuntimeException &e) {
        Cascade(e, QStringLiteral("WNDMain.LoadDefaultHTML Line:") + QString::number(step));
    }
}

FolderItem WNDMain::GetPlugInsFolder()
{
    return Resources::GetPluginsFolder();
}

void WNDMain::LoadThemes()
{
    try {
        const QString family = QStringLiteral("ThemeThemes");
        // The submenu starts from its one placeholder, also for a window opened again in a run.
        for (int n = 1; MenuItem *extra = FamilyElement(family, n); ++n)
            extra->Close();
        if (MenuItem *first = FamilyElement(family, 0)) {
            first->SetText(QStringLiteral("Themes"));
            first->setTag(QVariant());
            first->SetChecked(false);
        }

        const FolderItem plugIns = GetPlugInsFolder();
        const QString stored = Preferences::instance().Value(PreferenceKeys::kSelectedTheme);
        if (!FileCommands::FileIsOK(plugIns)) {
            ReportThemeFailure(int(ThemeFolders::Failure::NoPlugIns), true);
            return;
        }
        const QList<ThemeFolders::Theme> themes = ThemeFolders::List(plugIns);
        for (int n = 0; n < themes.size(); ++n) {
            MenuItem *element = n == 0 ? FamilyElement(family, 0) : nullptr;
            if (!element)
                element = new ::ThemeThemes;
            element->SetText(themes.at(n).displayName);
            element->AutoEnable = true;
            element->setTag(themes.at(n).name);
            const bool chosen = element->text().compare(stored, Qt::CaseInsensitive) == 0;
            element->SetChecked(chosen);
            if (chosen) {
                ThemeIndex = n;
                GetTemplate(themes.at(n).name);
            }
        }
    } catch (RuntimeException &e) {
        Cascade(e, QStringLiteral("WNDMain.LoadThemes"));
    }
}

void WNDMain::GetTemplate(const QString &theme)
{
    try {
        const FolderItem plugIns = GetPlugInsFolder();
        // LoadThemes has said that the PlugIns folder is missing.
        if (!FileCommands::FileIsOK(plugIns))
            return;
        const ThemeFolders::Template read = ThemeFolders::Read(plugIns, theme, true);
        if (read.failure != ThemeFolders::Failure::None) {
            ReportThemeFailure(int(read.failure), true);
            return;
        }
        cNewTemplate = read.text;
        CurrentThemeFolderItem = read.file;
    } catch (RuntimeException &e) {
        Cascade(e, QStringLiteral("WNDMain.GetTemplate"));
    }
}

bool WNDMain::ThemeThemes(int index)
{
    try {
        MenuItem *element = FamilyElement(QStringLiteral("ThemeThemes"), index);
        const QString name = element ? element->Tag().toString() : QString();
        const FolderItem plugIns = GetPlugInsFolder();
        const ThemeFolders::Template read =
            FileCommands::FileIsOK(plugIns) && name.isEmpty()
                ? ThemeFolders::Template{ThemeFolders::Failure::NoThemeFolder, {}, {}}
                : ThemeFolders::Read(plugIns, name, false);
        if (read.failure != ThemeFolders::Failure::None) {
            ReportThemeFailure(int(read.failure), false);
            return false;
        }
        cNewTemplate = read.text;
        CurrentThemeFolderItem = read.file;
        ThemeIndex = index;
        Preferences::instance().SetValue(PreferenceKeys::kSelectedTheme, name);
        if (Displayer()->SelCount() == 1)
            GetWebSiteDetails(int(Displayer()->GetDomainId(Displayer()->Listindex())), true, false, true, false, false);
    } catch (RuntimeException &e) {
        Cascade(e, QStringLiteral("WNDMain.ThemeThemes"));
    }
    return false;
}

void WNDMain::ReportThemeFailure(int failure, bool atStart)
{
    using namespace MainWindowTexts;
    using ThemeFolders::Failure;
    switch (Failure(failure)) {
    case Failure::NoPlugIns:
        atStart ? ShowMessage(kNoPlugInsAtStart(), kNoPlugInsAtStartExpl(), this)
                : ShowMessage(kNoPlugIns(), kNoPlugInsExpl(), this);
        break;
    case Failure::NoThemeFolder:
        atStart ? ShowMessage(kNoThemeFolderAtStart(), kNoThemeFolderAtStartExpl(), this)
                : ShowMessage(kNoThemeFolder(), kNoThemeFolderExpl(), this);
        break;
    case Failure::NoTemplate:
        atStart ? ShowMessage(kNoTemplateAtStart(), kNoTemplateAtStartExpl(), this)
                : ShowMessage(kNoTemplate(), kNoTemplateExpl(), this);
        break;
    case Failure::Unreadable:
        atStart ? ShowMessage(kUnreadableTemplateAtStart(), kUnreadableTemplateAtStartExpl(), this)
                : ShowMessage(kUnreadableTemplate(), kUnreadableTemplateExpl(), this);
        break;
    case Failure::None:
        break;
    }
}

// ---- The domain report ---------------------------------------------------------------------

void WNDMain::ExportDomainReport()
{
    try {
        DomainViewer *viewer = Displayer();
        const qint64 id = viewer->GetDomainId(viewer->Listindex());
        const auto library = DBGlobals::MyDB;
        if (id < 0 || !library) {
            Presenter::instance().Beep();
            return;
        }
        // A domain whose name the library could not read (it has said why), or one it no longer
        // holds, has no report.
        QString name;
        if (!library->GetDomainNameForId(id, name) || name.isEmpty()) {
            Presenter::instance().Beep();
            return;
        }
        Presenter::FileRequest request;
        request.title = MainWindowTexts::kSaveReportPrompt();
        request.suggestedName = DomainReport::SuggestedName(name);
        request.nameFilters = QStringList{QStringLiteral("PDF files (*.pdf)")};
        request.parent = this;
        const QString path = Presenter::instance().GetSaveFile(request);
        if (path.isEmpty())
            return;

        const PendingReport report{id, name, path};
        CCDomainDetails *pane = CCDomainDetails1();
        if (mPageDomain == id && mPageReady) {
            SaveDomainReport(report);
            return;
        }
        // The pane shows another page, or this one is still loading: the report waits until the
        // domain's own page has loaded.
        if (mPageDomain != id) {
            DetailsPageData::Domain domain;
            if (DetailsPageData::ReadDomain(*library, id, domain) != DetailsPageData::Result::Found) {
                Presenter::instance().Beep();
                return;
            }
            LastSelectedID = int(id);
            if (!ShowDetailsPage(int(id), domain))
                return;
        }
        if (mPendingReports.isEmpty()) {
            connect(pane, &CCDomainDetails::DocumentLoaded, this, [this] { SavePendingReports(); },
                    Qt::SingleShotConnection);
        }
        mPendingReports << report;
    } catch (RuntimeException &e) {
        Cascade(e, QStringLiteral("WNDMain.ExportDomainReport"));
    }
}

void WNDMain::SavePendingReports()
{
    const QList<PendingReport> reports = std::exchange(mPendingReports, {});
    for (const PendingReport &report : reports) {
        if (report.id == mPageDomain)
            SaveDomainReport(report);
        else
            Presenter::Tell(MainWindowTexts::kReportPageChanged(),
                            Basic::ReplaceAll(MainWindowTexts::kReportPageChangedExpl(), QStringLiteral("^0"), report.name),
                            Presenter::Icon::Caution, this);
    }
}

void WNDMain::SaveDomainReport(const PendingReport &report)
{
    const QPointer<WNDMain> window(this);
    DomainReport::Save(CCDomainDetails1()->Page(), report.path, [window, report](const QString &error) {
        if (!window || error.isEmpty())
            return;
        QString explanation = Basic::ReplaceAll(MainWindowTexts::kReportFailedExpl(), QStringLiteral("^0"), report.name);
        explanation = Basic::ReplaceAll(explanation, QStringLiteral("^1"), report.path);
        explanation = Basic::ReplaceAll(explanation, QStringLiteral("^2"), error);
        Presenter::Tell(MainWindowTexts::kReportFailed(), explanation, Presenter::Icon::Stop, window);
    });
}

// ---- The focus across a page load ----------------------------------------------------------

void WNDMain::TrackFocus()
{
    LastHadFocus = 0;
    if (LSTLibrary()->HasFocus)
        LastHadFocus = 1;
    else if (Displayer()->HasFocus)
        LastHadFocus = 2;
    // The search field's own focus is not asked: a text in it stands for the typing going on.
    else if (!SearchFieldToolbarItem1()->Text().isEmpty())
        LastHadFocus = 3;
}

void WNDMain::AssignFocus()
{
    // The focus comes back from the page that took it while loading; a control the user has gone
    // to since (a new group's name being typed) keeps it.
    QWidget *now = QApplication::focusWidget();
    if (now && now != this && !CCDomainDetails1()->isAncestorOf(now))
        return;
    switch (LastHadFocus) {
    case 1:
        LSTLibrary()->setFocus(Qt::OtherFocusReason);
        break;
    case 2:
        Displayer()->setFocus(Qt::OtherFocusReason);
        break;
    case 3:
        SearchFieldToolbarItem1()->SetFocus();
        SearchFieldToolbarItem1()->setSelStart(SearchFieldToolbarItem1()->Text().size());
        break;
    default:
        break;
    }
}
