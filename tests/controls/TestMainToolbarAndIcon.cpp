/*
 * Checks the main toolbar's items and the application icon. The toolbar tests go through the
 * QAction list, because the items are looked up by object name and position. The icon tests draw
 * the widget into an image and examine pixels: some at a ratio of 1 on a transparent image, others
 * through RenderProbe at the ratio of the current run. ApplyMask is also tested alone on a picture
 * of two pixels.
 */
#include "controls/TIMain.h"
#include "controls/cAppIcon.h"

#include "RenderProbe.h"

#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

class TestMainToolbarAndIcon : public QObject {
    Q_OBJECT
private slots:
    void toolbar_holdsFiveItemsInOrder_thenTheAppendedSearchField()
    {
        TIMain toolbar;
        // The toolbar takes over the line edit and returns the action that stands for it; the name
        // goes on that action, since the loop below reads names from actions.
        toolbar.addWidget(new QLineEdit)->setObjectName(QStringLiteral("SearchField"));
        const QList<QAction *> items = toolbar.actions();
        QCOMPARE(items.size(), 6);
        const QStringList names{QStringLiteral("TBAddDomain"), QStringLiteral("TbEditInfo"), QStringLiteral("ToolItem1"),
                                QStringLiteral("TBUpdateInfo"), QStringLiteral("ToolItem3"), QStringLiteral("SearchField")};
        const QStringList captions{QStringLiteral("Add Domain"), QStringLiteral("Edit Info"), QStringLiteral("Untitled"),
                                   QStringLiteral("Update Domain Details..."), QStringLiteral("Untitled")};
        // One number per built-in item, in toolbar order. The appended field has no entry here or
        // among the captions, which is why the second loop stops at five.
        const QList<int> styles{0, 0, 1, 0, 6};
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(items.at(i)->objectName(), names.at(i));
        for (int i = 0; i < captions.size(); ++i) {
            QCOMPARE(items.at(i)->text(), captions.at(i));
            // Checked apart from text() because QAction, unless told otherwise, derives the icon
            // text by stripping the dots: "Update Domain Details..." would become "Update Domain
            // Details".
            QCOMPARE(items.at(i)->iconText(), captions.at(i));
            QCOMPARE(TIMain::StyleOf(items.at(i)), styles.at(i));
            QVERIFY(items.at(i)->isEnabled());
        }
        QCOMPARE(toolbar.TbEditInfo, items.at(1));
        QVERIFY(!toolbar.TBAddDomain->icon().isNull());
        QVERIFY(!toolbar.TBUpdateInfo->icon().isNull());
        QVERIFY(toolbar.ToolItem1->icon().isNull());
        QVERIFY(toolbar.ToolItem1->isSeparator());
    }

    void clickingEditInfo_handsTheWindowTheItemByName()
    {
        TIMain toolbar;
        toolbar.show();
        QSignalSpy triggered(&toolbar, &QToolBar::actionTriggered);
        // The toolbar makes the button for an action itself, so the click has to go to that widget
        // and not to the action.
        auto *button = qobject_cast<QToolButton *>(toolbar.widgetForAction(toolbar.TbEditInfo));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(triggered.count(), 1);
        // The signal carries the action, and its object name is what a receiver can tell the items
        // apart by.
        QCOMPARE(triggered.first().first().value<QAction *>()->objectName(), QStringLiteral("TbEditInfo"));
    }

    void items_showNoHelpTag()
    {
        TIMain toolbar;
        toolbar.show();
        QWidget *button = toolbar.widgetForAction(toolbar.TBAddDomain);
        // A QAction without a tip of its own offers its text as one, so a toolbar button would
        // normally show a tip here. The event is sent directly, which avoids waiting for the hover
        // delay.
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(button, &help);
        QVERIFY(!QToolTip::isVisible());
    }

