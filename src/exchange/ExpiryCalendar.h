#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <vector>

typedef struct icalcomponent_impl icalcomponent;

// One iCalendar calendar that holds the library's expiry events, read from and written to text
// with libical. Every other component of the calendar (events of other programs, time zones, ...)
// is kept as it was. Each domain with an expiry date has one all-day event titled the domain name
// followed by " expiring"; an event is found again by its UID, which follows from the domain name,
// or else by its title (letter case ignored), so an event made by an earlier run, or by hand,
// is rewritten rather than made twice. Events are never deleted.
//
// The components are held as their text: only the calendar's own properties, and an event while
// it is made or changed, are parsed, so a large calendar costs little more than its text, and a
// component the calendar does not change keeps its bytes.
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
    // One component of the calendar: a range of the text read, or of the text written since.
    struct Part {
        qsizetype from = 0;
        qsizetype size = 0;
        bool written = false;
        bool event = false;
    };

    void clear();
    bool readParts(const QByteArray &text);
    void addPart(const QByteArray &kind, Part part);
    Part written(QByteArrayView text);
    QByteArrayView partText(const Part &part) const;
    void index(int part, const QString &uid, const QString &title);
    void indexTitles();
    void readKeys(int part, QString *uid, QString *title) const;
    QString xProperty(const char *name) const;
    void setXProperty(const char *name, const QString &value);

    // The calendar's own properties, without its components.
    icalcomponent *mCalendar = nullptr;
    QByteArray mRead;
    // The components made or changed, one after another: one block, so that the many small
    // buffers libical takes and gives back while it writes them are not scattered among them.
    QByteArray mWritten;
    std::vector<Part> mParts;
    int mEventCount = 0;
    QHash<QString, int> mByUid;
    // Made when an event is first looked for by its title, or before a read event changes: a run
    // with nothing to change finds every event by its UID.
    QHash<QString, int> mByTitle;
    bool mTitlesIndexed = false;
    bool mChanged = false;
};
