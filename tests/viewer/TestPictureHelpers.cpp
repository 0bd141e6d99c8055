/*
 * Pins the exact pixels, sizes and copy behaviour of the picture helpers in mGraphics,
 * PicTransform and DropShadow. The tests paint or build small in-memory images, pass them to a
 * helper and compare chosen pixels, with probes just inside and just outside an edge to fix where
 * drawing stops. Qt Test runs the private slots, and calls a slot once per row of the slot with
 * the same name plus _data. An equal cacheKey is the sign that a helper handed back the same
 * shared picture instead of a new one. The test class has no fields, so no test depends on another
 * having run.
 */
#include "platform/RuntimeException.h"
#include "viewer/DropShadow.h"
#include "viewer/PicTransform.h"
#include "viewer/mGraphics.h"

#include <QPainter>
#include <QtTest>

namespace {

// The colour goes in as a raw ARGB value, alpha included, so a colour of 0 gives a fully
// transparent picture. A new QImage holds uninitialised pixels, which is why the fill must come
// before any comparison.
QImage filled(int width, int height, QRgb colour)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

// Reads red alone, which is enough where red, green and blue are equal; it would not notice a
// tint.
int greyAt(const QImage &picture, int x, int y)
{
    return qRed(picture.pixel(x, y));
}

} // namespace

class TestPictureHelpers : public QObject {
    Q_OBJECT

private slots:
    // Columns 2 to 8 and rows 10 to 14 are painted, both ends included: a height of 4 gives five
    // rows.
    void gradient_rowsAndPen()
    {
        QImage picture = filled(20, 20, qRgb(255, 0, 0));
        QPainter g(&picture);
        mGraphics::gradient(g, 2, 8, 10, 4, Qt::black, Qt::white);
        // The painter's pen is left in the end colour, so a caller that draws next must set its
        // own.
        QCOMPARE(g.pen().color(), QColor(Qt::white));
        g.end();
        // Row k has 255 * k / 4 with the fraction dropped: 63.75 gives 63, 127.5 gives 127 and
        // 191.25 gives 191.
        const QList<int> expected{0, 63, 127, 191, 255};
        for (int k = 0; k < 5; ++k) {
            QCOMPARE(greyAt(picture, 2, 10 + k), expected[k]);
            QCOMPARE(greyAt(picture, 8, 10 + k), expected[k]);
        }
        // Red that survives at columns 1 and 9 and at row 15 shows that nothing spills past the
        // left, right and bottom edges.
        QCOMPARE(picture.pixel(1, 10), qRgb(255, 0, 0));
        QCOMPARE(picture.pixel(9, 12), qRgb(255, 0, 0));
        QCOMPARE(picture.pixel(5, 15), qRgb(255, 0, 0));
    }

    // The overload without left and right takes top and height, and reaches from column 0 to the
    // last column of the painter's surface. Equal start and end colours keep the row's position
    // out of the expected value.
    void gradient_fullWidthCoversEveryColumn()
    {
        QImage picture = filled(100, 3, qRgb(255, 0, 0));
        QPainter g(&picture);
        mGraphics::gradient(g, 0, 2, QColor(10, 20, 30), QColor(10, 20, 30));
        g.end();
        QCOMPARE(picture.pixel(0, 1), qRgb(10, 20, 30));
        QCOMPARE(picture.pixel(99, 2), qRgb(10, 20, 30));
    }

    // With a height of 0 the share k / height has no value, yet one row is still drawn, in the
    // start colour.
    void gradient_heightZeroDrawsStartColour()
    {
        QImage picture = filled(5, 5, qRgb(255, 0, 0));
        QPainter g(&picture);
        mGraphics::gradient(g, 0, 4, 2, 0, QColor(1, 2, 3), Qt::white);
        g.end();
        QCOMPARE(picture.pixel(2, 2), qRgb(1, 2, 3));
        QCOMPARE(picture.pixel(2, 3), qRgb(255, 0, 0));
    }

