/*
 * Paints the display in layers: background, items in view, stripes for empty rows, selection
 * rectangle and, last, the heading band, which covers rows scrolled beneath it. The look of an
 * item is left to the receivers of DrawObject and DrawAnimation; this code picks the items and
 * turns content coordinates into view coordinates by subtracting ScrollX and ScrollY. A full paint
 * runs through DrawIntoBuffer(), while single items and animations go through DrawDirect(). The
 * full paint stores the place of each item it draws, and the partial ones rely on those places.
 */
#include "viewer/cObjectDisplay.h"

#include "app/PixelLines.h"
#include "app/SystemFonts.h"
#include "viewer/cObjectDisplayInternal.h"
#include "viewer/mGraphics.h"

#include <QFontMetrics>
#include <QMetaMethod>
#include <QPainter>
#include <algorithm>

using namespace cObjectDisplayInternal;

// ---- Drawing ------------------------------------------------------------------------------

void cObjectDisplay::Paint(QPainter &g)
{
    DrawIntoBuffer(g);
}

void cObjectDisplay::DrawIntoBuffer(QPainter &g)
{
    if (!isVisible() || NoUpdate)
        return;
    const DisplayLayout layout = Layout();
    const int w = width(), h = height();
    int x = layout.LeftPadding(), y = layout.TopPadding();
    g.fillRect(QRect(0, 0, w, h), BackgroundColor);

    // ObjCount() is the index of the last item, not the number of items, so the walk below
    // includes it.
    if (ObjCount() >= 0) {
        int first = layout.FirstDrawnIndex();
        if (mMode == DisplayLayout::ListMode) {
            // The row width follows the window and ScrollX, so it is set anew at each paint. The
            // walk takes a second snapshot afterwards, because the first still holds the old
            // width.
            ObjectWidth = GetTotalColumnWidth();
            // Rows are equally high, so the first place needs no walk: index 10 with a height of
            // 20 starts 200 below the top padding. Tiles take the stored place instead, and since
            // x starts at the left padding, first has to begin a row.
            y = layout.TopPadding() + first * ObjectHeight;
        } else if (first > 0 && first <= ObjCount()) {
            y = MyObjects.at(first)->y;
        }
        // The items in view, each with its place.
        const DisplayLayout walk = Layout();
        QList<int> shown;
        QList<QPoint> places;
        for (int i = first; i <= ObjCount(); ++i) {
            // Items touching the edge still count: with ScrollY 100 and a height of 40, y 60 is
            // taken and y 59 is not.
            if (x <= ScrollX + w && y + ObjectHeight >= ScrollY) {
                shown << i;
                places << QPoint(x, y);
            }
            walk.AdjustXY(x, y);
            // Places only move downwards, so the first one below the view ends the walk. y stays
            // there, and the stripes start from it.
            if (y > ScrollY + h)
                break;
        }
        // Gathered before drawing, so that the receiver of DrawingObjects learns of the whole set
        // in view before the first DrawObject arrives.
        QList<cDisplayObjectRef> items;
        items.reserve(shown.size());
        for (const int i : std::as_const(shown))
            items << MyObjects.at(i);
        emit DrawingObjects(&g, items);
        for (qsizetype k = 0; k < shown.size(); ++k) {
            const cDisplayObjectRef &item = items.at(k);
            const QPoint at = places.at(k);
            emit DrawObject(&g, item, at.x() - ScrollX, at.y() - ScrollY, ObjectWidth, ObjectHeight, shown.at(k), 1.0,
                            false);
            if (item->State > 0)
                AnimateRow(item);
            // RefreshObject() and the animations draw at this stored place. Items outside the view
            // keep the one they had.
            item->x = at.x();
            item->y = at.y();
        }
    }

    // Stripes fill the empty rows under the list; a walk that left the view leaves none.
    if (mMode == DisplayLayout::ListMode && ObjectHeight > 0) {
        // Slots carry on from the item indexes: after three items, 0 to 2, the first empty row is
        // slot 3 and gets the odd colour. The check for a positive height above keeps this loop
        // from running forever.
        int slot = ObjCount() + 1;
        for (int r = y - ScrollY; r < h; r += ObjectHeight, ++slot)
            g.fillRect(QRect(0, r, w, ObjectHeight), slot % 2 == 0 ? kStripeEven : kStripeOdd);
    }

    DrawSelectionRectangle(g);
    DrawHeaders(g);
}

