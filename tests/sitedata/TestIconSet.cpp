/*
 * Builds icon files byte by byte in memory and checks what IconSet makes of them: which entries
 * become elements, with what pixels, transparency and depth, and which picture Favicon() returns.
 * The helpers nest: pixelRows() and maskRows() produce rows, bitmap() puts a header and palette
 * before them, simpleBitmap() covers the one-colour case, pngEntry() gives the other kind of
 * entry, and icoFile() sets a directory before the entries. Damaged input is made by cutting such
 * output short or by storing false sizes and offsets. The tests share no state and can run in any
 * order.
 */
#include "sitedata/IconSet.h"

#include "platform/FolderItem.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

using PixelFn = std::function<quint32(int x, int y)>;
using MaskFn = std::function<bool(int x, int y)>;

// Low byte first, as icon files store numbers, whatever the byte order of the machine: 0x0102
// becomes 02 01.
void put16(QByteArray &out, quint16 v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

// The low half goes first, so 0x01020304 becomes 04 03 02 01.
void put32(QByteArray &out, quint32 v)
{
    put16(out, quint16(v & 0xFFFF));
    put16(out, quint16(v >> 16));
}

// Pixel rows as stored: bottom-up, each padded to whole 32-bit words; y counts from the top.
QByteArray pixelRows(int width, int height, int bits, const PixelFn &pixel)
{
    QByteArray out;
    // Rounds the bits of a row up to whole 32-bit words. Five pixels of 4 bits are 20 bits, (20 +
    // 31) / 32 = 1 word, 4 bytes; three pixels of 24 bits are 72 bits, 103 / 32 = 3 words, 12
    // bytes.
    const int rowLength = 4 * ((width * bits + 31) / 32);
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(rowLength, '\0');
        for (int x = 0; x < width; ++x) {
            const quint32 v = pixel(x, y);
            // Below 8 bits several pixels share a byte, the leftmost in the highest bits, so
            // values are OR-ed into a row that starts as zeros. At 24 and 32 bits the low byte
            // goes first: 0xFF0000, red, is stored as 00 00 FF.
            switch (bits) {
            case 1: row[x / 8] = char(quint8(row[x / 8]) | (v & 1) << (7 - x % 8)); break;
            case 4: row[x / 2] = char(quint8(row[x / 2]) | (x % 2 == 0 ? (v & 0xF) << 4 : v & 0xF)); break;
            case 8: row[x] = char(v); break;
            case 16: row[2 * x] = char(v & 0xFF); row[2 * x + 1] = char(v >> 8); break;
            case 24: for (int b = 0; b < 3; ++b) row[3 * x + b] = char(v >> (8 * b)); break;
            case 32: for (int b = 0; b < 4; ++b) row[4 * x + b] = char(v >> (8 * b)); break;
            }
        }
        out += row;
    }
    return out;
}

// A set bit in the mask means transparent. Mask rows have the layout of 1-bit pixels, including
// the padding to 4 bytes.
QByteArray maskRows(int width, int height, const MaskFn &transparent)
{
    return pixelRows(width, height, 1, [&](int x, int y) { return transparent(x, y) ? 1u : 0u; });
}

// One image: header, palette of 2^bits grey entries (bits <= 8), pixels, then the mask.
QByteArray bitmap(int width, int storedHeight, int bits, const QByteArray &pixels, const QByteArray &mask,
                  quint32 coloursUsed = 0)
{
    QByteArray out;
    // The header's own length: nine 32-bit and two 16-bit fields, 36 + 4 bytes.
    put32(out, 40);
    put32(out, quint32(width));
    // Counts the rows of the picture and of the mask together, so a picture 16 high is stored as
    // 32. The value is written as given, which lets tests store 0, odd or negative heights.
    put32(out, quint32(storedHeight));
    put16(out, 1);
    put16(out, quint16(bits));
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    // Only written to the header. The palette below has its full length whatever stands here.
    put32(out, coloursUsed);
    put32(out, 0);
    // Four bytes per entry, 1024 at 8 bits. Deeper pixels carry their colour themselves and have
    // no palette.
    if (bits <= 8) {
        for (int i = 0; i < (1 << bits); ++i) {
            // entry i: blue i, green 2i, red 3i (wrapping), so palette colours are told apart
            out.append(char(i));
            out.append(char(2 * i));
            out.append(char(3 * i));
            out.append('\0');
        }
    }
    return out + pixels + mask;
}

