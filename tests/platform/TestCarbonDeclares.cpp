/*
 * Checks how a window grows or shrinks around a fixed point, first as plain arithmetic and then on
 * a real widget. PlanResize takes a frame, a content position and size deltas and must give the
 * new frame and content position, while SmoothResize takes a target content size and must bring
 * the shown window to it. The two differ on an unknown anchor: the plan leaves the frame as it
 * was, but the window still gets its new size.
 */
#include "platform/CarbonDeclares.h"
#include "platform/RuntimeException.h"

#include <QWidget>
#include <QtTest>

using CarbonDeclares::PlanResize;

class TestCarbonDeclares : public QObject {
    Q_OBJECT

private slots:
    void versionTests_takeTheModernPaths()
    {
        QVERIFY(CarbonDeclares::IsTiger());
        QVERIFY(CarbonDeclares::IsLeopard());
    }

    void plan_keepsTheAnchoredPoint_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("dW");
        QTest::addColumn<int>("dH");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("content");
        // Frame (left 100, top 78, 200 by 172), content at (100, 100).
        QTest::newRow("0 top-left") << 0 << 40 << 20 << QRect(100, 78, 240, 192) << QPoint(100, 100);
        QTest::newRow("1 top-right") << 1 << 40 << 20 << QRect(60, 78, 240, 192) << QPoint(60, 100);
        QTest::newRow("2 bottom-left") << 2 << 40 << 20 << QRect(100, 58, 240, 192) << QPoint(100, 80);
        QTest::newRow("3 bottom-right") << 3 << 40 << 20 << QRect(60, 58, 240, 192) << QPoint(60, 80);
        // An odd delta cannot be split evenly: of the 41 pixels, 21 go to the left (100 becomes
        // 79) and 20 to the right. The content moves by the same 21.
        QTest::newRow("4 top centre, odd delta") << 4 << 41 << 20 << QRect(79, 78, 241, 192) << QPoint(79, 100);
        QTest::newRow("5 left middle") << 5 << 40 << 20 << QRect(100, 68, 240, 192) << QPoint(100, 90);
        QTest::newRow("6 bottom centre") << 6 << 40 << 20 << QRect(80, 58, 240, 192) << QPoint(80, 80);
        QTest::newRow("7 right middle") << 7 << 40 << 20 << QRect(60, 68, 240, 192) << QPoint(60, 90);
        // Negative deltas pull the free edge inwards: the left edge goes to 100 + 30 = 130, and
        // 130 + 170 keeps the right edge at 300.
        QTest::newRow("1 shrinking") << 1 << -30 << -10 << QRect(130, 78, 170, 162) << QPoint(130, 100);
        QTest::newRow("same size") << 3 << 0 << 0 << QRect(100, 78, 200, 172) << QPoint(100, 100);
        QTest::newRow("unknown anchor") << 9 << 40 << 20 << QRect(100, 78, 200, 172) << QPoint(100, 100);
    }
    void plan_keepsTheAnchoredPoint()
    {
        QFETCH(int, anchor);
        QFETCH(int, dW);
        QFETCH(int, dH);
        QFETCH(QRect, frame);
        QFETCH(QPoint, content);
        const CarbonDeclares::ResizePlan plan = PlanResize(QRect(100, 78, 200, 172), QPoint(100, 100), dW, dH, anchor);
        QCOMPARE(plan.frame, frame);
        QCOMPARE(plan.content, content);
    }

    void smoothResize_endsAtTheRequestedSize_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("bottom-right") << 3 << QRect(60, 80, 240, 170);
        QTest::newRow("top-left") << 0 << QRect(100, 100, 240, 170);
        QTest::newRow("unknown anchor grows from the top-left") << 12 << QRect(100, 100, 240, 170);
    }
    void smoothResize_endsAtTheRequestedSize()
    {
        QFETCH(int, anchor);
        QFETCH(QRect, expected);
        QWidget window;
        window.setGeometry(100, 100, 200, 150);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // move() places a window by its frame, while the expected values are for geometry(), which
        // leaves the frame out. Taking off this offset puts the content itself at (100, 100),
        // whatever decoration the window has.
        const QPoint frameOffset = window.geometry().topLeft() - window.frameGeometry().topLeft();
        window.move(QPoint(100, 100) - frameOffset);
        QTRY_COMPARE(window.geometry().topLeft(), QPoint(100, 100));
        CarbonDeclares::SmoothResize(&window, 240, 170, anchor);
        QTRY_COMPARE(window.geometry(), expected);
    }

    void smoothResize_refusesNoWindow()
    {
        QVERIFY_THROWS_EXCEPTION(NilObjectException, CarbonDeclares::SmoothResize(nullptr, 10, 10, 0));
    }
};

// The resize test creates a QWidget, which needs the QApplication that this main sets up.
QTEST_MAIN(TestCarbonDeclares)
#include "TestCarbonDeclares.moc"
