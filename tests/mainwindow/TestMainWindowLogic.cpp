// The main window's decisions that need no window: its layout arithmetic, the view and
// geometry it restores, the state and group order it stores, and its menu enabling.

#include "mainwindow/FramePacing.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/MainWindowMenuState.h"
#include "mainwindow/MainWindowState.h"

#include "FailingLibrary.h"
#include "FakePresenter.h"
#include "LogCapture.h"
#include "TestHome.h"
#include "app/Clock.h"
#include "database/DBGlobals.h"
#include "prefs/Preferences.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace MainWindowLayout;

// These enums travel as columns of the test tables below, which hold their values by meta type.
// The macro has to stand at global scope and before the first addColumn or QFETCH that names the
// enum.
Q_DECLARE_METATYPE(MainWindowState::ViewChoice)
Q_DECLARE_METATYPE(MainWindowMenuState::DeleteTarget)

class TestMainWindowLogic : public QObject {
    Q_OBJECT
private slots:
    // The wheels' frames wait for the window to have been idle as long as its last paint took:
    // quick paints never hold a tick back, slow ones (2x on a busy machine) thin the frames out,
    // and no paint, however slow, stops the wheels for longer than the longest pause.
    void wheelPace_framesWaitForAsMuchIdleAsTheLastPaintTook_data()
    {
        // Qt Test pairs a slot with the slot of the same name plus "_data" and runs the test once
        // per row of that table, so the two must be renamed together. Values in a row are streamed
        // in the order in which the columns are added here.
        QTest::addColumn<qint64>("took");
        QTest::addColumn<qint64>("idle");
        QTest::addColumn<bool>("due");
        // A streamed value must have exactly the type of its column, which is checked at run time;
        // a plain 20 would be an int and fail, hence the qint64 around the literals.
        QTest::newRow("quick paint, next tick") << qint64(20) << qint64(30) << true;
        QTest::newRow("slow paint, tick right after") << qint64(400) << qint64(50) << false;
        QTest::newRow("slow paint, as long idle") << qint64(400) << qint64(400) << true;
        // The wait is the paint's duration or the longest pause, whichever is shorter, and its end
        // counts as due. This row and the next check both sides of that limit, which works only
        // while kLongestPauseMs is no more than 5000.
        QTest::newRow("very slow paint, longest pause") << qint64(5000) << FramePacing::kLongestPauseMs << true;
        QTest::newRow("very slow paint, before it") << qint64(5000) << FramePacing::kLongestPauseMs - 1 << false;
    }
    void wheelPace_framesWaitForAsMuchIdleAsTheLastPaintTook()
    {
        QFETCH(qint64, took);
        QFETCH(qint64, idle);
        FramePacing pace;
        // Before anything was painted there is nothing to wait for, so even time 0 is due.
        QVERIFY(pace.Due(0));
        // Painted takes the start and the end of the paint, and idle time counts from the end.
        // With took 400 the paint runs from 1000 to 1400; asked at 1450 the pace has seen 50 ms
        // idle and refuses, at 1800 it has seen 400 and agrees.
        pace.Painted(1000, 1000 + took);
        QTEST(pace.Due(1000 + took + idle), "due");
    }

    // ---- Layout ----

    void designFrames_followTheLocksToTheSmallestWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("design");
        QTest::addColumn<QRect>("smallest");
        const auto row = [](const char *name, QRect design, QRect smallest) {
            QTest::newRow(name) << QString::fromLatin1(name) << design << smallest;
        };
        // The expected frames all come from one difference: the smallest window is 192 narrower
        // and 131 lower than the design. The list is tied to top and bottom, so its height shrinks
        // from 490 to 359, while its width stays 207.
        row("LSTLibrary", {0, 0, 207, 490}, {0, 0, 207, 359});
        row("HSplitter", {201, -1, 12, 491}, {201, -1, 12, 360});
        // Tied to the right edge only: x goes from 1027 to 835, and the size stays. Top and height
        // do not follow the window.
        row("cHeaderSpacer", {1027, -1, 16, 19}, {835, -1, 16, 19});
        // A mixed case: it moves left by 192 with the right edge, and its height shrinks by 131,
        // from 250 to 119.
        row("VScroll", {1028, 18, 15, 250}, {836, 18, 15, 119});
        row("REFiller", {1028, 268, 15, 15}, {836, 137, 15, 15});
        // Tied to all four edges, so nothing moves and both sizes shrink: 820 - 192 = 628 and 269
        // - 131 = 138.
        row("Displayer", {208, -1, 820, 269}, {208, -1, 628, 138});
        row("HScroll", {208, 268, 820, 15}, {208, 137, 628, 15});
        row("Splitter1", {208, 283, 835, 8}, {208, 152, 643, 8});
        row("CCDomainDetails1", {208, 290, 835, 200}, {208, 159, 643, 200});
        // The controls of the bottom bar move up with the bottom edge, 502 - 131 = 371. This one
        // also stretches across, so its width falls from 519 to 327.
        row("txtTotal", {208, 502, 519, 20}, {208, 371, 327, 20});
        row("ZoomView", {874, 503, 148, 20}, {682, 372, 148, 20});
        row("CBAdd1", {13, 502, 16, 16}, {13, 371, 16, 16});
        row("CBRemove", {34, 502, 16, 16}, {34, 371, 16, 16});
        row("CBRemove1", {57, 502, 16, 16}, {57, 371, 16, 16});
        row("ActionBarTop", {201, -48, 836, 17}, {201, -48, 644, 17});
        // Parked left of the content area, right-locked: they move but stay out of sight.
        row("CBInfoOLD", {-60, 237, 42, 19}, {-252, 106, 42, 19});
        row("sldWinZoomView", {-113, 35, 100, 16}, {-305, -96, 100, 16});
        // Unlike the two parked controls above, this one follows neither far edge and keeps its
        // frame at every window size.
        row("tempfield", {-79, -55, 80, 22}, {-79, -55, 80, 22});
    }
    void designFrames_followTheLocksToTheSmallestWindow()
    {
        QFETCH(QString, name);
        QFETCH(QRect, design);
        QFETCH(QRect, smallest);
        const ControlFrame control = Control(name);
        QCOMPARE(control.design, design);
        // At the design size the window has grown by nothing, so whatever the locks are the frame
        // must come back unchanged. A failure here points at the size FrameAt measures from, a
        // failure of the next line alone at the locks.
        QCOMPARE(FrameAt(control, QSize(kDesignWidth, kDesignHeight)), design);
        QCOMPARE(FrameAt(control, QSize(kMinWidth, kMinHeight)), smallest);
    }

    // QRect::bottom() is the last row inside the frame, top + height - 1, so a neighbour without a
    // gap starts at bottom() + 1. The viewer covers rows -1 to 267 and the scroll bar starts at
    // 268.
    void layout_leavesTheBottomBarFreeAndStacksTheRightColumn()
    {
        // The list column, its splitter and the details pane all end where the bottom bar begins.
        for (const char *name : {"LSTLibrary", "HSplitter", "CCDomainDetails1", "CNVSmallPreview"})
            QCOMPARE(Control(QLatin1String(name)).design.bottom(), kDesignHeight - kBottomBar - 1);
        // Viewer, horizontal scroll bar, splitter and details pane follow one another without a gap.
        QCOMPARE(Control("Displayer").design.bottom() + 1, Control("HScroll").design.top());
        QCOMPARE(Control("HScroll").design.bottom() + 1, Control("Splitter1").design.top());
        // No + 1 here: the splitter's last row, 283 + 8 - 1 = 290, is also the first row of the
        // details pane, so the two overlap by one row.
        QCOMPARE(Control("Splitter1").design.bottom(), Control("CCDomainDetails1").design.top());
        QCOMPARE(Control("VScroll").design.bottom() + 1, Control("REFiller").design.top());
    }

    void followLocks_eachCombinationOfAPair_data()
    {
        QTest::addColumn<int>("locks");
        QTest::addColumn<QRect>("expected");
        // A frame at (10, 20, 30, 40) after the content grew by (5, 7).
        QTest::newRow("none keeps its place") << 0 << QRect(10, 20, 30, 40);
        // Near-edge locks give the same frame as no locks at all; only a far edge makes a frame
        // react to growth.
        QTest::newRow("near edges keep it") << (LockLeft | LockTop) << QRect(10, 20, 30, 40);
        QTest::newRow("far edges move it") << (LockRight | LockBottom) << QRect(15, 27, 30, 40);
        // With both edges of a pair locked, the growth goes into the size instead of the position:
        // 30 + 5 = 35 wide and 47 high, still at (10, 20).
        QTest::newRow("both edges stretch it") << (LockLeft | LockTop | LockRight | LockBottom) << QRect(10, 20, 35, 47);
        QTest::newRow("stretch across, move down") << (LockLeft | LockRight | LockBottom) << QRect(10, 27, 35, 40);
    }
    void followLocks_eachCombinationOfAPair()
    {
        QFETCH(int, locks);
        QFETCH(QRect, expected);
        QCOMPARE(FollowLocks(QRect(10, 20, 30, 40), locks, 5, 7), expected);
    }

    void pinnedSplitter_givesThePanesTheirPlaces_data()
    {
        QTest::addColumn<bool>("listMode");
        QTest::addColumn<bool>("hScrollVisible");
        QTest::addColumn<int>("viewerHeight");
        QTest::addColumn<int>("vScrollHeight");
        // With the splitter at 150, a scroll bar of 15 and an offset of 17, the viewer gets 150 -
        // 15 - 17 = 118. In list mode the vertical scroll bar is a further 18 shorter, 100; in
        // icon mode it is as high as the viewer.
        QTest::newRow("list") << true << true << 118 << 100;
        QTest::newRow("icons") << false << true << 118 << 118;
        // A hidden horizontal scroll bar gives its 15 rows to the viewer, 118 + 15 = 133, and the
        // vertical bar follows with 133 - 18 = 115.
        QTest::newRow("no horizontal scroll bar") << true << false << 133 << 115;
    }
    void pinnedSplitter_givesThePanesTheirPlaces()
    {
        QFETCH(bool, listMode);
        QFETCH(bool, hScrollVisible);
        QFETCH(int, viewerHeight);
        QFETCH(int, vScrollHeight);
        const PinnedPanes panes = PinSplitter(150, 8, 400, 15, hScrollVisible, 17, 18, listMode);
        QCOMPARE(panes.splitterTop, 150);
        QCOMPARE(panes.detailsTop, 158);
        // The details pane fills what lies below the splitter, down to a fixed gap above the end
        // at 400. The sum is checked, so the height must absorb any change of its top.
        QCOMPARE(panes.detailsTop + panes.detailsHeight, 400 - kDetailsBottomGap);
        QCOMPARE(panes.viewerHeight, viewerHeight);
        QCOMPARE(panes.vScrollHeight, vScrollHeight);
        // The horizontal bar and the filler are placed at 150 - 15 = 135 in every row, even when
        // the bar is hidden, so showing it again needs no other position.
        QCOMPARE(panes.hScrollTop, 135);
        QCOMPARE(panes.fillerTop, 135);
    }

    void domainInfoHeight_isHalvedOnlyWhenTheViewerIsLower_data()
    {
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("viewer");
        QTest::addColumn<int>("expected");
        // The result is half of the viewer's height, not half of the last height: 300 / 2 = 150,
        // although the last height was 400.
        QTest::newRow("lower") << 400 << 300 << 150;
        QTest::newRow("odd height rounds down") << 400 << 301 << 150;
        // The comparison is strict: a viewer exactly as high as the last height leaves it whole.
        QTest::newRow("as high") << 300 << 300 << 300;
        QTest::newRow("higher") << 200 << 300 << 200;
    }
    void domainInfoHeight_isHalvedOnlyWhenTheViewerIsLower()
    {
        QFETCH(int, last);
        QFETCH(int, viewer);
        QFETCH(int, expected);
        QCOMPARE(ShrunkDomainInfoHeight(last, viewer), expected);
    }

    void zoomSlider_rightEdgeIsOnItBottomEdgeIsNot_data()
    {
        QTest::addColumn<QPoint>("click");
        QTest::addColumn<bool>("onSlider");
        // The slider at (874, 503), 148 x 20.
        QTest::newRow("inside") << QPoint(900, 510) << true;
        QTest::newRow("top-left corner") << QPoint(874, 503) << true;
        // Column 874 + 148 = 1022 lies just outside a QRect of this size, yet counts as a hit,
        // while row 523 does not. QRect::contains would refuse both, so it cannot replace the
        // comparison in OnZoomSlider.
        QTest::newRow("column right of it") << QPoint(874 + 148, 510) << true;
        QTest::newRow("row below it") << QPoint(900, 503 + 20) << false;
        QTest::newRow("left of it") << QPoint(873, 510) << false;
        QTest::newRow("bottom bar elsewhere") << QPoint(300, 515) << false;
    }
    void zoomSlider_rightEdgeIsOnItBottomEdgeIsNot()
    {
        QFETCH(QPoint, click);
        QFETCH(bool, onSlider);
        QCOMPARE(OnZoomSlider(QRect(874, 503, 148, 20), click.x(), click.y()), onSlider);
    }

    // ---- Restored state ----

    void viewChoice_fromModeAndRowHeight_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("size");
        QTest::addColumn<MainWindowState::ViewChoice>("expected");
        using MainWindowState::ViewChoice;
        // Only a height of exactly 65 in mode 1 selects the large list; 24 and 66 both give the
        // plain list. In mode 0 the height plays no part.
        QTest::newRow("defaults: large list") << 1 << 65 << ViewChoice::LargeList;
        QTest::newRow("list") << 1 << 24 << ViewChoice::List;
        QTest::newRow("list of another height") << 1 << 66 << ViewChoice::List;
        QTest::newRow("icons") << 0 << 65 << ViewChoice::Icons;
        // A stored mode that is neither 0 nor 1 must leave the view as it is instead of falling
        // back to one of the known views.
        QTest::newRow("unknown mode") << 2 << 65 << ViewChoice::Unchanged;
        QTest::newRow("negative mode") << -1 << 24 << ViewChoice::Unchanged;
    }
    void viewChoice_fromModeAndRowHeight()
    {
        QFETCH(int, mode);
        QFETCH(int, size);
        QFETCH(MainWindowState::ViewChoice, expected);
        QCOMPARE(MainWindowState::ChooseView(mode, size), expected);
    }

    void storedFrame_needsBothLeftAndTop_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<bool>("stored");
        QTest::newRow("both") << 40 << 50 << true;
        // Zero is a real position; it is -1 that stands for a value that was not stored. A test
        // for "greater than zero" would lose a window at the screen's corner.
        QTest::newRow("at the origin") << 0 << 0 << true;
        QTest::newRow("no left") << -1 << 50 << false;
        QTest::newRow("no top") << 40 << -1 << false;
        QTest::newRow("neither") << -1 << -1 << false;
    }
    void storedFrame_needsBothLeftAndTop()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(bool, stored);
        const std::optional<QRect> frame = MainWindowState::StoredFrame(left, top, 900, 600);
        // QCOMPARE leaves the function when it fails, so the optional is dereferenced below only
        // when it holds a frame.
        QCOMPARE(frame.has_value(), stored);
        if (stored)
            QCOMPARE(*frame, QRect(left, top, 900, 600));
    }

    void storedFrame_offEveryScreen_isCentredOnThePrimary_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("on the first screen") << QRect(100, 100, 900, 600) << QRect(100, 100, 900, 600);
        // The second screen ends at 1920 + 2560 = 4480, so 680 of the 900 columns are still
        // visible. Being partly on a screen is enough to keep the frame unchanged.
        QTest::newRow("partly on the second") << QRect(3800, 50, 900, 600) << QRect(3800, 50, 900, 600);
        // Starting at 5000 the frame touches no screen. It keeps its size and is centred on the
        // primary: (1920 - 900) / 2 = 510 and (1080 - 600) / 2 = 240.
        QTest::newRow("where a screen used to be") << QRect(5000, 100, 900, 600) << QRect(510, 240, 900, 600);
        QTest::newRow("above every screen") << QRect(100, -900, 900, 600) << QRect(510, 240, 900, 600);
    }
    void storedFrame_offEveryScreen_isCentredOnThePrimary()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, expected);
        const QRect primary(0, 0, 1920, 1080);
        const QList<QRect> screens{primary, QRect(1920, 0, 2560, 1440)};
        QCOMPARE(MainWindowState::PlaceOnScreens(frame, screens, primary), expected);
    }

    void closingState_writesTheSevenKeysInOrder()
    {
        TestHome home;
        Preferences preferences;
        preferences.TestSetup();
        // All seven values differ, so two fields written under each other's keys would show in the
        // comparison.
        MainWindowState::ClosingState state;
        state.top = 70;
        state.left = 30;
        state.width = 1100;
        state.height = 640;
        state.splitterPosition = 321;
        state.viewMode = 0;
        state.viewSize = 200;
        MainWindowState::WriteClosingState(preferences, state);
        QVERIFY(preferences.Save());

        // The file itself is read back, not the Preferences object, because the order of the keys
        // is visible only there. Save must have run first.
        QFile file(Preferences::GetPreferencesFile().NativePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QStringList keys;
        // Matches each key directly followed by an integer element, with white space or line
        // breaks between them. Keys with values of another type are passed over, and a minus sign
        // is kept.
        const QRegularExpression key(QStringLiteral("<key>([^<]*)</key>\\s*<integer>(-?\\d+)</integer>"));
        for (auto match = key.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            keys << found.captured(1) + QLatin1Char('=') + found.captured(2);
        }
        // Comparing the whole list checks names, values and order at once, and also fails on an
        // additional integer key.
        QCOMPARE(keys, QStringList({"Main_Top=70", "Main_Left=30", "Main_Width=1100", "Main_Height=640",
                                    "Splitter_Position=321", "view_mode=0", "view_size=200"}));
    }

    // ---- Group order ----

    void groupOrder_isStoredByRowAndCommitted()
    {
        Library library;
        // The move below needs an element at index 2, so the size is checked before it.
        QList<qint64> ids = library.groupIds();
        QVERIFY(ids.size() >= 3);
        // The user dragged the third group to the top, under the whole-library row.
        ids.move(2, 0);
        QList<MainWindowState::GroupPosition> rows;
        // Rows are those of the list on screen: 0 is a heading and 1 the whole library, so the
        // first group stands on row 2. The ids a, b, c become c, a, b and are written with rows 2,
        // 3 and 4.
        for (int i = 0; i < ids.size(); ++i)
            rows << MainWindowState::GroupPosition{i + 2, ids[i]};
        QVERIFY(MainWindowState::WriteGroupOrder(*library.db, rows));
        // Rolling back after the write proves the commit: an order left in an open transaction
        // would vanish here, and the old one would be read back.
        library.db->RollBackDB();
        QCOMPARE(library.groupIds(), ids);
        // The stored sortOrder is the row number itself, not a position counted from zero.
        QCOMPARE(library.count(QStringLiteral("SELECT sortOrder FROM groups WHERE groupid = %1").arg(ids[0])), 2);
    }

    void groupOrder_aFailingRowRollsBackTheOrderOnly()
    {
        Library library;
        FakePresenter presenter;
        LogCapture log;
        const QList<qint64> before = library.groupIds();
        const qint64 third = before[2];
        // The trigger refuses only the third group, so two acceptable rows stand before it in the
        // list. RAISE(ABORT) undoes just the failing statement and leaves the transaction open, so
        // WriteGroupOrder has to roll back the rest itself.
        library.db->SQLExecute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF sortOrder ON groups WHEN "
                                              "NEW.groupid = %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                   .arg(third));
        // The trigger must be committed first. Left open, it would count as another operation's
        // work, and the write would be declined before it reached the failing row.
        library.db->CommitDB();

        QList<MainWindowState::GroupPosition> rows;
        for (int i = 0; i < before.size(); ++i)
            rows << MainWindowState::GroupPosition{int(before.size()) + 1 - i, before[i]};
        QVERIFY(!MainWindowState::WriteGroupOrder(*library.db, rows));

        QCOMPARE(library.groupIds(), before);
        QVERIFY(!library.db->LinksDb->InTransaction());
        QCOMPARE(presenter.messages.size(), 1);
        QVERIFY(log.contains(QStringLiteral("order of the groups was not stored")));
    }

    // Work of another operation still open when the order is written: the order neither joins,
    // commits nor rolls it back, and is not written.
    void groupOrder_withAnothersWorkOpen_leavesItAlone()
    {
        Library library;
        FakePresenter presenter;
        LogCapture log;
        const QList<qint64> before = library.groupIds();
        // This insert is left uncommitted on purpose; it opens the transaction that
        // WriteGroupOrder must find and leave untouched.
        library.db->SQLExecute(QStringLiteral("INSERT INTO domains (domainName) VALUES ('pending.example')"));

        QList<MainWindowState::GroupPosition> rows;
        for (int i = 0; i < before.size(); ++i)
            rows << MainWindowState::GroupPosition{int(before.size()) + 1 - i, before[i]};
        QVERIFY(!MainWindowState::WriteGroupOrder(*library.db, rows));

        // A transaction still open shows that the work was neither committed nor rolled back. The
        // roll back that follows then has to remove the domain, which the count of 0 confirms.
        QVERIFY(library.db->LinksDb->InTransaction());
        library.db->RollBackDB();
        QCOMPARE(library.groupIds(), before);
        QCOMPARE(library.count(QStringLiteral("SELECT COUNT(*) FROM domains WHERE domainName = 'pending.example'")), 0);
        // Declining to write is only logged. The user gets a message when a write was tried and
        // failed, as in the tests before and after this one.
        QCOMPARE(presenter.messages.size(), 0);
        QVERIFY(log.contains(QStringLiteral("order of the groups was not stored")));
    }

    void groupOrder_whoseCommitFails_answersFalseAndKeepsTheStoredOrder()
    {
        Library library;
        FakePresenter presenter;
        const QList<qint64> before = library.groupIds();
        QList<MainWindowState::GroupPosition> rows;
        for (int i = 0; i < before.size(); ++i)
            rows << MainWindowState::GroupPosition{int(before.size()) + 1 - i, before[i]};
        {
            // The reader makes the commit fail for as long as it lives. The inner block ends it
            // before the checks, so they read the library without it.
            FailingLibrary::OtherReader reader(*library.db);
            QVERIFY(!MainWindowState::WriteGroupOrder(*library.db, rows));
        }
        // A failed commit can leave an SQLite transaction open, so the function must also end it;
        // otherwise the next write would be declined as another's work.
        QVERIFY(!library.db->LinksDb->InTransaction());
        QCOMPARE(library.groupIds(), before);
        QCOMPARE(presenter.messages.size(), 1);
    }

    // ---- Menu enabling ----

    void enabling_followsSelectionFocusAndView_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("viewerFocus");
        QTest::addColumn<bool>("listFocus");
        QTest::addColumn<int>("listIndex");
        QTest::addColumn<bool>("smart");
        QTest::addColumn<bool>("update");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("report");
        QTest::addColumn<bool>("editSmart");
        QTest::addColumn<MainWindowMenuState::DeleteTarget>("target");
        QTest::addColumn<bool>("deleteEnabled");
        using MainWindowMenuState::DeleteTarget;
        // The rules behind the table: updating needs at least one selected domain, editing and the
        // report need exactly one, and editing a smart group depends on the smart flag alone.
        // Delete aims at the group only when the list has the focus and the viewer does not.
        QTest::newRow("nothing selected, viewer focused")
            << 0 << true << false << 1 << false << false << false << false << false << DeleteTarget::Domains << false;
        QTest::newRow("one domain, viewer focused")
            << 1 << true << false << 1 << false << true << true << true << false << DeleteTarget::Domains << true;
        QTest::newRow("two domains, viewer focused")
            << 2 << true << false << 1 << false << true << false << false << false << DeleteTarget::Domains << true;
        QTest::newRow("list focused on its heading row")
            << 0 << false << true << 0 << false << false << false << false << false << DeleteTarget::Group << false;
        // The heading and the whole library, indexes 0 and 1, cannot be deleted; index 2 is the
        // first that can. The number of selected domains does not matter when the target is a
        // group.
        QTest::newRow("list focused on the whole library: no group to delete")
            << 0 << false << true << 1 << false << false << false << false << false << DeleteTarget::Group << false;
        QTest::newRow("list focused on a group")
            << 0 << false << true << 2 << false << false << false << false << false << DeleteTarget::Group << true;
        QTest::newRow("list focused on a smart group")
            << 1 << false << true << 4 << true << true << true << true << true << DeleteTarget::Group << true;
        QTest::newRow("focus elsewhere (search field, details pane): the selected domains")
            << 1 << false << false << 1 << false << true << true << true << false << DeleteTarget::Domains << true;
        QTest::newRow("focus elsewhere, nothing selected")
            << 0 << false << false << 2 << false << false << false << false << false << DeleteTarget::Domains << false;
        // Index 3 would be a group that can be deleted, but the viewer takes precedence and
        // nothing is selected in it, so Delete stays off.
        QTest::newRow("both report the focus: the viewer wins")
            << 0 << true << true << 3 << false << false << false << false << false << DeleteTarget::Domains << false;
    }
    void enabling_followsSelectionFocusAndView()
    {
        QFETCH(int, selected);
        QFETCH(bool, viewerFocus);
        QFETCH(bool, listFocus);
        QFETCH(int, listIndex);
        QFETCH(bool, smart);
        MainWindowMenuState::Input input;
        input.viewerSelCount = selected;
        input.viewerHasFocus = viewerFocus;
        input.listHasFocus = listFocus;
        // The list always reports one selected row here, so the rows of the table differ only in
        // which one it is.
        input.listSelCount = 1;
        input.listIndex = listIndex;
        input.smartGroupSelected = smart;
        const MainWindowMenuState::State state = MainWindowMenuState::Decide(input);
        QTEST(state.updateDomainDetails, "update");
        QTEST(state.editDomain, "edit");
        QTEST(state.exportDomainReport, "report");
        QTEST(state.editSmartGroup, "editSmart");
        QTEST(state.deleteTarget, "target");
        QTEST(state.deleteEnabled, "deleteEnabled");
        QCOMPARE(state.enableLabels, selected > 0);
    }

    void enabling_checksTheViewMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("checked");
        QTest::newRow("icons, any height") << 0 << 65 << "icons";
        QTest::newRow("list") << 1 << 24 << "list";
        QTest::newRow("large list") << 1 << 65 << "large";
        // A height of 60 belongs to neither list size, so no item is checked.
        QTest::newRow("exactly 60: none") << 1 << 60 << "";
    }
    void enabling_checksTheViewMode()
    {
        QFETCH(int, mode);
        QFETCH(int, height);
        QFETCH(QString, checked);
        MainWindowMenuState::Input input;
        input.viewerMode = mode;
        input.objectHeight = height;
        const MainWindowMenuState::State state = MainWindowMenuState::Decide(input);
        // The one expected word is compared with all three flags, so each row also proves that the
        // other items are unchecked. An empty word means none.
        QCOMPARE(state.asIconsChecked, checked == QLatin1String("icons"));
        QCOMPARE(state.asListChecked, checked == QLatin1String("list"));
        QCOMPARE(state.asLargeListChecked, checked == QLatin1String("large"));
    }

    void lastSyncLine_showsNeverOrTheDate()
    {
        QCOMPARE(MainWindowMenuState::LastSyncText(0), QStringLiteral("    Last iCal Sync: Never"));
        // The time of day is given only to show that it is left out: the line must contain the
        // year but not "11:20". The exact form of the date is not fixed here.
        const double moment = Clock::TotalSeconds(QDateTime(QDate(2012, 8, 1), QTime(11, 20, 33)));
        const QString text = MainWindowMenuState::LastSyncText(moment);
        QVERIFY2(text.startsWith(QStringLiteral("    Last iCal Sync: ")) && text.contains(QStringLiteral("2012"))
                     && !text.contains(QStringLiteral("11:20")),
                 qPrintable(text));
    }

