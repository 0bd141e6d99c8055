/*
 * Checks that Clock turns local dates and times into seconds since the start of 1904 and back, and
 * that a set test time replaces the system clock until an empty one is set.
 */
#include "app/Clock.h"

#include <QtTest>

class TestClock : public QObject {
    Q_OBJECT
private slots:
    void totalSeconds_countsFrom1904LocalWallClock()
    {
        QCOMPARE(Clock::TotalSeconds(QDateTime(QDate(1904, 1, 1), QTime(0, 0))), 0.0);
        // One day of 86,400 seconds and one second more.
        QCOMPARE(Clock::TotalSeconds(QDateTime(QDate(1904, 1, 2), QTime(0, 0, 1))), 86401.0);
        const QDateTime when(QDate(2026, 7, 1), QTime(12, 30, 15));
        QCOMPARE(Clock::FromTotalSeconds(Clock::TotalSeconds(when)), when);
    }

    void testTime_replacesTheSystemClock()
    {
        const QDateTime fixed(QDate(2030, 5, 6), QTime(7, 8, 9));
        Clock::SetTestTime(fixed);
        QCOMPARE(Clock::Now(), fixed);
        Clock::SetTestTime({});
        QVERIFY(qAbs(Clock::Now().secsTo(QDateTime::currentDateTime())) < 5);
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "TestClock.moc"
