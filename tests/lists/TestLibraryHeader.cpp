/*
 * Tests how a resizable header bar places its title, follows the mouse and paints itself. A probe
 * subclass opens the mouse handlers, so presses, moves and drags are fed in as plain coordinates,
 * and a shared helper gives most tests the same 200 pixel bar. Geometry is checked through return
 * values, the widget's width, its cursor and the emitted width changes; painting is checked by
 * rendering into an image and reading pixels. Each test builds its own header, so no state passes
 * between them.
 */
#include "lists/cLibraryHeader.h"

#include "RenderProbe.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Makes the mouse handlers callable from the tests, which pass x and y directly, even points below
// the widget, without building or delivering mouse events.
class HeaderProbe : public cLibraryHeader {
public:
    using cLibraryHeader::MouseDown;
    using cLibraryHeader::MouseDrag;
    using cLibraryHeader::MouseMove;
};

// The main window's header: 17 high, resizable between 150 and 350.
void makeSourceHeader(HeaderProbe &header, int width)
{
    // One row taller than the band: the bottom line is painted on row HeaderHeight, here 17, which
    // is the last row of a widget 18 high.
    header.resize(width, 18);
    header.HeaderHeight = 17;
    header.HeaderText = QStringLiteral("Source");
    header.Resizeable = true;
    header.MinimumResize = 150;
    header.MaximumResize = 350;
}

// Compares red, green and blue only; the mask drops the alpha byte. One matching pixel anywhere in
// the image is enough.
bool hasColour(const QImage &image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
    return false;
}

} // namespace

