/*
 * Exercises the Window menu, window order, motion, modality, control placement and button keys on
 * live Qt widgets. A typical test opens windows with open(), which records them for cleanup and
 * enters them in WindowList, then calls update() and reads the outcome through Entries() and
 * Front(). The menu and router are singletons shared by the tests, so initTestCase installs the
 * menu bar once and cleanup deletes the windows and updates again. Menu entries show the state at
 * the last update rather than the present one, so the order of opening, changing, updating and
 * comparing is part of what is tested.
 */
#include "FakePresenter.h"
#include "app/MenuAccessors.h"
#include "app/MenuRouter.h"
#include "windowing/ButtonKeys.h"
#include "windowing/CharacterPaletteMenuItem.h"
#include "windowing/ControlLocks.h"
#include "windowing/MenuBar1.h"
#include "windowing/ShowToolbarMenuItem.h"
#include "windowing/SmoothWindowMotion.h"
#include "windowing/WindowList.h"
#include "windowing/WindowMenuItem.h"
#include "windowing/WindowMenuManager.h"
#include "windowing/WindowMenuWindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

namespace {

// A window whose virtual hooks leave traces: it counts openings, records close requests, and lets
// a test refuse a close or change menu items from inside an update.
class TestWindow : public WindowMenuWindow {
public:
    explicit TestWindow(const QString &title, QWidget *parent = nullptr)
        : WindowMenuWindow(parent)
    {
        setWindowTitle(title);
        resize(300, 200);
    }
    int opens = 0;
    // Empty unless a test sets it. EnableMenuItems() checks that first, because calling an empty
    // std::function throws.
    std::function<void()> enabling;
    // Returned as the answer of CancelClose(), so true means that the close is cancelled and the
    // window stays.
    bool refuseToClose = false;
    // One element per CancelClose() call, holding its appQuitting argument: true when the whole
    // program is quitting, false when the window alone is closed.
    QList<bool> closeRequests;

protected:
    void Open() override { ++opens; }
    bool CancelClose(bool appQuitting) override
    {
        // Recorded before the answer is given, so that refused requests are counted too.
        closeRequests << appQuitting;
        return refuseToClose;
    }
    void EnableMenuItems() override
    {
        if (enabling)
            enabling();
    }
};

// A copy of what one menu entry shows, so that a list of them can be compared with literal values.
struct Entry {
    QString title;
    bool checked;
    bool operator==(const Entry &) const = default;
};

// Walks the whole Window menu and keeps the items that are WindowMenuItem objects, so the fixed
// commands and separators drop out. An index in the result is therefore not a menu index: the
// first window entry is Entries()[0] but Item(5) of the menu. It does not update the menu itself.
QList<Entry> Entries()
{
    QList<Entry> entries;
    const MenuItem *menu = MenuAccessors::WindowMenu();
    for (int i = 0; i < menu->Count(); ++i) {
        if (auto *entry = qobject_cast<WindowMenuItem *>(menu->Item(i)))
            entries << Entry{entry->text(), entry->isChecked()};
    }
    return entries;
}

// Index 0 of WindowList is the frontmost window; higher indexes lie further back.
QWidget *Front()
{
    return WindowList::Window(0);
}

} // namespace

namespace QTest {
// QCOMPARE calls this to print the two values when they differ. Qt Test frees the result with
// delete[], so it has to be a qstrdup copy and not a pointer into a temporary string.
template<>
char *toString(const Entry &entry)
{
    return qstrdup(qPrintable(entry.title + (entry.checked ? QStringLiteral(" (checked)") : QString())));
}
} // namespace QTest

class TestWindowMenu : public QObject {
    Q_OBJECT
private:
    // Guarded pointers, because a window with WA_DeleteOnClose deletes itself during a test. Its
    // pointer then turns null, and deleting null in cleanup() does nothing, where a plain pointer
    // would be deleted twice.
    QList<QPointer<QWidget>> windows;

