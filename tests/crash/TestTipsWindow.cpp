/*
 * Checks the tip balloon at three levels: the pixels drawn from a picture and a mask, the window
 * that keeps the drawing and places itself, and the fade that closes open tips together. Drawing
 * tests need no window; they read alpha and colour from the combined image at hand-computed
 * points. Window tests rely on an order: size and direction first, then ShowAt, which builds the
 * image and moves the window, then show. Tips made on the heap and the group pointer are shared
 * between tests, so cleanup() clears both after each run.
 */
#include "crash/TipsBalloon.h"
#include "crash/TipsManager.h"
#include "crash/TipsWindow.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

namespace {

const QSize kSize(300, 100);

// Coordinates count the image's own pixels, not logical ones: at a ratio of 2, the logical point
// (150, 60) is read at (300, 120).
int alphaAt(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

// Picture and mask must get the same size, direction and ratio, or the cut-out would not match
// what was painted.
QImage balloon(int direction, const QImage &icon = {}, const QString &message = {}, qreal ratio = 1)
{
    return TipsBalloon::Combine(TipsBalloon::Picture(kSize, direction, icon, message, ratio),
                                TipsBalloon::Mask(kSize, direction, ratio));
}

QImage solidIcon(const QColor &colour, int side)
{
    QImage icon(side, side, QImage::Format_ARGB32);
    icon.fill(colour);
    return icon;
}

// Whether some pixel of the rectangle is near white: the message's text.
bool hasWhiteIn(const QImage &image, const QRect &area)
{
    // QRect's bottom() and right() are the last row and column inside it, hence <= in both loops.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            // Needs all three channels high, so a pure red icon, with green and blue at 0, does
            // not count as text.
            if (c.red() > 200 && c.green() > 200 && c.blue() > 200)
                return true;
        }
    }
    return false;
}

// The window has no parent and the caller need not delete it: cleanup() does, unless the fade has
// closed it first.
TipsWindow *openTip(const QString &message, int direction = TipsBalloon::kArrowUp)
{
    auto *tip = new TipsWindow;
    tip->ArrowDirection = direction;
    tip->resize(kSize);
    tip->setMsg(message);
    tip->ShowAt(100, 100);
    tip->show();
    return tip;
}

} // namespace

