/*
 * Computes the height and place of a scroll thumb in pixels, paints it and converts its place into
 * a row for the bound list. ResizeWidget sets the height, or hides the bar, whenever the rows or
 * the binding change. A press records where the thumb was caught and drags build on that record,
 * while the wheel goes through SetValue; both end in ValueFromTop, a signal and ScrollList.
 * WidgetTop and WidgetHeight are shared by painting, hit testing and these conversions.
 */
#include "lists/cScroller.h"

#include "controls/ControlMath.h"
#include "lists/MegaListbox.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <limits>

namespace {

const QColor kBackground(0x2B, 0x2B, 0x2B);
const QColor kTrack(0x25, 0x25, 0x25);
const QColor kEdge(0xC3, 0xC3, 0xC3);
const QColor kThumb(0xDD, 0xDD, 0xDD);
constexpr int kWheelNotch = 120;

} // namespace

cScroller::cScroller(QWidget *parent) : QWidget(parent) {}

int cScroller::Maximum() const
{
    // A bound list takes precedence over the stored maximum. The list pointer is a QPointer, so it
    // turns null when the list is destroyed and the stored value applies again.
    return MyListBox ? MyListBox->ListCount() + 1 : mMaximum;
}

void cScroller::SetMaximum(int maximum)
{
    mMaximum = qAbs(maximum);
    ResizeWidget();
}

int cScroller::RowHeight() const
{
    if (MyListBox && MyListBox->DefaultRowHeight >= 0)
        return MyListBox->DefaultRowHeight;
    return mRowHeight;
}

void cScroller::SetRowHeight(int height)
{
    mRowHeight = height;
}

int cScroller::ThumbSize(int height, int rowHeight, int maximum)
{
    // Rows of no height, or nothing to show, all fit.
    if (rowHeight < 1 || maximum < 1)
        return std::numeric_limits<int>::max();
    // For a height of 200 and rows of 20, 10 rows are visible. Of 40 rows that is a quarter,
    // giving a thumb of 50; of 200 rows it would be 10, raised to the minimum of 20; of 5 rows it
    // is 400, more than the height, which ResizeWidget takes as everything fitting.
    const double visibleRows = double(height) / rowHeight;
    const double share = visibleRows / maximum;
    return ControlMath::ToInteger(qMax(double(kMinimumThumb), share * height));
}

int cScroller::ValueFromTop(int widgetTop, int height, int maximum)
{
    const double travel = height - kValueMargin;
    // A scroller too short for a track has only the first row to show.
    if (travel <= 0)
        return 1;
    // With a height of 212 and 40 rows, the travel of 200 gives 5 pixels per row: top 4 stands for
    // row 1 and top 54 for row 11. A maximum of 0 is raised to 1 to avoid dividing by zero.
    const double pixelsPerRow = travel / qMax(maximum, 1);
    return ControlMath::Round((widgetTop - kTrackInset) / pixelsPerRow) + 1;
}

void cScroller::BindListbox(MegaListbox *list)
{
    // The list is stored first because the steps below scroll it and take its row count and row
    // height.
    MyListBox = list;
    WriteValue(0);
    WidgetTop = kTrackInset;
    ResizeWidget();
}

void cScroller::ListRowsChanged()
{
    ResizeWidget();
}

void cScroller::ResizeWidget()
{
    const int h = height();
    const int size = ThumbSize(h, RowHeight(), Maximum());
    if (h < size) {
        // The old WidgetHeight tells whether the bar was showing. The list is resized only when
        // that state changes; otherwise every call would widen or narrow it again.
        if (WidgetHeight >= 0) {
            emit HideScrollBar();
            if (MyListBox) {
                MyListBox->resize(MyListBox->width() + width(), MyListBox->height());
                setVisible(false);
            }
        }
        WidgetHeight = kEverythingFits;
    } else {
        if (WidgetHeight == kEverythingFits) {
            emit ShowScrollBar();
            if (MyListBox) {
                MyListBox->resize(MyListBox->width() - width(), MyListBox->height());
                setVisible(true);
            }
        }
        WidgetHeight = size;
    }
    update();
}

void cScroller::redraw(QPainter &g)
{
    const int w = width();
    const int h = height();
    g.setRenderHint(QPainter::Antialiasing, false);
    g.fillRect(0, 0, w, h, kBackground);
    g.setPen(Qt::NoPen);
    g.setBrush(kTrack);
    g.drawRoundedRect(QRectF(1, kTrackInset, w - 2, h - 2 * kTrackInset), w / 2.0, w / 2.0);
    g.setPen(kEdge);
    g.setBrush(Qt::NoBrush);
    g.drawLine(-1, 0, w + 2, 0);
    g.drawLine(-1, h - 1, w + 2, h - 1);
    g.drawLine(w - 1, 0, w - 1, h);
    if (WidgetHeight >= 0) {
        g.setPen(Qt::NoPen);
        g.setBrush(kThumb);
        g.drawRoundedRect(QRectF(1, WidgetTop, w - 3, WidgetHeight), (w - 4) / 2.0, (w - 4) / 2.0);
    }
}

