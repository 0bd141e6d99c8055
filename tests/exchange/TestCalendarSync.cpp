/*
 * Checks how the expiry dates of domains become all-day events in an iCalendar file, at three
 * levels: ExpiryCalendar on text in memory, ThreadSyncCal on a library and a file on disk, and
 * iCal::SyncWithiCal with its window. Results are mostly judged by parsing the written text with
 * libical or by comparing bytes, so the code under test does not vouch for itself. init gives each
 * test a fresh bed, reset preferences, a stopped clock and four domains, two of them with readable
 * dates; many expected counts rest on those rows. cleanup undoes this in an order that matters.
 * Several tests write or sync a second time with a later clock, because a later time alone must
 * not count as a change.
 */
#include "ExchangeFixture.h"
#include "FailingLibrary.h"
#include "RenderProbe.h"

#include "app/Clock.h"
#include "exchange/CalendarLines.h"
#include "exchange/ExpiryCalendar.h"
#include "exchange/ThreadSyncCal.h"
#include "exchange/WNDiCalSync.h"
#include "exchange/iCal.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QWindow>

#include <libical/ical.h>

using namespace ExchangeFixture;

namespace {

// The fixed present for all tests. Second and third passes use kNow.addDays(n), so an event that
// is already right must be recognised although the time handed in differs from the one it was
// written with.
const QDateTime kNow(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC);

// An event another program put into the calendar, with a time zone of its own.
const QByteArray kForeignCalendar = "BEGIN:VCALENDAR\r\n"
                                    "VERSION:2.0\r\n"
                                    "PRODID:-//Another Program//EN\r\n"
                                    "BEGIN:VTIMEZONE\r\n"
                                    "TZID:Europe/Berlin\r\n"
                                    "BEGIN:STANDARD\r\n"
                                    "DTSTART:19701025T030000\r\n"
                                    "TZOFFSETFROM:+0200\r\n"
                                    "TZOFFSETTO:+0100\r\n"
                                    "END:STANDARD\r\n"
                                    "END:VTIMEZONE\r\n"
                                    "BEGIN:VEVENT\r\n"
                                    "UID:dentist-1@another.example\r\n"
                                    "DTSTAMP:20240101T000000Z\r\n"
                                    "DTSTART;TZID=Europe/Berlin:20240610T090000\r\n"
                                    "DTEND;TZID=Europe/Berlin:20240610T100000\r\n"
                                    "SUMMARY:Dentist\r\n"
                                    "END:VEVENT\r\n"
                                    "END:VCALENDAR\r\n";

// A parsed calendar file, freed with the holder.
class Parsed {
public:
    // The parser reads up to the first NUL byte, and the text is needed only during the call, so a
    // temporary may be passed. The root is null when libical makes nothing of the text, hence the
    // check in the destructor.
    explicit Parsed(const QByteArray &text) : mRoot(icalparser_parse_string(text.constData())) {}
    ~Parsed()
    {
        if (mRoot)
            icalcomponent_free(mRoot);
    }
    icalcomponent *root() const { return mRoot; }

    // Lists the events directly under the root in file order. The pointers belong to mRoot and die
    // with the Parsed object. libical keeps the loop position inside the component, so a second
    // loop over the same root must not run within this one; collecting into a list first avoids
    // that.
    QList<icalcomponent *> events() const
    {
        QList<icalcomponent *> found;
        for (icalcomponent *e = icalcomponent_get_first_component(mRoot, ICAL_VEVENT_COMPONENT); e;
             e = icalcomponent_get_next_component(mRoot, ICAL_VEVENT_COMPONENT))
            found << e;
        return found;
    }
    // Compares the decoded title exactly, letter case included, and returns the first match or
    // null. A test that expects a title in capitals therefore has to ask for it in capitals, and
    // callers verify the pointer before they use it.
    icalcomponent *event(const QString &title) const
    {
        for (icalcomponent *e : events())
            if (QString::fromUtf8(icalcomponent_get_summary(e)) == title)
                return e;
        return nullptr;
    }

private:
    icalcomponent *mRoot;
};

// A start with a time of day gives an invalid date. Comparing the result with a real date
// therefore also proves that the event is an all-day one.
QDate startOf(icalcomponent *event)
{
    const icaltimetype start = icalcomponent_get_dtstart(event);
    return start.is_date ? QDate(start.year, start.month, start.day) : QDate();
}

// Reads the DTEND property itself. libical's icalcomponent_get_dtend would work out an end from a
// DURATION when DTEND is absent, and a missing DTEND would go unnoticed.
QDate endOf(icalcomponent *event)
{
    const icaltimetype end = icalproperty_get_dtend(icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY));
    return end.is_date ? QDate(end.year, end.month, end.day) : QDate();
}

// Each alarm of the event as "ACTION TRIGGER".
QStringList alarmsOf(icalcomponent *event)
{
    QStringList alarms;
    for (icalcomponent *a = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
        const icalproperty_action action = icalproperty_get_action(icalcomponent_get_first_property(a, ICAL_ACTION_PROPERTY));
        // Only the relative part of the trigger is used: -P3D is three days before the start,
        // -PT15M a quarter of an hour. An alarm set to an absolute time would not show that time
        // here.
        const icaltriggertype trigger = icalproperty_get_trigger(icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY));
        alarms << QString::fromLatin1(icalproperty_enum_to_string(action)) + QLatin1Char(' ')
                      + QString::fromLatin1(icaldurationtype_as_ical_string(trigger.duration));
    }
    return alarms;
}

// The text of a calendar holding the expiry event of http://example.com as written, with `from`
// replaced by `to`; empty when the text does not hold `from`.
QByteArray writtenEventWith(const QByteArray &from, const QByteArray &to)
{
    // The starting text comes from the calendar's own writer, with alarm type 1 and sequence 0, so
    // a row changes one detail of an event that is otherwise exactly as wanted.
    ExpiryCalendar written;
    written.New(QStringLiteral("Sitemarq"), QStringLiteral("cal-1"));
    written.WriteExpiry(QStringLiteral("http://example.com"), QDate(2030, 8, 13), 1, kNow);
    QByteArray text = written.Text();
    // The empty result makes the caller's check fail when a row's pattern no longer matches the
    // writer's output; otherwise the test would quietly run on unchanged text. Two empty arguments
    // count as found and give the text as written.
    return text.contains(from) ? text.replace(from, to) : QByteArray();
}

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same
// here. Tests for which the difference matters ask QFile::exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the folder as well, since a fresh bed need not have one, and replaces what the file
// held. The file is closed on return, so a sync started afterwards sees all the bytes. Failure
// ends the test program, because later results would mean nothing.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

} // namespace

// QtTest runs the private slots in the order of declaration, with init before and cleanup after
// each test, and for a data-driven test around each row. No row can therefore lean on a file, a
// preference or a domain left by another.
class TestCalendarSync : public QObject {
    Q_OBJECT

    std::unique_ptr<TestBed> mBed;

    // The name goes into the path as it is, without CalendarSyncSettings::FileNameFor. Pass only
    // names which that function would leave alone, such as "Domains: renewals".
    QString calendarFile(const QString &name = QStringLiteral("Sitemarq")) const
    {
        return CalendarSyncSettings::DefaultCalendarsFolder() + QLatin1Char('/') + name + QStringLiteral(".ics");
    }

