/*
 * Turns page pictures from fixture files into thumbnails and compares single pixels with the
 * colours expected there. Each data row names a file and a list of probes; one test function runs
 * them all, then walks the whole border and checks that the source picture is unchanged.
 */
#include "sitedata/ThumbnailPicture.h"

#include <QtTest>

namespace {

// A point in thumbnail coordinates and the exact colour it must have.
struct Probe {
    QPoint at;
    QColor colour;
};

using Probes = QList<Probe>;

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kBlue(0, 0, 255);
// These two come from the class under test, while the colours above are those painted in the
// fixtures. kNone marks a point that the page does not cover.
const QColor kFrame = ThumbnailPicture::kFrameColour;
const QColor kNone = ThumbnailPicture::kBackgroundColour;

// An unreadable file gives a null image, so the caller must check for it before use.
QImage fixture(const QString &name)
{
    return QImage(QStringLiteral(SITEMARQ_TEST_DATA "/thumbnails/") + name);
}

} // namespace

// Lets a probe list be a data column. It specialises a Qt template and so has to stand outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Probes)

class TestThumbnailPicture : public QObject {
    Q_OBJECT
private slots:
    // Probes keep to x 1 to 278 and y 1 to 184, inside the frame. In the first row 138 and 141
    // stay clear of the seam at 140, where scaling may blend the halves. Centring gives (280 -
    // 200) / 2 = 40, and 100 * 280 / 281 = 99.6 is cut to 99 rows.
    void page_isScaledCentredAndFramed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Probes>("probes");
        // 1120 x 2000 becomes 280 x 500: red top rows, blue left and green right half, cut at 186.
        QTest::newRow("wider page scaled down") << "wide-1120x2000.png"
                                                << Probes{{{1, 1}, kRed},       {{278, 1}, kRed},
                                                          {{1, 3}, kBlue},      {{138, 100}, kBlue},
                                                          {{141, 100}, kGreen}, {{278, 184}, kGreen}};
        // 200 wide is drawn unscaled from x = 40 to 239; nothing is drawn beside or below it.
        QTest::newRow("narrower page centred") << "narrow-200x100.png"
                                               << Probes{{{39, 50}, kNone},  {{40, 50}, kGreen},
                                                         {{41, 50}, kRed},   {{239, 50}, kBlue},
                                                         {{240, 50}, kNone}, {{100, 99}, kRed},
                                                         {{100, 100}, kNone}};
        // 281 wide is scaled to 280, so its 100 rows become 99.
        QTest::newRow("one pixel wider scaled") << "onewider-281x100.png"
                                                << Probes{{{1, 50}, kRed}, {{278, 50}, kRed},
                                                          {{100, 98}, kRed}, {{100, 99}, kNone}};
        // Green at x = 1 directly beside red at x = 2 stays sharp only if the page is not
        // resampled.
        QTest::newRow("as wide drawn unchanged") << "exact-280x100.png"
                                                 << Probes{{{1, 50}, kGreen}, {{2, 50}, kRed},
                                                           {{100, 99}, kRed}, {{100, 100}, kNone}};
    }

    void page_isScaledCentredAndFramed()
    {
        QFETCH(QString, file);
        QFETCH(Probes, probes);
        const QImage page = fixture(file);
        QVERIFY(!page.isNull());
        // A deep copy, because QImage objects otherwise share their pixels.
        const QImage before = page.copy();

        const QImage thumbnail = ThumbnailPicture::FromPage(page);
        QCOMPARE(thumbnail.size(), QSize(280, 186));
        for (const Probe &probe : probes)
            QCOMPARE(thumbnail.pixelColor(probe.at), probe.colour);
        // The frame lies over the page on every outermost pixel.
        for (int x = 0; x < 280; ++x) {
            QCOMPARE(thumbnail.pixelColor(x, 0), kFrame);
            QCOMPARE(thumbnail.pixelColor(x, 185), kFrame);
        }
        for (int y = 0; y < 186; ++y) {
            QCOMPARE(thumbnail.pixelColor(0, y), kFrame);
            QCOMPARE(thumbnail.pixelColor(279, y), kFrame);
        }
        QCOMPARE(page, before);
    }

    void nullPage_givesNoPicture()
    {
        // No page gives a null image, not an empty picture with a frame.
        QVERIFY(ThumbnailPicture::FromPage(QImage()).isNull());
    }
};

QTEST_GUILESS_MAIN(TestThumbnailPicture)
#include "TestThumbnailPicture.moc"
