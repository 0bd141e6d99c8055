#include "PaintLog.h"
#include "RenderProbe.h"
#include "ViewerTestSupport.h"
#include "app/SystemFonts.h"

#include "viewer/mGraphics.h"

#include <QPainter>
#include <QtTest>

namespace {

class ProbeDisplay : public cObjectDisplay {
public:
    using cObjectDisplay::dragRectHeight;
    using cObjectDisplay::dragRectWidth;
    using cObjectDisplay::LastX;
    using cObjectDisplay::LastY;
    using cObjectDisplay::pheaderSortDown;
    using cObjectDisplay::pheaderSortUp;
};

const QColor kRowColour(0x11, 0x22, 0x33);
// Where the band's column 0 begins: the columns' edges below lie this far right of their widths' sums.
constexpr int kColumnsLeft = DisplayLayout::ListColumnsLeft;

// Shown offscreen, 800 x 300, list mode with columns of 300 and 150 pixels and 24-pixel rows.
// The owner paints each row's cell in one colour (or the whole control for "marker").
void setUp(ProbeDisplay &display, int count, int height = 300)
{
    display.resize(800, height);
    display.OpenCanvas();
    display.setMode(1);
    display.ListColumns[0].WidthActual = 300;
    display.ListColumns[0].ColumnTag = QStringLiteral("domainName");
    display.SetObjectHeight(24);
    QObject::connect(&display, &cObjectDisplay::DrawObject, &display,
                     [](QPainter *g, const cDisplayObjectRef &item, int x, int y, int w, int h, int, double, bool) {
                         if (nameOf(item) == QLatin1String("marker"))
                             g->fillRect(g->window(), Qt::red);
                         else
                             g->fillRect(QRect(x, y, w, h), kRowColour);
                     });
    for (int i = 0; i < count; ++i)
        display.AddObject(makeItem(QStringLiteral("d%1.com").arg(i), i + 1));
    display.show();
    QVERIFY(QTest::qWaitForWindowExposed(&display));
    display.Resized();
}

QColor paintedAt(ProbeDisplay &display, int x, int y)
{
    display.RefreshDisplay();
    display.repaint();
    return display.BackBuffer().pixelColor(x, y);
}

// The first fully opaque pixel of a picture.
QPoint opaquePixel(const QImage &picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) == 255)
                return {x, y};
    return {-1, -1};
}

QColor rgb(const QColor &colour)
{
    return QColor(colour.red(), colour.green(), colour.blue());
}

} // namespace

class TestObjectDisplayDrawing : public QObject {
    Q_OBJECT

private slots:
    void emptyList_stripesAndBand()
    {
        ProbeDisplay display;
        setUp(display, 0);
        QCOMPARE(paintedAt(display, 600, 30), QColor(0xF3, 0xF6, 0xFA));
        QCOMPARE(paintedAt(display, 600, 22), QColor(0xF3, 0xF6, 0xFA));
        QCOMPARE(paintedAt(display, 600, 50), QColor(0xFF, 0xFF, 0xFF));
        QCOMPARE(paintedAt(display, 600, 75), QColor(0xF3, 0xF6, 0xFA));
        // The band: top line, bottom line, its own gradient right of the columns.
        QCOMPARE(paintedAt(display, 600, 0), QColor(0x40, 0x40, 0x40));
        QCOMPARE(paintedAt(display, 600, 21), QColor(0xA6, 0xA6, 0xA6));
        QCOMPARE(paintedAt(display, 600, 10),
                 mGraphics::GradientColor(10, 21, QColor(0xDC, 0xDC, 0xDC), QColor(0xFF, 0xFF, 0xFF)));
        // Column 0 is the sort column; column 1 keeps the band's gradient.
        QCOMPARE(paintedAt(display, 250, 12),
                 mGraphics::GradientColor(12, 21, QColor(0xAC, 0xAB, 0xB0), QColor(0xE6, 0xE9, 0xEE)));
        QCOMPARE(paintedAt(display, 440, 12),
                 mGraphics::GradientColor(12, 21, QColor(0xDC, 0xDC, 0xDC), QColor(0xFF, 0xFF, 0xFF)));
        // The separator at the right edge of column 0.
        QCOMPARE(paintedAt(display, kColumnsLeft + 300, 10),
                 mGraphics::GradientColor(7, 18, QColor(0xDC, 0xDC, 0xDC), QColor(0xC0, 0xC0, 0xC0)));
    }

