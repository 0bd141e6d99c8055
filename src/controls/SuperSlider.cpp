/*
 * Turns mouse positions into slider values and paints the slider by way of a byte record. Mouse
 * events and SetValue change value and announce it through ValueChanged; paintEvent then has
 * FillDrawInfo rebuild DrawInfo from the fields, reads the record back and hands the result to the
 * desktop style as a slider option. prevValue holds the value last reported and decides whether a
 * release or a live step has anything to tell, while startValue keeps what a drag out of the
 * control restores. With LiveScroll off, reporting waits for the release.
 */
#include "controls/SuperSlider.h"

#include "controls/ControlMath.h"
#include "controls/WindowControls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <cstring>

namespace {

constexpr int kSmallThumb = 12;
constexpr int kRoundThumb = 15;
constexpr int kPointedThumb = 14;
constexpr int kBoundsInsetTopLeft = 2;
constexpr int kBoundsInsetBottomRight = 4;

// The record packs its fields without padding, so kMin, a 32-bit field, starts at byte 10; copying
// bytes avoids an unaligned write. T alone decides how many bytes are written, so callers name it
// to match the gap between offsets, and the record must already be kRecordSize long.
template <typename T>
void put(QByteArray &record, int offset, T field)
{
    std::memcpy(record.data() + offset, &field, sizeof field);
}

// T must be the type the field was put with: a wider one would take in bytes of the next field.
template <typename T>
T get(const QByteArray &record, int offset)
{
    T field;
    std::memcpy(&field, record.constData() + offset, sizeof field);
    return field;
}

} // namespace

SuperSlider::SuperSlider(QWidget *parent) : QWidget(parent) {}

int SuperSlider::GetThumbWidth() const
{
    if (small)
        return kSmallThumb;
    return Round ? kRoundThumb : kPointedThumb;
}

// The middle of the thumb follows the pointer, so half a thumb is taken off the position and the
// track is one thumb shorter than the control. For a wide control of 114 pixels with the 14-pixel
// thumb and a range of 0 to 50, x = 27 gives 20 / 100 * 50 = 10, or 40 when reversed.
int SuperSlider::GetValueFromCoords(int x, int y) const
{
    const bool horizontal = width() > height();
    const int thumb = GetThumbWidth();
    const int track = (horizontal ? width() : height()) - thumb;
    const int half = ControlMath::ToInteger(thumb / 2.0);
    const int pos = (horizontal ? x : y) - half;
    // A control no longer than its thumb has no track to measure along: it stands at its start.
    double v = track > 0 ? double(pos) / track * (Maximum - Minimum) + Minimum : Minimum;
    // Positions over the outer half thumbs, or outside the control during a drag, fall beyond the
    // range. Limiting them before the reversal keeps the mirrored value in range too.
    if (v < Minimum)
        v = Minimum;
    if (v > Maximum)
        v = Maximum;
    // Mirrors the value within its own range: between 10 and 50, 20 becomes 40. Starting from a
    // double keeps the sum from overflowing an int.
    if (reverseDirection)
        v = double(Minimum) + Maximum - v;
    return ControlMath::Round(v);
}

// Entry i of Values becomes bit i, so the order of the entries has to follow the Attribute enum.
// Entries 0, 2 and 3 set give 1 + 4 + 8 = 13.
int SuperSlider::GetBits() const
{
    int bits = 0;
    for (int i = 0; i < int(Values.size()); ++i) {
        if (Values[i])
            bits |= 1 << i;
    }
    return bits;
}

bool SuperSlider::IsOSX() const
{
    return true;
}

void SuperSlider::FillDrawInfo()
{
    // TrackRecord may be called before the first show has made the record, and put needs the full
    // length.
    if (DrawInfo.size() != kRecordSize)
        DrawInfo = QByteArray(kRecordSize, '\0');
    const QRect frame = WindowGeometry::Frame(this);
    put<qint16>(DrawInfo, kKind, (small && IsOSX()) ? kSmallSlider : kMediumSlider);
    put<qint16>(DrawInfo, kBoundsTop, qint16(frame.top() + kBoundsInsetTopLeft));
    put<qint16>(DrawInfo, kBoundsLeft, qint16(frame.left() + kBoundsInsetTopLeft));
    put<qint16>(DrawInfo, kBoundsBottom, qint16(frame.top() + frame.height() - kBoundsInsetBottomRight));
    put<qint16>(DrawInfo, kBoundsRight, qint16(frame.left() + frame.width() - kBoundsInsetBottomRight));
    put<qint32>(DrawInfo, kMin, Minimum);
    put<qint32>(DrawInfo, kMax, Maximum);
    put<qint32>(DrawInfo, kValue, value);
    put<qint32>(DrawInfo, kReserved, 0);
    // These four must be set before GetBits packs them, in the order of the Attribute bits.
    Values[0] = width() >= height();
    Values[1] = reverseDirection;
    Values[2] = true;
    Values[3] = true;
    put<quint16>(DrawInfo, kAttributes, quint16(GetBits()));
    put<quint8>(DrawInfo, kEnableState, isEnabled() ? 0 : 1);
    put<quint8>(DrawInfo, kFiller, 0);
    put<quint8>(DrawInfo, kThumbDirection, Round ? kThumbPlain : (PointsDownRight ? kThumbDownward : kThumbUpward));
    put<quint8>(DrawInfo, kPressState, ThumbPressed ? kThumbPressed : 0);
}

QByteArray SuperSlider::TrackRecord()
{
    FillDrawInfo();
    return DrawInfo;
}