    void appIcon_drawsAt64InTheTopLeftCorner_withItsMask()
    {
        cAppIcon icon;
        icon.resize(100, 100);
        icon.show();
        QVERIFY(!icon.Icon().isNull());
        QImage shot(100, 100, QImage::Format_ARGB32);
        shot.fill(Qt::transparent);
        // Empty render flags leave out the window background. With the default flags it would be
        // painted over the transparent image, and the checks outside the icon could not find alpha
        // 0.
        icon.render(&shot, QPoint(), QRegion(), QWidget::RenderFlags());
        bool drawnInside = false;
        for (int y = 0; y < 64 && !drawnInside; ++y)
            for (int x = 0; x < 64 && !drawnInside; ++x)
                drawnInside = qAlpha(shot.pixel(x, y)) > 0;
        QVERIFY(drawnInside);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (x >= 64 || y >= 64)
                    QCOMPARE(qAlpha(shot.pixel(x, y)), 0);
    }

    // Rendered at this run's ratio: the icon is read for that ratio and shows whole in its 64 x 64
    // square, shaped by its mask (the tile's rounded corners stay clear).
    void render_appIconWholeAtTheScreensRatio()
    {
        QWidget window;
        // Magenta serves as the backdrop: pixels that differ from it by more than the tolerance of
        // 30 count as drawn.
        RenderProbe::FillBackground(window, Qt::magenta);
        window.resize(80, 80);
        cAppIcon icon(&window);
        icon.setGeometry(8, 8, 64, 64);
        window.show();
        QCOMPARE(icon.Icon().devicePixelRatio(), qreal(RenderProbe::Ratio()));
        const QImage render = RenderProbe::Render(window, QStringLiteral("app-icon"));
        const QRgb backdrop = QColor(Qt::magenta).rgb();
        const QRect drawn = RenderProbe::Bounds(render, [backdrop](QRgb p) { return RenderProbe::Differs(p, backdrop, 30); });
        QVERIFY(QRect(8, 8, 64, 64).contains(drawn));
        QVERIFY(drawn.width() >= 56 && drawn.height() >= 56);
        // The icon covers 8 to 71 in both directions, so these two points lie one pixel in from
        // opposite corners. They must show the exact backdrop, which fails if the mask is not
        // applied.
        QCOMPARE(RenderProbe::At(render, 9, 9), backdrop);
        QCOMPARE(RenderProbe::At(render, 70, 70), backdrop);
    }

    // The toolbar's icons are read for this run's ratio, so the toolbar draws them at full detail.
    void render_toolbarIconsAtTheScreensRatio()
    {
        TIMain toolbar;
        toolbar.show();
        for (QAction *item : {toolbar.TBAddDomain, toolbar.TbEditInfo, toolbar.TBUpdateInfo}) {
            const QPixmap shown = item->icon().pixmap(QSize(32, 32), RenderProbe::Ratio());
            // QIcon does not enlarge a pixmap beyond its source. At a ratio of 2 this asks for 64
            // x 64 pixels, and an icon read only at 32 x 32 would come back too small.
            QCOMPARE(shown.size(), QSize(32, 32) * RenderProbe::Ratio());
            QCOMPARE(shown.devicePixelRatio(), qreal(RenderProbe::Ratio()));
        }
    }

    void applyMask_blackOpaqueWhiteTransparent()
    {
        QImage picture(2, 1, QImage::Format_ARGB32);
        picture.fill(qRgb(10, 20, 30));
        QImage mask(2, 1, QImage::Format_RGB32);
        mask.setPixel(0, 0, qRgb(0, 0, 0));
        // White hides and black shows, the reverse of an ordinary alpha channel.
        mask.setPixel(1, 0, qRgb(255, 255, 255));
        const QImage masked = cAppIcon::ApplyMask(picture, mask);
        QCOMPARE(masked.pixel(0, 0), qRgba(10, 20, 30, 255));
        QCOMPARE(qAlpha(masked.pixel(1, 0)), 0);
        // A null mask leaves the picture opaque as it was.
        QCOMPARE(cAppIcon::ApplyMask(picture, QImage()).pixel(1, 0), qRgba(10, 20, 30, 255));
    }
};

QTEST_MAIN(TestMainToolbarAndIcon)
#include "TestMainToolbarAndIcon.moc"
