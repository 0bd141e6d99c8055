/*
 * Checks that a transition swaps a window's content while a child label covers it with the old
 * look. ChangeApearance is emitted during the call, after the old look is captured, and
 * TransitionFinished comes later from the event loop.
 */
#include "windowing/WindowTransition.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QtTest>

class TestWindowTransition : public QObject {
    Q_OBJECT
private slots:
    void transition_changesTheContentAfterTheCapture_withoutBlocking()
    {
        QLabel window(QStringLiteral("Info"));
        window.resize(200, 100);
        window.show();
        WindowTransition transition;
        QStringList seen;
        connect(&transition, &WindowTransition::ChangeApearance, this, [&] {
            // Notes the text at the moment of the signal, before changing it, so a second emission
            // would show up in the list as "Notes".
            seen << window.text();
            window.setText(QStringLiteral("Notes"));
        });
        QSignalSpy finished(&transition, &WindowTransition::TransitionFinished);
        QElapsedTimer clock;
        clock.start();
        transition.TransitionWindow(&window, 0.3, WindowTransition::kFlip, WindowTransition::kLeft);
        // It returns at once: the content has changed, and the old look still lies over it.
        QCOMPARE(seen, QStringList{"Info"});
        QCOMPARE(window.text(), QStringLiteral("Notes"));
        QCOMPARE(finished.size(), 0);
        QCOMPARE(window.findChildren<QLabel *>().size(), 1);
        // Only an upper bound, and a generous one: a loaded machine may run late, never early.
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.size(), 1);
        QVERIFY(clock.elapsed() >= 300);
        QCOMPARE(seen, QStringList{"Info"});
        // The covering label may outlive the finish signal briefly, so its removal is polled.
        QTRY_COMPARE(window.findChildren<QLabel *>().size(), 0);
    }

    // Even without an animation both signals are sent: the content change during the call, the
    // finish afterwards. wait() counts emissions from its own start, so one sent before the call
    // returned would not satisfy it.
    void zeroDuration_finishesAtOnce()
    {
        QLabel window;
        window.show();
        WindowTransition transition;
        QSignalSpy changed(&transition, &WindowTransition::ChangeApearance);
        QSignalSpy finished(&transition, &WindowTransition::TransitionFinished);
        transition.TransitionWindow(&window, 0, WindowTransition::kFlip, WindowTransition::kRight);
        QCOMPARE(changed.size(), 1);
        QVERIFY(finished.wait(30000));
        QVERIFY(window.findChildren<QLabel *>().isEmpty());
    }
};

QTEST_MAIN(TestWindowTransition)
#include "TestWindowTransition.moc"