    void oneRow_stripesStartWhite()
    {
        ProbeDisplay display;
        setUp(display, 1);
        QCOMPARE(paintedAt(display, 600, 30), kRowColour);
        QCOMPARE(paintedAt(display, 600, 50), QColor(0xFF, 0xFF, 0xFF));
        QCOMPARE(paintedAt(display, 600, 75), QColor(0xF3, 0xF6, 0xFA));
    }

    void pressedHeadings()
    {
        ProbeDisplay display;
        setUp(display, 0);
        display.HeaderDown = 0;
        QCOMPARE(paintedAt(display, 250, 12),
                 mGraphics::GradientColor(12, 21, QColor(0x9C, 0x93, 0xAE), QColor(0xD3, 0xD7, 0xE7)));
        display.HeaderDown = 1;
        QCOMPARE(paintedAt(display, 440, 12),
                 mGraphics::GradientColor(12, 21, QColor(0xCA, 0xCA, 0xCA), QColor(0xEB, 0xEB, 0xEB)));
        display.LightStyleHeaders = false;
        QCOMPARE(paintedAt(display, 440, 12),
                 mGraphics::GradientColor(12, 21, QColor(0xC4, 0xC4, 0xC4), QColor(0x95, 0x95, 0x95)));
        QCOMPARE(paintedAt(display, kColumnsLeft + 450, 10), QColor(0x96, 0x96, 0x96));
        QCOMPARE(paintedAt(display, kColumnsLeft + 451, 10), QColor(0xBB, 0xBB, 0xBB));
    }

    void sortArrow_followsDirection()
    {
        ProbeDisplay display;
        setUp(display, 0);
        const QPoint up = opaquePixel(display.pheaderSortUp);
        QVERIFY(up.x() >= 0);
        QCOMPARE(paintedAt(display, kColumnsLeft + 285 + up.x(), 1 + up.y()), rgb(display.pheaderSortUp.pixelColor(up)));
        display.setColumnSortDirection(0, -1);
        const QPoint down = opaquePixel(display.pheaderSortDown);
        QCOMPARE(paintedAt(display, kColumnsLeft + 285 + down.x(), 1 + down.y()),
                 rgb(display.pheaderSortDown.pixelColor(down)));
    }

    // Headings at the small system font, bold, rendered at this run's ratio: each stays in its
    // own column, a long one shortened; the sorted column's arrow shows beside its text.
    void render_headingsStayInTheirColumns()
    {
        ProbeDisplay display;
        setUp(display, 0);
        display.setColumnCount(2);
        const int widths[] = {260, 90, 120};
        const char *const headings[] = {"MINIMUM", "Registrar Expiration Date", "Rank Of The Site"};
        for (int i = 0; i < 3; ++i) {
            display.ListColumns[i].WidthActual = widths[i];
            display.setHeading(i, QString::fromLatin1(headings[i]));
        }
        display.setHeadingIndex(1);
        display.RefreshDisplay();
        const QImage render = RenderProbe::Render(display, QStringLiteral("viewer-headings"));
        QCOMPARE(display.pheaderSortUp.devicePixelRatio(), qreal(RenderProbe::Ratio()));

        const int H = display.HeaderHeight();
        const auto text = [](QRgb p) { return RenderProbe::Darker(p, 0x40); };
        int L = kColumnsLeft;
        for (int i = 0; i < 3; ++i) {
            const int w = widths[i];
            const QRect column(L, 1, w, H - 1);
            const bool sorted = i == display.HeadingIndex();
            const QRect textArea = sorted ? column.adjusted(0, 0, -15, 0) : column;
            const QRect ink = RenderProbe::Bounds(render, text, textArea);
            QVERIFY2(!ink.isEmpty(), headings[i]);
            QVERIFY2(ink.left() >= L + 5 && ink.right() < textArea.right(), headings[i]);
            QVERIFY2(ink.top() >= 1 && ink.bottom() < H, headings[i]);
            if (sorted) {
                const QRect arrow = RenderProbe::Bounds(render, [](QRgb p) { return RenderProbe::Darker(p, 0x70); },
                                                        QRect(L + w - 15, 1, 15, H - 1));
                QVERIFY(!arrow.isEmpty());
                QVERIFY(arrow.left() > ink.right() + 1);
                QVERIFY(arrow.top() > 1 && arrow.bottom() < H - 1);
            }
            L += w;
        }
        // Capitals as tall as the small system font's, bold: not a size of its own.
        const QRect capitals = RenderProbe::Bounds(render, text, QRect(kColumnsLeft, 1, widths[0], H - 1));
        QImage scratch(1, 1, QImage::Format_ARGB32);
        QPainter measure(&scratch);
        measure.setFont(SystemFonts::SmallSystem(true));
        const int capHeight = measure.fontMetrics().capHeight();
        QVERIFY2(qAbs(capitals.height() - capHeight) <= 1, qPrintable(QString::number(capitals.height())));
    }

