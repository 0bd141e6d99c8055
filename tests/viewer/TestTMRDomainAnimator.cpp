/*
 * Drives a TMRDomainAnimator through its public calls and compares the events it raises with the
 * state it reports afterwards. AddDomainId raises the count of an id and starts the timer,
 * RemoveDomainID lowers the count by one, and RemoveIDFromDictionary drops it whole; Done follows
 * when the last pending id goes. Mode 0 is stopped and mode 2 is running. AnimatorLog is attached
 * at the point from which events matter, so earlier set-up calls stay out of its list.
 */
#include "platform/RuntimeException.h"
#include "viewer/TMRDomainAnimator.h"

#include <QSignalSpy>
#include <QtTest>

// Writes down the animator's events in the order they are raised.
class AnimatorLog : public QObject {
public:
    // The animator and the log live in one thread, so Qt runs the handlers directly: an entry is
    // here before the call that raised the event returns, and no event loop is needed.
    QStringList events;

    // The log is the context object of the connections, so they end when it is destroyed.
    explicit AnimatorLog(TMRDomainAnimator &animator)
    {
        connect(&animator, &TMRDomainAnimator::DomainAdded, this,
                [this](qint32 id) { events << QStringLiteral("DomainAdded %1").arg(id); });
        connect(&animator, &TMRDomainAnimator::DomainRemoved, this,
                [this](qint32 id) { events << QStringLiteral("DomainRemoved %1").arg(id); });
        connect(&animator, &TMRDomainAnimator::Start, this, [this] { events << QStringLiteral("Start"); });
        connect(&animator, &TMRDomainAnimator::Done, this, [this] { events << QStringLiteral("Done"); });
    }

    // Hands the entries over and leaves the list empty, so the next comparison sees just what
    // happened since this call.
    QStringList take() { return std::exchange(events, {}); }
};

class TestTMRDomainAnimator : public QObject {
    Q_OBJECT

private slots:
    void createdOff()
    {
        TMRDomainAnimator animator;
        QCOMPARE(animator.Mode(), 0);
        QCOMPARE(animator.Count(), 0);
    }

    void addingTwice_countsWithoutSecondEvent()
    {
        TMRDomainAnimator animator;
        AnimatorLog log(animator);
        animator.AddDomainId(5);
        // The first request for an id announces the id before it announces the timer.
        QCOMPARE(log.take(), QStringList({"DomainAdded 5", "Start"}));
        QCOMPARE(animator.Mode(), 2);
        animator.AddDomainId(5);
        QCOMPARE(log.take(), QStringList());
        QCOMPARE(animator.PendingCount(5), 2);
        QCOMPARE(animator.Count(), 1);

        // Two requests need two removals: 2 to 1 passes silently, and 1 to 0 takes the id out.
        animator.RemoveDomainID(5);
        QCOMPARE(log.take(), QStringList());
        QCOMPARE(animator.PendingCount(5), 1);
        animator.RemoveDomainID(5);
        QCOMPARE(log.take(), QStringList({"DomainRemoved 5", "Done"}));
        QCOMPARE(animator.Count(), 0);
        // The owner stops the timer; the animator leaves the mode alone.
        QCOMPARE(animator.Mode(), 2);
    }

    void removingOneOfTwo_noDone()
    {
        TMRDomainAnimator animator;
        animator.AddDomainId(1);
        animator.AddDomainId(2);
        AnimatorLog log(animator);
        animator.RemoveDomainID(1);
        QCOMPARE(log.take(), QStringList({"DomainRemoved 1"}));
        QCOMPARE(animator.Count(), 1);
        // Id 2 was added second; once 1 is gone it is found at position 0.
        QCOMPARE(animator.GetDomainID(0), 2);
    }

    void removeFromDictionary_dropsWholeCount()
    {
        TMRDomainAnimator animator;
        for (int i = 0; i < 3; ++i)
            animator.AddDomainId(5);
        animator.AddDomainId(6);
        AnimatorLog log(animator);
        // One call cancels all three requests for 5. It raises nothing, since 6 is still pending;
        // dropping 6 then raises Done alone, without the DomainRemoved that RemoveDomainID would
        // send.
        animator.RemoveIDFromDictionary(5);
        QCOMPARE(log.take(), QStringList());
        QVERIFY(!animator.IsCheckingDomainID(5));
        animator.RemoveIDFromDictionary(6);
        QCOMPARE(log.take(), QStringList({"Done"}));
    }

    void unknownIds_changeNothing()
    {
        TMRDomainAnimator animator;
        AnimatorLog log(animator);
        // Nothing is pending here, yet removing an unknown id must not pass for removing the last
        // one and raise Done.
        animator.RemoveDomainID(9);
        animator.RemoveIDFromDictionary(9);
        QCOMPARE(log.take(), QStringList());
        animator.AddDomainId(1);
        log.take();
        animator.RemoveDomainID(9);
        animator.RemoveIDFromDictionary(9);
        QCOMPARE(log.take(), QStringList());
        QCOMPARE(animator.PendingCount(1), 1);
    }

