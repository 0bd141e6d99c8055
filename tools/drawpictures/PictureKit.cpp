/*
 * Paints bar backgrounds, button faces, glyphs and small icons with a caller's QPainter. Each
 * function works its geometry out from the rectangle or the centre and size it is given, and
 * nothing is kept between calls, so they can be called in any order and later calls paint over
 * earlier ones. Functions that change hints, pens, brushes or clipping save the painter first and
 * restore it before returning. ButtonFace gets its outline from facePath, Transfer builds its
 * arrowheads with Triangle, and GlyphInk gives the ink that suits a Face.
 */
#include "PictureKit.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>

namespace PictureKit {

BarStyle BlueBar()
{
    // The values follow the member order of BarStyle: edgeTop, top, bottom, edgeBottom. Reordering
    // the members would silently swap colours in all three styles.
    return {QColor(0x9F, 0xAA, 0xBA), QColor(0xF3, 0xF6, 0xFA), QColor(0xD3, 0xDB, 0xE6), QColor(0x8C, 0x98, 0xA9)};
}

BarStyle GreyBar()
{
    return {QColor(0xA8, 0xA8, 0xA8), QColor(0xF6, 0xF6, 0xF6), QColor(0xD8, 0xD8, 0xD8), QColor(0x98, 0x98, 0x98)};
}

BarStyle PressedBar()
{
    return {QColor(0x7C, 0x89, 0x9D), QColor(0xC2, 0xCC, 0xDA), QColor(0xAC, 0xB9, 0xCB), QColor(0x7C, 0x89, 0x9D)};
}

void Bar(QPainter &p, const QRectF &area, const BarStyle &style)
{
    p.save();
    // Without smoothing, the one-unit edge rows stay sharp instead of blending into the gradient.
    p.setRenderHint(QPainter::Antialiasing, false);
    // The gradient spans just the part between the edge rows, so both end colours show in full.
    // For an area from y 0 to 20 it runs from 1 to 19, with the edges at 0 to 1 and 19 to 20.
    QLinearGradient fill(area.topLeft() + QPointF(0, 1), area.bottomLeft() - QPointF(0, 1));
    fill.setColorAt(0, style.top);
    fill.setColorAt(1, style.bottom);
    p.fillRect(area.adjusted(0, 1, 0, -1), fill);
    p.fillRect(QRectF(area.left(), area.top(), area.width(), 1), style.edgeTop);
    p.fillRect(QRectF(area.left(), area.bottom() - 1, area.width(), 1), style.edgeBottom);
    p.restore();
}

namespace {

// Rounds all four corners, then fills the unwanted ones back in by uniting a plain half-width
// rectangle with the shape. RightCorners takes the second branch, which squares the left half.
QPainterPath facePath(const QRectF &area, Corners corners, qreal radius)
{
    QPainterPath rounded;
    rounded.addRoundedRect(area, radius, radius);
    if (corners == AllCorners)
        return rounded;
    // Square off the other side by joining a plain rectangle over it.
    QPainterPath square;
    const qreal half = area.width() / 2;
    square.addRect(corners == LeftCorners ? QRectF(area.left() + half, area.top(), half, area.height())
                                          : QRectF(area.left(), area.top(), half, area.height()));
    // The union is simplified to one outline, so the border stroked by ButtonFace shows no seam
    // where the two shapes overlap.
    return rounded.united(square).simplified();
}

} // namespace

void ButtonFace(QPainter &p, const QRectF &area, Face face, Corners corners, qreal radius)
{
    QColor top, bottom, border;
    // There is no default case: a new Face value needs its own colours here, or the three stay
    // default-constructed and invalid.
    switch (face) {
    case Face::Normal:
        top = QColor(0xFC, 0xFD, 0xFE), bottom = QColor(0xDA, 0xDF, 0xE7), border = QColor(0x94, 0x9F, 0xAF);
        break;
    case Face::Pressed:
        top = QColor(0xBC, 0xC7, 0xD5), bottom = QColor(0xA6, 0xB4, 0xC7), border = QColor(0x6C, 0x7A, 0x8F);
        break;
    case Face::Disabled:
        top = QColor(0xF8, 0xF9, 0xFA), bottom = QColor(0xEB, 0xEE, 0xF2), border = QColor(0xC2, 0xC8, 0xD0);
        break;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The border pen is 1 wide and centred on the path, so the path is inset by half of that. For
    // an area from 0 to 24 the path runs from 0.5 to 23.5 and the border covers 0 to 1 and 23 to
    // 24, inside the area.
    const QRectF inner = area.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(inner.topLeft(), inner.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    const QPainterPath path = facePath(inner, corners, radius);
    p.fillPath(path, fill);
    p.setPen(QPen(border, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.restore();
}

QColor GlyphInk(Face face)
{
    switch (face) {
    case Face::Pressed: return kInkPressed;
    case Face::Disabled: return kInkDisabled;
    // Normal leaves the switch for the shared return below, which also gives a result for a value
    // outside the enum.
    case Face::Normal: break;
    }
    return kInk;
}

// Two filled bars crossing at the centre. Smoothing is left as the caller set it, so sharp edges
// depend on the numbers: centre 8.5, size 9 and stroke 1 fill 4 to 13 along and 8 to 9 across.
void Plus(QPainter &p, QPointF centre, qreal size, qreal stroke, const QColor &ink)
{
    p.fillRect(QRectF(centre.x() - size / 2, centre.y() - stroke / 2, size, stroke), ink);
    p.fillRect(QRectF(centre.x() - stroke / 2, centre.y() - size / 2, stroke, size), ink);
}

void Minus(QPainter &p, QPointF centre, qreal size, qreal stroke, const QColor &ink)
{
    p.fillRect(QRectF(centre.x() - size / 2, centre.y() - stroke / 2, size, stroke), ink);
}

void Triangle(QPainter &p, QPointF centre, qreal width, qreal height, bool up, const QColor &ink)
{
    // y grows downwards, so an upward apex has the smaller y. `centre` is the middle of the
    // bounding box, not the centre of mass.
    const qreal apex = up ? centre.y() - height / 2 : centre.y() + height / 2;
    const qreal base = up ? centre.y() + height / 2 : centre.y() - height / 2;
    QPainterPath path;
    path.moveTo(centre.x() - width / 2, base);
    path.lineTo(centre.x() + width / 2, base);
    path.lineTo(centre.x(), apex);
    path.closeSubpath();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(path, ink);
    p.restore();
}

void Info(QPainter &p, QPointF centre, qreal diameter, const QColor &ring, const QColor &letter)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ring);
    p.drawEllipse(centre, diameter / 2, diameter / 2);
    p.setBrush(letter);
    // The letter is laid out on a grid of 11 units across the disc, so it scales with it. At
    // diameter 11 the dot spans 3.65 to 1.55 above the centre and the stem runs from 0.9 above to
    // 3.7 below, leaving a gap of 0.65.
    const qreal unit = diameter / 11.0;
    p.drawEllipse(QPointF(centre.x(), centre.y() - 2.6 * unit), 1.05 * unit, 1.05 * unit);
    p.drawRect(QRectF(centre.x() - 0.95 * unit, centre.y() - 0.9 * unit, 1.9 * unit, 4.6 * unit));
    p.restore();
}

void Transfer(QPainter &p, QPointF centre, const QColor &ink)
{
    // An arrow up beside an arrow down, files going both ways, 16 x 11 on whole pixels when the
    // centre lies on a column boundary and a row middle.
    const qreal x = centre.x(), top = centre.y() - 5.5, bottom = centre.y() + 5.5;
    // Each shaft runs one pixel into its head so no gap shows between them. With centre (8, 5.5)
    // this shaft covers y 4 to 11 under a head from 0 to 5; the other covers 0 to 7 above a head
    // from 6 to 11.
    p.fillRect(QRectF(x - 5, top + 4, 2, bottom - top - 4), ink);
    Triangle(p, QPointF(x - 4, top + 2.5), 8, 5, true, ink);
    p.fillRect(QRectF(x + 3, top, 2, bottom - top - 4), ink);
    Triangle(p, QPointF(x + 4, bottom - 2.5), 8, 5, false, ink);
}

void Cross(QPainter &p, QPointF centre, qreal size, qreal stroke, const QColor &ink)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Round caps reach half a stroke past the line ends, so the cross is `size` plus `stroke`
    // across: size 8 with stroke 2 covers 10.
    p.setPen(QPen(ink, stroke, Qt::SolidLine, Qt::RoundCap));
    const qreal h = size / 2;
    p.drawLine(centre + QPointF(-h, -h), centre + QPointF(h, h));
    p.drawLine(centre + QPointF(-h, h), centre + QPointF(h, -h));
    p.restore();
}

void Folder(QPainter &p, const QRectF &area, const QColor &light, const QColor &mid, const QColor &outline)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal l = area.left(), t = area.top(), r = area.right(), b = area.bottom();
    const qreal w = area.width();
    // The minimum keeps the tab visible on small icons: height 8 would give 1.6 and is raised to
    // 2, while height 20 gives 4.
    const qreal tab = qMax(2.0, area.height() * 0.2);

    QPainterPath back;
    back.moveTo(l, b);
    back.lineTo(l, t + 1);
    back.quadTo(l, t, l + 1, t);
    back.lineTo(l + w * 0.36, t);
    back.lineTo(l + w * 0.46, t + tab);
    back.lineTo(r - 1, t + tab);
    back.quadTo(r, t + tab, r, t + tab + 1);
    back.lineTo(r, b);
    back.closeSubpath();
    // This outline is centred on the path, so it reaches half a unit outside `area`. The pen stays
    // set for the front panel too.
    p.setPen(QPen(outline, 1));
    p.setBrush(mid);
    p.drawPath(back);

    // The front starts below the tab and a further strip, leaving the back panel visible between
    // them. At height 20 that is 4 + 2.4, so it starts 6.4 down and is 13.6 high.
    const QRectF front(l, t + tab + qMax(1.0, area.height() * 0.12), w, b - (t + tab + qMax(1.0, area.height() * 0.12)));
    QLinearGradient fill(front.topLeft(), front.bottomLeft());
    fill.setColorAt(0, light);
    fill.setColorAt(1, light.darker(108));
    p.setBrush(fill);
    p.drawRoundedRect(front, 1, 1);
    p.restore();
}

void Gear(QPainter &p, QPointF centre, qreal radius, const QColor &fill, const QColor &outline)
{
    QPainterPath gear;
    gear.addEllipse(centre, radius * 0.74, radius * 0.74);
    const int teeth = 8;
    for (int i = 0; i < teeth; ++i) {
        QPainterPath tooth;
        // The tooth is built pointing up from the origin. Its inner end, at half the radius, lies
        // well inside the body at 0.74, so the union leaves no gap.
        tooth.addRect(QRectF(-radius * 0.19, -radius, radius * 0.38, radius * 0.5));
        QTransform turn;
        // QTransform applies the later call to the points first, so the tooth turns about the
        // origin and is then moved to the centre. Swapping the calls would swing it around the
        // painter's origin instead.
        turn.translate(centre.x(), centre.y());
        turn.rotate(360.0 * i / teeth);
        gear = gear.united(turn.map(tooth));
    }
    QPainterPath hole;
    hole.addEllipse(centre, radius * 0.3, radius * 0.3);
    // The hole is cut out of the path rather than painted, so the background shows through and the
    // hole's rim gets an outline.
    gear = gear.simplified().subtracted(hole);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(outline, qMax(0.75, radius / 7)));
    p.setBrush(fill);
    p.drawPath(gear);
    p.restore();
}

