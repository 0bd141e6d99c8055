/*
 * Draws a header bar with a centred title and lets the user change its width by dragging at the
 * right end. Painting puts down the gradient, the border lines, the title with its light copy,
 * then the ridges. Qt's mouse events are translated into MouseMove, MouseDown and MouseDrag; a
 * press that MouseDown accepts sets mPressTaken, and only then do later moves resize the bar. oldx
 * links the steps of a drag by holding the position of the last accepted one.
 */
#include "lists/cLibraryHeader.h"

#include "app/PixelLines.h"
#include "app/SystemFonts.h"
#include "controls/ControlMath.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

const QColor kGradientTop(0xE5, 0xE5, 0xE5);
const QColor kGradientBottom(0x8C, 0x8C, 0x8C);
const QColor kGradientLine(0xE9, 0xE9, 0xE9);
const QColor kTopLine(0x41, 0x41, 0x41);
const QColor kBottomLine(0x66, 0x66, 0x66);
const QColor kTitleShadow(0xC9, 0xC9, 0xC9);
const QColor kTitle(0x00, 0x00, 0x00);
const QColor kTitleDisabled(0x8F, 0x8F, 0x8F);
const QColor kRidgeDark(0x55, 0x55, 0x55);
const QColor kRidgeLight(0xDC, 0xDC, 0xDC);
constexpr int kRidgeTop = 4;

} // namespace

cLibraryHeader::cLibraryHeader(QWidget *parent) : QWidget(parent)
{
    // Without tracking, Qt sends moves only while a button is down, and the cursor would not
    // change on hovering.
    setMouseTracking(true);
}

int cLibraryHeader::TitleX(int width, int textWidth)
{
    // A text wider than the bar would start left of it: width 200 and text 300 give -50, which is
    // raised to kTitleMinimumX.
    return qMax(ControlMath::ToInteger((width - textWidth) / 2.0), kTitleMinimumX);
}

int cLibraryHeader::TitleBaseline(int capHeight, int descent, int headerHeight)
{
    // Rows 1 to headerHeight - 1 lie between the lines.
    const int centred = 1 + (headerHeight - 1 + capHeight) / 2;
    // The lower limit wins in a tight band. With capitals 8 and descent 3, a height of 20 gives
    // 14, while a height of 12 gives 8 instead of the centred 10.
    return std::min(centred, headerHeight - 1 - descent);
}

bool cLibraryHeader::InGrip(int x, int y) const
{
    return y > 0 && y <= HeaderHeight && x >= width() - kGripWidth && x <= width();
}

bool cLibraryHeader::OnPointerEdge(int x) const
{
    return x > width() - kPointerEdge && x < width();
}

bool cLibraryHeader::OnPressEdge(int x) const
{
    return x > width() - kPressEdge && x < width();
}

void cLibraryHeader::gradient(QPainter &g, int top, int count, const QColor &topColour, const QColor &bottomColour,
                              const QColor &lineColour)
{
    // A band of no height is one line of the top colour rather than a division by zero.
    for (int i = 0; i <= qMax(0, count); ++i)
        PixelLines::Line(g, 0, top + i, width(), top + i, ControlMath::GradientColor(topColour, bottomColour, i, count));
    PixelLines::Line(g, 0, top, width(), top, lineColour);
}

void cLibraryHeader::DrawTitle(QPainter &g, int x, int baseline, const QColor &colour)
{
    const int room = width() - kTitleRightClearance;
    const int textWidth = g.fontMetrics().horizontalAdvance(HeaderText);
    if (room <= 0 || HeaderText.isEmpty())
        return;
    g.save();
    g.setPen(colour);
    if (textWidth > room) {
        // Condensed to fit: squeezed sideways rather than cut.
        g.translate(x, 0);
        // The origin was moved to x first, so the squeeze leaves the title's start in place. A
        // text of 200 in a room of 100 is drawn at half width.
        g.scale(double(room) / textWidth, 1.0);
        g.drawText(0, baseline, HeaderText);
    } else {
        g.drawText(x, baseline, HeaderText);
    }
    g.restore();
}

void cLibraryHeader::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    const int w = width();
    const int h = HeaderHeight;
    gradient(g, 1, h, kGradientTop, kGradientBottom, kGradientLine);
    PixelLines::Line(g, 0, 0, w, 0, kTopLine);
    PixelLines::Line(g, 0, h, w, h, kBottomLine);
    PixelLines::Line(g, w - 1, 0, w - 1, h, kBottomLine);

    g.setFont(SystemFonts::SmallSystem());
    const QFontMetrics metrics = g.fontMetrics();
    const int x = TitleX(w, metrics.horizontalAdvance(HeaderText));
    const int baseline = TitleBaseline(metrics.capHeight(), metrics.descent(), h);
    // The light copy goes first, one pixel lower, so that the title itself lies on top.
    DrawTitle(g, x, baseline + 1, kTitleShadow);
    DrawTitle(g, x, baseline, isEnabled() ? kTitle : kTitleDisabled);

    if (Resizeable) {
        for (int offset : {11, 8, 5}) {
            PixelLines::Line(g, w - offset, kRidgeTop, w - offset, h - 2, kRidgeDark);
            PixelLines::Line(g, w - offset + 1, kRidgeTop, w - offset + 1, h - 2, kRidgeLight);
        }
    }
}

void cLibraryHeader::MouseMove(int x, int y)
{
    if (InGrip(x, y) || OnPointerEdge(x))
        setCursor(Qt::SplitHCursor);
    else
        setCursor(Qt::ArrowCursor);
}

bool cLibraryHeader::MouseDown(int x, int y)
{
    oldx = x;
    return InGrip(x, y) || OnPressEdge(x);
}

void cLibraryHeader::MouseDrag(int x, int)
{
    // The left edge stays put, so the pointer's shift is the change in width. At width 200, a drag
    // from 195 to 205 gives 210 and reports 10. A refused step leaves oldx alone, so the next one
    // is measured from the last accepted position.
    const int newWidth = width() + x - oldx;
    if (newWidth <= MinimumResize || newWidth >= MaximumResize)
        return;
    resize(newWidth, height());
    emit Resized(x - oldx);
    oldx = x;
}

void cLibraryHeader::mousePressEvent(QMouseEvent *event)
{
    mPressTaken = MouseDown(event->position().toPoint().x(), event->position().toPoint().y());
    if (!mPressTaken)
        event->ignore();
}

void cLibraryHeader::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (event->buttons() == Qt::NoButton) {
        // A move with no button down ends the drag, as the release itself is not handled here.
        mPressTaken = false;
        MouseMove(at.x(), at.y());
    } else if (mPressTaken) {
        MouseDrag(at.x(), at.y());
    }
}
