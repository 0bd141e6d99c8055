/*
 * Checks a window class whose title bar, shadow and transparency attributes remember what was
 * assigned, while the setters carry the change over to Qt's window flags. It also covers finding
 * an owner window, placing a drawer and holding back repaints. Windows live on the stack with the
 * owner declared first, so a child is destroyed before its owner.
 */
#include "windowing/OSXWindow.h"
#include "windowing/WindowList.h"

#include <QtTest>

class TestOSXWindow : public QObject {
    Q_OBJECT
private slots:
    void attributes_readBackWhatWasAssigned_notWhatTheWindowIs()
    {
        OSXWindow window(nullptr, Qt::FramelessWindowHint);
        // The window is frameless from the start, yet this reads false: the getter gives the
        // assigned value and does not look at the flags.
        QVERIFY(!window.HideTitleBar());
        QCOMPARE(window.Transparency(), 0.0f);
        window.setHideTitleBar(true);
        window.setTransparency(0.9f);
        window.setHasShadow(false);
        QVERIFY(window.HideTitleBar());
        QCOMPARE(window.Transparency(), 0.9f);
        QVERIFY(!window.HasShadow());
        QVERIFY(window.windowFlags().testFlag(Qt::NoDropShadowWindowHint));
        window.setHasShadow(true);
        QVERIFY(!window.windowFlags().testFlag(Qt::NoDropShadowWindowHint));
        window.setHideTitleBar(false);
        QVERIFY(!window.windowFlags().testFlag(Qt::FramelessWindowHint));
    }

    void hidingTheTitleBar_keepsAShownWindowShown()
    {
        OSXWindow window;
        window.show();
        // Qt hides a shown widget when its window flags change, so the setter has to show it
        // again.
        window.setHideTitleBar(true);
        QVERIFY(window.isVisible());
        QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    }

    void windowParent_isFoundOnlyForSheetsAndDrawers()
    {
        OSXWindow owner;
        owner.show();
        // A marker value: a lookup that finds no parent must leave the code as it was.
        owner.LastErrorCode = 7;
        QCOMPARE(owner.GetWindowParent(), nullptr);
        QCOMPARE(owner.LastErrorCode, 7);

        OSXWindow drawer(&owner, Qt::Drawer);
        QCOMPARE(drawer.GetWindowParent(), &owner);

        OSXWindow sheet(&owner, Qt::Sheet);
        sheet.setWindowModality(Qt::WindowModal);
        QCOMPARE(sheet.GetWindowParent(), &owner);
        QCOMPARE(sheet.LastErrorCode, 0);
    }

    void showDrawer_placesItAgainstTheEdge()
    {
        OSXWindow owner;
        owner.setGeometry(200, 200, 300, 200);
        owner.show();
        OSXWindow drawer(&owner, Qt::Drawer);
        drawer.resize(100, 200);
        owner.ShowDrawer(&drawer, OSXWindow::FacingRight);
        QVERIFY(drawer.isVisible());
        // right() is the last column inside the frame, so the drawer starts one further.
        QTRY_COMPARE(drawer.frameGeometry().left(), owner.frameGeometry().right() + 1);
    }

    void screenUpdates_canBeSuspended()
    {
        OSXWindow window;
        window.DisableScreenUpdates();
        QVERIFY(!window.updatesEnabled());
        window.EnableScreenUpdates();
        QVERIFY(window.updatesEnabled());
    }
};

QTEST_MAIN(TestOSXWindow)
#include "TestOSXWindow.moc"