void Funnel(QPainter &p, const QRectF &area, const QColor &ink)
{
    // A filter: the cone over its spout, for a group made by a query.
    const qreal l = area.left(), r = area.right(), t = area.top(), b = area.bottom();
    const qreal spout = area.width() * 0.22;
    const qreal mid = (l + r) / 2;
    QPainterPath funnel;
    funnel.moveTo(l, t);
    funnel.lineTo(r, t);
    funnel.lineTo(mid + spout / 2, t + area.height() * 0.55);
    funnel.lineTo(mid + spout / 2, b);
    // The left side of the spout stops 12% of the height above the right, giving it a slanted end.
    funnel.lineTo(mid - spout / 2, b - area.height() * 0.12);
    funnel.lineTo(mid - spout / 2, t + area.height() * 0.55);
    funnel.closeSubpath();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(funnel, ink);
    p.restore();
}

void Globe(QPainter &p, QPointF centre, qreal radius, const QColor &light, const QColor &mid, const QColor &lines)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The highlight sits up and to the left of the centre, and the colour deepens towards the
    // lower right.
    QRadialGradient fill(centre - QPointF(radius * 0.35, radius * 0.4), radius * 1.4);
    fill.setColorAt(0, light);
    fill.setColorAt(1, mid);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(centre, radius, radius);

    // Fewer lines on a small globe, so it stays a globe and not a grey blot.
    const qreal stroke = radius < 10 ? 1.0 : qMax(1.0, radius / 9);
    p.setPen(QPen(lines, stroke));
    p.setBrush(Qt::NoBrush);
    QPainterPath clip;
    clip.addEllipse(centre, radius, radius);
    // The clip keeps line ends and the meridian's stroke from spilling past the disc.
    p.setClipPath(clip);
    p.drawLine(QPointF(centre.x() - radius, centre.y()), QPointF(centre.x() + radius, centre.y()));
    p.drawEllipse(centre, radius * 0.45, radius);
    if (radius >= 10)
        p.drawLine(QPointF(centre.x(), centre.y() - radius), QPointF(centre.x(), centre.y() + radius));
    if (radius >= 16) {
        for (const int side : {-1, 1}) {
            const qreal y = centre.y() + side * radius * 0.5;
            // Half the chord at this height, by Pythagoras, so the parallel ends on the circle. At
            // radius 16, y is 8 from the centre and half is about 13.9.
            const qreal half = std::sqrt(radius * radius - (y - centre.y()) * (y - centre.y()));
            p.drawLine(QPointF(centre.x() - half, y), QPointF(centre.x() + half, y));
        }
    }
    // The rim is drawn unclipped, after the lines, so it covers their ends. Its radius is reduced
    // by half its width to keep its outer edge at `radius`.
    p.setClipping(false);
    const qreal rim = radius < 10 ? 1.2 : stroke * 1.2;
    p.setPen(QPen(lines, rim));
    p.drawEllipse(centre, radius - rim / 2, radius - rim / 2);
    p.restore();
}

