/*
 * Checks how a collapsible section takes its own height or width out of the surrounding window and
 * gives it back, moving neighbouring controls along. A test places controls at fixed coordinates
 * and then shows the window; showing it is what collapses the sections, so settings such as
 * PreventResize have to be in place before show(). After that the tests toggle sections and
 * compare plain coordinates. The Section probe records animation requests instead of running them,
 * while two tests use the real class to watch the animation itself.
 */
#include "controls/WindowControls.h"
#include "controls/xExpandingCanvas.h"

#include <QPointer>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

#include <algorithm>

namespace {

class Section : public xExpandingCanvas {
public:
    using xExpandingCanvas::xExpandingCanvas;
    // Target sizes handed to SmoothSetWindowFrame, one entry per requested animation. An unchanged
    // list shows that a resize went straight to its final size.
    QList<QSize> animatedTo;
    // The size a collapsed section takes when it is expanded again: in the nested test it reads
    // 200 and the section then opens 200 high.
    int oldSize() const { return OldSize; }
    void setHorizontal(bool on) { HorizontalExpand = on; }

protected:
    // Returns at once without resizing anything, so window heights that still come out right show
    // that the section sets the final size itself after asking for the animation.
    void SmoothSetWindowFrame(int, int, int width, int height) override { animatedTo << QSize(width, height); }
};

class Window : public QWidget, public WindowControls {
public:
    Window(int width, int height) { resize(width, height); }
    QList<QWidget *> Controls() const override { return placed.Controls(); }

    // Puts the control in the one flat list that Controls() returns, even when its parent is a
    // page deeper in the window; widgets made with plain new are not in that list. The Qt parent
    // owns the control, so the returned pointer lives no longer than that parent.
    template <typename T = QWidget>
    T *place(const QRect &frame, QWidget *container = nullptr)
    {
        auto *control = new T(container ? container : this);
        control->setGeometry(frame);
        placed.Add(control);
        return control;
    }
    WindowControlList placed;
};

// The heights a window takes, in order.
class HeightLog : public QObject {
public:
    explicit HeightLog(QWidget *window) { window->installEventFilter(this); }
    QList<int> seen;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            seen << static_cast<QResizeEvent *>(event)->size().height();
        // Returning false lets the window go on to handle the resize; the log only listens.
        return false;
    }
};

} // namespace

class TestExpandingCanvas : public QObject {
    Q_OBJECT
private slots:
    void open_collapses_thenExpandAndCollapseShiftControlsAndWindow()
    {
        Window window(400, 799);
        QWidget *above = window.place(QRect(0, 50, 100, 20));
        auto *section = window.place<Section>(QRect(0, 100, 400, 145));
        QWidget *content = new QWidget(section);
        content->setGeometry(0, 10, 50, 50);
        QWidget *below = window.place(QRect(0, 245, 100, 20));
        QWidget *besideLower = window.place(QRect(300, 300, 100, 20));
        // Collapsing moves controls from the section's bottom edge (100 + 145 = 245) downwards,
        // but expanding moves them from its top edge (100) downwards. Only the second rule catches
        // this control, so one collapse and expand takes it from 100 to 245, while the one at 245
        // returns to where it began.
        QWidget *atTop = window.place(QRect(300, 100, 50, 20));
        QStringList order;
        connect(section, &xExpandingCanvas::HasCollapsed, this, [&] { order << QStringLiteral("collapsed"); });
        connect(section, &xExpandingCanvas::Open, this, [&] { order << QStringLiteral("open"); });

        window.show();
        QCOMPARE(order, (QStringList{QStringLiteral("collapsed"), QStringLiteral("open")}));
        QVERIFY(!section->isVisible());
        QCOMPARE(window.height(), 654);
        QCOMPARE(below->y(), 100);
        QCOMPARE(besideLower->y(), 155);
        QCOMPARE(atTop->y(), 100); // above the bottom edge: stays
        QCOMPARE(above->y(), 50);
        QCOMPARE(content->y(), 10);
        QVERIFY(section->animatedTo.isEmpty()); // opening never animates

        section->SetExpanded(true, false);
        QVERIFY(section->isVisible());
        QVERIFY(content->isVisible());
        QCOMPARE(section->height(), 145);
        QCOMPARE(window.height(), 799);
        QCOMPARE(below->y(), 245);
        QCOMPARE(atTop->y(), 245); // at or below the section's top when expanding
        QCOMPARE(above->y(), 50);

        QSignalSpy expanded(section, &xExpandingCanvas::HasExpanded);
        QSignalSpy collapsed(section, &xExpandingCanvas::HasCollapsed);
        section->SetExpanded(true, true); // the state it has: nothing
        QCOMPARE(expanded.count(), 0);
        QCOMPARE(window.height(), 799);
        section->ToggleExpanded();
        QCOMPARE(collapsed.count(), 1);
        QCOMPARE(window.height(), 654);
        QCOMPARE(section->animatedTo, QList<QSize>{QSize(400, 654)});
        // Takes precedence over the animation that ToggleExpanded asks for: the list keeps its
        // single entry from the collapse, yet the window still reaches 799.
        section->PreventAnimation = true;
        section->ToggleExpanded();
        QCOMPARE(section->animatedTo.size(), 1);
        QCOMPARE(window.height(), 799);
    }

