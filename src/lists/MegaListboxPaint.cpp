/*
 * Paints the list's cells in layers: the background with stripes, selection gradient, row buttons
 * and popup marks, then the text colour and the text event. PaintCellBackground serves both real
 * rows and the empty bands that paintEvent adds below them, so it has to cope with row numbers
 * past the end. Handlers can draw at set points between the layers, and some can end the painting
 * by returning true. Buttons are laid out from the right edge, with widths that come from their
 * captions.
 */
#include "lists/MegaListbox.h"

#include "app/PixelLines.h"
#include "app/SystemFonts.h"
#include "lists/MegaListboxInternal.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

using namespace MegaListboxInternal;

namespace {

// A channel blended between two colours as the row goes from 0 to `span`.
int blend(int from, int to, int step, int span)
{
    // Weights the two ends by distance: from 0 to 200 at step 5 of 20 gives 50. The span must not
    // be zero.
    return int(double(from) * (span - step) / span + double(to) * step / span);
}

QColor blend(const QColor &from, const QColor &to, int step, int span)
{
    return QColor(blend(from.red(), to.red(), step, span), blend(from.green(), to.green(), step, span),
                  blend(from.blue(), to.blue(), step, span));
}

// Horizontal lines from `top` to `top + height`, both included, blending from one colour to the other.
void paintGradient(QPainter &p, int top, int height, int width, const QColor &from, const QColor &to)
{
    // Also keeps a zero span away from blend, which divides by it.
    if (height < 1)
        return;
    for (int y = top; y <= top + height; ++y) {
        PixelLines::Line(p, -1, y, width, y, blend(from, to, y - top, height));
    }
}

} // namespace

// ---- Painting ---------------------------------------------------------------------------------

bool MegaListbox::WindowIsActive() const
{
    return isActiveWindow();
}

bool MegaListbox::PaintCellBackground(CellGraphics &g, int row, int column)
{
    QPainter &p = g.painter;
    const int scrollX = ScrollPositionX();
    // Scrolling is noticed while painting, by the first cell drawn at a new offset. The stored
    // value is updated before the signal, so the remaining cells do not report the same move
    // again.
    if (scrollX != lastScrollX) {
        const int delta = scrollX - lastScrollX;
        lastScrollX = scrollX;
        emit scrolledX(delta);
    }

    // A column being dragged is a plain block: no events, buttons or selection are drawn, and
    // PaintCellText leaves out its text as well.
    if (mDraggingcolumn >= 0 && column == mDraggingcolumn) {
        p.fillRect(0, 0, g.Width, g.Height, kDraggedColumn);
        return true;
    }

    PreBackGroundPaintEvent(g, row, column);

    if (UseAlternateRows)
        p.fillRect(0, 0, g.Width, g.Height, row % 2 == 0 ? EvenColor : OddColor);

    const bool selected = IsCellSelected(row);
    if (UseGradient && selected) {
        // The selection takes its full colours only in an active window, on an enabled list that
        // has the focus. Otherwise the fixed unfocused colours are used.
        const bool focused = WindowIsActive() && isEnabled() && HasFocus;
        const QColor start = focused ? SelectionGradientStart : kUnfocusedStart;
        const QColor end = focused ? SelectionGradientEnd : kUnfocusedEnd;
        const QColor top = focused ? SelectionGradientTop : kUnfocusedTop;
        paintGradient(p, 0, GetRowHeight(), g.Width, start, end);
        PixelLines::Line(p, 0, 0, g.Width, 0, top);
    }

    // False for the bands below the last row, which get stripes and background events but no
    // buttons, popup mark or drop outline.
    const bool existing = row >= 0 && row < ListCount();
    if (existing && column == ButtonColumn)
        PaintRowButtons(g, row);
    if (existing && !NoAutoDrawOptionsMenu && HasColumnOptions(column))
        DrawPopup(g, 0);

    // Comes after the built-in layers, so a handler draws over them. Returning true also
    // suppresses the drop outline below.
    if (CellBackgroundPaintEvent(g, row, column))
        return true;

    if (row == dragOverRow && column == 0 && existing) {
        const int height = GetRowHeight();
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(selected ? QColor(Qt::white) : kDragOutline, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(1, 1, g.Width - 3 - 2, height - 2), height / 4.0, height / 4.0);
        p.restore();
    }
    return UseGradient;
}

