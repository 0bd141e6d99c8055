#include "exchange/ThreadSyncCal.h"

#include "app/Clock.h"
#include "app/Folders.h"
#include "database/DBGlobals.h"
#include "database/LibraryErrors.h"
#include "database/SQLiteDatabase.h"
#include "exchange/ExpiryCalendar.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QUuid>

#include <utility>
#include <vector>

namespace {

const QString kDefaultCalendarName = QStringLiteral("Sitemarq");
const QString kCalendarExtension = QStringLiteral(".ics");
// Progress reaches the window at most this often, so a large library does not flood it.
constexpr qint64 kReportIntervalMs = 50;
constexpr int kMaxFileNameLength = 120;

// Expiry dates are stored as SQL dates ("2030-08-13", possibly with a time after them). Anything
// else has no date: a text that cannot be read never puts an event on some other day.
QDate expiryDate(const QString &stored)
{
    const QString text = stored.trimmed();
    if (text.size() < 10 || (text.size() > 10 && text.at(10) != QLatin1Char(' ') && text.at(10) != QLatin1Char('T')))
        return {};
    return QDate::fromString(text.left(10), Qt::ISODate);
}

// The calendar file in `folder` whose calendar has the identifier; empty when none has.
QString fileWithIdentifier(const QString &folder, const QString &identifier)
{
    const QByteArray wanted = identifier.toUtf8();
    QDirIterator files(folder, {QStringLiteral("*") + kCalendarExtension}, QDir::Files);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = file.readAll();
        ExpiryCalendar calendar;
        if (text.contains(wanted) && calendar.Read(text) && calendar.Identifier() == identifier)
            return path;
    }
    return {};
}

// The library's plain words for a failure where its code has them, SQLite's text otherwise.
QString plainReason(int code, const QString &sqliteText)
{
    const QString reason = LibraryErrors::Reason(code);
    return reason.isEmpty() ? sqliteText : reason;
}

QString unreadDomains(int code, const QString &sqliteText)
{
    return QStringLiteral("The domains could not be read from the library: ") + plainReason(code, sqliteText)
           + QStringLiteral(". The calendar was not changed.");
}

bool readCalendar(const QString &path, ExpiryCalendar &calendar, QByteArray &text, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("The calendar file \"") + path + QStringLiteral("\" could not be read: ")
                + file.errorString() + QLatin1Char('.');
        return false;
    }
    text = file.readAll();
    ExpiryCalendar::Problem problem = ExpiryCalendar::Problem::None;
    if (calendar.Read(text, &problem))
        return true;
    if (problem == ExpiryCalendar::Problem::Unfinished)
        error = QStringLiteral("The calendar in the file \"") + path
                + QStringLiteral("\" has no END:VCALENDAR line, as a file cut short has none, so the file was left as "
                                 "it is. Restore it from a copy, move it away or choose another calendar name in the "
                                 "Preferences.");
    else
        error = QStringLiteral("The file \"") + path
                + QStringLiteral("\" is not an iCalendar calendar, so it was left as it is. Move it away or choose "
                                 "another calendar name in the Preferences.");
    return false;
}

} // namespace

CalendarSyncSettings CalendarSyncSettings::Current()
{
    Preferences &preferences = Preferences::instance();
    CalendarSyncSettings settings;
    if (DBGlobals::MyDB)
        settings.LibraryFile = DBGlobals::MyDB->DataBaseFile.NativePath();
    settings.CalendarsFolder = DefaultCalendarsFolder();
    settings.CalendarName = preferences.Value(PreferenceKeys::kCalendarName).trimmed();
    if (settings.CalendarName.isEmpty())
        settings.CalendarName = kDefaultCalendarName;
    settings.Identifier = QString::fromUtf8(preferences.Value(PreferenceKeys::kUid));
    settings.AlarmType = preferences.Value(PreferenceKeys::kAlarmType);
    settings.Now = Clock::Now();
    return settings;
}

QString CalendarSyncSettings::DefaultCalendarsFolder()
{
    return Folders::ApplicationSupport().NativePath() + QStringLiteral("/Sitemarq/Calendars");
}

QString CalendarSyncSettings::FileNameFor(const QString &calendarName)
{
    // The name comes from the settings file: it may not lead out of the folder or hide the file.
    QString name;
    for (const QChar c : calendarName)
        name += c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control ? QChar('-') : c;
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    name = name.left(kMaxFileNameLength).trimmed();
    if (name.isEmpty())
        name = kDefaultCalendarName;
    return name + kCalendarExtension;
}

ThreadSyncCal::ThreadSyncCal(const CalendarSyncSettings &settings, QObject *parent)
    : QThread(parent)
    , mSettings(settings)
{
    setObjectName(QStringLiteral("ThreadSyncCal"));
}

ThreadSyncCal::~ThreadSyncCal()
{
    Stop = true;
    requestInterruption();
    wait();
}

void ThreadSyncCal::DoStop()
{
    Stop = true;
}