    void gradientLine_isOnePixelWide()
    {
        QImage picture = filled(5, 10, qRgb(255, 0, 0));
        QPainter g(&picture);
        // Column 2, from row 3 down to row 3 + 6 = 9, with both end colours reached exactly.
        mGraphics::gradientLine(g, 2, 3, 6, QColor(0xDC, 0xDC, 0xDC), QColor(0xC0, 0xC0, 0xC0));
        g.end();
        QCOMPARE(picture.pixel(2, 3), qRgb(0xDC, 0xDC, 0xDC));
        QCOMPARE(picture.pixel(2, 9), qRgb(0xC0, 0xC0, 0xC0));
        QCOMPARE(picture.pixel(1, 5), qRgb(255, 0, 0));
        QCOMPARE(picture.pixel(3, 5), qRgb(255, 0, 0));
        QCOMPARE(picture.pixel(2, 2), qRgb(255, 0, 0));
    }

    // Here the height counts the rows themselves, so four rows use shares 0/4 to 3/4 and the last
    // is 191, not 255. This differs from gradient, which draws one row more than its height and
    // does reach the end colour.
    void fillRoundRectGradient_neverReachesEndColour()
    {
        const QImage picture = mGraphics::FillRoundRectGradient(10, 4, 6, Qt::black, Qt::white);
        QCOMPARE(picture.size(), QSize(10, 4));
        const QList<int> expected{0, 63, 127, 191};
        for (int y = 0; y < 4; ++y)
            QCOMPARE(greyAt(picture, 5, y), expected[y]);
        // The rounding leaves the four corner pixels fully transparent, while the inside is
        // opaque.
        QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(picture.pixel(9, 0)), 0);
        QCOMPARE(qAlpha(picture.pixel(0, 3)), 0);
        QCOMPARE(qAlpha(picture.pixel(9, 3)), 0);
        QCOMPARE(qAlpha(picture.pixel(5, 2)), 255);
    }

    // The smaller of the two ratios decides: 400 x 300 into 200 x 200 has 0.5 and 0.67, so 0.5
    // gives 200 x 150. A limit of 0 or below is left out of the choice. For 1000 x 1 the ratio
    // 0.01 would leave no height, so it is held at 1.
    void scaleAspectRatio_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<int>("maxWidth");
        QTest::addColumn<int>("maxHeight");
        QTest::addColumn<QSize>("result");
        QTest::addColumn<bool>("same");
        QTest::newRow("landscape into square") << QSize(400, 300) << 200 << 200 << QSize(200, 150) << false;
        QTest::newRow("never enlarged") << QSize(100, 50) << 200 << 200 << QSize(100, 50) << true;
        QTest::newRow("height only") << QSize(100, 50) << 0 << 25 << QSize(50, 25) << false;
        QTest::newRow("at least one pixel") << QSize(1000, 1) << 10 << 10 << QSize(10, 1) << false;
        QTest::newRow("negative is no limit") << QSize(100, 50) << -5 << 25 << QSize(50, 25) << false;
    }
    void scaleAspectRatio()
    {
        QFETCH(QSize, source);
        QFETCH(int, maxWidth);
        QFETCH(int, maxHeight);
        QFETCH(QSize, result);
        QFETCH(bool, same);
        const QImage picture = filled(source.width(), source.height(), qRgb(1, 2, 3));
        const QImage scaled = mGraphics::ScaleAspectRatio(picture, maxWidth, maxHeight);
        QCOMPARE(scaled.size(), result);
        // A picture that already fits comes back as the same shared image, without scaling or
        // copying.
        QCOMPARE(scaled.cacheKey() == picture.cacheKey(), same);
    }

    // With neither limit set there is no size to scale to, and the result is a null picture, not
    // the source.
    void scaleAspectRatio_nothingToFit()
    {
        QVERIFY(mGraphics::ScaleAspectRatio(filled(10, 10, 0), 0, 0).isNull());
        QVERIFY(mGraphics::ScaleAspectRatio(QImage(), 10, 10).isNull());
    }

    void resizeToWidth_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<int>("width");
        QTest::addColumn<QSize>("result");
        QTest::addColumn<bool>("same");
        QTest::newRow("halved") << QSize(800, 600) << 400 << QSize(400, 300) << false;
        // 2 * 2 / 3 is 1.33, which becomes a height of 1.
        QTest::newRow("truncated height") << QSize(3, 2) << 2 << QSize(2, 1) << false;
        QTest::newRow("equal width") << QSize(800, 600) << 800 << QSize(800, 600) << true;
        QTest::newRow("wider") << QSize(800, 600) << 1000 << QSize(800, 600) << true;
    }
    void resizeToWidth()
    {
        QFETCH(QSize, source);
        QFETCH(int, width);
        QFETCH(QSize, result);
        QFETCH(bool, same);
        const QImage picture = filled(source.width(), source.height(), qRgb(1, 2, 3));
        // The last argument is far from any expected height: the results follow from the width
        // alone.
        const QImage resized = mGraphics::ResizeToWidth(picture, width, 12345);
        QCOMPARE(resized.size(), result);
        QCOMPARE(resized.cacheKey() == picture.cacheKey(), same);
    }

    void reflect_sizes_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<float>("ratio");
        QTest::addColumn<QSize>("result");
        // The reflection is added below the source: 100 * 0.3 gives 30 more rows. For a height of
        // 3 the product is 0.9, less than one row, so the size stays as it was.
        QTest::newRow("0.3") << QSize(100, 100) << 0.3f << QSize(100, 130);
        QTest::newRow("0 means a third") << QSize(100, 100) << 0.0f << QSize(100, 133);
        QTest::newRow("too short for a row") << QSize(10, 3) << 0.3f << QSize(10, 3);
    }
    void reflect_sizes()
    {
        QFETCH(QSize, source);
        QFETCH(float, ratio);
        QFETCH(QSize, result);
        QCOMPARE(mGraphics::Reflect(filled(source.width(), source.height(), qRgb(9, 9, 9)), ratio, 0.5f).size(),
                 result);
    }

    void reflect_mirrorsColoursAndFades()
    {
        QImage picture(4, 100, QImage::Format_ARGB32);
        // Red holds the row and green the column, so a reflected pixel tells which source pixel it
        // came from. The alpha changes at row 50 to show whether transparency is carried over.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 4; ++x)
                picture.setPixel(x, y, qRgba(y, x, 0, y < 50 ? 255 : 128));
        const QImage original = picture.copy();
        const QImage reflected = mGraphics::Reflect(picture, 0.3f, 0.5f);
        // Row 100 + k mirrors row 99 - k, so the reflection begins with the source's last row.
        for (int k = 0; k < 30; ++k)
            QCOMPARE(qRed(reflected.pixel(2, 100 + k)), 99 - k);
        QCOMPARE(qGreen(reflected.pixel(3, 100)), 3);
        // The mask's first reflection row is grey 127, so the alpha is 255 - 127.
        QCOMPARE(qAlpha(reflected.pixel(0, 100)), 128);
        QVERIFY(qAlpha(reflected.pixel(0, 129)) < qAlpha(reflected.pixel(0, 110)));
        // The top keeps the source's own transparency, and the source is unchanged.
        QCOMPARE(qAlpha(reflected.pixel(0, 60)), 128);
        QCOMPARE(picture, original);
        QVERIFY(mGraphics::Reflect(QImage(), 0.3f, 0.5f).isNull());
    }

    void brightness_table_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        QTest::newRow("halve 200") << 0.5 << 200 << 100;
        // A factor of 2 is not a plain product, which would leave 0 at 0: black rises to 127, half
        // the way to white.
        QTest::newRow("double 0") << 2.0 << 0 << 127;
        QTest::newRow("double 255") << 2.0 << 255 << 255;
        QTest::newRow("tiny factor") << 0.001 << 255 << 0;
    }
    void brightness_table()
    {
        QFETCH(double, factor);
        QFETCH(int, in);
        QFETCH(int, out);
        QImage picture = filled(2, 2, qRgba(in, in, in, 100));
        const QImage original = picture.copy();
        const QImage changed = PicTransform::brightness(picture, factor);
        QCOMPARE(qRed(changed.pixel(1, 1)), out);
        QCOMPARE(qBlue(changed.pixel(0, 0)), out);
        QCOMPARE(qAlpha(changed.pixel(0, 0)), 100);
        QCOMPARE(picture, original);
    }

    // A factor of exactly 1 skips the work and returns the shared source, so the caller gets no
    // separate copy.
    void brightness_factorOneIsSamePicture()
    {
        const QImage picture = filled(2, 2, qRgb(5, 5, 5));
        QCOMPARE(PicTransform::brightness(picture, 1.0).cacheKey(), picture.cacheKey());
        QVERIFY(PicTransform::brightness(QImage(), 0.5).isNull());
    }

    void clonePicture_keepsMaskAndLeavesSource()
    {
        QImage picture = filled(3, 3, qRgba(10, 20, 30, 128));
        picture.setPixel(0, 0, qRgba(40, 50, 60, 0));
        const QImage original = picture.copy();
        const QImage copy = PicTransform::ClonePicture(picture);
        QCOMPARE(copy, original);
        QCOMPARE(picture, original);
        // Assigning a QImage shares its data; a different key proves the clone has data of its
        // own.
        QVERIFY(copy.cacheKey() != picture.cacheKey());
        // The colour under a transparent pixel comes along.
        QCOMPARE(qRed(copy.pixel(0, 0)), 40);
        QVERIFY(PicTransform::ClonePicture(QImage()).isNull());
    }

    // Radius 2 adds 6 pixels to both sizes, half of them before the source: 30 becomes 36, and the
    // source covers 3 to 32. In the mask black means shadow and white means none.
    void dropShadow_maskBeforeBlur()
    {
        const QImage source = filled(30, 30, qRgb(200, 0, 0));
        const QImage mask = DropShadow::ShadowMask(source, 2, 0);
        QCOMPARE(mask.size(), QSize(36, 36));
        QCOMPARE(mask.pixelColor(3, 3).red(), 0);
        QCOMPARE(mask.pixelColor(32, 32).red(), 0);
        QCOMPARE(mask.pixelColor(2, 3).red(), 255);
        QCOMPARE(mask.pixelColor(33, 33).red(), 255);

        const QImage shadow = DropShadow::GetDropShadow(source, 2, 0, Qt::black);
        QCOMPARE(shadow.size(), QSize(36, 36));
        QCOMPARE(qRgb(qRed(shadow.pixel(18, 18)), qGreen(shadow.pixel(18, 18)), qBlue(shadow.pixel(18, 18))),
                 qRgb(0, 0, 0));
        // Alpha runs opposite to the mask: a core of 0 gives 255, and the untouched corner is
        // nearly clear after the blur.
        QCOMPARE(qAlpha(shadow.pixel(18, 18)), 255);
        QVERIFY(qAlpha(shadow.pixel(0, 0)) < 40);
    }

    void dropShadow_margins_data()
    {
        QTest::addColumn<int>("radius");
        QTest::addColumn<int>("margin");
        QTest::newRow("1") << 1 << 3;
        QTest::newRow("2") << 2 << 6;
        QTest::newRow("3") << 3 << 9;
        QTest::newRow("5") << 5 << 16;
    }
    void dropShadow_margins()
    {
        QFETCH(int, radius);
        QFETCH(int, margin);
        QCOMPARE(DropShadow::ShadowMargin(radius), margin);
        const QImage mask = DropShadow::ShadowMask(filled(10, 10, qRgb(0, 0, 0)), radius, 0);
        QCOMPARE(mask.size(), QSize(10 + margin, 10 + margin));
        // The source begins at margin / 2 in whole numbers. For radius 1 that is 3 / 2 = 1, so an
        // odd margin leaves its extra pixel on the right and bottom.
        QCOMPARE(mask.pixelColor(margin / 2, margin / 2).red(), 0);
        QCOMPARE(mask.pixelColor(margin / 2 - 1, margin / 2).red(), 255);
    }

    void dropShadow_amountFadesTheCore()
    {
        const QImage source = filled(20, 20, qRgb(0, 0, 0));
        QCOMPARE(DropShadow::ShadowMask(source, 1, 75).pixelColor(10, 10).red(), 75);
        // 255 - 75 = 180. An amount above 255, such as 300, acts as full white and leaves the
        // shadow invisible instead of wrapping round.
        QCOMPARE(qAlpha(DropShadow::GetDropShadow(source, 1, 75, Qt::black).pixel(11, 11)), 180);
        const QImage invisible = DropShadow::GetDropShadow(source, 1, 300, Qt::black);
        QCOMPARE(qAlpha(invisible.pixel(11, 11)), 0);
    }

    // Both halves are black and differ in alpha alone, so it is transparency, not colour, that
    // shapes the shadow. The 1 added to x is the mask's offset for radius 1.
    void dropShadow_followsTheMask()
    {
        QImage source = filled(20, 20, qRgba(0, 0, 0, 255));
        for (int y = 0; y < 20; ++y)
            for (int x = 10; x < 20; ++x)
                source.setPixel(x, y, qRgba(0, 0, 0, 0));
        const QImage original = source.copy();
        const QImage mask = DropShadow::ShadowMask(source, 1, 0);
        QCOMPARE(mask.pixelColor(1 + 5, 5).red(), 0);
        QCOMPARE(mask.pixelColor(1 + 15, 5).red(), 255);
        QCOMPARE(source, original);
    }

    // Unlike the mGraphics and PicTransform helpers tested above, which return a null picture for
    // a null source, these throw.
    void dropShadow_missingPictureThrows()
    {
        QVERIFY_THROWS_EXCEPTION(NilObjectException, DropShadow::GetDropShadow(QImage(), 1, 0, Qt::black));
        QVERIFY_THROWS_EXCEPTION(NilObjectException, DropShadow::Blur(QImage(), 1));
    }

    // The amount is added to the channels and the sum held within 0 to 255: 250 + 10 stays at 255
    // and 5 - 10 at 0. The caller's own picture is changed, and its alpha is kept.
    void brightnessInPlace_data()
    {
        QTest::addColumn<int>("amount");
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        QTest::newRow("+10 at 250") << 10 << 250 << 255;
        QTest::newRow("+10 at 0") << 10 << 0 << 10;
        QTest::newRow("-10 at 5") << -10 << 5 << 0;
        QTest::newRow("-10 at 255") << -10 << 255 << 245;
        QTest::newRow("0") << 0 << 77 << 77;
    }
    void brightnessInPlace()
    {
        QFETCH(int, amount);
        QFETCH(int, in);
        QFETCH(int, out);
        QImage picture = filled(2, 1, qRgba(in, in, in, 200));
        DropShadow::Brightness(picture, amount);
        QCOMPARE(qGreen(picture.pixel(1, 0)), out);
        QCOMPARE(qAlpha(picture.pixel(1, 0)), 200);
    }

    void blur_ignoresTrailingArguments()
    {
        QImage picture = filled(12, 12, qRgb(0, 0, 0));
        // One white pixel on black makes the spread visible: it must lose brightness and its
        // neighbour must gain some.
        picture.setPixel(6, 6, qRgb(255, 255, 255));
        const QImage plain = DropShadow::Blur(picture, 2);
        QCOMPARE(DropShadow::Blur(picture, 2, 0, 7, false, 10, 10, QImage()), plain);
        QCOMPARE(plain.size(), picture.size());
        QVERIFY(qRed(plain.pixel(6, 6)) < 255);
        QVERIFY(qRed(plain.pixel(7, 6)) > 0);
    }
};

// Drawing on a QImage needs no windows, so the tests run under a QCoreApplication, without a
// display.
QTEST_GUILESS_MAIN(TestPictureHelpers)
#include "TestPictureHelpers.moc"
