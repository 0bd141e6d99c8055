// The main window's layout: its own settings, its 39 members at their design frames with their
// settings and event wiring, and how the controls follow a resize.

#include "mainwindow/WNDMain.h"

#include "app/MenuRouter.h"
#include "controls/ActionBar.h"
#include "controls/SliderExtensions.h"
#include "controls/Splitter.h"
#include "controls/SuperSlider.h"
#include "controls/TIMain.h"
#include "controls/canvasbutton.h"
#include "controls/txtCounter.h"
#include "lists/cLibraryHeader.h"
#include "mainwindow/CCDomainDetails.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/MainWindowTexts.h"
#include "mainwindow/MainWindowTimers.h"
#include "sitedata/HTTPDomainTester.h"
#include "sitedata/WebSiteDetails.h"
#include "viewer/TMRDomainAnimator.h"
#include "viewer/cSitePreview.h"
#include "whois/BatchDomainQuery.h"
#include "whois/BatchWhois.h"
#include "windowing/MenuBar1.h"
#include "windowing/SearchFieldToolbarItem.h"
#include "windowing/WindowList.h"
#include "windowing/WindowPlacement.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

// The window's colour, and the text colour that goes with it whatever the desktop's theme.
const QColor kWindowColour(0xDA, 0xDA, 0xDA);
const QColor kWindowText(0x00, 0x00, 0x00);
const QColor kCounterText(0x31, 0x31, 0x31);
// Resized follows the last resize step after this pause.
constexpr int kResizeEndMs = 150;

// The bottom bar's shading, from its top to its bottom.
const QColor kBarTop(0xE3, 0xE3, 0xE3);
const QColor kBarBottom(0xC4, 0xC4, 0xC4);

// A light palette for a control whose colours are fixed, so that it stays readable on a dark
// desktop theme.
void SetLightPalette(QWidget *control, const QColor &background, const QColor &text)
{
    // Starts from the control's present palette, so the roles not named below keep the colours
    // they had.
    QPalette palette = control->palette();
    // Which role a control fills its background from depends on its kind (a plain widget uses
    // Window, an entry or list uses Base, a button uses Button), so the three get the same colour.
    // The three text roles below are paired with them in the same way.
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, background);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    // Midlight and Mid get the bar's shading whatever background and text were passed in, so a
    // caller cannot choose them through the arguments.
    palette.setColor(QPalette::Midlight, kBarTop);
    palette.setColor(QPalette::Mid, kBarBottom);
    // A palette set on a widget passes down to its children for the roles they have not set
    // themselves. Calling this on the window therefore colours its contents too, and a control
    // that needs other colours, such as the list or the viewer, has to be given its own palette.
    control->setPalette(palette);
}

QFont SmallSystemFont()
{
    return QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
}

// The timer belongs to `owner` and is deleted with it. The period, in milliseconds, goes in before
// the mode, so whatever SetMode does with the timer it does with its final interval. The caller
// connects the timeout itself, afterwards.
QTimer *NewTimer(QObject *owner, const QString &name, int mode, int period)
{
    auto *timer = new QTimer(owner);
    timer->setObjectName(name);
    timer->setInterval(period);
    MainWindowTimers::SetMode(timer, mode);
    return timer;
}

// Puts a button into its common starting state: pressable, a push button, not pressed. Without a
// help tag the tool tip is empty, and Qt then shows none.
void SetButton(canvasbutton *button, bool useGraphics, const QString &helpTag = {})
{
    button->SetEnablePress(true);
    button->SetType(canvasbutton::PushButton);
    button->SetValue(false);
    button->SetUseGraphics(useGraphics);
    button->setToolTip(helpTag);
}

} // namespace

// Puts a new control at its design frame and enters it in the window's control list. The name ties
// everything together: it looks up the frame here, and as the object name it lets CreateControls
// and FollowLocks find the control again. The control must be made as a direct child of mContent,
// because those searches look no deeper. mControls must already exist, so Layout has to run first.
template <class Control>
Control *WNDMain::Place(Control *control, const QString &name)
{
    const MainWindowLayout::ControlFrame frame = MainWindowLayout::Control(name);
    control->setObjectName(name);
    // The frame is in mContent's coordinates and fits the design size. It is right only while the
    // content has that size; from then on FollowLocks moves the control by differences.
    control->setGeometry(frame.design);
    control->setVisible(frame.visible);
    mControls->Add(control);
    return control;
}

