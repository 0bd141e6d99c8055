// The main window's opening into the state the user left it in, its activation, and its closing,
// which stores that state, the order of the groups and closes the library.

#include "mainwindow/WNDMain.h"

#include "app/Localizable.h"
#include "app/MenuItem.h"
#include "app/Presenter.h"
#include "app/SystemLog.h"
#include "app/Resources.h"
#include "app/WorkerThreads.h"
#include "app/mLocalization.h"
#include "controls/Splitter.h"
#include "database/DBGlobals.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/MainWindowState.h"
#include "mainwindow/MainWindowTexts.h"
#include "mainwindow/MainWindowTimers.h"
#include "platform/RuntimeException.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"
#include "viewer/TMRDomainAnimator.h"
#include "viewer/cSitePreview.h"
#include "controls/SliderExtensions.h"
#include "controls/txtCounter.h"
#include "windowing/LabelLabelItem.h"
#include "windowing/SearchFieldToolbarItem.h"
#include "windowing/WindowList.h"
#include "windowing/WindowMenuManager.h"
#include "windowing/WindowPlacement.h"

#include <QApplication>
#include <QScopeGuard>
#include <algorithm>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

namespace {

struct Label {
    const char *text;
    QRgb colour;
};

// The eight colour labels, by label number.
constexpr Label kLabels[] = {{"None", 0x000000},   {"Red", 0xFF9F98},  {"Orange", 0xFBC788}, {"Yellow", 0xF7EA96},
                             {"Green", 0xD0E494},  {"Blue", 0x8BC5FA}, {"Purple", 0xDDBBE5}, {"Gray", 0xC5C5C5}};
constexpr int kLabelCount = 8;
constexpr int kProgressFrames = 24;
// The splitter below the viewer keeps this far from the bottom of the window.
constexpr int kSplitterBottomLimit = 39;
constexpr int kSlowAnimatorPeriod = 500;
constexpr int kFastAnimatorPeriod = 50;
// Should the window not be painted (shown minimized), its domains are read after this long.
constexpr int kFirstFillLatestMs = 500;

} // namespace

void WNDMain::OpenHandler()
{
    // The members' own opening comes before the window's, as each control opens when shown.
    OpenMembers();
    AsyncDragWindow::OpenHandler();
}

void WNDMain::OpenMembers()
{
    HScroll_Open(HScroll());
    txtTotal_Open(txtTotal());
    cLibraryHeader1_Open(cLibraryHeader1());
    // The preview pane starts hidden; it is closed under the library list before it first shows.
    CNVSmallPreview()->OpenCanvas();
}

void WNDMain::Open()
{
    using namespace PreferenceKeys;
    try {
        sldWinZoomView()->setVisible(false);
        sldWinZoomView()->move(sldWinZoomView()->x(), -500);
        SetBorder(0, MainWindowLayout::kBottomBar);
        MainWindowTimers::SetMode(TMRCheckDomains(), 0);
        Displayer()->setFocus(Qt::OtherFocusReason);
        // The availability test is neither run by the timer nor offered as a command.
        if (MenuItem *check = MenuItemNamed(QStringLiteral("FileCheckServerStatus")))
            check->Close();

        Preferences &preferences = Preferences::instance();
        const int viewMode = preferences.Value(kViewMode);
        switch (MainWindowState::ChooseView(viewMode, viewMode == 1 ? preferences.Value(kViewSize) : 0)) {
        case MainWindowState::ViewChoice::LargeList: SetViewToLargeList(); break;
        case MainWindowState::ViewChoice::List: SetViewToList(); break;
        case MainWindowState::ViewChoice::Icons: SetViewToIcons(); break;
        case MainWindowState::ViewChoice::Unchanged: break;
        }

        LoadDefaultHTML();
        RestoreGeometry();
        BuildLabelMenu();

        SearchFieldToolbarItem1()->setSearchIcon(true);
        SearchFieldToolbarItem1()->Append(this);
        LSTLibrary()->AcceptRawDataDrop(cLibraryListbox::kDragType);

        UpdateListHeaders(true);
        ColumnsChanged();
        LoadThemes();
        RecreateViewColumnsMenu();

        MoveLibraryPasswordsToKeyring();
        LSTLibrary()->setFocus(Qt::OtherFocusReason);
        // The whole library is chosen now; its domains are read once the window has drawn
        // itself (the details page has put it on the screen already), so however large the
        // library, the window never stands there unpainted while they are read.
        LSTLibrary()->NoChange = true;
        LSTLibrary()->SetListIndex(cLibraryListbox::kLibraryRow);
        LSTLibrary()->NoChange = false;
        if (!mFirstFill.timer) {
            mFirstFill.timer = new QTimer(this);
            mFirstFill.timer->setSingleShot(true);
            connect(mFirstFill.timer, &QTimer::timeout, this, &WNDMain::FillAtStart);
        }
        mFirstFill.pending = true;
        mFirstFill.timer->start(kFirstFillLatestMs);
        // Until they are read the counter says nothing, rather than its design text.
        txtTotal()->setText(QString());
        LoadProgressWheel();
    } catch (RuntimeException &e) {
        Cascade(e, QStringLiteral("WNDMain.Open"));
    }
}

