#pragma once

#include "app/MainWindowAccess.h"
#include "app/cDisplayObject.h"
#include "controls/WindowControls.h"
#include "database/TransactionOwner.h"
#include "lists/cLibraryListbox.h"
#include "mainwindow/FramePacing.h"
#include "mainwindow/MarkedWork.h"
#include "mainwindow/WaitingWrites.h"
#include "mainwindow/WheelBackdrops.h"
#include "platform/FolderItem.h"
#include "viewer/RowAnimatedDisplay.h"
#include "viewer/cDomainViewer.h"
#include "windowing/AsyncDragWindow.h"

#include <QColor>
#include <QFont>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QStringList>

#include <climits>
#include <functional>
#include <memory>
#include <optional>

class ActionBar;
class ActionButton;
class BatchDomainQuery;
class BatchWhois;
class CCDomainDetails;
class CSVDomainImport;
class CSVParser;
class WNDImportProgress;
class DetailsScreenshots;
class HTTPDomainTester;
class MenuItem;
class QAction;
class QPainter;
class QPlainTextEdit;
class QScrollBar;
class QTimer;
class QUrl;
class SearchFieldToolbarItem;
class SliderExtensions;
class Splitter;
class SuperSlider;
class TIMain;
class TMRDomainAnimator;
class WebSiteDetails;
class canvasbutton;
class cLibraryHeader;
class cSitePreview;
class txtCounter;
class QUrl;
namespace ResultStorage {
struct WhoisAnswer;
struct Statistics;
}
namespace DetailsPageData {
struct Domain;
}
namespace DomainTile {
struct Viewer;
struct Look;
}

// The domain viewer of the main window: the domain viewer with its row animator.
using DomainViewer = RowAnimatedDisplay<cDomainViewer>;

// A plain control that hands its painting and its first showing to the window (the canvas
// above the vertical scroll bar).
class MainWindowCanvas : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
signals:
    void Open();
    void Paint(QPainter &g);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool mOpened = false;
};

// The application's one document window: the library list, the domain viewer with its scroll
// bars, the details pane, the toolbar with its search field, the splitters and buttons of its
// fixed layout, its timers and the four workers that fetch domain data in the background.
//
// The window's methods live in files by concern: construction and the accessors here
// (WNDMain.cpp), the layout and resizing (WNDMainLayout.cpp), menus (WNDMainMenus.cpp), opening
// and closing (WNDMainOpenClose.cpp), keys and drags (WNDMainKeys.cpp), the search field
// (WNDMainSearch.cpp), and the handlers and commands of the library, the viewer, the results, the
// panes, the toolbar and the details page in the files named after them.
class WNDMain : public AsyncDragWindow, public MainWindowAccess {
    Q_OBJECT
public:
    // The one main window, created and built on the first call; it opens when it is shown.
    static WNDMain *instance();
    // The main window when there is one; never creates it.
    static WNDMain *existing();

    // Builds the window (its layout, members and menu handlers) and makes it the one main
    // window; instance() is the way to get it.
    explicit WNDMain(QWidget *parent = nullptr);
    ~WNDMain() override;

    // Showing opens the window and its controls, which read the library; what goes wrong
    // meanwhile is told once the showing is over (Presenter::Hold).
    void setVisible(bool visible) override;

    // The content area's size (the window's Width and Height as the layout counts them),
    // without the menu bar and the toolbar.
    QSize ContentSize() const;
    void SetContentSize(QSize size);

    // ---- Properties ----
    QString cNewTemplate;
    int LastSelectedID = -1;
    QList<int> domainsDown;
    int ThemeIndex = 0;
    int ScrollPos = 0;

