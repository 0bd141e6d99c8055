/*
 * Checks where windows are placed on a screen, first as plain rectangle arithmetic and then on
 * widgets. FitFrame() takes a wanted frame, a minimum size and an area and returns the frame to
 * use, while AreaOf() picks the area for a frame from a list of screens. CentreOn() is tested on
 * windows that are not shown, so no title bar or border from the window system enters the numbers.
 */
#include "windowing/WindowPlacement.h"

#include <QtTest>

using namespace WindowPlacement;

class TestWindowPlacement : public QObject {
    Q_OBJECT
private slots:
    // The rows follow one rule: a frame that fits keeps its size and is moved in if it sticks out,
    // a larger one is cut to the area, and no side is cut below the minimum. The top-left corner
    // stays on the area even when the rest cannot.
    void fitFrame_keepsTheTitleBarOnTheArea_data()
    {
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("placed");
        const QRect laptop(0, 0, 1440, 870);
        // A 1440x900 screen at a scale factor of 2, below a 30-pixel top panel.
        const QRect doubled(0, 15, 720, 435);
        QTest::newRow("fits centred: kept") << QRect(198, 160, 1043, 550) << QSize(851, 470) << laptop
                                            << QRect(198, 160, 1043, 550);
        QTest::newRow("fits against the edges: kept") << QRect(0, 0, 1440, 870) << QSize(851, 470) << laptop
                                                      << QRect(0, 0, 1440, 870);
        QTest::newRow("wider, centred: cut to the width") << QRect(-121, 100, 1043, 300) << QSize(300, 200)
                                                          << QRect(0, 0, 800, 600) << QRect(0, 100, 800, 300);
        QTest::newRow("taller, centred: cut to the height") << QRect(100, -60, 400, 720) << QSize(300, 200)
                                                            << QRect(0, 0, 800, 600) << QRect(100, 0, 400, 600);
        QTest::newRow("both, centred: the whole area") << QRect(-162, -33, 1043, 600) << QSize(500, 300)
                                                       << QRect(0, 15, 720, 500) << QRect(0, 15, 720, 500);
        // The minimum of 851 x 470 exceeds the area of 720 x 435 both ways, so the size stops at
        // the minimum. The frame starts at the area's corner 0, 15 and runs over at the right and
        // bottom.
        QTest::newRow("minimum wider and taller: kept, at the top-left") << QRect(-162, -50, 1043, 600)
                                                                         << QSize(851, 470) << doubled
                                                                         << QRect(0, 15, 851, 470);
        // The sides are treated separately: the width may shrink to the area's 720, as the minimum
        // is 500, but the height stops at 470 although the area has 435.
        QTest::newRow("minimum taller only: cut in width, at the top") << QRect(-100, -50, 1043, 600)
                                                                       << QSize(500, 470) << doubled
                                                                       << QRect(0, 15, 720, 470);
        QTest::newRow("stored on a larger screen: fitted") << QRect(900, 500, 1200, 700) << QSize(851, 470)
                                                           << QRect(0, 0, 960, 540) << QRect(0, 0, 960, 540);
        // The right edge would be at 1600, 160 beyond the area's 1440, so x goes from 1000 to 840
        // and the size is kept.
        QTest::newRow("fits in size, hanging off the right: moved in")
            << QRect(1000, 100, 600, 400) << QSize(300, 200) << laptop << QRect(840, 100, 600, 400);
        QTest::newRow("fits in size, title bar above the top: moved down")
            << QRect(100, -40, 600, 400) << QSize(300, 200) << laptop << QRect(100, 0, 600, 400);
        QTest::newRow("offset screen, fits: kept") << QRect(1600, -300, 800, 500) << QSize(400, 300)
                                                   << QRect(1440, -400, 1280, 1024) << QRect(1600, -300, 800, 500);
        QTest::newRow("offset screen, wider and taller: its own area")
            << QRect(1300, -500, 1400, 1200) << QSize(400, 300) << QRect(1440, -400, 1280, 1024)
            << QRect(1440, -400, 1280, 1024);
        QTest::newRow("offset screen, minimum larger: at its top-left")
            << QRect(1300, -500, 1400, 1200) << QSize(1300, 1100) << QRect(1440, -400, 1280, 1024)
            << QRect(1440, -400, 1300, 1100);
        // An empty area means that there is nothing to fit to, and the frame comes back unchanged,
        // negative position included.
        QTest::newRow("no area known: kept") << QRect(-50, -50, 400, 300) << QSize(100, 100) << QRect()
                                             << QRect(-50, -50, 400, 300);
    }

    void fitFrame_keepsTheTitleBarOnTheArea()
    {
        QFETCH(QRect, wanted);
        QFETCH(QSize, minimum);
        QFETCH(QRect, available);
        QFETCH(QRect, placed);
        QCOMPARE(FitFrame(wanted, minimum, available), placed);
    }

    // The second screen starts at x 1440 and y -400. A frame from x 1300 to 2100 has 140 columns
    // on the first screen and 660 on the second. A frame that touches neither gets the area passed
    // as the primary one.
    void areaOf_isTheScreenHoldingMostOfTheFrame_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("area");
        QTest::newRow("on the left screen") << QRect(100, 100, 400, 300) << QRect(0, 0, 1440, 900);
        QTest::newRow("mostly on the right screen") << QRect(1300, 100, 800, 300) << QRect(1440, -400, 1280, 1024);
        QTest::newRow("on no screen: the primary") << QRect(5000, 5000, 400, 300) << QRect(0, 0, 1440, 900);
    }

    void areaOf_isTheScreenHoldingMostOfTheFrame()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, area);
        const QList<QRect> screens{QRect(0, 0, 1440, 900), QRect(1440, -400, 1280, 1024)};
        QCOMPARE(AreaOf(frame, screens, screens.first()), area);
    }

    // The first half has room to shrink from 1043 x 600 to the whole area of 720 x 450, as the
    // minimum is 500 x 350. In the second the minimum of 851 x 470 is larger than the area, so the
    // window keeps that size at the area's top-left corner.
    void place_shrinksAWindowToTheAreaDownToItsMinimum()
    {
        QWidget window;
        window.setMinimumSize(500, 350);
        window.resize(1043, 600);
        const QRect area(20, 30, 720, 450);
        CentreOn(&window, area);
        QCOMPARE(window.frameGeometry(), QRect(20, 30, 720, 450));

        window.setMinimumSize(851, 470);
        // The first CentreOn() has shrunk the window, so the large size is set again before the
        // second.
        window.resize(1043, 600);
        CentreOn(&window, area);
        QCOMPARE(window.frameGeometry(), QRect(20, 30, 851, 470));
    }

    // The space left over is halved on both axes: (1440 - 400) / 2 is 520 and (900 - 300) / 2 is
    // 300.
    void place_leavesAWindowThatFitsCentred()
    {
        QWidget window;
        window.resize(400, 300);
        CentreOn(&window, QRect(0, 0, 1440, 900));
        QCOMPARE(window.frameGeometry(), QRect(520, 300, 400, 300));
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "TestWindowPlacement.moc"
