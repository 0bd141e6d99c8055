/*
 * Checks how a list display advances the State of its animated rows through one TMRAnimator, which
 * the first valid AnimateRowStart makes and the removal of the last held row drops. Most tests
 * fill a display, start some rows and call the animator's Action by hand, so the results do not
 * hang on timer speed. They then read State from MyObjects and, where redraws matter, the draws an
 * EventLog has recorded. The last tests add an item with a fade, which runs to its end inside the
 * call.
 */
#include "ViewerTestSupport.h"
#include "viewer/RowAnimatedDisplay.h"

#include <QtTest>

using AnimatedDisplay = RowAnimatedDisplay<cObjectDisplay>;

namespace {

// A list display of `count` items "d0.com", ... in 24-pixel rows, all in view, with no pauses in
// its effects.
void fill(AnimatedDisplay &display, int count)
{
    // The largest list used here, 4 items, takes 4 * 24 = 96 of the 300 pixels.
    display.resize(400, 300);
    display.OpenCanvas();
    display.setMode(1);
    display.SetObjectHeight(24);
    display.AddEffectPause = 0;
    display.RemoveEffectPause = 0;
    for (int i = 0; i < count; ++i)
        display.AddObject(makeItem(QStringLiteral("d%1.com").arg(i), i + 1));
}

// The values come in list order, so position i of the result belongs to row i.
QList<int> states(const AnimatedDisplay &display)
{
    QList<int> values;
    for (const cDisplayObjectRef &item : display.MyObjects)
        values << item->State;
    return values;
}

} // namespace