// Stores v as given, without limiting it to the range. Setting the value last reported repaints
// but raises no signal.
void SuperSlider::SetValue(int v)
{
    value = v;
    if (v != prevValue) {
        emit ValueChanged();
        prevValue = value;
    }
    Repaint();
}

void SuperSlider::Repaint()
{
    update();
}

// Reports the value when it differs from the last report; the handler still reads the old one in
// prevValue.
void SuperSlider::ReportIfChanged()
{
    if (prevValue == value)
        return;
    emit ValueChanged();
    prevValue = value;
}

bool SuperSlider::MouseDown(int x, int y)
{
    if (isEnabled()) {
        // Has to be saved before the press moves the value, since MouseDrag goes back to it when
        // the pointer leaves.
        startValue = value;
        value = GetValueFromCoords(x, y);
        if (LiveScroll)
            ReportIfChanged();
        ThumbPressed = true;
        Repaint();
    }
    return true;
}

void SuperSlider::MouseDrag(int x, int y)
{
    if (!isEnabled())
        return;
    auto liveStep = [this] {
        if (LiveScroll && prevValue != value) {
            ReportIfChanged();
            Repaint();
        }
    };
    if (!AbortOnDragOut) {
        value = GetValueFromCoords(x, y);
        liveStep();
        return;
    }
    // The comparisons are strict, so a pointer at x = 0 or y = 0 already counts as outside.
    const bool inside = x > 0 && x < width() && y > 0 && y < height();
    if (inside) {
        value = GetValueFromCoords(x, y);
        ThumbPressed = true;
        refreshed = false;
        liveStep();
    } else if (!refreshed) {
        // refreshed makes the snap back happen once per exit: further moves outside do nothing
        // until the pointer has been inside again. The signal goes out here without comparing
        // against prevValue.
        ThumbPressed = false;
        value = startValue;
        emit ValueChanged();
        Repaint();
        refreshed = true;
    }
}

// With LiveScroll off, a press and drag that stay inside the control are reported here, in one
// signal, and only if value differs from prevValue.
void SuperSlider::MouseUp(int, int)
{
    ThumbPressed = false;
    ReportIfChanged();
    Repaint();
}

void SuperSlider::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (mOpened)
        return;
    // Later shows must not repeat this. Taking over value as prevValue makes a value assigned
    // before opening count as already reported, so the first release does not announce it as a
    // change.
    mOpened = true;
    DrawInfo = QByteArray(kRecordSize, '\0');
    prevValue = value;
    emit Open();
}

void SuperSlider::paintEvent(QPaintEvent *)
{
    FillDrawInfo();
    // The desktop style draws the track that the record describes, in the control's coordinates.
    const QRect frame = WindowGeometry::Frame(this);
    // Taking the frame's origin off again leaves just the insets: a frame of 200 by 30 gives a
    // rectangle with corners (2, 2) and (196, 26), wherever the control stands.
    const int left = get<qint16>(DrawInfo, kBoundsLeft) - frame.left();
    const int top = get<qint16>(DrawInfo, kBoundsTop) - frame.top();
    const int right = get<qint16>(DrawInfo, kBoundsRight) - frame.left();
    const int bottom = get<qint16>(DrawInfo, kBoundsBottom) - frame.top();
    const quint16 attributes = get<quint16>(DrawInfo, kAttributes);

    QStyleOptionSlider option;
    option.initFrom(this);
    option.rect = QRect(QPoint(left, top), QPoint(right, bottom));
    option.orientation = (attributes & kHorizontal) ? Qt::Horizontal : Qt::Vertical;
    option.minimum = get<qint32>(DrawInfo, kMin);
    option.maximum = get<qint32>(DrawInfo, kMax);
    option.sliderPosition = option.sliderValue = get<qint32>(DrawInfo, kValue);
    option.upsideDown = (attributes & kRightToLeft) != 0;
    if (option.orientation == Qt::Vertical)
        option.upsideDown = !option.upsideDown; // the record's tracks run from the top
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    // More than one mark is needed because the spacing divides by the number of gaps, NumTickMarks
    // - 1. Five marks over 0 to 100 stand 25 apart; with more gaps than values the division gives
    // 0, which qMax raises to 1.
    if (DrawsTickMarks() && NumTickMarks > 1) {
        option.subControls |= QStyle::SC_SliderTickmarks;
        option.tickPosition = PointsDownRight ? QSlider::TicksBelow : QSlider::TicksAbove;
        option.tickInterval = qMax(1, (option.maximum - option.minimum) / (NumTickMarks - 1));
    }
    if (get<quint8>(DrawInfo, kPressState) == kThumbPressed) {
        option.activeSubControls = QStyle::SC_SliderHandle;
        option.state |= QStyle::State_Sunken;
    }
    if (get<quint8>(DrawInfo, kEnableState) != 0)
        option.state &= ~QStyle::State_Enabled;
    QPainter painter(this);
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}

void SuperSlider::mousePressEvent(QMouseEvent *event)
{
    MouseDown(event->position().toPoint().x(), event->position().toPoint().y());
}

void SuperSlider::mouseMoveEvent(QMouseEvent *event)
{
    // With mouse tracking on, moves also arrive while no button is held; those are no drag.
    if (event->buttons() != Qt::NoButton)
        MouseDrag(event->position().toPoint().x(), event->position().toPoint().y());
}

void SuperSlider::mouseReleaseEvent(QMouseEvent *event)
{
    MouseUp(event->position().toPoint().x(), event->position().toPoint().y());
}
