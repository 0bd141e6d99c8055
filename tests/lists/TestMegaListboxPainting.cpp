/*
 * Paints real lists and checks the colours of single pixels. A slot sets options, calls prepare to
 * get a shown list of known geometry, then grabs the viewport and samples points computed from the
 * row height and column width. Flat colours are compared exactly, blended or rounded ones through
 * near with a tolerance. Some slots also count the paint handlers or signals a grab sets off, and
 * one calls the cell painting methods directly on its own image.
 */
#include "ListProbe.h"

#include <QtTest>

#include <QImage>
#include <QPainter>
#include <QScrollBar>

namespace {

// The sampled y positions rest on this height: row r covers 20r to 20r + 19, so y = 30 is the
// middle of row 1.
constexpr int kRow = 20;

// A shown list of one 200-pixel column and `rows` rows, 20 pixels high, without heading.
void prepare(MegaListbox &list, int rows)
{
    list.SetHasHeading(false);
    list.SetRowHeight(kRow);
    fillList(list, {200});
    for (int r = 0; r < rows; ++r)
        list.AddRow(QString());
    list.resize(220, 200);
    list.show();
}

QImage picture(MegaListbox &list)
{
    // Grabbing renders the viewport before it returns, so paint handlers have already run when the
    // caller looks at their effects.
    return list.viewport()->grab().toImage();
}

QColor pixel(const QImage &image, int x, int y)
{
    // QColor comparison also takes the colour model into account, so both sides must be plain RGB
    // for equal channels to compare equal.
    return image.pixelColor(x, y).toRgb();
}

// Compares channel by channel with the tolerance included, and ignores alpha.
bool near(const QColor &a, const QColor &b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

class TestMegaListboxPainting : public QObject {
    Q_OBJECT
private slots:
    void alternateRows_stripeRowsAndTheEmptyBandsBelow()
    {
        MegaListbox list;
        list.UseAlternateRows = true;
        // Two rows end at y = 40 while the list is 200 high, which leaves empty space for the
        // stripes to continue into.
        prepare(list, 2);
        const QImage image = picture(list);
        QCOMPARE(pixel(image, 100, 10), QColor(0xED, 0xF3, 0xFE));
        QCOMPARE(pixel(image, 100, 30), QColor(Qt::white));
        QCOMPARE(pixel(image, 100, 50), QColor(0xED, 0xF3, 0xFE)); // the band of "row" 2, below the rows
        QCOMPARE(pixel(image, 100, 70), QColor(Qt::white));
    }

    void gradientSelection_focusedAndUnfocusedColours_data()
    {
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QColor>("topLine");
        QTest::addColumn<QColor>("start");
        QTest::addColumn<QColor>("end");
        QTest::newRow("focused") << true << QColor(0x45, 0x80, 0xC8) << QColor(0x5D, 0x94, 0xD6)
                                 << QColor(0x19, 0x56, 0xAD);
        QTest::newRow("unfocused") << false << QColor(0x91, 0xA0, 0xC0) << QColor(0xA1, 0xB0, 0xCF)
                                   << QColor(0x71, 0x85, 0xAB);
    }
    void gradientSelection_focusedAndUnfocusedColours()
    {
        QFETCH(bool, focused);
        QFETCH(QColor, topLine);
        QFETCH(QColor, start);
        QFETCH(QColor, end);
        MegaListbox list;
        list.UseGradient = true;
        prepare(list, 3);
        list.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        list.SetListIndex(1);
        // Set by hand after the window is active and the row selected. The window is active in
        // both cases, so this flag alone decides which set of colours is drawn.
        list.HasFocus = focused;
        const QImage image = picture(list);
        // The selected row starts with one line in a colour of its own, and the gradient begins
        // beneath it. When focused, red runs from 93 to 25, so the line at y = 21 is expected near
        // 93 - 68 / 20 = 90.
        QCOMPARE(pixel(image, 100, kRow), topLine);
        // Row 1 of the gradient is a twentieth of the way from start to end.
        QVERIFY(near(pixel(image, 100, kRow + 1),
                     QColor(start.red() + (end.red() - start.red()) / 20, start.green() + (end.green() - start.green()) / 20,
                            start.blue() + (end.blue() - start.blue()) / 20)));
        // The last line of the row may stop a little short of the end colour, hence the wider
        // tolerance.
        QVERIFY(near(pixel(image, 100, 2 * kRow - 1), end, 12));
        QCOMPARE(pixel(image, 100, 10), QColor(Qt::white)); // unselected rows keep the background
    }

    void selectionWithoutGradient_isLeftToTheFramework()
    {
        MegaListbox list;
        prepare(list, 2);
        list.SetListIndex(0);
        QImage image(200, kRow, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::red);
        CellGraphics g{painter, 200, kRow};
        // A false result means the method has not handled the cell and normal drawing should go
        // on. The white image and the red pen checked below show that it also left no trace.
        QVERIFY(!list.PaintCellBackground(g, 0, 0));
        QVERIFY(!list.PaintCellText(g, 0, 0, 3, 12));
        QCOMPARE(painter.pen().color(), QColor(Qt::red)); // the text colour is not changed
        painter.end();
        QCOMPARE(image.pixelColor(100, 10), QColor(Qt::white));
    }

    void draggedColumn_isFlatGreyAndRaisesNoPaintEvents()
    {
        MegaListbox list;
        list.UseAlternateRows = true;
        list.UseGradient = true;
        prepare(list, 2);
        // Wide letters cover many of the sampled points, so text drawn over the grey would be
        // noticed. The row is selected and striped for the same reason.
        list.SetCell(0, 0, QStringLiteral("WWWWWWWW"));
        list.SetListIndex(0);
        int raised = 0;
        list.onPreBackGroundPaint = [&](CellGraphics &, int, int) { ++raised; };
        // The comma expression counts the call and then yields false, so the handler never claims
        // the cell.
        list.onCellBackgroundPaint = [&](CellGraphics &, int, int) { return ++raised, false; };
        list.onCellTextPaint = [&](CellGraphics &, int, int, int, int) { return ++raised, false; };
        list.SetDraggingColumn(0);
        const QImage image = picture(list);
        // Samples the middle of row 0 at x = 0, 7, 14 and so on up to 196, so a glyph or gradient
        // somewhere along the row cannot slip by.
        for (int x = 0; x < 200; x += 7)
            QCOMPARE(pixel(image, x, 10), QColor(0xB0, 0xB0, 0xB0));
        QCOMPARE(raised, 0);
        list.SetDraggingColumn(-1);
        picture(list);
        // Proves that the handlers do get called once dragging ends. Without this, the zero above
        // could simply mean they never run.
        QVERIFY(raised > 0);
    }

    void optionArrows_onRowsOnlyNearTheRightEdge()
    {
        MegaListbox list;
        prepare(list, 1);
        list.SetColumnOptions(0, std::make_shared<MegaListOptions>(QStringList{"a"}));
        const QImage image = picture(list);
        const int c = kRow / 2;
        // The arrows sit 6 pixels from the right edge, at x = 194, one above and one below the
        // row's middle. With c = 10 they are hit at y = 7 and y = 13, and the gap at y = 10 stays
        // white.
        QCOMPARE(pixel(image, 200 - 6, c - 3), QColor(Qt::black));
        QCOMPARE(pixel(image, 200 - 6, c + 3), QColor(Qt::black));
        QCOMPARE(pixel(image, 200 - 6, c), QColor(Qt::white));
        QCOMPARE(pixel(image, 200 - 6, kRow + c - 3), QColor(Qt::white)); // none below the last row
    }

    void dragOverOutline_onlyInColumnZeroOfThatRow()
    {
        MegaListbox list;
        prepare(list, 3);
        list.dragOverRow = 1;
        const QImage image = picture(list);
        const QColor outline(0x3E, 0x54, 0xDE);
        QVERIFY(near(pixel(image, 100, kRow + 1), outline, 40));
        QCOMPARE(pixel(image, 100, 10), QColor(Qt::white));
        // The middle of the row stays white, so the row is outlined and not filled.
        QCOMPARE(pixel(image, 100, kRow + 10), QColor(Qt::white));
    }

    void rowButton_bevelledIsCentredAndFivePixelsInside()
    {
        MegaListbox list;
        prepare(list, 1);
        auto button = std::make_shared<cListButton>();
        button->Beveled = true;
        list.AddButton(button);
        list.onGetButtonCaption = [](int) { return QString(); };
        QCOMPARE(list.getButtonWidthForRow(0), 16); // an empty caption gives a bare 16-pixel button
        const QImage image = picture(list);
        // The button ends 5 pixels before the column's edge: its last pixel is x = 194 and, being
        // 16 wide, its first is 179. The samples at 197 and 174 therefore fall just outside it on
        // either side.
        const int right = 200 - 5 - 1;
        const int top = (kRow - 16) / 2;
        // The rounded outline's middle on the right and the face between top and bottom.
        QVERIFY(near(pixel(image, right, top + 8), QColor(0xA0, 0xA0, 0xA0), 40));
        QVERIFY(near(pixel(image, right - 8, top + 8), QColor(0xEC, 0xEC, 0xEC), 8));
        QCOMPARE(pixel(image, right + 3, top + 8), QColor(Qt::white));
        QCOMPARE(pixel(image, right - 20, top + 8), QColor(Qt::white));
    }

    void scrolledX_reportsTheChangeOnce()
    {
        MegaListbox list;
        list.SetHasHeading(false);
        list.SetRowHeight(kRow);
        fillList(list, {400, 400}, {"a|b"});
        list.resize(200, 100);
        list.show();
        // Painting once before the spy exists keeps anything the first paint emits out of the
        // count.
        picture(list);
        QSignalSpy scrolled(&list, &MegaListbox::scrolledX);
        list.horizontalScrollBar()->setValue(30);
        picture(list);
        // The second grab repaints at an unchanged offset, and that must not emit the signal
        // again.
        picture(list);
        QCOMPARE(scrolled.count(), 1);
        QCOMPARE(scrolled.at(0).at(0).toInt(), 30);
    }
};

QTEST_MAIN(TestMegaListboxPainting)
#include "TestMegaListboxPainting.moc"
