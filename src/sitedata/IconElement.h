#pragma once

#include <QColor>
#include <QImage>
#include <QList>

// One image decoded from an icon file. BitMap carries its transparency in the alpha channel.
class IconElement {
public:
    QImage BitMap;
    QList<QColor> ColorMap;
    int Depth = 0;      // bits per pixel as the image's header gives them
    int AlphaDepth = 0; // 8: own alpha channel; 1: the 1-bit mask

    int Width() const { return BitMap.isNull() ? 0 : BitMap.width(); }
    int Height() const { return BitMap.isNull() ? 0 : BitMap.height(); }

    void SetColorMap(const QList<QColor> &colors) { ColorMap = colors; }
};