void WNDMain::paintEvent(QPaintEvent *event)
{
    AsyncDragWindow::paintEvent(event);
    // The first paint reaches the screen once this pass is over; the domains are read after it.
    if (mFirstFill.pending)
        mFirstFill.timer->start(0);
}

void WNDMain::FillAtStart()
{
    if (!std::exchange(mFirstFill.pending, false))
        return;
    mFirstFill.timer->stop();
    UpdateListing();
}

void WNDMain::RestoreGeometry()
{
    using namespace PreferenceKeys;
    Preferences &preferences = Preferences::instance();
    const int left = preferences.Value(kMainLeft);
    const int top = preferences.Value(kMainTop);
    if (left == -1 || top == -1)
        return;
    const std::optional<QRect> stored =
        MainWindowState::StoredFrame(left, top, preferences.Value(kMainWidth), preferences.Value(kMainHeight));
    if (!stored)
        return;
    SetContentSize(stored->size());
    QList<QRect> screens;
    for (QScreen *screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    QScreen *primary = QGuiApplication::primaryScreen();
    const QRect primaryArea = primary ? primary->availableGeometry() : QRect();
    // The stored place is the content's; the frame around it adds the title bar and borders.
    const QRect frame = WindowPlacement::Frame(this).translated(stored->topLeft() - geometry().topLeft());
    const QRect placed = MainWindowState::PlaceOnScreens(frame, screens, primaryArea);
    // A window stored on a larger screen, or at a smaller scale, is fitted to the screen it is on.
    WindowPlacement::Place(this, placed, WindowPlacement::AreaOf(placed, screens, primaryArea));
}

void WNDMain::BuildLabelMenu()
{
    // Element 0 comes with the menu bar; the other seven are added once per run.
    int count = 0;
    while (FamilyElement(QStringLiteral("LabelLabelItem"), count))
        ++count;
    for (int index = std::max(count, 1); index < kLabelCount; ++index)
        new ::LabelLabelItem;
    LabelColors.clear();
    for (const Label &label : kLabels)
        LabelColors << QColor::fromRgb(label.colour);
    for (int index = 0; index < kLabelCount; ++index) {
        if (MenuItem *item = FamilyElement(QStringLiteral("LabelLabelItem"), index))
            item->SetText(QString::fromLatin1(kLabels[index].text));
    }
}

void WNDMain::LoadProgressWheel()
{
    pProgressWheel.clear();
    const FolderItem resources = Resources::GetResourceFolder();
    for (int frame = 0; frame < kProgressFrames; ++frame) {
        const QString name = QStringLiteral("ABIndeterminateSpinner-%1.tiff").arg(frame);
        // A missing frame is no failure: its place holds a blank picture.
        if (resources.Child(name).Exists()) {
            pProgressWheel << Resources::GetTiffPicture(name);
        } else {
            QImage blank(32, 32, QImage::Format_ARGB32);
            blank.fill(Qt::transparent);
            pProgressWheel << blank;
        }
    }
}

void WNDMain::Activate()
{
    TMRAnimateDisplayer()->setPeriod(kFastAnimatorPeriod);
    SearchFieldToolbarItem1()->setEnabled(true);
    if (DidOpened) {
        RecreateViewColumnsMenu();
    } else {
        Splitter *splitter = Splitter1();
        const int top = splitter->y();
        const int stored = Preferences::instance().Value(PreferenceKeys::SplitterPosition(top));
        // A stored place outside the window's current limits is taken to the nearest one inside.
        const int delta = Splitter::ClampDelta(stored - top, top, splitter->height(), splitter->Minimum,
                                               kSplitterBottomLimit, ContentSize().height());
        splitter->HorizontalSplit(delta);
        REFiller()->move(REFiller()->x(), HScroll()->y());
    }
    DidOpened = true;
}

void WNDMain::Deactivate()
{
    TMRAnimateDisplayer()->setPeriod(kSlowAnimatorPeriod);
    SearchFieldToolbarItem1()->setEnabled(false);
}

bool WNDMain::CancelClose(bool appQuitting)
{
    // A batch of writes shows a message: it ends first, and then the window closes.
    if (mBatch.running > 0) {
        mBatch.closeAsked = true;
        mBatch.quitAsked = mBatch.quitAsked || appQuitting;
        return true;
    }
    // An import still running is undone first, so that nothing below commits half of it.
    if (mImport.stop)
        mImport.stop();
    // Workers write to the library and the settings; they end before both are saved and closed.
    WorkerThreads::StopAll();
    // The program ends with this window, however it is closed: the Preferences window stores its
    // settings and refreshes this window while the library is still open.
    if (WindowMenuManager::IsWindowOpenedByTitle(mLocalization::kPreferences())) {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window != this && window->isVisible()
                && window->windowTitle().compare(mLocalization::kPreferences(), Qt::CaseInsensitive) == 0)
                window->close();
        }
    }

    MainWindowState::ClosingState state;
    state.top = Top();
    state.left = Left();
    state.width = ContentSize().width();
    state.height = ContentSize().height();
    state.splitterPosition = Splitter1()->y();
    state.viewMode = Displayer()->Mode();
    state.viewSize = Displayer()->ObjectHeight;
    MainWindowState::WriteClosingState(Preferences::instance(), state);
    Preferences::instance().Save();

    StoreWaitingBeforeClose();
    TMRAnimateDisplayer()->setMode(0);
    WriteGroupOrder();
    if (const auto library = DBGlobals::MyDB)
        library->CloseDB();
    return false;
}

