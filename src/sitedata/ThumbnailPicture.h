#pragma once

#include <QColor>
#include <QImage>

// The framed picture of a home page that the library stores and shows for each domain.
namespace ThumbnailPicture {

// The drawing area the picture is made for; the picture leaves out its bottom 20 rows.
constexpr int kCanvasWidth = 280;
constexpr int kCanvasHeight = 206;
constexpr int kWidth = kCanvasWidth;
constexpr int kHeight = kCanvasHeight - 20;
inline const QColor kFrameColour{0x55, 0x55, 0x55};
// Where the page image does not reach.
inline const QColor kBackgroundColour{Qt::white};

// The page image scaled down to the picture's width when it is wider (never enlarged), drawn at
// the top and centred across, with a one-pixel frame over the picture's outermost pixels. Rows of
// the page below the picture are lost. A null page gives a null picture.
QImage FromPage(const QImage &page);

} // namespace ThumbnailPicture
