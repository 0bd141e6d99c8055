#include "ViewerTestSupport.h"

#include "app/Clock.h"

#include <QMenu>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// The display with its event handlers reachable, keys the test holds, and a fixed text width.
class ProbeDisplay : public cObjectDisplay {
public:
    // Empty until a test sets it, and it stays set for later calls, so a test that goes from shift
    // to plain keys has to clear it again.
    Qt::KeyboardModifiers modifiers;

    using cObjectDisplay::CheckifObjectInRect;
    using cObjectDisplay::doDoubleClick;
    using cObjectDisplay::dragRectHeight;
    using cObjectDisplay::dragRectWidth;
    using cObjectDisplay::GetObjectAtOffset;
    using cObjectDisplay::InColumnTextArea;
    using cObjectDisplay::lastClickTicks;
    using cObjectDisplay::LastX;
    using cObjectDisplay::LastY;
    using cObjectDisplay::MouseDown;
    using cObjectDisplay::MouseDrag;
    using cObjectDisplay::MouseMove;
    using cObjectDisplay::MouseUp;
    using cObjectDisplay::MouseWheel;

    // Each character 7 pixels wide.
    static constexpr int kCharWidth = 7;

protected:
    // Handlers called directly have no Qt event to read keys from, so the held keys come from the
    // field above. A test sets it before MouseDown or DoKeyDown.
    Qt::KeyboardModifiers KeyModifiers() const override { return modifiers; }
    // A width taken from a real font would differ between machines. With this one "d0.com" has 6
    // characters and measures 42 pixels wherever the tests run, which the text hit tests count on.
    double TextWidth(const QString &text) const override { return double(kCharWidth * text.size()); }
};

// Height that fillList gives each row. The expected scroll positions and content heights in the
// tables below are written out as plain numbers from it, so changing it means working those out
// again.
constexpr int kRow = 24;
// Has to equal what HeaderHeight() answers for an opened display. The first test checks that value
// as 21, so a changed band shows up there before it shifts the row positions elsewhere.
constexpr int kBand = 21;

// Top of a row in content coordinates, one pixel below the band: 22 for row 0, 46 for row 1 and
// 718 for row 29. It matches a mouse position only while ScrollY is 0; otherwise ScrollY has to be
// subtracted.
int rowTop(int index)
{
    return kBand + 1 + kRow * index;
}

// A list of `count` rows "d0.com", ... under the 21-pixel band: column 0 (300 wide, names,
// text from x 30) and column 1 (150 wide, "rank" values count - i).
void fillList(ProbeDisplay &display, int count)
{
    // Opening has to come first, since the lines below write to ListColumns[0] and ListColumns[1],
    // and a display that was not opened has no columns at all.
    openDisplay(display, 800, 300);
    display.setMode(1);
    display.ListColumns[0].ColumnTag = QStringLiteral("domainName");
    // Column 1 keeps the 150 pixels it gets on opening. With the columns starting at x 15, column
    // 0 spans 15 to 315 and column 1 spans 315 to 465, which is why tests use x 20 for the first
    // heading and 350 for the second.
    display.ListColumns[0].WidthActual = 300;
    display.ListColumns[0].ColumnName = QStringLiteral("Domain");
    display.ListColumns[1].ColumnTag = QStringLiteral("rank");
    display.ListColumns[1].ColumnName = QStringLiteral("Rank");
    display.setColumnAlignmentOffset(0, 30);
    display.SetObjectHeight(kRow);
    // Ranks fall while the index rises, so sorting by rank ascending turns the list round. With 4
    // rows d0.com has rank 4 and d3.com has rank 1, and a test can tell a sorted list from an
    // untouched one by its first name.
    for (int i = 0; i < count; ++i)
        display.AddObject(makeItem(QStringLiteral("d%1.com").arg(i), i + 1, {{"rank", double(count - i)}}));
    display.Resized();
}

// Tiles 90 x 110 in a display 500 x 400: five per row.
void fillIcons(ProbeDisplay &display, int count)
{
    // Tiles start at 10 and stand 10 apart, so the five in a row begin at x 10, 110, 210, 310 and
    // 410, and the fifth ends exactly at 500. Rows are 110 + 10 = 120 apart and begin at y 10,
    // 130, 250 and so on.
    openDisplay(display, 500, 400);
    display.setMode(0);
    display.AdjustObjectSize(90, 110);
    for (int i = 0; i < count; ++i)
        display.AddObject(makeItem(QStringLiteral("d%1.com").arg(i), i + 1));
    display.Resized();
}

// The indexes come out in display order, whatever order the items were selected in. Comparing this
// list therefore says nothing about which item is the anchor; tests that care ask Listindex() or
// press a key.
QList<int> selectedIndexes(const ProbeDisplay &display)
{
    QList<int> indexes;
    for (int i = 0; i < display.ListCount(); ++i)
        if (display.Selected(i))
            indexes << i;
    return indexes;
}

// Adds to what is already selected, without raising Change, because the second argument of
// SelectObject keeps it quiet. The order of the indexes matters: the first becomes the answer of
// Listindex(), and the last becomes the item that keys and shift presses start from.
void select(ProbeDisplay &display, const QList<int> &indexes)
{
    for (int i : indexes)
        display.SelectObject(display.GetObject(i), true, true);
}

// The owner's part of scrolling: clamp to 0 .. maximum and write back.
void standInForScrollBars(ProbeDisplay &display, int maximum)
{
    // The signal carries the position the display asks for, and the clamped one is what ends up in
    // ScrollY. A test that reads ScrollY after a scroll needs this connection; without it a wheel
    // step, for example, leaves ScrollY as it was.
    QObject::connect(&display, &cObjectDisplay::UpdateScrollXY, &display, [&display, maximum](int x, int y) {
        display.ScrollX = std::max(0, x);
        display.ScrollY = std::clamp(y, 0, maximum);
    });
    display.VerticalScrollMaximum = [maximum] { return maximum; };
}

// The owner's scroll bar beside tiles: while the content is taller than the display, the bar takes
// `bar` pixels of the display's width `width`.
void standInForVerticalBar(ProbeDisplay &display, int width, int bar)
{
    // The full width is passed in and kept, because taking the bar from display.width() would
    // narrow the display again with each report and could not give the width back. The resize
    // happens while the display is still reporting its content size, so layout must cope with
    // being changed from inside its own signal.
    QObject::connect(&display, &cObjectDisplay::UpdateBars, &display, [&display, width, bar](int, int height) {
        display.resize(height > display.height() ? width - bar : width, display.height());
    });
}

// Whether the whole of the item's row or tile shows: below the heading band in list mode.
bool wholeInView(const ProbeDisplay &display, const cDisplayObjectRef &item)
{
    // Converts the item's content position to a position in the view. Row 11 stands at 286, so
    // with ScrollY 10 its top is at 276 and its bottom at 300, which just counts as whole in a
    // display 300 high.
    const int top = item->y - display.ScrollY;
    const int shownFrom = display.Mode() == 1 ? display.HeaderHeight() : 0;
    return top >= shownFrom && top + display.ObjectHeight <= display.height();
}

} // namespace

// Qt Test runs each private slot as a test of its own, and a slot ending in _data fills the table
// for the slot it is named after, which then runs once per row. The class has no fields and each
// test builds its own displays, so no test depends on another having run.
class TestObjectDisplay : public QObject {
    Q_OBJECT

private slots:
    // ---- Creation and opening ----

    void newDisplay_beforeAndAfterOpen()
    {
        ProbeDisplay display;
        display.resize(640, 200);
        // ColumnCount() is the highest column index, one less than the number of entries in
        // ListColumns. Without entries it is -1, and after opening two entries give 1.
        QCOMPARE(display.ColumnCount(), -1);
        QCOMPARE(display.Heading(0), QString());
        QCOMPARE(display.ColumnSortDirection(0), 0);
        QCOMPARE(display.Compare(makeItem("a"), makeItem("b")), 0);
        display.ScrollX = 7;
        // With no columns the total is the display's width plus the horizontal scroll: 640 + 7 =
        // 647. ScrollX is set back afterwards so that opening starts from an unscrolled display.
        QCOMPARE(display.GetTotalColumnWidth(), 647);
        display.ScrollX = 0;

        display.OpenCanvas();
        QCOMPARE(display.Mode(), 0);
        QCOMPARE(display.ObjectWidth, 50);
        QCOMPARE(display.ObjectHeight, 150);
        QCOMPARE(display.ColumnCount(), 1);
        QCOMPARE(display.ListColumns.size(), 2);
        for (const cDisplayColumn &column : display.ListColumns) {
            QCOMPARE(column.ColumnName, QString());
            QCOMPARE(column.WidthActual, 150);
        }
        QCOMPARE(display.HeaderHeight(), 21);
        QCOMPARE(display.LastAddedX, 10);
        QCOMPARE(display.LastAddedY, 10);
        QVERIFY(!display.NoUpdate);
    }

    // ---- Adding, removing, clearing ----

