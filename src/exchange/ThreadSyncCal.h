#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QThread>

#include <atomic>

// What one calendar synchronisation needs, read on the main thread before the run starts.
struct CalendarSyncSettings {
    // The library file, read through a connection of the run's own.
    QString LibraryFile;
    // The folder of the calendar files.
    QString CalendarsFolder;
    // "CalendarName": the sync calendar's name, and the name of its file.
    QString CalendarName;
    // "uid": the sync calendar's identifier; empty before the first run.
    QString Identifier;
    // "Alarm_Type".
    int AlarmType = 0;
    // Stamps the events the run adds or changes.
    QDateTime Now;

    // From the preferences and the open library.
    static CalendarSyncSettings Current();
    // $XDG_DATA_HOME/Sitemarq/Calendars.
    static QString DefaultCalendarsFolder();
    // "<name>.ics", with what a file name cannot hold replaced.
    static QString FileNameFor(const QString &calendarName);
};

// How a run ended.
struct CalendarSyncResult {
    enum Outcome { Completed, Stopped, Failed };
    Outcome outcome = Failed;
    // The identifier of the calendar written; empty when none was.
    QString Identifier;
    QString CalendarFile;
    int Domains = 0;
    int Handled = 0;
    int Added = 0;
    int Updated = 0;
    // Why the run failed, for the user.
    QString Message;
};
Q_DECLARE_METATYPE(CalendarSyncResult)

// Writes the expiry date of every domain of the library into the sync calendar file: one all-day
// event per domain with an expiry date, with the alarm of "Alarm_Type", found again on the next
// run so that nothing is added twice; events of other programs in the file stay, and no event is
// ever deleted. The calendar is the file "<CalendarName>.ics" in the calendars folder; a calendar
// renamed in the settings keeps its file's events under the new name.
//
// A run is started with start() and works on its own thread and its own connection to the
// library; it reports through queued signals and never touches a window. Stop (DoStop, or the
// thread's interruption when the program quits) is checked before each domain; what was done by
// then is written. A read of the library that fails, at once or after some rows, fails the run
// before the calendar is touched.
class ThreadSyncCal : public QThread {
    Q_OBJECT
public:
    explicit ThreadSyncCal(const CalendarSyncSettings &settings, QObject *parent = nullptr);
    // Stops a run still going and waits for it.
    ~ThreadSyncCal() override;

    std::atomic<bool> Stop{false};

    void DoStop();
    // One complete run on the calling thread; the result is also sent as Finished.
    CalendarSyncResult SynciCal();

signals:
    // Domains handled so far of all the domains of the library.
    void Progress(int value, int maximum);
    void Finished(const CalendarSyncResult &result);

protected:
    void run() override;

private:
    bool stopRequested() const;
    CalendarSyncResult fail(CalendarSyncResult result, const QString &message);

    CalendarSyncSettings mSettings;
};