    void selectionRectangle()
    {
        ProbeDisplay display;
        setUp(display, 0);
        display.setMode(0);
        display.LastX = 100;
        display.LastY = 100;
        display.dragRectWidth = 50;
        display.dragRectHeight = 60;
        QCOMPARE(paintedAt(display, 50, 60), QColor(0xDD, 0xDD, 0xDD));
        QCOMPARE(paintedAt(display, 99, 99), QColor(0xDD, 0xDD, 0xDD));
        // A third of #AAAAAA over the white background.
        const QColor inside = paintedAt(display, 70, 80);
        QVERIFY(qAbs(inside.red() - 227) <= 1);
        QCOMPARE(paintedAt(display, 70, 80), inside);
        QCOMPARE(paintedAt(display, 101, 80), QColor(0xFF, 0xFF, 0xFF));
        display.dragRectHeight = 0;
        QCOMPARE(paintedAt(display, 50, 60), QColor(0xFF, 0xFF, 0xFF));
    }

    void changesWhileHidden_showWhenShown()
    {
        ProbeDisplay display;
        setUp(display, 1);
        display.hide();
        display.NoUpdate = true;
        display.AddObject(makeItem("d1.com"));
        display.NoUpdate = false;
        display.RefreshDisplay();
        display.RefreshObject(display.GetObject(0));
        display.show();
        // Nothing asks for a repaint: showing the control alone must bring the picture up to date.
        const auto shown = [&display](int x, int y) {
            display.repaint();
            return display.BackBuffer().pixelColor(x, y);
        };
        QTRY_COMPARE(shown(600, 50), kRowColour);
        QCOMPARE(shown(600, 75), QColor(0xF3, 0xF6, 0xFA));
    }

    void noUpdate_drawsNothing()
    {
        ProbeDisplay display;
        setUp(display, 1);
        QCOMPARE(paintedAt(display, 600, 30), kRowColour);
        display.NoUpdate = true;
        display.BackgroundColor = Qt::blue;
        display.GetObject(0)->y = 500;
        QCOMPARE(paintedAt(display, 600, 30), kRowColour);
    }

    void iconMode_startsAtTheFirstVisibleRow()
    {
        ProbeDisplay display;
        setUp(display, 30);
        display.resize(400, 300);
        display.setMode(0);
        display.AdjustObjectSize(90, 150);
        QCOMPARE(display.IconColumns(), 4);
        display.ScrollY = 400;
        EventLog log(display);
        log.logDraws = true;
        paintedAt(display, 0, 0);
        QCOMPARE(log.events.first(), QStringLiteral("DrawObject d8.com 8 1.0 growing"));
        QCOMPARE(display.ObjectWidth, 90);
        // No band in icon mode: the top rows show the background.
        display.ScrollY = 0;
        QCOMPARE(paintedAt(display, 395, 0), QColor(0xFF, 0xFF, 0xFF));
    }