    void addObject_positionsInBothModes()
    {
        ProbeDisplay icons;
        fillIcons(icons, 7);
        QCOMPARE(icons.IconColumns(), 5);
        QCOMPARE(QPoint(icons.GetObject(0)->x, icons.GetObject(0)->y), QPoint(10, 10));
        QCOMPARE(QPoint(icons.GetObject(5)->x, icons.GetObject(5)->y), QPoint(10, 130));
        // LastAddedX and LastAddedY hold the place for the next item, not that of the last one
        // added. Items 5 and 6 stand at x 10 and 110 in the second row, so the next place is 210,
        // 130.
        QCOMPARE(QPoint(icons.LastAddedX, icons.LastAddedY), QPoint(210, 130));

        ProbeDisplay list;
        fillList(list, 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(QPoint(list.GetObject(i)->x, list.GetObject(i)->y), QPoint(0, rowTop(i)));
    }

    void addObject_eventsAndNoUpdate()
    {
        ProbeDisplay display;
        fillList(display, 0);
        EventLog log(display);
        // A null item is dropped without a trace: nothing is counted, announced or reported to the
        // scroll bars.
        display.AddObject(nullptr);
        QCOMPARE(display.ListCount(), 0);
        QCOMPARE(log.events, QStringList());

        display.AddObject(makeItem("a"));
        // One row makes the content 22 + 24 = 46 high. The width is the display's 800, since the
        // columns end at 465 and do not reach that far.
        QCOMPARE(log.events, (QStringList{"ObjectAdded a", "UpdateBars 800x46"}));

        log.clear();
        // Freezing holds back the report of the content size but not the rest: the item is still
        // announced, and it still gets its place below the row before it.
        display.NoUpdate = true;
        const cDisplayObjectRef b = makeItem("b");
        display.AddObject(b);
        QCOMPARE(log.events, (QStringList{"ObjectAdded b"}));
        QCOMPARE(b->y, rowTop(1));
    }

    void effects_drawStepsBeforeAnnouncing()
    {
        ProbeDisplay display;
        fillList(display, 2);
        EventLog log(display);
        log.logDraws = true;
        // The second argument asks for the effect. Growing starts at 0.1 and goes up in tenths,
        // which makes ten draws, and the announcement must follow the last of them, so the first
        // eleven events are compared as a block.
        display.AddObject(makeItem("new"), true);
        const QStringList added = log.events.mid(0, 11);
        QCOMPARE(added.first(), QStringLiteral("DrawObject new 2 0.1 growing"));
        QCOMPARE(added.at(9), QStringLiteral("DrawObject new 2 1.0 growing")); // just below 1.0
        QCOMPARE(added.at(10), QStringLiteral("ObjectAdded new"));
        QCOMPARE(log.matching("DrawObject new \\d [0-9.]+ growing").size(), 10);

        log.clear();
        // Shrinking starts at full size and goes all the way to 0.0, so it takes eleven draws
        // where growing takes ten. The item is still at index 1 during these draws and is
        // announced as removed only after them.
        display.RemoveObject(1, true);
        QCOMPARE(log.matching("DrawObject d1.com 1 [0-9.]+ shrinking").size(), 11);
        QCOMPARE(log.events.first(), QStringLiteral("DrawObject d1.com 1 1.0 shrinking"));
        QCOMPARE(log.events.at(10), QStringLiteral("DrawObject d1.com 1 0.0 shrinking"));
        QCOMPARE(log.events.at(11), QStringLiteral("ObjectRemoved d1.com"));
    }

    void removeObject_movesSelectionToNeighbour_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("selected");
        // The expected events follow one order: the selection is let go, the item is announced as
        // removed, then the neighbour is selected. The neighbour is the item that moves up into
        // the freed index, or the new last item when the end was removed.
        QTest::newRow("last of several") << 3 << 2
                                         << QStringList{"Change -", "ObjectRemoved d2.com", "Change d1.com"}
                                         << "d1.com";
        QTest::newRow("middle") << 3 << 1 << QStringList{"Change -", "ObjectRemoved d1.com", "Change d2.com"}
                                << "d2.com";
        // With nothing left to select a second Change still comes after the removal, again without
        // an item, so the owner hears of an empty selection twice here.
        QTest::newRow("only item") << 1 << 0 << QStringList{"Change -", "ObjectRemoved d0.com", "Change -"}
                                   << "-";
    }
    void removeObject_movesSelectionToNeighbour()
    {
        QFETCH(int, count);
        QFETCH(int, removed);
        QFETCH(QStringList, events);
        QFETCH(QString, selected);
        ProbeDisplay display;
        fillList(display, count);
        select(display, {removed});
        EventLog log(display);
        display.RemoveObject(removed, false);
        // Removing also reports the content size, which is not the concern here, so only the two
        // kinds of event whose order matters are compared.
        QCOMPARE(log.events.filter(QRegularExpression("^(Change|ObjectRemoved)")), events);
        QCOMPARE(nameOf(display.GetSelectedObject()), selected);
        QCOMPARE(display.ListCount(), count - 1);
    }

    void removeObject_outOfRangeDoesNothing()
    {
        ProbeDisplay display;
        fillList(display, 3);
        select(display, {1});
        EventLog log(display);
        // Covers both ends of the range, -1 and the count itself, and an item the display does not
        // hold. None of them may disturb the existing selection or raise an event.
        display.RemoveObject(-1);
        display.RemoveObject(3);
        display.RemoveObject(makeItem("stranger"));
        QCOMPARE(log.events, QStringList());
        QCOMPARE(display.SelCount(), 1);
        QCOMPARE(display.ListCount(), 3);
    }

    void removeObject_byItemUsesIdentity()
    {
        ProbeDisplay display;
        fillList(display, 3);
        // Has the same name, number and rank as the second row but is another object. Removing it
        // must take nothing away, since items are matched by pointer and not by what they contain.
        const cDisplayObjectRef twin = makeItem("d1.com", 2, {{"rank", 2.0}});
        display.RemoveObject(twin);
        QCOMPARE(display.ListCount(), 3);
        display.RemoveObject(display.GetObject(1));
        QCOMPARE(namesOf(display.MyObjects), (QStringList{"d0.com", "d2.com"}));
    }

    void removeObject_laysOutAgainSoHitsMatchTheScreen()
    {
        ProbeDisplay display;
        fillList(display, 4);
        // Removal has to move the rows up even while updates are frozen. If it left them where
        // they were, a press at the top after thawing would look up old positions, and a new item
        // would be placed one row too low.
        display.NoUpdate = true;
        display.RemoveObject(0);
        display.NoUpdate = false;
        // The first row on screen is now d1.com; a press there must find it, not a ghost.
        QCOMPARE(nameOf(display.GetObjectAtOffset(100, rowTop(0) + 5)), QStringLiteral("d1.com"));
        QCOMPARE(display.GetObjectAtOffset(100, rowTop(3) + 5), nullptr);
        display.AddObject(makeItem("new"));
        QCOMPARE(display.MyObjects.last()->y, rowTop(3));
    }

    void removeObjects_takesAllInOnePassAndSelectsOnce_data()
    {
        QTest::addColumn<QList<int>>("removed");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("selected");
        // Items 1, 3 and 4 leave, and the selection goes to d5.com, the item after the last one
        // removed. When the last item is among those removed, as in the next row, it goes to the
        // last item that is left.
        QTest::newRow("scattered") << QList<int>{1, 3, 4} << QStringList{"d0.com", "d2.com", "d5.com"} << "d5.com";
        QTest::newRow("through the end") << QList<int>{0, 5} << QStringList{"d1.com", "d2.com", "d3.com", "d4.com"}
                                         << "d4.com";
        // Removing everything still ends in one Change without an item, after all the
        // announcements.
        QTest::newRow("every item") << QList<int>{0, 1, 2, 3, 4, 5} << QStringList{} << "-";
    }
    void removeObjects_takesAllInOnePassAndSelectsOnce()
    {
        QFETCH(QList<int>, removed);
        QFETCH(QStringList, left);
        QFETCH(QString, selected);
        ProbeDisplay display;
        fillList(display, 6);
        select(display, removed);
        // Holds the items themselves, because the call takes items rather than indexes, and the
        // names are needed for the expected events before the rows are gone.
        QList<cDisplayObjectRef> items;
        QStringList announced;
        // Given in another order than shown: each is still announced once, in the display's order.
        for (auto index = removed.crbegin(); index != removed.crend(); ++index) {
            items << display.GetObject(*index);
            // The loop walks the indexes from the back, so adding each name at the front restores
            // display order. For 1, 3, 4 the items are given as 4, 3, 1 and expected to be
            // announced as 1, 3, 4.
            announced.prepend("ObjectRemoved " + nameOf(items.last()));
        }
        EventLog log(display);
        display.RemoveObjects(items);
        // Unlike the removal of a single selected item, no empty Change comes first: the owner
        // hears of the removals and then once of the final selection.
        QCOMPARE(log.events.filter(QRegularExpression("^(Change|ObjectRemoved)")),
                 announced + QStringList{"Change " + selected});
        QCOMPARE(namesOf(display.MyObjects), left);
        QCOMPARE(nameOf(display.GetSelectedObject()), selected);
        QCOMPARE(display.SelCount(), left.isEmpty() ? 0 : 1);
        // The rows left are laid out again, so a press finds what is drawn there.
        for (int row = 0; row < left.size(); ++row)
            QCOMPARE(nameOf(display.GetObjectAtOffset(100, rowTop(row) + 5)), left.at(row));
        QCOMPARE(display.GetObjectAtOffset(100, rowTop(int(left.size())) + 5), nullptr);
    }

    void removeObjects_strangersOrNothing_changeNothing()
    {
        ProbeDisplay display;
        fillList(display, 3);
        select(display, {1});
        EventLog log(display);
        // An empty list and a look-alike of a held item both leave everything alone, and the
        // selected item stays selected. This guards against a Change raised merely because the
        // call was made.
        display.RemoveObjects({});
        display.RemoveObjects({makeItem("d1.com", 2, {{"rank", 2.0}})});
        QCOMPARE(log.events, QStringList());
        QCOMPARE(nameOf(display.GetSelectedObject()), QStringLiteral("d1.com"));
        QCOMPARE(display.ListCount(), 3);
    }

    void deleteAllObjects_resets()
    {
        ProbeDisplay display;
        fillList(display, 5);
        // A scrolled display shows that clearing also takes the view back to the top and asks the
        // owner to move its scroll bar, rather than only dropping the items.
        display.ScrollY = 40;
        EventLog log(display);
        display.DeleteAllObjects();
        // With nothing selected there is no selection to report as gone. The second half of the
        // test selects an item first and expects the Change before any other event.
        QVERIFY(!log.events.contains("Change -"));
        QVERIFY(log.events.contains("UpdateScrollXY 0,0"));
        QCOMPARE(display.ListCount(), 0);
        QCOMPARE(display.SelCount(), 0);
        QCOMPARE(display.ScrollY, 0);
        // The place for the next item is back at the first row, so a refill starts right under the
        // band instead of after the rows that were cleared.
        QCOMPARE(QPoint(display.LastAddedX, display.LastAddedY), QPoint(0, rowTop(0)));

        fillList(display, 2);
        select(display, {0});
        log.clear();
        display.DeleteAllObjects();
        QCOMPARE(log.events.first(), QStringLiteral("Change -"));
    }

    void deleteAllObjects_letsTheItemsGoOnceTheLoopTurns()
    {
        ProbeDisplay display;
        fillList(display, 3);
        // A weak pointer watches the item without keeping it alive. Holding the shared pointer
        // here would make the check below fail whatever the display does.
        const std::weak_ptr<cDisplayObject> first = display.GetObject(0);
        display.DeleteAllObjects();
        // The items are let go at once but may be freed later from the event loop, so this check
        // keeps the loop running until the item is gone or the time limit is reached.
        QTRY_VERIFY(first.expired());
        // Items let go and not yet freed go when the display is emptied again.
        fillList(display, 3);
        const std::weak_ptr<cDisplayObject> second = display.GetObject(0);
        // The second call has to free what the first let go, before the event loop gets a turn.
        // That is why the check after it is a plain one without waiting.
        display.DeleteAllObjects();
        display.DeleteAllObjects();
        QVERIFY(second.expired());
    }