    // Creates a top-level window, records it before showing it so that cleanup() owns it from the
    // start, and brings it to the front of WindowList. The window opened last is thus Front(). The
    // returned pointer is valid until cleanup() or until the window deletes itself.
    TestWindow *open(const QString &title)
    {
        auto *window = new TestWindow(title);
        windows << window;
        window->show();
        WindowList::Show(window);
        return window;
    }

    // Runs the router's menu update by hand, so a test decides exactly when entries, check marks
    // and enabled states are refreshed.
    void update() { MenuRouter::instance().UpdateMenus(); }

private slots:
    void initTestCase() { MenuRouter::instance().SetMenuBar(&MenuBar1::instance()); }

    // Qt Test runs this after each test function and data row, failed ones included. The windows
    // go first, then the update drops their entries, and the last check proves that nothing leaks
    // into the next test. qDeleteAll leaves the pointers in the list, hence the clear().
    void cleanup()
    {
        qDeleteAll(windows);
        windows.clear();
        update();
        QCOMPARE(Entries().size(), 0);
    }

    // The menu keeps the opening order while WindowList runs from front to back, so the checked
    // entry C comes last in the menu although it is first in the list.
    void windowMenu_listsWindowsInOpeningOrder_withTheFrontOneChecked()
    {
        open(QStringLiteral("A"));
        open(QStringLiteral("B"));
        open(QStringLiteral("C"));
        update();
        QCOMPARE(Entries(), (QList<Entry>{{"A", false}, {"B", false}, {"C", true}}));
        // Items 0 to 4 are fixed and the last of them is this separator, which puts the first
        // window at index 5.
        QCOMPARE(MenuAccessors::WindowMenu()->Item(4)->Name(), QStringLiteral("UntitledSeparator3"));
    }

    // In an action's text a single ampersand marks a shortcut letter, and iconText(), unless set
    // on its own, is the text with such marks removed. "R&D" put in unescaped would come back as
    // "RD", so the comparison shows that the ampersand survives, both for a new entry and for a
    // retitled one.
    void windowMenu_showsATitleAsWritten()
    {
        TestWindow *window = open(QStringLiteral("Tom & Jerry's <b>shop</b>"));
        update();
        const MenuItem *menu = MenuAccessors::WindowMenu();
        // The window entries end the menu, so with one window open its entry is the last item.
        QAction *entry = menu->Item(menu->Count() - 1);
        QCOMPARE(entry->iconText(), QStringLiteral("Tom & Jerry's <b>shop</b>"));
        window->setWindowTitle(QStringLiteral("R&D"));
        update();
        QCOMPARE(entry->iconText(), QStringLiteral("R&D"));
    }

    // Starts with C in front, as it was opened last, and wraps: from C to A, then to B, then to C
    // again. The command goes through the front window's menu handler, with an update before each
    // step so that the menu matches the new front window.
    void nextWindow_cyclesThroughTheEntries()
    {
        TestWindow *a = open(QStringLiteral("A"));
        TestWindow *b = open(QStringLiteral("B"));
        TestWindow *c = open(QStringLiteral("C"));
        QList<QWidget *> fronts;
        for (int i = 0; i < 3; ++i) {
            update();
            auto *front = dynamic_cast<MenuHandler *>(MenuRouter::instance().FrontWindow());
            QVERIFY(front->handleMenu(QStringLiteral("WindowNextWindow")));
            fronts << Front();
        }
        QCOMPARE(fronts, (QList<QWidget *>{a, b, c}));
    }

    // With a single entry the cycle leads back to the same window.
    void nextWindow_withOneEntry_showsThatWindow()
    {
        TestWindow *only = open(QStringLiteral("Only"));
        update();
        WindowMenuManager::NextWindow();
        QCOMPARE(Front(), only);
    }

