/*
 * Checks the button bar: where it puts its buttons, how presses change them, how dragging its grip
 * resizes the bar and moves linked controls, and what it draws. Pointer tests send positions
 * straight to the mouse handlers through a probe subclass, then read button values, signals or
 * geometry. Buttons get their places as the bar is drawn, and only once it has a background, so a
 * test paints before it relies on positions. Bars, buttons and windows are built anew in each
 * test, so no widget carries over to the next.
 */
#include "app/Resources.h"
#include "controls/ActionBar.h"
#include "controls/WindowControls.h"

#include "FakePresenter.h"
#include "RenderProbe.h"
#include "platform/RuntimeException.h"

#include <QPainter>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

namespace {

// The using lines make the inherited handlers callable from the tests, which can then pass exact
// bar coordinates and look at the returned claim without going through real mouse events.
class BarProbe : public ActionBar {
public:
    using ActionBar::ActionBar;
    using ActionBar::MouseDown;
    using ActionBar::MouseDrag;
    using ActionBar::MouseMove;
    using ActionBar::MouseUp;

    // Called for its side effect: drawing also lays the buttons out, so Left() is meaningful
    // afterwards. The pixels are thrown away.
    void paint()
    {
        // A QImage with a zero side is null and cannot be painted on, hence the minimum of one
        // pixel each way.
        QImage canvas(qMax(1, width()), qMax(1, height()), QImage::Format_ARGB32);
        QPainter g(&canvas);
        DrawActionBar(g);
    }
};

QImage solid(int width, int height, QColor colour)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

// The third picture is left null, which SetPicture accepts, unlike a null first one. The fixtures
// keep the returned reference beside the bar's, so tests can compare the raw pointers the bar
// hands out.
ActionBar::ButtonRef makeButton(int width, int align, const QString &identifier = {}, bool toggle = false)
{
    auto button = std::make_shared<ActionButton>();
    button->SetPicture(solid(width, 23, Qt::gray), solid(width, 23, Qt::darkGray), QImage());
    button->Align = align;
    button->Identifier = identifier;
    button->Toggle = toggle;
    return button;
}

// The bar of the layout examples: 200 wide, two left buttons (30, 40), two right ones (20, 25).
struct FourButtonBar {
    BarProbe bar;
    ActionBar::ButtonRef left1 = makeButton(30, 0, QStringLiteral("first"));
    ActionBar::ButtonRef left2 = makeButton(40, 0, QStringLiteral("second"), true);
    ActionBar::ButtonRef right1 = makeButton(20, 1);
    ActionBar::ButtonRef right2 = makeButton(25, 1);

    explicit FourButtonBar(bool resizer = false)
    {
        // Size, grip, background and buttons all have to be in place before the paint at the end,
        // which turns them into button positions.
        bar.resize(200, 23);
        bar.IncludeResizer = resizer;
        bar.SetResizerPic(solid(16, 23, Qt::blue));
        bar.ActionBarBackground = solid(64, 23, Qt::white);
        for (const auto &button : {left1, left2, right1, right2})
            bar.AddButton(button);
        bar.paint();
    }
};

class Window : public QWidget, public WindowControls {
public:
    QList<QWidget *> Controls() const override { return placed.Controls(); }
    // The new widget belongs to the window as its Qt parent and is also entered in the list that
    // Controls() returns, which is where a bar looks for neighbours to collect.
    QWidget *place(const QRect &frame)
    {
        auto *control = new QWidget(this);
        control->setGeometry(frame);
        placed.Add(control);
        return control;
    }
    WindowControlList placed;
};

} // namespace

