#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>

typedef struct icalcomponent_impl icalcomponent;

// One iCalendar calendar that holds the library's expiry events, read from and written to text
// with libical. Every other component of the calendar (events of other programs, time zones, ...)
// is kept as it was. Each domain with an expiry date has one all-day event titled the domain name
// followed by " expiring"; an event is found again by its UID, which follows from the domain name,
// or else by its title (letter case ignored), so an event made by an earlier run, or by hand,
// is rewritten rather than made twice. Events are never deleted.
class ExpiryCalendar {
public:
    // "Alarm_Type": 1 a message, 2 a message with a sound; any other value adds no alarm and
    // leaves the alarms of an existing event as they are.
    enum AlarmType { kNoAlarm = 0, kMessage = 1, kMessageWithSound = 2 };
    // The alarms ring three days before the expiry date.
    static constexpr int kAlarmDaysBefore = 3;

    enum class Change { None, Added, Updated };

    ExpiryCalendar();
    ~ExpiryCalendar();
    ExpiryCalendar(const ExpiryCalendar &) = delete;
    ExpiryCalendar &operator=(const ExpiryCalendar &) = delete;

    // An empty calendar of that name and identifier.
    void New(const QString &name, const QString &identifier);
    // Reads an iCalendar text holding one calendar; an empty text is an empty calendar. False,
    // with `error`, when the text is anything else; the calendar is then empty.
    bool Read(const QByteArray &text, QString *error = nullptr);
    QByteArray Text() const;
    // Whether anything was added or changed since the calendar was read or made.
    bool Changed() const { return mChanged; }

    // The calendar's own name and identifier (X-WR-CALNAME, X-WR-RELCALID); empty when not set.
    QString Name() const;
    void SetName(const QString &name);
    QString Identifier() const;
    void SetIdentifier(const QString &identifier);

    // Writes the expiry event of the domain: adds it, or rewrites the found one where it differs
    // (title, dates, and with an alarm type of 1 or 2 its alarms). `now` stamps what changes.
    Change WriteExpiry(const QString &domainName, const QDate &expiry, int alarmType, const QDateTime &now);

    int EventCount() const;

    static QString Title(const QString &domainName);
    // The UID of the domain's event: the same for a name on every run and every machine.
    static QString EventUid(const QString &domainName);

private:
    void clear();
    void index(icalcomponent *event);
    QString xProperty(const char *name) const;
    void setXProperty(const char *name, const QString &value);

    icalcomponent *mCalendar = nullptr;
    QHash<QString, icalcomponent *> mByUid;
    QHash<QString, icalcomponent *> mByTitle;
    bool mChanged = false;
};