int cScroller::LowestTop() const
{
    return height() - kThumbBottomMargin - WidgetHeight;
}

void cScroller::SetWidgetTop(int y)
{
    if (y == WidgetTop)
        return;
    // Keeps the thumb within its range. At height 200 with a thumb of 50, a requested top of 160
    // becomes 142 and anything up to 4 becomes 4.
    if (y <= kTrackInset)
        y = kTrackInset;
    else if (y + WidgetHeight >= height() - kThumbBottomMargin)
        y = LowestTop();
    WidgetTop = y;
}

void cScroller::ScrollList()
{
    if (MyListBox)
        MyListBox->SetScrollPosition(mValue - 1);
}

void cScroller::WriteValue(int v)
{
    const int previous = mValue;
    // Stored before the signal, so a slot that reads Value() already gets the new number.
    mValue = v;
    emit ValueChanged(previous, v);
    ScrollList();
    update();
}

bool cScroller::SetValue(int y)
{
    SetWidgetTop(y);
    WriteValue(ValueFromTop(WidgetTop, height(), Maximum()));
    return true;
}

bool cScroller::DoMouseWheel(int delta)
{
    return SetValue(WidgetTop + delta);
}

bool cScroller::isWithinOriginalY(int y) const
{
    return qAbs(y - OriginalY) <= kOriginalYSlack;
}

bool cScroller::InWidget(int, int y) const
{
    return WidgetTop <= y && y <= WidgetTop + WidgetHeight;
}

bool cScroller::MouseDown(int x, int y)
{
    // Only a press on the thumb starts a drag. A press elsewhere returns false, and
    // mousePressEvent then ignores the event so that Qt can offer it to the parent.
    InMouseDown = InWidget(x, y);
    LastX = x;
    LastY = y;
    OriginalY = y;
    mGrabOffset = y - WidgetTop;
    return InMouseDown;
}

void cScroller::MouseDrag(int x, int y)
{
    // The thumb rests at an end while the pointer is further out than the place where the press
    // caught the thumb; the step that brings it back moves the thumb only from that place on, so
    // the thumb stays under the pointer.
    const int topPin = kTrackInset + mGrabOffset;
    const int bottomPin = LowestTop() + mGrabOffset;
    const bool atTop = WidgetTop <= kTrackInset;
    const bool atBottom = WidgetTop + WidgetHeight >= height() - kThumbBottomMargin;
    const bool pinned = (atTop && y < topPin) || (atBottom && y > bottomPin);
    if (!pinned) {
        // Height 200, thumb 50, caught 10 below its top: the pins are 14 and 152. If the pointer
        // went up to 5 and now comes back to 20, counting starts at 14, so the top moves from 4 to
        // 10 and the pointer is again 10 below it.
        int from = LastY;
        if (atTop && from < topPin)
            from = topPin;
        else if (atBottom && from > bottomPin)
            from = bottomPin;
        const int target = WidgetTop + (y - from);
        if (target <= kTrackInset)
            WidgetTop = kTrackInset;
        else if (target + WidgetHeight >= height() - kThumbBottomMargin)
            WidgetTop = LowestTop();
        else
            WidgetTop = target;
    }
    mValue = ValueFromTop(WidgetTop, height(), Maximum());
    // During a drag the first argument is 0, not the previous value as in WriteValue.
    emit ValueChanged(0, mValue);
    ScrollList();
    LastX = x;
    LastY = y;
    update();
}

bool cScroller::MouseWheel(int delta)
{
    return DoMouseWheel(delta);
}

void cScroller::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    redraw(g);
}

void cScroller::mousePressEvent(QMouseEvent *event)
{
    if (!MouseDown(event->position().toPoint().x(), event->position().toPoint().y()))
        event->ignore();
}

void cScroller::mouseMoveEvent(QMouseEvent *event)
{
    if (InMouseDown && event->buttons() != Qt::NoButton)
        MouseDrag(event->position().toPoint().x(), event->position().toPoint().y());
}

void cScroller::wheelEvent(QWheelEvent *event)
{
    // Turning the wheel towards the user scrolls down: a positive delta, lines per notch.
    const int delta = -event->angleDelta().y() * QApplication::wheelScrollLines() / kWheelNotch;
    if (MouseWheel(delta))
        event->accept();
    else
        event->ignore();
}