class TestActionBar : public QObject {
    Q_OBJECT
private slots:
    // Left buttons overlap by one column: the first starts at 0 and is 30 wide, so the second
    // starts at 29. Right buttons are stacked inwards from the right edge in the order added: 200
    // - 20 = 180, then 180 - 25 = 155. The 16-pixel grip takes its room first, so the same sums
    // start from 184 and give 164 and 139.
    void layout_leftButtonsShareAColumn_rightButtonsAbut()
    {
        FourButtonBar plain;
        QCOMPARE(plain.left1->Left(), 0);
        QCOMPARE(plain.left2->Left(), 29);
        QCOMPARE(plain.right1->Left(), 180);
        QCOMPARE(plain.right2->Left(), 155);

        FourButtonBar withGrip(true);
        QCOMPARE(withGrip.right1->Left(), 164);
        QCOMPARE(withGrip.right2->Left(), 139);
        QImage canvas(200, 23, QImage::Format_ARGB32);
        QPainter g(&canvas);
        withGrip.bar.DrawActionBar(g);
        g.end();
        QCOMPARE(canvas.pixel(184, 10), QColor(Qt::blue).rgb());
        QCOMPARE(canvas.pixel(199, 0), qRgb(0xCA, 0xCA, 0xCA)); // right border on the grip
    }

    // Drawn with a background, this right-aligned button would start at 200 - 30 = 170. Staying at
    // 0 shows that the layout was skipped.
    void withoutBackground_nothingIsPlaced()
    {
        BarProbe bar;
        bar.resize(200, 23);
        auto button = makeButton(30, 1);
        bar.AddButton(button);
        bar.paint();
        QCOMPARE(button->Left(), 0);
    }

