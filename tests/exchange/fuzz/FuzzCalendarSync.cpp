// libFuzzer target: any bytes as the sync calendar's file, synchronised with a small library
// twice. The input's first line (the bytes before its first line feed) is also the name of one
// more domain of the library, so that names holding any bytes, control characters among them, meet
// the calendar as a library older than the name rule holds them. A file the sync refuses is left
// as it was; a file it takes is written so that libical reads one calendar holding the events the
// sync counted, each domain's event as the sync wants it; a second sync changes nothing; nothing is
// written beside the calendar file.
#include "exchange/CalendarLines.h"
#include "exchange/ExpiryCalendar.h"
#include "exchange/ThreadSyncCal.h"

#include "FuzzScratch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>

#include <libical/ical.h>
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// The library's domains: plain names, names whose titles libical must unescape, and two names
// that differ only in letter case (they share one event, the first name's).
const std::pair<const char *, const char *> kDomains[] = {
    {"http://example.com", "2030-08-13"},       {"HTTP://EXAMPLE.COM", "2031-01-01"},
    {"http://dentist.example", "2026-01-31"},   {"http://a,b;c\\d.example", "2027-02-28"},
    {"http://undated.example", ""},             {"http://renew.example", "2029-12-31 10:00:00"},
};
// The domain named by the input's first line comes after them; a longer line is cut.
constexpr qint64 kInputDomainId = 1000;
const char *const kInputDomainExpiring = "2028-02-29";
constexpr qsizetype kMaxInputNameBytes = 300;

struct Scratch {
    QDir dir;
    QString library;
    QString calendars;
    QString calendar;
};

