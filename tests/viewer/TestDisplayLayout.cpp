/*
 * Checks the arithmetic that places rows and tiles, sizes their content, scrolls to them,
 * hit-tests them and picks keyboard targets. Each case fills a plain layout value through one of
 * two helpers, changes a field or two and compares the result with numbers worked out by hand.
 * Most tables use mode 0 for icons and 1 for the list. Positions are in content coordinates, from
 * which the scroll offset is subtracted to get a place in the control.
 */
#include "viewer/DisplayLayout.h"

#include <QtTest>

namespace {

// With the default tile of 90 by 110 and gaps of 10, slots are 100 apart across and 120 apart
// down, starting at 10,10.
DisplayLayout iconLayout(int columns, int width = 90, int height = 110)
{
    DisplayLayout layout;
    layout.Mode = DisplayLayout::IconMode;
    layout.ObjectWidth = width;
    layout.ObjectHeight = height;
    layout.Columns = columns;
    layout.Width = 500;
    layout.Height = 400;
    return layout;
}

// Rows begin one pixel below the heading band, so a band of 21 puts row 0 at 22 and row i at 22 +
// 24 * i.
DisplayLayout listLayout(int rowHeight = 24, int headerHeight = 21)
{
    DisplayLayout layout;
    layout.Mode = DisplayLayout::ListMode;
    layout.ObjectWidth = 800;
    layout.ObjectHeight = rowHeight;
    layout.HeaderHeight = headerHeight;
    layout.Width = 800;
    layout.Height = 300;
    return layout;
}

// Only the widths matter to the edge tests, so the text stays empty.
QList<cDisplayColumn> columns(const QList<int> &widths)
{
    QList<cDisplayColumn> list;
    for (int w : widths)
        list << cDisplayColumn(QString(), w);
    return list;
}

} // namespace