class TestRowAnimatedDisplay : public QObject {
    Q_OBJECT

private slots:
    // With 4 items the valid indexes are 0 to 3, so 4 and -1 are the nearest wrong values on
    // either side.
    void start_outsideTheItems_makesNoAnimator_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("ListCount") << 4;
        QTest::newRow("-1") << -1;
    }

    void start_outsideTheItems_makesNoAnimator()
    {
        QFETCH(int, index);
        AnimatedDisplay display;
        fill(display, 4);
        display.AnimateRowStart(index);
        QVERIFY(!display.RowAnimator());
        // Stopping has to cope with there being no animator at all, as the refused start made
        // none.
        display.AnimateRowStop(index);
        QCOMPARE(states(display), QList<int>({0, 0, 0, 0}));
    }

    void twoRows_stepTogether_lastRowFirst()
    {
        AnimatedDisplay display;
        fill(display, 4);
        display.AnimateRowStart(0);
        display.AnimateRowStart(3);
        TMRAnimator *animator = display.RowAnimator();
        QVERIFY(animator);
        // RowCount gives the highest index rather than the number of entries: two held rows give
        // 1, and a single one gives 0.
        QCOMPARE(animator->RowCount(), 1);
        QVERIFY(animator->isActive());
        QCOMPARE(animator->interval(), 50);

        // The log is attached after the starts, so it holds only the draws caused by Action.
        EventLog log(display);
        log.logDraws = true;
        animator->Action();
        QCOMPARE(states(display), QList<int>({1, 0, 0, 1}));
        QCOMPARE(log.matching("DrawObject"), QStringList({"DrawObject d3.com 3 1.0 growing",
                                                          "DrawObject d0.com 0 1.0 growing"}));
        animator->Action();
        QCOMPARE(states(display), QList<int>({2, 0, 0, 2}));

        // Stopping row 0 resets it but leaves row 3 held, so the same animator must live on. Only
        // the second stop empties it.
        display.AnimateRowStop(0);
        QCOMPARE(display.RowAnimator(), animator);
        display.AnimateRowStop(3);
        QVERIFY(!display.RowAnimator());
        QCOMPARE(states(display), QList<int>({0, 0, 0, 0}));
    }

    // A second start of the same row is not merged with the first. The item is held twice, so one
    // Action raises its State by one for each entry, from 0 to 2. One stop sets State back to 0
    // but takes out a single entry, and the next Action therefore gives 1.
    void sameRowTwice_stepsTwice_oneStopRemovesOneEntry()
    {
        AnimatedDisplay display;
        fill(display, 2);
        display.AnimateRowStart(1);
        display.AnimateRowStart(1);
        TMRAnimator *animator = display.RowAnimator();
        animator->Action();
        QCOMPARE(display.MyObjects[1]->State, 2);
        display.AnimateRowStop(1);
        QCOMPARE(display.MyObjects[1]->State, 0);
        QCOMPARE(display.RowAnimator(), animator);
        QCOMPARE(animator->RowCount(), 0);
        animator->Action();
        QCOMPARE(display.MyObjects[1]->State, 1);
    }

    void stopOfRowNotHeld_resetsItsStateOnly()
    {
        AnimatedDisplay display;
        fill(display, 3);
        display.AnimateRowStart(0);
        display.MyObjects[2]->State = 5; // raised by the progress animator
        EventLog log(display);
        log.logDraws = true;
        display.AnimateRowStop(2);
        // Row 0 is still the one entry held (highest index 0), so stopping row 2 must not touch
        // the animator's list.
        QCOMPARE(display.RowAnimator()->RowCount(), 0);
        QCOMPARE(display.RowAnimator()->RowsToAnimate().first(), display.MyObjects[0]);
        QCOMPARE(display.MyObjects[2]->State, 0);
        // Row 2 is redrawn although the animator did not hold it, because its State went from 5
        // back to 0.
        QCOMPARE(log.matching("DrawObject"), QStringList({"DrawObject d2.com 2 1.0 growing"}));
    }

    void deleteAll_dropsAnimator_itemsKeepState()
    {
        AnimatedDisplay display;
        fill(display, 3);
        display.AnimateRowStart(1);
        // A guarded pointer is needed because the animator is deleted while the test still looks
        // at it.
        QPointer<TMRAnimator> animator = display.RowAnimator();
        animator->Action();
        // This reference keeps the item alive after the list lets go of it, so its State can still
        // be read.
        const cDisplayObjectRef item = display.MyObjects[1];
        display.DeleteAllObjects();
        QVERIFY(!display.RowAnimator());
        // Unlike AnimateRowStop, clearing the list does not reset State: the 1 from the single
        // Action stays.
        QCOMPARE(item->State, 1);
        // The animator may be gone already or wait for deletion, but it must not tick any more.
        QVERIFY(!animator || !animator->isActive());
        QTRY_VERIFY(animator.isNull());
        // The next start makes a new animator.
        display.AddObject(item);
        display.AnimateRowStart(0);
        QVERIFY(display.RowAnimator());
    }

    void removingAnimatedRow_takesItOutFirst()
    {
        AnimatedDisplay display;
        fill(display, 3);
        display.AnimateRowStart(1);
        display.AnimateRowStart(2);
        const cDisplayObjectRef item = display.MyObjects[1];
        // Once row 1 is gone, the other animated item moves up from index 2 to index 1, which is
        // why the second removal below also uses 1.
        display.RemoveObject(item);
        QCOMPARE(display.RowAnimator()->RowCount(), 0);
        QVERIFY(!display.RowAnimator()->RowsToAnimate().contains(item));
        display.RemoveObject(1);
        QVERIFY(!display.RowAnimator());
    }

    void removingAnimatedRowsTogether_takesThemOutFirst()
    {
        AnimatedDisplay display;
        fill(display, 4);
        display.AnimateRowStart(0);
        display.AnimateRowStart(2);
        display.AnimateRowStart(3);
        QPointer<TMRAnimator> animator = display.RowAnimator();
        animator->Action();
        // Both references are taken before the removal, as the indexes shift with it.
        const cDisplayObjectRef first = display.MyObjects[0];
        const cDisplayObjectRef third = display.MyObjects[2];
        display.RemoveObjects({first, third});
        // Of rows 0 to 3, numbers 1 and 3 remain, so the animated item from row 3 is now at index
        // 1.
        QCOMPARE(display.RowAnimator()->RowsToAnimate(), QList<cDisplayObjectRef>({display.MyObjects[1]}));
        QCOMPARE(first->State, 0);
        QCOMPARE(third->State, 0);
        // The last animated row going drops the animator.
        display.RemoveObjects({display.MyObjects[1]});
        QVERIFY(!display.RowAnimator());
    }

    void animatorDroppingItselfInItsTick_isDeletedLater()
    {
        AnimatedDisplay display;
        fill(display, 1);
        display.AnimateRowStart(0);
        QPointer<TMRAnimator> animator = display.RowAnimator();
        // An empty entry is all that is left: the tick removes it, and with it the animator.
        animator->AddObject(nullptr);
        // The empty entry was added first, so the animator is not yet empty when the real row
        // leaves it and survives until Action runs.
        animator->RemoveObject(display.MyObjects[0], false);
        animator->Action();
        QVERIFY(!display.RowAnimator());
        // The display has let go of the animator, but the object must still exist here: it was
        // inside its own Action, and deleting it there would pull it away from running code. The
        // event loop deletes it afterwards.
        QVERIFY(animator);
        QVERIFY(!animator->isActive());
        QTRY_VERIFY(animator.isNull());
    }

    void runningTimer_stepsTheRows()
    {
        AnimatedDisplay display;
        fill(display, 1);
        display.AnimateRowStart(0);
        // At 50 ms a tick, State 2 is due after about 100 ms. The test is for at least 2, since
        // more ticks may pass between two looks.
        QTRY_VERIFY(display.MyObjects[0]->State >= 2);
    }

    void closingTheDisplay_dropsAnimator()
    {
        AnimatedDisplay display;
        fill(display, 1);
        display.AnimateRowStart(0);
        display.close();
        QVERIFY(!display.RowAnimator());
    }

    void addWithEffect_fadesIn()
    {
        AnimatedDisplay display;
        fill(display, 1);
        EventLog log(display);
        log.logDraws = true;
        display.AddObjectWithEffect(makeItem(QStringLiteral("new.com"), 9));
        const QStringList draws = log.matching("DrawObject new.com");
        QVERIFY(draws.size() >= 10);
        // The item is appended after the one existing row, hence index 1, and its first draw is at
        // 0.1.
        QCOMPARE(draws.first(), QStringLiteral("DrawObject new.com 1 0.1 growing"));
        QVERIFY(log.events.contains(QStringLiteral("ObjectAdded new.com")));
        QCOMPARE(display.ListCount(), 2);
    }

    void addWithEffect_holdsTheLoopForABoundedTime()
    {
        AnimatedDisplay display;
        fill(display, 1);
        display.AddEffectPause = 5;
        bool timerRan = false;
        // A zero timer fires as soon as events are handled, so it shows whether the effect lets
        // the event loop run.
        QTimer::singleShot(0, &display, [&timerRan] { timerRan = true; });
        QElapsedTimer clock;
        clock.start();
        display.AddObjectWithEffect(makeItem(QStringLiteral("new.com"), 9));
        // No event was handled while the effect ran, and its ten steps took at least ten pauses;
        // the upper bound only says it ends, however late a loaded machine runs it.
        QVERIFY(!timerRan);
        // Ten pauses of 5 ms make 50 ms. One pause is allowed for timer rounding, so 45 ms is
        // enough.
        QVERIFY(clock.elapsed() >= 10 * 5 - 5);
        QVERIFY(clock.elapsed() < 30000);
        QCOMPARE(display.ListCount(), 2);
        QTRY_VERIFY(timerRan);
    }
};

QTEST_MAIN(TestRowAnimatedDisplay)
#include "TestRowAnimatedDisplay.moc"
