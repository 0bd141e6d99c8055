/*
 * Checks a picture button in three areas: how push, toggle and sticky buttons react to a press,
 * which of six pictures is shown, and how those pictures are made and drawn. Pointer tests pass
 * coordinates to the handlers through a probe subclass, then read Value(), signal counts and the
 * shown picture. Flat pictures with a red level from 1 to 6 mark the looks, so one pixel tells the
 * state. A picture is shown only after the button has opened, which is why the helper configures
 * the button before showing it. The last tests render widgets at the run's pixel ratio and measure
 * where the picture landed.
 */
#include "controls/canvasbutton.h"

#include "LogCapture.h"
#include "RenderProbe.h"
#include "app/Resources.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {

using Look = canvasbutton::Look;

// Opens the inherited mouse handlers to the tests, which pass positions in the button's own
// coordinates. The third argument of MouseDown marks a contextual click.
class ButtonProbe : public canvasbutton {
public:
    using canvasbutton::MouseDown;
    using canvasbutton::MouseDrag;
    using canvasbutton::MouseUpAt;

    void click(int x, int y, int releaseX, int releaseY)
    {
        // A refused press gets no release, as MouseDown returning false means that the button did
        // not take the click.
        if (MouseDown(x, y, false))
            MouseUpAt(releaseX, releaseY);
    }
};