    // The sheet is a child of B, so it is deleted with B and is not added to the windows list.
    // Although the sheet is in front, the check mark stays with B, the window that has an entry.
    // Open() must have run once, even though both show() and WindowList::Show() were called.
    void sheet_opensWithoutAnEntry_andItsWindowStaysChecked()
    {
        TestWindow *b = open(QStringLiteral("B"));
        auto *sheet = new TestWindow(QStringLiteral("Sheet"), b);
        // The frame kind is set before the first show, so the window is already a sheet when it
        // enters the list.
        sheet->setFrame(WindowList::kSheetFrame);
        sheet->show();
        WindowList::Show(sheet);
        QCOMPARE(sheet->opens, 1);
        QCOMPARE(Front(), sheet);
        update();
        QCOMPARE(Entries(), (QList<Entry>{{"B", true}}));
    }

    // A floating window gets no entry. Once the document has closed the menu holds no window at
    // all, and NextWindow() has to cope with that and leave the palette in front.
    void floatingWindowsOnly_checkNothing()
    {
        TestWindow *document = open(QStringLiteral("Document"));
        auto *palette = new TestWindow(QStringLiteral("Palette"));
        windows << palette;
        palette->setFrame(WindowList::kFloatingFrame);
        palette->show();
        WindowList::Show(palette);
        update();
        QVERIFY(document->close());
        update();
        QCOMPARE(Entries(), (QList<Entry>{}));
        WindowMenuManager::NextWindow();
        QCOMPARE(Front(), palette);
    }

    // The flag is set before show(), and no WindowList::Show() follows: show() alone is enough to
    // run Open() once, and the window still gets no entry.
    void ignoredWindow_staysOutOfTheMenu()
    {
        auto *window = new TestWindow(QStringLiteral("Hidden From Menu"));
        windows << window;
        window->IgnoreFromWindowMenu = true;
        window->show();
        update();
        QCOMPARE(window->opens, 1);
        QCOMPARE(Entries(), (QList<Entry>{}));
    }

    // Closing does not touch the menu at once: two entries remain after B has closed. The
    // submenu's aboutToShow signal then does the same work as update().
    void closedWindow_leavesAtTheNextUpdate()
    {
        open(QStringLiteral("A"));
        TestWindow *b = open(QStringLiteral("B"));
        update();
        QVERIFY(b->close());
        QCOMPARE(Entries().size(), 2);
        // Opening the Window menu brings it up to date.
        emit MenuAccessors::WindowMenu()->Submenu()->aboutToShow();
        QCOMPARE(Entries(), (QList<Entry>{{"A", true}}));
    }

    // The window deletes itself after close(), possibly not before the event loop runs, so the
    // test polls the guarded pointer. From then on the raw pointer dangles, and the update must
    // drop the entry without using the window.
    void deletedWindow_isNeverTouched()
    {
        TestWindow *a = open(QStringLiteral("A"));
        a->setAttribute(Qt::WA_DeleteOnClose);
        update();
        const QPointer<TestWindow> guard(a);
        a->close();
        QTRY_VERIFY(!guard);
        update();
        QCOMPARE(Entries(), (QList<Entry>{}));
    }

    // Hidden is not closed: B refuses its close and is then hidden, yet it stays listed beside A.
    void hiddenWindow_keepsItsEntry_alsoAfterARefusedClose()
    {
        open(QStringLiteral("A"));
        TestWindow *b = open(QStringLiteral("B"));
        b->refuseToClose = true;
        QVERIFY(!b->close());
        // Lets whatever the refused close has queued run before the window is hidden.
        QCoreApplication::processEvents();
        b->hide();
        update();
        QCOMPARE(Entries().size(), 2);
    }

    // The entry holds the title as it was at the last update, so the old one shows until the next.
    void retitledWindow_showsItsNewTitle()
    {
        TestWindow *a = open(QStringLiteral("A"));
        update();
        a->setWindowTitle(QStringLiteral("Domains"));
        QCOMPARE(Entries().first().title, QStringLiteral("A"));
        update();
        QCOMPARE(Entries().first().title, QStringLiteral("Domains"));
    }

    // Item(5) is the entry of A, the first after the five fixed items; B is in front until it is
    // chosen.
    void choosingAnEntry_bringsItsWindowForward()
    {
        TestWindow *a = open(QStringLiteral("A"));
        open(QStringLiteral("B"));
        update();
        qobject_cast<WindowMenuItem *>(MenuAccessors::WindowMenu()->Item(5))->trigger();
        QCOMPARE(Front(), a);
    }