    void linkedControls_exactlyThoseMove()
    {
        Window window(400, 500);
        auto *section = window.place<Section>(QRect(0, 100, 400, 100));
        QWidget *linkedAbove = window.place(QRect(0, 10, 10, 10));
        QWidget *linkedBelow = window.place(QRect(0, 300, 10, 10));
        QWidget *other = window.place(QRect(0, 250, 10, 10));
        // A linked control moves wherever it lies: this one sits above the section and still goes
        // from 10 to 10 - 100 = -90, with no clamping at the window's edge.
        section->AddControl(linkedAbove);
        section->AddControl(linkedBelow);
        // A second link to the same control does not move it twice: 300 - 100 = 200, not 100.
        section->AddControl(linkedBelow);
        section->AddControl(other);
        // At 250 this control lies below the section's bottom edge at 200 and would move by
        // position. Once other controls are linked, position no longer counts, so it stays.
        section->RemoveControl(other);
        window.show();
        QCOMPARE(linkedAbove->y(), -90);
        QCOMPARE(linkedBelow->y(), 200);
        QCOMPARE(other->y(), 250);
        QCOMPARE(window.height(), 400);
    }

    void preventResize_movesControlsButKeepsTheWindow()
    {
        Window window(400, 500);
        auto *section = window.place<Section>(QRect(0, 100, 400, 100));
        section->PreventResize = true;
        QWidget *below = window.place(QRect(0, 200, 10, 10));
        window.show();
        QCOMPARE(below->y(), 100);
        QCOMPARE(window.height(), 500);
    }

    void horizontalSection_movesControlsToItsRight()
    {
        Window window(500, 300);
        auto *section = window.place<Section>(QRect(100, 0, 80, 300));
        // Has to come before show(), because the first collapse already follows this axis: the
        // control goes from x = 180 to 100 and the window from 500 to 420 wide, its height
        // untouched.
        section->setHorizontal(true);
        QWidget *right = window.place(QRect(180, 0, 50, 50));
        window.show();
        QCOMPARE(right->x(), 100);
        QCOMPARE(window.width(), 420);
        QCOMPARE(window.height(), 300);
    }

    void sectionOnAPagePanel_resizesTheWindowAndMovesPanelControls()
    {
        Window window(400, 600);
        auto *panel = window.place<QStackedWidget>(QRect(0, 0, 400, 600));
        auto *page = new QWidget;
        panel->addWidget(page);
        // The section's parent is the page, not the window. Its 150 must still come off the window
        // (600 to 450), and the control beside it on the page moves from 260 to 110.
        auto *section = window.place<Section>(QRect(0, 100, 400, 150), page);
        QWidget *below = window.place(QRect(0, 260, 50, 20), page);
        window.show();
        QCOMPARE(below->y(), 110);
        QCOMPARE(window.height(), 450);
        Q_UNUSED(section);
    }