Scratch &scratch()
{
    static Scratch *made = [] {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "FuzzCalendarSync";
            static char *argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
        auto *s = new Scratch;
        s->dir.setPath(FuzzScratchFolder());
        s->library = s->dir.filePath(QStringLiteral("library.sqlite"));
        s->calendars = s->dir.filePath(QStringLiteral("Calendars"));
        s->calendar = QDir(s->calendars).filePath(CalendarSyncSettings::FileNameFor(QStringLiteral("Sitemarq")));
        sqlite3 *db = nullptr;
        const char *create = "CREATE TABLE domains (domainId INTEGER PRIMARY KEY, domainName varchar, Expiring Date)";
        if (sqlite3_open(s->library.toUtf8().constData(), &db) != SQLITE_OK
            || sqlite3_exec(db, create, nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
        for (const auto &[name, expiring] : kDomains) {
            sqlite3_stmt *insert = nullptr;
            sqlite3_prepare_v2(db, "INSERT INTO domains (domainName, Expiring) VALUES (?, ?)", -1, &insert, nullptr);
            sqlite3_bind_text(insert, 1, name, -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 2, expiring, -1, SQLITE_STATIC);
            if (sqlite3_step(insert) != SQLITE_DONE)
                std::abort();
            sqlite3_finalize(insert);
        }
        sqlite3_close(db);
        return s;
    }();
    return *made;
}

void require(bool holds)
{
    if (!holds)
        std::abort();
}

// The input's first line as the name of the library's last domain, in place of the last input's.
void setInputDomain(const Scratch &s, const QByteArray &name)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *remove = nullptr;
    sqlite3_stmt *insert = nullptr;
    require(sqlite3_open(s.library.toUtf8().constData(), &db) == SQLITE_OK);
    sqlite3_prepare_v2(db, "DELETE FROM domains WHERE domainId = ?", -1, &remove, nullptr);
    sqlite3_bind_int64(remove, 1, kInputDomainId);
    require(sqlite3_step(remove) == SQLITE_DONE);
    sqlite3_finalize(remove);
    sqlite3_prepare_v2(db, "INSERT INTO domains (domainId, domainName, Expiring) VALUES (?, ?, ?)", -1, &insert,
                       nullptr);
    sqlite3_bind_int64(insert, 1, kInputDomainId);
    sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_STATIC);
    sqlite3_bind_text(insert, 3, kInputDomainExpiring, -1, SQLITE_STATIC);
    require(sqlite3_step(insert) == SQLITE_DONE);
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The calendar as libical reads the whole file: one VCALENDAR whose events are those the
// calendar counts, and the event of each dated domain titled and dated as the sync writes it.
// Names whose titles the calendar writes alike share the event of the first of them.
void checkAsLibicalReadsIt(const QByteArray &text, const QByteArray &inputName)
{
    ExpiryCalendar calendar;
    require(calendar.Read(text));
    const QByteArray forLibical = CalendarLines::ForLibical(text);
    icalcomponent *root = icalparser_parse_string(forLibical.constData());
    require(root && icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT);
    require(icalcomponent_count_components(root, ICAL_VEVENT_COMPONENT) == calendar.EventCount());
    const auto dateOf = [](const char *expiring) {
        return QDate::fromString(QString::fromLatin1(expiring).left(10), Qt::ISODate);
    };
    std::vector<std::pair<QString, QDate>> domains;
    for (const auto &[name, expiring] : kDomains)
        domains.emplace_back(QString::fromUtf8(name), dateOf(expiring));
    domains.emplace_back(QString::fromUtf8(inputName), dateOf(kInputDomainExpiring));
    QSet<QString> titles;
    for (const auto &[name, expiry] : domains) {
        const QString titleText = ExpiryCalendar::Title(name);
        if (!expiry.isValid() || titles.contains(titleText.toCaseFolded()))
            continue;
        titles.insert(titleText.toCaseFolded());
        const QByteArray title = titleText.toUtf8();
        bool found = false;
        for (icalcomponent *event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); event && !found;
             event = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
            const char *summary = icalcomponent_get_summary(event);
            if (!summary || title != summary)
                continue;
            const icaltimetype start = icalcomponent_get_dtstart(event);
            found = icalcomponent_count_properties(event, ICAL_SUMMARY_PROPERTY) == 1
                    && icalcomponent_count_properties(event, ICAL_DTSTART_PROPERTY) == 1 && start.is_date
                    && QDate(start.year, start.month, start.day) == expiry;
        }
        require(found);
    }
    icalcomponent_free(root);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Scratch &s = scratch();
    QDir(s.calendars).removeRecursively();
    QDir().mkpath(s.calendars);
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype lineFeed = input.indexOf('\n');
    const QByteArray inputName = input.left(qMin(lineFeed < 0 ? input.size() : lineFeed, kMaxInputNameBytes));
    setInputDomain(s, inputName);
    {
        QFile file(s.calendar);
        require(file.open(QIODevice::WriteOnly) && file.write(input) == input.size());
    }

    CalendarSyncSettings settings;
    settings.LibraryFile = s.library;
    settings.CalendarsFolder = s.calendars;
    settings.CalendarName = QStringLiteral("Sitemarq");
    settings.AlarmType = int(size % 3);
    settings.Now = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC);
    ThreadSyncCal first(settings);
    const CalendarSyncResult once = first.SynciCal();
    require(QDir(s.calendars).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
            == QStringList{QFileInfo(s.calendar).fileName()});
    if (once.outcome != CalendarSyncResult::Completed) {
        require(once.outcome == CalendarSyncResult::Failed && !once.Message.isEmpty());
        require(contents(s.calendar) == input);
        return 0;
    }
    const QByteArray written = contents(s.calendar);
    checkAsLibicalReadsIt(written, inputName);

    settings.Identifier = once.Identifier;
    settings.Now = settings.Now.addDays(1);
    ThreadSyncCal second(settings);
    const CalendarSyncResult again = second.SynciCal();
    require(again.outcome == CalendarSyncResult::Completed && again.Added == 0 && again.Updated == 0);
    require(again.Identifier == once.Identifier);
    require(contents(s.calendar) == written);
    return 0;
}