void WNDMain::StoreWaitingBeforeClose()
{
    mStoringAtClose = true;
    const auto done = qScopeGuard([this] { mStoringAtClose = false; });
    // A burst of names still gathering is stored with the rest.
    if (mAddedNames.pause)
        mAddedNames.pause->stop();
    if (!mAddedNames.names.isEmpty())
        StoreAddedDomains();
    QStringList lost = mWaitingWrites->StoreBeforeClose();
    lost.removeAll(QString());
    for (const QString &name : std::exchange(mAddedNames.names, {}))
        lost << Localizable::Filled(MainWindowTexts::kWaitingAddedName(), {name});
    if (lost.isEmpty())
        return;
    const QString explanation = Localizable::Filled(MainWindowTexts::kNotStoredAtCloseExpl(), {lost.join(QStringLiteral("; "))});
    SystemLog::Write(MainWindowTexts::kNotStoredAtClose() + QLatin1Char(' ') + explanation);
    Presenter::Tell(MainWindowTexts::kNotStoredAtClose(), explanation, Presenter::Icon::Caution, this);
}

void WNDMain::WriteGroupOrder()
{
    const auto library = DBGlobals::MyDB;
    // A library that is not to be written (one that cannot be) keeps its order as it is, and so
    // does one whose groups were not all read: renumbering those read would move the others.
    if (!library || library->PreventDBWriting || !library->LinksDb || !library->LinksDb->IsConnected() ||
        !LSTLibrary()->GroupsReadWhole())
        return;
    QList<MainWindowState::GroupPosition> groups;
    for (int row = 1; row < LSTLibrary()->ListCount(); ++row) {
        if (const DomainGroupRef group = LSTLibrary()->GetGroup(row))
            groups << MainWindowState::GroupPosition{row, group->ID};
    }
    MainWindowState::WriteGroupOrder(*library, groups);
}

void WNDMain::Close()
{
    QCoreApplication::quit();
}