class TestDisplayLayout : public QObject {
    Q_OBJECT

private slots:
    // Drawing can step from slot to slot or compute one directly; both ways must agree, or items
    // would be drawn in one place and hit in another.
    void slotWalk_matchesSlotFormula_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("columns");
        QTest::newRow("icons, 5 columns") << 0 << 5;
        QTest::newRow("icons, 1 column") << 0 << 1;
        // With no columns the layout must still give usable positions; it stacks the tiles as if
        // there were one column.
        QTest::newRow("icons, no columns yet") << 0 << 0;
        QTest::newRow("list") << 1 << 0;
    }
    void slotWalk_matchesSlotFormula()
    {
        QFETCH(int, mode);
        QFETCH(int, columns);
        DisplayLayout layout = mode == 0 ? iconLayout(columns) : listLayout();
        // The walk has to begin at the paddings, which must therefore equal slot 0.
        int x = layout.LeftPadding(), y = layout.TopPadding();
        // With 5 columns, 23 slots cross four row ends and stop in the middle of the fifth row, so
        // both the step across and the wrap are tried.
        for (int i = 0; i < 23; ++i) {
            QCOMPARE(QPoint(x, y), layout.Slot(i));
            layout.AdjustXY(x, y);
        }
    }

    void slots_examples()
    {
        QCOMPARE(iconLayout(5).Slot(0), QPoint(10, 10));
        QCOMPARE(iconLayout(5).Slot(5), QPoint(10, 130));
        // Index 7 in 5 columns is row 1, column 2: 10 + 2 * 100 across and 10 + 120 down.
        QCOMPARE(iconLayout(5).Slot(7), QPoint(210, 130));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(listLayout().Slot(i), QPoint(0, 22 + 24 * i));
        // The first row follows the band's height: 18 + 1 gives 19.
        QCOMPARE(listLayout(24, 18).Slot(0), QPoint(0, 19));
    }

    void contentSize_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QSize>("size");
        // The height is 22 + 30 * 24 = 742, and the width is the one passed in. An empty list
        // still keeps the 22 pixels above its first row.
        QTest::newRow("30 rows") << 1 << 30 << 0 << QSize(820, 742);
        QTest::newRow("empty list") << 1 << 0 << 0 << QSize(820, 22);
        // Twelve tiles fill three rows. The last row starts at 250 and is 110 high, so the content
        // ends at 360, on the tiles' lower edge. Icon mode reports a width of 0.
        QTest::newRow("12 tiles in 5 columns") << 0 << 12 << 5 << QSize(0, 360);
        QTest::newRow("10 tiles in 5 columns") << 0 << 10 << 5 << QSize(0, 240);
        QTest::newRow("tiles without columns") << 0 << 3 << 0 << QSize(0, 360);
    }
    void contentSize()
    {
        QFETCH(int, mode);
        QFETCH(int, count);
        QFETCH(int, columns);
        QFETCH(QSize, size);
        const DisplayLayout layout = mode == 0 ? iconLayout(columns) : listLayout();
        QCOMPARE(layout.ContentSize(count, 820), size);
    }

    void optimalColumns()
    {
        DisplayLayout layout = iconLayout(0);
        // Five steps of 100 fit in 500.
        QCOMPARE(layout.OptimalColumns(), 5);
        QCOMPARE(layout.ViewAreaWidth(5), 531);
        layout.Width = 95;
        // The width is divided by the full step of 100, so 95 gives 0 columns although one
        // 90-pixel tile would fit. Code using the result must accept 0.
        QCOMPARE(layout.OptimalColumns(), 0);
        layout.ObjectWidth = -10; // no division by zero for a degenerate size
        QCOMPARE(layout.OptimalColumns(), 0);
    }

    // The last value tells why an item is out of view: 1 for a vertical miss, above or below
    // alike, 2 for a horizontal one, and 0 when it is in view.
    void objectInView_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QPoint>("item");
        QTest::addColumn<int>("scrollY");
        QTest::addColumn<bool>("inView");
        QTest::addColumn<int>("where");
        // List: rows 24 high under a 21-pixel band in a control 300 high.
        QTest::newRow("list row just under band") << 1 << QPoint(0, 121) << 100 << true << 0;
        QTest::newRow("list row under band edge") << 1 << QPoint(0, 120) << 100 << false << 1;
        // On screen the row starts at 376 - 100 = 276 and ends at 300, exactly the control's
        // height, which still counts as in view. One pixel lower does not.
        QTest::newRow("list row at bottom") << 1 << QPoint(0, 376) << 100 << true << 0;
        QTest::newRow("list row cut at bottom") << 1 << QPoint(0, 377) << 100 << false << 1;
        QTest::newRow("list far right still in view") << 1 << QPoint(5000, 200) << 100 << true << 0;
        // Icons 90 x 110 in a control 500 x 400: only the top edge is tested.
        QTest::newRow("tile top at limit") << 0 << QPoint(10, 390) << 0 << true << 0;
        // The limit is 400 - 10 = 390, so a tile may start there and still have most of its height
        // cut off.
        QTest::newRow("tile top below limit") << 0 << QPoint(10, 391) << 0 << false << 1;
        QTest::newRow("tile above") << 0 << QPoint(10, 50) << 60 << false << 1;
        // A right edge at 410 + 90 = 500, equal to the control's width, already counts as cut,
        // unlike a list row ending exactly at the bottom.
        QTest::newRow("tile cut right") << 0 << QPoint(410, 10) << 0 << false << 2;
        QTest::newRow("tile fits right") << 0 << QPoint(400, 10) << 0 << true << 0;
    }
    void objectInView()
    {
        QFETCH(int, mode);
        QFETCH(QPoint, item);
        QFETCH(int, scrollY);
        QFETCH(bool, inView);
        QFETCH(int, where);
        DisplayLayout layout = mode == 0 ? iconLayout(5) : listLayout();
        layout.ScrollY = scrollY;
        int found = 0;
        QCOMPARE(layout.ObjectInView(item, found), inView);
        QCOMPARE(found, where);
    }

    // The least scrolling that shows a cell whole; list rows 24 high under a 21-pixel band in a
    // control 300 high, tiles 90 x 110 in one 400 high.
    void scrollShowing_data()
    {
        // Being shown needs only a part of the cell in the view, so several rows here are shown
        // and yet still need scrolling.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("itemY");
        QTest::addColumn<int>("scrollY");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("showing");
        QTest::newRow("list row whole") << 1 << 300 << 22 << 0 << true << 0;
        // The row sits at 20 on screen, one pixel into the band. Scrolling to 500 - 22 = 478 puts
        // it right where row 0 stands at rest.
        QTest::newRow("list row partly under the band") << 1 << 300 << 500 << 480 << true << 478;
        // The row ends at 478 + 24 - 480 = 22, where the rows' area begins, so touching that line
        // is not enough to be shown.
        QTest::newRow("list row wholly under the band") << 1 << 300 << 478 << 480 << false << 456;
        // The row ends at 310 in a view of 300, so 10 more pixels suffice; a row already whole
        // keeps its scroll position.
        QTest::newRow("list row cut at the bottom") << 1 << 300 << 286 << 0 << true << 10;
        QTest::newRow("list row below") << 1 << 300 << 310 << 0 << false << 34;
        QTest::newRow("tile whole with its margins") << 0 << 400 << 130 << 120 << true << 120;
        QTest::newRow("tile into the top margin") << 0 << 400 << 130 << 130 << true << 120;
        // Tiles are shown with their margin: 370 + 110 + 10 - 400 = 90.
        QTest::newRow("tile cut at the bottom") << 0 << 400 << 370 << 0 << true << 90;
        QTest::newRow("tile above") << 0 << 400 << 10 << 130 << false << 0;
        // Showing the bottom would need 250 + 110 + 10 - 100 = 270, which would push the top out
        // of view. The top wins, at 250 - 10 = 240.
        QTest::newRow("tile taller than the view shows its top") << 0 << 100 << 250 << 0 << false << 240;
    }
    void scrollShowing()
    {
        QFETCH(int, mode);
        QFETCH(int, height);
        QFETCH(int, itemY);
        QFETCH(int, scrollY);
        QFETCH(bool, shown);
        QFETCH(int, showing);
        DisplayLayout layout = mode == 0 ? iconLayout(5) : listLayout();
        layout.Height = height;
        layout.ScrollY = scrollY;
        // The item is placed at the left padding, so only its vertical position decides the
        // result.
        const QPoint item(layout.LeftPadding(), itemY);
        QCOMPARE(layout.CellShown(item), shown);
        QCOMPARE(layout.ScrollShowing(item), showing);
    }

    void firstDrawnIndex()
    {
        // Rows are 160 apart here, and at scroll 400 row 2, from 330 to 480, is the first that
        // reaches the view; it starts at index 2 * 4 = 8.
        DisplayLayout layout = iconLayout(4, 90, 150);
        layout.ScrollY = 400;
        QCOMPARE(layout.FirstDrawnIndex(), 8);
        // Row 0 ends exactly at 160, so it still touches the view. Dividing 160 by 160 would skip
        // it and start at index 4.
        layout.ScrollY = 160;
        QCOMPARE(layout.FirstDrawnIndex(), 0);
        DisplayLayout list = listLayout();
        list.ScrollY = 24 * 100;
        // The two checks below allow 98 or 99. Row 99, from 2398 to 2422, is the first to reach
        // the view, and starting one row early only costs a needless draw.
        const int first = list.FirstDrawnIndex();
        // Every row before the first walked one lies wholly above the view.
        QVERIFY(list.Slot(first - 1).y() + list.ObjectHeight < list.ScrollY);
        QVERIFY(list.Slot(first + 1).y() + list.ObjectHeight >= list.ScrollY);
    }

    void cellContains_boundsIncluded()
    {
        const DisplayLayout list = listLayout();
        // The border line of rows 0 and 1 belongs to both cells; callers scan from index 0.
        QVERIFY(list.CellContains(list.Slot(0), 10, 46));
        QVERIFY(list.CellContains(list.Slot(1), 10, 46));
        const DisplayLayout icons = iconLayout(5);
        // The tile covers 10 to 100 across and 10 to 120 down, and its far corner still belongs to
        // it.
        QVERIFY(icons.CellContains(icons.Slot(0), 100, 120));
        // An x of 105 lies in the gap between tile 0, ending at 100, and tile 1, starting at 110,
        // so it hits neither.
        QVERIFY(!icons.CellContains(icons.Slot(0), 105, 50));
        QVERIFY(!icons.CellContains(icons.Slot(1), 105, 50));
    }

    // Here the bounds are excluded, the reverse of the point test: row 2 covers 70 to 94, and a
    // rectangle ending at 70 only touches it. Corners may come in either order, as a drag can run
    // upwards or to the left.
    void cellInRect_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("index");
        QTest::addColumn<QRect>("corners"); // x1, y1 and x2, y2 as two points
        QTest::addColumn<bool>("inside");
        QTest::newRow("list narrow rectangle") << 1 << 2 << QRect(QPoint(700, 60), QPoint(701, 80)) << true;
        QTest::newRow("list touching top edge") << 1 << 2 << QRect(QPoint(5, 40), QPoint(6, 70)) << false;
        QTest::newRow("list reversed corners") << 1 << 2 << QRect(QPoint(6, 90), QPoint(5, 60)) << true;
        QTest::newRow("tile overlap") << 0 << 0 << QRect(QPoint(50, 50), QPoint(60, 60)) << true;
        QTest::newRow("tile touches right edge") << 0 << 0 << QRect(QPoint(100, 50), QPoint(105, 60)) << false;
        QTest::newRow("tile left of it") << 0 << 1 << QRect(QPoint(5, 50), QPoint(100, 60)) << false;
    }
    void cellInRect()
    {
        QFETCH(int, mode);
        QFETCH(int, index);
        QFETCH(QRect, corners);
        QFETCH(bool, inside);
        const DisplayLayout layout = mode == 0 ? iconLayout(5) : listLayout();
        // QRect keeps corners as given, even reversed ones, so the four numbers arrive unsorted
        // and the layout has to order them itself.
        QCOMPARE(layout.CellInRect(layout.Slot(index), corners.left(), corners.top(), corners.right(),
                                   corners.bottom()),
                 inside);
    }

    // A target of -1 means the selection stays put. An anchor of -1 means nothing is selected:
    // down and right then start at the first item, up and left at the last. Moves stop at the ends
    // instead of wrapping round.
    void keyTarget_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("target");
        QTest::newRow("down, nothing selected") << 31 << 1 << -1 << 9 << 0;
        QTest::newRow("up, nothing selected") << 30 << 1 << -1 << 9 << 9;
        QTest::newRow("left, nothing selected, icons") << 28 << 0 << -1 << 9 << 9;
        QTest::newRow("right, nothing selected, icons") << 29 << 0 << -1 << 9 << 0;
        QTest::newRow("left in list") << 28 << 1 << 3 << 9 << -1;
        QTest::newRow("right in list") << 29 << 1 << 3 << 9 << -1;
        QTest::newRow("list down") << 31 << 1 << 3 << 9 << 4;
        QTest::newRow("list down at end") << 31 << 1 << 9 << 9 << -1;
        QTest::newRow("list up at top") << 30 << 1 << 0 << 9 << -1;
        QTest::newRow("icon up") << 30 << 0 << 7 << 12 << 2;
        QTest::newRow("icon down") << 31 << 0 << 7 << 12 << 12;
        // The tile below 7 would be 12, past the last index of 10. The move is refused rather than
        // shortened to the last tile.
        QTest::newRow("icon down, nothing below") << 31 << 0 << 7 << 10 << -1;
        QTest::newRow("icon up in top row") << 30 << 0 << 4 << 10 << -1;
        QTest::newRow("icon right at last") << 29 << 0 << 10 << 10 << -1;
        QTest::newRow("icon left at first") << 28 << 0 << 0 << 10 << -1;
        QTest::newRow("other key") << int('a') << 0 << 3 << 10 << -1;
    }
    void keyTarget()
    {
        QFETCH(int, key);
        QFETCH(int, mode);
        QFETCH(int, anchor);
        QFETCH(int, last);
        QFETCH(int, target);
        QCOMPARE(DisplayLayout::KeyTarget(key, mode, anchor, last, 5), target);
    }

    // Edges lie at 300, 430 and 560 from where the columns start. A point finds an edge within 3
    // pixels on either side, and each column includes its left edge but not its right one.
    void columnEdges()
    {
        const QList<cDisplayColumn> list = columns({300, 130, 130});
        // Column 0 begins where the rows begin their columns, not at the content's left edge.
        const int o = DisplayLayout::ListColumnsLeft;
        QCOMPARE(DisplayLayout::TotalWidth(list), 560);
        QCOMPARE(DisplayLayout::RightEdge(list), o + 560);
        QCOMPARE(DisplayLayout::RightEdge(list.mid(0, 1)), o + 300);
        QCOMPARE(DisplayLayout::EdgeNear(list, o + 297), 0);
        QCOMPARE(DisplayLayout::EdgeNear(list, o + 303), 0);
        QCOMPARE(DisplayLayout::EdgeNear(list, o + 296), -1);
        QCOMPARE(DisplayLayout::EdgeNear(list, o + 304), -1);
        QCOMPARE(DisplayLayout::EdgeNear(list, o + 430), 1);
        // This is 300 from the content's left edge instead of from the columns' start, so
        // measuring from the wrong origin would fail here.
        QCOMPARE(DisplayLayout::EdgeNear(list, 300), -1);
        QCOMPARE(DisplayLayout::ColumnAt(list, o - 1), -1);
        QCOMPARE(DisplayLayout::ColumnAt(list, o), 0);
        QCOMPARE(DisplayLayout::ColumnAt(list, o + 299), 0);
        QCOMPARE(DisplayLayout::ColumnAt(list, o + 300), 1);
        QCOMPARE(DisplayLayout::ColumnAt(list, o + 559), 2);
        QCOMPARE(DisplayLayout::ColumnAt(list, o + 560), -1);
        QCOMPARE(DisplayLayout::ColumnAt({}, o + 10), -1);
    }
};

// No window or font is needed, so the tests run with a core application alone, and the layout has
// to stay free of anything that needs a display.
QTEST_GUILESS_MAIN(TestDisplayLayout)
#include "TestDisplayLayout.moc"