QImage solid(QColor colour, int size = 4)
{
    QImage picture(size, size, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

// Six distinct solid pictures, one per look, so the shown one tells the state.
void giveSixPictures(canvasbutton &button)
{
    // The red levels are the numbers that later checks expect from shownLook: 1 standby, 2
    // pressed, 3 disabled, and 4, 5 and 6 for the same three while the value is on.
    button.SetStandbyPicture(solid(QColor(1, 0, 0)));
    button.SetPressedPicture(solid(QColor(2, 0, 0)));
    button.SetDisabledPicture(solid(QColor(3, 0, 0)));
    button.SetVStandbyPicture(solid(QColor(4, 0, 0)));
    button.SetVPressedPicture(solid(QColor(5, 0, 0)));
    button.SetVDisabledPicture(solid(QColor(6, 0, 0)));
}

// Reads one pixel, which is enough because the test pictures are flat. 0 is kept for "no picture",
// so a test picture must have a red level above 0.
int shownLook(const canvasbutton &button)
{
    return button.ShownPicture().isNull() ? 0 : qRed(button.ShownPicture().pixel(0, 0));
}

// Everything is set before show(), because showing opens the button and only then does a picture
// appear. The 20 x 10 size is what the edge positions in the tests refer to.
void openButton(ButtonProbe &button, int type, bool enablePress = true)
{
    button.resize(20, 10);
    button.SetEnablePress(enablePress);
    button.SetType(type);
    giveSixPictures(button);
    button.show();
}

} // namespace

class TestCanvasButton : public QObject {
    Q_OBJECT
private slots:
    // Being disabled outranks the rest: that row has the mouse inside and an Action running, yet
    // expects the disabled look. A running Action gives the pressed look even though standby is
    // already true again, while a held button needs the mouse inside for it.
    void chooseLook_data()
    {
        QTest::addColumn<bool>("enablePress");
        QTest::addColumn<bool>("value");
        QTest::addColumn<bool>("standby");
        QTest::addColumn<bool>("mousein");
        QTest::addColumn<bool>("actionEvent");
        QTest::addColumn<int>("look");
        QTest::newRow("idle") << true << false << true << false << false << int(Look::Standby);
        QTest::newRow("held inside") << true << false << false << true << false << int(Look::Pressed);
        QTest::newRow("held, dragged out") << true << false << false << false << false << int(Look::Standby);
        QTest::newRow("during Action") << true << false << true << false << true << int(Look::Pressed);
        QTest::newRow("on, idle") << true << true << true << false << false << int(Look::VStandby);
        QTest::newRow("on, held") << true << true << false << true << false << int(Look::VPressed);
        QTest::newRow("disabled off") << false << false << false << true << true << int(Look::Disabled);
        QTest::newRow("disabled on") << false << true << true << false << false << int(Look::VDisabled);
    }
    void chooseLook()
    {
        QFETCH(bool, enablePress);
        QFETCH(bool, value);
        QFETCH(bool, standby);
        QFETCH(bool, mousein);
        QFETCH(bool, actionEvent);
        QFETCH(int, look);
        QCOMPARE(int(canvasbutton::ChooseLook(enablePress, value, standby, mousein, actionEvent)), look);
    }

    // The far edges count as inside, so a release at (20, 10) on the 20 x 10 button acts while x =
    // -1 or y = 11 does not. A sticky button acts only on the click that turns it on, so its
    // Action count stays at 1.
    void release_byType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("releaseX");
        QTest::addColumn<int>("releaseY");
        QTest::addColumn<QList<bool>>("values");  // Value after each of three clicks
        QTest::addColumn<QList<int>>("actions");  // Action count after each click
        QTest::newRow("push inside") << 0 << 5 << 5 << QList<bool>{false, false, false} << QList<int>{1, 2, 3};
        QTest::newRow("push on right bottom edge") << 0 << 20 << 10 << QList<bool>{false, false, false} << QList<int>{1, 2, 3};
        QTest::newRow("push outside") << 0 << -1 << 5 << QList<bool>{false, false, false} << QList<int>{0, 0, 0};
        QTest::newRow("toggle inside") << 1 << 5 << 5 << QList<bool>{true, false, true} << QList<int>{1, 2, 3};
        QTest::newRow("toggle outside") << 1 << 5 << 11 << QList<bool>{false, false, false} << QList<int>{0, 0, 0};
        QTest::newRow("sticky inside") << 2 << 0 << 0 << QList<bool>{true, true, true} << QList<int>{1, 1, 1};
    }
    void release_byType()
    {
        QFETCH(int, type);
        QFETCH(int, releaseX);
        QFETCH(int, releaseY);
        QFETCH(QList<bool>, values);
        QFETCH(QList<int>, actions);
        ButtonProbe button;
        openButton(button, type);
        QSignalSpy action(&button, &canvasbutton::Action);
        QSignalSpy mouseUp(&button, &canvasbutton::MouseUp);
        for (int i = 0; i < 3; ++i) {
            button.click(5, 5, releaseX, releaseY);
            QCOMPARE(button.Value(), values.at(i));
            QCOMPARE(action.count(), actions.at(i));
            // MouseUp is reported for each release, also for one outside the button that triggers
            // no Action.
            QCOMPARE(mouseUp.count(), i + 1);
            QCOMPARE(shownLook(button), button.Value() ? 4 : 1); // back up after every release
        }
    }

    // The look follows the pointer during the drag without a release: 21 is one past the right
    // edge and shows standby, and coming back to the corner (20, 10) shows pressed again.
    void pressedLook_followsTheMouseInAndOut()
    {
        ButtonProbe button;
        openButton(button, 0);
        QCOMPARE(shownLook(button), 1);
        QVERIFY(button.MouseDown(5, 5, false));
        QCOMPARE(shownLook(button), 2);
        button.MouseDrag(21, 5);
        QCOMPARE(shownLook(button), 1);
        button.MouseDrag(20, 10);
        QCOMPARE(shownLook(button), 2);
    }

    // The toggle has already changed its value when Action is emitted, and the pressed look lasts
    // until the handler returns. Hence 5 inside the handler, even after a refresh, and 4
    // afterwards.
    void actionHandler_seesThePressedLook()
    {
        ButtonProbe button;
        openButton(button, 1);
        int seen = -1;
        connect(&button, &canvasbutton::Action, this, [&] {
            button.RefreshState(false);
            seen = shownLook(button);
        });
        button.click(5, 5, 5, 5);
        QCOMPARE(seen, 5); // the value-pressed picture while the handler runs
        QCOMPARE(shownLook(button), 4);
    }

    // Turning a sticky button off by code fires Action like a click does and makes it clickable
    // again: one Action for the first click, a second for the reset, a third for the next click. A
    // push button keeps no value, so setting one is ignored without an Action.
    void valueSetter()
    {
        ButtonProbe sticky;
        openButton(sticky, 2);
        QSignalSpy action(&sticky, &canvasbutton::Action);
        sticky.click(5, 5, 5, 5);
        sticky.SetValue(true); // present value: nothing
        QCOMPARE(action.count(), 1);
        sticky.SetValue(false);
        QCOMPARE(action.count(), 2);
        sticky.click(5, 5, 5, 5);
        QCOMPARE(action.count(), 3);
        QVERIFY(sticky.Value());

        ButtonProbe push;
        openButton(push, 0);
        QSignalSpy pushAction(&push, &canvasbutton::Action);
        push.SetValue(true);
        QVERIFY(!push.Value());
        QCOMPARE(pushAction.count(), 0);
    }

    // A CMMclick that returns true has dealt with the click, so the press is refused and the look
    // stays at standby. If it returns false, or if none is set, the contextual click goes on as an
    // ordinary press.
    void contextualClick()
    {
        ButtonProbe button;
        openButton(button, 1);
        QSignalSpy action(&button, &canvasbutton::Action);
        button.CMMclick = [] { return true; };
        QVERIFY(!button.MouseDown(5, 5, true));
        QCOMPARE(shownLook(button), 1);
        button.CMMclick = [] { return false; };
        QVERIFY(button.MouseDown(5, 5, true));
        button.MouseUpAt(5, 5);
        QCOMPARE(action.count(), 1);
        button.CMMclick = nullptr;
        QVERIFY(button.MouseDown(5, 5, true));
    }

    // Disabling leaves the value alone: the toggle is switched on while enabled, and disabling it
    // afterwards shows picture 6 and not 3.
    void disabledButton_refusesPressesAndShowsDisabledPicture()
    {
        ButtonProbe button;
        openButton(button, 1, false);
        QCOMPARE(shownLook(button), 3);
        QVERIFY(!button.MouseDown(5, 5, false));
        button.SetEnablePress(true);
        button.click(5, 5, 5, 5);
        button.SetEnablePress(false);
        QCOMPARE(shownLook(button), 6);
        QVERIFY(button.HasDefaultPicture()); // disabled: asks for the value standby picture
    }

    // Type 5 is stored as 0, push. Since a push button cannot stay on, the value is dropped with
    // the change, and this happens without an Action, unlike a reset through SetValue.
    void type_outOfRangeStoresPush_andClearsAToggleThatWasOn()
    {
        ButtonProbe button;
        openButton(button, 1);
        button.click(5, 5, 5, 5);
        QVERIFY(button.Value());
        QSignalSpy action(&button, &canvasbutton::Action);
        button.SetType(5);
        QCOMPARE(button.Type(), 0);
        QVERIFY(!button.Value());
        QCOMPARE(shownLook(button), 1);
        QCOMPARE(action.count(), 0);
    }

    // Press() acts as a complete click, so the toggle ends switched on and back in its idle look.
    void pressByCode()
    {
        ButtonProbe toggle;
        openButton(toggle, 1);
        QSignalSpy action(&toggle, &canvasbutton::Action);
        toggle.Press();
        QVERIFY(toggle.Value());
        QCOMPARE(action.count(), 1);
        QCOMPARE(shownLook(toggle), 4);

        // During a mouse press a click by code does nothing.
        QVERIFY(toggle.MouseDown(5, 5, false));
        toggle.Press();
        QCOMPARE(action.count(), 1);
        toggle.MouseUpAt(5, 5);

        ButtonProbe closer;
        openButton(closer, 0);
        // From here on the button is finished: it keeps the pressed picture through a refresh, and
        // a further Press() emits no Action.
        closer.PressToClose();
        QCOMPARE(shownLook(closer), 2);
        closer.RefreshState(false);
        QCOMPARE(shownLook(closer), 2); // stays pressed
        QSignalSpy closerAction(&closer, &canvasbutton::Action);
        closer.Press();
        QCOMPARE(closerAction.count(), 0);
    }

    void missingPicture_isLoggedAndShowsNothing()
    {
        LogCapture log;
        ButtonProbe button;
        // The name has to be set before the picture is taken away, because the log line is
        // recognised by it.
        button.setObjectName(QStringLiteral("closeBox"));
        openButton(button, 0);
        button.SetStandbyPicture(QImage());
        QVERIFY(log.contains(QStringLiteral("closeBox")));
        QVERIFY(button.ShownPicture().isNull());
        QImage shot(20, 10, QImage::Format_ARGB32);
        shot.fill(Qt::transparent);
        // Empty render flags leave out the widget background that render() draws by default. With
        // it, the pixel would be opaque even though the button drew nothing.
        button.render(&shot, QPoint(), QRegion(), QWidget::RenderFlags());
        QCOMPARE(qAlpha(shot.pixel(5, 5)), 0);
    }

    // Pictures set inside the Open handler are stored but not yet shown, so the handler reads 0,
    // and the standby picture appears once opening is over. The start value -2 would remain if the
    // handler never ran.
    void picturesGivenBeforeOpen_areShownOnlyAfterOpen()
    {
        ButtonProbe button;
        button.resize(20, 10);
        button.SetEnablePress(true);
        int shownDuringOpen = -2;
        connect(&button, &canvasbutton::Open, this, [&] {
            giveSixPictures(button);
            shownDuringOpen = shownLook(button);
        });
        button.show();
        QCOMPARE(shownDuringOpen, 0);
        QCOMPARE(shownLook(button), 1);
    }

    // The backdrop only fills a gap: a standby picture given before opening wins over it, as the
    // second button shows with 1 instead of 9.
    void backdrop_becomesTheStandbyPictureWhenNoneWasGiven()
    {
        ButtonProbe button;
        button.SetEnablePress(true);
        button.Backdrop = solid(QColor(9, 0, 0));
        button.show();
        QCOMPARE(shownLook(button), 9);

        ButtonProbe given;
        given.SetEnablePress(true);
        given.Backdrop = solid(QColor(9, 0, 0));
        given.SetStandbyPicture(solid(QColor(1, 0, 0)));
        given.show();
        QCOMPARE(shownLook(given), 1);
    }

    // The expected pressed and value levels agree with v / 1.8 and v / 1.3 cut to whole numbers:
    // 200 gives 111 and 153. The disabled mask agrees with 85 + v * 2 / 3, so 0 becomes 85 and 255
    // stays 255. The rows 146 and 147 sit on either side of the step where the mask leaves 0.
    void levelMaps_atTellingInputs_data()
    {
        QTest::addColumn<int>("v");
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("pressed");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("disabled");
        QTest::newRow("0") << 0 << 0 << 0 << 0 << 85;
        QTest::newRow("128") << 128 << 0 << 71 << 98 << 170;
        QTest::newRow("146") << 146 << 0 << 81 << 112 << 182;
        QTest::newRow("147") << 147 << 1 << 81 << 113 << 183;
        QTest::newRow("200") << 200 << 22 << 111 << 153 << 218;
        QTest::newRow("230") << 230 << 90 << 127 << 176 << 238;
        QTest::newRow("240") << 240 << 139 << 133 << 184 << 245;
        QTest::newRow("254") << 254 << 245 << 141 << 195 << 254;
        QTest::newRow("255") << 255 << 255 << 141 << 196 << 255;
    }
    void levelMaps_atTellingInputs()
    {
        QFETCH(int, v);
        QFETCH(int, mask);
        QFETCH(int, pressed);
        QFETCH(int, value);
        QFETCH(int, disabled);
        QCOMPARE(canvasbutton::MaskMap()[v], mask);
        QCOMPARE(canvasbutton::PressedMap()[v], pressed);
        QCOMPARE(canvasbutton::ValueMap()[v], value);
        QCOMPARE(canvasbutton::DisabledMaskMap()[v], disabled);
    }

    // The 4 x 4 picture is centred on the 10 x 10 button at (10 - 4) / 2 = 3, so its corner lands
    // on (3, 3) and its coloured part includes (4, 4). The last argument limits the work to the
    // pressed side and leaves the value pictures as they were.
    void initialize_derivesPicturesFromOnePicture()
    {
        ButtonProbe button;
        openButton(button, 1);
        button.resize(10, 10);
        // A 4 x 4 picture: white corner pixel, mid-grey elsewhere.
        QImage picture = solid(QColor(200, 100, 50));
        picture.setPixel(0, 0, qRgb(255, 255, 255));
        const QImage valueBefore = button.Picture(Look::VStandby);
        QVERIFY(button.Initialize(picture, QImage(), true));
        QCOMPARE(button.Picture(Look::VStandby), valueBefore); // pressed only: value pictures kept

        QVERIFY(button.Initialize(picture, QImage(), false));
        const QImage standby = button.Picture(Look::Standby);
        QCOMPARE(standby.size(), QSize(10, 10));
        QCOMPARE(qAlpha(standby.pixel(0, 0)), 0);        // outside the centred picture
        QCOMPARE(qAlpha(standby.pixel(3, 3)), 0);        // the white corner is transparent
        QCOMPARE(standby.pixel(4, 4), qRgba(200, 100, 50, 255));
        // Each channel goes through the level map on its own: 200, 100 and 50 become 111, 55 and
        // 27 when pressed, and 153, 76 and 38 when the value is on. Alpha is untouched by this
        // darkening.
        QCOMPARE(button.Picture(Look::Pressed).pixel(4, 4), qRgba(111, 55, 27, 255));
        QCOMPARE(button.Picture(Look::VStandby).pixel(4, 4), qRgba(153, 76, 38, 255));
        QCOMPARE(button.Picture(Look::VPressed), button.Picture(Look::Pressed));
        // Disabled: about a third more transparent (mask 0 becomes 85).
        QCOMPARE(qAlpha(button.Picture(Look::Disabled).pixel(4, 4)), 170);
        QCOMPARE(qAlpha(button.Picture(Look::VDisabled).pixel(4, 4)), 170);
        QCOMPARE(qAlpha(button.Picture(Look::Disabled).pixel(3, 3)), 0);
    }

    // The offset is (2 - 6) / 2 = -2, so the button shows the middle of the picture from pixel (2,
    // 2) on. Each pixel's colour holds its position times 10, which makes (30, 30, 0) proof of
    // pixel (3, 3). A null picture makes Initialize return false even with a mask.
    void initialize_largerPictureIsCentredWithNegativeOffsets_andGivenMaskIsUsed()
    {
        ButtonProbe button;
        openButton(button, 0);
        button.resize(2, 2);
        QImage picture(6, 6, QImage::Format_ARGB32);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                picture.setPixel(x, y, qRgb(x * 10, y * 10, 0));
        QImage mask = solid(Qt::black, 6);
        // The picture is dark here, so the transparency checked below can come only from the given
        // mask and not from one derived from the picture.
        mask.setPixel(2, 2, qRgb(255, 255, 255));
        QVERIFY(button.Initialize(picture, mask, false));
        const QImage standby = button.Picture(Look::Standby);
        QCOMPARE(qAlpha(standby.pixel(0, 0)), 0);             // picture pixel (2, 2), masked out
        QCOMPARE(standby.pixel(1, 1), qRgba(30, 30, 0, 255)); // picture pixel (3, 3)
        QVERIFY(!button.Initialize(QImage(), mask, false));
    }

    // Centring is worked out in logical units and then scaled: (20 - 8) / 2 = 6 and (10 - 8) / 2 =
    // 1 give device pixel (12, 2) at ratio 2. The 16 pixels end at (27, 17), so the red frame
    // there and the clear pixels just outside show that no pixel was lost or resampled.
    void initialize_keepsThePicturesRatio()
    {
        ButtonProbe button;
        openButton(button, 1);
        button.resize(20, 10);
        // An 8 x 8 picture made at 2x: 16 x 16 pixels, a red frame round a blue inside.
        QImage picture = solid(QColor(0, 0, 200), 16);
        for (int i = 0; i < 16; ++i)
            for (const QPoint at : {QPoint(i, 0), QPoint(0, i), QPoint(i, 15), QPoint(15, i)})
                picture.setPixel(at, qRgb(200, 0, 0));
        picture.setDevicePixelRatio(2);
        QVERIFY(button.Initialize(picture, QImage(), false));
        for (const Look look : {Look::Standby, Look::Pressed, Look::VStandby, Look::Disabled}) {
            const QImage state = button.Picture(look);
            QCOMPARE(state.devicePixelRatio(), 2.0);
            QCOMPARE(state.deviceIndependentSize(), QSizeF(20, 10));
        }
        // Centred at logical (6, 1), that is device pixel (12, 2), every pixel of it kept.
        const QImage standby = button.Picture(Look::Standby);
        QCOMPARE(qAlpha(standby.pixel(11, 2)), 0);
        QCOMPARE(standby.pixel(12, 2), qRgba(200, 0, 0, 255));
        QCOMPARE(standby.pixel(13, 3), qRgba(0, 0, 200, 255));
        QCOMPARE(standby.pixel(27, 17), qRgba(200, 0, 0, 255));
        QCOMPARE(qAlpha(standby.pixel(28, 17)), 0);
    }

    // A picture that fits keeps its size and sits at the top left corner, not in the middle. A
    // larger one is scaled by the tighter side: 16 / 22 for 22 x 20 on 16 x 16, giving about 16 x
    // 14.5 at y = 0.73, and 19 / 22 for 42 x 22 on 42 x 19, giving about 36.3 x 19 at x = 2.86.
    void pictureRect_fitsWithoutCutting_data()
    {
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<QSizeF>("control");
        QTest::addColumn<QRectF>("drawn");
        QTest::newRow("made for the button") << QSizeF(16, 16) << QSizeF(16, 16) << QRectF(0, 0, 16, 16);
        QTest::newRow("smaller: its own size at the corner") << QSizeF(10, 8) << QSizeF(16, 16) << QRectF(0, 0, 10, 8);
        QTest::newRow("larger: reduced whole and centred")
            << QSizeF(22, 20) << QSizeF(16, 16) << QRectF(0, (16 - 20 * 16.0 / 22) / 2, 16, 20 * 16.0 / 22);
        QTest::newRow("taller only") << QSizeF(42, 22) << QSizeF(42, 19)
                                     << QRectF((42 - 42 * 19.0 / 22) / 2, 0, 42 * 19.0 / 22, 19);
    }

    void pictureRect_fitsWithoutCutting()
    {
        QFETCH(QSizeF, picture);
        QFETCH(QSizeF, control);
        QFETCH(QRectF, drawn);
        const QRectF rect = canvasbutton::PictureRect(picture, control);
        // Sides such as 20 * 16 / 22 have no exact floating point value, so each one is compared
        // within a small tolerance, and a failure prints the whole rectangle.
        QVERIFY2(qAbs(rect.left() - drawn.left()) < 1e-9 && qAbs(rect.top() - drawn.top()) < 1e-9
                     && qAbs(rect.width() - drawn.width()) < 1e-9 && qAbs(rect.height() - drawn.height()) < 1e-9,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(rect.left()).arg(rect.top()).arg(rect.width()).arg(rect.height())));
    }

    // The main window's picture buttons at their layout sizes with the pictures it gives them,
    // rendered at this run's ratio: each picture is made for the button and that ratio, and shows
    // whole, its glyph in the middle.
    void render_layoutButtonsShowTheirWholePicture_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QImage>("picture");
        const auto png = [](const char *name) { return Resources::GetPNGPicture(QString::fromLatin1(name)); };
        QTest::newRow("CBFTP") << QSize(42, 19) << png("ftp.png");
        QTest::newRow("CBFTP pressed") << QSize(42, 19) << png("ftp_alt.png");
        QTest::newRow("CBPreview closed") << QSize(42, 19) << png("up.png");
        QTest::newRow("CBPreview open, pressed") << QSize(42, 19) << png("down_alt.png");
        QTest::newRow("CBInfoOLD") << QSize(42, 19) << png("moreinfo.png");
        QTest::newRow("CBAdd") << QSize(41, 19) << png("plus.png");
        QTest::newRow("CBDelete pressed") << QSize(41, 19) << png("negative_alt.png");
        QTest::newRow("CBAdd1") << QSize(16, 16) << Resources::plusbutton();
        QTest::newRow("CBAdd1 pressed") << QSize(16, 16) << Resources::plusbuttondown();
        QTest::newRow("CBRemove") << QSize(16, 16) << Resources::removebutton();
        QTest::newRow("CBRemove1, CBInfo closed") << QSize(16, 16) << Resources::showpreview();
        QTest::newRow("CBRemove1, CBInfo open") << QSize(16, 16) << Resources::hidepreview();
    }

    void render_layoutButtonsShowTheirWholePicture()
    {
        QFETCH(QSize, size);
        QFETCH(QImage, picture);
        QCOMPARE(picture.devicePixelRatio(), qreal(RenderProbe::Ratio()));
        QCOMPARE(Resources::LogicalSize(picture), size);

        // A margin of 4 pixels on each side stays in the window's colour, so a picture drawn
        // beyond the button would show up in the bounds.
        const QRect place(QPoint(4, 4), size);
        QWidget window;
        RenderProbe::FillBackground(window, Qt::magenta);
        window.resize(size + QSize(8, 8));
        // Declared after the window on purpose: it is destroyed first and leaves its parent, so
        // the window does not try to delete an object that lives on the stack.
        ButtonProbe button;
        button.setParent(&window);
        button.setGeometry(place);
        button.SetEnablePress(true);
        button.SetUseGraphics(true);
        button.SetStandbyPicture(picture);
        window.show();
        const QImage render = RenderProbe::Render(window, QStringLiteral("canvasbutton-") + QTest::currentDataTag());

        const QRgb backdrop = QColor(Qt::magenta).rgb();
        // Equality demands both things at once: the picture reaches all four sides of the button,
        // and the margin around it is untouched.
        QCOMPARE(RenderProbe::Bounds(render, [backdrop](QRgb p) { return RenderProbe::Differs(p, backdrop); }), place);
        const QRect glyph = RenderProbe::Bounds(render, [](QRgb p) { return RenderProbe::Darker(p, 0x60); }, place);
        QVERIFY(!glyph.isEmpty());
        QVERIFY(place.adjusted(2, 2, -2, -2).contains(glyph));
        // The glyph may be off by up to 1.5 pixels on each axis, which leaves room for glyphs of
        // odd size and for rounding in the bounds.
        const QPointF offCentre = QRectF(glyph).center() - QRectF(place).center();
        QVERIFY(qAbs(offCentre.x()) <= 1.5 && qAbs(offCentre.y()) <= 1.5);
    }

    // A picture bigger than its button (a 22 x 20 face on a 16 x 16 button) is shown whole,
    // reduced: its last row and column are on screen, nothing is drawn outside the button.
    void render_largerPictureIsReducedWhole()
    {
        QImage picture(22 * RenderProbe::Ratio(), 20 * RenderProbe::Ratio(), QImage::Format_ARGB32);
        picture.fill(QColor(0, 0, 200));
        picture.setDevicePixelRatio(RenderProbe::Ratio());
        {
            // The ratio is already set, so the painter works in logical units and the red band
            // covers rows 18 and 19 of 20. The inner block ends the painter before the picture is
            // handed to the button.
            QPainter g(&picture);
            g.fillRect(QRectF(0, 18, 22, 2), QColor(200, 0, 0)); // the last rows
        }
        QWidget window;
        RenderProbe::FillBackground(window, Qt::white);
        window.resize(24, 24);
        ButtonProbe button;
        button.setParent(&window);
        button.setGeometry(4, 4, 16, 16);
        button.SetEnablePress(true);
        button.SetStandbyPicture(picture);
        window.show();
        const QImage render = RenderProbe::Render(window, QStringLiteral("canvasbutton-oversized"));
        // Scaling to 16 / 22 makes the picture about 14.5 rows high, so its top and bottom rows
        // may blend with the white. The tolerance of 40 keeps faint traces out of the measured
        // bounds.
        const QRect drawn = RenderProbe::Bounds(render, [](QRgb p) { return RenderProbe::Differs(p, qRgb(255, 255, 255), 40); });
        QVERIFY(QRect(4, 4, 16, 16).contains(drawn));
        QCOMPARE(drawn.width(), 16);
        // White also has a high red level, so the low blue level is what picks out the band. Its
        // bottom must match that of the whole drawing, which fails if the picture is cut off
        // instead of reduced.
        const QRect lastRows = RenderProbe::Bounds(render, [](QRgb p) { return qRed(p) > 150 && qBlue(p) < 80; });
        QVERIFY(!lastRows.isEmpty());
        QCOMPARE(lastRows.bottom(), drawn.bottom());
    }
};

QTEST_MAIN(TestCanvasButton)
#include "TestCanvasButton.moc"