    // ---- Member accessors, in creation order ----
    SearchFieldToolbarItem *SearchFieldToolbarItem1() const { return mSearchFieldToolbarItem1; }
    cLibraryListbox *LSTLibrary() const { return mLSTLibrary; }
    QTimer *PreviewSlider() const { return mPreviewSlider; }
    CCDomainDetails *CCDomainDetails1() const { return mCCDomainDetails1; }
    MainWindowCanvas *cHeaderSpacer() const { return mcHeaderSpacer; }
    QScrollBar *HScroll() const { return mHScroll; }
    DomainViewer *Displayer() override { return mDisplayer; }
    WebSiteDetails *SEOSock() const { return mSEOSock; }
    QTimer *TMRFilterList() const { return mTMRFilterList; }
    Splitter *Splitter1() const { return mSplitter1; }
    ActionBar *ActionBarTop() const { return mActionBarTop; }
    QTimer *TMRCheckDomains() const { return mTMRCheckDomains; }
    HTTPDomainTester *HTTPDomainTester1() const { return mHTTPDomainTester1; }
    QTimer *TMRSetFocus() const { return mTMRSetFocus; }
    QTimer *TMRToolbarPic() const { return mTMRToolbarPic; }
    cSitePreview *CNVSmallPreview() const { return mCNVSmallPreview; }
    SuperSlider *ZoomView() const { return mZoomView; }
    cLibraryHeader *cLibraryHeader1() const { return mcLibraryHeader1; }
    canvasbutton *CBAdd() const { return mCBAdd; }
    canvasbutton *CBDelete() const { return mCBDelete; }
    canvasbutton *CBPreview() const { return mCBPreview; }
    canvasbutton *CBInfoOLD() const { return mCBInfoOLD; }
    canvasbutton *CBFTP() const { return mCBFTP; }
    QScrollBar *VScroll() const { return mVScroll; }
    txtCounter *txtTotal() const { return mtxtTotal; }
    BatchDomainQuery *ShellWhoisDetails() const { return mShellWhoisDetails; }
    TMRDomainAnimator *TMRAnimateDisplayer() const { return mTMRAnimateDisplayer; }
    QTimer *PreviewSlider1() const { return mPreviewSlider1; }
    QWidget *REFiller() const { return mREFiller; }
    QTimer *TMRCloseTips() const { return mTMRCloseTips; }
    QPlainTextEdit *tempfield() const { return mtempfield; }
    Splitter *HSplitter() const { return mHSplitter; }
    SliderExtensions *sldWinZoomView() const { return msldWinZoomView; }
    BatchWhois *BatchWhoisLookup() const { return mBatchWhoisLookup; }
    TIMain *TIMain1() const { return mTIMain1; }
    canvasbutton *CBAdd1() const { return mCBAdd1; }
    canvasbutton *CBRemove() const { return mCBRemove; }
    canvasbutton *CBRemove1() const { return mCBRemove1; }
    canvasbutton *CBInfo() const { return mCBInfo; }
    // The member registered under `name`, or nullptr.
    QObject *Member(const QString &name) const;

    // ---- Menu item accessors ----
    // The item of the application's menu bar of that name (submenus and hidden items included);
    // nullptr when the menu bar holds none.
    MenuItem *MenuItemNamed(const QString &name) const;
    // Element `index` of a run-time submenu family (Columns, SortBy, LabelLabelItem, ThemeThemes);
    // nullptr when there is none.
    MenuItem *FamilyElement(const QString &family, int index) const;

    // Binds the window's menu handlers to their items' names (done once, while it is built).
    void AddMenuHandlers(WNDMain *window);

    // ---- Member event handlers: search field ----
    virtual void SearchFieldToolbarItem1_Cancel(SearchFieldToolbarItem *field);
    virtual void SearchFieldToolbarItem1_OverflowMenuItemSelected(SearchFieldToolbarItem *field);
    virtual void SearchFieldToolbarItem1_TextChanged(SearchFieldToolbarItem *field);

    // ---- Member event handlers: library list, groups and their buttons (WNDMainLibrary.cpp) ----
    virtual void LSTLibrary_GroupSelected(cLibraryListbox *list, const QString &sql);
    virtual bool LSTLibrary_ContextualMenuAction(cLibraryListbox *list, QAction *item);
    virtual bool LSTLibrary_CellClick(cLibraryListbox *list, int row, int column, int x, int y);
    virtual void LSTLibrary_DoubleClick(cLibraryListbox *list, int row);
    virtual void CBAdd_Open(canvasbutton *button);
    virtual void CBAdd_Action(canvasbutton *button);
    virtual void CBDelete_Open(canvasbutton *button);
    virtual void CBDelete_Action(canvasbutton *button);
    virtual void CBAdd1_Open(canvasbutton *button);
    virtual void CBAdd1_Action(canvasbutton *button);
    virtual void CBRemove_Open(canvasbutton *button);
    virtual void CBRemove_Action(canvasbutton *button);
    virtual void CBRemove1_Open(canvasbutton *button);
    virtual void CBRemove1_Action(canvasbutton *button);

