// The tiles kept under the progress wheels: a step of a wheel draws the square under it from the
// tile as it was last drawn, and only from a tile drawn where the domain is now.

#include "mainwindow/WheelBackdrops.h"

#include <QPainter>
#include <QtTest>

namespace {

const QColor kLeft(200, 0, 0);
const QColor kRight(0, 0, 200);

// A tile of 40 x 30 logical pixels at the ratio, its left half red and its right half blue.
QImage Tile(qreal ratio)
{
    QImage tile(QSize(40, 30) * ratio, QImage::Format_ARGB32_Premultiplied);
    tile.setDevicePixelRatio(ratio);
    QPainter g(&tile);
    g.fillRect(QRect(0, 0, 20, 30), kLeft);
    g.fillRect(QRect(20, 0, 20, 30), kRight);
    return tile;
}

QImage Screen(qreal ratio)
{
    QImage screen(QSize(300, 200) * ratio, QImage::Format_ARGB32_Premultiplied);
    screen.setDevicePixelRatio(ratio);
    screen.fill(Qt::white);
    return screen;
}

QColor At(const QImage &screen, int x, int y)
{
    return screen.pixelColor(QPoint(x, y) * screen.devicePixelRatio());
}

} // namespace

class TestWheelBackdrops : public QObject {
    Q_OBJECT

private slots:
    void drawUnder_drawsTheSquareOfTheKeptTile_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1x") << 1.0;
        QTest::newRow("2x") << 2.0;
    }
    void drawUnder_drawsTheSquareOfTheKeptTile()
    {
        QFETCH(qreal, ratio);
        const cDisplayObjectRef item = std::make_shared<cDisplayObject>();
        WheelBackdrops kept;
        kept.Keep(item, Tile(ratio), QPoint(100, 50));
        QImage screen = Screen(ratio);
        {
            QPainter g(&screen);
            // Straddling the tile's two halves.
            QVERIFY(kept.DrawUnder(g, item, QPoint(100, 50), QRect(115, 60, 10, 10)));
        }
        QCOMPARE(At(screen, 115, 60), kLeft);
        QCOMPARE(At(screen, 124, 69), kRight);
        // Nothing outside the square.
        QCOMPARE(At(screen, 114, 60), QColor(Qt::white));
        QCOMPARE(At(screen, 125, 60), QColor(Qt::white));
        QCOMPARE(At(screen, 120, 70), QColor(Qt::white));
    }

    void drawUnder_onlyFromATileKeptWhereTheDomainIs()
    {
        const cDisplayObjectRef item = std::make_shared<cDisplayObject>();
        const cDisplayObjectRef other = std::make_shared<cDisplayObject>();
        const QRect square(115, 60, 10, 10);
        WheelBackdrops kept;
        QImage screen = Screen(1);
        QPainter g(&screen);
        QVERIFY(!kept.DrawUnder(g, item, QPoint(100, 50), square));
        kept.Keep(item, Tile(1), QPoint(100, 50));
        QVERIFY(!kept.DrawUnder(g, other, QPoint(100, 50), square));
        // Drawn elsewhere since (scrolled, laid out anew): the kept tile is not the one shown.
        QVERIFY(!kept.DrawUnder(g, item, QPoint(100, 40), square.translated(0, -10)));
        // A square reaching past the tile.
        QVERIFY(!kept.DrawUnder(g, item, QPoint(100, 50), QRect(135, 60, 10, 10)));
        // Drawn again at another place, the tile is kept there.
        kept.Keep(item, Tile(1), QPoint(100, 40));
        QVERIFY(kept.DrawUnder(g, item, QPoint(100, 40), square.translated(0, -10)));
        QVERIFY(!kept.DrawUnder(g, item, QPoint(100, 50), square));

        kept.Keep(other, Tile(1), QPoint(0, 0));
        kept.Retain({other});
        QCOMPARE(kept.Count(), 1);
        QVERIFY(!kept.DrawUnder(g, item, QPoint(100, 40), square.translated(0, -10)));
        QVERIFY(kept.DrawUnder(g, other, QPoint(0, 0), QRect(15, 10, 10, 10)));
        kept.Forget(other.get());
        QVERIFY(!kept.DrawUnder(g, other, QPoint(0, 0), QRect(15, 10, 10, 10)));
        QCOMPARE(kept.Count(), 0);
    }
};

QTEST_MAIN(TestWheelBackdrops)
#include "TestWheelBackdrops.moc"