class TestLibraryHeader : public QObject {
    Q_OBJECT
private slots:
    // Half the space left over, rounded down, with a floor of 2: (88 - 40) / 2 = 24, and 49 / 2
    // also gives 24. A text as wide as the bar would start at 0 and one of 200 at -56, so both are
    // held at 2.
    void titleX_centredButNeverCloserThan2_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("textWidth");
        QTest::addColumn<int>("x");
        QTest::newRow("centred") << 88 << 40 << 24;
        QTest::newRow("odd remainder drops the half") << 89 << 40 << 24;
        QTest::newRow("as wide as the bar") << 88 << 88 << 2;
        QTest::newRow("wider than the bar") << 88 << 200 << 2;
    }
    void titleX_centredButNeverCloserThan2()
    {
        QFETCH(int, width);
        QFETCH(int, textWidth);
        QFETCH(int, x);
        QCOMPARE(cLibraryHeader::TitleX(width, textWidth), x);
    }

    void drag_staysStrictlyBetweenTheBounds_andSumsToTheChange()
    {
        HeaderProbe header;
        makeSourceHeader(header, 200);
        QList<int> steps;
        connect(&header, &cLibraryHeader::Resized, this, [&](int delta) { steps << delta; });
        // The press at 195 is the point the first drag is measured from: 145 asks for 200 - 50 =
        // 150, the minimum itself, which is refused.
        QVERIFY(header.MouseDown(195, 5));
        header.MouseDrag(145, 5); // 150: not allowed
        QCOMPARE(header.width(), 200);
        header.MouseDrag(146, 5); // 151
        QCOMPARE(header.width(), 151);
        // A refused drag moves neither the width nor the reference point. The last accepted
        // position is still 146, so 500 asks for 151 + 354 = 505, and the next drag to 344 asks
        // for 151 + 198 = 349.
        header.MouseDrag(500, 5); // measured from the last accepted position: 505, ignored
        QCOMPARE(header.width(), 151);
        header.MouseDrag(344, 5); // 349
        QCOMPARE(header.width(), 349);
        header.MouseDrag(345, 5); // 350: not allowed
        QCOMPARE(header.width(), 349);
        int sum = 0;
        for (int step : steps)
            sum += step;
        QCOMPARE(sum, 349 - 200);
        // Only accepted drags emit Resized, each with its own change and not the total since the
        // press; the three refused ones emit nothing, not even a zero.
        QCOMPARE(steps, (QList<int>{-49, 198}));
    }

    // With a width of 200 the grip begins at x = 188 and includes row 17 but not row 0. Under the
    // band only the right edge takes a press, from x = 197 on.
    void press_takenOnTheGripOrThePressEdgeOnly_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("taken");
        QTest::newRow("grip") << 190 << 10 << true;
        QTest::newRow("grip left end") << 188 << 17 << true;
        QTest::newRow("above the grip") << 190 << 0 << false;
        QTest::newRow("below the band, on the press edge") << 197 << 30 << true;
        QTest::newRow("below the band, off the edge") << 196 << 30 << false;
        QTest::newRow("title") << 100 << 10 << false;
    }
    void press_takenOnTheGripOrThePressEdgeOnly()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(bool, taken);
        HeaderProbe header;
        makeSourceHeader(header, 200);
        header.Resizeable = false; // the grip works whether drawn or not
        QCOMPARE(header.MouseDown(x, y), taken);
    }

    void cursor_overGripAndPointerEdge()
    {
        HeaderProbe header;
        makeSourceHeader(header, 200);
        header.Resizeable = false;
        header.MouseMove(190, 10);
        QCOMPARE(header.cursor().shape(), Qt::SplitHCursor);
        header.MouseMove(100, 10);
        QCOMPARE(header.cursor().shape(), Qt::ArrowCursor);
        // The pointer edge is a pixel narrower than the press edge: below the band the cursor
        // changes from x = 198, while a press is already taken at 197.
        header.MouseMove(198, 40);
        QCOMPARE(header.cursor().shape(), Qt::SplitHCursor);
        header.MouseMove(197, 40);
        QCOMPARE(header.cursor().shape(), Qt::ArrowCursor);
    }

    void painting_titleColoursAndGrip()
    {
        HeaderProbe header;
        makeSourceHeader(header, 200);
        QImage shot(200, 18, QImage::Format_RGB32);
        header.render(&shot);
        QCOMPARE(shot.pixel(100, 0), qRgb(0x41, 0x41, 0x41));
        QCOMPARE(shot.pixel(100, 1), qRgb(0xE9, 0xE9, 0xE9));
        QCOMPARE(shot.pixel(100, 17), qRgb(0x66, 0x66, 0x66));
        QCOMPARE(shot.pixel(189, 8), qRgb(0x55, 0x55, 0x55));
        QCOMPARE(shot.pixel(190, 8), qRgb(0xDC, 0xDC, 0xDC));
        QVERIFY(hasColour(shot, qRgb(0, 0, 0)));

        header.setEnabled(false);
        // The second render goes over the same image, so black is gone only if it covers the title
        // drawn by the first.
        header.render(&shot);
        QVERIFY(!hasColour(shot, qRgb(0, 0, 0)));
        QVERIFY(hasColour(shot, qRgb(0x8F, 0x8F, 0x8F)));

        header.Resizeable = false;
        header.render(&shot);
        QVERIFY(shot.pixel(189, 8) != qRgb(0x55, 0x55, 0x55));
    }

    // Rendered at this run's ratio, the title and its light copy stay between the band's top and
    // bottom lines, descenders included, and the bottom line runs unbroken under it.
    void render_titleStaysBetweenTheLines_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("headerHeight");
        QTest::newRow("the main window's header") << QStringLiteral("Source") << 17;
        QTest::newRow("descenders") << QStringLiteral("Groups, jpqy") << 17;
        QTest::newRow("a taller band") << QStringLiteral("Groups, jpqy") << 24;
    }

    void render_titleStaysBetweenTheLines()
    {
        QFETCH(QString, title);
        QFETCH(int, headerHeight);
        HeaderProbe header;
        makeSourceHeader(header, 200);
        header.resize(200, headerHeight + 1);
        header.HeaderHeight = headerHeight;
        header.HeaderText = title;
        header.show();
        // The data tag goes into the render's name, so each row of the table has its own.
        const QImage render = RenderProbe::Render(header, QStringLiteral("library-header-") + QTest::currentDataTag());

        // The title's black, and its light copy, which differs from the band's grey at each row.
        const QRect ink = RenderProbe::Bounds(render, [](QRgb p) { return RenderProbe::Darker(p, 0x40); },
                                              QRect(0, 0, 200 - cLibraryHeader::kGripWidth, headerHeight + 1));
        QVERIFY(!ink.isEmpty());
        // For a band of 17 the title must stay within rows 1 to 15, which leaves row 16 clear
        // above the bottom line on row 17.
        QVERIFY2(ink.top() >= 1 && ink.bottom() <= headerHeight - 2, qPrintable(QString::number(ink.bottom())));
        const QRgb bottomLine = qRgb(0x66, 0x66, 0x66);
        // Searches the bottom row for pixels that are not the line's colour; empty bounds mean the
        // line is whole across all 200 columns, grip included.
        QVERIFY(RenderProbe::Bounds(render, [bottomLine](QRgb p) { return RenderProbe::Differs(p, bottomLine, 0); },
                                    QRect(0, headerHeight, 200, 1))
                    .isEmpty());
    }

    void painting_bandOfNoHeightAndLongTitle()
    {
        HeaderProbe header;
        header.resize(30, 18);
        header.HeaderText = QStringLiteral("A title far wider than the bar can hold");
        QImage shot(30, 18, QImage::Format_RGB32);
        header.render(&shot); // height 0 and a title to condense: drawn without failing
        // With a band height of 0 the bottom line falls on row 0, so its 0x66 grey is expected
        // where a taller band shows the 0x41 top line.
        QCOMPARE(shot.pixel(22, 0), qRgb(0x66, 0x66, 0x66)); // right of the condensed title
    }
};

// Supplies main(), which runs the private slots as tests, once for each row where a matching _data
// slot exists. The moc include below is needed because the Q_OBJECT class is defined in a source
// file.
QTEST_MAIN(TestLibraryHeader)
#include "TestLibraryHeader.moc"