bool MegaListbox::PaintCellText(CellGraphics &g, int row, int column, int x, int y)
{
    if (mDraggingcolumn >= 0 && column == mDraggingcolumn)
        return true;
    // The pen is set before CellTextPaintEvent, so a handler that draws its own text starts with
    // the colour that fits the row.
    if (UseGradient)
        g.painter.setPen(IsCellSelected(row) ? QColor(Qt::white) : QColor(Qt::black));
    if (!NoAutoDrawOptionsMenu && HasColumnOptions(column))
        DrawPopup(g, 0);
    return CellTextPaintEvent(g, row, column, x, y);
}

// Draws an up and a down triangle around the row's middle, near the right edge. In a cell 100 wide
// both span x = 92 to 96, with their tips at 94.
void MegaListbox::DrawPopup(CellGraphics &g, int top)
{
    QPainter &p = g.painter;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const int c = top + GetRowHeight() / 2;
    const int w = g.Width;
    const QPoint up[] = {{w - 8, c - 2}, {w - 4, c - 2}, {w - 6, c - 5}};
    const QPoint down[] = {{w - 8, c + 2}, {w - 4, c + 2}, {w - 6, c + 5}};
    p.drawPolygon(up, 3);
    p.drawPolygon(down, 3);
    p.restore();
}

QString MegaListbox::ButtonCaption(const cListButton &button, int row) const
{
    return button.Caption.isEmpty() ? GetButtonCaptionEvent(row) : button.Caption;
}

int MegaListbox::ButtonWidth(const QString &caption) const
{
    return QFontMetrics(SystemFonts::SmallSystem(true)).horizontalAdvance(caption) + kButtonPadding;
}

// Places the buttons from right to left, so the first in Buts is the rightmost. In a cell 200
// wide, buttons of 50 and 40 pixels start at 145 and 100, each taking a gap of 5.
void MegaListbox::PaintRowButtons(CellGraphics &g, int row)
{
    const bool selected = IsCellSelected(row);
    const QFont font = SystemFonts::SmallSystem(true);
    const QFontMetrics metrics(font);
    int used = 0;
    for (const cListButtonRef &button : Buts) {
        const QString caption = ButtonCaption(*button, row);
        // A button hidden for this row takes up no width, so the next one moves into its place.
        if (caption == cListButton::kNoButton)
            continue;
        const int w = ButtonWidth(caption);

        QImage picture(w, kButtonHeight, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter face(&picture);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(0, 0, w, kButtonHeight), kButtonCorner / 2.0, kButtonCorner / 2.0);
        face.setClipPath(shape);
        if (button->Beveled) {
            paintGradient(face, 0, kButtonHeight, w, kBevelTop, kBevelBottom);
            // The clip has to go before the outline is drawn, or it would cut into the outline's
            // rounded edge.
            face.setClipping(false);
            face.setPen(kBevelOutline);
            face.setBrush(Qt::NoBrush);
            face.drawRoundedRect(QRectF(0.5, 0.5, w - 1, kButtonHeight - 1), kButtonCorner / 2.0,
                                 kButtonCorner / 2.0);
        } else {
            face.fillPath(shape, selected ? QColor(Qt::white) : kPlainButton);
        }
        face.setFont(font);
        face.setPen(button->Beveled ? kBevelCaption : selected ? kPlainCaptionSelected : QColor(Qt::white));
        face.drawText((w - metrics.horizontalAdvance(caption)) / 2 + 1,
                      (kButtonHeight - metrics.height()) / 2 + metrics.ascent(), caption);
        face.end();

        used += w + kButtonGap;
        g.painter.drawImage(g.Width - used, (GetRowHeight() - kButtonHeight) / 2, picture);
    }
}

void MegaListbox::paintEvent(QPaintEvent *event)
{
    QTableWidget::paintEvent(event);
    // The bands below the last row are painted too, so stripes and backgrounds fill the list.
    const int height = GetRowHeight();
    if (height < 1 || ColumnCount() == 0)
        return;
    int top = 0;
    int band = ListCount();
    // The bands start at the bottom of the last row. With three rows of 20 in a viewport 100 high,
    // bands 3 and 4 are painted at 60 and 80.
    if (ListCount() > 0)
        top = rowViewportPosition(ListCount() - 1) + rowHeight(ListCount() - 1);
    QPainter painter(viewport());
    for (; top < viewport()->height(); top += height, ++band) {
        for (int c = 0; c < ColumnCount(); ++c) {
            painter.save();
            painter.translate(columnViewportPosition(c), top);
            painter.setClipRect(0, 0, ColumnWidthActual(c), height);
            // Painting is moved to the cell's corner and clipped to it, so the same cell code
            // works here with coordinates from 0.
            CellGraphics g{painter, ColumnWidthActual(c), height};
            PaintCellBackground(g, band, c);
            painter.restore();
        }
    }
}