void cObjectDisplay::DrawSelectionRectangle(QPainter &g)
{
    if (dragRectHeight <= 0)
        return;
    // Despite their names, dragRectWidth and dragRectHeight hold the corner opposite LastX and
    // LastY. Taking the smaller and larger value lets a drag run in any direction: LastX 200 and
    // dragRectWidth 120 give left 120 and right 200.
    const int left = std::min(LastX, dragRectWidth), right = std::max(LastX, dragRectWidth);
    const int top = std::min(LastY, dragRectHeight), bottom = std::max(LastY, dragRectHeight);
    if (right - left == 0 || bottom - top == 0)
        return;
    QImage picture(right - left, bottom - top, QImage::Format_ARGB32);
    if (picture.isNull())
        return;
    // A third opaque inside, an opaque frame: the items show through the rectangle.
    QColor fill = kRectangleFill;
    fill.setAlpha(255 / 3);
    picture.fill(fill);
    {
        // The inner scope ends this painter before the picture is drawn into g.
        QPainter p(&picture);
        p.setPen(kRectangleFrame);
        p.setBrush(Qt::NoBrush);
        // A one pixel pen draws the right and bottom lines at x + width and y + height, so one
        // less keeps them inside the picture.
        p.drawRect(0, 0, picture.width() - 1, picture.height() - 1);
    }
    g.drawImage(left, top, picture);
}

void cObjectDisplay::gradient(QPainter &g, int top, int height, const QColor &start, const QColor &end,
                              const QColor &line, int left, int right)
{
    mGraphics::gradient(g, left, right, top, height, start, end);
    PixelLines::Line(g, left, top, right, top, line);
}

void cObjectDisplay::DrawHeaders(QPainter &g)
{
    if (mMode != DisplayLayout::ListMode)
        return;
    const int H = mHeaderHeight;
    const int W = width();
    const int S = ScrollX;
    const GradientPair *colours = LightStyleHeaders ? kLightGradients : kDarkGradients;

    // The plain band goes over the full width first; sorted and pressed columns are painted on top
    // of it.
    gradient(g, 0, H, colours[BandGradient].start, colours[BandGradient].end, kGradientLine, 0, W);

    g.setFont(SystemFonts::SmallSystem(true));
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    // Measured as drawn, so the shortening and the centring match the text on screen.
    const QFontMetrics metrics = g.fontMetrics();

    int L = DisplayLayout::ListColumnsLeft;
    // mColumnCount is the index of the last column, hence the inclusive end.
    for (int i = 0; i <= mColumnCount; ++i) {
        const cDisplayColumn &column = ListColumns.at(i);
        const int w = column.WidthActual;
        // Tested before the pressed state, since a sorted column that is pressed has its own
        // colours and keeps its arrow.
        if (i == mHeadingIndex) {
            const GradientPair &pair = colours[i == HeaderDown ? SortedPressedGradient : SortedGradient];
            gradient(g, 0, H, pair.start, pair.end, kGradientLine, L - S, L + w - S);
            const QImage &arrow = column.SortDirection == 1 ? pheaderSortUp : pheaderSortDown;
            if (!arrow.isNull())
                g.drawImage(L + w - S - kSortArrowInset, 1, arrow);
        } else if (i == HeaderDown) {
            const GradientPair &pair = colours[PressedGradient];
            gradient(g, 0, H, pair.start, pair.end, kGradientLine, L - S, L + w - S);
        }
        const int inset = std::max(kHeadingInset, column.ColumnAlignmentOffset);
        const int textX = L + inset - S;
        // With H 20, a text height of 14 and an ascent of 11 this gives 3 + 11 + 1 = 15: the
        // shadow is drawn at 15 and the text one pixel higher, at 14.
        const int baseline = (H - metrics.height()) / 2 + metrics.ascent() + 1;
        // A heading wider than its column is shortened with an ellipsis, clear of the sort arrow,
        // so neighbouring headings never run into each other.
        const int room = w - inset - (i == mHeadingIndex ? kSortArrowInset + kHeadingGap : kHeadingGap);
        // In a column narrower than its insets the room is negative and counts as zero.
        const QString heading = metrics.elidedText(column.ColumnName, Qt::ElideRight, std::max(0, room));
        g.save();
        // Cuts off whatever still sticks out of a very narrow column, such as the shadow;
        // restore() lifts the clip for the next column.
        g.setClipRect(L - S, 0, w, H);
        g.setPen(kHeadingShadow);
        g.drawText(textX, baseline, heading);
        g.setPen(kHeadingText);
        g.drawText(textX, baseline - 1, heading);
        g.restore();

        // Moved on before the separator is drawn, so edge is the right end of this column. L stays
        // in content coordinates, and S is subtracted wherever something is drawn.
        L += w;
        const int edge = L - S;
        if (LightStyleHeaders) {
            mGraphics::gradientLine(g, edge, 3, H - 3, kSeparatorTop, kSeparatorBottom);
        } else {
            PixelLines::Line(g, edge, 0, edge, H, kDarkSeparator);
            PixelLines::Line(g, edge + 1, 0, edge + 1, H, kDarkSeparatorShade);
        }
    }
    PixelLines::Line(g, 0, H, W, H, kBandBottomLine);
    PixelLines::Line(g, 0, 0, W, 0, kBandTopLine);
}

