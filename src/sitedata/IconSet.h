#pragma once

#include "sitedata/IconElement.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

class FolderItem;

// Decodes a Windows icon file (a directory of images, each an uncompressed bitmap with a 1-bit
// mask or a PNG image) into its images and picks the 16 x 16 picture that stands for a web site.
// Outside data: every read is checked against the bytes there are, and an image larger than 256
// pixels a side, or one whose header promises more bytes than it has, is refused.
class IconSet {
public:
    static constexpr int kMaxSide = 256;
    static constexpr int kMaxEntries = 256;
    static constexpr int kFaviconSide = 16;

    QList<IconElement> Icons;

    void ParseICO(const QByteArray &data, bool clearFirst);
    explicit IconSet(const QByteArray &data);
    void Clear() { Icons.clear(); }
    explicit IconSet(const FolderItem &file);
    // The chosen 16 x 16 picture; a blank one when nothing was decoded; a null image only when
    // the scaled picture cannot be made.
    QImage Favicon() const;

    // Whether the bytes begin with the PNG signature.
    static bool IsPNG(const QByteArray &data);
    // The PNG image in ARGB32; a null image for damaged data or a side longer than maxSide,
    // which is refused before any pixel is decoded.
    static QImage ReadPNG(const QByteArray &data, int maxSide);

private:
    void load(const QByteArray &data);
    // The Apple icon format is recognised and not decoded.
    void ParseICNS(const QByteArray &data, bool clearFirst);
    void ParseICOEntry(const QByteArray &image);

    static QColor ColorFrom16Bit(int value);
    static QColor Gray(int level) { return QColor(level, level, level); }
    static QColor BGR(int blue, int green, int red) { return QColor(red, green, blue); }

    QString DefaultName;
};
