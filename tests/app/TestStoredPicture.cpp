/*
 * Checks stored picture files from raw bytes to drawn image: the size read from the header,
 * decoding for a box, and the cache of decoded pictures. A file is accepted on the strength of its
 * header, is decoded when Picture() is called, and the result stays in the PictureCache while the
 * stored picture lives and the limit allows. That cache is one instance shared by the tests, so
 * init() resets it before each of them.
 */
#include "TestPictures.h"
#include "app/PictureCache.h"
#include "app/StoredPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QtTest>

namespace {

// A JPEG file whose frame header follows an application segment of `padding` bytes, as cameras
// and editors write them.
QByteArray jpegWithSegment(int padding)
{
    const QByteArray plain = TestPictures::Jpeg(40, 30);
    QByteArray segment("\xFF\xE1", 2);
    // The two length bytes go high byte first and count themselves but not the marker: padding
    // 3000 is written as 3002, the bytes 0x0B and 0xBA. They hold at most 65535, so padding must
    // not exceed 65533.
    segment += char((padding + 2) >> 8);
    segment += char((padding + 2) & 0xFF);
    segment += QByteArray(padding, 'x');
    return plain.left(2) + segment + plain.mid(2);
}

// A PNG file whose header claims another size.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray png = TestPictures::FileOf(QImage(4, 4, QImage::Format_ARGB32), "PNG");
    // A PNG has its width at byte 16 and its height at byte 20, most significant byte first: 4097
    // becomes 00 00 10 01. The header's checksum is left as it was, so the result serves for
    // reading the claimed size, not for decoding.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = char(width >> (24 - 8 * i));
        png[20 + i] = char(height >> (24 - 8 * i));
    }
    return png;
}

QSize readerSize(const QByteArray &file)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

} // namespace