    // ---- Member event handlers: panes, splitters and the library header (WNDMainPanes.cpp) ----
    virtual void PreviewSlider_Action(QTimer *timer);
    virtual void PreviewSlider1_Action(QTimer *timer);
    virtual void CCDomainDetails1_DocumentLoaded(CCDomainDetails *pane, const QImage &picture);
    virtual void TMRSetFocus_Action(QTimer *timer);
    virtual void Splitter1_MouseUp(Splitter *bar, int x, int y);
    virtual void Splitter1_Open(Splitter *bar);
    virtual void Splitter1_Split(Splitter *bar);
    virtual void HSplitter_MouseUp(Splitter *bar, int x, int y);
    virtual void HSplitter_Open(Splitter *bar);
    virtual void HSplitter_Split(Splitter *bar);
    virtual void HSplitter_CustomPaint(Splitter *bar, QPainter &g);
    virtual void cLibraryHeader1_Open(cLibraryHeader *header);
    virtual void cLibraryHeader1_Resized(cLibraryHeader *header, int delta);
    virtual void cLibraryHeader1_MouseUp(cLibraryHeader *header, int x, int y);
    virtual void CNVSmallPreview_Open(cSitePreview *preview);
    virtual void CBPreview_Open(canvasbutton *button);
    virtual void CBPreview_Action(canvasbutton *button);
    virtual void CBInfoOLD_Open(canvasbutton *button);
    virtual void CBInfoOLD_Action(canvasbutton *button);

    // ---- Member event handlers: the viewer and its scroll bars (WNDMainViewer.cpp) ----
    virtual void Displayer_Open(DomainViewer *viewer);
    virtual void Displayer_UpdateScrollXY(DomainViewer *viewer, int x, int y);
    virtual void Displayer_UpdateBars(DomainViewer *viewer, int width, int height);
    virtual bool Displayer_ContextualMenuAction(DomainViewer *viewer, QAction *item);
    virtual void Displayer_Change(DomainViewer *viewer, const cDisplayObjectRef &item);
    virtual void Displayer_KeyDown(DomainViewer *viewer, const QString &key);
    virtual void Displayer_ObjectAdded(DomainViewer *viewer, const cDisplayObjectRef &item);
    virtual void Displayer_ObjectRemoved(DomainViewer *viewer, const cDisplayObjectRef &item);
    virtual void Displayer_DoubleClickObject(DomainViewer *viewer, const cDisplayObjectRef &item);
    virtual void Displayer_ViewChanged(DomainViewer *viewer);
    virtual bool Displayer_PreventObjectClick(DomainViewer *viewer, int x, int y);
    virtual void Displayer_ColumnsAdjusted(DomainViewer *viewer, int column);
    virtual void HScroll_ValueChanged(QScrollBar *bar);
    virtual void HScroll_Open(QScrollBar *bar);
    virtual void VScroll_ValueChanged(QScrollBar *bar);
    virtual void cHeaderSpacer_Paint(MainWindowCanvas *canvas, QPainter &g);
    virtual void cHeaderSpacer_Open(MainWindowCanvas *canvas);
    virtual void ZoomView_ValueChanged(SuperSlider *slider);
    virtual void ZoomView_Open(SuperSlider *slider);
    virtual void sldWinZoomView_ValueChanged(SliderExtensions *slider);

    // ---- Member event handlers: drawing the domains (WNDMainDrawing.cpp) ----
    virtual void Displayer_DrawAnimation(DomainViewer *viewer, QPainter *g, const cDisplayObjectRef &item);
    // Prepares the pictures of a screen of domains together, before they are drawn one by one.
    virtual void Displayer_DrawingObjects(DomainViewer *viewer, QPainter *g, const QList<cDisplayObjectRef> &items);
    virtual void Displayer_DrawObject(DomainViewer *viewer, QPainter *g, const cDisplayObjectRef &item, int x, int y,
                                      int width, int height, int index, double factor, bool shrinking);

