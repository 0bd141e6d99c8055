/*
 * Tests the CFBoolean and CFDate wrappers. The boolean cases check the values and that the
 * reference counts of the two shared constants come out even. The date cases convert between
 * QDateTime and seconds counted from the start of 2001 in UTC, under several local time zones that
 * LocalZone sets and afterwards restores.
 */
#include "platform/CFBoolean.h"
#include "platform/CFDate.h"
#include "platform/CFException.h"
#include "platform/CoreFoundation.h"

#include "CFObjectCount.h"

#include <QTimeZone>
#include <QtTest>

#include <ctime>

namespace {

// Sets the process's local time zone for the life of the object.
class LocalZone {
public:
    // Both members are read before the body changes the variable. Whether it was set is kept
    // separately, because qgetenv returns an empty array for an unset variable as well as for an
    // empty one.
    explicit LocalZone(const QByteArray &zone) : mOld(qgetenv("TZ")), mHadOld(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        // Makes the C library read TZ again, as it may otherwise go on using the zone it already
        // knows.
        tzset();
    }
    // Runs also when a failed comparison leaves the test early, so the next test does not inherit
    // the zone.
    ~LocalZone()
    {
        if (mHadOld)
            qputenv("TZ", mOld);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray mOld;
    bool mHadOld;
};

// Gives seconds since midnight UTC on 1 January 2001, with fractions, and negative for earlier
// moments.
double absoluteTime(const CFDate &date) { return CFSystem::CFDateGetAbsoluteTime(date.Handle()); }

} // namespace

class TestCFDate : public BalancedCFTest {
    Q_OBJECT

private slots:
    void boolean_wrapsTheConstants()
    {
        const CFBoolean yes(true), alsoYes(true), no(false);
        QVERIFY(yes.Value());
        QVERIFY(bool(yes));
        QVERIFY(!no.Value());
        // The wrapper holds the shared constant itself and not a copy, which is why the counts in
        // the next test can be followed on the constants.
        QCOMPARE(yes.Handle(), CFSystem::kCFBooleanTrue());
        QVERIFY(yes.Equals(&alsoYes));
        QVERIFY(!yes.Equals(&no));
    }

    void boolean_assignmentGivesBackTheOldConstantOnce()
    {
        const CFIndex trueCount = CFSystem::CFGetRetainCount(CFSystem::kCFBooleanTrue());
        const CFIndex falseCount = CFSystem::CFGetRetainCount(CFSystem::kCFBooleanFalse());
        {
            CFBoolean flag(true);
            QCOMPARE(CFSystem::CFGetRetainCount(CFSystem::kCFBooleanTrue()), trueCount + 1);
            // The assignment must release the true constant exactly once and take one reference to
            // the false one. The second is given back when the block ends.
            flag = false;
            QVERIFY(!flag.Value());
            QCOMPARE(CFSystem::CFGetRetainCount(CFSystem::kCFBooleanTrue()), trueCount);
            QCOMPARE(CFSystem::CFGetRetainCount(CFSystem::kCFBooleanFalse()), falseCount + 1);
        }
        QCOMPARE(CFSystem::CFGetRetainCount(CFSystem::kCFBooleanFalse()), falseCount);
    }

    void boolean_fromTheFactoryReadsItsValue()
    {
        const CFObjectRef object = CoreFoundation::CreateObjectFromReference(CFSystem::kCFBooleanFalse(), true);
        // The factory has to choose CFBoolean from the kind of reference it is given. With another
        // class the cast would yield null.
        QVERIFY(!std::dynamic_pointer_cast<CFBoolean>(object)->Value());
    }

    // The reference moment is midnight UTC, so a date's absolute time does not depend on the
    // zone it is made in, and a round trip gives back the same instant.
    void date_countsFromMidnightUTC_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<int>("offsetIn2001"); // of the zone on 1 January 2001, in seconds
        QTest::newRow("UTC") << QByteArray("UTC") << 0;
        QTest::newRow("New York") << QByteArray("America/New_York") << -5 * 3600;
        QTest::newRow("Kathmandu") << QByteArray("Asia/Kathmandu") << 5 * 3600 + 45 * 60;
    }
    void date_countsFromMidnightUTC()
    {
        QFETCH(QByteArray, zone);
        QFETCH(int, offsetIn2001);
        // Must come before the first local QDateTime, since the local times below are read in the
        // zone it sets.
        const LocalZone local(zone);
        const QDateTime localMidnight(QDate(2001, 1, 1), QTime(0, 0));
        // Confirms that the zone took effect, so that the sums below rest on the right offset.
        QCOMPARE(localMidnight.offsetFromUtc(), offsetIn2001);

        QCOMPARE(absoluteTime(CFDate(QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()))), 0.0);
        // The sign is reversed: midnight in New York, offset -18000, comes 18000 seconds after
        // midnight UTC. For Kathmandu the result is -20700.
        QCOMPARE(absoluteTime(CFDate(localMidnight)), double(-offsetIn2001));
        QCOMPARE(absoluteTime(CFDate(QDateTime(QDate(2001, 1, 2), QTime(0, 0), QTimeZone::utc()))), 86400.0);
        QVERIFY(absoluteTime(CFDate(QDateTime(QDate(2000, 6, 1), QTime(12, 0)))) < 0);
        QCOMPARE(absoluteTime(CFDate(QDateTime(QDate(2001, 1, 1), QTime(0, 0, 0, 250), QTimeZone::utc()))), 0.25);

        // The moments cover a local time with milliseconds, a date before 1970, one past the range
        // of signed 32-bit seconds, and a fixed offset of one hour.
        const QList<QDateTime> moments = {
            QDateTime(QDate(2012, 3, 4), QTime(5, 6, 7, 891)),
            QDateTime(QDate(1904, 1, 1), QTime(0, 0)),
            QDateTime(QDate(2038, 7, 1), QTime(23, 59, 59, 999), QTimeZone::utc()),
            QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone(3600)),
        };
        for (const QDateTime &moment : moments) {
            const QDateTime back = CFDate(moment);
            // Compares instants in milliseconds, because the date comes back in local time even if
            // it went in as UTC or with a fixed offset.
            QCOMPARE(back.toMSecsSinceEpoch(), moment.toMSecsSinceEpoch());
            QCOMPARE(back.timeSpec(), Qt::LocalTime);
        }
    }

    void date_fromAnAbsoluteTime()
    {
        const CFDate date(CFSystem::CFDateCreate(kCFAllocatorDefault, -86400.5), false);
        // One day and half a second before the start of 2001 is 23:59:59.5 on 30 December 2000, so
        // the fraction must count backwards too.
        QCOMPARE(date.Value(), QDateTime(QDate(2000, 12, 30), QTime(23, 59, 59, 500), QTimeZone::utc()));
        // Beyond what a date can hold: no date rather than a wrong one.
        const CFDate far(CFSystem::CFDateCreate(kCFAllocatorDefault, 1.0e300), false);
        QVERIFY(!far.Value().isValid());
    }

    void date_withoutADateRaises()
    {
        // An invalid QDateTime is refused on construction. The braces keep the statement from
        // being read as the declaration of a function named QDateTime.
        QVERIFY_THROWS_EXCEPTION(NilObjectException, CFDate{QDateTime()});
    }
};

QTEST_GUILESS_MAIN(TestCFDate)
#include "TestCFDate.moc"