void cObjectDisplay::RefreshObject(const cDisplayObjectRef &item)
{
    if (!item)
        return;
    // An item scrolled out of view has no pixel to draw: it is drawn when it comes into view (the
    // results of a refresh of many domains, most of them out of view, would otherwise draw them
    // all). One that is not shown has no place to be drawn at.
    const QRect area = Layout().DrawnArea(QPoint(item->x, item->y));
    if (!area.intersects(rect()))
        return;
    // Looked up only after the view test, so items out of view do not cost a lookup. A negative
    // index means that the item is not in the list.
    const int index = GetObjectIndex(item);
    if (index < 0)
        return;
    DrawDirect(area, [&](QPainter &g) {
        emit DrawObject(&g, item, item->x - ScrollX, item->y - ScrollY, ObjectWidth, ObjectHeight, index, 1.0,
                        false);
        // A row drawn where the heading band is (rows 0 to HeaderHeight) has the band drawn over it.
        const int top = item->y - ScrollY;
        if (top <= mHeaderHeight && top + ObjectHeight > 0)
            DrawHeaders(g);
    });
}

void cObjectDisplay::InvalidateRow(int index)
{
    if (index >= 0 && index <= ObjCount())
        RefreshObject(MyObjects.at(index));
}

void cObjectDisplay::ChangeObjectDetails(int index, const cDisplayObjectRef &item)
{
    if (!item || index < 0 || index >= ListCount())
        return;
    // The listed object stays in the list, with its place and selection, and only receives the
    // properties of the item passed in.
    const cDisplayObjectRef &shown = MyObjects.at(index);
    for (int i = 0; i < item->PropertyCount(); ++i)
        shown->AddProperty(item->GetKey(i), item->GetPropertyById(i));
    RefreshObject(shown);
}

void cObjectDisplay::AnimateRow(const cDisplayObjectRef &item)
{
    int where = 0;
    // With no receiver for DrawAnimation nothing would be drawn, so the direct drawing is not even
    // started.
    if (!ObjectInView(item, where) || !isSignalConnected(QMetaMethod::fromSignal(&cObjectDisplay::DrawAnimation)))
        return;
    DrawDirect(Layout().DrawnArea(QPoint(item->x, item->y)), [&](QPainter &g) { emit DrawAnimation(&g, item); });
}

void cObjectDisplay::AnimateRows(const QList<cDisplayObjectRef> &items, const QRegion &area)
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&cObjectDisplay::DrawAnimation)))
        return;
    // Filtered before drawing, so that one DrawDirect call serves all rows, and none is made when
    // no row is in view. The area comes from the caller and has to cover the rows passed in.
    QList<cDisplayObjectRef> inView;
    inView.reserve(items.size());
    for (const cDisplayObjectRef &item : items) {
        int where = 0;
        if (ObjectInView(item, where))
            inView << item;
    }
    if (inView.isEmpty())
        return;
    DrawDirect(area, [&](QPainter &g) {
        for (const cDisplayObjectRef &item : std::as_const(inView))
            emit DrawAnimation(&g, item);
    });
}

QString cObjectDisplay::TextFont() const
{
    return font().family();
}

int cObjectDisplay::TextSize() const
{
    // Qt gives -1 here for a font whose size was set in pixels.
    return font().pointSize();
}