    // ---- Member event handlers: progress and results (WNDMainProgress.cpp, WNDMainResults.cpp) ----
    virtual void TMRAnimateDisplayer_Action(TMRDomainAnimator *animator);
    virtual void TMRAnimateDisplayer_Done(TMRDomainAnimator *animator);
    virtual void TMRAnimateDisplayer_DomainRemoved(TMRDomainAnimator *animator, int id);
    virtual void TMRAnimateDisplayer_Start(TMRDomainAnimator *animator);
    virtual void TMRAnimateDisplayer_DomainAdded(TMRDomainAnimator *animator, int id);
    virtual void txtTotal_Open(txtCounter *counter);
    virtual void SEOSock_FinishedQueries(WebSiteDetails *socket);
    virtual void ShellWhoisDetails_GotDetailsForId(BatchDomainQuery *queue, qint64 id);
    virtual void BatchWhoisLookup_GotDetailsForId(BatchWhois *queue, qint64 id);
    virtual void TMRCheckDomains_Action(QTimer *timer);
    virtual void HTTPDomainTester1_DomainDown(HTTPDomainTester *tester, int id);
    virtual void HTTPDomainTester1_CheckComplete(HTTPDomainTester *tester);
    virtual void HTTPDomainTester1_DomainChecked(HTTPDomainTester *tester, int id);

    // ---- Member event handlers: action bar, toolbar, tips and filtering (WNDMainToolbar.cpp) ----
    virtual void ActionBarTop_Open(ActionBar *bar);
    virtual void ActionBarTop_ButtonAction(ActionBar *bar, ActionButton *button);
    virtual void TIMain1_Action(TIMain *toolbar, QAction *item);
    virtual void TMRToolbarPic_Action(QTimer *timer);
    virtual void TMRCloseTips_Action(QTimer *timer);
    virtual void TMRFilterList_Action(QTimer *timer);
    virtual void CBFTP_Open(canvasbutton *button);
    virtual void CBInfo_Open(canvasbutton *button);
    virtual void CBInfo_Action(canvasbutton *button);

    // ---- Menu handlers (WNDMainCommands.cpp); each answers whether it handled the command ----
    virtual bool FileImportCSV();
    virtual bool FileExportAsCSV();
    virtual bool FileEditSmartGroup();
    virtual bool Columns(int index);
    virtual bool ViewToggleDomainDetailsView();
    virtual bool FileNewDomain();
    virtual bool FileNewGroup();
    virtual bool FileNewSmartGroup();
    virtual bool SortBy(int index);
    virtual bool ThemeThemes(int index);
    virtual bool FilePrint();
    virtual bool FilePageSetup();
    virtual bool FileCheckServerStatus();
    virtual bool FileEditDomain();
    virtual bool FileUpdateDomainDetails();
    virtual bool FileDeleteDomain();
    virtual bool ViewAsIcons();
    virtual bool ViewList();
    virtual bool FileSyncWithiCal();
    virtual bool ViewAsLargeList();
    virtual bool FileExportDomainReport();
    virtual bool ViewGoToWebSite();
    virtual bool ViewOpenBlogFeed();
    virtual bool LabelLabelItem(int index);
    virtual bool FileFindDuplicateDomains();

    // ---- Methods (WNDMainCommands.cpp, WNDMainDetailsPane.cpp, WNDMainLibrary.cpp) ----
    // The Updater operation: "domainadded", "domainchanged", "DomainThumbnail",
    // "CloseDomainThumbnail" (letter case ignored); other names are ignored.
    void SendMessage(const QVariant &message, const QVariant &value, const QVariant &object) override;
    virtual void ImportCSV(const FolderItem &file, const QString &table);
    virtual void FilterDomains(const QString &text);
    virtual void CreateGroup(bool smart, bool edit);
    virtual void checkDomains();
    QString GetColumnHeaders() override;
    virtual void GetWebSiteDetails(int domainId, bool force, bool refetch, bool siteDetails, bool whois,
                                   bool thumbnail);
    virtual void ColumnsChanged();
    virtual void GetTemplate(const QString &theme);
    void UpdateSEODetails(bool siteDetails, bool whois, bool thumbnails) override;
    void UpdateListHeaders(bool applyWidths) override;
    virtual void AdjustDomainColumnWidths();
    virtual void GetThumbnailPicture(int domainId);
    virtual void SetViewToIcons();
    virtual void SetViewToLargeList();
    virtual void SetViewToList();
    virtual void WhatToUpdateDetails();
    void UpdateListing() override;
    // Whether the library's domains are still to be read at the start: the window reads them
    // once it has drawn itself, so that a large library never leaves it unpainted.
    bool FillingAtStart() const { return mFirstFill.pending; }
    virtual FolderItem GetPlugInsFolder();