private:
    // A fresh library of the program's own making, with its default groups.
    struct Library {
        // Members are destroyed in reverse order, so the library's own reference to the database
        // is released before the home directory object goes. Keep home declared first.
        TestHome home;
        std::shared_ptr<DomainLibrary> db = std::make_shared<DomainLibrary>();
        Library() { db->NewDB(QStringLiteral("Sitemarq Database"), FolderItem(home.dataHome())); }
        QList<qint64> groupIds() const
        {
            QList<qint64> ids;
            // The groupid settles ties between equal sortOrder values, so two reads of an
            // unchanged table give the same list and can be compared.
            for (RecordSetRef rs = db->SQLSelect(QStringLiteral("SELECT groupid FROM groups ORDER BY sortOrder, groupid"));
                 rs && !rs->AtEnd(); rs->MoveNext())
                ids << rs->IdxField(1).toLongLong();
            return ids;
        }
        int count(const QString &sql) const
        {
            RecordSetRef rs = db->SQLSelect(sql);
            // Returns the first field of the first row, whatever the query selects. No result or
            // no row gives -1, so a failed query cannot pass for a count of 0.
            return rs && !rs->AtEnd() ? rs->IdxField(1).toInt() : -1;
        }
    };
};

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header; the class must be complete before it.
QTEST_MAIN(TestMainWindowLogic)
#include "TestMainWindowLogic.moc"