// Prepares what the controls stand on and must run before CreateControls: mContent is their
// parent, mControls is the list Place adds to, and mResizeEnd is started by the first real change
// of size. It makes no controls itself.
void WNDMain::Layout()
{
    using namespace MainWindowLayout;
    // The window's content keeps its light colours on any desktop theme; the menu bar and the
    // toolbar look like every other program's.
    SetLightPalette(this, kWindowColour, kWindowText);
    MenuBar1 &bar = MenuBar1::instance();
    // MenuBar1 is one shared instance, so the router is handed it only while it has no menu bar.
    // The visible bar is made for this window in the next step either way.
    if (!MenuRouter::instance().menuBar())
        MenuRouter::instance().SetMenuBar(&bar);
    setMenuBar(bar.CreateMenuBar(this));
    // The light palette set on the window above would otherwise pass down to the menu bar, which
    // is its child; the toolbar in _CreateControls1 is handed the application's palette for the
    // same reason.
    menuBar()->setPalette(QGuiApplication::palette());

    setObjectName(QStringLiteral("WNDMain"));
    setTitle(QStringLiteral("Sitemarq"));
    setFrame(WindowList::kDocumentFrame);
    Composite = true;

    mContent = new QWidget(this);
    mContent->setObjectName(QStringLiteral("WNDMainContent"));
    // The limits sit on the content and not on the window, so the height of the menu bar and the
    // toolbar does not count towards them. SetContentSize applies the same limits.
    mContent->setMinimumSize(kMinWidth, kMinHeight);
    mContent->setMaximumSize(kMaxSize, kMaxSize);
    mContent->resize(kDesignWidth, kDesignHeight);
    // The size the controls' frames were last fitted to. eventFilter moves the controls by the
    // difference from it, so it has to start at the design size, the one Place's frames are meant
    // for. With any other start the first resize would shift every locked control by the error.
    mLaidOutSize = QSize(kDesignWidth, kDesignHeight);
    mContent->installEventFilter(this);
    setCentralWidget(mContent);

    mControls = std::make_unique<WindowControlList>();
    // The registry gets a bare pointer while the window keeps the ownership, so the list must not
    // be replaced by another one after this.
    WindowControls::Register(this, mControls.get());

    mResizeEnd = new QTimer(this);
    // Each resize step starts this single-shot timer again, so Resized runs once, after the last
    // step. With steps at 0, 40 and 90 ms it runs at 240 ms, 150 ms after the last one.
    mResizeEnd->setSingleShot(true);
    mResizeEnd->setInterval(kResizeEndMs);
    connect(mResizeEnd, &QTimer::timeout, this, [this] { Resized(); });
}