void ThreadSyncCal::run()
{
    SynciCal();
}

bool ThreadSyncCal::stopRequested() const
{
    return Stop || isInterruptionRequested();
}

CalendarSyncResult ThreadSyncCal::fail(CalendarSyncResult result, const QString &message)
{
    result.outcome = CalendarSyncResult::Failed;
    result.Message = message;
    emit Finished(result);
    return result;
}

CalendarSyncResult ThreadSyncCal::SynciCal()
{
    CalendarSyncResult result;

    // The domains, read at once through a connection of this run's own.
    std::vector<std::pair<QString, QString>> domains;
    {
        SQLiteDatabase library;
        library.DatabaseFile = FolderItem(mSettings.LibraryFile);
        if (mSettings.LibraryFile.isEmpty() || !library.Connect())
            return fail(result, QStringLiteral("The library could not be opened: ")
                                    + plainReason(library.ErrorCode(), library.ErrorMessage()) + QLatin1Char('.'));
        RecordSetRef rows = library.SQLSelectReadOnly(QStringLiteral("SELECT domainName, Expiring FROM domains"));
        if (!rows)
            return fail(result, unreadDomains(library.ErrorCode(), library.ErrorMessage()));
        for (; !rows->AtEnd(); rows->MoveNext())
            domains.emplace_back(rows->IdxField(1), rows->IdxField(2));
        // Rows that end in a failure are not all the domains: a calendar written from them would
        // pass for a complete sync.
        if (rows->ErrorCode() != 0)
            return fail(result, unreadDomains(rows->ErrorCode(), rows->ErrorMessage()));
    }

    // The sync calendar: the file of its name; else the file of a calendar renamed in the
    // settings since the last run, which moves to the new name; else a new calendar.
    const QString folder = mSettings.CalendarsFolder;
    if (!QDir().mkpath(folder))
        return fail(result, QStringLiteral("The calendar folder \"") + folder + QStringLiteral("\" could not be made."));
    const QString path = QDir(folder).filePath(CalendarSyncSettings::FileNameFor(mSettings.CalendarName));
    ExpiryCalendar calendar;
    QByteArray before;
    QString formerPath;
    QString error;
    if (QFile::exists(path)) {
        if (!readCalendar(path, calendar, before, error))
            return fail(result, error);
    } else if (!mSettings.Identifier.isEmpty()
               && !(formerPath = fileWithIdentifier(folder, mSettings.Identifier)).isEmpty()) {
        if (!readCalendar(formerPath, calendar, before, error))
            return fail(result, error);
        before.clear();
    } else {
        calendar.New(mSettings.CalendarName, QString());
    }
    if (calendar.Identifier().isEmpty())
        calendar.SetIdentifier(mSettings.Identifier.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces)
                                                              : mSettings.Identifier);
    calendar.SetName(mSettings.CalendarName);

    result.Domains = int(domains.size());
    emit Progress(0, result.Domains);
    QElapsedTimer sinceReport;
    sinceReport.start();
    bool stopped = false;
    // Names whose titles are written alike (they differ only in letter case, or in characters
    // libical leaves out) share one event; the first of them writes it, so a second run finds it
    // as this one left it.
    QSet<QString> written;
    for (const auto &[name, expiring] : domains) {
        if (stopRequested()) {
            stopped = true;
            break;
        }
        const QDate expiry = expiryDate(expiring);
        bool firstOfItsEvent = false;
        if (expiry.isValid()) {
            const QString title = ExpiryCalendar::Title(name).toCaseFolded();
            firstOfItsEvent = !written.contains(title);
            written.insert(title);
        }
        if (firstOfItsEvent) {
            switch (calendar.WriteExpiry(name, expiry, mSettings.AlarmType, mSettings.Now)) {
            case ExpiryCalendar::Change::Added: ++result.Added; break;
            case ExpiryCalendar::Change::Updated: ++result.Updated; break;
            case ExpiryCalendar::Change::None: break;
            }
        }
        ++result.Handled;
        if (result.Handled == result.Domains || sinceReport.elapsed() >= kReportIntervalMs) {
            emit Progress(result.Handled, result.Domains);
            sinceReport.restart();
        }
    }

    // Written whole or not at all; an unchanged calendar is left alone, so calendar programs
    // that watch the file do not read it again for nothing.
    const bool unchanged = !calendar.Changed() && formerPath.isEmpty() && !before.isEmpty();
    const QByteArray after = unchanged ? before : calendar.Text();
    if (after != before) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(after) != after.size() || !file.commit())
            return fail(result, QStringLiteral("The calendar file \"") + path + QStringLiteral("\" could not be written: ")
                                    + file.errorString() + QLatin1Char('.'));
        if (!formerPath.isEmpty())
            QFile::remove(formerPath);
    }
    result.Identifier = calendar.Identifier();
    result.CalendarFile = path;
    result.outcome = stopped ? CalendarSyncResult::Stopped : CalendarSyncResult::Completed;
    emit Finished(result);
    return result;
}
