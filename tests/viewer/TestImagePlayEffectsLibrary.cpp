/*
 * Checks brightness, contrast, blur, resize and shadow effects on small synthetic pictures whose
 * correct pixels can be worked out by hand. Helpers build flat, coordinate-coded or single-row
 * images, a test passes them to one effect, and the result is compared by pixel, size or cache
 * key. An equal cache key means the effect handed back the very picture it was given, while equal
 * pixels under a different key mean a real copy. Brightness and Contrast change their argument in
 * place; the other effects return a new image or the source itself.
 */
#include "viewer/ImagePlayEffectsLibrary.h"

#include <QtTest>

namespace Effects = ImagePlayEffectsLibrary;

namespace {

// The QImage constructor leaves the pixels uninitialised, so the fill is what makes the picture
// predictable. The colour keeps its alpha, which lets tests pass half-transparent values such as
// qRgba(255, 0, 0, 128).
QImage filled(int width, int height, QRgb colour)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

// Every pixel has red = x and green = y, so a pixel tells where it was taken from.
QImage coordinates(int width, int height)
{
    // qRgb keeps the low eight bits of each channel, so positions are unique up to 256 pixels a
    // side. Larger pictures, such as the 400 by 300 one in the resize table, repeat values and
    // serve for size checks.
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x, y, 0));
    return picture;
}

// One row of grey levels.
QImage greyRow(const QList<int> &levels)
{
    QImage picture(int(levels.size()), 1, QImage::Format_ARGB32);
    for (int x = 0; x < levels.size(); ++x)
        picture.setPixel(x, 0, qRgb(levels[x], levels[x], levels[x]));
    return picture;
}

// Reads one channel of one row, which is enough for the grey rows these tests compare, since red,
// green and blue are equal there.
QList<int> reds(const QImage &picture, int row = 0)
{
    QList<int> values;
    for (int x = 0; x < picture.width(); ++x)
        values << qRed(picture.pixel(x, row));
    return values;
}

