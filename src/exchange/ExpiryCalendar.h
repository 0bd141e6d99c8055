#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <vector>

#include "exchange/CalendarLines.h"

// One iCalendar calendar that holds the library's expiry events, read from and written to text
// with libical. Each domain with an expiry date has one all-day event titled the domain name
// followed by " expiring"; an event is found again by its UID, which follows from the domain name,
// or else by its title (letter case ignored), so an event made by an earlier run, or by hand,
// is rewritten rather than made twice. Events are never deleted.
//
// The calendar is held as the text it was read from: what it does not change (events of other
// programs, time zones, its own properties, lines libical cannot read, a byte order mark, the
// file's line ends) is written back byte for byte. Its components are found as libical finds
// them (CalendarLines); only the calendar's own properties, and an event while it is made or
// changed, are parsed, so a large calendar costs little more than its text. A property the
// calendar sets replaces every copy of it, in the calendar as in an event, so what it reads (the
// first) is what is there, and a second run finds everything as it wants it.
class ExpiryCalendar {
public:
    // "Alarm_Type": 1 a message, 2 a message with a sound; any other value adds no alarm and
    // leaves the alarms of an existing event as they are.
    enum AlarmType { kNoAlarm = 0, kMessage = 1, kMessageWithSound = 2 };
    // The alarms ring three days before the expiry date.
    static constexpr int kAlarmDaysBefore = 3;

    enum class Change { None, Added, Updated };
    // Why a text was not read.
    enum class Problem {
        None,
        NotACalendar, // no calendar, something else, several, or bytes no calendar holds (NUL)
        Unfinished,   // a calendar whose END:VCALENDAR line is missing, as in a file cut short
    };

    ExpiryCalendar();
    ~ExpiryCalendar();
    ExpiryCalendar(const ExpiryCalendar &) = delete;
    ExpiryCalendar &operator=(const ExpiryCalendar &) = delete;

    // An empty calendar of that name and identifier.
    void New(const QString &name, const QString &identifier);
    // Reads an iCalendar text holding one calendar; an empty text is an empty calendar. False,
    // with `problem`, when the text is anything else; the calendar is then empty. A calendar
    // without a PRODID or a VERSION is given them.
    bool Read(const QByteArray &text, Problem *problem = nullptr);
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

    // The title of the domain's event as libical writes it, which is what the calendar compares:
    // a name from a library older than the name rule may hold a character libical leaves out.
    static QString Title(const QString &domainName);
    // The UID of the domain's event: the same for a name on every run and every machine.
    static QString EventUid(const QString &domainName);

private:
    enum class Role : quint8 { Other, Property, Event, Component };
    // A range of the text read, or of the text written since.
    struct Part {
        qsizetype from = 0;
        qsizetype size = 0;
        bool written = false;
        Role role = Role::Other;
        // Whether it stands after the last line feed of the text read, where lines end with a
        // carriage return alone; what is written there ends its lines so.
        bool carriageReturns = false;
    };
    // A calendar property the calendar adds where there was none, as libical writes it.
    struct Added {
        QByteArray name;
        QByteArray line;
    };

    void clear();
    bool hasCalendar() const { return !mParts.empty(); }
    Problem readParts(const QByteArray &text);
    bool readOwnProperties(qsizetype beginLine);
    Part written(const QByteArray &text, bool carriageReturns);
    QByteArrayView partText(const Part &part) const;
    QByteArray firstLine(const Part &part) const;
    void index(int part, const QString &uid, const QString &title);
    void indexTitles();
    void readKeys(int part, QString *uid, QString *title) const;
    void setProperty(const char *name, QString &held, const QString &value, const QByteArray &line);

    QByteArray mRead;
    // The components made or changed, one after another: one block, so that the many small
    // buffers libical takes and gives back while it writes them are not scattered among them.
    QByteArray mWritten;
    qsizetype mLastLineFeed = -1;
    // The text in order: what stands before the calendar's components with its BEGIN line, each
    // property and component of the calendar, and its END line with what follows. Events added
    // since the text was read are at the back, and are written before the END line.
    std::vector<Part> mParts;
    qsizetype mReadParts = 0;
    qsizetype mEndPart = 0;
    // Added properties are written before this part: the calendar's first component, or its end.
    qsizetype mPropertiesEnd = 0;
    std::vector<Added> mAdded;
    QString mName;
    QString mIdentifier;
    int mEventCount = 0;
    QHash<QString, int> mByUid;
    // Made when an event is first looked for by its title, or before a read event changes: a run
    // with nothing to change finds every event by its UID.
    QHash<QString, int> mByTitle;
    bool mTitlesIndexed = false;
    bool mChanged = false;
};