class TestStoredPicture : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The cache outlives each test, and one test lowers its limit; left alone, either would
        // upset the counts checked by the others.
        PictureCache::instance().Clear();
        PictureCache::instance().SetLimit(PictureCache::kDefaultLimit);
    }

    void headerSize_asTheSystemReadsIt_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("size");
        QTest::newRow("jpeg") << TestPictures::Jpeg(280, 186) << QSize(280, 186);
        QTest::newRow("jpeg, segment before the frame") << jpegWithSegment(3000) << QSize(40, 30);
        QTest::newRow("png") << TestPictures::FileOf(QImage(16, 9, QImage::Format_ARGB32), "PNG") << QSize(16, 9);
        QTest::newRow("bmp, read by the system") << TestPictures::FileOf(QImage(7, 5, QImage::Format_RGB32), "BMP")
                                                 << QSize(7, 5);
        QTest::newRow("empty") << QByteArray() << QSize();
        QTest::newRow("text") << QByteArray("not a picture at all") << QSize();
        QTest::newRow("jpeg start only") << QByteArray("\xFF\xD8\xFF", 3) << QSize();
        // The cut comes at byte 600, inside a segment that runs past byte 3000, so the frame
        // header is never reached.
        QTest::newRow("jpeg cut in its segment") << jpegWithSegment(3000).left(600) << QSize();
        QTest::newRow("jpeg scan before frame") << QByteArray("\xFF\xD8\xFF\xDA\x00\x02", 6) << QSize();
        // A width of 0 must give the invalid QSize(), which is -1 x -1, and not 0 x 10, which
        // QSize::isValid() accepts.
        QTest::newRow("png of no width") << pngClaiming(0, 10) << QSize();
    }
    void headerSize_asTheSystemReadsIt()
    {
        QFETCH(QByteArray, file);
        QFETCH(QSize, size);
        QCOMPARE(StoredPicture::HeaderSize(file), size);
        if (size.isValid())
            QCOMPARE(readerSize(file), size);
    }

    // A picture read for a smaller box: at the smallest of the file's half, quarter or eighth that
    // still covers the box (JPEG), or at the fitted size (other formats), never enlarged; its
    // logical size stays the file's.
    void decode_noLargerThanTheBox_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("pixels");
        const QByteArray jpeg = TestPictures::Jpeg(280, 186);
        // Fitted to 120 x 120 the picture would be 120 x 79. Half size, 140 x 93, still covers
        // that, while a quarter, 70 x 47, does not.
        QTest::newRow("jpeg, a tile") << jpeg << QSize(120, 120) << QSize(140, 93);
        QTest::newRow("jpeg, a tile at 2x") << jpeg << QSize(240, 240) << QSize(280, 186);
        // An eighth of 186 is 23.25, and the row count is rounded up to 24.
        QTest::newRow("jpeg, a small box") << jpeg << QSize(30, 30) << QSize(35, 24);
        QTest::newRow("jpeg, a box it fits") << jpeg << QSize(400, 300) << QSize(280, 186);
        QTest::newRow("jpeg, no box") << jpeg << QSize() << QSize(280, 186);
        QTest::newRow("png, a tile") << TestPictures::FileOf(QImage(280, 186, QImage::Format_RGB32), "PNG")
                                     << QSize(120, 120) << QSize(120, 79);
    }
    void decode_noLargerThanTheBox()
    {
        QFETCH(QByteArray, file);
        QFETCH(QSize, box);
        QFETCH(QSize, pixels);
        const QImage picture = StoredPicture::Decode(file, box);
        QCOMPARE(picture.size(), pixels);
        // Within one of the picture's own pixels, whose rows and columns are reduced alike.
        const QSizeF logical = picture.deviceIndependentSize();
        // The ratio is below 1 for a reduced picture: 35 pixels for 280 give 0.125, so one pixel
        // spans 8 logical units. The 24 rows then stand for 192, which is 6 off the file's 186 and
        // within that one pixel.
        const qreal pixel = 1 / picture.devicePixelRatio();
        QVERIFY2(qAbs(logical.width() - 280) < 0.01 && qAbs(logical.height() - 186) <= pixel,
                 qPrintable(QStringLiteral("%1 x %2").arg(logical.width()).arg(logical.height())));
    }

    void fromBase64_keepsOnlyPictureFiles_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("kept");
        QTest::newRow("stored jpeg") << TestPictures::StoredText(TestPictures::Jpeg(30, 20)) << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("base64 of text") << QByteArray("aGVsbG8gd29ybGQ=") << false;
        QTest::newRow("largest allowed") << TestPictures::StoredText(pngClaiming(4096, 4096)) << true;
        QTest::newRow("beyond the largest") << TestPictures::StoredText(pngClaiming(4097, 4096)) << false;
        // Multiplied in 32 bits, this width and height would wrap round to 1, so a check on their
        // product needs a wider type.
        QTest::newRow("claims a giant") << TestPictures::StoredText(pngClaiming(0x7FFFFFFF, 0x7FFFFFFF)) << false;
    }
    void fromBase64_keepsOnlyPictureFiles()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, kept);
        const StoredPictureRef picture = StoredPicture::FromBase64(text);
        QCOMPARE(bool(picture), kept);
        if (picture)
            QCOMPARE(picture->FileData(), QByteArray::fromBase64(text));
    }

    void picture_isDecodedOnceWhileCached()
    {
        const StoredPictureRef stored = StoredPicture::FromFileData(TestPictures::Jpeg(280, 186, qRgb(0, 0, 255)));
        QVERIFY(stored);
        QCOMPARE(PictureCache::instance().Count(), 0);
        const QImage first = stored->Picture();
        QCOMPARE(first.size(), QSize(280, 186));
        QVERIFY(qBlue(first.pixel(140, 93)) > 240);
        QCOMPARE(PictureCache::instance().Count(), 1);
        QCOMPARE(PictureCache::instance().Bytes(), first.sizeInBytes());
        // The same decoded pixels, not a second decoding.
        QCOMPARE(stored->Picture().cacheKey(), first.cacheKey());
    }

    void picture_drawnOnByACallerLeavesTheCachedOneAlone()
    {
        const StoredPictureRef stored = StoredPicture::FromFileData(TestPictures::Jpeg(20, 20, qRgb(0, 255, 0)));
        QImage drawnOn = stored->Picture();
        // QImage shares its pixels until one copy is written to; fill() has to detach drawnOn from
        // the cached image instead of painting both.
        drawnOn.fill(Qt::black);
        QVERIFY(qGreen(stored->Picture().pixel(10, 10)) > 240);
    }

    void droppedPicture_leavesTheCache()
    {
        StoredPictureRef stored = StoredPicture::FromFileData(TestPictures::Jpeg(20, 20));
        stored->Picture();
        QCOMPARE(PictureCache::instance().Count(), 1);
        // This is the only reference, so reset() destroys the stored picture, and its cache entry
        // must go with it.
        stored.reset();
        QCOMPARE(PictureCache::instance().Count(), 0);
    }

    void headerWithoutPicture_decodesToNothing()
    {
        // A frame header and nothing to draw: accepted when read, unreadable when drawn.
        const QByteArray jpeg = TestPictures::Jpeg(16, 16);
        const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
        QVERIFY(frame > 0);
        // Keeps everything through the frame header: 2 marker bytes plus the 17 its length field
        // covers for three colour components, 8 + 3 * 3. The end marker follows directly, with no
        // scan data between.
        const QByteArray headerOnly = jpeg.left(frame + 2 + 17) + QByteArray("\xFF\xD9", 2);
        const StoredPictureRef stored = StoredPicture::FromFileData(headerOnly);
        QVERIFY(stored);
        QCOMPARE(stored->Size(), QSize(16, 16));
        QVERIFY(stored->Picture().isNull());
        // Asked twice, as a failed decoding must neither be cached nor change the answer of a
        // later call.
        QVERIFY(stored->Picture().isNull());
        QCOMPARE(PictureCache::instance().Count(), 0);
    }

    void cache_dropsTheLeastRecentlyUsedBeyondItsLimit()
    {
        PictureCache &cache = PictureCache::instance();
        const QImage picture(100, 100, QImage::Format_ARGB32);
        // Each picture takes 100 * 100 * 4 = 40000 bytes, so two fill the limit of 80000 exactly
        // and a third pushes one out. The 200 x 200 picture below needs 160000.
        cache.SetLimit(picture.sizeInBytes() * 2);
        cache.Insert(1, picture);
        cache.Insert(2, picture);
        QVERIFY(!cache.Find(1).isNull()); // 1 is now the most recent
        cache.Insert(3, picture);
        QVERIFY(!cache.Find(1).isNull());
        QVERIFY(cache.Find(2).isNull());
        QVERIFY(!cache.Find(3).isNull());
        QCOMPARE(cache.Bytes(), picture.sizeInBytes() * 2);
        // A picture larger than the whole limit is never held.
        cache.Insert(4, QImage(200, 200, QImage::Format_ARGB32));
        QVERIFY(cache.Find(4).isNull());
        QVERIFY(cache.Bytes() <= cache.Limit());
    }
};

QTEST_GUILESS_MAIN(TestStoredPicture)
#include "TestStoredPicture.moc"