// Gives each pixel the same value: a palette index up to 8 bits, a colour above that. The height
// is that of the picture and is doubled here for the header.
QByteArray simpleBitmap(int width, int height, int bits, quint32 value = 1, bool allTransparent = false)
{
    return bitmap(width, 2 * height, bits, pixelRows(width, height, bits, [=](int, int) { return value; }),
                  maskRows(width, height, [=](int, int) { return allTransparent; }));
}

QByteArray icoFile(const QList<QByteArray> &images, int countOverride = -1)
{
    QByteArray out;
    put16(out, 0);
    put16(out, 1);
    put16(out, quint16(countOverride >= 0 ? countOverride : images.size()));
    // Image data begins behind the 6-byte header and the 16-byte records, one per image: with two
    // images the first starts at 38.
    quint32 offset = 6 + 16 * images.size();
    for (const QByteArray &image : images) {
        out.append(QByteArray(8, '\0')); // width, height, colours, reserved, planes, bit count: unused
        put32(out, quint32(image.size()));
        put32(out, offset);
        offset += image.size();
    }
    for (const QByteArray &image : images)
        out += image;
    return out;
}

// A PNG image as an icon file stores it: the whole PNG file as the entry's data.
QByteArray pngEntry(const QSize &size, QRgb colour)
{
    // ARGB32 keeps the alpha of the colour, and PNG loses nothing, so a test can expect back
    // exactly the colour it passed in.
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(QColor::fromRgba(colour));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// The colour bitmap() stores for palette entry i, so the two must change together. The file has
// blue first, QColor takes red first. Values wrap at 256: entry 200 is red 88, green 144, blue
// 200.
QColor paletteColour(int i)
{
    return QColor(quint8(3 * i), quint8(2 * i), quint8(i));
}

} // namespace

