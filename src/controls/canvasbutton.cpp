/*
 * Shows one picture per button state and drives the states by mouse or from code. The pictures are
 * given singly or derived by Initialize from one picture and its mask. Input changes standby,
 * mousein and mValue, from which RefreshState has ChooseLook pick the picture that SetPic then
 * shows. RefreshState does nothing until OpenButton, run by the first show that the program itself
 * causes, has set ImOpen; what was set up earlier appears then. ActionEvent is set while the
 * action signal is emitted and holds the pressed look as its handlers run.
 */
#include "controls/canvasbutton.h"

#include "app/Resources.h"
#include "app/SystemLog.h"
#include "controls/ControlMath.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr double kPressedDivisor = 1.8;
constexpr double kValueDivisor = 1.3;
constexpr double kMaskExponent = 10.0;

// Indexed by the numeric value of Look, so the order here must follow that of the enum.
const char *const kLookNames[] = {"standby", "pressed", "disabled", "value standby", "value pressed", "value disabled"};

canvasbutton::LevelMap makeMap(const std::function<double(int)> &formula)
{
    canvasbutton::LevelMap map{};
    // The clamp matters because qRgba keeps just the low byte of each channel: 256 would wrap to
    // 0.
    for (int v = 0; v < 256; ++v)
        map[v] = qBound(0, ControlMath::ToInteger(formula(v)), 255);
    return map;
}

// Applies the map to red, green and blue of every pixel; the transparency stays.
QImage mapColours(QImage picture, const canvasbutton::LevelMap &map)
{
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgba(map[qRed(line[x])], map[qGreen(line[x])], map[qBlue(line[x])], qAlpha(line[x]));
    }
    return picture;
}

// Applies the map to the picture's mask (0 opaque, 255 transparent), which is the inverse of alpha.
QImage mapMask(QImage picture, const canvasbutton::LevelMap &map)
{
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const int mask = 255 - qAlpha(line[x]);
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), 255 - map[mask]);
        }
    }
    return picture;
}

// The picture as drawn onto a new white picture: its own transparency shows white.
QImage onWhite(const QImage &picture)
{
    QImage flat(picture.size(), QImage::Format_ARGB32);
    flat.setDevicePixelRatio(picture.devicePixelRatio());
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    return flat;
}

// The transparency a mask pixel stands for. A grey mask gives its grey level; the mask derived
// from a colour picture is coloured, and taking its darkest channel keeps every colour that is not
// near white fully opaque, as the derivation intends.
int maskLevelOf(QRgb pixel)
{
    // A colour (255, 40, 40) maps to (255, 0, 0) in the derived mask. Its minimum 0 means opaque,
    // whereas qGray would give 87 and let the background through.
    return qMin(qRed(pixel), qMin(qGreen(pixel), qBlue(pixel)));
}

} // namespace

canvasbutton::canvasbutton(QWidget *parent) : QWidget(parent) {}

canvasbutton::Look canvasbutton::ChooseLook(bool enablePress, bool value, bool standby, bool mousein,
                                            bool actionEvent)
{
    if (!enablePress)
        return value ? Look::VDisabled : Look::Disabled;
    // The pressed look needs the button held with the pointer inside. Dragging out brings the
    // standby look back although the button is still down, unless an action is running, which
    // overrides both.
    const bool standbyLook = (standby || !mousein) && !actionEvent;
    if (standbyLook)
        return value ? Look::VStandby : Look::Standby;
    return value ? Look::VPressed : Look::Pressed;
}

canvasbutton::LevelMap canvasbutton::MaskMap()
{
    // The steep power makes only near-white levels transparent: 240 becomes 139, but 200 just 22.
    // White itself stays at 255.
    return makeMap([](int v) { return v == 255 ? 255.0 : std::pow(v / 255.0, kMaskExponent) * 255.0; });
}

canvasbutton::LevelMap canvasbutton::PressedMap()
{
    // Division darkens: 180 becomes 100 here, and 138 with the smaller divisor of ValueMap.
    return makeMap([](int v) { return v / kPressedDivisor; });
}

canvasbutton::LevelMap canvasbutton::ValueMap()
{
    return makeMap([](int v) { return v / kValueDivisor; });
}