    // WindowZoom() toggles: the first call maximises and remembers the frame, the second puts 40,
    // 50, 320 x 210 back. IsZoomed changes at once, but the window system may apply the geometry
    // later, so the geometry checks poll.
    void zoomTwice_restoresTheFrameBeforeTheFirst()
    {
        TestWindow *window = open(QStringLiteral("A"));
        window->setGeometry(40, 50, 320, 210);
        QTRY_COMPARE(window->geometry(), QRect(40, 50, 320, 210));
        window->WindowZoom();
        QVERIFY(window->IsZoomed);
        QTRY_VERIFY(window->isMaximized());
        window->WindowZoom();
        QVERIFY(!window->IsZoomed);
        QTRY_COMPARE(window->geometry(), QRect(40, 50, 320, 210));
        QCOMPARE(window->OldWidth, 320);
    }

    // A was opened last and is in front, with B and C behind it. Raising the windows one by one in
    // the wrong order would reverse this.
    void bringAllToFront_keepsTheStackingOrder()
    {
        TestWindow *c = open(QStringLiteral("C"));
        TestWindow *b = open(QStringLiteral("B"));
        TestWindow *a = open(QStringLiteral("A"));
        WindowMenuManager::BringAllToFront();
        QCOMPARE(WindowList::Window(0), a);
        QCOMPARE(WindowList::Window(1), b);
        QCOMPARE(WindowList::Window(2), c);
    }

    void isWindowOpenedByTitle_ignoresLetterCase()
    {
        open(QStringLiteral("Preferences"));
        QVERIFY(WindowMenuManager::IsWindowOpenedByTitle(QStringLiteral("preferences")));
        QVERIFY(!WindowMenuManager::IsWindowOpenedByTitle(QStringLiteral("About")));
    }