    void fillingWithAGroup_laysOutAndReportsOnce()
    {
        // The owner's order: freeze, clear, add every row, sort, thaw, Resized.
        ProbeDisplay display;
        fillList(display, 3);
        // Sorting by rank is chosen before the log is attached, so that the sort this causes is
        // not counted among the events of the refill.
        display.setHeadingIndex(1);
        EventLog log(display);
        // While frozen, none of clearing, adding and sorting may report the content size. A report
        // for each of the 50 rows would show up here as extra UpdateBars events.
        display.NoUpdate = true;
        display.DeleteAllObjects();
        for (int i = 0; i < 50; ++i)
            display.AddObject(makeItem(QStringLiteral("g%1").arg(i), i, {{"rank", double(i % 7)}}));
        display.Sort();
        display.NoUpdate = false;
        display.Resized();
        // Only the closing Resized reports, for 50 rows: 22 + 50 x 24 = 1222. The announcement of
        // each added item is not held back, hence the 50 events checked next.
        QCOMPARE(log.matching("UpdateBars"), (QStringList{"UpdateBars 800x1222"}));
        QCOMPARE(log.matching("ObjectAdded").size(), 50);
        for (int i = 0; i < 50; ++i) {
            QCOMPARE(display.GetObject(i)->y, rowTop(i));
            // Ranks repeat because they are taken modulo 7, so neighbours may compare equal and
            // the check allows 0 as well as -1.
            if (i > 0)
                QVERIFY(display.Compare(display.GetObject(i - 1), display.GetObject(i)) <= 0);
        }
    }

    // ---- Sizes ----

    void setColumns_ignoresCountsBelowOne()
    {
        ProbeDisplay display;
        fillIcons(display, 3);
        QCOMPARE(display.ViewAreaWidth, 531);
        display.SetColumns(0);
        display.SetColumns(-3);
        QCOMPARE(display.IconColumns(), 5);
        // At 95 pixels not even one tile fits, since the first starts at 10 and is 90 wide. The
        // number of columns worked out is then below one and is ignored like the two calls above,
        // which keeps later divisions by it possible.
        display.resize(95, 400);
        display.SetOptimalColumns();
        QCOMPARE(display.IconColumns(), 5);
        QCOMPARE(display.ViewAreaWidth, 531);
        // In list mode there are no tile columns to work out, and the call says so by returning
        // false.
        display.setMode(1);
        QVERIFY(!display.SetOptimalColumns());
    }

    // The owner narrows the display for its scroll bar once the tiles are taller than the view: the
    // tiles are laid out for the width left from that layout on, and get the width back with the bar.
    // Tiles 90 x 110 take 100 each: five fit in 500, four beside a bar 15 wide.
    void iconColumns_fitBesideTheOwnersScrollBar()
    {
        ProbeDisplay display;
        openDisplay(display, 500, 400);
        standInForVerticalBar(display, 500, 15);
        display.setMode(0);
        display.AdjustObjectSize(90, 110);
        QCOMPARE(display.IconColumns(), 5);
        // Looks at the right edge of each tile against the width the display has at that moment,
        // so it catches tiles that were laid out for the width before the bar came or went.
        const auto fitsWidth = [&display] {
            for (const cDisplayObjectRef &item : std::as_const(display.MyObjects))
                if (item->x + display.ObjectWidth > display.width())
                    return false;
            return true;
        };

        // A load adds every item before its one layout.
        display.NoUpdate = true;
        for (int i = 0; i < 30; ++i)
            display.AddObject(makeItem(QStringLiteral("d%1.com").arg(i), i + 1));
        display.NoUpdate = false;
        display.Resized();
        // 30 tiles in five columns need six rows, 720 pixels, which is more than 400, so the bar
        // takes its 15. A fifth tile would end at 500 and no longer fits in 485, which leaves four
        // columns.
        QCOMPARE(display.width(), 485);
        QCOMPARE(display.IconColumns(), 4);
        QVERIFY(fitsWidth());

        // Few enough for the view without the bar.
        display.RemoveObjects(display.MyObjects.mid(6));
        QCOMPARE(display.width(), 500);
        QCOMPARE(display.IconColumns(), 5);
        QVERIFY(fitsWidth());

        // One added item after another brings the bar back.
        for (int i = 0; i < 10; ++i)
            display.AddObject(makeItem(QStringLiteral("e%1.com").arg(i), 100 + i));
        // The bar returns with the very last item. Up to 15 tiles fit in three rows of five, 360
        // pixels; the sixteenth starts a fourth row, which makes 480. The tiles already placed
        // then have to move from five columns to four.
        QCOMPARE(display.width(), 485);
        QCOMPARE(display.IconColumns(), 4);
        QVERIFY(fitsWidth());
    }

    void adjustRelativeObjectSize_changesByTheDifference()
    {
        ProbeDisplay display;
        fillIcons(display, 12);
        EventLog log(display);
        // A change of nothing must not lay out or report, so no event at all is expected.
        display.AdjustRelativeObjectSize(0, 0);
        QCOMPARE(log.events, QStringList());
        display.AdjustRelativeObjectSize(15, 10);
        QCOMPARE(display.ObjectWidth, 105);
        // Tiles of 105 x 120 take 115 x 130 each with their gap. A fifth would end at 10 + 4 x 115
        // + 105 = 575, beyond 500, so four fit and item 4 opens the second row at y 10 + 130 =
        // 140.
        QCOMPARE(display.ObjectHeight, 120);
        QCOMPARE(display.IconColumns(), 4);
        QCOMPARE(QPoint(display.GetObject(4)->x, display.GetObject(4)->y), QPoint(10, 140));
    }

    void setObjectHeight_reportsButDoesNotLayOut()
    {
        ProbeDisplay display;
        fillList(display, 30);
        EventLog log(display);
        display.SetObjectHeight(40);
        // The reported height already uses the new row height, 22 + 30 x 40 = 1222, while the
        // items keep the places they had with rows of 24. A caller that changes the height with
        // items present has to lay them out in a separate step.
        QCOMPARE(log.events, (QStringList{"UpdateBars 800x1222"}));
        QCOMPARE(display.GetObject(2)->y, rowTop(2));
        display.SetObjectHeight(kRow);
        QCOMPARE(log.events.last(), QStringLiteral("UpdateBars 800x742"));
    }

    void contentSize_ofIcons()
    {
        ProbeDisplay display;
        fillIcons(display, 12);
        EventLog log(display);
        display.AdjustScrollBars();
        // Twelve tiles in rows of five make three rows, 3 x 120 = 360. The width is reported as 0
        // because tiles are wrapped to the display and need no horizontal scrolling.
        QCOMPARE(log.events, (QStringList{"UpdateBars 0x360"}));
    }

    // ---- Selection ----

    void selectObject_rules()
    {
        ProbeDisplay display;
        fillList(display, 3);
        EventLog log(display);
        const cDisplayObjectRef a = display.GetObject(0);
        // The second argument keeps the call quiet and the third says whether to select or
        // deselect. Selecting an item that is already selected is neither counted nor announced a
        // second time.
        display.SelectObject(a, false, true);
        display.SelectObject(a, false, true);
        QCOMPARE(log.events, (QStringList{"Change d0.com"}));
        QCOMPARE(display.SelCount(), 1);
        // Deselecting a single item raises nothing even though the call is not quiet, so a caller
        // that needs the owner to know has to use another way.
        display.SelectObject(a, false, false);
        QCOMPARE(log.events.size(), 1);
        QVERIFY(!a->Selected);
        QCOMPARE(display.SelCount(), 0);
        // A null item is ignored, so the result of a failed lookup can be passed straight on.
        display.SelectObject(nullptr, false, true);
        QCOMPARE(display.SelCount(), 0);
        display.SelectObject(a, true, true);
        QCOMPARE(log.events.size(), 1);
        QVERIFY(a->Selected);
    }

    void removeAllSelection_raisesOnceOrNever()
    {
        ProbeDisplay display;
        fillList(display, 3);
        EventLog log(display);
        // Without a selection the call is silent, so clearing before a new selection costs the
        // owner no needless Change.
        display.RemoveAllSelection();
        QCOMPARE(log.events, QStringList());
        select(display, {1});
        display.RemoveAllSelection();
        QCOMPARE(log.events, (QStringList{"Change -"}));
        QVERIFY(!display.GetObject(1)->Selected);
    }

    // A selection made by code is announced as a click's is: once, for the item it leaves selected.
    void selectOnly_replacesTheSelectionWithOneChange_data()
    {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<int>("chosen"); // -1: none
        QTest::addColumn<QStringList>("events");
        QTest::newRow("others selected") << QList<int>{0, 1} << 2 << QStringList{"Change d2.com"};
        // Choosing the item that is already the only one selected is announced all the same.
        // SelectObject stays silent in that case, so the two cannot simply be exchanged.
        QTest::newRow("already the only one") << QList<int>{2} << 2 << QStringList{"Change d2.com"};
        QTest::newRow("among others") << QList<int>{2, 0} << 2 << QStringList{"Change d2.com"};
        QTest::newRow("none, something selected") << QList<int>{1} << -1 << QStringList{"Change -"};
        QTest::newRow("none, nothing selected") << QList<int>{} << -1 << QStringList{};
    }
    void selectOnly_replacesTheSelectionWithOneChange()
    {
        QFETCH(QList<int>, before);
        QFETCH(int, chosen);
        QFETCH(QStringList, events);
        ProbeDisplay display;
        fillList(display, 3);
        select(display, before);
        EventLog log(display);
        // For the rows with -1 the lookup finds no item, and passing that on means "select
        // nothing", which clears the selection.
        display.SelectOnly(display.GetObject(chosen));
        QCOMPARE(log.events, events);
        QCOMPARE(display.SelCount(), chosen < 0 ? 0 : 1);
        QCOMPARE(display.Listindex(), chosen);
        for (int i = 0; i < display.ListCount(); ++i)
            QCOMPARE(display.Selected(i), i == chosen);
    }

