/*
 * Lets the user drag a bar that resizes or moves the controls on both sides of it. A press stores
 * the anchor; each drag step limits the distance, and SplitControls applies it to the neighbours
 * and then to the bar, after which Split is emitted. The direction follows from the bar's shape,
 * not from a setting. Painting is separate and ends with CustomPaint, so a handler draws over the
 * gradient and dots.
 */
#include "controls/Splitter.h"

#include "controls/ControlMath.h"
#include "controls/WindowControls.h"
#include "platform/Basic.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kGradientTop(0xFA, 0xFA, 0xFA);
const QColor kGradientBottom(0xDF, 0xDF, 0xDF);
const QColor kBorder(0xA5, 0xA5, 0xA5);
const QColor kDotShadow(0x33, 0x33, 0x33);
const QColor kDotLight(0xFF, 0xFF, 0xFF);
constexpr int kDotSpacing = 4;

// Compares the class name through Qt's meta-object, which needs no ProgressWheel header here.
bool isProgressWheel(const QWidget *control)
{
    return control->inherits("ProgressWheel");
}

} // namespace

const QString Splitter::kScrollBarName = QStringLiteral("Hscroll");

Splitter::Splitter(QWidget *parent) : QWidget(parent) {}

// A square bar counts as horizontal.
bool Splitter::IsVertical() const
{
    return width() < height();
}

void Splitter::PickCursor()
{
    setCursor(IsVertical() ? Qt::SplitHCursor : Qt::SplitVCursor);
}

// The guarded pointers turn null when their control is deleted, so stale entries are skipped.
bool Splitter::IsAvoidControl(const QWidget *control) const
{
    for (const QPointer<QWidget> &avoided : AvoidControls) {
        if (avoided && avoided.data() == control)
            return true;
    }
    return false;
}

// Keeps `minimum` pixels before the bar and `maximum` after it. With position 200, size 8, maximum
// 150 and extent 500, a delta of 200 is cut to 142, so the bar ends at 350.
int Splitter::ClampDelta(int delta, int position, int size, int minimum, int maximum, int windowExtent)
{
    if (position + delta < minimum)
        delta = minimum - position;
    // Tested last, so this limit wins when the window is too small for both.
    if (position + size + delta > windowExtent - maximum)
        delta = windowExtent - maximum - position - size;
    return delta;
}

// The control must lie wholly within the bar's length; one that sticks out by a pixel is left
// alone. The sums avoid QRect's bottom() and right(), which are one less than position plus size.
bool Splitter::WithinExtent(bool vertical, const QRect &bar, const QRect &control)
{
    if (vertical)
        return control.top() >= bar.top() && control.top() + control.height() <= bar.top() + bar.height();
    return control.left() >= bar.left() && control.left() + control.width() <= bar.left() + bar.width();
}

// A control beyond the bar keeps its far edge: left 108 and width 200 with delta 10 become 118 and
// 190, still ending at 308. One before the bar keeps its near edge and grows by delta. A vertical
// bar ignores `rides` and `keepsHeight`.
QRect Splitter::SplitFrame(bool vertical, const QRect &bar, const QRect &control, int delta, bool rides,
                           bool keepsHeight)
{
    QRect frame = control;
    if (vertical) {
        if (bar.left() < control.left()) {
            frame.setWidth(control.width() - delta);
            frame.moveLeft(control.left() + delta);
        } else {
            frame.setWidth(control.width() + delta);
        }
        return frame;
    }
    if (bar.top() < control.top() || rides) {
        if (!keepsHeight)
            frame.setHeight(control.height() - delta);
        frame.moveTop(control.top() + delta);
    } else {
        frame.setHeight(control.height() + delta);
    }
    return frame;
}