    void nestedSection_inExpandedOuter_growsOuterAndAnimatesTheWindow()
    {
        Window window(400, 600);
        auto *outer = window.place<Section>(QRect(0, 0, 400, 300));
        // Neither this section nor the control below it goes through place(), so the window's list
        // knows only the outer section.
        auto *inner = new Section(outer);
        inner->setGeometry(0, 50, 400, 100);
        QWidget *insideOuterBelow = new QWidget(outer);
        insideOuterBelow->setGeometry(0, 200, 10, 10);
        window.show();
        // Both collapsed at open: the outer one took the window with it, the inner one only the
        // outer one's hidden size.
        QCOMPARE(window.height(), 300);
        // The outer section gives back less than it took: 300 minus the 100 of the collapsed inner
        // one. Expanding it therefore brings the window to 300 + 200 = 500, and the inner one adds
        // the last 100.
        QCOMPARE(outer->oldSize(), 200);

        outer->SetExpanded(true, false);
        QCOMPARE(outer->height(), 200);
        QCOMPARE(window.height(), 500);
        inner->SetExpanded(true, false);
        QCOMPARE(outer->height(), 300);
        QCOMPARE(window.height(), 600);
        QCOMPARE(outer->animatedTo, QList<QSize>{QSize(400, 600)}); // animated whatever the inner asked
        QCOMPARE(insideOuterBelow->y(), 200); // controls inside the outer section stay

        // The order matters here. With the outer section hidden first, collapsing the inner one
        // only lowers the outer one's stored size from 300 to 200; the window stays at 300.
        outer->SetExpanded(false, false);
        inner->SetExpanded(false, false);
        QCOMPARE(outer->oldSize(), 200);
        QCOMPARE(window.height(), 300);
        // Set on the outer section, it also stops the animation that the inner one requests, so
        // the count stays at 1.
        outer->PreventAnimation = true;
        outer->SetExpanded(true, false);
        inner->SetExpanded(true, true);
        QCOMPARE(window.height(), 600);
        QCOMPARE(outer->animatedTo.size(), 1);
    }

    void animatedResize_passesThroughAndEndsAtTheTargetSize()
    {
        Window window(400, 500);
        auto *section = window.place<xExpandingCanvas>(QRect(0, 100, 400, 100));
        window.show();
        QCOMPARE(window.height(), 400);
        // Installed after show(), so the log holds the heights of the expansion and not those of
        // the first collapse.
        HeightLog heights(&window);
        section->ToggleExpanded();
        // Read without waiting: ToggleExpanded returns only when the window has reached its final
        // size, having let events run meanwhile.
        QCOMPARE(window.height(), 500);
        // The window grew step by step: the animation ran, not just the final resize.
        QVERIFY2(heights.seen.size() >= 2, qPrintable(QString::number(heights.seen.size())));
        QVERIFY(std::is_sorted(heights.seen.cbegin(), heights.seen.cend()));
        QCOMPARE(heights.seen.last(), 500);
    }

    // A timer may close the window while its resize animates; the section neither touches the
    // window nor reports a change once they are gone.
    void windowClosedDuringTheAnimation_isLeftAlone_data()
    {
        QTest::addColumn<bool>("nested");
        QTest::newRow("section on the window") << false;
        QTest::newRow("section inside a section") << true;
    }
    void windowClosedDuringTheAnimation_isLeftAlone()
    {
        QFETCH(bool, nested);
        // Created with new because WA_DeleteOnClose deletes the window; one on the stack would be
        // destroyed twice.
        auto *window = new Window(400, 600);
        window->setAttribute(Qt::WA_DeleteOnClose);
        auto *outer = window->place<xExpandingCanvas>(QRect(0, 100, 400, 300));
        xExpandingCanvas *section = outer;
        if (nested) {
            section = new xExpandingCanvas(outer);
            section->setGeometry(0, 50, 400, 100);
        }
        window->show();
        // The inner section has to sit in a visible outer one, otherwise its toggle would change
        // only a stored size and there would be no window animation to interrupt.
        if (nested)
            outer->SetExpanded(true, false);
        // The raw pointers may dangle once ToggleExpanded returns, so the guarded ones are taken
        // beforehand and only they are read afterwards.
        const QPointer<QWidget> windowAlive(window);
        const QPointer<xExpandingCanvas> sectionAlive(section);
        int reported = 0;
        connect(section, &xExpandingCanvas::HasExpanded, this, [&reported] { ++reported; });
        // A quarter of the animation time falls well inside the running animation. With the window
        // as context object, the timer cannot fire on a deleted window.
        QTimer::singleShot(xExpandingCanvas::kAnimationMs / 4, window, &QWidget::close);
        section->ToggleExpanded();
        // Deletion on close is deferred to the event loop, hence the waiting check. The section is
        // a descendant of the window and goes with it.
        QTRY_VERIFY(windowAlive.isNull());
        QVERIFY(sectionAlive.isNull());
        QCOMPARE(reported, 0);
    }

    void sectionInAnOrdinaryContainer_resizesTheContainer()
    {
        Window window(400, 600);
        QWidget *box = window.place(QRect(0, 0, 400, 300));
        new Section(box);
        auto *section = box->findChild<Section *>();
        section->setGeometry(0, 0, 400, 120);
        window.show();
        // The immediate container gives up the space, 300 - 120 = 180, and the window around it
        // keeps its 600.
        QCOMPARE(box->height(), 180);
        QCOMPARE(window.height(), 600);
    }
};

QTEST_MAIN(TestExpandingCanvas)
#include "TestExpandingCanvas.moc"