    void listindex_isTheEarliestSelected()
    {
        ProbeDisplay display;
        fillList(display, 5);
        QCOMPARE(display.Listindex(), -1);
        QCOMPARE(display.GetSelectedObject(), nullptr);
        // Earliest means first in time, not topmost: index 3 was selected before 1, so 3 is the
        // answer although row 1 stands above it. Keys go the other way and start from the latest.
        select(display, {3, 1});
        QCOMPARE(display.Listindex(), 3);
        QCOMPARE(nameOf(display.GetSelectedObject()), QStringLiteral("d3.com"));
        QVERIFY(display.Selected(1));
        QVERIFY(!display.Selected(-1));
        QVERIFY(!display.Selected(5));
        QCOMPARE(display.GetObject(5), nullptr);
    }

    // ---- Columns ----

    void columnCount_growsAndCuts()
    {
        ProbeDisplay display;
        fillList(display, 0);
        display.ListColumns[1].WidthActual = 99;
        // The argument is the highest index wanted, so 6 makes seven columns. Existing columns
        // keep their headings and widths, and the added ones start at 150 pixels without a
        // heading.
        display.setColumnCount(6);
        QCOMPARE(display.ListColumns.size(), 7);
        QCOMPARE(display.Heading(0), QStringLiteral("Domain"));
        QCOMPARE(display.ListColumns[1].WidthActual, 99);
        QCOMPARE(display.ListColumns[6].WidthActual, 150);
        QCOMPARE(display.Heading(6), QString());
        display.setColumnCount(2);
        QCOMPARE(display.ListColumns.size(), 3);
        QCOMPARE(display.ColumnCount(), 2);
        // One below zero leaves no column at all, the state of a display that has not been opened.
        display.setColumnCount(-1);
        QVERIFY(display.ListColumns.isEmpty());
    }

    void totalColumnWidth()
    {
        ProbeDisplay display;
        display.resize(820, 200);
        display.OpenCanvas();
        display.setColumnCount(2);
        display.ListColumns[0].WidthActual = 300;
        display.ListColumns[1].WidthActual = 130;
        display.ListColumns[2].WidthActual = 130;
        // The total is the larger of two figures. The columns end at 15 + 300 + 130 + 130 = 575
        // here, which is less than the display's 820, so the display's width wins.
        QCOMPARE(display.GetTotalColumnWidth(), 820);
        display.ListColumns[0].WidthActual = 940;
        display.ScrollX = 100;
        // Now the columns end at 15 + 940 + 130 + 130 = 1215, past the 100 + 820 = 920 that the
        // scrolled display reaches, so the columns decide.
        QCOMPARE(display.GetTotalColumnWidth(), DisplayLayout::ListColumnsLeft + 1200);
    }

    void columnOperations_outOfRange()
    {
        ProbeDisplay display;
        fillList(display, 2);
        // Writing to a column that does not exist must neither create it nor touch its neighbours.
        // Reading one answers with an empty text or 0, so callers need no range check of their
        // own.
        display.setHeading(5, "x");
        display.setColumnSortDirection(-1, -1);
        display.setColumnAlignmentOffset(2, 9);
        QCOMPARE(display.Heading(5), QString());
        QCOMPARE(display.ColumnSortDirection(2), 0);
        QCOMPARE(display.ColumnAlignment(0), 30);
        QCOMPARE(display.ColumnAlignment(7), 0);
        QVERIFY(display.HasHeading());
        display.setColumnCount(0);
        // With a single column left the alignment is expected as 0, although 30 was set for this
        // column before the others were cut off.
        QCOMPARE(display.ColumnAlignment(0), 0);
        QCOMPARE(display.Cell(0, 3), QString());
        QCOMPARE(display.Cell(9, 0), QString());
    }

    void getColumnIndexByColumnName()
    {
        ProbeDisplay display;
        fillList(display, 0);
        display.setColumnCount(2);
        // A second heading that differs from column 1's only in letter case: the search must
        // answer with the first match, 1.
        display.setHeading(2, "rank");
        QCOMPARE(display.GetColumnIndexByColumnName("DOMAIN"), 0);
        QCOMPARE(display.GetColumnIndexByColumnName("Rank"), 1);
        QCOMPARE(display.GetColumnIndexByColumnName("Expires"), -1);
        // Only headings are searched. This text is the tag of column 0, not its heading, so it is
        // not found.
        QCOMPARE(display.GetColumnIndexByColumnName("domainName"), -1);
    }

    void cell_texts()
    {
        ProbeDisplay display;
        fillList(display, 2);
        // Column 1 shows the property that its tag names, so changing "rank" on an item changes
        // its cell. A time from the current day is shown as a word, and a value that holds nothing
        // gives an empty cell.
        display.GetObject(0)->AddProperty("rank", QDateTime(Clock::Now().date(), QTime(9, 0)));
        display.GetObject(1)->AddProperty("rank", QVariant());
        QCOMPARE(display.Cell(0, 0), QStringLiteral("d0.com"));
        QCOMPARE(display.Cell(0, 1), QStringLiteral("Today"));
        QCOMPARE(display.Cell(1, 1), QString());

        // A page's title shows as the page reads; another text as stored.
        display.GetObject(0)->AddProperty("rank", QStringLiteral("Shop &amp; Co"));
        QCOMPARE(display.Cell(0, 1), QStringLiteral("Shop &amp; Co"));
        // Decoding depends on the column's tag and not on what the text looks like. The same kind
        // of text under "rank" keeps its &amp; as stored, while under this tag both named and
        // numeric entities become characters.
        display.ListColumns[1].ColumnTag = QStringLiteral("pageTitle");
        display.GetObject(0)->AddProperty("pageTitle", QStringLiteral("Shop &amp; Co &#8212; &eacute;t&eacute;"));
        QCOMPARE(display.Cell(0, 1), QStringLiteral("Shop & Co \u2014 \u00e9t\u00e9"));
    }

    // ---- Compare and sort ----

    void compare_values_data()
    {
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        QTest::addColumn<int>("result");
        // As texts "10" would come before "9", so this row fails if numbers are compared by their
        // digits.
        QTest::newRow("9 before 10") << QVariant(9.0) << QVariant(10.0) << -1;
        QTest::newRow("int against double") << QVariant(12) << QVariant(11.5) << 1;
        QTest::newRow("int64 equals double") << QVariant(qint64(5)) << QVariant(5.0) << 0;
        QTest::newRow("letter case ignored") << QVariant("Example.com") << QVariant("example.COM") << 0;
        QTest::newRow("texts") << QVariant("alpha") << QVariant("Beta") << -1;
        // A plain date meets a date with a time. The later day wins although the other value has
        // the later time of day.
        QTest::newRow("dates") << QVariant(QDate(2020, 1, 2)) << QVariant(QDateTime(QDate(2020, 1, 1), QTime(23, 0)))
                               << 1;
        // A missing value is less than any number, 0 included. The kinds are ordered too: missing
        // values, then numbers, then texts, as the next row shows with 100 before the text "1".
        QTest::newRow("nothing first") << QVariant() << QVariant(0.0) << -1;
        QTest::newRow("numbers before texts") << QVariant(100.0) << QVariant("1") << -1;
    }
    void compare_values()
    {
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QFETCH(int, result);
        ProbeDisplay display;
        fillList(display, 0);
        display.setHeadingIndex(1);
        QCOMPARE(display.Compare(makeItem("x", 1, {{"rank", a}}), makeItem("y", 2, {{"rank", b}})), result);
        // Swapping the two items must negate the result. A comparison that broke this rule would
        // give a sort no consistent order to work with.
        QCOMPARE(display.Compare(makeItem("y", 2, {{"rank", b}}), makeItem("x", 1, {{"rank", a}})), -result);
        // The column's direction is part of the comparison itself, so descending order also puts
        // missing values last instead of first.
        display.setColumnSortDirection(1, -1);
        QCOMPARE(display.Compare(makeItem("x", 1, {{"rank", a}}), makeItem("y", 2, {{"rank", b}})), -result);
        QCOMPARE(display.Compare(makeItem("x"), QStringLiteral("x")), 0);
    }

    void sort_byColumnAndDirection()
    {
        ProbeDisplay display;
        fillList(display, 12); // ranks 12 .. 1
        // Choosing the heading sorts at once, without a call of Sort(). The ranks run from 12 down
        // to 1, so d11.com with rank 1 comes first.
        display.setHeadingIndex(1);
        QCOMPARE(nameOf(display.GetObject(0)), QStringLiteral("d11.com"));
        QCOMPARE(nameOf(display.GetObject(11)), QStringLiteral("d0.com"));
        QCOMPARE(display.GetObject(0)->y, rowTop(0));
        display.setColumnSortDirection(1, -1);
        display.Sort();
        QCOMPARE(nameOf(display.GetObject(0)), QStringLiteral("d0.com"));
        QCOMPARE(display.GetObject(11)->y, rowTop(11));
        // -1 sorts by column 0 in column 0's direction: names, ignoring letter case.
        display.setHeadingIndex(-1);
        // Names are compared character by character, so d10.com and d11.com come before d2.com.
        // The descending direction set above belongs to column 1 and has no effect on column 0.
        QCOMPARE(namesOf(display.MyObjects).mid(0, 4), (QStringList{"d0.com", "d1.com", "d10.com", "d11.com"}));
    }

    void sort_agreesWithCompare_data()
    {
        QTest::addColumn<int>("direction");
        QTest::newRow("ascending") << 1;
        QTest::newRow("descending") << -1;
    }
    void sort_agreesWithCompare()
    {
        // Mixed kinds, shared prefixes, letter case and duplicates: every neighbour pair of the
        // sorted list must be in order by Compare.
        QFETCH(int, direction);
        ProbeDisplay display;
        fillList(display, 0);
        // The same number appears as an int and as a 64-bit integer, a text in two letter cases,
        // and both a null date and an empty text stand beside a value that holds nothing. These
        // are the places where a faster sort key could disagree with Compare.
        const QVariantList values{QVariant(), 3, 2.5, qint64(3), QString("Abcd"), QString("abce"), QString("ab"),
                                  QString("ABCDE"), QString("Zeta"), QDate(2021, 5, 1), QDateTime(), 0.0,
                                  QString(), QString("\u00e9t\u00e9"), QString("ÉTÉ"), -7};
        // The fixed seed gives the same 400 values on each run, so a failure can be repeated. 400
        // draws from 16 values also mean many equal neighbours.
        QRandomGenerator generator(11);
        for (int i = 0; i < 400; ++i)
            display.AddObject(makeItem(QString::number(i), i, {{"rank", values[generator.bounded(int(values.size()))]}}));
        display.setHeadingIndex(1);
        display.setColumnSortDirection(1, direction);
        display.Sort();
        // Stops one short of the end because each step looks at an item and the one after it. On
        // failure the message gives the index of the first of the two.
        for (int i = 0; i + 1 < display.ListCount(); ++i)
            QVERIFY2(display.Compare(display.GetObject(i), display.GetObject(i + 1)) <= 0, qPrintable(QString::number(i)));
    }