    // ---- MainWindowAccess ----
    QWidget *Window() override { return this; }
    // Gathers the names other programs add; each burst is stored and shown at once
    // (WNDMainAddedDomains.cpp).
    void AddNamedDomain(const QString &name) override;
    void RemoveIDFromQueue(qint64 domainId) override;
    int LibraryListIndex() override;
    void SetLibraryListIndex(int row) override;

protected:
    // ---- Properties ----
    FolderItem LastThumbnailFile;

    // ---- Construction hooks ----
    // Gives the window the application's menu bar and its own settings.
    void Layout();
    // Creates the members: the first 30, then the last 9.
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();

    // ---- Window events ----
    void EnableMenuItems() override;
    void Open() override;
    void Close() override;
    void Deactivate() override;
    void Activate() override;
    // Keeps the panes and the splitter limit in step while the size changes.
    virtual void Resizing();
    bool CancelClose(bool appQuitting) override;
    // After a change of size has ended.
    virtual void Resized();
    // A key no control took; always false.
    virtual bool KeyDown(QKeyEvent *key);
    bool PreventDrag(int x, int y) override;

    // ---- Methods of the commands ----
    virtual void RemoveSelectedDomains();
    virtual void deleteSelectedSmartGroup();

    // Qt's side of the events above.
    void OpenHandler() override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Times each paint of the window, for the wheels' pace.
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    // ---- Private methods of the commands, virtual so that each can be observed ----
    virtual void LoadThemes();
    virtual void LoadDefaultHTML();
    // The pane's own page for no single domain (LoadDefaultHTML's for none selected); the next
    // domain selected has its page made.
    virtual void ShowPaneNote(const QString &headline, const QString &explanation);
    virtual void TrackFocus();
    virtual void AssignFocus();
    virtual QList<qint64> GetSelectedDomainIds();
    virtual void SetSplitterMax();
    virtual void ToggleDomainInfo();
    virtual void ExportDomainReport();
    virtual void RecreateViewColumnsMenu();

private:
    friend class TestWNDMain;
    friend class TestWNDMainOpenClose;
    friend class TestWNDMainHandlers;
    friend class TestWNDMainCommands;
    friend class TestWNDMainBatches;
    friend class TestWNDMainSelection;
    friend class CommandsTestBed;

    // ---- Properties ----
    int LastHadFocus = 0;
    int Increaser = 2;
    FolderItem CurrentThemeFolderItem;
    bool PreviewVisible = false;
    bool PreventFilter = false;
    QVariantList FilterValues; // bound to the search filter's statement while it loads
    QList<QImage> pProgressWheel;
    bool DomainDetailsVisible = false;
    int LastDomainInfoHeight = 0;
    bool DidOpened = false;
    QList<QColor> LabelColors;

    // Places a content control at its design frame, with its name, visibility and tab order.
    template <class Control>
    Control *Place(Control *control, const QString &name);
    // Moves every content control by its locks after the content area changed by (dW, dH).
    void FollowLocks(int dW, int dH);
    // The opening steps of the members without an Open event of their own.
    void OpenMembers();
    void BuildLabelMenu();
    void LoadProgressWheel();
    void RestoreGeometry();
    void CenterOnPrimaryScreen();
    void WriteGroupOrder();