    // A button covers Left() up to and including Left() + width: 0 to 30 for the first, 29 to 69
    // for the second. Both claim 30, and the one added earlier gets it. At 70 InTab returns null.
    void hitTest_bothEndsInclusive_firstMatchWins_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("identifier");
        QTest::newRow("first's right end") << 29 << "first";
        QTest::newRow("one past it") << 30 << "first";
        QTest::newRow("second's right end") << 69 << "second";
        QTest::newRow("gap") << 70 << "";
    }
    void hitTest_bothEndsInclusive_firstMatchWins()
    {
        QFETCH(int, x);
        QFETCH(QString, identifier);
        FourButtonBar bar;
        ActionButton *hit = bar.bar.InTab(x);
        QCOMPARE(hit ? hit->Identifier : QString(), identifier);
    }

    // The press is at (10, 5), and a release counts if it is at most 5 pixels away on each axis
    // separately, so (15, 10) still completes the click.
    void click_completesWithinTolerance_data()
    {
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<bool>("completes");
        QTest::newRow("5 and 5 away") << QPoint(15, 10) << true;
        QTest::newRow("6 right") << QPoint(16, 5) << false;
        QTest::newRow("6 down") << QPoint(10, 11) << false;
        QTest::newRow("5 left, off the button") << QPoint(5, 5) << true;
    }
    void click_completesWithinTolerance()
    {
        QFETCH(QPoint, release);
        QFETCH(bool, completes);
        FourButtonBar bar;
        QSignalSpy action(&bar.bar, &ActionBar::ButtonAction);
        bool valueInHandler = false;
        // The handler must find the button down, and it sets the value again on purpose: the bar
        // has to reset a momentary button after the handler returns, not before.
        connect(&bar.bar, &ActionBar::ButtonAction, this, [&](ActionButton *button) {
            valueInHandler = button->VALUE();
            button->SetVALUE(true);
        });
        QVERIFY(bar.bar.MouseDown(10, 5));
        QCOMPARE(bar.bar.ButtonPressed, bar.left1.get());
        bar.bar.MouseUp(release.x(), release.y());
        QCOMPARE(action.count(), completes ? 1 : 0);
        QCOMPARE(valueInHandler, completes);
        // Momentary: back up afterwards, also when the handler set it or the press went astray.
        QVERIFY(!bar.left1->VALUE());
        QCOMPARE(bar.bar.ButtonPressed, nullptr);
    }

    // x = 40 lies in the second button, the toggle. The press does the inverting, so a release 50
    // pixels away neither undoes it nor is needed for it.
    void toggle_isInvertedByEveryPress()
    {
        FourButtonBar bar;
        bar.bar.MouseDown(40, 5);
        bar.bar.MouseUp(40, 5);
        QVERIFY(bar.left2->VALUE());
        bar.bar.MouseDown(40, 5);
        bar.bar.MouseUp(90, 5); // not completed: still inverted
        QVERIFY(!bar.left2->VALUE());
    }

    void withoutGrip_pressInTheLastPixelsIsNotClaimed()
    {
        BarProbe empty;
        empty.resize(200, 23);
        QVERIFY(!empty.MouseDown(195, 5));
        empty.IncludeResizer = true;
        QVERIFY(empty.MouseDown(195, 5));
    }

    // The four controls cover the ways a linked control can follow the bar: one inside its width
    // is stretched, one beyond it is moved, the second flag of AddControl moves the left edge but
    // keeps the right one, and the third moves by half the change.
    void gripDrag_clampsToMaximum_andShiftsLinkedControls()
    {
        Window window;
        window.resize(600, 400);
        auto *bar = new BarProbe(&window);
        bar->setGeometry(0, 0, 290, 23);
        bar->IncludeResizer = true;
        bar->Minimum = 150;
        bar->Maximum = 300;
        QWidget *inside = window.place(QRect(0, 30, 290, 100));
        QWidget *beyond = window.place(QRect(300, 30, 100, 100));
        QWidget *narrowed = window.place(QRect(300, 140, 100, 100));
        QWidget *centred = window.place(QRect(300, 250, 100, 100));
        bar->AddControl(inside, false, false);
        bar->AddControl(beyond, false, false);
        bar->AddControl(narrowed, true, false);
        bar->AddControl(centred, true, true); // keeping the centre wins
        QList<int> oldWidths;
        connect(bar, &ActionBar::ControlsResized, this, [&](int) { oldWidths << bar->width(); });

        QVERIFY(bar->MouseDown(285, 5));
        // The pointer moves 20 to the right, but the bar may grow only from 290 to 300, so the
        // controls follow the clamped change of 10 and not the 20. The centred one moves by 10 / 2
        // = 5.
        bar->MouseDrag(305, 5);
        QCOMPARE(bar->width(), 300);
        QCOMPARE(oldWidths, QList<int>{290}); // the handler reads the old width
        QCOMPARE(inside->geometry(), QRect(0, 30, 300, 100));
        QCOMPARE(beyond->geometry(), QRect(310, 30, 100, 100));
        QCOMPARE(narrowed->geometry(), QRect(310, 140, 90, 100));
        QCOMPARE(centred->geometry(), QRect(305, 250, 100, 100));

        // Leftwards while the pointer is right of the 8-pixel line: ignored, yet followed.
        bar->MouseDrag(295, 5);
        QCOMPARE(bar->width(), 300);
        // The line is at 300 - 8 = 292, so 295 was ignored while 285 counts. The change is taken
        // from the last pointer position, 285 - 295 = -10; measured from 305 it would be -20 and
        // leave a width of 280.
        bar->MouseDrag(285, 5);
        QCOMPARE(bar->width(), 290);
        QCOMPARE(centred->x(), 300); // -10 / 2 = -5
    }

    // Neither limit is set here, and a move of a single pixel to the right brings the width from
    // 100 to 0, announced as -100. Code that shows a grip therefore has to set the limits first.
    void gripDrag_withoutLimits_collapsesTheBar()
    {
        BarProbe bar;
        bar.resize(100, 23);
        bar.IncludeResizer = true;
        QSignalSpy resized(&bar, &ActionBar::ControlsResized);
        QVERIFY(bar.MouseDown(95, 5));
        bar.MouseDrag(96, 5);
        QCOMPARE(resized.count(), 1);
        QCOMPARE(resized.first().first().toInt(), -100);
        QCOMPARE(bar.width(), 0);
    }

    // The width changes by 5 and back by 5. Half of each is cut to 2 and -2, so the control
    // returns to 300; rounding down would give -3 and let it creep left to 299 with each round
    // trip.
    void keepCenter_halvesTowardZero()
    {
        Window window;
        auto *bar = new BarProbe(&window);
        bar->setGeometry(0, 0, 200, 23);
        bar->IncludeResizer = true;
        bar->Minimum = 0;
        bar->Maximum = 1000;
        QWidget *centred = window.place(QRect(300, 30, 10, 10));
        bar->AddControl(centred, false, true);
        bar->MouseDown(195, 5);
        bar->MouseDrag(200, 5);
        QCOMPARE(centred->x(), 302);
        bar->MouseDrag(195, 5);
        QCOMPARE(centred->x(), 300);
    }

    // The bar spans 100 to 300, and a control may start up to 5 pixels past its right end: 305 is
    // taken, 306 is not. The bar is in the window's list too but must not link itself, and a
    // control linked beforehand must not appear twice.
    void collectNearbyControls_takesTheBandBesideTheBar()
    {
        Window window;
        window.resize(600, 400);
        auto *bar = new BarProbe(&window);
        bar->setGeometry(100, 0, 200, 23);
        window.placed.Add(bar);
        QWidget *inBand = window.place(QRect(100, 30, 50, 50));
        QWidget *atSlack = window.place(QRect(305, 30, 50, 50));
        window.place(QRect(306, 30, 50, 50)); // too far right
        window.place(QRect(99, 30, 50, 50));  // left of the bar
        window.place(QRect(150, 30, 50, 300)); // reaches below the band
        bar->AddControl(inBand, true, true);
        bar->CollectNearbyControls(25, 100);
        QCOMPARE(bar->LinkedControls(), (QList<QWidget *>{inBand, atSlack}));
    }

    void getButtonByIdentifier_ignoresCase_emptyFindsNothing()
    {
        FourButtonBar bar;
        QCOMPARE(bar.bar.GetButtonByIdentifier(QStringLiteral("SECOND")), bar.left2.get());
        QCOMPARE(bar.bar.GetButtonByIdentifier(QString()), nullptr); // right buttons have empty ones
        QCOMPARE(bar.bar.GetButtonByIdentifier(QStringLiteral("none")), nullptr);
    }

    void open_setsTheBackground_missingGripIsReportedOnceAndDrawnPlain()
    {
        FakePresenter presenter;
        BarProbe bar;
        bar.resize(100, 23);
        bar.IncludeResizer = true;
        QSignalSpy open(&bar, &ActionBar::Open);
        bar.show();
        QCOMPARE(open.count(), 1);
        QVERIFY(!bar.ActionBarBackground.isNull());
        QCOMPARE(presenter.messages.size(), 1);
        QVERIFY(presenter.messages.first().message.contains(QStringLiteral(" could not load the required resources\n\n"
                                                                           "You may need to download a new version")));
        // This is a separate bar, so the report is held back across bars and not just within one.
        BarProbe second;
        second.IncludeResizer = true;
        second.show();
        QCOMPARE(presenter.messages.size(), 1);
        QImage canvas(100, 23, QImage::Format_ARGB32);
        canvas.fill(Qt::transparent);
        QPainter g(&canvas);
        bar.DrawActionBar(g); // a plain grip instead of quitting
        g.end();
        QCOMPARE(canvas.pixel(88, 10), qRgb(0x8C, 0x8C, 0x8C));
        QCOMPARE(canvas.pixel(89, 10), qRgb(0xFF, 0xFF, 0xFF));
    }

    // Tool tips appear and vanish with a delay, so both checks poll instead of looking once. The
    // first button has no help text, and moving onto it must take the tip away.
    void helpTag_showsUnderTheButton()
    {
        FourButtonBar bar;
        bar.left2->helptag = QStringLiteral("Show the preview");
        bar.bar.show();
        bar.bar.MouseMove(40, 5);
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Show the preview"));
        bar.bar.MouseMove(10, 5);
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    // The bar as the main window fills it, 836 x 17 with its five buttons ("View Large List"
    // pressed), rendered at this run's ratio: every picture is made for the bar's height and that
    // ratio, and every glyph shows whole between the bar's edge rows, inside its own button.
    void render_mainWindowBarHoldsEveryButtonWhole()
    {
        FakePresenter presenter;
        BarProbe bar;
        bar.resize(836, 17);
        const char *const buttons[][2] = {{"Add", "add-domain"},
                                          {"Delete", "remove-domain"},
                                          {"View Icons", "view-icons"},
                                          {"View Large List", "view-large-list"},
                                          {"View List", "view-list"}};
        // The bar emits Open while it is being shown, so the handler is connected before show().
        // Buttons added there are the ones the lookups below find.
        QObject::connect(&bar, &ActionBar::Open, &bar, [&] {
            bar.ActionBarBackground = Resources::GetPNGPicture(QStringLiteral("bluebar.png"));
            for (int i = 0; i < 5; ++i) {
                auto button = std::make_shared<ActionButton>();
                const QString file = QString::fromLatin1(buttons[i][1]);
                button->SetPicture(Resources::GetTiffPicture(file + ".tif"),
                                   Resources::GetTiffPicture(file + "-down.tif"), QImage());
                button->Identifier = QString::fromLatin1(buttons[i][0]);
                button->Align = i < 2 ? 0 : 1;
                bar.AddButton(button);
            }
        });
        bar.show();
        bar.GetButtonByIdentifier(QStringLiteral("View Large List"))->SetVALUE(true);
        const QImage render = RenderProbe::Render(bar, QStringLiteral("actionbar"));
        QVERIFY(presenter.messages.isEmpty());

        for (const QImage &picture : {bar.ActionBarBackground, bar.GetButtonByIdentifier("Add")->GetPictureDown()})
            QCOMPARE(picture.devicePixelRatio(), qreal(RenderProbe::Ratio()));
        for (const auto &names : buttons) {
            ActionButton *button = bar.GetButtonByIdentifier(QString::fromLatin1(names[0]));
            for (const QImage &picture : {button->GetPictureNormal(), button->GetPictureDown()}) {
                QCOMPARE(Resources::LogicalSize(picture).height(), bar.height());
                QCOMPARE(picture.devicePixelRatio(), qreal(RenderProbe::Ratio()));
            }
            // The glyph is searched for only within its own button's span, so a neighbour's dark
            // pixels cannot make an empty button pass.
            const QRect span(button->Left(), 0, button->GetWidth(), bar.height());
            QVERIFY(QRect(0, 0, bar.width(), bar.height()).contains(span));
            const QRect glyph = RenderProbe::Bounds(render, [](QRgb p) { return RenderProbe::Darker(p, 0x60); }, span);
            QVERIFY2(!glyph.isEmpty(), names[0]);
            QVERIFY2(span.adjusted(2, 1, -2, -1).contains(glyph), names[0]);
        }
    }

    // The 10-pixel image gets 5 pixels on each side, giving a width of 20, and starts at row (23 -
    // 5) / 2 = 9. Both results take the normal background's height of 23, although the pressed one
    // is 30 high.
    void standardButton_centresTheImageOnBothBackgrounds()
    {
        ActionButton button;
        const QImage image = solid(10, 5, Qt::red);
        button.CreateStandardButtonWithImage(image, 0, solid(8, 23, Qt::white), solid(8, 30, Qt::black));
        QCOMPARE(button.GetWidth(), 20);
        QCOMPARE(button.GetPictureNormal().size(), QSize(20, 23));
        QCOMPARE(button.GetPictureDown().size(), QSize(20, 23));
        QCOMPARE(button.GetPictureNormal().pixel(5, 9), QColor(Qt::red).rgb());
        QCOMPARE(button.GetPictureNormal().pixel(4, 9), QColor(Qt::white).rgb());
        QCOMPARE(button.GetPictureNormal().pixel(0, 9), qRgb(0xCA, 0xCA, 0xCA));
        QCOMPARE(button.GetPictureNormal().pixel(19, 9), qRgb(0xCA, 0xCA, 0xCA));
        QCOMPARE(button.GetPictureDown().pixel(4, 9), QColor(Qt::black).rgb());
        QVERIFY_THROWS_EXCEPTION(NilObjectException, button.CreateStandardButtonWithImage(QImage(), 0));
        QVERIFY_THROWS_EXCEPTION(NilObjectException, button.SetPicture(QImage(), image, image));
        button.CreateStandardButtonWithImage(image, 0); // the bundle's backgrounds, made for the 17-pixel bar
        QCOMPARE(Resources::LogicalSize(button.GetPictureNormal()).height(), 17);
    }
};

// Supplies main() with an application object. The moc output is included below because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestActionBar)
#include "TestActionBar.moc"