    // Names of one library mostly begin alike; the order still ignores letter case, also beyond
    // ASCII, and tells apart names that differ only far along.
    void sort_namesThatBeginAlike_data()
    {
        QTest::addColumn<int>("direction");
        QTest::newRow("ascending") << 1;
        QTest::newRow("descending") << -1;
    }
    void sort_namesThatBeginAlike()
    {
        QFETCH(int, direction);
        // The expected ascending order. The second name is in capitals and stands between two in
        // small letters, so a sort that looks at letter case breaks it, and the two long names
        // first differ near their end, so a sort that looks only at the beginning may swap them.
        const QStringList ordered{QStringLiteral("http://www.alpha.example"),
                                  QStringLiteral("HTTP://WWW.ALPHA.EXAMPLE.NET"),
                                  QStringLiteral("http://www.alpha.example.org"),
                                  QStringLiteral("http://www.alphabet-soup-and-more-letters-one.example"),
                                  QStringLiteral("http://www.Alphabet-Soup-And-More-Letters-Two.example"),
                                  QStringLiteral("http://www.Beta.example"),
                                  QStringLiteral("http://www.\u00e9t\u00e9.example"),
                                  QStringLiteral("http://www.\u03a9mega.example")};
        ProbeDisplay display;
        fillList(display, 0);
        QStringList shuffled = ordered;
        QRandomGenerator generator(5);
        std::shuffle(shuffled.begin(), shuffled.end(), generator);
        for (const QString &name : std::as_const(shuffled))
            display.AddObject(makeItem(name));
        display.setColumnSortDirection(0, direction);
        display.setHeadingIndex(0);
        display.Sort();
        QStringList expected = ordered;
        // No two of these names are equal when letter case is ignored, so descending order is the
        // exact reverse, and ties cannot make the result depend on the shuffled order.
        if (direction < 0)
            std::reverse(expected.begin(), expected.end());
        QCOMPARE(namesOf(display.MyObjects), expected);
    }

    void sort_headingIndexUnchangedDoesNothing()
    {
        ProbeDisplay display;
        fillList(display, 5);
        display.setHeadingIndex(1);
        // After the sort by rank the first item is d4.com with rank 1, so it is this item that
        // gets 100. Any new sort would send it to the end.
        display.GetObject(0)->AddProperty("rank", 100.0);
        // The same heading again must not sort, so d4.com still stands first with its outdated
        // place. Going to heading 0 and back does sort, and then it is last.
        display.setHeadingIndex(1);
        QCOMPARE(nameOf(display.GetObject(0)), QStringLiteral("d4.com"));
        display.setHeadingIndex(0);
        display.setHeadingIndex(1);
        QCOMPARE(nameOf(display.GetObject(4)), QStringLiteral("d4.com"));
    }

    void sort_oneColumnKeepsOrder()
    {
        ProbeDisplay display;
        fillList(display, 0);
        // Leaves column 0 alone. Sort() is then expected to keep the items in the order they were
        // added.
        display.setColumnCount(0);
        for (const char *name : {"c", "a", "b"})
            display.AddObject(makeItem(name));
        display.Sort();
        QCOMPARE(namesOf(display.MyObjects), (QStringList{"c", "a", "b"}));
    }