    void addingPendingIdWhileStopped_startsAgain()
    {
        TMRDomainAnimator animator;
        animator.AddDomainId(5);
        // Stopping keeps the count of 5 at 1. The next request makes it 2 and raises Start without
        // DomainAdded, because the id is not new.
        animator.setMode(0);
        AnimatorLog log(animator);
        animator.AddDomainId(5);
        QCOMPARE(log.take(), QStringList({"Start"}));
        QCOMPARE(animator.Mode(), 2);
        QCOMPARE(animator.PendingCount(5), 2);
    }

    void checkStartUp_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<int>("modeBefore");
        QTest::addColumn<int>("modeAfter");
        QTest::newRow("nothing pending") << false << 0 << 0;
        QTest::newRow("pending, stopped") << true << 0 << 2;
        QTest::newRow("pending, running") << true << 2 << 2;
    }

    void checkStartUp()
    {
        QFETCH(bool, pending);
        QFETCH(int, modeBefore);
        QFETCH(int, modeAfter);
        TMRDomainAnimator animator;
        if (pending)
            animator.AddDomainId(3);
        // Set after the add, because AddDomainId switches to mode 2 by itself and would overwrite
        // the state the row asks for.
        animator.setMode(modeBefore);
        AnimatorLog log(animator);
        animator.CheckStartUp();
        QCOMPARE(animator.Mode(), modeAfter);
        // CheckStartUp can change the mode from 0 to 2, but does so without raising Start.
        QCOMPARE(log.take(), QStringList());
    }

    void doneHandlerStopsTimer_fromInsideRemove()
    {
        TMRDomainAnimator animator;
        // The handler changes the mode while the removal is still under way. The 0 must survive,
        // so neither removal may write the mode again after raising Done.
        connect(&animator, &TMRDomainAnimator::Done, &animator, [&animator] { animator.setMode(0); });
        animator.AddDomainId(7);
        animator.RemoveDomainID(7);
        QCOMPARE(animator.Mode(), 0);
        animator.AddDomainId(8);
        animator.RemoveIDFromDictionary(8);
        QCOMPARE(animator.Mode(), 0);
    }

    void getDomainId_walksPendingIds()
    {
        TMRDomainAnimator animator;
        for (qint32 id : {10, 20, 30})
            animator.AddDomainId(id);
        QList<qint32> seen;
        for (int i = 0; i < animator.Count(); ++i)
            seen << animator.GetDomainID(i);
        // Sorted because the test relies on each id turning up once, not on the position it has.
        std::sort(seen.begin(), seen.end());
        QCOMPARE(seen, QList<qint32>({10, 20, 30}));
        // With three ids the valid positions are 0 to 2. Position 3 and anything beyond give 0
        // instead of raising an exception.
        QCOMPARE(animator.GetDomainID(animator.Count()), 0);
        QCOMPARE(animator.GetDomainID(100), 0);
    }

    void getDomainId_negativePosition_raisesWithPlace()
    {
        TMRDomainAnimator animator;
        animator.AddDomainId(4);
        animator.AddDomainId(5);
        try {
            animator.GetDomainID(-1);
            // QFAIL returns from the test, so a call that does not throw is reported here.
            QFAIL("no exception");
        } catch (const OutOfBoundsException &e) {
            QVERIFY(e.stackTrace().endsWith(QStringLiteral("\rTMRDomainAnimator.GetDomainID i=-1 Domain Count: 2")));
        }
    }

    void isChecking_comparesWideIds_data()
    {
        // The id asked for is 64 bits wide while pending ids are qint32. Cutting 4294967338 (2^32
        // + 42) down to 32 bits would give 42 and a false match, so the comparison has to be made
        // in the wide type.
        QTest::addColumn<qint64>("asked");
        QTest::addColumn<bool>("expected");
        QTest::newRow("pending") << qint64(42) << true;
        QTest::newRow("not pending") << qint64(43) << false;
        // The low 32 bits match a pending id; the wide id is still another domain.
        QTest::newRow("wider than 32 bits") << ((qint64(1) << 32) + 42) << false;
        QTest::newRow("negative pending") << qint64(-7) << true;
    }

    void isChecking_comparesWideIds()
    {
        QFETCH(qint64, asked);
        QFETCH(bool, expected);
        TMRDomainAnimator animator;
        animator.AddDomainId(42);
        animator.AddDomainId(-7);
        QCOMPARE(animator.IsCheckingDomainID(asked), expected);
    }

    void running_raisesActionEachPeriod()
    {
        TMRDomainAnimator animator;
        animator.setPeriod(5);
        QSignalSpy actions(&animator, &TMRDomainAnimator::Action);
        animator.AddDomainId(1);
        // Two signals are needed to show that the timer repeats; QTRY_VERIFY keeps the event loop
        // running while it waits for them.
        QTRY_VERIFY(actions.count() >= 2);
        animator.setMode(0);
        QCOMPARE(animator.Period(), 5);
    }
};

QTEST_GUILESS_MAIN(TestTMRDomainAnimator)
#include "TestTMRDomainAnimator.moc"