    // The owner hears of the items in view together, before it draws them one by one.
    void drawingObjects_namesTheItemsDrawnBeforeTheyAre_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("list") << 1;
        QTest::newRow("icons") << 0;
    }
    void drawingObjects_namesTheItemsDrawnBeforeTheyAre()
    {
        QFETCH(int, mode);
        ProbeDisplay display;
        setUp(display, 40);
        if (mode == 0) {
            display.setMode(0);
            display.AdjustObjectSize(90, 150);
        }
        display.ScrollY = 400;
        QStringList announced;
        QStringList drawn;
        connect(&display, &cObjectDisplay::DrawingObjects, this,
                [&](QPainter *, const QList<cDisplayObjectRef> &items) {
                    QVERIFY(drawn.isEmpty());
                    announced = namesOf(items);
                });
        connect(&display, &cObjectDisplay::DrawObject, this,
                [&](QPainter *, const cDisplayObjectRef &item, int, int, int, int, int, double, bool) {
                    drawn << nameOf(item);
                });
        paintedAt(display, 0, 0);
        QVERIFY(!drawn.isEmpty());
        QCOMPARE(announced, drawn);
    }

    void walk_drawsTheRowAtTheBottomEdge()
    {
        ProbeDisplay display;
        setUp(display, 20, 310);
        EventLog log(display);
        log.logDraws = true;
        paintedAt(display, 0, 0);
        // Row 12 starts exactly at the bottom edge (22 + 12 * 24 = 310) and is still drawn.
        QCOMPARE(log.events.last(), QStringLiteral("DrawObject d12.com 12 1.0 growing"));
        QCOMPARE(log.events.size(), 13);
    }

    void refreshObject_redrawsBandOverCutRow()
    {
        ProbeDisplay display;
        setUp(display, 0);
        for (int i = 0; i < 6; ++i)
            display.AddObject(makeItem("marker"));
        display.ScrollY = 30; // row 0 (22 .. 46) is cut by the top edge
        paintedAt(display, 0, 0);
        display.RefreshObject(display.GetObject(3));
        QCOMPARE(display.BackBuffer().pixelColor(600, 10), QColor(Qt::red));
        display.RefreshObject(display.GetObject(0));
        QCOMPARE(display.BackBuffer().pixelColor(600, 10),
                 mGraphics::GradientColor(10, 21, QColor(0xDC, 0xDC, 0xDC), QColor(0xFF, 0xFF, 0xFF)));
        // Row 1 (46 .. 70) is drawn from 16, under the band's lower edge, and is covered by it too.
        display.RefreshObject(display.GetObject(1));
        QCOMPARE(display.BackBuffer().pixelColor(600, 18),
                 mGraphics::GradientColor(18, 21, QColor(0xDC, 0xDC, 0xDC), QColor(0xFF, 0xFF, 0xFF)));
        // Nothing is drawn for an item that is not in the display.
        display.RefreshObject(nullptr);
        display.InvalidateRow(6);
        display.RefreshObject(makeItem("marker"));
        QCOMPARE(display.BackBuffer().pixelColor(600, 10),
                 mGraphics::GradientColor(10, 21, QColor(0xDC, 0xDC, 0xDC), QColor(0xFF, 0xFF, 0xFF)));
    }

    void animateRow_onlyWhollyInView()
    {
        ProbeDisplay display;
        setUp(display, 20);
        int animations = 0;
        connect(&display, &cObjectDisplay::DrawAnimation, &display,
                [&animations](QPainter *, const cDisplayObjectRef &) { ++animations; });
        paintedAt(display, 0, 0);
        const cDisplayObjectRef visible = display.GetObject(2);
        visible->State = 3;
        display.AnimateRow(visible);
        QCOMPARE(animations, 1);
        QCOMPARE(visible->State, 3);
        display.AnimateRow(display.GetObject(11)); // 286 .. 310, cut by the bottom edge
        QCOMPARE(animations, 1);
        // The paint pass animates every drawn item whose State is above 0.
        paintedAt(display, 0, 0);
        QCOMPARE(animations, 2);
    }

    // An item scrolled out of view is not drawn again: it has no pixel on the control.
    void refreshObject_drawsOnlyAnItemInView()
    {
        ProbeDisplay display;
        setUp(display, 20); // rows 0 to 11 show, 12 and on lie below the bottom edge
        paintedAt(display, 0, 0);
        EventLog log(display);
        log.logDraws = true;
        display.RefreshObject(display.GetObject(15));
        display.RefreshObject(display.GetObject(11));
        display.ScrollY = 100;
        display.RefreshObject(display.GetObject(0));
        display.RefreshObject(display.GetObject(15));
        QCOMPARE(log.events, QStringList({"DrawObject d11.com 11 1.0 growing", "DrawObject d15.com 15 1.0 growing"}));
    }

    // Items drawn again one by one in one turn of the event loop show with one paint of their
    // rows alone, the row drawn twice once.
    void refreshObject_drawingsShowTogetherWithOnePaint()
    {
        ProbeDisplay display;
        setUp(display, 20);
        paintedAt(display, 0, 0);
        QApplication::processEvents();
        const auto row = [&](int index) { return QRect(0, display.GetObject(index)->y, 800, 24); };

        PaintLog paints(display);
        display.RefreshObject(display.GetObject(2));
        display.RefreshObject(display.GetObject(5));
        display.RefreshObject(display.GetObject(2));
        QVERIFY(paints.regions.isEmpty());
        QApplication::processEvents();
        QCOMPARE(paints.regions, QList<QRegion>({QRegion(row(2)) + row(5)}));
    }

    // A step of an animation of many items draws the items wholly in view, all in one drawing,
    // and shows the area it names with one paint.
    void animateRows_drawsTheItemsInViewAndShowsTheirAreaOnce()
    {
        ProbeDisplay display;
        setUp(display, 20);
        paintedAt(display, 0, 0);
        QApplication::processEvents();
        const auto top = [&](int index) { return display.GetObject(index)->y + 4; };
        QStringList animated;
        connect(&display, &cObjectDisplay::DrawAnimation, &display,
                [&animated](QPainter *g, const cDisplayObjectRef &item) {
                    animated << nameOf(item);
                    g->fillRect(QRect(30, item->y + 4, 16, 16), Qt::green);
                });

        PaintLog paints(display);
        QList<cDisplayObjectRef> items;
        for (const int index : {1, 3, 11, 15}) // 11 is cut by the bottom edge, 15 below it
            items << display.GetObject(index);
        const QRegion squares = QRegion(30, top(1), 16, 16) + QRect(30, top(3), 16, 16);
        display.AnimateRows(items, squares);
        QCOMPARE(animated, QStringList({"d1.com", "d3.com"}));
        QVERIFY(paints.regions.isEmpty());
        QApplication::processEvents();
        QCOMPARE(paints.regions, QList<QRegion>({squares}));
        QCOMPARE(display.BackBuffer().pixelColor(QPoint(38, top(3) + 8) * display.devicePixelRatioF()),
                 QColor(Qt::green));
    }

    void changeObjectDetails_mergesAndKeepsIdentity()
    {
        ProbeDisplay display;
        setUp(display, 3);
        const cDisplayObjectRef shown = display.GetObject(1);
        shown->AddProperty("owner", "Ann");
        shown->Selected = true;
        const cDisplayObjectRef update = std::make_shared<cDisplayObject>();
        update->AddProperty("DomainName", "renamed.com");
        update->AddProperty("status", "ok");
        display.ChangeObjectDetails(3, update);
        display.ChangeObjectDetails(1, nullptr);
        QCOMPARE(shown->GetProperty("domainName").toString(), QStringLiteral("d1.com"));
        display.ChangeObjectDetails(1, update);
        QCOMPARE(display.GetObject(1), shown);
        QCOMPARE(shown->GetProperty("domainName").toString(), QStringLiteral("renamed.com"));
        QCOMPARE(shown->GetProperty("status").toString(), QStringLiteral("ok"));
        QCOMPARE(shown->GetProperty("owner").toString(), QStringLiteral("Ann"));
        QVERIFY(shown->Selected);
    }
};

QTEST_MAIN(TestObjectDisplayDrawing)
#include "TestObjectDisplayDrawing.moc"
