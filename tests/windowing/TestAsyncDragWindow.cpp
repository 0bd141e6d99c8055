/*
 * Sends clicks, state changes and border settings into an AsyncDragWindow and compares what its
 * hooks were asked to do. DragWindow overrides those hooks, so a click ends as a count or a point
 * in a public field rather than as a move on the desktop. Each test builds its own window, so no
 * record carries over. Tests that depend on the window system wait for activation or retry,
 * because such changes can arrive after the call returns.
 */
#include "FakeCrashReporterUI.h"
#include "windowing/AsyncDragWindow.h"
#include "windowing/WindowList.h"

#include <QtTest>

namespace {

using BorderWindowSupport::HIContentBorderMetrics;

// Records what the window does with clicks and borders instead of moving on the desktop.
class DragWindow : public AsyncDragWindow {
public:
    // The height of 500 is what the click rows are worked out from: a bottom band of 41 has its
    // edge at 500 - 41 = 459.
    DragWindow() { setFixedSize(400, 500); }

    QList<QPoint> mouseDowns;
    int drags = 0;
    bool preventDrag = false;
    int opens = 0;
    QStringList events;
    // Borders in the order the window applied them, so a test can see intermediate values as well
    // as the final one.
    QList<HIContentBorderMetrics> applied;

protected:
    void Open() override { ++opens; }
    bool MouseDown(int x, int y) override
    {
        mouseDowns << QPoint(x, y);
        return true;
    }
    bool PreventDrag(int, int) override { return preventDrag; }
    void StartDrag() override { ++drags; }
    void ApplyContentBorder(const HIContentBorderMetrics &border) override
    {
        // Recorded first, then passed on, so the base class still does its own work with the
        // border.
        applied << border;
        AsyncDragWindow::ApplyContentBorder(border);
    }
    void Activate() override { events << QStringLiteral("Activate"); }
    void Deactivate() override { events << QStringLiteral("Deactivate"); }
    void Minimize() override { events << QStringLiteral("Minimize"); }
    void Restore() override { events << QStringLiteral("Restore"); }
};

} // namespace

class TestAsyncDragWindow : public QObject {
    Q_OBJECT
private slots:
    void click_inADragBand_dragsTheWindow_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("drags");
        // With height 500 and bottom 41 the edge row 459 is still outside, and dragging begins at
        // 460.
        QTest::newRow("above the bottom band") << 0 << 41 << 459 << false;
        QTest::newRow("in the bottom band") << 0 << 41 << 460 << true;
        // The top band holds rows 0 to 19, so row 20 is the first one outside it.
        QTest::newRow("in the top band") << 20 << 0 << 19 << true;
        QTest::newRow("below the top band") << 20 << 0 << 20 << false;
        QTest::newRow("no bands at the top") << 0 << 0 << 0 << false;
        QTest::newRow("no bands at the bottom") << 0 << 0 << 499 << false;
    }
    void click_inADragBand_dragsTheWindow()
    {
        QFETCH(int, top);
        QFETCH(int, bottom);
        QFETCH(int, y);
        QFETCH(bool, drags);
        DragWindow window;
        // The rows without bands leave SetBorder uncalled, and so test a window whose border was
        // never set.
        if (top || bottom)
            QVERIFY(window.SetBorder(top, bottom));
        window.show();
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(100, y));
        QCOMPARE(window.drags, drags ? 1 : 0);
        // A click has one outcome: it starts a drag or reaches MouseDown with its coordinates, not
        // both.
        QCOMPARE(window.mouseDowns, drags ? QList<QPoint>() : QList<QPoint>{QPoint(100, y)});
    }

    void preventDrag_keepsTheClickAMouseDown()
    {
        DragWindow window;
        window.SetBorder(0, 41);
        window.preventDrag = true;
        window.show();
        // Row 480 lies inside the bottom band, so preventDrag alone decides that this is a mouse
        // down.
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(100, 480));
        QCOMPARE(window.drags, 0);
        QCOMPARE(window.mouseDowns.size(), 1);
    }

    void setBorder_appliesTheBorderAgainOnlyForANewTop()
    {
        DragWindow window;
        window.SetBorder(0, 41);
        QCOMPARE(window.applied, (QList<HIContentBorderMetrics>{{0, 0, 41, 0}}));
        window.applied.clear();
        window.SetBorder(10, 41);
        // A new top is applied in two steps, first with the bottom one larger (42) and then with
        // the requested 41. GetWindowBorder must report the second.
        QCOMPARE(window.applied, (QList<HIContentBorderMetrics>{{10, 0, 42, 0}, {10, 0, 41, 0}}));
        QCOMPARE(window.GetWindowBorder(), (HIContentBorderMetrics{10, 0, 41, 0}));
    }

    void metalWindow_opensOnlyWhenComposite()
    {
        // Must exist before show(), which is the call that triggers the report.
        FakeCrashReporterUI crashReports;
        DragWindow refused;
        refused.setFrame(WindowList::kMetalFrame);
        refused.show();
        QCOMPARE(refused.opens, 0);
        QTRY_COMPARE(crashReports.reportsShown.size(), 1);
        QVERIFY(crashReports.reportsShown.first().contains(QStringLiteral("AsyncDragWindows with metal frames must be composite.")));
        QVERIFY(!refused.isVisible());

        DragWindow composite;
        composite.setFrame(WindowList::kMetalFrame);
        composite.Composite = true;
        composite.show();
        QCOMPARE(composite.opens, 1);
    }

    void windowEvents_keepTheFlagsAndReachTheSubclass()
    {
        DragWindow window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_VERIFY(window.Active());
        QVERIFY(window.events.contains(QStringLiteral("Activate")));
        window.showMinimized();
        QTRY_VERIFY(window.Minimized());
        window.showNormal();
        QTRY_VERIFY(!window.Minimized());
        // The filter drops activation events, whose number and place depend on the window system,
        // and leaves the order of the two that matter.
        QCOMPARE(window.events.filter(QRegularExpression(QStringLiteral("Minimize|Restore"))),
                 (QStringList{"Minimize", "Restore"}));
    }

    void setPosition_isStoredAndApplied()
    {
        DragWindow window;
        window.show();
        window.setLeft(120);
        window.setTop(80);
        QTRY_COMPARE(window.geometry().topLeft(), QPoint(120, 80));
        QCOMPARE(window.Left(), 120);
        QCOMPARE(window.Top(), 80);
    }

    void borderMetrics_giveTheirBytesInEitherOrder()
    {
        HIContentBorderMetrics metrics{0, 0, 41, 0};
        const QByteArray little = metrics.StringValue(true);
        const QByteArray big = metrics.StringValue(false);
        QCOMPARE(little.size(), 16);
        // Bottom is the third four-byte float, hence offset 8. 41 is 1.28125 times 2 to the 5th,
        // which in big-endian single precision is 42 24 00 00.
        QCOMPARE(big.mid(8, 4), QByteArray::fromHex("42240000"));
        QCOMPARE(metrics.bottom, 41.0f);
        metrics.EndianSwap();
        // EndianSwap changes the stored fields themselves, unlike StringValue, so the
        // little-endian output now equals the earlier big-endian one. A second swap restores 41.
        QCOMPARE(metrics.StringValue(true), big);
        metrics.EndianSwap();
        QCOMPARE(metrics.bottom, 41.0f);
    }
};

QTEST_MAIN(TestAsyncDragWindow)
#include "TestAsyncDragWindow.moc"