    // ---- Helpers of the event handlers (WNDMainProgress.cpp, WNDMainResults.cpp, ...) ----
    // The viewer's object of a domain, through an index of the shown objects by id.
    cDisplayObjectRef ObjectForDomain(qint64 id);
    // The viewer's object of a domain, by a walk of the objects.
    cDisplayObjectRef ShownObject(qint64 id);
    // `endsMark`: whether the answer ends one of the domain's marks, decided as it arrived.
    void StoreWhoisAnswer(qint64 id, const ResultStorage::WhoisAnswer &answer, bool endsMark);
    // A WHOIS queue dropped the look-ups of `ids`: the library could not read their names.
    void WhoisNamesNotRead(const QList<qint64> &ids);
    // Puts a shown domain back to what the library holds, after a change it could not store.
    void ShowAsStored(const cDisplayObjectRef &shown);
    void StoreStatistics(const ResultStorage::Statistics &statistics, const QDateTime &stamp);
    // The statistics client dropped the domains `ids`: the library could not read their names.
    void StatisticsNamesNotRead(const QList<qint64> &ids);
    // The counter says when a domain's home page could not be read, and no longer once it is.
    void NotePageRead(const ResultStorage::Statistics &statistics);
    // The name a domain is shown by in a note of the counter or the pane: the shown object's, else
    // the library's; empty for a domain the library no longer holds, or whose name it could not read
    // (it has said why).
    QString DomainNameShown(qint64 id);
    // While the library's transaction is held (an import, a batch, a change of a group, a load
    // the user may stop, a failure being told), `work` that writes to the library waits in
    // mWaitingWrites and is stored once it is free (true); otherwise it is the caller's to do now
    // (false). `what` names it for the user should it never be stored.
    bool WaitForLibrary(std::function<void()> work, const QString &what);
    // At close: stores what waits, and the names other programs added in the burst still open;
    // what the library holds back even then is told.
    void StoreWaitingBeforeClose();
    // Ends the marks of work that has not answered for the time the preferences allow.
    void CheckMarksProgress();
    // Asks the statistics client for a domain's statistics under one mark, which their end takes away.
    void RequestStatistics(qint64 id, const QString &url);
    // Asks for a domain's WHOIS data, and for its thumbnail, each under a mark its answer takes away.
    void RequestWhois(qint64 id);
    void RequestThumbnail(qint64 id);
    // Takes a domain's waiting statistics and WHOIS work back from their queues.
    void WithdrawWaitingWork(qint64 id);
    // Ends every mark of a domain at once, whatever work it was waiting for.
    void ForgetMarks(qint64 id);
    void OpenDomainAddress(const QUrl &address);
    void ZoomTiles(int delta);
    void PostDomainAdded();

    // What each of the counter's notes is about, in the order they are shown: each goes when
    // what it tells is over.
    enum CounterNote { kReadingNote, kWhoisNote, kPageNote, kUnansweredNote };

    struct HandlerState {
        // A group load counts its domains once at its end.
        bool loadingGroup = false;
        // A load of an entry is watched for a Stop (LoadWatch), letting events through.
        bool loadWatched = false;
        // Shown objects by domain id, for the animator's ticks; -1: to be rebuilt.
        QHash<qint64, std::weak_ptr<cDisplayObject>> objectsById;
        int indexedCount = -1;
        // An availability check runs from checkDomains until its end.
        bool statusCheckRunning = false;
        // The domain the counter's WHOIS note is about.
        qint64 noteDomainId = -1;
        // The domain whose home page the counter's page note says could not be read; the note
        // goes when that page is read.
        qint64 pageNoteDomainId = -1;
        // Looks at the marks for work that has stopped answering.
        QTimer *marksTimeOut = nullptr;
        size_t marksSignature = 0;
        qint64 marksSince = 0;
        // Opens a web address; the desktop's browser when unset.
        std::function<void(const QUrl &)> openUrl;
        // Whether the Option key is held; the keyboard's state when unset.
        std::function<bool()> optionKeyDown;
        // Domains whose statistics hold a mark. The statistics client serves a domain it holds
        // once, however often it is asked, so a request for such a domain adds no second mark.
        QSet<qint64> statisticsMarked;
        // The WHOIS and thumbnail work the marks stand for.
        MarkedWork markedWork;
        // The tiles under the progress wheels, each tick drawing only the wheels' squares anew.
        WheelBackdrops wheelBackdrops;
        // The wheels draw a frame only when the window's last paint has left it idle long enough.
        FramePacing wheelPace;
        QElapsedTimer clock;
    } mHandling;
    // ---- The CSV import's run (WNDMainImportExport.cpp) ----
    enum class ImportEnd { Read, Cancelled, Closing };
    // Imports the reader's lines a step at a time, the progress window shown once the import has
    // taken a moment, until the end of the file or a line the library refused. Cancelled and
    // Closing (the window closes while it runs) leave the import undone.
    ImportEnd RunImportSteps(CSVDomainImport &import, CSVParser &reader, std::unique_ptr<WNDImportProgress> &progress,
                             const QString &fileName);
    // The writes that wait for the library to be free.
    WaitingWrites *mWaitingWrites = nullptr;
    // What waited is being stored as the window closes: nothing opens another window for it.
    bool mStoringAtClose = false;
    // ---- A batch of writes and its messages (WNDMainDelete.cpp) ----
    // While one lives, the window stays open and other work's writes wait (WaitForLibrary): a
    // close or a quit asked meanwhile, during a message, comes once the batch has ended, after the
    // writes held back, so that nothing runs on a library closed under the batch. The batch owns
    // the library's transaction meanwhile (named `what` in the log); its changes are made inside
    // an Acting scope of Owner().
    class BatchRun {
    public:
        BatchRun(WNDMain &window, const QString &what);
        ~BatchRun();
        BatchRun(const BatchRun &) = delete;
        BatchRun &operator=(const BatchRun &) = delete;
        TransactionOwner *Owner() { return mOwner ? &*mOwner : nullptr; }