// Makes the controls in two halves, then chains the keyboard focus, then sizes and centres the
// window. The focus chain finds the controls by name, so both halves must be done before it is
// built.
void WNDMain::CreateControls()
{
    _CreateControls0();
    _CreateControls1();

    // Keyboard focus follows the layout's tab order.
    QList<MainWindowLayout::ControlFrame> order = MainWindowLayout::Controls();
    // The sort works on a copy, so the layout's own order stays as it is. Being stable, it keeps
    // frames with the same tab index in the layout's order.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto &a, const auto &b) { return a.tabIndex < b.tabIndex; });
    QWidget *previous = nullptr;
    for (const MainWindowLayout::ControlFrame &frame : order) {
        auto *control = mContent->findChild<QWidget *>(frame.name, Qt::FindDirectChildrenOnly);
        // A frame may name something that is no widget inside mContent, such as a timer or the
        // toolbar, and is then passed over. `previous` stays put for a skipped entry, so the chain
        // closes over it: with A, B and C in order and B taking no focus, A is followed by C.
        if (!control || control->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            setTabOrder(previous, control);
        previous = control;
    }

    // The window opens at its design size, centred on the main screen.
    if (QLayout *frame = layout())
        frame->activate();
    // The layout is activated first because SetContentSize measures the room taken by the bars as
    // window size minus content size, which needs the content to have been given its place in the
    // window.
    SetContentSize(QSize(MainWindowLayout::kDesignWidth, MainWindowLayout::kDesignHeight));
    // Centring comes after sizing, since the position depends on the window's final size.
    CenterOnPrimaryScreen();
}

// Each member is made, given its settings and only then connected. Keep that order: setting a
// value can emit a change signal, and a handler run from here could reach for a control that is
// made further down. Handlers receive the control itself as their first argument. The connections
// use the window as context, so they end with it.
void WNDMain::_CreateControls0()
{
    // 1
    mSearchFieldToolbarItem1 = new SearchFieldToolbarItem(this);
    mSearchFieldToolbarItem1->setObjectName(QStringLiteral("SearchFieldToolbarItem1"));
    mSearchFieldToolbarItem1->setCaption(QStringLiteral("Search"));
    mSearchFieldToolbarItem1->setMinWidth(100);
    mSearchFieldToolbarItem1->setMaxWidth(175);
    mSearchFieldToolbarItem1->setText(QString());
    mSearchFieldToolbarItem1->setDescriptiveText(MainWindowTexts::kSearchPlaceholder());
    mSearchFieldToolbarItem1->setCancelButton(false);
    mSearchFieldToolbarItem1->setSearchIcon(false);
    mSearchFieldToolbarItem1->setEnabled(true);
    mSearchFieldToolbarItem1->setOverflowMenuItemEnabled(true);
    mSearchFieldToolbarItem1->setHelpTag(QString());
    auto *search = mSearchFieldToolbarItem1;
    connect(search, &SearchFieldToolbarItem::Cancel, this, [this, search] { SearchFieldToolbarItem1_Cancel(search); });
    connect(search, &SearchFieldToolbarItem::OverflowMenuItemSelected, this,
            [this, search] { SearchFieldToolbarItem1_OverflowMenuItemSelected(search); });
    connect(search, &SearchFieldToolbarItem::TextChanged, this,
            [this, search] { SearchFieldToolbarItem1_TextChanged(search); });

    // 2
    auto *list = mLSTLibrary = Place(new cLibraryListbox(mContent), QStringLiteral("LSTLibrary"));
    list->SetColumnCount(1);
    list->SetHasHeading(false);
    list->SetRowHeight(cLibraryListbox::kListRowHeight);
    list->setFont(SmallSystemFont());
    list->SetScrollBarVertical(true);
    list->SetScrollBarHorizontal(false);
    list->SetSelectionType(0);
    list->SetEnableDragReorder(true);
    list->EnableDragFeedback = true;
    list->EnableTypeSelection = false;
    list->EnableTabColumns = false;
    list->PreventExpandingOnDBClick = false;
    list->NoChange = false;
    list->UseDoubleClick = false;
    list->ShowHelpTag = false;
    list->DontFireChange = false;
    list->disableHeaders = false;
    list->dragOverRow = -1;
    list->droppedOnRow = -1;
    list->UseGradient = true;
    list->UseAlternateRows = false;
    list->EvenColor = QColor(0xED, 0xF3, 0xFE);
    list->OddColor = QColor(0xFF, 0xFF, 0xFF);
    list->SelectionGradientStart = QColor(0x5D, 0x94, 0xD6);
    list->SelectionGradientEnd = QColor(0x19, 0x56, 0xAD);
    list->SelectionGradientTop = QColor(0x45, 0x80, 0xC8);
    // Overrides the window's grey for this list, which would otherwise inherit it.
    SetLightPalette(list, Qt::white, Qt::black);
    connect(list, &cLibraryListbox::GroupSelected, this,
            [this, list](const QString &sql) { LSTLibrary_GroupSelected(list, sql); });
    connect(list, &MegaListbox::ContextualMenuAction, this,
            [this, list](QAction *item) { LSTLibrary_ContextualMenuAction(list, item); });
    // A callback and not a signal, because the list needs the returned answer. It holds one
    // function: assigning another replaces this one, where a second connection to a signal would
    // be added. The viewer's PreventObjectClick and VerticalScrollMaximum work the same way.
    list->onCellClick = [this, list](int row, int column, int x, int y) {
        return LSTLibrary_CellClick(list, row, column, x, y);
    };
    connect(list, &MegaListbox::DoubleClick, this, [this, list](int row) { LSTLibrary_DoubleClick(list, row); });

    // 3
    mPreviewSlider = NewTimer(this, QStringLiteral("PreviewSlider"), 0, 10);
    connect(mPreviewSlider, &QTimer::timeout, this, [this] { PreviewSlider_Action(mPreviewSlider); });

    // 4
    auto *details = mCCDomainDetails1 = Place(new CCDomainDetails(mContent), QStringLiteral("CCDomainDetails1"));
    // Without a focus policy the control is also left out of the tab order that CreateControls
    // builds.
    details->setFocusPolicy(Qt::NoFocus);
    connect(details, &CCDomainDetails::DocumentLoaded, this,
            [this, details](const QImage &picture) {
                // Set before the handler is called, so that the handler and whatever it calls
                // already see the page as ready.
                mPageReady = true;
                CCDomainDetails1_DocumentLoaded(details, picture);
            });

    // 5
    auto *spacer = mcHeaderSpacer = Place(new MainWindowCanvas(mContent), QStringLiteral("cHeaderSpacer"));
    spacer->setFocusPolicy(Qt::NoFocus);
    connect(spacer, &MainWindowCanvas::Paint, this, [this, spacer](QPainter &g) { cHeaderSpacer_Paint(spacer, g); });
    connect(spacer, &MainWindowCanvas::Open, this, [this, spacer] { cHeaderSpacer_Open(spacer); });

    // 6
    auto *hScroll = mHScroll = Place(new QScrollBar(Qt::Horizontal, mContent), QStringLiteral("HScroll"));
    hScroll->setRange(0, 100);
    hScroll->setValue(0);
    hScroll->setSingleStep(20);
    hScroll->setPageStep(20);
    // With tracking on, valueChanged is emitted while the thumb is being dragged and not just when
    // it is let go, so the handler can follow the drag.
    hScroll->setTracking(true);
    connect(hScroll, &QScrollBar::valueChanged, this, [this, hScroll] { HScroll_ValueChanged(hScroll); });

    // 7
    auto *viewer = mDisplayer = Place(new DomainViewer(mContent), QStringLiteral("Displayer"));
    viewer->LightStyleHeaders = true;
    viewer->BackgroundColor = QColor(0xFF, 0xFF, 0xFF);
    viewer->ObjectWidth = 200;
    viewer->ObjectHeight = 200;
    viewer->setHeadingIndex(-1);
    viewer->HeaderDown = -1;
    viewer->ColumnToResize = -1;
    viewer->HasFocus = false;
    viewer->NoUpdate = false;
    // StrongFocus accepts the focus by Tab and by click, which gives the viewer its place in the
    // tab order. It is also where WNDMain::KeyDown sends typing that no other control has taken.
    viewer->setFocusPolicy(Qt::StrongFocus);
    SetLightPalette(viewer, Qt::white, Qt::black);
    connect(viewer, &cObjectDisplay::Opened, this, [this, viewer] { Displayer_Open(viewer); });
    connect(viewer, &cObjectDisplay::UpdateScrollXY, this,
            [this, viewer](int x, int y) { Displayer_UpdateScrollXY(viewer, x, y); });
    connect(viewer, &cObjectDisplay::UpdateBars, this,
            [this, viewer](int width, int height) { Displayer_UpdateBars(viewer, width, height); });
    connect(viewer, &cObjectDisplay::ContextualMenuAction, this,
            [this, viewer](QAction *item) { Displayer_ContextualMenuAction(viewer, item); });
    connect(viewer, &cObjectDisplay::Change, this,
            [this, viewer](const cDisplayObjectRef &item) { Displayer_Change(viewer, item); });
    connect(viewer, &cObjectDisplay::KeyDown, this, [this, viewer](const QString &key) { Displayer_KeyDown(viewer, key); });
    connect(viewer, &cObjectDisplay::ObjectAdded, this,
            [this, viewer](const cDisplayObjectRef &item) { Displayer_ObjectAdded(viewer, item); });
    connect(viewer, &cObjectDisplay::ObjectRemoved, this,
            [this, viewer](const cDisplayObjectRef &item) { Displayer_ObjectRemoved(viewer, item); });
    connect(viewer, &cObjectDisplay::DoubleClickObject, this,
            [this, viewer](const cDisplayObjectRef &item) { Displayer_DoubleClickObject(viewer, item); });
    connect(viewer, &cObjectDisplay::ViewChanged, this, [this, viewer] { Displayer_ViewChanged(viewer); });
    // The painter arrives as a bare pointer that belongs to the drawing under way. This and the
    // other drawing connections must stay direct: a queued one would run after the drawing had
    // ended. The handler takes the viewer first, so the arguments change places here.
    connect(viewer, &cObjectDisplay::DrawAnimation, this,
            [this, viewer](QPainter *g, const cDisplayObjectRef &item) { Displayer_DrawAnimation(viewer, g, item); });
    viewer->PreventObjectClick = [this, viewer](int x, int y) { return Displayer_PreventObjectClick(viewer, x, y); };
    connect(viewer, &cObjectDisplay::ColumnsAdjusted, this,
            [this, viewer](int column) { Displayer_ColumnsAdjusted(viewer, column); });
    // Displayer_DrawingObjects draws nothing on the viewer. It passes the whole batch to
    // DomainTile::PrepareAhead, with the viewer state and look built by the same two methods that
    // Displayer_DrawObject uses for a single tile.
    connect(viewer, &cObjectDisplay::DrawingObjects, this,
            [this, viewer](QPainter *g, const QList<cDisplayObjectRef> &items) {
                Displayer_DrawingObjects(viewer, g, items);
            });
    connect(viewer, &cObjectDisplay::DrawObject, this,
            [this, viewer](QPainter *g, const cDisplayObjectRef &item, int x, int y, int width, int height, int index,
                           double factor, bool shrinking) {
                Displayer_DrawObject(viewer, g, item, x, y, width, height, index, factor, shrinking);
            });
    // The viewer follows the scroll bar past its bottom edge while the mouse drags.
    viewer->VerticalScrollMaximum = [this] { return VScroll()->maximum(); };

    // 8
    mSEOSock = new WebSiteDetails(this);
    // Members without a place on screen, like this one and the timers, are children of the window
    // and not of mContent. They skip Place, so they have no geometry to follow a resize and are
    // not in mControls.
    mSEOSock->setObjectName(QStringLiteral("SEOSock"));
    connect(mSEOSock, &WebSiteDetails::FinishedQueries, this, [this] { SEOSock_FinishedQueries(mSEOSock); });
    connect(mSEOSock, &WebSiteDetails::NamesNotRead, this, &WNDMain::StatisticsNamesNotRead);

    // 9
    mTMRFilterList = NewTimer(this, QStringLiteral("TMRFilterList"), 0, 500);
    connect(mTMRFilterList, &QTimer::timeout, this, [this] { TMRFilterList_Action(mTMRFilterList); });

    // 10
    auto *splitter = mSplitter1 = Place(new Splitter(mContent), QStringLiteral("Splitter1"));
    // Resizing reads this limit: once the splitter's top edge is at 150 or above it, the panes
    // around it are pinned.
    splitter->Minimum = 150;
    splitter->Maximum = 0;
    splitter->DrawTransparent = false;
    splitter->setFocusPolicy(Qt::NoFocus);
    // The filter lets eventFilter see the mouse being released over the splitter and call
    // Splitter1_MouseUp. The column splitter and the library header are watched for the same
    // purpose.
    splitter->installEventFilter(this);
    connect(splitter, &Splitter::Open, this, [this, splitter] { Splitter1_Open(splitter); });
    connect(splitter, &Splitter::Split, this, [this, splitter] { Splitter1_Split(splitter); });

    // 11
    auto *actionBar = mActionBarTop = Place(new ActionBar(mContent), QStringLiteral("ActionBarTop"));
    actionBar->IncludeResizer = false;
    actionBar->Minimum = 0;
    actionBar->Maximum = 0;
    actionBar->DontDrawRightBorder = false;
    connect(actionBar, &ActionBar::Open, this, [this, actionBar] { ActionBarTop_Open(actionBar); });
    connect(actionBar, &ActionBar::ButtonAction, this,
            [this, actionBar](ActionButton *button) { ActionBarTop_ButtonAction(actionBar, button); });

    // 12: created repeating; the window's opening switches it off.
    mTMRCheckDomains = NewTimer(this, QStringLiteral("TMRCheckDomains"), 2, 3600000);
    // The interval is in milliseconds, so 3600000 makes one tick an hour.
    connect(mTMRCheckDomains, &QTimer::timeout, this, [this] { TMRCheckDomains_Action(mTMRCheckDomains); });

    // 13
    mHTTPDomainTester1 = new HTTPDomainTester(this);
    mHTTPDomainTester1->setObjectName(QStringLiteral("HTTPDomainTester1"));
    auto *tester = mHTTPDomainTester1;
    // Its verdicts wait, as the other results do, while the library is held.
    tester->HoldWrite = [this](const std::function<void()> &write) {
        // WaitForLibrary takes its own copy of `write`, which may run long after this call has
        // returned. The function must therefore own what it uses and not refer to the caller's
        // local variables.
        return WaitForLibrary(write, MainWindowTexts::kWaitingVerdict());
    };
    connect(tester, &HTTPDomainTester::DomainDown, this, [this, tester](int id) { HTTPDomainTester1_DomainDown(tester, id); });
    connect(tester, &HTTPDomainTester::CheckComplete, this, [this, tester] { HTTPDomainTester1_CheckComplete(tester); });
    connect(tester, &HTTPDomainTester::DomainChecked, this,
            [this, tester](int id) { HTTPDomainTester1_DomainChecked(tester, id); });

    // 14, 15
    mTMRSetFocus = NewTimer(this, QStringLiteral("TMRSetFocus"), 0, 5);
    connect(mTMRSetFocus, &QTimer::timeout, this, [this] { TMRSetFocus_Action(mTMRSetFocus); });
    mTMRToolbarPic = NewTimer(this, QStringLiteral("TMRToolbarPic"), 0, 300);
    connect(mTMRToolbarPic, &QTimer::timeout, this, [this] { TMRToolbarPic_Action(mTMRToolbarPic); });

    // 16
    auto *preview = mCNVSmallPreview = Place(new cSitePreview(mContent), QStringLiteral("CNVSmallPreview"));
    preview->setFocusPolicy(Qt::NoFocus);
    connect(preview, &cSitePreview::Opened, this, [this, preview] { CNVSmallPreview_Open(preview); });

    // 17
    auto *zoom = mZoomView = Place(new SuperSlider(mContent), QStringLiteral("ZoomView"));
    zoom->Minimum = 80;
    zoom->Maximum = 213;
    // The limits are set before the value, so 80 is already the lower end of the range when it
    // arrives. sldWinZoomView in _CreateControls1 has the same range, 80 to 213, and the same
    // start.
    zoom->SetValue(80);
    zoom->reverseDirection = false;
    zoom->small = true;
    zoom->LiveScroll = true;
    zoom->Round = true;
    zoom->TickMarks = false;
    zoom->NumTickMarks = 0;
    zoom->PointsDownRight = false;
    zoom->AbortOnDragOut = false;
    connect(zoom, &SuperSlider::ValueChanged, this, [this, zoom] { ZoomView_ValueChanged(zoom); });
    connect(zoom, &SuperSlider::Open, this, [this, zoom] { ZoomView_Open(zoom); });

    // 18
    auto *header = mcLibraryHeader1 = Place(new cLibraryHeader(mContent), QStringLiteral("cLibraryHeader1"));
    header->HeaderText = QStringLiteral("Source");
    header->HeaderHeight = 17;
    header->Resizeable = true;
    header->MinimumResize = 150;
    header->MaximumResize = 350;
    header->installEventFilter(this);
    connect(header, &cLibraryHeader::Resized, this, [this, header](int delta) { cLibraryHeader1_Resized(header, delta); });

    // 19 to 23
    mCBAdd = Place(new canvasbutton(mContent), QStringLiteral("CBAdd"));
    SetButton(mCBAdd, false, QStringLiteral("Add a new domain group"));
    mCBDelete = Place(new canvasbutton(mContent), QStringLiteral("CBDelete"));
    SetButton(mCBDelete, false, QStringLiteral("Remove selected domain group"));
    mCBPreview = Place(new canvasbutton(mContent), QStringLiteral("CBPreview"));
    SetButton(mCBPreview, false, QStringLiteral("Show domain thumbnail preview"));
    mCBInfoOLD = Place(new canvasbutton(mContent), QStringLiteral("CBInfoOLD"));
    SetButton(mCBInfoOLD, false);
    mCBFTP = Place(new canvasbutton(mContent), QStringLiteral("CBFTP"));
    SetButton(mCBFTP, false);
    connect(mCBAdd, &canvasbutton::Open, this, [this] { CBAdd_Open(mCBAdd); });
    connect(mCBAdd, &canvasbutton::Action, this, [this] { CBAdd_Action(mCBAdd); });
    connect(mCBDelete, &canvasbutton::Open, this, [this] { CBDelete_Open(mCBDelete); });
    connect(mCBDelete, &canvasbutton::Action, this, [this] { CBDelete_Action(mCBDelete); });
    connect(mCBPreview, &canvasbutton::Open, this, [this] { CBPreview_Open(mCBPreview); });
    connect(mCBPreview, &canvasbutton::Action, this, [this] { CBPreview_Action(mCBPreview); });
    connect(mCBInfoOLD, &canvasbutton::Open, this, [this] { CBInfoOLD_Open(mCBInfoOLD); });
    connect(mCBInfoOLD, &canvasbutton::Action, this, [this] { CBInfoOLD_Action(mCBInfoOLD); });
    connect(mCBFTP, &canvasbutton::Open, this, [this] { CBFTP_Open(mCBFTP); });

    // 24
    auto *vScroll = mVScroll = Place(new QScrollBar(Qt::Vertical, mContent), QStringLiteral("VScroll"));
    // The viewer's VerticalScrollMaximum, set in step 7, calls VScroll() when it is asked and
    // captures no pointer to the bar, because the bar is not made until here. The viewer must not
    // ask for it any earlier.
    vScroll->setRange(0, 100);
    vScroll->setValue(0);
    vScroll->setSingleStep(20);
    vScroll->setPageStep(20);
    vScroll->setTracking(true);
    connect(vScroll, &QScrollBar::valueChanged, this, [this, vScroll] { VScroll_ValueChanged(vScroll); });

    // 25
    auto *counter = mtxtTotal = Place(new txtCounter(mContent), QStringLiteral("txtTotal"));
    counter->setText(QStringLiteral("Untitled"));
    counter->setAlignment(Qt::AlignCenter);
    counter->setFont(SmallSystemFont());
    counter->setWordWrap(false);
    counter->setTextInteractionFlags(Qt::NoTextInteraction);
    SetLightPalette(counter, kWindowColour, kCounterText);

    // 26
    mShellWhoisDetails = new BatchDomainQuery(this);
    mShellWhoisDetails->setObjectName(QStringLiteral("ShellWhoisDetails"));
    connect(mShellWhoisDetails, &BatchDomainQuery::GotDetailsForId, this,
            [this](qint64 id) { ShellWhoisDetails_GotDetailsForId(mShellWhoisDetails, id); });
    // Both whois readers, this one and BatchWhoisLookup, report names they could not read to the
    // same method, so it cannot tell from the call which of them did.
    connect(mShellWhoisDetails, &BatchDomainQuery::NamesNotRead, this, &WNDMain::WhoisNamesNotRead);

    // 27
    mTMRAnimateDisplayer = new TMRDomainAnimator(this);
    mTMRAnimateDisplayer->setObjectName(QStringLiteral("TMRAnimateDisplayer"));
    mTMRAnimateDisplayer->setMode(0);
    mTMRAnimateDisplayer->setPeriod(50);
    auto *animator = mTMRAnimateDisplayer;
    connect(animator, &TMRDomainAnimator::Action, this, [this, animator] { TMRAnimateDisplayer_Action(animator); });
    connect(animator, &TMRDomainAnimator::Done, this, [this, animator] { TMRAnimateDisplayer_Done(animator); });
    connect(animator, &TMRDomainAnimator::DomainRemoved, this,
            [this, animator](qint32 id) { TMRAnimateDisplayer_DomainRemoved(animator, id); });
    connect(animator, &TMRDomainAnimator::Start, this, [this, animator] { TMRAnimateDisplayer_Start(animator); });
    connect(animator, &TMRDomainAnimator::DomainAdded, this,
            [this, animator](qint32 id) { TMRAnimateDisplayer_DomainAdded(animator, id); });

    // 28
    mPreviewSlider1 = NewTimer(this, QStringLiteral("PreviewSlider1"), 0, 10);
    connect(mPreviewSlider1, &QTimer::timeout, this, [this] { PreviewSlider1_Action(mPreviewSlider1); });

    // 29: a plain square in the window's colour between the two scroll bars.
    mREFiller = Place(new QWidget(mContent), QStringLiteral("REFiller"));
    // A plain QWidget inside another does not paint a background of its own. Without this the
    // colour set in the next step would not be filled in.
    mREFiller->setAutoFillBackground(true);
    SetLightPalette(mREFiller, kWindowColour, kWindowText);

    // 30
    mTMRCloseTips = NewTimer(this, QStringLiteral("TMRCloseTips"), 0, 25000);
    connect(mTMRCloseTips, &QTimer::timeout, this, [this] { TMRCloseTips_Action(mTMRCloseTips); });
}

// Continues _CreateControls0 and keeps to the same order of making, setting and connecting.
void WNDMain::_CreateControls1()
{
    // 31: a scratch text field nobody sees.
    mtempfield = Place(new QPlainTextEdit(mContent), QStringLiteral("tempfield"));
    mtempfield->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    mtempfield->setFocusPolicy(Qt::NoFocus);

    // 32
    auto *columnSplitter = mHSplitter = Place(new Splitter(mContent), QStringLiteral("HSplitter"));
    columnSplitter->Minimum = 150;
    columnSplitter->Maximum = 50;
    columnSplitter->DrawTransparent = true;
    columnSplitter->setFocusPolicy(Qt::NoFocus);
    columnSplitter->installEventFilter(this);
    connect(columnSplitter, &Splitter::Open, this, [this, columnSplitter] { HSplitter_Open(columnSplitter); });
    connect(columnSplitter, &Splitter::Split, this, [this, columnSplitter] { HSplitter_Split(columnSplitter); });
    connect(columnSplitter, &Splitter::CustomPaint, this,
            [this, columnSplitter](QPainter &g) { HSplitter_CustomPaint(columnSplitter, g); });

    // 33
    auto *slider = msldWinZoomView = Place(new SliderExtensions(mContent), QStringLiteral("sldWinZoomView"));
    slider->setOrientation(Qt::Horizontal);
    // QSlider keeps its value inside its range, so this step already lifts the initial 0 to 80 and
    // emits valueChanged. The handler is connected at the end and does not run for it.
    slider->setRange(80, 213);
    slider->setValue(80);
    slider->setSingleStep(1);
    slider->setPageStep(20);
    slider->setTracking(true);
    slider->setTickPosition(QSlider::NoTicks);
    // Lies outside the range of 80 to 213, so no value the slider can take equals it at the start.
    slider->prevValue = 0;
    connect(slider, &SliderExtensions::ValueChanged, this, [this, slider] { sldWinZoomView_ValueChanged(slider); });

    // 34
    mBatchWhoisLookup = new BatchWhois(this);
    mBatchWhoisLookup->setObjectName(QStringLiteral("BatchWhoisLookup"));
    connect(mBatchWhoisLookup, &BatchWhois::GotDetailsForId, this,
            [this](qint64 id) { BatchWhoisLookup_GotDetailsForId(mBatchWhoisLookup, id); });
    connect(mBatchWhoisLookup, &BatchWhois::NamesNotRead, this, &WNDMain::WhoisNamesNotRead);

    // 35: the window's toolbar; its layout frame plays no part on screen.
    mTIMain1 = new TIMain(this);
    mTIMain1->setObjectName(QStringLiteral("TIMain1"));
    mTIMain1->setPalette(QGuiApplication::palette());
    // This puts the toolbar outside mContent. Its height is part of what SetContentSize adds
    // around the content, and FollowLocks does not find it among the content's children.
    addToolBar(mTIMain1);
    // One connection serves the whole toolbar; TIMain1_Action gets the triggered action and has to
    // tell them apart by it.
    connect(mTIMain1, &QToolBar::actionTriggered, this, [this](QAction *item) { TIMain1_Action(mTIMain1, item); });

    // 36 to 39
    mCBAdd1 = Place(new canvasbutton(mContent), QStringLiteral("CBAdd1"));
    SetButton(mCBAdd1, true);
    mCBRemove = Place(new canvasbutton(mContent), QStringLiteral("CBRemove"));
    SetButton(mCBRemove, true);
    mCBRemove1 = Place(new canvasbutton(mContent), QStringLiteral("CBRemove1"));
    SetButton(mCBRemove1, true);
    mCBInfo = Place(new canvasbutton(mContent), QStringLiteral("CBInfo"));
    SetButton(mCBInfo, true);
    connect(mCBAdd1, &canvasbutton::Open, this, [this] { CBAdd1_Open(mCBAdd1); });
    connect(mCBAdd1, &canvasbutton::Action, this, [this] { CBAdd1_Action(mCBAdd1); });
    connect(mCBRemove, &canvasbutton::Open, this, [this] { CBRemove_Open(mCBRemove); });
    connect(mCBRemove, &canvasbutton::Action, this, [this] { CBRemove_Action(mCBRemove); });
    connect(mCBRemove1, &canvasbutton::Open, this, [this] { CBRemove1_Open(mCBRemove1); });
    connect(mCBRemove1, &canvasbutton::Action, this, [this] { CBRemove1_Action(mCBRemove1); });
    connect(mCBInfo, &canvasbutton::Open, this, [this] { CBInfo_Open(mCBInfo); });
    connect(mCBInfo, &canvasbutton::Action, this, [this] { CBInfo_Action(mCBInfo); });
}

// ---- Size --------------------------------------------------------------------------------------

QSize WNDMain::ContentSize() const
{
    return mContent->size();
}

// Resizes the window so that its content gets the size asked for, by adding the room the bars
// take. With a window of 900 x 700 around a content of 900 x 640, the extra is 0 x 60, and asking
// for 1000 x 700 resizes the window to 1000 x 760.
void WNDMain::SetContentSize(QSize size)
{
    using namespace MainWindowLayout;
    // Clamped before the extra is added, since the limits are meant for the content alone.
    size = size.expandedTo(QSize(kMinWidth, kMinHeight)).boundedTo(QSize(kMaxSize, kMaxSize));
    // The menu bar and the toolbar lie outside the content area.
    const QSize extra = this->size() - mContent->size();
    // Before the window has been laid out its content can be larger than the window itself. The
    // difference is then negative, and taking at least 0 keeps it from making the window smaller
    // than the content asked for.
    resize(size + extra.expandedTo(QSize(0, 0)));
}

void WNDMain::CenterOnPrimaryScreen()
{
    // There may be no screen at all, and the window then stays where it is. The available geometry
    // leaves out what the desktop reserves, such as a task bar.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        WindowPlacement::CentreOn(this, screen->availableGeometry());
}

// Moves or stretches the controls by a change in the content's size, as each one's locks say. It
// starts from the present geometry and not from the design frame, so a pane the user has resized
// keeps its share. The differences add up over the steps, so each change must be passed in exactly
// once.
void WNDMain::FollowLocks(int dW, int dH)
{
    if (dW == 0 && dH == 0)
        return;
    for (const MainWindowLayout::ControlFrame &frame : MainWindowLayout::Controls()) {
        auto *control = mContent->findChild<QWidget *>(frame.name, Qt::FindDirectChildrenOnly);
        // The layout also names members that are no widgets in mContent; the search gives null for
        // them and they are skipped. Hidden controls are found, so they are in the right place
        // when shown later.
        if (control)
            control->setGeometry(MainWindowLayout::FollowLocks(control->geometry(), frame.locks, dW, dH));
    }
}

// Runs at each resize step, after FollowLocks has moved the controls. A shrinking window can carry
// the splitter up to its minimum or past it. The splitter is then put back, and the panes above
// and below it are fitted to the content's height again.
void WNDMain::Resizing()
{
    Splitter *splitter = Splitter1();
    if (splitter->y() <= splitter->Minimum) {
        // The heights are read from the controls as they are now, with the scroll bar's visibility
        // and the viewer's mode, so this has to come after FollowLocks.
        const MainWindowLayout::PinnedPanes panes = MainWindowLayout::PinSplitter(
            splitter->Minimum, splitter->height(), ContentSize().height(), HScroll()->height(), HScroll()->isVisible(),
            ActionBarTop()->height(), Displayer()->HeaderHeight(), Displayer()->Mode() == 1);
        // From here on just the vertical places and heights change; the x positions and widths
        // stay as FollowLocks left them.
        splitter->move(splitter->x(), panes.splitterTop);
        CCDomainDetails1()->setGeometry(CCDomainDetails1()->x(), panes.detailsTop, CCDomainDetails1()->width(),
                                        panes.detailsHeight);
        Displayer()->resize(Displayer()->width(), panes.viewerHeight);
        VScroll()->resize(VScroll()->width(), panes.vScrollHeight);
        HScroll()->move(HScroll()->x(), panes.hScrollTop);
        REFiller()->move(REFiller()->x(), panes.fillerTop);
    }
    // Comes after the pinning, so that the limit is worked out from the panes' new places. The
    // viewer is told last, when its size has settled.
    SetSplitterMax();
    Displayer()->Resized();
}

// The closing step of a resize, run by mResizeEnd once the size has stayed the same for a while.
// The remembered height of the domain info is fitted to the viewer's height here and not in
// Resizing, so a drag that briefly makes the window small does not reduce it for good.
void WNDMain::Resized()
{
    LastDomainInfoHeight = MainWindowLayout::ShrunkDomainInfoHeight(LastDomainInfoHeight, Displayer()->height());
    SetSplitterMax();
    Displayer()->Resized();
}

// Watches the content for resizing, and the two splitters and the library header for the mouse
// being released. A filter sees an event before its target does, so the MouseUp methods run before
// the control has dealt with the release itself. The result comes from the base class, so nothing
// is swallowed here.
bool WNDMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mContent && event->type() == QEvent::Resize) {
        const QSize size = mContent->size();
        // Passes on the change since the last fitted size: going from 900 x 600 to 1000 x 580
        // gives 100 and -20.
        FollowLocks(size.width() - mLaidOutSize.width(), size.height() - mLaidOutSize.height());
        const bool changed = size != mLaidOutSize;
        // Stored before Resizing is called, so a resize set off from there is measured from the
        // new size and the same difference is not applied twice.
        mLaidOutSize = size;
        // Qt can send a resize event although the size is the one already laid out, for example
        // when the window is first shown. There is then nothing to fit, and the timer is not
        // started.
        if (changed) {
            Resizing();
            mResizeEnd->start();
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // The cast relies on the event type checked just before. The position is relative to the
        // watched control, not to the window.
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (watched == mSplitter1)
            Splitter1_MouseUp(mSplitter1, at.x(), at.y());
        else if (watched == mHSplitter)
            HSplitter_MouseUp(mHSplitter, at.x(), at.y());
        else if (watched == mcLibraryHeader1)
            cLibraryHeader1_MouseUp(mcLibraryHeader1, at.x(), at.y());
    }
    return AsyncDragWindow::eventFilter(watched, event);
}
