/*
 * Turns the bytes of an icon file into pictures and chooses one of them for display. Both
 * constructors hand the bytes to load, which picks a parser by the first four; ParseICO walks the
 * directory, and ParseICOEntry decodes one image and appends it to Icons. A malformed image is
 * dropped by itself and the following entries are still tried, so damaged input shows up as fewer
 * icons, or none, and not as an error. Favicon works from whatever Icons then holds.
 */
#include "sitedata/IconSet.h"

#include "platform/FolderItem.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace {

constexpr quint32 kIconFileHeader = 0x00010000; // reserved 0, type 1 (icon)
constexpr int kBitmapHeaderSize = 40;
constexpr int kDirectoryEntrySize = 16;

// The low byte comes first: the bytes 34 12 in hex give 0x1234. The casts to quint8 keep a byte
// above 127 from being sign-extended. The length is not checked here; callers do that first.
quint16 u16(const QByteArray &data, qsizetype at)
{
    return quint16(quint8(data.at(at))) | quint16(quint8(data.at(at + 1))) << 8;
}

quint32 u32(const QByteArray &data, qsizetype at)
{
    return quint32(u16(data, at)) | quint32(u16(data, at + 2)) << 16;
}

// Bytes in one stored row of `width` pixels of `bits` each, padded to whole 32-bit words.
qint64 rowLength(qint64 width, int bits)
{
    // Rounds the bits up to whole words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 is 4,
    // so the row takes 16 bytes, the last one padding.
    return 4 * ((width * bits + 31) / 32);
}

bool hasPixelRows(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

} // namespace

IconSet::IconSet(const QByteArray &data)
{
    load(data);
}

IconSet::IconSet(const FolderItem &file)
{
    if (file.IsNull() || !file.Exists())
        return;
    QFile in(file.NativePath());
    if (!in.open(QIODevice::ReadOnly))
        return;
    load(in.readAll());
    DefaultName = file.DisplayName();
}

void IconSet::load(const QByteArray &data)
{
    if (data.left(4).compare("icns", Qt::CaseInsensitive) == 0)
        ParseICNS(data, false);
    else
        ParseICO(data, false);
}

void IconSet::ParseICNS(const QByteArray &, bool clearFirst)
{
    if (clearFirst)
        Clear();
}

void IconSet::ParseICO(const QByteArray &data, bool clearFirst)
{
    if (clearFirst)
        Clear();
    if (data.size() < 6 || u32(data, 0) != kIconFileHeader)
        return;
    const int count = qMin<int>(u16(data, 4), kMaxEntries);
    qsizetype position = 6;
    for (int entry = 0; entry < count; ++entry) {
        if (position + kDirectoryEntrySize > data.size())
            break; // the directory promises more entries than the bytes hold
        const quint32 size = u32(data, position + 8);
        const quint32 offset = u32(data, position + 12);
        position += kDirectoryEntrySize;
        // Skipping such an entry also keeps the remaining length below above zero. A size that
        // runs past the end is cut: offset 1000 and size 500 in 1200 bytes pass on 200 bytes.
        if (offset >= quint64(data.size()))
            continue;
        ParseICOEntry(data.mid(offset, qMin<qint64>(size, data.size() - qint64(offset))));
    }
}

bool IconSet::IsPNG(const QByteArray &data)
{
    return data.startsWith(QByteArrayView("\x89PNG\r\n\x1a\n"));
}

QImage IconSet::ReadPNG(const QByteArray &data, int maxSide)
{
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer, "png");
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > maxSide || size.height() > maxSide)
        return {};
    QImage picture;
    if (!reader.read(&picture) || picture.size() != size)
        return {};
    return picture.convertToFormat(QImage::Format_ARGB32);
}