canvasbutton::LevelMap canvasbutton::DisabledMaskMap()
{
    // Moves the mask a third of the way to transparent: an opaque pixel goes from 0 to 85, so its
    // alpha falls to 170, while a transparent one stays at 255.
    return makeMap([](int v) { return v + (255 - v) / 3.0; });
}

void canvasbutton::StorePicture(Look look, const QImage &picture)
{
    // A null picture is logged but still stored, replacing the one held for that look.
    if (picture.isNull())
        SystemLog::Write(QStringLiteral("canvasbutton %1: no %2 picture given; the state shows nothing")
                             .arg(objectName(), QLatin1String(kLookNames[static_cast<int>(look)])));
    mPictures[static_cast<int>(look)] = picture;
    RefreshState(true);
}

void canvasbutton::SetStandbyPicture(const QImage &picture) { StorePicture(Look::Standby, picture); }
void canvasbutton::SetPressedPicture(const QImage &picture) { StorePicture(Look::Pressed, picture); }
void canvasbutton::SetDisabledPicture(const QImage &picture) { StorePicture(Look::Disabled, picture); }
void canvasbutton::SetVStandbyPicture(const QImage &picture) { StorePicture(Look::VStandby, picture); }
void canvasbutton::SetVPressedPicture(const QImage &picture) { StorePicture(Look::VPressed, picture); }
void canvasbutton::SetVDisabledPicture(const QImage &picture) { StorePicture(Look::VDisabled, picture); }

void canvasbutton::SetEnablePress(bool enable)
{
    mEnablePress = enable;
    RefreshState(false);
}

void canvasbutton::SetValue(bool value)
{
    // An unchanged value raises no action, so a handler that sets the same value again does not
    // loop. A push button cannot be switched on.
    if (value == mValue || (value && mType == PushButton))
        return;
    mValue = value;
    RaiseAction();
    RefreshState(false);
}

void canvasbutton::SetType(int type)
{
    mType = (type >= PushButton && type <= StickyButton) ? type : PushButton;
    // This refresh drops the value, since RefreshState clears mValue for push buttons. Before the
    // button is open, OpenButton does so instead.
    if (mType == PushButton && mValue)
        RefreshState(false);
}

void canvasbutton::SetUseGraphics(bool use)
{
    mUseGraphics = use;
    RefreshState(false);
}

void canvasbutton::SetEnabled(bool enabled)
{
    if (enabled == isEnabled())
        return;
    setEnabled(enabled);
    RefreshState(false);
}

bool canvasbutton::HasDefaultPicture() const
{
    return !Picture(mEnablePress ? Look::Standby : Look::VStandby).isNull();
}

void canvasbutton::RaiseAction()
{
    // Handlers connected directly run inside the emit and so see the flag set. The button must
    // still exist when they return, because the flag is cleared afterwards.
    ActionEvent = true;
    emit Action();
    ActionEvent = false;
}

void canvasbutton::RefreshState(bool clearFirst)
{
    if (!ImOpen)
        return;
    // paintEvent draws nothing while this count is above zero. The update() requested by SetPic is
    // normally carried out later, when the count is back down.
    ++Refreshing;
    if (mType == PushButton)
        mValue = false;
    SetPic(Picture(ChooseLook(mEnablePress, mValue, standby, mousein, ActionEvent)), clearFirst);
    --Refreshing;
}

void canvasbutton::SetPic(const QImage &picture, bool)
{
    // Backdrop and drawn modes look the same here: the shown picture is painted at (0, 0) at its
    // own size over an erased background.
    mShown = picture;
    update();
}

bool canvasbutton::ClickByCode()
{
    // Refuses a click while a press is under way or presses are disabled. After a true result
    // standby is still false, so the caller must end the press: Press does it at once,
    // PressToClose leaves it to EndPressToClose.
    if (!standby || !mEnablePress)
        return false;
    if (mType == ToggleButton)
        mValue = !mValue;
    else if (mType == StickyButton) {
        if (mValue)
            return false;
        mValue = true;
    }
    standby = false;
    // Set directly, because ChooseLook would answer a standby look when the mouse is not inside.
    SetPic(Picture(mValue ? Look::VPressed : Look::Pressed), false);
    RaiseAction();
    return true;
}