    private:
        WNDMain &mWindow;
        std::optional<TransactionOwner> mOwner;
    };
    struct Batches {
        int running = 0;
        bool closeAsked = false;
        bool quitAsked = false;
    } mBatch;
    // Reads the chosen entry through `read`, whose stop check the user answers in the Stop window
    // once the reading has taken a moment (LoadWatch, with `explanation`); what would write to the
    // library meanwhile waits until the reading has ended. Answers whether Stop was pressed.
    bool ReadEntryWatched(const QString &explanation, const std::function<void(const std::function<bool()> &stop)> &read);
    struct ImportRun {
        // Lines a step imports at most and the time it may take; how long the import runs before
        // its progress window shows.
        int stepLines = INT_MAX;
        int stepMs = 40;
        int progressAfterMs = 300;
        // Set while an import runs: undoes it at once, as the window closes.
        std::function<void()> stop;
    } mImport;
    // ---- Drawing the domains (WNDMainDrawing.cpp) ----
    DomainTile::Viewer TileViewer(DomainViewer *viewer) const;
    DomainTile::Look TileLook(DomainViewer *viewer, QPainter *g) const;
    // The text of list rows.
    mutable std::optional<QFont> mTileListFont;
    // ---- The first fill of the viewer (WNDMainOpenClose.cpp) ----
    // Reads the chosen entry's domains unless a load has come first.
    void FillAtStart();
    struct FirstFill {
        bool pending = false;
        // Started by the window's first paint; runs out after it, or at the latest after a
        // moment should no paint come (a window shown minimized).
        QTimer *timer = nullptr;
    } mFirstFill;
    // ---- Domains other programs add (WNDMainAddedDomains.cpp) ----
    // Stores the names gathered since the last burst, as StoreNamedDomains does.
    void StoreAddedDomains();
    // Stores each domain under its name (the placeholder when it has none) in one transaction,
    // into the plain group shown as well, and shows them with one refresh of the viewer and the
    // domain info panel, the last one selected; a name the library refuses is left out, and the
    // names left out are told.
    void StoreNamedDomains(const QList<cDisplayObjectRef> &domains);
    // Names the domains the library kept out and why (its last failure).
    void TellNamesNotStored(const QStringList &names);
    struct AddedNames {
        QStringList names;
        // A burst ends when no call has come for pauseMs, or once its first name has waited
        // longestWaitMs, so that names that keep coming are still stored.
        int pauseMs = 30;
        int longestWaitMs = 300;
        QTimer *pause = nullptr;
        QElapsedTimer gathering;
    } mAddedNames;
    // ---- The commands' own steps (WNDMainMessages.cpp, WNDMainDetailsPane.cpp, ...) ----
    void DomainChanged(qint64 id, const cDisplayObjectRef &saved);
    void DomainAdded(const cDisplayObjectRef &domain);
    // New Domain: the domain info window opens empty; nothing is stored until its Apply.
    void EnterNewDomain();
    // The domain info window has stored a new domain: it joins the plain group shown, is shown and
    // selected, and its data is fetched.
    void NewDomainStored(const cDisplayObjectRef &saved);
    // A site newly named: its WHOIS data (when the saved record has no registration data), its
    // statistics and its thumbnail are fetched.
    void FetchNewSite(qint64 id, const cDisplayObject &saved);
    void DomainThumbnail(const QImage &picture, qint64 id);
    void CloseDomainThumbnail();
    // Fills the template for a domain whose row has been read and loads the page. False when its
    // links and tags could not be read (the library has said why): the pane then shows no page.
    bool ShowDetailsPage(int id, const DetailsPageData::Domain &domain);
    // The message for a theme that cannot be read; `atStart` for the one read while opening.
    void ReportThemeFailure(int failure, bool atStart);
    // The domain of the viewer's first selected object, or -1.
    qint64 CurrentDomainId();
    // Opens `address` in the browser when it is an http or https address; says why not otherwise.
    void OpenWebAddress(const QString &address);
    // Moves the FTP passwords an older library keeps into the keyring, once it is open.
    void MoveLibraryPasswordsToKeyring();
    // The screenshot files of the details page, removed when the window goes.
    std::unique_ptr<DetailsScreenshots> mScreenshots;