void IconSet::ParseICOEntry(const QByteArray &image)
{
    if (IsPNG(image)) {
        // Most icon files served today store their images as PNG.
        const QImage picture = ReadPNG(image, kMaxSide);
        if (picture.isNull())
            return;
        IconElement element;
        element.BitMap = picture;
        element.Depth = 32;
        element.AlphaDepth = picture.hasAlphaChannel() ? 8 : 1;
        Icons.append(element);
        return;
    }
    if (image.size() < kBitmapHeaderSize)
        return;
    const qint32 width = qint32(u32(image, 4));
    const qint32 height = qint32(u32(image, 8)) / 2; // the stored height counts colour and mask rows
    const int bits = u16(image, 14);
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return;

    // Up to 8 bits, a pixel is an index into a table of 4-byte colours: 8 bits give 256 entries,
    // or 1024 bytes, so the pixels start at byte 1064. A depth that hasPixelRows rejects, such as
    // 2, gets a row length of 0, and the mask then starts right after the table.
    const int paletteCount = bits <= 8 ? 1 << bits : 0;
    const qint64 paletteStart = kBitmapHeaderSize;
    const qint64 pixelStart = paletteStart + 4 * paletteCount;
    const qint64 pixelRow = hasPixelRows(bits) ? rowLength(width, bits) : 0;
    const qint64 maskStart = pixelStart + pixelRow * height;
    const qint64 maskRow = rowLength(width, 1);
    // The colour table and the pixel rows both end by maskStart, so this one check covers the
    // reads of both below; the mask has its own.
    if (maskStart > image.size())
        return;

    QList<QColor> palette;
    palette.reserve(paletteCount);
    for (int i = 0; i < paletteCount; ++i) {
        const qsizetype at = paletteStart + 4 * i;
        palette << BGR(quint8(image.at(at)), quint8(image.at(at + 1)), quint8(image.at(at + 2)));
    }
    auto paletteColor = [&palette](int index) {
        return index < palette.size() ? palette.at(index).rgb() : qRgb(0, 0, 0);
    };

    QImage picture(width, height, QImage::Format_ARGB32);
    if (picture.isNull())
        return;
    picture.fill(qRgba(0, 0, 0, 255));
    bool ownAlpha = false;

    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row; // rows are stored bottom-up
        const char *bytes = image.constData() + pixelStart + pixelRow * row;
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < width && pixelRow > 0; ++x) {
            switch (bits) {
            case 1:
                // The leftmost pixel sits in the highest bit: pixel 10 is in byte 1, shifted right
                // by 7 - 2 = 5.
                line[x] = paletteColor((quint8(bytes[x / 8]) >> (7 - x % 8)) & 1);
                break;
            case 4: {
                const quint8 pair = quint8(bytes[x / 2]);
                line[x] = paletteColor(x % 2 == 0 ? pair >> 4 : pair & 0x0F);
                break;
            }
            case 8:
                line[x] = paletteColor(quint8(bytes[x]));
                break;
            case 16:
                line[x] = ColorFrom16Bit(quint8(bytes[2 * x]) | quint8(bytes[2 * x + 1]) << 8).rgb();
                break;
            case 24:
                line[x] = qRgb(quint8(bytes[3 * x + 2]), quint8(bytes[3 * x + 1]), quint8(bytes[3 * x]));
                break;
            case 32: {
                const int alpha = quint8(bytes[4 * x + 3]);
                line[x] = qRgba(quint8(bytes[4 * x + 2]), quint8(bytes[4 * x + 1]), quint8(bytes[4 * x]), alpha);
                ownAlpha = ownAlpha || alpha < 255;
                break;
            }
            }
        }
    }

    // A single alpha below 255 makes the image's own alpha count, and the mask is then neither
    // read nor required. Otherwise the mask alone decides, and an image whose mask is cut short is
    // dropped.
    if (!ownAlpha) {
        if (maskStart + maskRow * height > image.size())
            return;
        for (int row = 0; row < height; ++row) {
            const int y = height - 1 - row;
            const char *bytes = image.constData() + maskStart + maskRow * row;
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const bool transparent = (quint8(bytes[x / 8]) >> (7 - x % 8)) & 1;
                line[x] = (line[x] & 0x00FFFFFFu) | (transparent ? 0u : 0xFF000000u);
            }
        }
    }

    IconElement element;
    element.BitMap = picture;
    element.Depth = bits;
    element.AlphaDepth = ownAlpha ? 8 : 1;
    element.SetColorMap(palette);
    Icons.append(element);
}

// Five bits for each channel, red highest; the top bit is ignored. Repeating the upper three bits
// at the low end spreads 0 to 31 over 0 to 255: 31 gives 248 + 7 = 255, and 16 gives 128 + 4 =
// 132.
QColor IconSet::ColorFrom16Bit(int value)
{
    auto widen = [](int five) { return (five << 3) | (five >> 2); };
    return QColor(widen((value >> 10) & 0x1F), widen((value >> 5) & 0x1F), widen(value & 0x1F));
}

QImage IconSet::Favicon() const
{
    if (Icons.isEmpty()) {
        QImage blank(kFaviconSide, kFaviconSide, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        return blank;
    }
    const IconElement *choice = &Icons.first();
    // A 16 x 16 image replaces a choice of another width whatever its depth; after that only a
    // deeper one does, and equal depths keep the earlier. Among 32 x 32 at 32 bits, 16 x 16 at 8
    // and 16 x 16 at 32, the third wins.
    for (const IconElement &element : Icons) {
        if (element.Width() == kFaviconSide && element.Height() == kFaviconSide
            && (choice->Width() != kFaviconSide || element.Depth > choice->Depth))
            choice = &element;
    }
    if (choice->Width() == kFaviconSide)
        return choice->BitMap;
    return choice->BitMap.scaled(kFaviconSide, kFaviconSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
