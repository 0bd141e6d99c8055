#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRectF>

// The shapes and colours every shipped picture is drawn from, so the bars, buttons and icons
// share one look. All coordinates are logical pixels; the caller's painter is already scaled to
// the ratio being drawn, so the same drawing makes the 1x and the 2x picture.
namespace PictureKit {

// Glyph ink, on light faces and when pressed.
inline const QColor kInk(0x3A, 0x44, 0x52);
inline const QColor kInkPressed(0x1C, 0x24, 0x2F);
inline const QColor kInkDisabled(0xA9, 0xB0, 0xBA);

inline const QColor kBlue(0x3B, 0x7D, 0xD8);
inline const QColor kBlueDark(0x1B, 0x3F, 0x70);
inline const QColor kBlueLight(0xE4, 0xEF, 0xFB);
inline const QColor kBlueMid(0xA9, 0xC9, 0xEE);
inline const QColor kViolet(0x7B, 0x55, 0xC2);
inline const QColor kVioletDark(0x3A, 0x24, 0x66);
inline const QColor kVioletLight(0xEE, 0xE6, 0xFA);
inline const QColor kVioletMid(0xC9, 0xB4, 0xEE);
inline const QColor kGreen(0x33, 0x9A, 0x48);
inline const QColor kRed(0xD6, 0x3A, 0x31);
inline const QColor kPaper(0xFF, 0xFF, 0xFF);
inline const QColor kPaperEdge(0x6B, 0x77, 0x86);

// A bar background: one top edge row, a gradient, one bottom edge row.
struct BarStyle {
    QColor edgeTop, top, bottom, edgeBottom;
};
BarStyle BlueBar();
BarStyle GreyBar();
BarStyle PressedBar();
void Bar(QPainter &p, const QRectF &area, const BarStyle &style);

// A rounded button face with its border; `corners` rounds only the named sides' corners.
enum Corners { AllCorners = 0, LeftCorners = 1, RightCorners = 2 };
enum class Face { Normal, Pressed, Disabled };
void ButtonFace(QPainter &p, const QRectF &area, Face face, Corners corners = AllCorners, qreal radius = 3.0);
QColor GlyphInk(Face face);

// Glyphs, centred on `centre`.
void Plus(QPainter &p, QPointF centre, qreal size, qreal stroke, const QColor &ink);
void Minus(QPainter &p, QPointF centre, qreal size, qreal stroke, const QColor &ink);
void Triangle(QPainter &p, QPointF centre, qreal width, qreal height, bool up, const QColor &ink);
void Info(QPainter &p, QPointF centre, qreal diameter, const QColor &ring, const QColor &letter);
void Transfer(QPainter &p, QPointF centre, const QColor &ink);
void Cross(QPainter &p, QPointF centre, qreal size, qreal stroke, const QColor &ink);

// Icons within `area`.
void Folder(QPainter &p, const QRectF &area, const QColor &light, const QColor &mid, const QColor &outline);
void Funnel(QPainter &p, const QRectF &area, const QColor &ink);
void Gear(QPainter &p, QPointF centre, qreal radius, const QColor &fill, const QColor &outline);
void Globe(QPainter &p, QPointF centre, qreal radius, const QColor &light, const QColor &mid, const QColor &lines);
void Document(QPainter &p, const QRectF &area, qreal fold);
void Arrow(QPainter &p, QPointF from, QPointF to, qreal stroke, const QColor &ink);
void Badge(QPainter &p, const QRectF &area, const QColor &fill);

} // namespace PictureKit