void canvasbutton::Press()
{
    if (!ClickByCode())
        return;
    // mValue is read again after the action, so a change made by a handler shows.
    SetPic(Picture(mValue ? Look::VStandby : Look::Standby), false);
    standby = true;
}

void canvasbutton::PressToClose()
{
    // The pressed look stays while the window that this click closes goes away.
    if (ClickByCode())
        ActionEvent = true;
}

void canvasbutton::EndPressToClose()
{
    // Does nothing when no click is waiting to be ended, for instance after a mouse press has
    // already cleared the flag.
    if (!ActionEvent)
        return;
    ActionEvent = false;
    standby = true;
    RefreshState(false);
}

bool canvasbutton::Initialize(const QImage &picture, const QImage &mask, bool pressedOnly)
{
    if (picture.isNull())
        return false;
    // Transparent parts turn white here, and MaskMap turns white into full transparency again when
    // no mask is given.
    const QImage colours = onWhite(picture.convertToFormat(QImage::Format_ARGB32));
    const QImage maskPicture = mask.isNull() ? mapColours(colours, MaskMap())
                                             : onWhite(mask.convertToFormat(QImage::Format_ARGB32));

    // Centred in logical pixels, then built in the picture's own device pixels, so a 2x picture
    // gives 2x state pictures.
    const qreal ratio = picture.devicePixelRatio();
    const QSize own = Resources::LogicalSize(picture);
    // For a button 100 wide, a 2x picture of logical width 80 gets (100 - 80) / 2 = 10, then 20
    // device pixels. With logical width 120 the offset is -20, and the bounds checks below cut 20
    // device pixels from either side.
    const int offsetX = qRound(ControlMath::ToInteger((width() - own.width()) / 2.0) * ratio);
    const int offsetY = qRound(ControlMath::ToInteger((height() - own.height()) / 2.0) * ratio);

    // The picture centred on a transparent field, its transparency the mask's grey level.
    QImage standbyPicture(qRound(width() * ratio), qRound(height() * ratio), QImage::Format_ARGB32);
    // A null image at a real size means it could not be created; leaving here keeps the earlier
    // pictures. A button of zero size goes on and stores null pictures.
    if (width() > 0 && height() > 0 && standbyPicture.isNull())
        return false;
    standbyPicture.setDevicePixelRatio(ratio);
    standbyPicture.fill(Qt::transparent);
    for (int y = 0; y < picture.height(); ++y) {
        const int ty = y + offsetY;
        if (ty < 0 || ty >= standbyPicture.height())
            continue;
        const auto *from = reinterpret_cast<const QRgb *>(colours.constScanLine(y));
        auto *to = reinterpret_cast<QRgb *>(standbyPicture.scanLine(ty));
        for (int x = 0; x < picture.width(); ++x) {
            const int tx = x + offsetX;
            if (tx < 0 || tx >= standbyPicture.width())
                continue;
            // Pixels that the mask does not cover get level 255 and become fully transparent.
            const int maskLevel = (x < maskPicture.width() && y < maskPicture.height()) ? maskLevelOf(maskPicture.pixel(x, y)) : 255;
            to[tx] = qRgba(qRed(from[x]), qGreen(from[x]), qBlue(from[x]), 255 - maskLevel);
        }
    }

    mPictures[int(Look::Standby)] = standbyPicture;
    mPictures[int(Look::Pressed)] = mapColours(standbyPicture, PressedMap());
    // With pressedOnly, the value and disabled looks keep whatever pictures they had.
    if (!pressedOnly) {
        const QImage valuePicture = mapColours(standbyPicture, ValueMap());
        mPictures[int(Look::VStandby)] = valuePicture;
        // The pressed look is the same with the value on or off.
        mPictures[int(Look::VPressed)] = mPictures[int(Look::Pressed)];
        mPictures[int(Look::Disabled)] = mapMask(standbyPicture, DisabledMaskMap());
        mPictures[int(Look::VDisabled)] = mapMask(valuePicture, DisabledMaskMap());
    }
    RefreshState(false);
    return true;
}

