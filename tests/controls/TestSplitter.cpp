/*
 * Drives splitter bars in small hand-built windows and checks the resulting frames, cursors and
 * pixels exactly. A test builds a Window, adds the bar and its neighbours through place(), which
 * also enters them in the window's control list, and then calls the bar directly. A press has to
 * come before a drag, because the drag distance counts from the pressed point in the bar's own
 * coordinates. ClampDelta is first tested alone with plain numbers; the drag tests then show the
 * same limits acting on real widgets.
 */
#include "controls/Splitter.h"
#include "controls/WindowControls.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Makes the mouse handlers callable with plain coordinates, so a drag needs no real mouse events.
// The inherited constructors let place() create the bar with just a parent.
class SplitterProbe : public Splitter {
public:
    using Splitter::MouseDown;
    using Splitter::MouseDrag;
    using Splitter::Splitter;
};

// Q_OBJECT gives this otherwise plain widget a meta-object of its own; without it, metaObject()
// would report a QWidget.
class ProgressWheel : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// A window with its own list of controls, in placing order.
class Window : public QWidget, public WindowControls {
public:
    Window(int width, int height) { resize(width, height); }
    QList<QWidget *> Controls() const override { return placed.Controls(); }

    // The Qt parent is the container if one is given, otherwise the window, and it owns the
    // control. The control joins the window's list in both cases, so a nested control is listed
    // too although its frame is relative to its container.
    template <typename T = QWidget>
    T *place(const QRect &frame, const QString &name = {}, QWidget *container = nullptr)
    {
        auto *control = new T(container ? container : this);
        control->setGeometry(frame);
        control->setObjectName(name);
        placed.Add(control);
        return control;
    }

    WindowControlList placed;
};

} // namespace