void Splitter::SplitControls(bool vertical, int delta)
{
    // Read once before anything moves, so that every control is compared with the same bar
    // position.
    const QRect bar = WindowGeometry::Frame(this);
    const QWidget *container = WindowGeometry::Container(this);
    // Without a control list only the bar itself moves.
    if (const WindowControls *controls = WindowControls::Of(this)) {
        for (QWidget *control : controls->Controls()) {
            if (control == this || IsAvoidControl(control) || WindowGeometry::Container(control) != container)
                continue;
            const QRect frame = WindowGeometry::Frame(control);
            if (!WithinExtent(vertical, bar, frame))
                continue;
            const bool namedScrollBar = Basic::SameText(control->objectName(), kScrollBarName);
            // The named scroll bar moves with a horizontal bar at full height, whichever side it
            // is on.
            const QRect moved = SplitFrame(vertical, bar, frame, delta, namedScrollBar,
                                           namedScrollBar || isProgressWheel(control));
            WindowGeometry::SetLeft(control, moved.left());
            WindowGeometry::SetTop(control, moved.top());
            WindowGeometry::SetWidth(control, moved.width());
            WindowGeometry::SetHeight(control, moved.height());
        }
    }
    if (vertical)
        WindowGeometry::SetLeft(this, bar.left() + delta);
    else
        WindowGeometry::SetTop(this, bar.top() + delta);
}

void Splitter::VerticalSplit(int delta)
{
    SplitControls(true, delta);
}

void Splitter::HorizontalSplit(int delta)
{
    SplitControls(false, delta);
}

bool Splitter::MouseDown(int x, int y)
{
    // The anchor is in the bar's own coordinates. As the bar follows the pointer, the anchor stays
    // valid for the whole drag: pressed at 3 and dragged to 10, the bar moves 7 and the pointer is
    // at 3 again.
    mXAnchor = x;
    mYAnchor = y;
    return true;
}

void Splitter::MouseDrag(int x, int y)
{
    const QRect bar = WindowGeometry::Frame(this);
    const QSize window = WindowGeometry::ContentSize(this);
    if (IsVertical()) {
        VerticalSplit(ClampDelta(x - mXAnchor, bar.left(), bar.width(), Minimum, Maximum, window.width()));
    } else {
        HorizontalSplit(ClampDelta(y - mYAnchor, bar.top(), bar.height(), Minimum, Maximum, window.height()));
    }
    emit Split();
}

void Splitter::DrawHandlePoint(QPainter &g, int x, int y)
{
    // A dark point with a light one diagonally below it looks like a small dent.
    g.setPen(kDotShadow);
    g.drawPoint(x, y);
    g.setPen(kDotLight);
    g.drawPoint(x + 1, y + 1);
}

void Splitter::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (mOpened)
        return;
    mOpened = true;
    PickCursor();
    emit Open();
}

void Splitter::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // The bar may have been resized since it was first shown, which can change its direction.
    PickCursor();
}

void Splitter::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    if (!DrawTransparent) {
        // Fills rows 1 to height - 1; the border lines drawn next cover the last of them. A bar
        // under 3 pixels high gets no gradient.
        ControlMath::DrawGradient(g, 0, width(), 1, height() - 2, kGradientTop, kGradientBottom);
        g.setPen(kBorder);
        g.drawLine(0, 0, width(), 0);
        g.drawLine(0, height() - 1, width(), height() - 1);
        if (isActiveWindow() && isEnabled()) {
            const int cx = ControlMath::ToInteger(width() / 2.0);
            const int cy = ControlMath::ToInteger(height() / 2.0);
            DrawHandlePoint(g, cx, cy);
            // With the centre point this makes five, at -8, -4, 0, 4 and 8 along the bar's length.
            for (int offset : {-2 * kDotSpacing, -kDotSpacing, kDotSpacing, 2 * kDotSpacing}) {
                if (IsVertical())
                    DrawHandlePoint(g, cx, cy + offset);
                else
                    DrawHandlePoint(g, cx + offset, cy);
            }
        }
    }
    emit CustomPaint(g);
}

void Splitter::mousePressEvent(QMouseEvent *event)
{
    if (!MouseDown(event->position().toPoint().x(), event->position().toPoint().y()))
        event->ignore();
}

void Splitter::mouseMoveEvent(QMouseEvent *event)
{
    // With mouse tracking on, Qt also sends moves while no button is held; those are not drags.
    if (event->buttons() != Qt::NoButton)
        MouseDrag(event->position().toPoint().x(), event->position().toPoint().y());
}