void Document(QPainter &p, const QRectF &area, qreal fold)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal l = area.left(), t = area.top(), r = area.right(), b = area.bottom();
    QPainterPath sheet;
    sheet.moveTo(l, t);
    sheet.lineTo(r - fold, t);
    sheet.lineTo(r, t + fold);
    sheet.lineTo(r, b);
    sheet.lineTo(l, b);
    sheet.closeSubpath();
    p.setPen(QPen(kPaperEdge, 1));
    p.setBrush(kPaper);
    p.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(r - fold, t);
    // The flap reuses both ends of the sheet's cut corner, so `fold` must change both shapes
    // together.
    corner.lineTo(r - fold, t + fold);
    corner.lineTo(r, t + fold);
    corner.closeSubpath();
    p.setBrush(QColor(0xE2, 0xE6, 0xEC));
    p.drawPath(corner);
    p.restore();
}

void Arrow(QPainter &p, QPointF from, QPointF to, qreal stroke, const QColor &ink)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QLineF line(from, to);
    const qreal head = stroke * 2.6;
    QLineF shaft(from, to);
    // The shaft stops short of the point but runs 0.2 of the head's length under it. With stroke 2
    // the head is 5.2 long and the shaft ends 4.16 from `to`. The two points must be further apart
    // than that, or the length turns negative and the shaft runs backwards.
    shaft.setLength(line.length() - head * 0.8);
    p.setPen(QPen(ink, stroke, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(shaft);
    QLineF wing(to, from);
    wing.setLength(head);
    QPainterPath tip;
    tip.moveTo(to);
    // Turning the wing by a right angle gives the direction across the arrow. Each side goes out
    // 0.75 of the head length, so a head 5.2 long is 7.8 wide.
    tip.lineTo(wing.p2() + QPointF(-wing.dy(), wing.dx()) * 0.75);
    tip.lineTo(wing.p2() - QPointF(-wing.dy(), wing.dx()) * 0.75);
    tip.closeSubpath();
    p.fillPath(tip, ink);
    p.restore();
}

void Badge(QPainter &p, const QRectF &area, const QColor &fill)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.5));
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, fill.lighter(115));
    gradient.setColorAt(1, fill.darker(110));
    p.setBrush(gradient);
    // Half the height as radius makes the ends full semicircles when the area is at least as wide
    // as it is high.
    const qreal radius = area.height() / 2;
    p.drawRoundedRect(area, radius, radius);
    p.restore();
}

} // namespace PictureKit