    // New values re-sort the items: the selected item the keys move from stays in view, moved
    // the least, unless the user had scrolled away from it; with nothing selected the view stays.
    // 40 items ranked 1 .. 40 in order; a list 300 high (rows 24, band 21, first row at 22),
    // tiles five to a row 120 apart (first at 10) in a display 400 high.
    void sort_keepsTheSelectionInView_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("scrollY");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("changed");
        QTest::addColumn<double>("rank");
        QTest::addColumn<int>("at");
        QTest::addColumn<QStringList>("scrolled");
        // An empty list means that the sort must ask for no scrolling at all, not even to the
        // position the view already has.
        const QStringList none;
        // Index 3 goes to index 29, at 718.
        QTest::newRow("list: pushed below the view")
            << 1 << 0 << QList<int>{3} << 3 << 30.5 << 29 << QStringList{"UpdateScrollXY 0,442"};
        // The item goes to the top row at y 22. The band covers the first 22 pixels of the view,
        // so the position asked for is 22 - 22 = 0.
        QTest::newRow("list: pulled above the view")
            << 1 << 480 << QList<int>{25} << 25 << 0.0 << 0 << QStringList{"UpdateScrollXY 0,0"};
        // Index 25 goes to index 19, at 478: two pixels above the view's top, under the band.
        QTest::newRow("list: moved under the heading band")
            << 1 << 480 << QList<int>{25} << 25 << 19.5 << 19 << QStringList{"UpdateScrollXY 0,456"};
        // Ranks 1, 2, 3, 5 and 6 stay below 6.5, so the item lands at index 5, y 142. That is
        // whole in view, so nothing may scroll although the item has moved.
        QTest::newRow("list: moved but still whole in view") << 1 << 0 << QList<int>{3} << 3 << 6.5 << 5 << none;
        // Row 3 stands at 94 and was out of sight with the view at 480. The user had left it, so
        // its move must not pull the view after it.
        QTest::newRow("list: scrolled away from the selection") << 1 << 480 << QList<int>{3} << 3 << 30.5 << 29 << none;
        QTest::newRow("list: nothing selected") << 1 << 480 << QList<int>{} << 25 << 0.0 << 0 << none;
        // Item 5 was selected last, so it is the one the view follows. In the row after this one
        // item 3 leaves instead, and the view stays because item 5 is still in it.
        QTest::newRow("list: the latest selected is followed")
            << 1 << 0 << QList<int>{3, 5} << 5 << 30.5 << 29 << QStringList{"UpdateScrollXY 0,442"};
        QTest::newRow("list: an earlier selected one leaving moves nothing")
            << 1 << 0 << QList<int>{3, 5} << 3 << 30.5 << 29 << none;
        // Index 2 goes to index 29: row 5, at 610.
        QTest::newRow("icons: pushed below the view")
            << 0 << 0 << QList<int>{2} << 2 << 30.5 << 29 << QStringList{"UpdateScrollXY 0,330"};
        // Tiles keep a margin of 10 pixels when they are scrolled to. The tile at y 10 asks for 0,
        // one at 370 asks for 360, and one ending at 720 asks for 720 + 10 - 400 = 330.
        QTest::newRow("icons: pulled above the view")
            << 0 << 400 << QList<int>{25} << 25 << 0.0 << 0 << QStringList{"UpdateScrollXY 0,0"};
        // Index 25 goes to index 15: row 3, at 370, cut by the view's top.
        QTest::newRow("icons: moved partly above the view")
            << 0 << 400 << QList<int>{25} << 25 << 15.5 << 15 << QStringList{"UpdateScrollXY 0,360"};
        QTest::newRow("icons: scrolled away from the selection")
            << 0 << 400 << QList<int>{2} << 2 << 30.5 << 29 << none;
    }
    void sort_keepsTheSelectionInView()
    {
        QFETCH(int, mode);
        QFETCH(int, scrollY);
        QFETCH(QList<int>, selected);
        QFETCH(int, changed);
        QFETCH(double, rank);
        QFETCH(int, at);
        QFETCH(QStringList, scrolled);
        constexpr int kCount = 40;
        ProbeDisplay display;
        if (mode == 1) {
            fillList(display, kCount);
        } else {
            fillIcons(display, kCount);
            // Tiles have no "rank" values from their fill helper, so they are added here, with the
            // same falling numbers as in the list, and the column is pointed at them.
            display.ListColumns[1].ColumnTag = QStringLiteral("rank");
            for (int i = 0; i < kCount; ++i)
                display.GetObject(i)->AddProperty(QStringLiteral("rank"), double(kCount - i));
        }
        // Sorts the items into ranks 1 to 40, so that index i has rank i + 1 as the table assumes.
        // It has to happen before scrolling and selecting, or the indexes in the table would mean
        // other items.
        display.setHeadingIndex(1);
        // The limit is far beyond the content's height, so clamping to it cuts off none of the
        // positions under test.
        standInForScrollBars(display, 10000);
        display.ScrollY = scrollY;
        select(display, selected);
        // Keeps hold of the item itself, because its index is about to change and the check after
        // the sort asks whether this item arrived at the expected index.
        const cDisplayObjectRef moved = display.GetObject(changed);
        moved->AddProperty(QStringLiteral("rank"), rank);
        EventLog log(display);
        display.Sort();
        QCOMPARE(display.GetObject(at), moved);
        QCOMPARE(log.events.filter("UpdateScrollXY"), scrolled);
    }

    // ---- Mode, keys, scrolling ----

    void mode_everyAssignmentRunsAllSteps()
    {
        ProbeDisplay display;
        fillList(display, 3);
        select(display, {2});
        display.ScrollY = 500;
        EventLog log(display);
        // The display is in list mode already, yet the assignment has to run all its steps again:
        // the view is announced, the row width is taken from the display, and the view goes to the
        // selection.
        display.setMode(1);
        QCOMPARE(log.events.first(), QStringLiteral("ViewChanged"));
        // The selected row is brought right under the band, not merely into view: row 2 at 70 less
        // the 22 above the first row gives 48.
        QCOMPARE(log.events.last(), QStringLiteral("UpdateScrollXY 0,%1").arg(rowTop(2) - rowTop(0)));
        QCOMPARE(display.ObjectWidth, 800);
    }

    void keys_targets_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QList<int>>("after");
        // The key column holds the codes the display works with: 28 left, 29 right, 30 up, 31 down
        // and 8 for both backspace and delete.
        const int none = 0, shift = int(Qt::ShiftModifier), command = int(Qt::ControlModifier);
        // With nothing selected, down starts at the first item and up at the last, as if the
        // selection stood just outside the list.
        QTest::newRow("down, nothing selected") << 1 << 5 << QList<int>{} << 31 << none << QList<int>{0};
        QTest::newRow("up, nothing selected") << 1 << 5 << QList<int>{} << 30 << none << QList<int>{4};
        QTest::newRow("left in list") << 1 << 5 << QList<int>{2} << 28 << none << QList<int>{2};
        QTest::newRow("down at the end") << 1 << 5 << QList<int>{4} << 31 << none << QList<int>{4};
        QTest::newRow("shift-down adds") << 1 << 5 << QList<int>{1} << 31 << shift << QList<int>{1, 2};
        QTest::newRow("command-up adds") << 1 << 5 << QList<int>{1} << 30 << command << QList<int>{0, 1};
        // A plain arrow lets go of the whole selection and goes on from the item selected last, so
        // 0, 1 and 2 become 3.
        QTest::newRow("plain collapses") << 1 << 5 << QList<int>{0, 1, 2} << 31 << none << QList<int>{3};
        // With a single item there is no neighbour to go to, and the key leaves even that one item
        // unselected.
        QTest::newRow("one item selects nothing") << 1 << 1 << QList<int>{} << 31 << none << QList<int>{};
        QTest::newRow("backspace") << 1 << 5 << QList<int>{2} << 8 << none << QList<int>{2};
        QTest::newRow("icons up") << 0 << 13 << QList<int>{7} << 30 << none << QList<int>{2};
        QTest::newRow("icons down") << 0 << 13 << QList<int>{7} << 31 << none << QList<int>{12};
        // Down from tile 7 would need index 12, but 11 tiles end at 10. The selection stays where
        // it is instead of falling back to the last tile.
        QTest::newRow("icons down, none below") << 0 << 11 << QList<int>{7} << 31 << none << QList<int>{7};
        QTest::newRow("icons right at last") << 0 << 11 << QList<int>{10} << 29 << none << QList<int>{10};
        QTest::newRow("icons left, nothing selected") << 0 << 11 << QList<int>{} << 28 << none << QList<int>{10};
    }
    void keys_targets()
    {
        QFETCH(int, mode);
        QFETCH(int, count);
        QFETCH(QList<int>, before);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QList<int>, after);
        ProbeDisplay display;
        mode == 1 ? fillList(display, count) : fillIcons(display, count);
        select(display, before);
        display.modifiers = Qt::KeyboardModifiers(modifiers);
        EventLog log(display);
        display.DoKeyDown(cObjectDisplay::KeyText(key));
        QCOMPARE(selectedIndexes(display), after);
        // The key is reported after the selection has changed, so an owner that reacts to it sees
        // the new selection. It is reported as well when the key moved nothing.
        QCOMPARE(log.events.last(), QStringLiteral("KeyDown %1").arg(key));
    }

    void keys_throughQtEvents()
    {
        ProbeDisplay display;
        fillList(display, 4);
        EventLog log(display);
        QTest::keyClick(&display, Qt::Key_Down);
        QTest::keyClick(&display, Qt::Key_Delete);
        QTest::keyClick(&display, Qt::Key_A);
        // Both delete keys arrive as 8, and a letter arrives as the character it types, 97 for a
        // small a, rather than as Qt's key number.
        QCOMPARE(log.matching("KeyDown"), (QStringList{"KeyDown 31", "KeyDown 8", "KeyDown 97"}));
        QCOMPARE(selectedIndexes(display), (QList<int>{0}));
    }

    void keys_anchorIsTheLatestSelected()
    {
        ProbeDisplay display;
        fillList(display, 6);
        select(display, {1});
        // With shift each press extends from the item added last, so two presses add 2 and then 3
        // instead of taking 2 twice.
        display.modifiers = Qt::ShiftModifier;
        display.DoKeyDown(cObjectDisplay::KeyText(31));
        display.DoKeyDown(cObjectDisplay::KeyText(31));
        QCOMPARE(selectedIndexes(display), (QList<int>{1, 2, 3}));

        EventLog log(display);
        display.modifiers = {};
        display.DoKeyDown(cObjectDisplay::KeyText(31));
        // A plain arrow is announced in two steps, first that the old selection is gone and then
        // the new item. The step goes on from 3, the latest selected, and not from 1, where the
        // selection began.
        QCOMPARE(log.events, (QStringList{"Change -", "Change d4.com", "KeyDown 31"}));
    }

    void keys_scrollJustEnough()
    {
        ProbeDisplay display;
        fillList(display, 40); // 11 full rows fit under the band
        standInForScrollBars(display, 10000);
        select(display, {10});
        EventLog log(display);
        display.DoKeyDown(cObjectDisplay::KeyText(31));
        // Row 11 ends at 310, ten pixels under the view.
        QCOMPARE(log.events.filter("UpdateScrollXY"), (QStringList{"UpdateScrollXY 0,10"}));
        // Row 20 stands at 502 and is now the first one under the band. Up goes to row 19 at 478,
        // and showing it whole takes 478 - 22 = 456.
        display.ScrollY = 24 * 20;
        // The helper only adds to a selection, so the old one has to be cleared first.
        display.RemoveAllSelection();
        select(display, {20});
        log.clear();
        display.DoKeyDown(cObjectDisplay::KeyText(30));
        QCOMPARE(log.events.filter("UpdateScrollXY"), (QStringList{"UpdateScrollXY 0,456"}));
    }

    // Each press of an arrow key shows the item it selects whole, however far out of view it was:
    // 40 rows of 24 (11 fit under the band) or tiles five to a row, 120 apart, in a view 400 high.
    void keys_bringTheSelectionIntoViewFromAnyDistance_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("scrollY");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("key");
        QTest::addColumn<QList<int>>("targets");
        // Selecting the items in this order makes index 39 the latest. Up then leads to 38 in the
        // list and, five tiles further up, to 34 among the icons.
        QList<int> all;
        for (int i = 0; i < 40; ++i)
            all << i;
        // Select All leaves the last row the anchor: up goes to the rows above it, far below the view.
        QTest::newRow("list: up after Select All") << 1 << 0 << all << 30 << QList<int>{38, 37, 36};
        QTest::newRow("list: down from a row far above") << 1 << 680 << QList<int>{2} << 31 << QList<int>{3, 4};
        QTest::newRow("list: up from a row far below") << 1 << 0 << QList<int>{30} << 30 << QList<int>{29, 28};
        QTest::newRow("list: down to the row under the view") << 1 << 0 << QList<int>{10} << 31 << QList<int>{11, 12};
        QTest::newRow("icons: up after Select All") << 0 << 0 << all << 30 << QList<int>{34, 29, 24};
        QTest::newRow("icons: down to a row cut by the bottom") << 0 << 0 << QList<int>{7} << 31 << QList<int>{12, 17};
        QTest::newRow("icons: down from a tile far above") << 0 << 560 << QList<int>{0} << 31 << QList<int>{5, 10};
    }
    void keys_bringTheSelectionIntoViewFromAnyDistance()
    {
        QFETCH(int, mode);
        QFETCH(int, scrollY);
        QFETCH(QList<int>, selected);
        QFETCH(int, key);
        QFETCH(QList<int>, targets);
        ProbeDisplay display;
        mode == 1 ? fillList(display, 40) : fillIcons(display, 40);
        // The content is 40 x 24 + 22 high in the list, 8 x 120 in icons.
        standInForScrollBars(display, mode == 1 ? 982 - 300 : 960 - 400);
        // Both this and the limit above are real positions for the content, so a request past the
        // end is cut as a scroll bar would do it, and the check looks at what is then on screen.
        display.ScrollY = scrollY;
        select(display, selected);
        display.show();
        QVERIFY(QTest::qWaitForWindowExposed(&display));
        for (const int target : targets) {
            QTest::keyClick(&display, key == 30 ? Qt::Key_Up : Qt::Key_Down);
            QCOMPARE(selectedIndexes(display), QList<int>{target});
            QVERIFY2(wholeInView(display, display.GetObject(target)),
                     qPrintable(QStringLiteral("item %1 at %2, scrolled to %3")
                                    .arg(target)
                                    .arg(display.GetObject(target)->y)
                                    .arg(display.ScrollY)));
        }
    }

    void scrollToEndAndSelection()
    {
        ProbeDisplay display;
        fillList(display, 0);
        EventLog log(display);
        // An empty display has neither an end nor a selection to go to, so both calls must stay
        // silent.
        display.ScrollToEnd();
        display.ScrollToSelection();
        QCOMPARE(log.events, QStringList());
        fillList(display, 30);
        display.ScrollX = 5;
        display.ScrollToEnd();
        // The request names the whole content height, 718 + 24 = 742, and leaves it to the owner
        // to cut that to what can be scrolled. The horizontal position is passed on unchanged.
        QCOMPARE(log.events.last(), QStringLiteral("UpdateScrollXY 5,%1").arg(rowTop(29) + kRow));
    }

    // ---- Mouse ----

    void press_outcomes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<bool>("pastText");
        QTest::addColumn<QList<int>>("after");
        const int none = 0, shift = int(Qt::ShiftModifier), command = int(Qt::ControlModifier);
        QTest::newRow("unselected item") << 1 << QList<int>{1, 4} << none << 3 << false << QList<int>{3};
        // A plain press on a tile that is already selected keeps the others selected. In a list
        // this holds on the name only; past the name the press leaves just the pressed row, as two
        // rows further down show.
        QTest::newRow("selected tile") << 0 << QList<int>{1, 3} << none << 3 << false << QList<int>{1, 3};
        QTest::newRow("selected row, on text") << 1 << QList<int>{1, 3} << none << 3 << false << QList<int>{1, 3};
        QTest::newRow("selected row, past text") << 1 << QList<int>{1, 3} << none << 3 << true << QList<int>{3};
        QTest::newRow("swap one for another") << 1 << QList<int>{1} << none << 2 << true << QList<int>{2};
        QTest::newRow("command deselects") << 1 << QList<int>{1, 3} << command << 3 << false << QList<int>{1};
        QTest::newRow("command adds") << 0 << QList<int>{1} << command << 3 << false << QList<int>{1, 3};
        QTest::newRow("shift, nothing selected") << 1 << QList<int>{} << shift << 3 << false << QList<int>{3};
        // The range runs from the latest selected item, 2, to the pressed one, and 0, which was
        // selected earlier, is kept.
        QTest::newRow("shift below anchor") << 1 << QList<int>{0, 2} << shift << 5 << false
                                            << QList<int>{0, 2, 3, 4, 5};
        QTest::newRow("shift above anchor") << 1 << QList<int>{6} << shift << 3 << false << QList<int>{3, 4, 5, 6};
        // With both keys a range that runs up stops short of the pressed item, 4 and 5 for a press
        // on 3, while a range that runs down includes it, as in the next row.
        QTest::newRow("shift-command before anchor") << 1 << QList<int>{5} << shift + command << 3 << false
                                                     << QList<int>{4, 5};
        QTest::newRow("shift-command after anchor") << 0 << QList<int>{2} << shift + command << 4 << false
                                                    << QList<int>{2, 3, 4};
    }
    void press_outcomes()
    {
        QFETCH(int, mode);
        QFETCH(QList<int>, before);
        QFETCH(int, modifiers);
        QFETCH(int, clicked);
        QFETCH(bool, pastText);
        QFETCH(QList<int>, after);
        ProbeDisplay display;
        mode == 1 ? fillList(display, 8) : fillIcons(display, 8);
        select(display, before);
        display.modifiers = Qt::KeyboardModifiers(modifiers);
        const cDisplayObjectRef item = display.GetObject(clicked);
        // Names "dN.com" are drawn from 15 + 30 to 87 in the first column.
        const int x = mode == 1 ? (pastText ? 100 : 40) : item->x + 20;
        EventLog log(display);
        display.MouseDown(x, item->y + 5);
        QCOMPARE(selectedIndexes(display), after);
        // The last two events name the pressed item in every row of the table, even where the
        // press deselected it or changed nothing. Events before these, such as an empty Change,
        // are left open.
        QCOMPARE(log.events.mid(log.events.size() - 2),
                 (QStringList{"Change " + nameOf(item), "MouseDown " + nameOf(item)}));
        QCOMPARE(display.LastX, x);
    }

    void inColumnTextArea_followsTheDrawnName_data()
    {
        // The method answers true when x lies past the drawn name, not when it lies on it, hence
        // the name of the second column.
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("past");
        // Column 0 starts at the rows' origin; "d0.com" is drawn from 15 + 30 to 87, with 5 pixels of slack.
        const int textLeft = DisplayLayout::ListColumnsLeft + 30;
        QTest::newRow("on the first letter") << textLeft + 1 << false;
        QTest::newRow("on the last letters") << textLeft + 40 << false;
        // The name ends at 45 + 42 = 87 and the slack reaches to 92 inclusive. One pixel further,
        // at 93, the answer changes.
        QTest::newRow("within the slack") << textLeft + 42 + 5 << false;
        QTest::newRow("past the slack") << textLeft + 42 + 6 << true;
        QTest::newRow("past column 0") << DisplayLayout::ListColumnsLeft + 301 << true;
    }
    void inColumnTextArea_followsTheDrawnName()
    {
        QFETCH(int, x);
        QFETCH(bool, past);
        ProbeDisplay display;
        fillList(display, 2);
        QCOMPARE(display.InColumnTextArea(x, display.GetObject(0), 0), past);
    }

    void press_emptySpotAndVeto()
    {
        ProbeDisplay display;
        fillIcons(display, 8);
        select(display, {2});
        EventLog log(display);
        display.MouseDown(105, 50); // the gap between tiles 0 and 1
        // A press that hits no item clears the selection and raises no MouseDown, which is kept
        // for presses on items.
        QCOMPARE(log.events, (QStringList{"Change -"}));
        QCOMPARE(display.SelCount(), 0);

        select(display, {2});
        // The owner can refuse a press on an item. The press at 30, 30 lies on tile 0, but it is
        // then handled like one on an empty spot: tile 2 is let go and tile 0 is not selected.
        display.PreventObjectClick = [](int, int) { return true; };
        display.MouseDown(30, 30);
        QCOMPARE(display.SelCount(), 0);

        ProbeDisplay list;
        fillList(list, 3);
        list.MouseDown(100, rowTop(1)); // the border line of rows 0 and 1
        // Row 0 ends at 46, exactly where row 1 begins. Both edges count as part of a row, and the
        // earlier row wins.
        QCOMPARE(selectedIndexes(list), (QList<int>{0}));
        list.MouseDown(100, 10); // the heading band
        // A press on the band belongs to the headings and leaves the selected rows alone.
        QCOMPARE(selectedIndexes(list), (QList<int>{0}));
    }

    void headingClick_sortsAndReverses()
    {
        ProbeDisplay display;
        fillList(display, 12);
        // Starts with the other heading, so that the first click on column 0 changes the heading
        // and only the second one reverses the direction.
        display.setHeadingIndex(1);
        auto click = [&display](int x) {
            display.MouseDown(x, 5);
            display.MouseDrag(x, 5);
            display.MouseUp(x, 5);
        };
        click(20);
        QCOMPARE(display.HeadingIndex(), 0);
        QCOMPARE(nameOf(display.GetObject(0)), QStringLiteral("d0.com"));
        QCOMPARE(display.HeaderDown, -1);
        click(20);
        QCOMPARE(display.ColumnSortDirection(0), -1);
        // Descending by text puts d9.com first, ahead of d11.com and d10.com.
        QCOMPARE(nameOf(display.GetObject(0)), QStringLiteral("d9.com"));
        click(350);
        QCOMPARE(display.HeadingIndex(), 1);
        // Each column keeps its own direction. Column 1 was not reversed, so it sorts ascending
        // again and d11.com with rank 1 is first.
        QCOMPARE(nameOf(display.GetObject(0)), QStringLiteral("d11.com"));
    }

    void headingClick_dragOffCancels()
    {
        ProbeDisplay display;
        fillList(display, 5);
        display.MouseDown(20, 5);
        display.MouseDrag(20, 5);
        QCOMPARE(display.HeaderDown, 0);
        // Leaving the band while the button is down lets go of the heading at once, and the
        // release that follows must not sort.
        display.MouseDrag(20, 100);
        QCOMPARE(display.HeaderDown, -1);
        QCOMPARE(display.HeadingIndex(), -1);
        display.MouseUp(20, 100);
        QCOMPARE(display.HeadingIndex(), -1);
    }

    void headingClick_fromTopRowIntoBand()
    {
        ProbeDisplay display;
        fillList(display, 5);
        display.setHeadingIndex(0);
        // The press lands on the first row and the release in the band. The heading under the
        // release is what counts, and the 5 pixels between them are too few to start a selection
        // rectangle.
        display.MouseDown(350, rowTop(0) + 2);
        display.MouseDrag(350, rowTop(0) - 3);
        display.MouseUp(350, rowTop(0) - 3);
        QCOMPARE(display.HeadingIndex(), 1);
        QCOMPARE(nameOf(display.GetObject(0)), QStringLiteral("d4.com"));
    }

    void headingClick_throughQtEvents()
    {
        ProbeDisplay display;
        fillList(display, 5);
        display.setHeadingIndex(0);
        // Goes through Qt's mouse events, so it also covers the passing on of positions and the
        // release to the handlers that the other heading tests call directly.
        QTest::mouseClick(&display, Qt::LeftButton, {}, QPoint(350, 5));
        QCOMPARE(display.HeadingIndex(), 1);
    }

    void columnResize()
    {
        ProbeDisplay display;
        fillList(display, 3);
        display.ListColumns[0].MinWidthActual = 80;
        EventLog log(display);
        // Column 0's right edge, 300 pixels from where the columns begin.
        const int edge = DisplayLayout::ListColumnsLeft + 300;
        // Moving over a column edge is what picks the column and the cursor, so it has to come
        // before the press. Two pixels beside the edge still count.
        display.MouseMove(edge + 2, 10);
        QCOMPARE(display.ColumnToResize, 0);
        QCOMPARE(display.cursor().shape(), Qt::SplitHCursor);
        display.MouseDown(edge + 2, 10);
        display.MouseDrag(edge + 40, 10);
        // The edge goes to the pointer itself: 355 less the 15 where the columns begin gives 340.
        // The 2 pixels between the edge and the press are not kept.
        QCOMPARE(display.ListColumns[0].WidthActual, 340);
        display.MouseDrag(-200, 10);
        // A pointer far outside the display would give a negative width, so the column's own
        // minimum of 80 takes over.
        QCOMPARE(display.ListColumns[0].WidthActual, 80);
        display.MouseUp(-200, 10);
        // However many drags there were, the owner hears of the new width once, on release.
        QCOMPARE(log.events.filter("ColumnsAdjusted"), (QStringList{"ColumnsAdjusted 0"}));
        QCOMPARE(display.ColumnToResize, -1);

        log.clear();
        display.MouseMove(DisplayLayout::ListColumnsLeft + 83, 3);
        display.MouseDown(DisplayLayout::ListColumnsLeft + 83, 3);
        display.MouseUp(DisplayLayout::ListColumnsLeft + 83, 3);
        // A press and release on the edge without any drag is reported as well, so the owner must
        // expect the report with an unchanged width. The edge stands at 95 by now and the press 3
        // pixels beside it.
        QCOMPARE(log.events.filter("ColumnsAdjusted"), (QStringList{"ColumnsAdjusted 0"}));
        // The edges are now at 95 and 245, so x 200 is near neither, and both the chosen column
        // and the cursor have to go back.
        display.MouseMove(200, 3);
        QCOMPARE(display.ColumnToResize, -1);
        QCOMPARE(display.cursor().shape(), Qt::ArrowCursor);
    }

    void dragThreshold_data()
    {
        QTest::addColumn<int>("distance");
        QTest::addColumn<bool>("starts");
        QTest::newRow("5 pixels") << 5 << false;
        QTest::newRow("6 pixels") << 6 << true;
    }
    void dragThreshold()
    {
        QFETCH(int, distance);
        QFETCH(bool, starts);
        ProbeDisplay display;
        fillList(display, 6);
        // The x of 400 lies in column 1, past the name in column 0, and the movement is straight
        // down, so the distance in the table is the whole movement.
        display.MouseDown(400, rowTop(1) + 2);
        display.MouseDrag(400, rowTop(1) + 2 + distance);
        QCOMPARE(display.dragRectHeight > 0, starts);
    }

    void rubberBand_replacesSelection()
    {
        ProbeDisplay display;
        fillList(display, 8);
        select(display, {0, 7});
        // Held keys make a press add to the selection, but a rectangle ignores them: rows 0 and 7
        // are dropped even with both keys down.
        display.modifiers = Qt::ShiftModifier | Qt::ControlModifier;
        display.MouseDown(400, rowTop(2) + 5);
        display.MouseDrag(403, rowTop(4) + 5);
        QCOMPARE(selectedIndexes(display), (QList<int>{2, 3, 4}));
        display.MouseUp(403, rowTop(4) + 5);
        QCOMPARE(display.dragRectHeight, 0);
        // After a rectangle the time of the last click is back at 0, and the rows it took stay
        // selected.
        QCOMPARE(display.lastClickTicks, 0);
        QCOMPARE(selectedIndexes(display), (QList<int>{2, 3, 4}));
    }

    void rubberBand_iconEdgesDoNotCount()
    {
        ProbeDisplay display;
        fillIcons(display, 8);
        display.MouseDown(150, 200); // below the tiles
        // From tile 1's right edge (x 200) to tile 3 and down through row 0.
        display.CheckifObjectInRect(200, 20, 320, 60);
        // Tile 1 ends at 200, where the rectangle begins, and merely touching does not count,
        // unlike a press on a border line. Tile 3 spans 310 to 400, so the rectangle's end at 320
        // is enough to take it.
        QCOMPARE(selectedIndexes(display), (QList<int>{2, 3}));
    }

    void rubberBand_autoScroll()
    {
        ProbeDisplay display;
        fillList(display, 60);
        standInForScrollBars(display, 1200);
        display.ScrollX = 50;
        EventLog log(display);
        display.MouseDown(400, 200);
        // The pointer is 30 pixels below the display's 300, so each drag scrolls by 30, again when
        // it has not moved in between.
        display.MouseDrag(400, 330);
        display.MouseDrag(400, 330);
        QCOMPARE(log.events.filter("UpdateScrollXY"), (QStringList{"UpdateScrollXY 0,30", "UpdateScrollXY 0,60"}));
        // The rectangle's start is kept relative to the view, so it moves up by the 60 pixels
        // scrolled and stays on the same row of the content.
        QCOMPARE(display.LastY, 200 - 60);
        log.clear();
        display.MouseDrag(400, 350);
        QCOMPARE(log.events.filter("UpdateScrollXY"), QStringList());
        display.MouseDrag(400, 10); // inside the band's height: scroll up by 10
        QCOMPARE(log.events.filter("UpdateScrollXY"), (QStringList{"UpdateScrollXY 0,50"}));
    }

    void rubberBand_keepsScrollingWhileTheButtonRests()
    {
        ProbeDisplay display;
        fillList(display, 200);
        // The limit is far off, so reaching the end cannot stop the scrolling before the test has
        // counted enough of it.
        standInForScrollBars(display, 3000);
        display.show();
        QVERIFY(QTest::qWaitForWindowExposed(&display));
        QSignalSpy scrolls(&display, &cObjectDisplay::UpdateScrollXY);
        QTest::mousePress(&display, Qt::LeftButton, {}, QPoint(400, 200));
        QTest::mouseMove(&display, QPoint(400, 320));
        // The mouse is moved once and then rests, so further scrolls can come only from the
        // display repeating the drag by itself. At 20 pixels below the view, three of them make
        // the 60 checked next.
        QTRY_VERIFY(scrolls.count() >= 3);
        QVERIFY(display.ScrollY >= 60);
        QTest::mouseRelease(&display, Qt::LeftButton, {}, QPoint(400, 320));
        QCOMPARE(display.dragRectHeight, 0);
        const int afterRelease = int(scrolls.count());
        // Gives a repetition that was not stopped by the release time to show itself as a further
        // scroll.
        QTest::qWait(120);
        QCOMPARE(scrolls.count(), afterRelease);
    }

    void takenDrag_endsTheGesture()
    {
        // A drag owns the mouse until it ends; the display then sees no release and must not
        // start another drag from its repeated drag handling.
        struct Taking : ProbeDisplay {
            int drags = 0;
            bool MouseDragEvent(int, int) override
            {
                // Counts the offers and takes each one by returning true, so a second offer for
                // the same press would show up as 2.
                ++drags;
                return true;
            }
        } display;
        fillList(display, 5);
        display.show();
        QVERIFY(QTest::qWaitForWindowExposed(&display));
        QTest::mousePress(&display, Qt::LeftButton, {}, QPoint(40, rowTop(1) + 5));
        QTest::mouseMove(&display, QPoint(40, rowTop(3)));
        // Waits with the button still down, the time in which a repeated drag would offer the same
        // gesture again.
        QTest::qWait(150);
        QCOMPARE(display.drags, 1);
        QTest::mouseRelease(&display, Qt::LeftButton, {}, QPoint(40, rowTop(3)));
    }

    void mouseDragEvent_takesTheDrag()
    {
        struct Taking : ProbeDisplay {
            // Returning true tells the display that the drag is taken, so it must not start a
            // selection rectangle for it, although the movement of 46 pixels is far over the
            // threshold.
            bool MouseDragEvent(int, int) override { return true; }
        } display;
        fillList(display, 5);
        display.MouseDown(400, rowTop(1) + 2);
        display.MouseDrag(400, rowTop(3));
        QCOMPARE(display.dragRectHeight, 0);
    }

    void doubleClick()
    {
        ProbeDisplay display;
        fillList(display, 3);
        EventLog log(display);
        // Of the three places only the middle one is an item: the first lies in the heading band
        // and the third below the last of three rows.
        display.doDoubleClick(100, 5);
        display.doDoubleClick(100, rowTop(2) + 3);
        display.doDoubleClick(100, rowTop(5));
        QCOMPARE(log.events, (QStringList{"DoubleClickObject d2.com"}));
    }

    void wheel_scrollsTwentyPixelsAStep()
    {
        ProbeDisplay display;
        fillList(display, 3);
        display.ScrollY = 10;
        EventLog log(display);
        QVERIFY(!display.MouseWheel(0, 0, 0, 3));
        // A wheel step is 120 units in Qt, and turning towards the user is negative, so -360 means
        // three steps down, the same as the direct call above.
        QWheelEvent event(QPointF(5, 50), QPointF(5, 50), QPoint(), QPoint(0, -360), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&display, &event);
        // Three steps of 20 pixels from 10 give 70. Both requests name 70 because no owner is
        // connected here to write the new position back.
        QCOMPARE(log.events, (QStringList{"UpdateScrollXY 0,70", "UpdateScrollXY 0,70"}));

        // Half steps from a touchpad add up to a whole one.
        log.clear();
        QWheelEvent half(QPointF(5, 50), QPointF(5, 50), QPoint(), QPoint(0, -60), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(&display, &half);
        // Half a step must not scroll, but it must be remembered. The second half completes the
        // step and scrolls 20 pixels, from 10 to 30.
        QCOMPARE(log.events, QStringList());
        QApplication::sendEvent(&display, &half);
        QCOMPARE(log.events, (QStringList{"UpdateScrollXY 0,30"}));
    }

    void selectAll_selectsEveryItemWithOneChange()
    {
        ProbeDisplay display;
        fillList(display, 4);
        select(display, {1});
        EventLog log(display);
        // The menu command is expected to answer false even though it selects the items.
        QVERIFY(!display.handleMenu("EditSelectAll"));
        QCOMPARE(selectedIndexes(display), (QList<int>{0, 1, 2, 3}));
        // The single Change names the last item, because the items are selected in display order
        // and the last one becomes the latest.
        QCOMPARE(log.events, (QStringList{"Change d3.com"}));
        // Nothing more to select: no Change at all.
        QVERIFY(!display.handleMenu("EditSelectAll"));
        QCOMPARE(log.events.size(), 1);
    }

    // However many items a gesture selects or lets go at once, the owner hears of it once.
    void manySelectedAtOnce_raiseOneChange_data()
    {
        // The text picks the branch in the test below, so it has to match the comparisons there.
        // For a rectangle the last row is read from the text's final character: 6 means row 6, and
        // anything else is taken as row 3.
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<QString>("change");
        QTest::newRow("select all") << "select all" << QList<int>{} << QList<int>{0, 1, 2, 3, 4, 5, 6, 7} << "d7.com";
        QTest::newRow("shift range") << "shift press on 6" << QList<int>{1} << QList<int>{1, 2, 3, 4, 5, 6}
                                     << "d6.com";
        QTest::newRow("rectangle takes rows") << "rectangle over 2 to 6" << QList<int>{} << QList<int>{2, 3, 4, 5, 6}
                                              << "d6.com";
        // Rows 1, 4 and 5 are let go while 2 and 3 stay selected. Even a rectangle that only takes
        // rows away raises a single Change with an item, not an empty one.
        QTest::newRow("rectangle lets rows go") << "rectangle over 2 to 3" << QList<int>{1, 2, 3, 4, 5}
                                                << QList<int>{2, 3} << "d3.com";
    }
    void manySelectedAtOnce_raiseOneChange()
    {
        QFETCH(QString, gesture);
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, after);
        QFETCH(QString, change);
        ProbeDisplay display;
        fillList(display, 8);
        select(display, before);
        EventLog log(display);
        if (gesture == "select all") {
            display.SelectAll();
        } else if (gesture == "shift press on 6") {
            display.modifiers = Qt::ShiftModifier;
            display.MouseDown(40, rowTop(6) + 5);
        } else {
            const int last = gesture.endsWith('6') ? 6 : 3;
            display.CheckifObjectInRect(400, rowTop(2) + 5, 403, rowTop(last) + 5);
        }
        QCOMPARE(selectedIndexes(display), after);
        QCOMPARE(log.events.filter(QRegularExpression("^Change")), QStringList{"Change " + change});
    }

    void contextualClickOnBand_showsColumnsMenu()
    {
        ProbeDisplay display;
        fillList(display, 3);
        QMenu columns;
        columns.addAction("Domain");
        // The display is handed a menu that belongs to the test and shows it when the click falls
        // in the heading band. The answer is false there and below it, so the visible menu is what
        // tells the two apart.
        display.ViewColumnsMenu = &columns;
        QMenu base;
        QVERIFY(!display.ConstructContextualMenu(&base, 30, 5));
        QVERIFY(columns.isVisible());
        columns.hide();
        QVERIFY(!display.ConstructContextualMenu(&base, 30, 100));
        QVERIFY(!columns.isVisible());
    }

    void focus_isTracked()
    {
        ProbeDisplay display;
        fillList(display, 1);
        display.show();
        QVERIFY(QTest::qWaitForWindowExposed(&display));
        // A widget gets the focus only in an active window, and the window system may take a while
        // to activate it, so both checks wait instead of looking once.
        display.activateWindow();
        display.setFocus();
        QTRY_VERIFY(display.HasFocus);
        display.clearFocus();
        QTRY_VERIFY(!display.HasFocus);
    }
};

// Supplies main() for the test program. The class is declared in a source file rather than a
// header, so the moc output has to be included here, after the class, for its slots to be found
// and run.
QTEST_MAIN(TestObjectDisplay)
#include "TestObjectDisplay.moc"