bool canvasbutton::IsInside(int x, int y) const
{
    // The far edges count as inside: at width 100, a pointer at 99.6 is rounded to 100 by toPoint
    // and still hits.
    return x >= 0 && y >= 0 && x <= width() && y <= height();
}

bool canvasbutton::MouseDown(int, int, bool contextual)
{
    // A false result makes mousePressEvent ignore the event, which Qt then offers to the parent
    // widget.
    if (!mEnablePress)
        return false;
    // CMMclick is optional; when it answers true to a right click, no press begins.
    if (contextual && CMMclick && CMMclick())
        return false;
    // A new gesture ends the pressed look that PressToClose left.
    ActionEvent = false;
    standby = false;
    mousein = true;
    RefreshState(false);
    return true;
}

void canvasbutton::MouseDrag(int x, int y)
{
    const bool inside = IsInside(x, y);
    // Only crossing the edge changes the look, so moves within one side cost no refresh.
    if (inside == mousein)
        return;
    mousein = inside;
    RefreshState(false);
}

void canvasbutton::MouseUpAt(int x, int y)
{
    // The press is ended before the action is raised, so a handler finds standby true and can
    // click the button by code. The value is likewise changed first, so the handler reads the new
    // one.
    mousein = false;
    standby = true;
    if (IsInside(x, y)) {
        switch (mType) {
        case PushButton:
            mValue = false;
            RaiseAction();
            break;
        case ToggleButton:
            mValue = !mValue;
            RaiseAction();
            break;
        case StickyButton:
            if (!mValue) {
                mValue = true;
                RaiseAction();
            }
            break;
        }
    }
    RefreshState(false);
    // Emitted for a release outside the button too, where no action is raised.
    emit MouseUp();
}

void canvasbutton::OpenButton()
{
    if (Picture(Look::Standby).isNull())
        mPictures[int(Look::Standby)] = Backdrop;
    Refreshing = 0;
    standby = true;
    // A value set before the first show is lost here; one set in a handler of Open stays for
    // toggle and sticky buttons.
    mValue = false;
    mousein = false;
    // Kept false during Open, so handlers can supply pictures and settings without a refresh for
    // each; the one below shows the result.
    ImOpen = false;
    ActionEvent = false;
    emit Open();
    ImOpen = true;
    RefreshState(false);
}

void canvasbutton::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window, and
    // must not reset the state.
    if (!ImOpen && !event->spontaneous())
        OpenButton();
}

QRectF canvasbutton::PictureRect(const QSizeF &picture, const QSizeF &control)
{
    if (picture.isEmpty() || (picture.width() <= control.width() && picture.height() <= control.height()))
        return QRectF(QPointF(0, 0), picture);
    // A picture larger than the button is shown whole, reduced to fit and centred, never cut.
    const QSizeF fitted = picture.scaled(control, Qt::KeepAspectRatio);
    // A 200 x 100 picture on a 100 x 100 button becomes 100 x 50 at (0, 25).
    return QRectF(QPointF((control.width() - fitted.width()) / 2, (control.height() - fitted.height()) / 2), fitted);
}

void canvasbutton::paintEvent(QPaintEvent *)
{
    if (Refreshing > 0 || mShown.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The logical size makes a 2x picture 128 pixels wide take up 64.
    painter.drawImage(PictureRect(mShown.deviceIndependentSize(), size()), mShown);
}

void canvasbutton::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const bool contextual = event->button() == Qt::RightButton;
    // Remembers whether this press was accepted, so moves and the release after a refused one are
    // not acted on.
    mPressTaken = MouseDown(at.x(), at.y(), contextual);
    if (!mPressTaken)
        event->ignore();
}

void canvasbutton::mouseMoveEvent(QMouseEvent *event)
{
    if (mPressTaken)
        MouseDrag(event->position().toPoint().x(), event->position().toPoint().y());
}

void canvasbutton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!mPressTaken)
        return;
    // Cleared first, because a handler of the action may run an event loop, where further moves
    // would otherwise count as dragging.
    mPressTaken = false;
    MouseUpAt(event->position().toPoint().x(), event->position().toPoint().y());
}
