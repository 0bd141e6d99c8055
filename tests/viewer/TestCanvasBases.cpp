/*
 * Drives a small subclass of the double-click canvas through opening, painting, resizing and mouse
 * input, then compares what its overridden hooks counted or logged. The subclass also supplies the
 * clock and the double-click interval, so timing cases run without waiting and give the same
 * result on any desktop. Click tests feed releases straight in or send simulated mouse events to a
 * shown window, while the painting test repaints a shown window and reads its retained picture.
 */
#include "viewer/DoubleClickCanvas.h"

#include <QPainter>
#include <QtTest>

namespace {

// Records what the canvas bases raise, with a clock the test moves.
class RecordingCanvas : public DoubleClickCanvas {
public:
    // Presses, releases and double clicks share one list, so a test can check their order as well
    // as their number.
    QStringList events;
    // Starts far from zero because a last-click time of 0 must look long past: at 1000050 it is
    // well over 500 old, whereas a clock starting at 0 would make it a recent click.
    qint64 now = 1000000;
    int paints = 0;
    int sizeChanges = 0;
    int aboutToChange = 0;
    int opens = 0;

    using DoubleClickCanvas::lastClickTicks;

    // Hands a release to the base without a press, a window or real input, so such tests log no
    // "down".
    void release(int x, int y) { Release(x, y); }

protected:
    void Open() override { ++opens; }
    void Paint(QPainter &g) override
    {
        ++paints;
        g.fillRect(rect(), Qt::green);
    }
    void BufferSizeChanged() override { ++sizeChanges; }
    void AboutToUpdateBufferSize() override { ++aboutToChange; }
    void MouseDown(int x, int y) override { events << QStringLiteral("down %1,%2").arg(x).arg(y); }
    void MouseUp(int x, int y) override { events << QStringLiteral("up %1,%2").arg(x).arg(y); }
    void doDoubleClick(int x, int y) override { events << QStringLiteral("double %1,%2").arg(x).arg(y); }
    qint64 Ticks() const override { return now; }
    int DoubleClickInterval() const override { return 500; }
};

} // namespace

class TestCanvasBases : public QObject {
    Q_OBJECT

private slots:
    void painting_onlyWhenAllowed()
    {
        RecordingCanvas canvas;
        canvas.resize(40, 30);
        canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));
        QCOMPARE(canvas.opens, 1);
        // The number of paints on first showing may differ between window systems, so later checks
        // count from this figure.
        const int paints = canvas.paints;
        QVERIFY(paints >= 1);
        QCOMPARE(canvas.sizeChanges, 1);

        // Without Redraw the retained picture is shown again, not painted anew.
        canvas.repaint();
        QCOMPARE(canvas.paints, paints);
        canvas.Redraw();
        canvas.repaint();
        QCOMPARE(canvas.paints, paints + 1);

        // While this is set, neither the resize nor the Redraw reaches the hooks; both stay
        // pending.
        canvas.CV_NoUpdate = true;
        canvas.resize(60, 30);
        canvas.Redraw();
        canvas.repaint();
        QCOMPARE(canvas.paints, paints + 1);
        QCOMPARE(canvas.sizeChanges, 1);

        // One repaint now makes up for both pending requests, with one paint and one size change.
        // The two size hooks stay paired, each having run for the first size and for this one.
        canvas.CV_NoUpdate = false;
        canvas.repaint();
        QCOMPARE(canvas.paints, paints + 2);
        QCOMPARE(canvas.sizeChanges, 2);
        QCOMPARE(canvas.aboutToChange, 2);
        canvas.repaint();
        QCOMPARE(canvas.sizeChanges, 2);
        // The buffer is measured in device pixels: at a ratio of 2 it is 120 by 60.
        QCOMPARE(canvas.BackBuffer().size(), QSize(60, 30) * canvas.devicePixelRatioF());
        QCOMPARE(canvas.BackBuffer().pixelColor(5, 5), QColor(Qt::green));
    }

    void openRunsOnce()
    {
        RecordingCanvas canvas;
        canvas.OpenCanvas();
        canvas.OpenCanvas();
        canvas.show();
        QCOMPARE(canvas.opens, 1);
    }

    // The first release is at 100,100. Up to 5 pixels on each axis and up to 500 ticks still
    // count, both limits included.
    void doubleClick_tolerance_data()
    {
        QTest::addColumn<QPoint>("second");
        QTest::addColumn<qint64>("delay");
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("same spot") << QPoint(100, 100) << qint64(100) << true;
        QTest::newRow("5 pixels both axes") << QPoint(105, 95) << qint64(100) << true;
        QTest::newRow("6 pixels across") << QPoint(106, 100) << qint64(100) << false;
        QTest::newRow("6 pixels down") << QPoint(100, 106) << qint64(100) << false;
        QTest::newRow("exactly the interval") << QPoint(100, 100) << qint64(500) << true;
        QTest::newRow("past the interval") << QPoint(100, 100) << qint64(501) << false;
    }
    void doubleClick_tolerance()
    {
        QFETCH(QPoint, second);
        QFETCH(qint64, delay);
        QFETCH(bool, doubleClick);
        RecordingCanvas canvas;
        canvas.release(100, 100);
        canvas.now += delay;
        // Drops the first release's "up", so the first entry left belongs to the second release.
        canvas.events.clear();
        canvas.release(second.x(), second.y());
        QCOMPARE(canvas.events.first().startsWith(QLatin1String("double")), doubleClick);
        QCOMPARE(canvas.events.last(), QStringLiteral("up %1,%2").arg(second.x()).arg(second.y()));
    }

    // A release that completes a double click still counts as the first half of the next, so the
    // third release pairs with the second.
    void threeQuickReleases_raiseTwoDoubleClicks()
    {
        RecordingCanvas canvas;
        for (int k = 0; k < 3; ++k) {
            canvas.release(10, 10);
            canvas.now += 50;
        }
        QCOMPARE(canvas.events, (QStringList{"up 10,10", "double 10,10", "up 10,10", "double 10,10", "up 10,10"}));
    }

    void clearedLastClick_preventsDoubleClick()
    {
        RecordingCanvas canvas;
        canvas.release(10, 10);
        canvas.lastClickTicks = 0;
        canvas.now += 50;
        canvas.release(10, 10);
        QVERIFY(!canvas.events.contains(QStringLiteral("double 10,10")));
    }

    void contextualClick_deliversPressOnly()
    {
        RecordingCanvas canvas;
        canvas.resize(200, 200);
        canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));
        QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(20, 20));
        canvas.now += 50;
        QTest::mousePress(&canvas, Qt::RightButton, {}, QPoint(20, 20));
        QTest::mouseRelease(&canvas, Qt::RightButton, {}, QPoint(20, 20));
        QCOMPARE(canvas.events, (QStringList{"down 20,20", "up 20,20", "down 20,20"}));
        // The next click measures its interval from the last release before the contextual one.
        canvas.now += 50;
        // This click is 100 ticks and one pixel per axis from the first release, so it is a double
        // click although a right click came between.
        QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(21, 21));
        QCOMPARE(canvas.events.mid(3), (QStringList{"down 21,21", "double 21,21", "up 21,21"}));
    }
};

QTEST_MAIN(TestCanvasBases)
#include "TestCanvasBases.moc"