    // ---- The domain report (WNDMainDetailsPane.cpp) ----
    // The domain whose page the details pane shows or is loading; -1 for the default page.
    qint64 mPageDomain = -1;
    // The pane's last page has finished loading.
    bool mPageReady = false;
    // The selected domain whose page is being made while the pane shows none; -1 for none.
    qint64 mAwaitedDomain = -1;
    // Whether `id` is the one domain selected in the viewer, the only one whose page is shown.
    bool IsSelectedDomain(qint64 id);
    // Says in the pane that the details of the selected domain `awaited` are being fetched, while
    // its page waits for them.
    void ShowFetchingPage(qint64 awaited);
    // Says in the pane that the details of the domain `id` could not be read (the library has said
    // why), rather than leave another domain's page standing for it.
    void ShowDetailsNotRead(qint64 id);
    // The pane's own page in place of a domain's: what it stands in for, as a headline and a line
    // under it.
    void LoadStatusPage(const QString &headline, const QString &explanation);
    struct PendingReport {
        qint64 id = -1;
        QString name;
        QString path;
    };
    // Reports that wait for their domain's page to finish loading.
    QList<PendingReport> mPendingReports;
    void SavePendingReports();
    // Prints the pane's page into the report's file; a failure is told once it is known.
    void SaveDomainReport(const PendingReport &report);

    // Members (owned through Qt's parent chain).
    SearchFieldToolbarItem *mSearchFieldToolbarItem1 = nullptr;
    cLibraryListbox *mLSTLibrary = nullptr;
    QTimer *mPreviewSlider = nullptr;
    CCDomainDetails *mCCDomainDetails1 = nullptr;
    MainWindowCanvas *mcHeaderSpacer = nullptr;
    QScrollBar *mHScroll = nullptr;
    DomainViewer *mDisplayer = nullptr;
    WebSiteDetails *mSEOSock = nullptr;
    QTimer *mTMRFilterList = nullptr;
    Splitter *mSplitter1 = nullptr;
    ActionBar *mActionBarTop = nullptr;
    QTimer *mTMRCheckDomains = nullptr;
    HTTPDomainTester *mHTTPDomainTester1 = nullptr;
    QTimer *mTMRSetFocus = nullptr;
    QTimer *mTMRToolbarPic = nullptr;
    cSitePreview *mCNVSmallPreview = nullptr;
    SuperSlider *mZoomView = nullptr;
    cLibraryHeader *mcLibraryHeader1 = nullptr;
    canvasbutton *mCBAdd = nullptr;
    canvasbutton *mCBDelete = nullptr;
    canvasbutton *mCBPreview = nullptr;
    canvasbutton *mCBInfoOLD = nullptr;
    canvasbutton *mCBFTP = nullptr;
    QScrollBar *mVScroll = nullptr;
    txtCounter *mtxtTotal = nullptr;
    BatchDomainQuery *mShellWhoisDetails = nullptr;
    TMRDomainAnimator *mTMRAnimateDisplayer = nullptr;
    QTimer *mPreviewSlider1 = nullptr;
    QWidget *mREFiller = nullptr;
    QTimer *mTMRCloseTips = nullptr;
    QPlainTextEdit *mtempfield = nullptr;
    Splitter *mHSplitter = nullptr;
    SliderExtensions *msldWinZoomView = nullptr;
    BatchWhois *mBatchWhoisLookup = nullptr;
    TIMain *mTIMain1 = nullptr;
    canvasbutton *mCBAdd1 = nullptr;
    canvasbutton *mCBRemove = nullptr;
    canvasbutton *mCBRemove1 = nullptr;
    canvasbutton *mCBInfo = nullptr;

    QWidget *mContent = nullptr;
    // The content size the controls' frames belong to.
    QSize mLaidOutSize;
    // Ends a resize: Resized runs once the size has stopped changing.
    QTimer *mResizeEnd = nullptr;
    // The controls of the content area in creation order, for the splitters and the locks.
    std::unique_ptr<WindowControlList> mControls;
};