    // Two screens of 1024 x 768 lie side by side, the right one starting at x 1024, and the
    // expected value is an index into that list. A window at x 900 and 400 wide has 124 columns on
    // the left screen and 276 on the right, so the answer is 1; at x 700 it is 324 against 76, so
    // 0.
    void findBestScreen_picksTheLargerPart_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<int>("expected");
        QTest::newRow("mostly on the right") << QRect(900, 100, 400, 300) << 1;
        QTest::newRow("mostly on the left") << QRect(700, 100, 400, 300) << 0;
        // This frame lies within the right screen's columns, but its top is above both screens,
        // and then the first screen is the answer.
        QTest::newRow("top above every screen") << QRect(1200, -50, 400, 300) << 0;
        // From x 824 there are 200 columns on either side; a tie goes to the later screen.
        QTest::newRow("equal halves") << QRect(824, 100, 400, 300) << 1;
    }
    void findBestScreen_picksTheLargerPart()
    {
        QFETCH(QRect, window);
        QFETCH(int, expected);
        const QList<QRect> screens{QRect(0, 0, 1024, 768), QRect(1024, 0, 1024, 768)};
        QCOMPARE(WindowMenuManager::FindBestScreen(window, screens), expected);
        QCOMPARE(WindowMenuManager::FindBestScreen(window, {QRect(0, 0, 1024, 768)}), 0);
    }

    // Runs in three stages on one window: both buttons present, then no minimize button, then an
    // EnableMenuItems() hook that enables the item again. The last stage shows that the window's
    // own hook runs after the built-in rule and so has the final say.
    void minimizeAndZoom_areOfferedOnlyWithTheirButtons()
    {
        TestWindow *window = open(QStringLiteral("A"));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        update();
        QVERIFY(MenuAccessors::WindowMinimize()->isEnabled());
        QVERIFY(MenuAccessors::WindowZoom()->isEnabled());

        window->setMinimizeButton(false);
        // Waits for the window to be active again after its button has changed, so that the next
        // update finds it as the active window.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        update();
        QVERIFY(!MenuAccessors::WindowMinimize()->isEnabled());
        QVERIFY(MenuAccessors::WindowZoom()->isEnabled());

        window->enabling = [] { MenuAccessors::WindowMinimize()->setEnabled(true); };
        update();
        QVERIFY(MenuAccessors::WindowMinimize()->isEnabled());
    }

    // Anchors 0 to 3 hold a corner and 4 to 7 the middle of an edge. From 100, 100, 200 x 100 to
    // 210 x 120, the top right corner stays if x moves by the full 10 to 90; with the top edge
    // held, the growth in width is shared and x moves by 5 to 95.
    void resizeTarget_keepsTheAnchorInPlace_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("expected");
        const QRect start(100, 100, 200, 100);
        QTest::newRow("top left") << 0 << QSize(210, 120) << QRect(100, 100, 210, 120);
        QTest::newRow("top right") << 1 << QSize(210, 120) << QRect(90, 100, 210, 120);
        QTest::newRow("bottom left") << 2 << QSize(210, 120) << QRect(100, 80, 210, 120);
        QTest::newRow("bottom right") << 3 << QSize(210, 120) << QRect(90, 80, 210, 120);
        QTest::newRow("top edge") << 4 << QSize(210, 100) << QRect(95, 100, 210, 100);
        QTest::newRow("left edge") << 5 << QSize(200, 120) << QRect(100, 90, 200, 120);
        QTest::newRow("bottom edge") << 6 << QSize(210, 120) << QRect(95, 80, 210, 120);
        QTest::newRow("right edge") << 7 << QSize(210, 120) << QRect(90, 90, 210, 120);
        // The 5 extra columns cannot be halved: 100 - 2.5 is 97.5, which becomes 97, so the left
        // side gains 3 columns and the right side 2.
        QTest::newRow("odd split") << 4 << QSize(205, 100) << QRect(97, 100, 205, 100);
        QTest::newRow("no change") << 4 << QSize(200, 100) << start;
        // An anchor outside 0 to 7 leaves the frame as it was, although another size is asked for.
        QTest::newRow("unknown anchor") << 8 << QSize(300, 300) << start;
    }
    void resizeTarget_keepsTheAnchorInPlace()
    {
        QFETCH(int, anchor);
        QFETCH(QSize, size);
        QFETCH(QRect, expected);
        QCOMPARE(SmoothWindowMotion::ResizeTarget(QRect(100, 100, 200, 100), size.width(), size.height(), anchor), expected);
    }

    // The arguments are changes in width and height, so 0 and 25 turn 200 x 100 into 200 x 125. No
    // finish signal may have come when the call returns; wait() then runs the event loop that
    // drives the motion.
    void smoothResize_endsOnTheExactFrame_withoutBlocking()
    {
        TestWindow *window = open(QStringLiteral("A"));
        window->setGeometry(100, 100, 200, 100);
        QTRY_COMPARE(window->geometry(), QRect(100, 100, 200, 100));
        QSignalSpy finished(window, &WindowMenuWindow::SmoothMotionFinished);
        window->SmoothResize(0, 25, SmoothWindowMotion::kTopRight);
        QCOMPARE(finished.size(), 0);
        QVERIFY(finished.wait());
        QCOMPARE(window->geometry(), QRect(100, 100, 200, 125));

        // A motion to the frame the window already has must still report its end, or code waiting
        // for the signal would hang.
        window->SmoothMovementQPX(window->TopQPX(), window->Left(), window->Width(), window->Height());
        QVERIFY(finished.wait());
        QCOMPARE(window->geometry(), QRect(100, 100, 200, 125));
    }

    // The second call counts from the end of the running motion, not from the frame reached so
    // far: 100 + 25 + 25 gives 150. The two calls merge into one motion with a single finish
    // signal.
    void smoothResize_duringAMotion_addsToItsEnd()
    {
        TestWindow *window = open(QStringLiteral("Smart Group"));
        window->setGeometry(100, 100, 200, 100);
        QTRY_COMPARE(window->geometry(), QRect(100, 100, 200, 100));
        QSignalSpy finished(window, &WindowMenuWindow::SmoothMotionFinished);
        window->SmoothResize(0, 25, SmoothWindowMotion::kTopRight);
        window->SmoothResize(0, 25, SmoothWindowMotion::kTopRight);
        QVERIFY(finished.wait());
        QCOMPARE(window->geometry(), QRect(100, 100, 200, 150));
        QCOMPARE(finished.size(), 1);
    }

    // The geometry change depends on the kind of control and on its height. A push button gains 3
    // in height, and moves up 2 if it was 20 high but not if it was 17. A text field ends up 20
    // high, moving down 1 from a height of 22 and not moving from 19.
    void processControl_nudgesByKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("before");
        QTest::addColumn<QRect>("after");
        QTest::newRow("push button 17") << "button" << QRect(10, 50, 80, 17) << QRect(10, 50, 80, 20);
        QTest::newRow("push button 20") << "button" << QRect(10, 50, 80, 20) << QRect(10, 48, 80, 23);
        QTest::newRow("text field 19") << "field" << QRect(10, 50, 80, 19) << QRect(10, 50, 80, 20);
        QTest::newRow("text field 22") << "field" << QRect(10, 50, 80, 22) << QRect(10, 51, 80, 20);
        QTest::newRow("combo box") << "combo" << QRect(10, 50, 80, 22) << QRect(10, 51, 80, 22);
        QTest::newRow("popup menu") << "popup" << QRect(10, 50, 80, 22) << QRect(10, 49, 80, 22);
        QTest::newRow("captionless group") << "group" << QRect(10, 50, 80, 60) << QRect(10, 43, 80, 63);
        // The field sits in a group without a caption. Compared with the same field outside, it is
        // also moved down by 5.
        QTest::newRow("in captionless group") << "inside" << QRect(10, 50, 80, 19) << QRect(10, 55, 80, 20);
        QTest::newRow("label") << "label" << QRect(10, 50, 80, 19) << QRect(10, 50, 80, 19);
    }
    void processControl_nudgesByKind()
    {
        QFETCH(QString, kind);
        QFETCH(QRect, before);
        QFETCH(QRect, after);
        QWidget window;
        QGroupBox group(&window);
        QWidget *control = nullptr;
        if (kind == "button")
            control = new QPushButton(&window);
        else if (kind == "field")
            control = new QLineEdit(&window);
        else if (kind == "combo" || kind == "popup") {
            auto *combo = new QComboBox(&window);
            // Editability is what separates a combo box, moved down by 1, from a popup menu, moved
            // up by 1.
            combo->setEditable(kind == "combo");
            control = combo;
        } else if (kind == "group")
            control = new QGroupBox(&window);
        else if (kind == "inside")
            control = new QLineEdit(&group);
        else
            control = new QLabel(&window);
        control->setGeometry(before);
        WindowMenuWindow::ProcessControl(control);
        QCOMPARE(control->geometry(), after);
        // A timer is a QObject but no widget; ProcessControl() has to accept it and return.
        QTimer timer;
        WindowMenuWindow::ProcessControl(&timer);
    }

    // Follows the item through three states: no window, a window without a toolbar, and one with a
    // toolbar. In the first two it is disabled. In the third it offers to hide the toolbar, and
    // Action() does so at once, while the text changes to the opposite command at the next update.
    void showToolbarItem_followsTheFrontWindowsToolbar()
    {
        auto *item = qobject_cast<ShowToolbarMenuItem *>(MenuAccessors::Find("ViewShowToolbar"));
        QVERIFY(item);
        update();
        QVERIFY(!item->isEnabled());
        QCOMPARE(item->text(), ShowToolbarMenuItem::kShowToolbar());
        QVERIFY(!item->Action());

        TestWindow *plain = open(QStringLiteral("Plain"));
        update();
        QVERIFY(!item->isEnabled());

        auto *tools = new TestWindow(QStringLiteral("Tools"));
        windows << tools;
        QToolBar *toolbar = tools->addToolBar(QStringLiteral("Tools"));
        tools->show();
        WindowList::Show(tools);
        update();
        QVERIFY(item->isEnabled());
        QCOMPARE(item->text(), QStringLiteral("Hide Toolbar"));
        QVERIFY(item->shortcut().isEmpty());
        QVERIFY(item->Action());
        QVERIFY(!toolbar->isVisible());
        update();
        QCOMPARE(item->text(), QStringLiteral("Show Toolbar"));
        Q_UNUSED(plain)
    }

    // The stubborn window is in front and is asked once, with appQuitting true. Dispatch() returns
    // true although the quit was called off, since the command was handled. The router must then
    // have left its quitting state, which the later close on its own confirms by reporting false.
    void quit_stopsAtAWindowThatRefusesToClose()
    {
        open(QStringLiteral("Willing"));
        TestWindow *stubborn = open(QStringLiteral("Stubborn"));
        stubborn->refuseToClose = true;
        QVERIFY(MenuRouter::instance().Dispatch(MenuAccessors::Find("FileQuit")));
        QCOMPARE(stubborn->closeRequests, QList<bool>{true});
        QVERIFY(stubborn->isVisible());
        QVERIFY(!MenuRouter::instance().Quitting());
        stubborn->refuseToClose = false;
        QVERIFY(stubborn->close());
        QCOMPARE(stubborn->closeRequests.last(), false);
    }

    // ShowModal() blocks, so the close is queued beforehand and fires inside its event loop;
    // queued afterwards it would never run.
    void showModal_returnsOnceTheWindowHasClosed()
    {
        TestWindow *window = open(QStringLiteral("Crash Report"));
        QTimer::singleShot(0, window, &QWidget::close);
        window->ShowModal();
        QVERIFY(window->isModal());
        QVERIFY(!window->isVisible());
    }

    // The sheet is created without a parent and receives one from ShowModalWithin(), yet it must
    // remain a window of its own. Modality is sampled inside the timer, while the sheet is up.
    // Capturing locals by reference works because the call does not return until the sheet has
    // hidden. The sheet is not in the windows list, so the test deletes it.
    void showModalWithin_returnsOnceTheSheetHides_modalToItsParent()
    {
        TestWindow *parent = open(QStringLiteral("Main"));
        auto *sheet = new TestWindow(QStringLiteral("Sheet"));
        sheet->setFrame(WindowList::kSheetFrame);
        bool modalWhileShown = false;
        QTimer::singleShot(0, sheet, [&] {
            modalWhileShown = sheet->windowModality() == Qt::WindowModal && QApplication::activeModalWidget() == sheet;
            sheet->hide();
        });
        sheet->ShowModalWithin(parent);
        QVERIFY(modalWhileShown);
        QCOMPARE(sheet->parentWidget(), parent);
        QVERIFY(sheet->isWindow());
        QVERIFY(!sheet->isVisible());
        delete sheet;
    }

    // Here the sheet is deleted as a result of closing, so the wait must end without reading the
    // sheet again. It also covers a null parent.
    void showModalWithin_returnsWhenTheSheetIsDeleted()
    {
        auto *sheet = new TestWindow(QStringLiteral("Sheet"));
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<TestWindow> alive(sheet);
        QTimer::singleShot(0, sheet, &QWidget::close);
        sheet->ShowModalWithin(nullptr);
        QTRY_VERIFY(!alive);
    }

    // The control starts at 20, 30, 100 x 40 in a 300 x 200 window that becomes 350 x 220, 50
    // wider and 20 higher. Locked to both sides it grows to 150 x 60; locked to the right and
    // bottom it keeps its size and moves to 70, 50.
    void controlLocks_keepEachControlToItsEdges_data()
    {
        QTest::addColumn<int>("edges");
        QTest::addColumn<QRect>("placed");
        using Edge = ControlLocks::Edge;
        QTest::newRow("left and top") << int(Edge::Left | Edge::Top) << QRect(20, 30, 100, 40);
        QTest::newRow("all four: grows") << int(Edge::Left | Edge::Top | Edge::Right | Edge::Bottom)
                                         << QRect(20, 30, 150, 60);
        QTest::newRow("right and bottom: moves") << int(Edge::Right | Edge::Bottom) << QRect(70, 50, 100, 40);
        QTest::newRow("left and bottom") << int(Edge::Left | Edge::Bottom) << QRect(20, 50, 100, 40);
    }

    // Going back to 300 x 200 must restore the first frame exactly, so that repeated resizing does
    // not make controls drift.
    void controlLocks_keepEachControlToItsEdges()
    {
        QFETCH(int, edges);
        QFETCH(QRect, placed);
        QWidget window;
        auto *control = new QWidget(&window);
        ControlLocks locks(QSize(300, 200));
        locks.Add(control, QRect(20, 30, 100, 40), edges);
        QCOMPARE(control->geometry(), QRect(20, 30, 100, 40));
        locks.Apply(QSize(350, 220));
        QCOMPARE(control->geometry(), placed);
        locks.Apply(QSize(300, 200));
        QCOMPARE(control->geometry(), QRect(20, 30, 100, 40));
    }

    // The text field has the focus throughout, so the keys reach the buttons by way of another
    // control. Return and the keypad's Enter are separate key codes in Qt, which is why two clicks
    // are expected.
    void buttonKeys_returnPressesTheDefault_escapeTheCancelButton()
    {
        TestWindow *window = open(QStringLiteral("Keys"));
        window->setCentralWidget(new QWidget(window));
        auto *ok = new QPushButton(QStringLiteral("OK"), window->centralWidget());
        auto *cancel = new QPushButton(QStringLiteral("Cancel"), window->centralWidget());
        auto *field = new QLineEdit(window->centralWidget());
        ButtonKeys::MakeDefault(ok);
        ButtonKeys::MakeCancel(cancel);
        QSignalSpy okPressed(ok, &QPushButton::clicked);
        QSignalSpy cancelPressed(cancel, &QPushButton::clicked);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Enter);
        QCOMPARE(okPressed.count(), 2);
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(cancelPressed.count(), 1);
        QVERIFY(ok->isDefault());
        // A disabled button is not pressed.
        ok->setEnabled(false);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(okPressed.count(), 2);
    }

    // Puts a small script named gucharmap in a temporary folder and makes that folder the whole
    // PATH, so that no installed program can be started instead. The script needs nothing from
    // PATH: it names its shell in full, and echo is built into the shell.
    void characterPalette_startsTheCharacterMap()
    {
        QTemporaryDir bin;
        const QString marker = bin.filePath(QStringLiteral("started"));
        QFile program(bin.filePath(QStringLiteral("gucharmap")));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write(QStringLiteral("#!/bin/sh\necho started > '%1'\n").arg(marker).toUtf8());
        // Closed before it is run: this flushes the script, and Linux refuses to execute a file
        // that is still open for writing.
        program.close();
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit());
        FakePresenter presenter;
        auto *item = qobject_cast<CharacterPaletteMenuItem *>(MenuAccessors::Find("EditSpecialCharacters"));
        // Disabled first, so that the check after the update proves the update enabled it.
        item->setEnabled(false);
        update();
        QVERIFY(item->isEnabled());
        QVERIFY(item->Action());
        QTRY_VERIFY(QFile::exists(marker));
        QVERIFY(presenter.messages.isEmpty());

        program.remove();
        // With the script gone the command still counts as handled, and the failure is told
        // through one message to the presenter.
        QVERIFY(item->Action());
        // Restored before the last comparisons, because a failing QCOMPARE leaves the function at
        // once.
        qputenv("PATH", path);
        QCOMPARE(presenter.messages.size(), 1);
        QCOMPARE(presenter.messages.first().message, CharacterPaletteMenuItem::kNoCharacterMap());
    }
};

// The macro supplies main() with a QApplication. The generated moc file is included because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestWindowMenu)
#include "TestWindowMenu.moc"