bool sameImage(const QImage &a, const QImage &b)
{
    // QImage's comparison treats different formats as unequal, so both sides are brought to ARGB32
    // first and the answer depends on size and pixels alone.
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot of the same name, which then runs once per row; the type in QFETCH has to match the
// type given to addColumn.
class TestImagePlayEffectsLibrary : public QObject {
    Q_OBJECT

private slots:
    void brightness_data()
    {
        QTest::addColumn<int>("amount");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("expected");
        QTest::newRow("zero") << 0 << 100 << 100;
        QTest::newRow("up") << 20 << 100 << 120;
        QTest::newRow("down") << -20 << 100 << 80;
        // The sum is clamped to 0..255 instead of wrapping: 3 + 300 gives 255, and 250 - 300 in
        // the next row gives 0.
        QTest::newRow("300 saturates") << 300 << 3 << 255;
        QTest::newRow("-300 clears") << -300 << 250 << 0;
    }

    void brightness()
    {
        QFETCH(int, amount);
        QFETCH(int, level);
        QFETCH(int, expected);
        // The alpha of 77 must come through unchanged, because brightness applies to the colour
        // channels alone. The pixel read is the last one of the last row, so a loop that stops
        // early would show.
        QImage picture = filled(3, 2, qRgba(level, level, level, 77));
        Effects::Brightness(picture, amount);
        QCOMPARE(picture.pixel(2, 1), qRgba(expected, expected, expected, 77));
    }

    // A null image has no pixels to walk over; both calls must return and leave it null.
    void brightnessAndContrast_ofNothing_doNothing()
    {
        QImage none;
        Effects::Brightness(none, 10);
        Effects::Contrast(none, 10, 127);
        QVERIFY(none.isNull());
    }

    // A level moves away from the pivot by the given percentage of its distance, then is cut to a
    // whole number and clamped. At 100 percent about 127, level 100 becomes 127 - 27 * 2 = 73 and
    // level 200 becomes 273, stored as 255.
    void contrast_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<int>("pivot");
        QTest::addColumn<QList<int>>("levels");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("zero keeps") << 0.0 << 127 << QList<int>{0, 100, 200} << QList<int>{0, 100, 200};
        QTest::newRow("100 about 127") << 100.0 << 127 << QList<int>{0, 100, 127, 200} << QList<int>{0, 73, 127, 255};
        // Shows that fractions are dropped, not rounded: 127 - 27 * 1.01 = 99.73 gives 99, and 127
        // + 73 * 1.01 = 200.73 gives 200.
        QTest::newRow("1 about 127") << 1.0 << 127 << QList<int>{50, 100, 200} << QList<int>{49, 99, 200};
        // A negative percentage pulls levels toward the pivot: 0 lies 100 below it, half of that
        // remains, so the result is 50.
        QTest::newRow("toward pivot") << -50.0 << 100 << QList<int>{0, 100, 200} << QList<int>{50, 100, 150};
    }

    void contrast()
    {
        QFETCH(double, percent);
        QFETCH(int, pivot);
        QFETCH(QList<int>, levels);
        QFETCH(QList<int>, expected);
        QImage picture = greyRow(levels);
        Effects::Contrast(picture, percent, pivot);
        QCOMPARE(reds(picture), expected);
    }

    void copy_flattensOntoWhite()
    {
        QImage source = filled(2, 2, qRgba(255, 0, 0, 128));
        const QImage copy = Effects::CopyPicture(source);
        QCOMPARE(copy.size(), QSize(2, 2));
        // Red at alpha 128 over white leaves 255 * 127 / 255 = 127 in green and blue, and the copy
        // is opaque. The next check makes sure that the source keeps its own alpha.
        QCOMPARE(copy.pixel(1, 1), qRgba(255, 127, 127, 255));
        QCOMPARE(source.pixel(1, 1), qRgba(255, 0, 0, 128));
        QVERIFY(Effects::CopyPicture(QImage()).isNull());
    }

    // With radius 0 there is nothing to do, so the source comes back sharing its data, as the
    // equal cache keys show. A null picture stays null whether or not a blur was asked for.
    void blur_zeroRadius_givesThePictureItself()
    {
        const QImage source = coordinates(4, 4);
        QCOMPARE(Effects::Blur(source, 0, 0, 1, false).cacheKey(), source.cacheKey());
        QVERIFY(Effects::Blur(QImage(), 0, 0, 1, false).isNull());
        QVERIFY(Effects::Blur(QImage(), 2, 0, 1, false).isNull());
    }

    void blur_belowOnePixel_isAnUnblurredCopy()
    {
        const QImage source = coordinates(6, 5);
        const QImage result = Effects::Blur(source, 0.5, 0, 1, false);
        // Different keys together with equal pixels prove that a radius of 0.5 yields a separate
        // image with nothing blended into it.
        QVERIFY(result.cacheKey() != source.cacheKey());
        QVERIFY(sameImage(result, source));
    }

    void blur_directOnePass_spreadsAlongTheRow()
    {
        // A row one pixel high: the vertical blends reach nothing, the horizontal two spread the
        // dark pixel to both neighbours at about half strength.
        const QImage result = Effects::Blur(greyRow({255, 255, 0, 255, 255}), 1, 0, 1, false);
        // The fourth argument chooses the neighbours: 1 blends along rows and columns, 0 along the
        // diagonals. With 1 the dark pixel rises to 127 while its two neighbours fall to 191.
        QCOMPARE(reds(result), QList<int>({255, 191, 127, 191, 255}));
        // Diagonal neighbours do not exist in one row: nothing is blended.
        QCOMPARE(reds(Effects::Blur(greyRow({255, 255, 0, 255, 255}), 1, 0, 0, false)),
                 QList<int>({255, 255, 0, 255, 255}));
    }

    // Mode 1 at radius 1 has to match mode 0 exactly, pixel for pixel, so the two paths meet at
    // the smallest whole radius.
    void blur_radiusOneInFastMode_isTheDirectBlur()
    {
        const QImage source = coordinates(20, 12);
        QVERIFY(sameImage(Effects::Blur(source, 1, 1, 1, false), Effects::Blur(source, 1, 0, 1, false)));
    }

    void blur_expand_addsMarginsAndPlacesSource()
    {
        const QImage source = filled(100, 50, qRgb(200, 0, 0));
        const QImage result = Effects::Blur(source, 3, 0, 1, false, true);
        // Radius 3 adds 9 pixels on each side: 100 + 18 = 118 and 50 + 18 = 68. The source
        // therefore starts at (9, 9).
        QCOMPARE(result.size(), QSize(118, 68));
        // Far from the edges the source's colour is untouched; the margins start white.
        QCOMPARE(result.pixel(59, 34), qRgb(200, 0, 0));
        QCOMPARE(result.pixel(0, 0), qRgb(255, 255, 255));
        // Column 9 is the first column of the source, where green is 0, and it borders on margin
        // with green 255. A value strictly between the two shows that the blur mixed them across
        // the edge.
        QVERIFY(qGreen(result.pixel(9, 34)) > 0 && qGreen(result.pixel(9, 34)) < 255);
    }

    // The rows differ in mode and radius so that both fast modes run, the second at a small and at
    // a larger radius.
    void blur_fastModes_keepSizeAndUniformAreas_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("radius");
        QTest::newRow("fast") << 1 << 3.0;
        QTest::newRow("half-size stage") << 2 << 4.0;
        QTest::newRow("quarter-size stage") << 2 << 8.0;
    }

    void blur_fastModes_keepSizeAndUniformAreas()
    {
        QFETCH(int, mode);
        QFETCH(double, radius);
        const QImage source = filled(64, 40, qRgb(10, 120, 230));
        const QImage result = Effects::Blur(source, radius, mode, 1, false);
        QCOMPARE(result.size(), source.size());
        const QRgb middle = result.pixel(32, 20);
        // Shrinking and enlarging again may cost a rounding step, so one level of difference per
        // channel is accepted in a flat area.
        QVERIFY(qAbs(qRed(middle) - 10) <= 1 && qAbs(qGreen(middle) - 120) <= 1 && qAbs(qBlue(middle) - 230) <= 1);
        QCOMPARE(qAlpha(middle), 255);
    }

    void blur_overlay_laysTheSharpPictureOver()
    {
        // A dark dot blurred away comes back at about half strength under the overlay.
        const QImage source = greyRow({255, 255, 255, 0, 255, 255, 255});
        const QImage plain = Effects::Blur(source, 2, 0, 1, false);
        const QImage overlaid = Effects::Blur(source, 2, 0, 1, true);
        QVERIFY(qRed(overlaid.pixel(3, 0)) < qRed(plain.pixel(3, 0)));
        // The sharp picture is laid over with weight 128 and the blurred one keeps 127. The sharp
        // dot is 0, so what remains is 127/255 of the blurred value, with the fraction dropped.
        QCOMPARE(qRed(overlaid.pixel(3, 0)), (0 * 128 + qRed(plain.pixel(3, 0)) * 127) / 255);
    }

    // 100 percent changes nothing and 0 percent leaves no picture to make; in both cases the
    // source itself is returned, not a copy.
    void resizeByPercent_returnsPictureItself_data()
    {
        QTest::addColumn<double>("percent");
        QTest::newRow("100") << 100.0;
        QTest::newRow("0") << 0.0;
    }

    void resizeByPercent_returnsPictureItself()
    {
        QFETCH(double, percent);
        const QImage source = coordinates(10, 10);
        QCOMPARE(Effects::Resize(source, percent).cacheKey(), source.cacheKey());
    }

    void resizeByPercent_sizes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("percent");
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("expected");
        // Fractions are dropped in both directions: 50.5 becomes 50 and 25.5 becomes 25.
        QTest::newRow("half, dropping fractions") << 0 << 50.0 << QSize(101, 51) << QSize(50, 25);
        QTest::newRow("box sampling") << 2 << 50.0 << QSize(101, 51) << QSize(50, 25);
        QTest::newRow("row sampling") << 3 << 30.0 << QSize(100, 100) << QSize(30, 30);
        QTest::newRow("nearest") << 4 << 10.0 << QSize(100, 100) << QSize(10, 10);
        QTest::newRow("enlarging") << 0 << 150.0 << QSize(10, 4) << QSize(15, 6);
    }

    void resizeByPercent_sizes()
    {
        QFETCH(int, mode);
        QFETCH(double, percent);
        QFETCH(QSize, source);
        QFETCH(QSize, expected);
        QCOMPARE(Effects::Resize(coordinates(source.width(), source.height()), percent, mode).size(), expected);
    }

    // Mode 1 picks its method from the percentage. At 10 percent, target pixel (3, 7) is source
    // pixel (30, 70) unmixed, which the coordinate colours make visible.
    void resizeAutomatic_belowElevenPercent_takesNearestPixels()
    {
        const QImage result = Effects::Resize(coordinates(100, 100), 10, 1);
        QCOMPARE(result.size(), QSize(10, 10));
        for (int j = 0; j < 10; ++j)
            for (int i = 0; i < 10; ++i)
                QCOMPARE(result.pixel(i, j), qRgb(10 * i, 10 * j, 0));
    }

    void resizeAutomatic_belowHalf_samplesWholeRows()
    {
        const QImage result = Effects::Resize(coordinates(100, 100), 30, 1);
        QCOMPARE(result.size(), QSize(30, 30));
        // Every row is one source row stretched sideways: its green is that row's index.
        for (int j = 0; j < 30; ++j)
            for (int i = 0; i < 30; ++i)
                QCOMPARE(qGreen(result.pixel(i, j)), int(100.0 / 30 * j));
    }

    void resizeAutomatic_atHalf_usesPlatformScaling()
    {
        const QImage source = filled(40, 20, qRgb(1, 2, 3));
        QVERIFY(sameImage(Effects::Resize(source, 50, 1), Effects::Resize(source, 50, 0)));
    }

    // Width and height mean different things by mode: exact pixels in 0, percentages in 1 and 4,
    // and a box to fit in 2. The last column tells whether the source itself must come back.
    void resizeToSize_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QSize>("expected");
        QTest::addColumn<bool>("same");
        QTest::newRow("exact") << QSize(40, 30) << 17 << 9 << 0 << QSize(17, 9) << false;
        QTest::newRow("percentages") << QSize(40, 30) << 50 << 200 << 1 << QSize(20, 60) << false;
        // One factor serves both sides, the smaller of 200 / 400 and 200 / 300, so the shape is
        // kept: 0.5 gives 200 by 150.
        QTest::newRow("fit wide") << QSize(400, 300) << 200 << 200 << 2 << QSize(200, 150) << false;
        QTest::newRow("fit tall") << QSize(300, 400) << 200 << 200 << 2 << QSize(150, 200) << false;
        // The size does not change here, yet the result is a new image, unlike the rows that ask
        // for nothing usable.
        QTest::newRow("fit, already fits") << QSize(100, 50) << 200 << 200 << 2 << QSize(100, 50) << false;
        QTest::newRow("fit, no area") << QSize(100, 50) << 0 << 0 << 2 << QSize(100, 50) << true;
        QTest::newRow("mode 3") << QSize(40, 30) << 10 << 10 << 3 << QSize(40, 30) << true;
        QTest::newRow("mode 5") << QSize(40, 30) << 10 << 10 << 5 << QSize(40, 30) << true;
        // Percentages with a ceiling on each side: 50 percent of 40 is 20, while 200 percent of 30
        // would be 60 and is held at 30.
        QTest::newRow("mode 4 never enlarges") << QSize(40, 30) << 50 << 200 << 4 << QSize(20, 30) << false;
        QTest::newRow("zero size") << QSize(40, 30) << 0 << 0 << 0 << QSize(40, 30) << true;
    }

    void resizeToSize()
    {
        QFETCH(QSize, source);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, mode);
        QFETCH(QSize, expected);
        QFETCH(bool, same);
        const QImage picture = coordinates(source.width(), source.height());
        const QImage result = Effects::Resize(picture, width, height, mode);
        QCOMPARE(result.size(), expected);
        QCOMPARE(result.cacheKey() == picture.cacheKey(), same);
        QVERIFY(Effects::Resize(QImage(), 10, 10, 0).isNull());
    }

    void scalePicture_halfWidth_averagesNeighbourPairs()
    {
        // The two rows are identical, so averaging over both leaves the sums easy to follow. Alpha
        // 40 is there to show that the result does not inherit it.
        QImage source(4, 2, QImage::Format_ARGB32);
        const int levels[4] = {10, 30, 50, 71};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                source.setPixel(x, y, qRgba(levels[x], 0, 0, 40));
        const QImage result = Effects::ScalePicture(source, 2, 2);
        QCOMPARE(result.size(), QSize(2, 2));
        // (10 + 30) twice over 4, and (50 + 71) twice over 4 with the remainder dropped; opaque.
        QCOMPARE(result.pixel(0, 0), qRgb(20, 0, 0));
        QCOMPARE(result.pixel(1, 1), qRgb(60, 0, 0));
    }

    void scalePicture_firstSampleAtZero_andEdgesClamped()
    {
        const QImage source = coordinates(10, 10);
        // Enlarging: back-shifted positions below 0 read column and row 0.
        const QImage larger = Effects::ScalePicture(source, 40, 40);
        QCOMPARE(larger.pixel(0, 0), qRgb(0, 0, 0));
        // Enlarging thirtyfold: the last samples would fall past the source and read its edge.
        const QImage huge = Effects::ScalePicture(coordinates(2, 2), 60, 60);
        // The 2 by 2 source has its last pixel at (1, 1), so the clamped read gives red 1 and
        // green 1.
        QCOMPARE(huge.pixel(59, 59), qRgb(1, 1, 0));
        QVERIFY(Effects::ScalePicture(QImage(), 4, 4).isNull());
        QVERIFY(Effects::ScalePicture(source, 0, 4).isNull());
    }

    // Requests too large to allocate or loop over must end quickly, in one of three ways: the
    // source returned, a null image, or a blur of unchanged size. Each side of 1 << 30 fits an
    // int, but their product does not.
    void absurdSizes_giveUpQuickly()
    {
        const QImage source = filled(30, 20, qRgb(9, 9, 9));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(Effects::Resize(source, 1e12).cacheKey(), source.cacheKey());
        QVERIFY(Effects::Resize(source, 1e12, 2).isNull());
        QCOMPARE(Effects::Resize(source, 1 << 30, 1 << 30, 0).cacheKey(), source.cacheKey());
        QVERIFY(Effects::Blur(source, 1e7, 0, 1, false, true).isNull());
        QCOMPARE(Effects::Blur(source, 1e12, 1, 1, false).size(), source.size());
        QCOMPARE(Effects::Blur(source, 5000, 0, 1, false).size(), source.size());
        QCOMPARE(Effects::Shadow(source, 1 << 30, 0, 0, 0, 0, Qt::black).cacheKey(), source.cacheKey());
        // One limit in milliseconds covers all the calls together, so a single one that really
        // loops over its huge radius is enough to exceed it.
        QVERIFY(clock.elapsed() < 3000);
    }

    void shadow_ofNothing_isNothing()
    {
        QVERIFY(Effects::Shadow(QImage(), 3, 0, 0, 0, 0, Qt::black).isNull());
    }

    // Offsets are percentages of the picture's sides. For 100 by 50, dx 10 means 10 pixels and dy
    // -20 means 10 pixels up, so the canvas grows to 110 by 60 and the picture moves down to (0,
    // 10). A radius adds margin on all sides instead.
    void shadow_geometry_data()
    {
        QTest::addColumn<int>("radius");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("radius 3") << 3 << 0.0 << 0.0 << QSize(118, 68) << QPoint(9, 9);
        QTest::newRow("radius 4") << 4 << 0.0 << 0.0 << QSize(126, 76) << QPoint(13, 13);
        QTest::newRow("radius 0, offsets") << 0 << 10.0 << -20.0 << QSize(110, 60) << QPoint(0, 10);
        QTest::newRow("radius 0, left and down") << 0 << -10.0 << 20.0 << QSize(110, 60) << QPoint(10, 0);
    }

    void shadow_geometry()
    {
        QFETCH(int, radius);
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(QSize, size);
        QFETCH(QPoint, at);
        const QImage source = coordinates(100, 50);
        const QImage result = Effects::Shadow(source, radius, dx, dy, 0, 0, QColor(0, 0, 0));
        QCOMPARE(result.size(), size);
        // The picture sits there whole and opaque.
        for (const QPoint p : {QPoint(0, 0), QPoint(99, 0), QPoint(0, 49), QPoint(99, 49), QPoint(37, 21)})
            QCOMPARE(result.pixel(at + p), qRgb(p.x(), p.y(), 0));
    }

    void shadow_hardEdged_liesAtTheOffset()
    {
        const QImage result = Effects::Shadow(filled(100, 50, qRgb(255, 255, 255)), 0, 10, -20, 0, 0,
                                              QColor(0x12, 0x34, 0x56));
        // The shadow covers (10, 0) to (109, 49); the picture (0, 10) to (99, 59).
        QCOMPARE(result.pixel(105, 5), qRgba(0x12, 0x34, 0x56, 255));
        QCOMPARE(result.pixel(10, 0), qRgba(0x12, 0x34, 0x56, 255));
        QCOMPARE(qAlpha(result.pixel(5, 5)), 0);
        QCOMPARE(qAlpha(result.pixel(105, 55)), 0);
        QCOMPARE(result.pixel(5, 55), qRgb(255, 255, 255));
    }

    void shadow_soft_fadesOutward()
    {
        const QImage result = Effects::Shadow(filled(100, 50, qRgb(255, 255, 255)), 3, 0, 0, 0, 0, Qt::black);
        // With radius 3 the picture starts at column 9, so column 8 is the first one outside it
        // and column 4 lies further out. Row 34 is at mid-height, away from the corners.
        const int nearEdge = qAlpha(result.pixel(8, 34));
        const int farther = qAlpha(result.pixel(4, 34));
        QVERIFY(nearEdge > farther);
        QVERIFY(nearEdge < 255);
        QVERIFY(qAlpha(result.pixel(0, 0)) < 20);
        // The fade is carried by alpha alone; the colour stays that of the shadow even where it is
        // faint.
        QCOMPARE(qRgb(qRed(result.pixel(4, 34)), qGreen(result.pixel(4, 34)), qBlue(result.pixel(4, 34))), qRgb(0, 0, 0));
    }

    void shadow_brightnessMakesItFainter()
    {
        const QImage source = filled(60, 40, qRgb(255, 255, 255));
        const QImage plain = Effects::Shadow(source, 3, 0, 0, 0, 0, Qt::black);
        const QImage fainter = Effects::Shadow(source, 3, 0, 0, 40, 1, Qt::black);
        // Column 7 lies in the margin, where the shadow shows. The pixel at (30, 20) is covered by
        // the opaque picture and must be equal in both runs.
        QVERIFY(qAlpha(fainter.pixel(7, 20)) < qAlpha(plain.pixel(7, 20)));
        QCOMPARE(fainter.pixel(30, 20), plain.pixel(30, 20));
    }

    void shadow_showsThroughTransparentParts_andLeavesSourceAlone()
    {
        QImage source = filled(20, 20, qRgba(255, 0, 0, 255));
        for (int y = 0; y < 20; ++y)
            source.setPixel(19, y, qRgba(255, 0, 0, 0));
        // A deep copy owns its pixels, so a write into the source's buffer could not change both
        // sides of the comparison.
        const QImage before = source.copy();
        const QImage result = Effects::Shadow(source, 0, 10, 0, 0, 0, Qt::black);
        QCOMPARE(source, before);
        // Column 19 of the picture is clear, so the shadow under it (offset 2) shows black; the
        // shadow has the picture's shape, so its own column 19 (at 21) is clear too.
        QCOMPARE(result.pixel(19, 5), qRgba(0, 0, 0, 255));
        QCOMPARE(result.pixel(20, 5), qRgba(0, 0, 0, 255));
        QCOMPARE(qAlpha(result.pixel(21, 5)), 0);
        QCOMPARE(result.pixel(0, 5), qRgb(255, 0, 0));
        QCOMPARE(qAlpha(result.pixel(0, 0)), 255);
    }
};

// QImage works without a GUI application, so the tests need no display. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestImagePlayEffectsLibrary)
#include "TestImagePlayEffectsLibrary.moc"