    // Runs the sync in the calling thread, without start() or an event loop, so the result and the
    // file are ready on return. The alarm type has to be in the preferences before the settings
    // are taken from them.
    CalendarSyncResult syncOnce(int alarmType = ExpiryCalendar::kMessage)
    {
        Preferences::instance().SetValue(PreferenceKeys::kAlarmType, alarmType);
        ThreadSyncCal sync(CalendarSyncSettings::Current());
        const CalendarSyncResult result = sync.SynciCal();
        // The identifier is handed back to the preferences, so a further call starts out knowing
        // the calendar of the previous one. The rename test depends on this.
        Preferences::instance().SetValue(PreferenceKeys::kUid, result.Identifier.toUtf8());
        return result;
    }

private slots:
    // Runs once, before init builds the first bed, so the layer is in place before a test opens
    // the library.
    void initTestCase()
    {
        // Every connection, the run's own among them, reads through a layer that can fail reads.
        FailingLibrary::InstallDiskLayer();
    }
    // Tests count on the four rows added here: a run handles 4 domains and adds 2 events. The ids
    // 1 to 4 are taken, so tests that add domains with ids begin at 5.
    void init()
    {
        mBed = std::make_unique<TestBed>();
        Preferences::instance().SetValue(PreferenceKeys::kCalendarName, QStringLiteral("Sitemarq"));
        // An empty identifier and a last sync of 0.0 stand for a library that was never synced.
        // The tests of failed and stopped runs compare against this 0.0 to show that no date was
        // recorded.
        Preferences::instance().SetValue(PreferenceKeys::kUid, QByteArray());
        Preferences::instance().SetValue(PreferenceKeys::kLastIcalSync, 0.0);
        // With the clock stopped, the recorded sync date can be compared exactly with
        // Clock::TotalSeconds(kNow).
        Clock::SetTestTime(kNow);
        // Between two domains with expiry dates, one without and one whose date cannot be read.
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName, Expiring) VALUES "
                               "(1, 'http://example.com', '2030-08-13'), (2, 'http://nodate.org', ''), "
                               "(3, 'http://garbled.net', 'soon'), (4, 'http://other.org', '2026-01-31 00:00:00')"));
    }
    // Also runs after a failed check, which leaves a test early. That is why the read limit is
    // lifted here although the test that sets it lifts it too: the next test would otherwise fail
    // to read its library.
    void cleanup()
    {
        FailingLibrary::SetReadablePages(-1);
        // The sync object and its window go before the bed, because a run or a message still under
        // way could reach for the library or the presenter that the bed owns. Deleting a null
        // pointer is harmless, so tests without a window need no special case.
        delete iCal::iCalSync();
        delete WNDiCalSync::Current();
        Clock::SetTestTime(QDateTime());
        mBed.reset();
    }

    // ---- One expiry event ----

    void expiryEvent_isAllDay_withTheAlarmAskedFor_data()
    {
        // The number is the alarm type as stored in the preferences: 0 for none, 1 for a message,
        // 2 for a message with sound. The rows with 7 and -1 show that a stored value out of range
        // gives no alarm instead of an error.
        QTest::addColumn<int>("alarmType");
        QTest::addColumn<QStringList>("alarms");
        QTest::newRow("none") << 0 << QStringList();
        QTest::newRow("message") << 1 << QStringList{"DISPLAY -P3D"};
        // Sound comes as a second alarm beside the message, and the list compares the order too.
        // For an expiry on 13 August both fall on 10 August.
        QTest::newRow("message with sound") << 2 << QStringList{"DISPLAY -P3D", "AUDIO -P3D"};
        QTest::newRow("outside 0 to 2: none") << 7 << QStringList();
        QTest::newRow("negative: none") << -1 << QStringList();
    }

    void expiryEvent_isAllDay_withTheAlarmAskedFor()
    {
        QFETCH(int, alarmType);
        QFETCH(QStringList, alarms);
        ExpiryCalendar calendar;
        calendar.New(QStringLiteral("Sitemarq"), QStringLiteral("cal-1"));
        QCOMPARE(calendar.WriteExpiry(QStringLiteral("http://example.com"), QDate(2030, 8, 13), alarmType, kNow),
                 ExpiryCalendar::Change::Added);

        // libical reads the text here independently of ExpiryCalendar, so a mistake shared by the
        // calendar's writer and reader would still show.
        Parsed parsed(calendar.Text());
        QVERIFY(parsed.root());
        icalcomponent *event = parsed.event(QStringLiteral("http://example.com expiring"));
        QVERIFY(event);
        QCOMPARE(startOf(event), QDate(2030, 8, 13));
        // The end of an all-day event is the first day that no longer belongs to it, so one day on
        // the 13th ends on the 14th.
        QCOMPARE(endOf(event), QDate(2030, 8, 14));
        QCOMPARE(QString::fromUtf8(icalcomponent_get_uid(event)), ExpiryCalendar::EventUid("http://example.com"));
        QCOMPARE(alarmsOf(event), alarms);
        // Checked in the raw text as well: libical reads DTSTART:20300813 without the value type
        // as the same date, so the parsed event alone could not show that VALUE=DATE was written.
        QVERIFY(calendar.Text().contains("DTSTART;VALUE=DATE:20300813\r\n"));
        QVERIFY(calendar.Text().contains("X-WR-CALNAME:Sitemarq\r\n"));
    }

    // Three writes for one domain: the first adds the event, the same data again changes nothing,
    // and a new date moves the event instead of adding a second one.
    void changedDate_movesTheSameEvent()
    {
        ExpiryCalendar calendar;
        calendar.New(QStringLiteral("Sitemarq"), QStringLiteral("cal-1"));
        calendar.WriteExpiry(QStringLiteral("http://example.com"), QDate(2030, 8, 13), 1, kNow);
        QCOMPARE(calendar.WriteExpiry(QStringLiteral("http://example.com"), QDate(2030, 8, 13), 1, kNow),
                 ExpiryCalendar::Change::None);
        // The name comes in other letters this time and must still find the event. The title then
        // follows the new spelling, which is why the lookup below asks for it in that form.
        QCOMPARE(calendar.WriteExpiry(QStringLiteral("HTTP://Example.com"), QDate(2031, 8, 13), 1, kNow.addDays(1)),
                 ExpiryCalendar::Change::Updated);
        QCOMPARE(calendar.EventCount(), 1);
        Parsed parsed(calendar.Text());
        icalcomponent *event = parsed.event(QStringLiteral("HTTP://Example.com expiring"));
        QVERIFY(event);
        QCOMPARE(startOf(event), QDate(2031, 8, 13));
        // The sequence went from 0 to 1, so the write that changed nothing did not count as a
        // revision.
        QCOMPARE(icalcomponent_get_sequence(event), 1);
    }

    // The event has a UID that was not made from the domain name, so the title, in capitals, is
    // the only thing that can link the two. Keeping the UID matters because other calendar
    // programs know the event by it.
    void eventFoundByTitle_isRewritten_andKeepsItsUid()
    {
        ExpiryCalendar calendar;
        QVERIFY(calendar.Read("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Another Program//EN\r\n"
                              "BEGIN:VEVENT\r\nUID:by-hand\r\nDTSTAMP:20240101T000000Z\r\n"
                              "DTSTART;VALUE=DATE:20300101\r\nDURATION:P1D\r\nSUMMARY:HTTP://EXAMPLE.COM EXPIRING\r\n"
                              "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:mine\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
                              "END:VEVENT\r\nEND:VCALENDAR\r\n"));
        // "None" keeps the alarms the event has.
        QCOMPARE(calendar.WriteExpiry(QStringLiteral("http://example.com"), QDate(2030, 8, 13), 0, kNow),
                 ExpiryCalendar::Change::Updated);
        QCOMPARE(calendar.EventCount(), 1);
        Parsed parsed(calendar.Text());
        icalcomponent *event = parsed.event(QStringLiteral("http://example.com expiring"));
        QVERIFY(event);
        QCOMPARE(QString::fromUtf8(icalcomponent_get_uid(event)), QString("by-hand"));
        QCOMPARE(endOf(event), QDate(2030, 8, 14));
        // iCalendar allows an event an end or a duration, not both. The event now has a DTEND, so
        // P1D has to go even though it says the same length.
        QVERIFY(!icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY));
        QCOMPARE(alarmsOf(event), QStringList{"DISPLAY -PT15M"});

        // A message alarm replaces them.
        calendar.WriteExpiry(QStringLiteral("http://example.com"), QDate(2030, 8, 13), 1, kNow);
        // This second write goes to the same calendar object, so the event is found again by its
        // title after its first rewrite.
        Parsed again(calendar.Text());
        QCOMPARE(alarmsOf(again.event(QStringLiteral("http://example.com expiring"))), QStringList{"DISPLAY -P3D"});
    }

    // An event of this calendar as it was read, with one line changed: what differs is written,
    // what reads the same as libical reads it is left alone.
    void readEvent_isRewrittenOnlyWhereItDiffers_data()
    {
        // Each row swaps one piece of the written text and names the expected change. The UID line
        // stays untouched, so the event is found in every row and only the comparison of its
        // contents is tested.
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<ExpiryCalendar::Change>("change");
        QTest::newRow("as written") << QByteArray() << QByteArray() << ExpiryCalendar::Change::None;
        // A value of eight digits is read as a date even without VALUE=DATE, so nothing differs in
        // meaning and the line stays as the other program left it.
        QTest::newRow("the date without its value type")
            << QByteArray("DTSTART;VALUE=DATE:20300813") << QByteArray("DTSTART:20300813") << ExpiryCalendar::Change::None;
        // 72 hours are 3 times 24, the same lead as three days. Comparing the text of the trigger
        // instead of its length would rewrite the event for no reason.
        QTest::newRow("the alarm three days before in hours")
            << QByteArray("TRIGGER:-P3D") << QByteArray("TRIGGER:-PT72H") << ExpiryCalendar::Change::None;
        // A line end followed by one blank is a fold and vanishes on reading, so "exam" and
        // "ple.com" join to the wanted title.
        QTest::newRow("title folded") << QByteArray("SUMMARY:http://example.com expiring")
                                      << QByteArray("SUMMARY:http://exam\r\n ple.com expiring") << ExpiryCalendar::Change::None;
        QTest::newRow("another date") << QByteArray("DTSTART;VALUE=DATE:20300813")
                                      << QByteArray("DTSTART;VALUE=DATE:20300812") << ExpiryCalendar::Change::Updated;
        // The written event already has a DTEND, and the added P1D agrees with it. It still counts
        // as a difference, because the two may not stand side by side.
        QTest::newRow("a duration beside the end")
            << QByteArray("TRANSP:") << QByteArray("DURATION:P1D\r\nTRANSP:") << ExpiryCalendar::Change::Updated;
        // Letter case is ignored when an event is looked for but not when its title is compared,
        // so the event is found and then rewritten.
        QTest::newRow("title in other letters") << QByteArray("SUMMARY:http://example.com")
                                                << QByteArray("SUMMARY:HTTP://example.com") << ExpiryCalendar::Change::Updated;
        // The text shown by a message alarm belongs to what is compared: with alarm type 1 asked
        // for, a message of the user's own is replaced.
        QTest::newRow("alarm message of its own") << QByteArray("DESCRIPTION:http://example.com expiring")
                                                  << QByteArray("DESCRIPTION:renew") << ExpiryCalendar::Change::Updated;
    }

    void readEvent_isRewrittenOnlyWhereItDiffers()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(ExpiryCalendar::Change, change);
        const QByteArray text = writtenEventWith(from, to);
        QVERIFY(!text.isEmpty());

        ExpiryCalendar calendar;
        QVERIFY(calendar.Read(text));
        QCOMPARE(calendar.WriteExpiry(QStringLiteral("http://example.com"), QDate(2030, 8, 13), 1, kNow.addDays(1)),
                 change);
        QCOMPARE(calendar.EventCount(), 1);
        // Changed() has to agree with the result of the write, as there was no other reason for a
        // change in this text.
        QCOMPARE(calendar.Changed(), change != ExpiryCalendar::Change::None);
        Parsed parsed(calendar.Text());
        icalcomponent *event = parsed.event(QStringLiteral("http://example.com expiring"));
        QVERIFY(event);
        QCOMPARE(startOf(event), QDate(2030, 8, 13));
        // A rewrite raises the sequence once, from 0 to 1; an event left alone keeps 0.
        QCOMPARE(icalcomponent_get_sequence(event), change == ExpiryCalendar::Change::None ? 0 : 1);
    }

    // The title here does not name the domain as the calendar would, so the event can be found
    // only by its UID, and that is folded after 20 bytes. A search that compares raw lines would
    // miss it and add a third event.
    void eventFoundByFoldedUid_isRewritten_andOtherComponentsKeepTheirBytes()
    {
        const QByteArray uid = ExpiryCalendar::EventUid(QStringLiteral("http://example.com")).toUtf8();
        // Small letters, an escaped comma and a start without a zone are all things a rewrite
        // through a library might tidy up. The exact bytes are looked for again in the result.
        const QByteArray foreign = "BEGIN:VEVENT\r\nuid:dentist-1@another.example\r\nsummary:Dentist\\, at nine\r\n"
                                   "dtstart:20240610T090000\r\nEND:VEVENT\r\n";
        ExpiryCalendar calendar;
        QVERIFY(calendar.Read("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Another Program//EN\r\n" + foreign
                              + "BEGIN:VEVENT\r\nUID:" + uid.left(20) + "\r\n " + uid.mid(20)
                              + "\r\nSUMMARY:renew example.com\r\nDTSTART;VALUE=DATE:20300101\r\nEND:VEVENT\r\n"
                                "END:VCALENDAR\r\n"));
        QCOMPARE(calendar.EventCount(), 2);
        QCOMPARE(calendar.WriteExpiry(QStringLiteral("http://example.com"), QDate(2030, 8, 13), 0, kNow),
                 ExpiryCalendar::Change::Updated);
        // Still two events: the match was rewritten in place, not added beside the old one.
        QCOMPARE(calendar.EventCount(), 2);
        const QByteArray text = calendar.Text();
        QVERIFY(text.contains(foreign));
        Parsed parsed(text);
        icalcomponent *event = parsed.event(QStringLiteral("http://example.com expiring"));
        QVERIFY(event);
        QCOMPARE(QByteArray(icalcomponent_get_uid(event)), uid);
        QCOMPARE(startOf(event), QDate(2030, 8, 13));
        QCOMPARE(parsed.events().size(), 2);
    }

    void read_refusesWhatIsNotOneCalendar_data()
    {
        // The two problems are kept apart: NotACalendar for text that is not one calendar,
        // Unfinished for a calendar that began but has no end. A run turns them into different
        // messages for the user.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<ExpiryCalendar::Problem>("problem");
        const auto notOne = ExpiryCalendar::Problem::NotACalendar;
        QTest::newRow("not iCalendar") << QByteArray("just some notes\n") << notOne;
        // A well-formed component is not enough; the outermost one has to be a calendar.
        QTest::newRow("an event alone") << QByteArray("BEGIN:VEVENT\r\nUID:x\r\nEND:VEVENT\r\n") << notOne;
        QTest::newRow("two calendars") << kForeignCalendar + kForeignCalendar << notOne;
        QTest::newRow("a calendar libical does not read as one")
            << QByteArray("BEGIN;X-A=1:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n") << notOne;
        // The length 8 counts 3 letters, the NUL and 4 letters. Without it the array would end at
        // the NUL and hold just "Den", and the row would test an ordinary calendar.
        QTest::newRow("a NUL byte") << QByteArray(kForeignCalendar).replace("Dentist", QByteArray("Den\0tist", 8)) << notOne;
        QTest::newRow("cut short in an event") << kForeignCalendar.left(kForeignCalendar.indexOf("SUMMARY"))
                                               << ExpiryCalendar::Problem::Unfinished;
        // Here all the events are complete and only the calendar's last line is missing. The row
        // shows that finding whole events does not make the file acceptable.
        QTest::newRow("cut short after the events") << kForeignCalendar.left(kForeignCalendar.indexOf("END:VCALENDAR"))
                                                    << ExpiryCalendar::Problem::Unfinished;
    }

    void read_refusesWhatIsNotOneCalendar()
    {
        QFETCH(QByteArray, text);
        QFETCH(ExpiryCalendar::Problem, problem);
        ExpiryCalendar calendar;
        // Starts as None so that the comparison below passes only if Read filled it in.
        ExpiryCalendar::Problem found = ExpiryCalendar::Problem::None;
        QVERIFY(!calendar.Read(text, &found));
        QCOMPARE(found, problem);
        // A refused text leaves nothing behind: the calendar counts no events, not even those that
        // came before the cut.
        QCOMPARE(calendar.EventCount(), 0);
    }

    // ---- Another program's text ----

    // What the calendar does not change comes back as it was read, whatever libical makes of it:
    // a new event goes in before the calendar's end, and everything before stays byte for byte.
    void read_keepsWhatItDoesNotChange_byteForByte_data()
    {
        // The lines are put among the calendar's own properties, where libical would drop, alter
        // or mark them if the text were written back from its parsed form.
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("a line with no name") << QByteArray("just some words\r\n");
        QTest::newRow("a value libical refuses") << QByteArray("X-PUBLISHED-TTL:soon\r\nDTSTAMP:yesterday\r\n");
        QTest::newRow("a parameter left open") << QByteArray("X-NOTE;LANGUAGE=\"en:hello\r\n");
        QTest::newRow("folded, in small letters") << QByteArray("x-wr-caldesc:Renewals of\r\n  my domains\r\n");
        // Adds no line. This row is about the text after the calendar's end, which the test
        // appends for every row.
        QTest::newRow("after the events") << QByteArray();
    }
    void read_keepsWhatItDoesNotChange_byteForByte()
    {
        QFETCH(QByteArray, line);
        QByteArray text = kForeignCalendar;
        // Placed just before the time zone, so the odd line is the last of the calendar's
        // properties and stands right next to the place where the identifier will go.
        text.insert(text.indexOf("BEGIN:VTIMEZONE"), line);
        text += "written after the end\r\n";
        ExpiryCalendar calendar;
        QVERIFY(calendar.Read(text));
        calendar.SetIdentifier(QStringLiteral("cal-1"));
        QCOMPARE(calendar.WriteExpiry(QStringLiteral("http://example.com"), QDate(2030, 8, 13), 1, kNow),
                 ExpiryCalendar::Change::Added);
        const QByteArray written = calendar.Text();
        QCOMPARE(Parsed(written).events().size(), 2);
        // libical adds X-LIC-ERROR properties where it could not read something. None in the
        // output shows that libical's version of the calendar did not reach the text.
        QVERIFY(!written.contains("X-LIC-ERROR"));
        // The identifier goes with the calendar's properties, the event at the end.
        const QByteArray identifier = "X-WR-RELCALID:cal-1\r\n";
        // The identifier takes the offset the time zone had in the original: after the last
        // property, odd lines included, and before the first component.
        QCOMPARE(written.indexOf(identifier), text.indexOf("BEGIN:VTIMEZONE"));
        // With the identifier cut out again, the result has to be the original up to the
        // calendar's end, then the new event, then the original from that end on, with the stray
        // text behind it.
        const QByteArray rest = QByteArray(written).remove(written.indexOf(identifier), identifier.size());
        const qsizetype end = text.indexOf("END:VCALENDAR\r\n");
        QVERIFY2(rest.startsWith(text.left(end)), written.constData());
        QVERIFY(rest.endsWith(text.mid(end)));
    }

    // A file that another program saved with a byte order mark, or with a carriage return alone
    // at each line's end, is read; what is added follows the file's line ends, and a second
    // reading finds everything again and changes nothing.
    void read_takesAByteOrderMarkAndOtherLineEnds_data()
    {
        // The rows vary only how lines end or the text begins. The first prepends the three bytes
        // EF BB BF, the UTF-8 byte order mark.
        QTest::addColumn<QByteArray>("text");
        QByteArray bom = kForeignCalendar;
        QTest::newRow("byte order mark") << bom.prepend("\xEF\xBB\xBF");
        QTest::newRow("carriage returns alone") << QByteArray(kForeignCalendar).replace("\r\n", "\r");
        QTest::newRow("line feeds alone") << QByteArray(kForeignCalendar).replace("\r\n", "\n");
        // Cuts off the final carriage return and line feed, so the calendar's END line is also the
        // end of the file.
        QTest::newRow("no line end after the end") << kForeignCalendar.chopped(2);
        const qsizetype event = kForeignCalendar.indexOf("BEGIN:VEVENT");
        // A mixed file: ordinary line ends up to the event and carriage returns alone after it.
        // Splitting at line feeds alone would make one single line of the whole event.
        QTest::newRow("carriage returns after the last line feed")
            << kForeignCalendar.left(event) + kForeignCalendar.mid(event).replace("\r\n", "\r");
    }
    void read_takesAByteOrderMarkAndOtherLineEnds()
    {
        QFETCH(QByteArray, text);
        ExpiryCalendar calendar;
        QVERIFY(calendar.Read(text));
        QCOMPARE(calendar.EventCount(), 1);
        calendar.SetName(QStringLiteral("Sitemarq"));
        QCOMPARE(calendar.WriteExpiry(QStringLiteral("http://example.com"), QDate(2030, 8, 13), 1, kNow),
                 ExpiryCalendar::Change::Added);
        const QByteArray written = calendar.Text();
        // One line feed anywhere is enough for added lines to end in carriage return and line
        // feed, even in a file that has line feeds alone. Only the row with nothing but carriage
        // returns expects a lone one.
        const QByteArray lineEnd = text.contains('\n') ? "\r\n" : "\r";
        const QByteArray name = "X-WR-CALNAME:Sitemarq" + lineEnd;
        QVERIFY(written.contains(name));
        const QByteArray rest = QByteArray(written).remove(written.indexOf(name), name.size());
        // Everything before the calendar's end is compared with the input, so the byte order mark
        // and the original line ends have to survive as well.
        QVERIFY(rest.startsWith(text.left(text.indexOf("END:VCALENDAR"))));
        if (!text.contains('\n'))
            QVERIFY(!written.contains('\n'));

        // The text is put through CalendarLines::ForLibical before it is parsed, because it may
        // hold a byte order mark or carriage returns alone, unlike the text in the other tests.
        QCOMPARE(Parsed(CalendarLines::ForLibical(written)).events().size(), 2);

        // The round trip: the calendar's own output is read by a fresh object, which has to find
        // the name and both events and, given a later time, write nothing new.
        ExpiryCalendar again;
        QVERIFY(again.Read(written));
        QCOMPARE(again.EventCount(), 2);
        QCOMPARE(again.Name(), QStringLiteral("Sitemarq"));
        QCOMPARE(again.WriteExpiry(QStringLiteral("http://example.com"), QDate(2030, 8, 13), 1, kNow.addDays(1)),
                 ExpiryCalendar::Change::None);
        QVERIFY(!again.Changed());
        QCOMPARE(again.Text(), written);
    }

    // iCalendar requires both PRODID and VERSION. Reading fills them in and by itself marks the
    // calendar as changed, without a write of an event; the second reading finds them and so
    // settles.
    void read_aCalendarWithoutProductId_isGivenOne()
    {
        ExpiryCalendar calendar;
        QVERIFY(calendar.Read("BEGIN:VCALENDAR\r\nX-WR-CALNAME:Sitemarq\r\nEND:VCALENDAR\r\n"));
        QVERIFY(calendar.Text().contains("\r\nPRODID:"));
        QVERIFY(calendar.Text().contains("\r\nVERSION:2.0\r\n"));
        QVERIFY(calendar.Changed());
        ExpiryCalendar again;
        QVERIFY(again.Read(calendar.Text()));
        QVERIFY(!again.Changed());
    }

    // A component ends where libical ends it: at a line named BEGIN or END before its colon or
    // semicolon, whatever follows; a line without either is no boundary. The calendar's events
    // therefore stay inside it, and each event found is one libical reads.
    void componentBoundaries_areCountedAsLibicalCountsThem_data()
    {
        // Each row is one foreign event with unusual boundary lines, placed in an otherwise plain
        // calendar.
        QTest::addColumn<QByteArray>("foreign");
        // Without a colon or semicolon the line opens nothing. Counted as a boundary, it would
        // leave one level open and the calendar would seem unfinished.
        QTest::newRow("BEGIN alone") << QByteArray("BEGIN:VEVENT\r\nUID:f\r\nBEGIN\r\nSUMMARY:Dentist\r\nEND:VEVENT\r\n");
        QTest::newRow("END alone") << QByteArray("BEGIN:VEVENT\r\nUID:f\r\nEND\r\nSUMMARY:Dentist\r\nEND:VEVENT\r\n");
        QTest::newRow("END and blanks before the colon")
            << QByteArray("BEGIN:VEVENT\r\nUID:f\r\nSUMMARY:Dentist\r\nEND :VEVENT\r\n");
        // These do count although they name no component: the depth goes from 1 to 2 at the empty
        // BEGIN and back to 1 at the empty END, so the title after them still belongs to the
        // event.
        QTest::newRow("empty BEGIN and END") << QByteArray("BEGIN:VEVENT\r\nUID:f\r\nBEGIN:\r\nX-A:1\r\nEND:\r\n"
                                                           "SUMMARY:Dentist\r\nEND:VEVENT\r\n");
        // The name after END is not compared with the one that was opened, so this line closes the
        // event.
        QTest::newRow("END of another name")
            << QByteArray("BEGIN:VEVENT\r\nUID:f\r\nSUMMARY:Dentist\r\nEND:VTODO\r\n");
        QTest::newRow("a kind libical reads from the start of the name")
            << QByteArray("BEGIN:VEVENTUAL\r\nUID:f\r\nSUMMARY:Dentist\r\nEND:VEVENTUAL\r\n");
        // Names match in any letter case and may carry parameters, and the nested alarm has to be
        // closed before the event is.
        QTest::newRow("small letters, a parameter")
            << QByteArray("begin:vevent\r\nUID:f\r\nbegin;x-a=1:valarm\r\naction:display\r\nend;x=2:valarm\r\n"
                          "summary:Dentist\r\nend:vevent\r\n");
    }
    // A wrong depth would put the new event inside the foreign one or behind the calendar's end. A
    // root that is still a calendar with two events directly under it rules out both.
    void componentBoundaries_areCountedAsLibicalCountsThem()
    {
        QFETCH(QByteArray, foreign);
        const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Another Program//EN\r\n" + foreign
                                + "END:VCALENDAR\r\n";
        ExpiryCalendar calendar;
        QVERIFY(calendar.Read(text));
        QCOMPARE(calendar.EventCount(), 1);
        QCOMPARE(calendar.WriteExpiry(QStringLiteral("http://example.com"), QDate(2030, 8, 13), 1, kNow),
                 ExpiryCalendar::Change::Added);
        const QByteArray written = calendar.Text();
        QVERIFY(written.contains(foreign));
        Parsed parsed(written);
        QVERIFY(parsed.root());
        QCOMPARE(icalcomponent_isa(parsed.root()), ICAL_VCALENDAR_COMPONENT);
        QCOMPARE(parsed.events().size(), 2);
        QVERIFY(parsed.event(QStringLiteral("http://example.com expiring")));
        QVERIFY(parsed.event(QStringLiteral("Dentist")));
    }

    // A property the calendar sets replaces every copy of it, so that the checks, which read the
    // first, see the only one; the next sync then finds the event as it wants it.
    void repeatedProperties_areWrittenOnce_andThenLeftAlone_data()
    {
        // The extra copy stands once after and once before the right one. If only the first were
        // compared, a wrong second copy would pass as no change; if only the first were replaced,
        // the other would remain.
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::newRow("a second title") << QByteArray("SUMMARY:http://example.com expiring\r\n")
                                        << QByteArray("SUMMARY:http://example.com expiring\r\nSUMMARY:renew it\r\n");
        QTest::newRow("another title first") << QByteArray("SUMMARY:http://example.com expiring\r\n")
                                             << QByteArray("SUMMARY:renew it\r\nSUMMARY:http://example.com expiring\r\n");
        QTest::newRow("a second start") << QByteArray("DTSTART;VALUE=DATE:20300813\r\n")
                                        << QByteArray("DTSTART;VALUE=DATE:20300813\r\nDTSTART;VALUE=DATE:20300101\r\n");
        QTest::newRow("another start first") << QByteArray("DTSTART;VALUE=DATE:20300813\r\n")
                                             << QByteArray("DTSTART:20300101\r\nDTSTART;VALUE=DATE:20300813\r\n");
        QTest::newRow("a second end") << QByteArray("DTEND;VALUE=DATE:20300814\r\n")
                                      << QByteArray("DTEND;VALUE=DATE:20300814\r\nDTEND;VALUE=DATE:20300901\r\n");
        // Several repeats at once, and placed behind SEQUENCE, so the copies need not stand next
        // to each other to be found.
        QTest::newRow("a second sequence and stamp")
            << QByteArray("SEQUENCE:0\r\n") << QByteArray("SEQUENCE:0\r\nSEQUENCE:7\r\nDTSTAMP:20200101T000000Z\r\n"
                                                          "DTSTART:20300101\r\n");
    }
    void repeatedProperties_areWrittenOnce_andThenLeftAlone()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        const QByteArray text = writtenEventWith(from, to);
        QVERIFY(!text.isEmpty());

        ExpiryCalendar calendar;
        QVERIFY(calendar.Read(text));
        QCOMPARE(calendar.WriteExpiry(QStringLiteral("http://example.com"), QDate(2030, 8, 13), 1, kNow.addDays(1)),
                 ExpiryCalendar::Change::Updated);
        QCOMPARE(calendar.EventCount(), 1);
        const QByteArray written = calendar.Text();
        Parsed parsed(written);
        QCOMPARE(parsed.events().size(), 1);
        icalcomponent *event = parsed.events().first();
        // The parsed event is counted per property, because libical's getters return the first
        // copy and would hide a second.
        for (const icalproperty_kind kind : {ICAL_SUMMARY_PROPERTY, ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY,
                                             ICAL_SEQUENCE_PROPERTY, ICAL_DTSTAMP_PROPERTY})
            QCOMPARE(icalcomponent_count_properties(event, kind), 1);
        QCOMPARE(QString::fromUtf8(icalcomponent_get_summary(event)), QStringLiteral("http://example.com expiring"));
        QCOMPARE(startOf(event), QDate(2030, 8, 13));
        QCOMPARE(endOf(event), QDate(2030, 8, 14));

        ExpiryCalendar next;
        QVERIFY(next.Read(written));
        // The second domain resembles the stray title "renew it" but does not equal it once the
        // calendar's wording is added, so it has to get an event of its own. That makes the two
        // events counted below.
        for (const char *name : {"http://example.com", "http://renew.it"})
            next.WriteExpiry(QString::fromLatin1(name), QDate(2030, 8, 13), 1, kNow.addDays(2));
        QCOMPARE(next.EventCount(), 2);
        // A third object reads what the second one wrote. The result shows that adding the other
        // event did not disturb the first.
        ExpiryCalendar third;
        QVERIFY(third.Read(next.Text()));
        QCOMPARE(third.WriteExpiry(QStringLiteral("http://example.com"), QDate(2030, 8, 13), 1, kNow.addDays(3)),
                 ExpiryCalendar::Change::None);
        QVERIFY(!third.Changed());
    }

    // A changed event keeps its other lines as they were, those libical cannot read among them.
    void changedEvent_keepsItsOtherLines()
    {
        // Using the UID the calendar itself would give lets the event be found although its title
        // is just "old".
        const QByteArray uid = ExpiryCalendar::EventUid(QStringLiteral("http://example.com")).toUtf8();
        // The first line has a colon inside a quoted parameter, which must not be taken for the
        // start of the value; the second has no name at all. Both have to come through the
        // rewrite.
        const QByteArray kept = "X-OWN;X-P=\"a:b\":kept as it is\r\nno name at all\r\nATTENDEE:mailto:a@b.example\r\n";
        ExpiryCalendar calendar;
        QVERIFY(calendar.Read("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Another Program//EN\r\nBEGIN:VEVENT\r\nUID:"
                              + uid + "\r\n" + kept
                              + "SUMMARY:old\r\nDTSTART;VALUE=DATE:20300101\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
        QCOMPARE(calendar.WriteExpiry(QStringLiteral("http://example.com"), QDate(2030, 8, 13), 0, kNow),
                 ExpiryCalendar::Change::Updated);
        const QByteArray written = calendar.Text();
        // Looked for together with the UID line before them, so the lines must also keep their
        // place and order.
        QVERIFY2(written.contains("UID:" + uid + "\r\n" + kept), written.constData());
        QVERIFY(!written.contains("X-LIC-ERROR"));
        // The temporary Parsed lives until the whole expression is done, so the event is still
        // valid inside startOf. A pointer kept beyond this line would not be.
        QCOMPARE(startOf(Parsed(written).events().first()), QDate(2030, 8, 13));
    }

    // ---- A run ----

    void run_writesOneEventPerDatedDomain_andAgainTheSameBytes()
    {
        // The file exists before the first sync while no identifier is stored, so the run has to
        // take over a calendar that another program made.
        writeFile(calendarFile(), kForeignCalendar);
        const CalendarSyncResult first = syncOnce();
        QCOMPARE(first.outcome, CalendarSyncResult::Completed);
        QCOMPARE(first.Domains, 4);
        // Domains without a readable date count as handled too: 4 handled, but 2 added.
        QCOMPARE(first.Handled, 4);
        QCOMPARE(first.Added, 2);
        QCOMPARE(first.CalendarFile, calendarFile());
        const QByteArray written = readFile(calendarFile());

        Parsed parsed(written);
        QVERIFY(parsed.root());
        // The dentist's event and the two dated domains. The empty date and "soon" give no event.
        QCOMPARE(parsed.events().size(), 3);
        QCOMPARE(startOf(parsed.event(QStringLiteral("http://example.com expiring"))), QDate(2030, 8, 13));
        // This domain's date is stored with a time, 2026-01-31 00:00:00, and still has to give an
        // all-day event on that day.
        QCOMPARE(startOf(parsed.event(QStringLiteral("http://other.org expiring"))), QDate(2026, 1, 31));
        QCOMPARE(alarmsOf(parsed.event(QStringLiteral("http://other.org expiring"))), QStringList{"DISPLAY -P3D"});
        // The other program's event and time zone are still there.
        icalcomponent *dentist = parsed.event(QStringLiteral("Dentist"));
        QVERIFY(dentist);
        QCOMPARE(QString::fromUtf8(icalcomponent_get_uid(dentist)), QString("dentist-1@another.example"));
        QVERIFY(written.contains("DTSTART;TZID=Europe/Berlin:20240610T090000"));
        QVERIFY(icalcomponent_get_first_component(parsed.root(), ICAL_VTIMEZONE_COMPONENT));
        QCOMPARE(QString::fromUtf8(Preferences::instance().Value(PreferenceKeys::kUid)), first.Identifier);

        // Three days later nothing about the domains has changed, so the second run has to leave
        // every byte as it was.
        Clock::SetTestTime(kNow.addDays(3));
        const CalendarSyncResult second = syncOnce();
        QCOMPARE(second.Added + second.Updated, 0);
        QCOMPARE(second.Identifier, first.Identifier);
        QCOMPARE(readFile(calendarFile()), written);
    }

    // Names that differ only in letter case share one event (its UID follows the name in any
    // case): the first of them writes it, and a second run finds it as the first wants it.
    void run_namesDifferingInLetterCase_shareOneEvent_andASecondRunChangesNothing()
    {
        // Together with the first domain from init this makes three rows for one event, with dates
        // in 2030, 2031 and 2032. If each row wrote in turn, the event would move twice in every
        // run and never settle.
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName, Expiring) VALUES "
                               "(5, 'HTTP://EXAMPLE.COM', '2031-01-01'), (6, 'http://example.com', '2032-02-02')"));
        const CalendarSyncResult first = syncOnce();
        QCOMPARE(first.Added, 2);
        QCOMPARE(first.Updated, 0);
        const QByteArray written = readFile(calendarFile());
        Parsed parsed(written);
        QCOMPARE(parsed.events().size(), 2);
        QCOMPARE(startOf(parsed.event(QStringLiteral("http://example.com expiring"))), QDate(2030, 8, 13));

        const CalendarSyncResult second = syncOnce();
        QCOMPARE(second.Added + second.Updated, 0);
        QCOMPARE(readFile(calendarFile()), written);
    }

    // A library older than the name rule may hold names with control characters or blanks at
    // their start. libical leaves some out of what it writes (a carriage return, a form feed, a
    // backspace) and does not read back blanks at a title's start; the rest it writes as they are.
    // The first run writes one event for the name; the second finds it and changes nothing.
    void run_nameWithControlCharacters_settlesAfterOneRun_data()
    {
        // The first column is the name as the library holds it, the second the title as libical
        // reads it back from the file.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        const QString plain = QStringLiteral("http://ab.example expiring");
        QTest::newRow("carriage return") << "http://a\rb.example" << plain;
        QTest::newRow("form feed") << "http://a\fb.example" << plain;
        QTest::newRow("backspace") << "http://a\bb.example" << plain;
        QTest::newRow("carriage return at the end") << "http://ab.example\r" << plain;
        // The carriage return is left out but the line feed stays, so here the title is not the
        // plain one.
        QTest::newRow("carriage return and line feed") << "http://a\r\nb.example" << "http://a\nb.example expiring";
        // The literal is split because b is a hexadecimal digit: in one piece, \x01b would be read
        // as a single character and the name would lose its letter.
        QTest::newRow("start of heading") << "http://a\x01" "b.example" << "http://a\x01" "b.example expiring";
        QTest::newRow("unit separator") << "http://a\x1f" "b.example" << "http://a\x1f" "b.example expiring";
        QTest::newRow("tab and vertical tab") << "http://a\t\vb.example" << "http://a\t\vb.example expiring";
        QTest::newRow("delete") << "http://a\x7f" "b.example" << "http://a\x7f" "b.example expiring";
        QTest::newRow("C1 controls") << QString::fromUtf8("http://a\u0080\u0085\u009f" "b.example")
                                     << QString::fromUtf8("http://a\u0080\u0085\u009f" "b.example expiring");
        QTest::newRow("blank at the start") << " http://ab.example" << plain;
        QTest::newRow("form feed and tab at the start") << "\f\thttp://ab.example" << plain;
        // Comma and semicolon are escaped in the file and come back as they were; only the
        // carriage return is lost.
        QTest::newRow("carriage return, comma and semicolon")
            << "http://a\r,b;c.example" << "http://a,b;c.example expiring";
    }
    void run_nameWithControlCharacters_settlesAfterOneRun()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        // The name is bound as a value, so its control characters reach the library unchanged. The
        // date is a leap day, which has to survive as such.
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName, Expiring) VALUES (5, ?, '2028-02-29')"),
                {name});
        // With a message and a sound, the alarms are compared on the second run as well as the
        // title, so they too have to match what was written.
        const CalendarSyncResult first = syncOnce(ExpiryCalendar::kMessageWithSound);
        QCOMPARE(first.outcome, CalendarSyncResult::Completed);
        // The two dated domains from init and this one.
        QCOMPARE(first.Added, 3);
        const QByteArray written = readFile(calendarFile());
        Parsed parsed(written);
        QCOMPARE(parsed.events().size(), 3);
        icalcomponent *event = parsed.event(title);
        QVERIFY2(event, written.constData());
        QCOMPARE(startOf(event), QDate(2028, 2, 29));

        Clock::SetTestTime(kNow.addDays(1));
        const CalendarSyncResult second = syncOnce(ExpiryCalendar::kMessageWithSound);
        QCOMPARE(second.Added, 0);
        QCOMPARE(second.Updated, 0);
        QCOMPARE(readFile(calendarFile()), written);
    }

    // An event another program wrote with a control character in its title, in other letters, is
    // found by its title; the title is written as libical writes it, and the next run finds the
    // event again by that title instead of adding a second one.
    void run_eventFoundByATitleWithAControlCharacter_isFoundAgain_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("carriage return") << "http://a\rb.example";
        QTest::newRow("form feed") << "http://a\fb.example";
        QTest::newRow("backspace") << "http://a\bb.example";
    }
    void run_eventFoundByATitleWithAControlCharacter_isFoundAgain()
    {
        QFETCH(QString, name);
        // Removes the rows from init, so the counts below speak of this one domain.
        execute(QStringLiteral("DELETE FROM domains"));
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName, Expiring) VALUES (1, ?, '2028-02-29')"),
                {name});
        // The title is the calendar's own wording in capitals, with the control character left in.
        // The UID is a foreign one, so only the title can lead to the event.
        writeFile(calendarFile(), "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Another Program//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:by-hand\r\nDTSTAMP:20240101T000000Z\r\n"
                                  "DTSTART;VALUE=DATE:20280101\r\nSUMMARY:"
                                      + (name + QStringLiteral(" expiring")).toUpper().toUtf8()
                                      + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        // A title read as libical reads it: the control character stays inside the line.
        QCOMPARE(Parsed(readFile(calendarFile())).events().size(), 1);

        const CalendarSyncResult first = syncOnce();
        // Nothing added and one updated: the event was recognised despite its letters and its
        // control character. The UID checked below confirms that it is the same event.
        QCOMPARE(first.Added, 0);
        QCOMPARE(first.Updated, 1);
        const QByteArray written = readFile(calendarFile());
        Parsed parsed(written);
        QCOMPARE(parsed.events().size(), 1);
        QCOMPARE(QByteArray(icalcomponent_get_uid(parsed.events().first())), QByteArray("by-hand"));
        QCOMPARE(startOf(parsed.events().first()), QDate(2028, 2, 29));

        Clock::SetTestTime(kNow.addDays(1));
        const CalendarSyncResult second = syncOnce();
        QCOMPARE(second.Added + second.Updated, 0);
        QCOMPARE(readFile(calendarFile()), written);
    }

    // Unlike syncOnce, this starts the thread, so the run works on a connection of its own thread
    // and reports through signals.
    void run_writesFromItsOwnThread_andReportsProgress()
    {
        // Stored before the settings are taken, as the thread is given them when it is made.
        Preferences::instance().SetValue(PreferenceKeys::kAlarmType, 2);
        ThreadSyncCal sync(CalendarSyncSettings::Current());
        // Both spies are connected before start(), so the first report cannot slip by.
        QSignalSpy progress(&sync, &ThreadSyncCal::Progress);
        QSignalSpy finished(&sync, &ThreadSyncCal::Finished);
        sync.start();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().value<CalendarSyncResult>().outcome, CalendarSyncResult::Completed);
        // The first report comes before any domain is done, the last after all four; those without
        // a date count towards the total.
        QCOMPARE(progress.first(), (QVariantList{0, 4}));
        QCOMPARE(progress.last(), (QVariantList{4, 4}));
        Parsed parsed(readFile(calendarFile()));
        QCOMPARE(alarmsOf(parsed.event(QStringLiteral("http://example.com expiring"))),
                 (QStringList{"DISPLAY -P3D", "AUDIO -P3D"}));
    }

    void run_stopped_beforeAnyDomain_writesNoEvent()
    {
        ThreadSyncCal sync(CalendarSyncSettings::Current());
        // The stop is asked for before the run begins, and the run has to honour it instead of
        // starting afresh.
        sync.DoStop();
        const CalendarSyncResult result = sync.SynciCal();
        QCOMPARE(result.outcome, CalendarSyncResult::Stopped);
        QCOMPARE(result.Handled, 0);
        QCOMPARE(Parsed(readFile(calendarFile())).events().size(), 0);
    }

    void run_onAFileThatIsNoCalendar_leavesItAlone_data()
    {
        // The second column is the part of the message that tells the user why. Each of the two
        // reasons has its own words.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("why");
        QTest::newRow("not a calendar") << QByteArray("my shopping list\n") << "is not an iCalendar calendar";
        QTest::newRow("cut short") << kForeignCalendar.left(kForeignCalendar.indexOf("SUMMARY")) << "has no END:VCALENDAR";
    }
    void run_onAFileThatIsNoCalendar_leavesItAlone()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, why);
        writeFile(calendarFile(), text);
        const CalendarSyncResult result = syncOnce();
        QCOMPARE(result.outcome, CalendarSyncResult::Failed);
        // The message has to name the file, since the user can only mend or move it by knowing
        // where it is.
        QVERIFY(result.Message.contains(calendarFile()));
        QVERIFY2(result.Message.contains(why), qPrintable(result.Message));
        QCOMPARE(readFile(calendarFile()), text);
    }

    // After the rename there is no file under the new name, so the stored identifier is what ties
    // the old calendar to it. The events move over and the old file goes, or both calendars would
    // show the same dates.
    void run_renamedCalendar_takesItsEventsToTheNewName()
    {
        syncOnce();
        const QString identifier = QString::fromUtf8(Preferences::instance().Value(PreferenceKeys::kUid));
        Preferences::instance().SetValue(PreferenceKeys::kCalendarName, QStringLiteral("Domains: renewals"));
        const CalendarSyncResult result = syncOnce();
        QCOMPARE(result.outcome, CalendarSyncResult::Completed);
        QCOMPARE(result.Identifier, identifier);
        QVERIFY(!QFile::exists(calendarFile()));
        const QByteArray text = readFile(calendarFile(QStringLiteral("Domains: renewals")));
        QVERIFY(text.contains("X-WR-CALNAME:Domains: renewals"));
        // Two events, as before: they were carried over and recognised, not added once more.
        QCOMPARE(Parsed(text).events().size(), 2);
    }

    void fileNameFor_keepsTheFileInItsFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "Sitemarq" << "Sitemarq.ics";
        // The slashes become hyphens, giving "..-..-.bashrc", and the dots at the start are
        // dropped. Without separators the name cannot lead out of the calendars folder.
        QTest::newRow("separators") << "../../.bashrc" << "-..-.bashrc.ics";
        // The dot at the start goes because it would make the file a hidden one.
        QTest::newRow("hidden") << ".calendar" << "calendar.ics";
        QTest::newRow("control characters") << "a\nb\tc" << "a-b-c.ics";
        // A name of blanks alone leaves nothing to use, so the default name takes its place.
        QTest::newRow("empty") << "  " << "Sitemarq.ics";
    }

    void fileNameFor_keepsTheFileInItsFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(CalendarSyncSettings::FileNameFor(name), file);
    }

    // ---- The start command and its window ----

    void window_showsTheProgress_anEmptyLibraryAsAnEmptyBar()
    {
        WNDiCalSync *window = WNDiCalSync::instance();
        QCOMPARE(WNDiCalSync::instance(), window);
        // A library without domains reports 0 of 0. A QProgressBar whose minimum and maximum are
        // both 0 shows a moving busy indicator, so the maximum has to stay above 0.
        window->SetProgress(0, 0);
        QCOMPARE(window->ProgressBar1->value(), 0);
        QVERIFY(window->ProgressBar1->maximum() > 0);
        window->SetProgress(3, 10);
        window->show();
        // Positions are read only once the window is on screen, when its layout has been applied.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->ProgressBar1->mapTo(window, QPoint(0, 0)), QPoint(37, 116));
        RenderProbe::Render(*window, QStringLiteral("WNDiCalSync"));
    }

    void syncWithiCal_completed_recordsTheSync_andClosesTheWindow()
    {
        QWidget parent;
        iCal::SyncWithiCal(&parent);
        // The QPointer turns null when the window is deleted, which lets the test watch it close
        // without touching freed memory.
        const QPointer<WNDiCalSync> window = WNDiCalSync::Current();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->size(), WNDiCalSync::kSize);
        // The run is in another thread, so the check is repeated while events are processed, until
        // the date is there.
        QTRY_COMPARE(Preferences::instance().Value(PreferenceKeys::kLastIcalSync), Clock::TotalSeconds(kNow));
        QVERIFY(!Preferences::instance().Value(PreferenceKeys::kUid).isEmpty());
        // The window may already be gone at this moment, in which case there is nothing to check
        // and 4 is compared with itself. If it still exists, its bar has to stand at the full
        // count.
        QCOMPARE(window ? window->ProgressBar1->value() : 4, 4);
        QTRY_VERIFY(!window);
        // A completed sync closes its window and raises no message; only failed and stopped runs
        // speak up.
        QVERIFY(mBed->presenter.messages.isEmpty());
        // The settings reached the file.
        QVERIFY(readFile(Preferences::GetPreferencesFile().NativePath()).contains("Last_Ical_Sync"));
    }

    void syncWithiCal_libraryUnreadable_saysSo_andRecordsNothing()
    {
        // With the table renamed the library still opens, but the query for the domains fails.
        execute(QStringLiteral("ALTER TABLE domains RENAME TO gone"));
        iCal::SyncWithiCal(nullptr);
        QTRY_COMPARE(mBed->presenter.messages.size(), 1);
        QCOMPARE(mBed->presenter.messages.first().message, QString("iCal syncing could not be completed"));
        QVERIFY(mBed->presenter.messages.first().explanation.startsWith("The domains could not be read from the library"));
        QCOMPARE(Preferences::instance().Value(PreferenceKeys::kLastIcalSync), 0.0);
        // The failure must not leave an empty calendar behind in the calendars folder.
        QVERIFY(!QFile::exists(calendarFile()));
        // The window stays until Cancel.
        QVERIFY(WNDiCalSync::Current());
        WNDiCalSync::Current()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(WNDiCalSync::Current()));
        QTest::keyClick(WNDiCalSync::Current(), Qt::Key_Escape);
        QTRY_VERIFY(!WNDiCalSync::Current());
    }

    // A read of the domains that fails part-way, after the events of some domains could have been
    // written, fails the run: the calendar file, its identifier and the date of the last sync stay
    // as they were, and the user is told.
    void syncWithiCal_libraryReadFailsPartWay_changesNothing_andSaysSo_data()
    {
        // The limits let the reading break off at different depths, from early in the run to well
        // into the rows.
        QTest::addColumn<int>("readablePages");
        QTest::newRow("after 8 reads") << 8;
        QTest::newRow("after 20 reads") << 20;
        QTest::newRow("after 40 reads") << 40;
    }
    void syncWithiCal_libraryReadFailsPartWay_changesNothing_andSaysSo()
    {
        QFETCH(int, readablePages);
        // Makes the table large enough for the limits to bite: 3000 rows of some 130 bytes are
        // about 400 kB, around a hundred pages at SQLite's default of 4096 bytes, so even 40 reads
        // end before the last row.
        execute(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000) "
                               "INSERT INTO domains (domainName, Expiring, Notes) SELECT printf('http://d%04d.example', x), "
                               "date('2030-01-01', '+' || (x % 900) || ' days'), printf('%.100c', '*') FROM n"));
        writeFile(calendarFile(), kForeignCalendar);
        // Values that are neither empty nor 0, so that resetting them would be noticed just as
        // much as overwriting them.
        Preferences::instance().SetValue(PreferenceKeys::kUid, QByteArray("calendar-before"));
        Preferences::instance().SetValue(PreferenceKeys::kLastIcalSync, 123.0);

        // Set only after the rows are written, because preparing them reads the library too.
        FailingLibrary::SetReadablePages(readablePages);
        iCal::SyncWithiCal(nullptr);
        // The message is the sign that the run has ended, so the limit may be lifted right after
        // it.
        QTRY_COMPARE(mBed->presenter.messages.size(), 1);
        FailingLibrary::SetReadablePages(-1);

        QCOMPARE(mBed->presenter.messages.first().message, QString("iCal syncing could not be completed"));
        const QString explanation = mBed->presenter.messages.first().explanation;
        QVERIFY2(explanation.startsWith("The domains could not be read from the library: the disk could not be read"),
                 qPrintable(explanation));
        QCOMPARE(readFile(calendarFile()), kForeignCalendar);
        QCOMPARE(Preferences::instance().Value(PreferenceKeys::kUid), QByteArray("calendar-before"));
        QCOMPARE(Preferences::instance().Value(PreferenceKeys::kLastIcalSync), 123.0);
        QVERIFY(WNDiCalSync::Current());
    }

    // Another program holding the library (the sqlite3 shell's BEGIN EXCLUSIVE) is said in the
    // words the library uses for it, not SQLite's own; nothing changes.
    void syncWithiCal_libraryHeldByAnotherProgram_saysSoInPlainWords()
    {
        writeFile(calendarFile(), kForeignCalendar);
        Preferences::instance().SetValue(PreferenceKeys::kLastIcalSync, 123.0);
        {
            // Holds the library for the length of this block. The message has to arrive while it
            // is held, and the library is free again before the checks below.
            FailingLibrary::OtherWriterOfFile other(mBed->libraryFile());
            iCal::SyncWithiCal(nullptr);
            QTRY_COMPARE(mBed->presenter.messages.size(), 1);
        }
        const QString explanation = mBed->presenter.messages.first().explanation;
        QVERIFY2(explanation.startsWith("The library could not be opened: another program is using it."),
                 qPrintable(explanation));
        QCOMPARE(readFile(calendarFile()), kForeignCalendar);
        QCOMPARE(Preferences::instance().Value(PreferenceKeys::kLastIcalSync), 123.0);
    }

    // Cancel, Escape and the close box each stop the run: no event is written, the date of the
    // last sync stays, the user is told, and the window goes at once.
    void syncWithiCal_stoppedByTheUser_saysSo_andRecordsNoSyncDate_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("close box") << "close box";
        QTest::newRow("close()") << "close()";
    }
    void syncWithiCal_stoppedByTheUser_saysSo_andRecordsNoSyncDate()
    {
        QFETCH(QString, how);
        // Another program holds the library while the run starts, so the stop lands before the
        // first domain.
        sqlite3 *other = nullptr;
        // A plain second SQLite connection stands for the other program. It is opened by hand
        // because the moment of its release, further down, is part of the test.
        QCOMPARE(sqlite3_open(mBed->libraryFile().toUtf8().constData(), &other), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        // Returns while the run is still waiting for the library, so the window is there to be
        // closed.
        iCal::SyncWithiCal(nullptr);
        const QPointer<WNDiCalSync> window = WNDiCalSync::Current();
        QVERIFY(window && window->isVisible());
        if (how == "Cancel") {
            // The window's own button and the Escape key have to lead to the same end as closing
            // it, so all four ways share the checks below.
            window->PushButton1->click();
        } else if (how == "Escape") {
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
            QTest::keyClick(window, Qt::Key_Escape);
        } else if (how == "close box") {
            // As the window system closes it: a spontaneous close event through its native window.
            QVERIFY(QTest::qWaitForWindowExposed(window));
            // Goes through the native window, so Qt sees the close as coming from outside; the
            // last branch closes the widget from within the program instead.
            window->windowHandle()->close();
        } else {
            window->close();
        }
        // Checked while the library is still held: the window has to go at once and not wait for
        // the run to notice the stop.
        QTRY_VERIFY(!window);
        QVERIFY(!WNDiCalSync::Current());
        // Only now can the run go on. It counts the four domains, sees the stop before the first
        // of them and reports "0 of 4".
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);

        QTRY_COMPARE(mBed->presenter.messages.size(), 1);
        QCOMPARE(mBed->presenter.messages.first().message, QString("The calendar sync was stopped."));
        QVERIFY(mBed->presenter.messages.first().explanation.startsWith("The expiry dates of 0 of 4 domains"));
        QCOMPARE(Preferences::instance().Value(PreferenceKeys::kLastIcalSync), 0.0);
        QCOMPARE(Parsed(readFile(calendarFile())).events().size(), 0);
        // The identifier is kept even for a stopped run, unlike the sync date, so the next sync
        // knows the calendar that this one began.
        QVERIFY(!Preferences::instance().Value(PreferenceKeys::kUid).isEmpty());
    }
};

// Supplies main with a QApplication, which the windows need. The moc file is included below
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestCalendarSync)
#include "TestCalendarSync.moc"