class TestIconSet : public QObject {
    Q_OBJECT
private slots:
    void favicon_choice_data()
    {
        QTest::addColumn<QByteArray>("file");
        // Index into Icons of the picture that Favicon() should return.
        QTest::addColumn<int>("chosen");
        QTest::newRow("deepest 16x16 wins")
            << icoFile({simpleBitmap(32, 32, 4), simpleBitmap(16, 16, 8), simpleBitmap(16, 16, 32)}) << 2;
        QTest::newRow("equal depth keeps the first")
            << icoFile({simpleBitmap(16, 16, 8, 1), simpleBitmap(16, 16, 8, 2)}) << 0;
        // Depth counts only among 16x16 pictures: one of a single bit is preferred to a 48x48 of
        // 32 bits.
        QTest::newRow("any 16x16 beats a wider first")
            << icoFile({simpleBitmap(48, 48, 32), simpleBitmap(16, 16, 1)}) << 1;
        // The first picture is 16 x 32. The true 16x16 behind it has fewer bits, 4 against 8, and
        // does not displace it, unlike in the row above, where the first is wider than 16.
        QTest::newRow("16 wide but tall first stays")
            << icoFile({bitmap(16, 64, 8, pixelRows(16, 32, 8, [](int, int) { return 1u; }),
                               maskRows(16, 32, [](int, int) { return false; })),
                        simpleBitmap(16, 16, 4)})
            << 0;
    }
    void favicon_choice()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, chosen);
        const IconSet set(file);
        const QImage favicon = set.Favicon();
        // Copies of a QImage that share their data have the same key. Comparing keys shows that
        // the picture is returned unscaled and unchanged, which equal pixels would not prove.
        QCOMPARE(favicon.cacheKey(), set.Icons.at(chosen).BitMap.cacheKey()); // the element's own picture
    }

    void favicon_scalesALargerImageWithItsMask()
    {
        // Left half opaque red, right half transparent.
        const QByteArray image = bitmap(32, 64, 24, pixelRows(32, 32, 24, [](int, int) { return 0xFF0000u; }),
                                        maskRows(32, 32, [](int x, int) { return x >= 16; }));
        const IconSet set(icoFile({image}));
        QCOMPARE(set.Icons.size(), 1);
        // A deep copy, so that scaling done in place on the element would show up in the last
        // comparison.
        const QImage before = set.Icons.at(0).BitMap.copy();
        const QImage favicon = set.Favicon();
        QCOMPARE(favicon.size(), QSize(16, 16));
        // Halving the width moves the edge of the mask from 16 to 8. Columns 2 and 13 lie well
        // clear of it, so smoothing along the edge does not matter.
        QCOMPARE(qAlpha(favicon.pixel(2, 5)), 255);
        QCOMPARE(qRed(favicon.pixel(2, 5)), 255);
        QCOMPARE(qAlpha(favicon.pixel(13, 5)), 0);
        QCOMPARE(set.Icons.at(0).BitMap, before);
    }

    void favicon_blankForAnythingNotAnIcon_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("html page") << QByteArray("<html><body>Not found</body></html>");
        // Laid out like an icon file with one record, but with type 2 where an icon has 1.
        QTest::newRow("cursor") << QByteArray::fromHex("000002000100") + QByteArray(16, '\0');
        QTest::newRow("png") << QByteArray::fromHex("89504e470d0a1a0a");
        // The length is given because the text holds zero bytes; without it the array would end
        // after "icns".
        QTest::newRow("icns small") << QByteArray("icns\0\0\0\x08", 8);
        // A good icon file follows the four letters, and it must not be found there.
        QTest::newRow("icns capital") << QByteArray("ICNS") + icoFile({simpleBitmap(16, 16, 8)});
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header only") << QByteArray::fromHex("00000100");
    }
    void favicon_blankForAnythingNotAnIcon()
    {
        QFETCH(QByteArray, data);
        const IconSet set(data);
        QVERIFY(set.Icons.isEmpty());
        const QImage favicon = set.Favicon();
        // Even without elements the result is a real 16 x 16 image and not a null one, so it can
        // be used without a check.
        QVERIFY(!favicon.isNull());
        QCOMPARE(favicon.size(), QSize(16, 16));
    }

    void pngEntries_areDecoded_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("elements");
        QTest::addColumn<QRgb>("pixel");
        // Half transparent, to show that a PNG entry keeps its own alpha.
        const QRgb halfBlue = qRgba(0, 0, 255, 128);
        QTest::newRow("png 32 then png 16") << icoFile({pngEntry({32, 32}, qRgb(255, 0, 0)), pngEntry({16, 16}, halfBlue)})
                                            << 2 << halfBlue;
        // The PNG comes second and is chosen, so it ranks as deeper than 8 bits.
        QTest::newRow("bitmap 8 bits then png 16")
            << icoFile({simpleBitmap(16, 16, 8, 1), pngEntry({16, 16}, qRgb(0, 255, 0))}) << 2 << qRgb(0, 255, 0);
        // One solid colour, which scaling from 64 to 16 leaves exact.
        QTest::newRow("only a larger png: scaled") << icoFile({pngEntry({64, 64}, qRgb(255, 255, 0))}) << 1
                                                   << qRgb(255, 255, 0);
        // The refused entry adds no element, hence 1. The bitmap's value is read as red, green,
        // blue from the top, so 0x0000FF is blue.
        QTest::newRow("png wider than 256 refused, the bitmap kept")
            << icoFile({pngEntry({300, 16}, qRgb(255, 0, 0)), simpleBitmap(16, 16, 24, 0x0000FF)}) << 1
            << qRgb(0, 0, 255);
        QTest::newRow("damaged png refused")
            << icoFile({QByteArray("\x89PNG\r\n\x1a\nnot a picture"), simpleBitmap(16, 16, 24, 0x00FF00)}) << 1
            << qRgb(0, 255, 0);
        // 40 bytes hold the 8-byte signature and the 25-byte header chunk, so the size can still
        // be read, but the pixels cannot.
        QTest::newRow("png cut short refused")
            << icoFile({pngEntry({16, 16}, qRgb(1, 2, 3)).left(40), simpleBitmap(16, 16, 24, 0x00FF00)}) << 1
            << qRgb(0, 255, 0);
    }
    void pngEntries_areDecoded()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, elements);
        QFETCH(QRgb, pixel);
        const IconSet set(file);
        QCOMPARE(set.Icons.size(), elements);
        const QImage favicon = set.Favicon();
        QCOMPARE(favicon.size(), QSize(16, 16));
        QCOMPARE(favicon.pixel(8, 8), pixel);
    }

    void directory_promisingMoreEntriesThanItHolds()
    {
        const QByteArray image = simpleBitmap(16, 16, 8);
        QByteArray file;
        put16(file, 0);
        put16(file, 1);
        // The records promised beyond the first would fall on image data from byte 22. Read as
        // records, they give size 32 at offset 524289, past the end, and then size 0 at offset 0,
        // so neither yields an element.
        put16(file, 3); // three promised, one record present
        file.append(QByteArray(8, '\0'));
        put32(file, quint32(image.size()));
        put32(file, 6 + 16);
        file += image;
        const IconSet set(file);
        QCOMPARE(set.Icons.size(), 1);
    }

    void entriesWithoutUsableData_areSkipped_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::newRow("height 0") << bitmap(16, 0, 8, {}, {});
        // Half of 1, rounded down, leaves a picture with no rows.
        QTest::newRow("height 1") << bitmap(16, 1, 8, {}, {});
        QTest::newRow("negative height") << bitmap(16, -32, 8, {}, {});
        QTest::newRow("width 0") << bitmap(0, 32, 8, {}, {});
        // One over the limit of 256 in one direction and 1 in the other. The data is complete, so
        // the size alone is the reason to skip it.
        QTest::newRow("too wide") << simpleBitmap(257, 1, 24);
        QTest::newRow("too tall") << simpleBitmap(1, 257, 24);
        // Where a bitmap header has its width and height stand text and filler bytes, which would
        // make a picture of absurd size.
        QTest::newRow("huge header from png data")
            << QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") + QByteArray(64, 'x');
        // Keeps the header and 100 of the 768 pixel bytes.
        QTest::newRow("pixels cut short") << simpleBitmap(16, 16, 24).left(40 + 100);
        // The mask has 16 rows of 4 bytes; 54 of its 64 bytes remain.
        QTest::newRow("mask cut short") << simpleBitmap(16, 16, 8).chopped(10);
        QTest::newRow("header cut short") << simpleBitmap(16, 16, 8).left(30);
    }
    void entriesWithoutUsableData_areSkipped()
    {
        QFETCH(QByteArray, image);
        // The good entry stands behind the bad one, so a bad entry must not end the reading. Its
        // depth of 4 occurs in none of the bad ones and tells which was kept.
        const IconSet set(icoFile({image, simpleBitmap(16, 16, 4)}));
        QCOMPARE(set.Icons.size(), 1);
        QCOMPARE(set.Icons.at(0).Depth, 4);
    }

    void offsetPastTheEnd_givesNoElement()
    {
        QByteArray file;
        put16(file, 0);
        put16(file, 1);
        put16(file, 1);
        file.append(QByteArray(8, '\0'));
        // Size 1000 at offset 5000, in a file of 22 bytes.
        put32(file, 1000);
        put32(file, 5000);
        QVERIFY(IconSet(file).Icons.isEmpty());
    }

    void alpha_data()
    {
        QTest::addColumn<quint32>("pixel");
        QTest::addColumn<bool>("maskPresent");
        QTest::addColumn<int>("alphaDepth");
        QTest::addColumn<int>("alphaAt00");
        QTest::addColumn<int>("alphaAt10");
        // AND mask: pixel (0,0) transparent, others opaque.
        QTest::newRow("alpha 255 everywhere uses the AND mask") << 0xFF102030u << true << 1 << 0 << 255;
        // A single alpha below 255 is enough to make the pixels' own alpha count. The file has no
        // mask at all here, so asking for one would lose the element.
        QTest::newRow("one alpha below 255: own alpha, mask unread") << 0xFE102030u << false << 8 << 254 << 254;
        // Zero everywhere is taken at its word and not as a sign that alpha was left unset; the
        // mask, which is opaque at (1,0), is ignored.
        QTest::newRow("alpha 0 everywhere: fully transparent") << 0x00102030u << true << 8 << 0 << 0;
    }
    void alpha()
    {
        QFETCH(quint32, pixel);
        QFETCH(bool, maskPresent);
        QFETCH(int, alphaDepth);
        QFETCH(int, alphaAt00);
        QFETCH(int, alphaAt10);
        const QByteArray mask = maskRows(4, 4, [](int x, int y) { return x == 0 && y == 0; });
        const QByteArray image = bitmap(4, 8, 32, pixelRows(4, 4, 32, [=](int, int) { return pixel; }),
                                        maskPresent ? mask : QByteArray());
        const IconSet set(icoFile({image}));
        QCOMPARE(set.Icons.size(), 1);
        const IconElement &element = set.Icons.at(0);
        QCOMPARE(element.AlphaDepth, alphaDepth);
        QCOMPARE(qAlpha(element.BitMap.pixel(0, 0)), alphaAt00);
        QCOMPARE(qAlpha(element.BitMap.pixel(1, 0)), alphaAt10);
        // Holds for the row with alpha 0 too, so the picture must keep colours apart from alpha. A
        // premultiplied format would give 0 here.
        QCOMPARE(qRed(element.BitMap.pixel(1, 0)), 0x10);
        QCOMPARE(qBlue(element.BitMap.pixel(1, 0)), 0x30);
    }

    // Each image's pixel differs by row and column, so a wrong row length or row order shows.
    void rowLayout_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("width");
        QTest::newRow("1-bit 12 wide") << 1 << 12;
        QTest::newRow("4-bit 5 wide") << 4 << 5;
        QTest::newRow("8-bit 3 wide") << 8 << 3;
        QTest::newRow("24-bit 1 wide") << 24 << 1;
        QTest::newRow("24-bit 3 wide") << 24 << 3;
        // Tests the mask's own row length: 20 bits take 4 bytes, while a row of 8-bit pixels takes
        // 20.
        QTest::newRow("mask 20 wide") << 8 << 20;
        QTest::newRow("32-bit 3 wide") << 32 << 3;
    }
    void rowLayout()
    {
        QFETCH(int, bits);
        QFETCH(int, width);
        const int height = 3;
        auto value = [bits](int x, int y) -> quint32 {
            // Pixel (1, 2) gets 1 + 4 + 1 = 6: palette entry 6 at 8 bits, red 6 at 24 bits. The
            // remainder keeps the value inside a small palette. At 32 bits the alpha is 255
            // throughout, so that the mask decides, as in alpha().
            const quint32 v = quint32(x + 2 * y + 1);
            if (bits <= 8)
                return v % (1u << bits);
            return bits == 32 ? 0xFF000000u | v << 16 : v << 16; // red channel
        };
        auto transparent = [](int x, int y) { return (x + y) % 3 == 0; };
        const IconSet set(icoFile({bitmap(width, 2 * height, bits, pixelRows(width, height, bits, value),
                                          maskRows(width, height, transparent))}));
        QCOMPARE(set.Icons.size(), 1);
        const QImage &picture = set.Icons.at(0).BitMap;
        QCOMPARE(picture.size(), QSize(width, height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const QRgb got = picture.pixel(x, y);
                const QColor expected = bits <= 8 ? paletteColour(int(value(x, y))) : QColor(int(value(x, y) >> 16 & 0xFF), 0, 0);
                // Building a QColor from the pixel drops its alpha. Colour is thus compared for
                // transparent pixels as well, and transparency by itself in the next line.
                QCOMPARE(QColor(got).rgb(), expected.rgb());
                QCOMPARE(qAlpha(got), transparent(x, y) ? 0 : 255);
            }
        }
    }

    void storedHeightOf33_givesHeight16()
    {
        // 33 / 2 rounds down to 16, and the data holds just 16 rows of pixels and 16 of mask.
        const QByteArray image = bitmap(16, 33, 8, pixelRows(16, 16, 8, [](int, int) { return 1u; }),
                                        maskRows(16, 16, [](int, int) { return false; }));
        const IconSet set(icoFile({image}));
        QCOMPARE(set.Icons.at(0).Height(), 16);
    }

    void sixteenBitPixels_data()
    {
        QTest::addColumn<quint32>("pixel");
        QTest::addColumn<QColor>("colour");
        // Five bits per channel, red highest: 0x7C00 is red 31. It must be stretched to the full
        // 255; a mere shift by 3 would give 248.
        QTest::newRow("red") << 0x7C00u << QColor(255, 0, 0);
        QTest::newRow("green") << 0x03E0u << QColor(0, 255, 0);
        QTest::newRow("blue") << 0x001Fu << QColor(0, 0, 255);
        QTest::newRow("top bit ignored") << 0x8000u << QColor(0, 0, 0);
    }
    void sixteenBitPixels()
    {
        QFETCH(quint32, pixel);
        QFETCH(QColor, colour);
        const IconSet set(icoFile({simpleBitmap(2, 2, 16, pixel)}));
        QCOMPARE(QColor(set.Icons.at(0).BitMap.pixel(1, 1)).rgb(), colour.rgb());
        QCOMPARE(set.Icons.at(0).Depth, 16);
        // Above 8 bits there is no palette to keep.
        QVERIFY(set.Icons.at(0).ColorMap.isEmpty());
    }

    void palette_isFullWhateverColoursUsedSays()
    {
        // The header says 3 colours, yet pixel (0,0) uses entry 15, which is red 45, green 30,
        // blue 15. Reading only 3 entries would also move the start of the pixels.
        const QByteArray image = bitmap(2, 4, 4, pixelRows(2, 2, 4, [](int x, int) { return x == 0 ? 15u : 3u; }),
                                        maskRows(2, 2, [](int, int) { return false; }), 3);
        const IconSet set(icoFile({image}));
        const IconElement &element = set.Icons.at(0);
        QCOMPARE(element.ColorMap.size(), 16);
        QCOMPARE(QColor(element.BitMap.pixel(0, 0)).rgb(), paletteColour(15).rgb());
        QCOMPARE(QColor(element.BitMap.pixel(1, 0)).rgb(), paletteColour(3).rgb());
    }

    void unknownBitCount_addsElementWithMaskBehindPalette()
    {
        // 2 bits per pixel: 4 palette entries, no pixel rows, the mask right behind the palette.
        const QByteArray image = bitmap(8, 2, 2, {}, maskRows(8, 1, [](int x, int) { return x < 4; }));
        const IconSet set(icoFile({image}));
        QCOMPARE(set.Icons.size(), 1);
        QCOMPARE(set.Icons.at(0).Depth, 2);
        // Allowing for a row of 2-bit pixels would skip 4 bytes, which is the whole mask here, and
        // the transparent left half would be lost.
        QCOMPARE(qAlpha(set.Icons.at(0).BitMap.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(set.Icons.at(0).BitMap.pixel(7, 0)), 255);
    }

    void parseICO_appendsOrClears()
    {
        IconSet set(icoFile({simpleBitmap(16, 16, 8)}));
        // With false the new elements join those already present; with true the old ones are
        // removed first.
        set.ParseICO(icoFile({simpleBitmap(16, 16, 4)}), false);
        QCOMPARE(set.Icons.size(), 2);
        set.ParseICO(icoFile({simpleBitmap(16, 16, 4)}), true);
        QCOMPARE(set.Icons.size(), 1);
        set.Clear();
        QVERIFY(set.Icons.isEmpty());
    }

    void fileConstructor_readsTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("favicon.ico"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(icoFile({simpleBitmap(16, 16, 8)}));
        // Closing writes out what is still buffered, so it has to happen before IconSet opens the
        // same file.
        out.close();
        QCOMPARE(IconSet(FolderItem(path)).Icons.size(), 1);
        // A missing file gives an empty set, just like data that is not an icon.
        QVERIFY(IconSet(FolderItem(dir.filePath(QStringLiteral("missing.ico")))).Icons.isEmpty());
    }
};

// QImage and QColor work without a QGuiApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestIconSet)
#include "TestIconSet.moc"