class TestSplitter : public QObject {
    Q_OBJECT
private slots:
    void clampDelta_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("extent");
        QTest::addColumn<int>("clamped");
        // Moving by -80 would put the bar at 121, below the minimum of 150, so only 150 - 201 =
        // -51 is allowed.
        QTest::newRow("stops at minimum") << -80 << 201 << 8 << 150 << 0 << 800 << -51;
        QTest::newRow("free") << 20 << 201 << 8 << 150 << 0 << 800 << 20;
        // The far edge must stay 39 short of the extent: 531 - 39 - 8 - 400 = 84.
        QTest::newRow("stops at window margin") << 100 << 400 << 8 << 0 << 39 << 531 << 84;
        // The limits contradict each other here: the minimum asks for at least 200 - 100 = 100,
        // the maximum for at most 150 - 100 - 8 - 100 = -58. The result is -58, so even a drag of
        // 0 moves the bar.
        QTest::newRow("upper bound wins") << 0 << 100 << 8 << 200 << 100 << 150 << -58;
    }
    void clampDelta()
    {
        QFETCH(int, delta);
        QFETCH(int, position);
        QFETCH(int, size);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, extent);
        QFETCH(int, clamped);
        QCOMPARE(Splitter::ClampDelta(delta, position, size, minimum, maximum, extent), clamped);
    }

    void verticalDrag_stopsAtMinimum_andAdjustsBothSides()
    {
        Window window(800, 600);
        auto *bar = window.place<SplitterProbe>(QRect(201, 0, 8, 600));
        bar->Minimum = 150;
        QWidget *left = window.place(QRect(0, 0, 201, 600));
        QWidget *atBarLeft = window.place(QRect(201, 10, 4, 100)); // counts as left of the bar
        QWidget *right = window.place(QRect(209, 0, 591, 600));
        QWidget *partly = window.place(QRect(300, -10, 50, 100)); // starts above the bar's extent
        QWidget *avoided = window.place(QRect(300, 200, 50, 50));
        bar->AvoidControls << avoided;
        QSignalSpy split(bar, &Splitter::Split);

        bar->MouseDown(4, 300);
        // The drag of -80 is cut to -51. The left side loses 51 in width, while the right side
        // starts 51 earlier and gains 51: 209 becomes 158 and 591 becomes 642.
        bar->MouseDrag(4 - 80, 300);
        QCOMPARE(bar->x(), 150);
        QCOMPARE(left->geometry(), QRect(0, 0, 150, 600));
        // A width of 4 - 51 would be negative, so it stops at 0. The left edge stays where it was.
        QCOMPARE(atBarLeft->geometry(), QRect(201, 10, 0, 100));
        QCOMPARE(right->geometry(), QRect(158, 0, 642, 600));
        QCOMPARE(partly->geometry(), QRect(300, -10, 50, 100));
        QCOMPARE(avoided->geometry(), QRect(300, 200, 50, 50));
        QCOMPARE(split.count(), 1);

        bar->MouseDrag(4 - 10, 300); // already at the minimum: delta 0, Split all the same
        QCOMPARE(bar->x(), 150);
        QCOMPARE(split.count(), 2);
    }

    void horizontalBar_cannotPassTheWindowMargin_andCarriesTheScrollBar()
    {
        Window window(400, 531);
        auto *bar = window.place<SplitterProbe>(QRect(0, 300, 400, 8));
        bar->Maximum = 39;
        QWidget *viewer = window.place(QRect(0, 0, 400, 285));
        QWidget *scroll = window.place(QRect(0, 285, 400, 15), QStringLiteral("HScroll"));
        QWidget *details = window.place(QRect(0, 308, 400, 223));
        auto *wheelBelow = window.place<ProgressWheel>(QRect(10, 320, 16, 16));
        auto *wheelAbove = window.place<ProgressWheel>(QRect(10, 100, 16, 16));
        QWidget *outside = window.place(QRect(-5, 320, 50, 50)); // starts left of the bar

        bar->MouseDown(200, 4);
        // The bar can get no further than 531 - 39 - 8 = 484, so 184 of the 300 requested pixels
        // remain.
        bar->MouseDrag(200, 4 + 300);
        QCOMPARE(bar->y(), 484);
        const int delta = 184;
        QCOMPARE(viewer->geometry(), QRect(0, 0, 400, 285 + delta));
        QCOMPARE(scroll->geometry(), QRect(0, 285 + delta, 400, 15));
        QCOMPARE(details->geometry(), QRect(0, 308 + delta, 400, 223 - delta));
        // Below the bar a wheel moves without being resized, unlike details, which gives up
        // height. Above the bar it is stretched like an ordinary control.
        QCOMPARE(wheelBelow->geometry(), QRect(10, 320 + delta, 16, 16));
        QCOMPARE(wheelAbove->geometry(), QRect(10, 100, 16, 16 + delta));
        QCOMPARE(outside->geometry(), QRect(-5, 320, 50, 50));
    }

    void squareBar_isHorizontal()
    {
        Window window(100, 100);
        auto *bar = window.place<SplitterProbe>(QRect(10, 10, 8, 8));
        window.show();
        QCOMPARE(bar->cursor().shape(), Qt::SplitVCursor);
        // Now taller than wide, the bar must change its cursor when the pointer enters. The event
        // is sent by hand, so the real pointer position plays no part.
        bar->resize(8, 30);
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(bar, &enter);
        QCOMPARE(bar->cursor().shape(), Qt::SplitHCursor);
    }

    void controlInAnotherContainer_isNeverTouched()
    {
        Window window(400, 300);
        auto *bar = window.place<SplitterProbe>(QRect(0, 100, 400, 8));
        QWidget *box = window.place(QRect(0, 150, 400, 100));
        // Its y of 10 counts from the top of box. Read as a window position it would lie above the
        // bar, and its height would wrongly shrink by 20.
        QWidget *inside = window.place(QRect(0, 10, 100, 20), QString(), box);
        bar->HorizontalSplit(-20); // a direct call is not clamped
        QCOMPARE(bar->y(), 80);
        QCOMPARE(box->geometry(), QRect(0, 130, 400, 120));
        QCOMPARE(inside->geometry(), QRect(0, 10, 100, 20));
    }

    void painting_customPaintAlways_gripOnlyWhenActive()
    {
        Window window(100, 100);
        auto *bar = window.place<SplitterProbe>(QRect(0, 40, 100, 9));
        int customPaints = 0;
        connect(bar, &Splitter::CustomPaint, this, [&](QPainter &) { ++customPaints; });
        QImage shot(100, 9, QImage::Format_ARGB32);
        shot.fill(Qt::transparent);
        bar->render(&shot);
        QCOMPARE(customPaints, 1);
        QCOMPARE(shot.pixel(50, 0), qRgb(0xA5, 0xA5, 0xA5));
        QCOMPARE(shot.pixel(50, 1), qRgb(0xFA, 0xFA, 0xFA));
        QCOMPARE(shot.pixel(50, 4), qRgb(0xEE, 0xEE, 0xEE)); // step 3 of 7: 250 x 4/7 + 223 x 3/7
        QVERIFY(shot.pixel(50, 4) != qRgb(0x33, 0x33, 0x33)); // inactive window: no grip

        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        bar->render(&shot);
        // The dark grip pixels sit at the centre, x 50, and 8 pixels to either side; the light one
        // lies one pixel right of and below a dark one.
        QCOMPARE(shot.pixel(50, 4), qRgb(0x33, 0x33, 0x33));
        QCOMPARE(shot.pixel(51, 5), qRgb(0xFF, 0xFF, 0xFF));
        QCOMPARE(shot.pixel(58, 4), qRgb(0x33, 0x33, 0x33));
        QCOMPARE(shot.pixel(42, 4), qRgb(0x33, 0x33, 0x33));

        bar->DrawTransparent = true;
        shot.fill(Qt::transparent);
        // Showing the window may have painted the bar as well, so the count is taken afresh right
        // before the next render.
        const int paintsBefore = customPaints;
        // Empty render flags leave out the widget background that render() draws by default, so a
        // transparent pixel proves that the bar itself painted nothing there.
        bar->render(&shot, QPoint(), QRegion(), QWidget::RenderFlags());
        QCOMPARE(customPaints, paintsBefore + 1);
        QCOMPARE(qAlpha(shot.pixel(50, 0)), 0);
    }
};

// Creates the QApplication that widgets need and runs the private slots. The .moc file is included
// because Q_OBJECT classes are declared in this source file.
QTEST_MAIN(TestSplitter)
#include "TestSplitter.moc"