class TestTipsWindow : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        // QtTest calls this after each data row too. The list is returned by value, so deleting
        // windows does not disturb the walk, and tips on a test's stack are gone by now.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (qobject_cast<TipsWindow *>(window))
                delete window;
        }
        TipsManager::TipsGroup = nullptr;
    }

    void shape_panelAndArrowFollowTheDirection_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QRect>("panel");
        QTest::addColumn<QPolygon>("arrow");
        // A vertical arrow takes 20 of the 100 rows, leaving 80. Its base is 20 wide and centred:
        // (300 - 20) / 2 = 130 to 150, with the tip at 140.
        QTest::newRow("arrow on top") << 0 << QRect(0, 20, 300, 80)
                                      << QPolygon({QPoint(130, 20), QPoint(150, 20), QPoint(140, 0)});
        QTest::newRow("arrow at the bottom") << 1 << QRect(0, 0, 300, 80)
                                             << QPolygon({QPoint(130, 80), QPoint(150, 80), QPoint(140, 100)});
        // Sideways directions give up a strip of 20 columns but have no arrow polygon.
        QTest::newRow("free strip left") << 2 << QRect(20, 0, 280, 100) << QPolygon();
        QTest::newRow("free strip right") << 3 << QRect(0, 0, 280, 100) << QPolygon();
        QTest::newRow("no arrow") << 5 << QRect(0, 0, 300, 100) << QPolygon();
    }
    void shape_panelAndArrowFollowTheDirection()
    {
        QFETCH(int, direction);
        QFETCH(QRect, panel);
        QFETCH(QPolygon, arrow);
        QCOMPARE(TipsBalloon::PanelRect(kSize, direction), panel);
        QCOMPARE(TipsBalloon::ArrowPolygon(kSize, direction), arrow);

        // Drawn: the panel at 240 parts in 255, the rest see-through.
        const QImage image = balloon(direction);
        QCOMPARE(alphaAt(image, panel.center().x(), panel.center().y()), 240);
        QCOMPARE(alphaAt(image, panel.left() + 1, panel.top() + 1), 0); // a rounded corner
        if (panel.left() > 0)
            QCOMPARE(alphaAt(image, 5, 50), 0);
        // right() is inclusive: a full panel ends at 299, one with a free strip on the right at
        // 279.
        if (panel.right() < 299)
            QCOMPARE(alphaAt(image, 295, 50), 0);
        if (!arrow.isEmpty()) {
            const QPoint tip = arrow[2];
            // Steps 6 rows from the tip into the arrow, down for an upward one and up for a
            // downward one. The arrow widens to 10 either side over 20 rows, so it reaches 3
            // either side here and 15 aside is clear.
            const int towardsBase = tip.y() == 0 ? 6 : -6;
            QCOMPARE(alphaAt(image, tip.x(), tip.y() + towardsBase), 240);
            QCOMPARE(alphaAt(image, tip.x() + 15, tip.y() + towardsBase), 0);
        }
    }

    void message_startsAfterTheIconAndWrapsInsideThePanel_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("iconSide");
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<int>("wrap");
        // The text starts 20 in from the panel's edges: y is 20 + 20 = 40 and the wrap width 300 -
        // 20 - 20 = 260.
        QTest::newRow("no icon") << 0 << 0 << QPoint(20, 40) << 260;
        // The icon starts at x 14, so text begins at 14 + 32 + 10 = 56, leaving 300 - 56 - 20 =
        // 224.
        QTest::newRow("32-pixel icon") << 0 << 32 << QPoint(56, 40) << 224;
        QTest::newRow("free strip left") << 2 << 0 << QPoint(40, 20) << 240;
        // The text keeps its margin from the panel's edge where the strip is on the right, too.
        QTest::newRow("free strip right") << 3 << 0 << QPoint(20, 20) << 240;
    }
    void message_startsAfterTheIconAndWrapsInsideThePanel()
    {
        QFETCH(int, direction);
        QFETCH(int, iconSide);
        QFETCH(QPoint, origin);
        QFETCH(int, wrap);
        // A side of 0 stands for no icon and passes a null image.
        const QImage icon = iconSide ? solidIcon(Qt::red, iconSide) : QImage();
        QCOMPARE(TipsBalloon::MessageOrigin(kSize, direction, icon), origin);
        QCOMPARE(TipsBalloon::WrapWidth(kSize, direction, icon), wrap);
    }

    void picture_drawsIconAndMessageOnThePanel()
    {
        // The same balloon without icon or text, to prove that the white found below comes from
        // the message.
        const QImage plain = balloon(0);
        const QImage drawn = balloon(0, solidIcon(Qt::red, 32), QStringLiteral("WWWW WWWW"));
        // The icon at (14, 30), at the panel's opacity.
        const QColor icon = QColor::fromRgba(drawn.pixel(30, 46));
        QCOMPARE(icon.alpha(), 240);
        QVERIFY(icon.red() > 200 && icon.green() < 30);
        // White text right of the icon, on the first line; nothing of it left of where it starts.
        const QRect firstLine(56, 28, 200, 16);
        QVERIFY(hasWhiteIn(drawn, firstLine));
        QVERIFY(!hasWhiteIn(plain, firstLine));
        // Columns 47 to 54 lie in the gap between the icon, which ends at 45, and the text's start
        // at 56.
        QVERIFY(!hasWhiteIn(drawn, QRect(47, 28, 8, 16)));
    }

    void picture_isSharpAtTwiceThePixels()
    {
        // The size stays logical while the pixels double, so the points below are twice the
        // logical ones: (10, 10) is (5, 5), in the strip above the panel.
        const QImage image = balloon(0, {}, QStringLiteral("WWWW"), 2);
        QCOMPARE(image.size(), kSize * 2);
        QCOMPARE(image.devicePixelRatio(), 2.0);
        QCOMPARE(alphaAt(image, 300, 120), 240);
        QCOMPARE(alphaAt(image, 10, 10), 0);
        QVERIFY(hasWhiteIn(image, QRect(40, 56, 200, 32)));
    }

    void fittingHeight_holdsEveryLine()
    {
        const QString longText = QStringLiteral("A tip that runs over several lines of the balloon to say more.");
        const int oneLine = TipsBalloon::FittingHeight(300, 0, {}, QStringLiteral("Short"));
        const int several = TipsBalloon::FittingHeight(300, 0, {}, longText);
        // Text height depends on the font, so the checks are lower bounds and comparisons, not
        // exact heights.
        QVERIFY(oneLine >= 20 + 20);
        QVERIFY(several > oneLine);
        // The icon's top is 10 below the 20-row arrow strip, so 64 rows of icon need at least 94.
        QVERIFY(TipsBalloon::FittingHeight(300, 0, solidIcon(Qt::red, 64), QStringLiteral("Short")) >= 20 + 10 + 64);
    }

    void showAtPoint_movesThereForEveryDirection_data()
    {
        QTest::addColumn<int>("direction");
        for (int direction : {0, 1, 2, 3, 5})
            QTest::addRow("direction %d", direction) << direction;
    }
    void showAtPoint_movesThereForEveryDirection()
    {
        QFETCH(int, direction);
        TipsWindow tip;
        tip.ArrowDirection = direction;
        tip.resize(kSize);
        QVERIFY(tip.CurrentImage().isNull());
        tip.ShowAt(123, 45);
        QCOMPARE(tip.pos(), QPoint(123, 45));
        QVERIFY(!tip.CurrentImage().isNull());
        // ShowAt places and draws but leaves the window hidden; showing it is a separate step.
        QVERIFY(!tip.isVisible());
    }

    void showAtControl_pointsTheArrowAtIt()
    {
        QWidget host;
        host.setGeometry(200, 200, 400, 300);
        auto *button = new QWidget(&host);
        button->setGeometry(50, 60, 80, 20);
        host.show();
        // The window system may place the host elsewhere than asked, so global coordinates are
        // read after it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QRect target(button->mapToGlobal(QPoint(0, 0)), button->size());

        TipsWindow below;
        below.resize(kSize);
        below.ArrowDirection = TipsBalloon::kArrowUp;
        below.ShowAt(button);
        // The arrow's tip is 140 from the balloon's left edge. With the button at x 250 and 80
        // wide, its centre is 289, so the balloon starts at 149.
        QCOMPARE(below.x() + (kSize.width() - 20) / 2, target.center().x());
        QCOMPARE(below.y(), target.bottom() + 1);

        TipsWindow above;
        above.resize(kSize);
        above.ArrowDirection = TipsBalloon::kArrowDown;
        above.ShowAt(button);
        QCOMPARE(above.y() + kSize.height(), target.top());
    }

    void drawing_isKeptUntilTheMessageOrSizeChanges()
    {
        TipsWindow *tip = openTip(QStringLiteral("first"));
        QVERIFY(QTest::qWaitForWindowExposed(tip));
        const QImage first = tip->CurrentImage();

        // A new message shows only from the next rebuild.
        tip->setMsg(QStringLiteral("second, longer message"));
        QCOMPARE(tip->CurrentImage(), first);
        tip->DoRefresh();
        QVERIFY(tip->CurrentImage() != first);
        const QImage second = tip->CurrentImage();

        // A direction alone is no reason to draw again; a new size is.
        tip->ArrowDirection = TipsBalloon::kArrowDown;
        tip->DoRefresh();
        QCOMPARE(tip->CurrentImage(), second);
        tip->resize(kSize + QSize(0, 20));
        tip->DoRefresh();
        // Row 115 exists only in the new 120-row drawing. It also lies in the downward arrow, 5
        // rows from its tip, so the direction set earlier is used once a redraw happens.
        QCOMPARE(alphaAt(tip->CurrentImage(), 140, 115), 240);

        // An icon is drawn at once.
        const QImage beforeIcon = tip->CurrentImage();
        tip->setIcon(solidIcon(Qt::red, 16));
        QVERIFY(tip->CurrentImage() != beforeIcon);
    }

    void opening_stylesTheControls()
    {
        TipsWindow tip;
        auto *content = new QWidget(&tip);
        tip.setCentralWidget(content);
        auto *label = new QLabel(QStringLiteral("Tip"), content);
        QFont bold = label->font();
        bold.setBold(true);
        // Set bold explicitly so that the check after show() proves the styling replaces a font
        // the label already had.
        label->setFont(bold);
        auto *field = new QLineEdit(content);
        tip.resize(kSize);
        tip.show();
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
        QVERIFY(!label->font().bold());
        QCOMPARE(field->palette().color(QPalette::Text), QColor(0xEF, 0xEF, 0xEF));
        QCOMPARE(field->palette().color(QPalette::Base), QColor(0x2B, 0x2B, 0x2B));
        QVERIFY(tip.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(tip.HideTitleBar());
    }

    void closeAllTipsWithFade_fadesTogetherThenCloses()
    {
        // QPointer turns null when its window is destroyed, which lets the test tell a deleted tip
        // from a hidden one.
        QList<QPointer<TipsWindow>> tips;
        for (int i = 0; i < 3; ++i)
            tips << openTip(QStringLiteral("Tip %1").arg(i));
        QWidget other;
        other.show();
        TipsManager::TipsGroup = tips.first().data();

        QElapsedTimer clock;
        clock.start();
        TipsManager::CloseAllTipsWithFade();
        // The event loop is not held up while the balloons fade.
        QVERIFY(clock.elapsed() < 200);
        QVERIFY(TipsManager::TipsGroup.isNull());
        for (const auto &tip : tips)
            QVERIFY(tip && tip->isVisible());
        // Opened after the call but before the fade runs, it must survive: the tips to close are
        // settled when the call is made.
        TipsWindow *late = openTip(QStringLiteral("after the call"));

        QTRY_VERIFY(tips[0] && tips[0]->windowOpacity() < 1.0);
        // Checked without waiting again: once the first tip has begun to fade, the others must
        // have too.
        QVERIFY(tips[1]->windowOpacity() < 1.0 && tips[2]->windowOpacity() < 1.0);
        QTRY_VERIFY_WITH_TIMEOUT(tips[0].isNull() && tips[1].isNull() && tips[2].isNull(), 3000);
        QVERIFY(clock.elapsed() >= TipsManager::kCloseAfterMs);
        QVERIFY(other.isVisible());
        QVERIFY(late->isVisible());
    }

    void closeAllTipsWithFade_withoutTips_clearsTheGroup()
    {
        // A plain QObject serves as the group. With no tip open there is nothing to fade, yet the
        // pointer must still be cleared.
        QObject group;
        TipsManager::TipsGroup = &group;
        TipsManager::CloseAllTipsWithFade();
        QVERIFY(TipsManager::TipsGroup.isNull());
    }
};

QTEST_MAIN(TestTipsWindow)
#include "TestTipsWindow.moc"
