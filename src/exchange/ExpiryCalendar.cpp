#include "exchange/ExpiryCalendar.h"

#include <QList>
#include <QUuid>

#include <libical/ical.h>

namespace {

const char *const kNameProperty = "X-WR-CALNAME";
const char *const kIdentifierProperty = "X-WR-RELCALID";
const char *const kProductId = "-//velkweb//Sitemarq//EN";
const QString kTitleSuffix = QStringLiteral(" expiring");
// The UIDs of expiry events are name-based UUIDs in this namespace.
const QUuid kEventNamespace(QStringLiteral("{6f1c7a52-3d0e-4b8e-9a4f-2b7d5c1e8a90}"));

QString fold(const QString &text)
{
    return text.toCaseFolded();
}

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

icaltimetype dateValue(const QDate &date)
{
    icaltimetype value = icaltime_null_date();
    value.year = date.year();
    value.month = date.month();
    value.day = date.day();
    return value;
}

icaltimetype utcValue(const QDateTime &when)
{
    return icaltime_from_timet_with_zone(time_t(when.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());
}

bool isDate(const icaltimetype &value, const QDate &date)
{
    return !icaltime_is_null_time(value) && value.is_date && value.year == date.year() && value.month == date.month()
           && value.day == date.day();
}

// The UID or the title of an event; empty when it has none.
QString propertyText(icalcomponent *component, icalproperty_kind kind)
{
    icalproperty *property = icalcomponent_get_first_property(component, kind);
    if (!property)
        return {};
    const char *text = kind == ICAL_UID_PROPERTY ? icalproperty_get_uid(property) : icalproperty_get_summary(property);
    return text ? QString::fromUtf8(text) : QString();
}

QByteArray componentText(icalcomponent *component)
{
    char *text = icalcomponent_as_ical_string_r(component);
    QByteArray bytes(text ? text : "");
    icalmemory_free_buffer(text);
    return bytes;
}

// The alarms the type asks for, three days before the start; none for a type other than 1 and 2.
QList<icalcomponent *> makeAlarms(int alarmType, const QString &title)
{
    QList<icalcomponent *> alarms;
    if (alarmType != ExpiryCalendar::kMessage && alarmType != ExpiryCalendar::kMessageWithSound)
        return alarms;
    const QByteArray trigger = "-P" + QByteArray::number(ExpiryCalendar::kAlarmDaysBefore) + "D";
    icalcomponent *message = icalcomponent_new(ICAL_VALARM_COMPONENT);
    icalcomponent_add_property(message, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalcomponent_add_property(message, icalproperty_new_description(utf8(title).constData()));
    icalcomponent_add_property(message, icalproperty_new_trigger(icaltriggertype_from_string(trigger.constData())));
    alarms << message;
    if (alarmType == ExpiryCalendar::kMessageWithSound) {
        // The calendar program plays its own alarm sound.
        icalcomponent *sound = icalcomponent_new(ICAL_VALARM_COMPONENT);
        icalcomponent_add_property(sound, icalproperty_new_action(ICAL_ACTION_AUDIO));
        icalcomponent_add_property(sound, icalproperty_new_trigger(icaltriggertype_from_string(trigger.constData())));
        alarms << sound;
    }
    return alarms;
}

QList<icalcomponent *> alarmsOf(icalcomponent *event)
{
    QList<icalcomponent *> alarms;
    for (icalcomponent *alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT); alarm;
         alarm = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT))
        alarms << alarm;
    return alarms;
}

// What an alarm does and when: its action, trigger and message, and how many properties it has.
QString alarmSignature(icalcomponent *alarm)
{
    QString signature = QString::number(icalcomponent_count_properties(alarm, ICAL_ANY_PROPERTY));
    if (icalproperty *action = icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY))
        signature += QLatin1Char('|') + QString::number(int(icalproperty_get_action(action)));
    if (icalproperty *trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY)) {
        const icaltriggertype when = icalproperty_get_trigger(trigger);
        signature += QLatin1Char('|') + QString::number(icaldurationtype_as_int(when.duration)) + QLatin1Char('|')
                     + QString::fromLatin1(icaltime_as_ical_string(when.time));
        if (icalproperty_get_first_parameter(trigger, ICAL_ANY_PARAMETER))
            signature += QStringLiteral("|parameters");
    }
    if (icalproperty *description = icalcomponent_get_first_property(alarm, ICAL_DESCRIPTION_PROPERTY))
        signature += QLatin1Char('|') + QString::fromUtf8(icalproperty_get_description(description));
    return signature;
}

bool sameAlarms(const QList<icalcomponent *> &have, const QList<icalcomponent *> &want)
{
    if (have.size() != want.size())
        return false;
    for (qsizetype i = 0; i < have.size(); ++i)
        if (alarmSignature(have.at(i)) != alarmSignature(want.at(i)))
            return false;
    return true;
}

void setOrAdd(icalcomponent *event, icalproperty_kind kind, icalproperty *made)
{
    if (icalproperty *old = icalcomponent_get_first_property(event, kind)) {
        icalcomponent_remove_property(event, old);
        icalproperty_free(old);
    }
    icalcomponent_add_property(event, made);
}

void removeAll(icalcomponent *event, icalproperty_kind kind)
{
    while (icalproperty *old = icalcomponent_get_first_property(event, kind)) {
        icalcomponent_remove_property(event, old);
        icalproperty_free(old);
    }
}

// A component as libical writes it; null when the text holds none.
QByteArray normalized(QByteArrayView text)
{
    icalcomponent *component = icalparser_parse_string(text.toByteArray().constData());
    if (!component)
        return {};
    QByteArray bytes = componentText(component);
    icalcomponent_free(component);
    return bytes;
}

// The content lines of an iCalendar text, one at a time, each with its folded continuations
// joined, and the range of the text it takes.
class ContentLines {
public:
    explicit ContentLines(QByteArrayView text) : mText(text) {}

    bool next()
    {
        if (mPos >= mText.size())
            return false;
        start = mPos;
        const QByteArrayView first = take();
        if (continues()) {
            mJoined = first.toByteArray();
            while (continues())
                mJoined += take().sliced(1);
            line = mJoined;
        } else {
            line = first;
        }
        end = mPos;
        return true;
    }

    // Valid until the next call.
    QByteArrayView line;
    qsizetype start = 0;
    qsizetype end = 0;

private:
    QByteArrayView take()
    {
        const qsizetype lineFeed = mText.indexOf('\n', mPos);
        const qsizetype stop = lineFeed < 0 ? mText.size() : lineFeed;
        QByteArrayView physical = mText.sliced(mPos, stop - mPos);
        mPos = lineFeed < 0 ? mText.size() : lineFeed + 1;
        if (physical.endsWith('\r'))
            physical.chop(1);
        return physical;
    }
    bool continues() const { return mPos < mText.size() && (mText[mPos] == ' ' || mText[mPos] == '\t'); }

    QByteArrayView mText;
    qsizetype mPos = 0;
    QByteArray mJoined;
};

// The name of a content line, before its parameters and value.
QByteArrayView nameOf(QByteArrayView line)
{
    qsizetype i = 0;
    while (i < line.size() && line[i] != ':' && line[i] != ';')
        ++i;
    return line.first(i);
}

// The value of a content line: what follows the first colon outside a quoted parameter.
QByteArrayView valueOf(QByteArrayView line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return line.sliced(i + 1);
    }
    return {};
}

bool same(QByteArrayView text, const char *word)
{
    return text.compare(QByteArrayView(word), Qt::CaseInsensitive) == 0;
}

// A text value libical reads as it stands: nothing escaped, nothing that may split it.
bool plain(QByteArrayView value)
{
    return !value.contains('\\') && !value.contains(',') && !value.contains(';') && !value.contains('\n');
}

QByteArray dateText(const QDate &date)
{
    return QByteArray::number(date.year() * 10000 + date.month() * 100 + date.day());
}

// Whether the event's text is the one this calendar writes for the title, the dates and the alarm
// type, so that nothing needs to change. False whenever that takes more than a look at the lines;
// the event is then parsed and compared as libical reads it.
bool writtenAsWanted(QByteArrayView event, const QByteArray &title, const QDate &expiry, int alarmType)
{
    if (!plain(title))
        return false;
    const QByteArray summary = "SUMMARY:" + title;
    const QByteArray start = "DTSTART;VALUE=DATE:" + dateText(expiry);
    const QByteArray end = "DTEND;VALUE=DATE:" + dateText(expiry.addDays(1));
    const QByteArray trigger = "TRIGGER:-P" + QByteArray::number(ExpiryCalendar::kAlarmDaysBefore) + "D\n";
    QList<QByteArray> wanted;
    if (alarmType == ExpiryCalendar::kMessage || alarmType == ExpiryCalendar::kMessageWithSound)
        wanted << "ACTION:DISPLAY\nDESCRIPTION:" + title + '\n' + trigger;
    if (alarmType == ExpiryCalendar::kMessageWithSound)
        wanted << "ACTION:AUDIO\n" + trigger;

    bool sawSummary = false;
    bool sawStart = false;
    bool sawEnd = false;
    QList<QByteArray> alarms;
    QByteArray alarm;
    int depth = 0;
    ContentLines lines(event);
    while (lines.next()) {
        const QByteArrayView line = lines.line;
        const QByteArrayView name = nameOf(line);
        if (same(name, "BEGIN")) {
            if (++depth > 2 || (depth == 2 && line != "BEGIN:VALARM"))
                return false;
            alarm.clear();
        } else if (same(name, "END")) {
            if (depth-- == 2)
                alarms << alarm;
        } else if (depth == 2) {
            alarm += line;
            alarm += '\n';
        } else if (same(name, "SUMMARY")) {
            if (!sawSummary && line != summary)
                return false;
            sawSummary = true;
        } else if (same(name, "DTSTART")) {
            if (!sawStart && line != start)
                return false;
            sawStart = true;
        } else if (same(name, "DTEND")) {
            if (!sawEnd && line != end)
                return false;
            sawEnd = true;
        } else if (same(name, "DURATION")) {
            return false;
        }
    }
    return sawSummary && sawStart && sawEnd && (wanted.isEmpty() || alarms == wanted);
}

icalcomponent *newEvent(const QString &uid, const QByteArray &title, const QDate &expiry,
                        const QList<icalcomponent *> &alarms, const QDateTime &now)
{
    icalcomponent *event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(event, icalproperty_new_uid(utf8(uid).constData()));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(utcValue(now)));
    icalcomponent_add_property(event, icalproperty_new_created(utcValue(now)));
    icalcomponent_add_property(event, icalproperty_new_lastmodified(utcValue(now)));
    icalcomponent_add_property(event, icalproperty_new_sequence(0));
    icalcomponent_add_property(event, icalproperty_new_summary(title.constData()));
    icalcomponent_add_property(event, icalproperty_new_dtstart(dateValue(expiry)));
    // An all-day event ends at the start of the next day.
    icalcomponent_add_property(event, icalproperty_new_dtend(dateValue(expiry.addDays(1))));
    icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    for (icalcomponent *alarm : alarms)
        icalcomponent_add_component(event, alarm);
    return event;
}

// Rewrites what differs of a found event; false when nothing did. Takes the alarms.
bool rewrite(icalcomponent *event, const QString &title, const QDate &expiry, const QList<icalcomponent *> &alarms,
             const QDateTime &now)
{
    const QByteArray titleText = utf8(title);
    const QDate end = expiry.addDays(1);
    bool changed = false;
    if (propertyText(event, ICAL_SUMMARY_PROPERTY) != title) {
        setOrAdd(event, ICAL_SUMMARY_PROPERTY, icalproperty_new_summary(titleText.constData()));
        changed = true;
    }
    icalproperty *start = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!start || !isDate(icalproperty_get_dtstart(start), expiry)) {
        setOrAdd(event, ICAL_DTSTART_PROPERTY, icalproperty_new_dtstart(dateValue(expiry)));
        changed = true;
    }
    icalproperty *finish = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY);
    if (icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY) || !finish
        || !isDate(icalproperty_get_dtend(finish), end)) {
        removeAll(event, ICAL_DURATION_PROPERTY);
        setOrAdd(event, ICAL_DTEND_PROPERTY, icalproperty_new_dtend(dateValue(end)));
        changed = true;
    }
    if (!alarms.isEmpty()) {
        const QList<icalcomponent *> have = alarmsOf(event);
        if (sameAlarms(have, alarms)) {
            for (icalcomponent *alarm : alarms)
                icalcomponent_free(alarm);
        } else {
            for (icalcomponent *alarm : have) {
                icalcomponent_remove_component(event, alarm);
                icalcomponent_free(alarm);
            }
            for (icalcomponent *alarm : alarms)
                icalcomponent_add_component(event, alarm);
            changed = true;
        }
    }
    if (!changed)
        return false;
    const int sequence = icalcomponent_get_first_property(event, ICAL_SEQUENCE_PROPERTY)
                             ? icalproperty_get_sequence(icalcomponent_get_first_property(event, ICAL_SEQUENCE_PROPERTY))
                             : 0;
    setOrAdd(event, ICAL_SEQUENCE_PROPERTY, icalproperty_new_sequence(sequence + 1));
    setOrAdd(event, ICAL_DTSTAMP_PROPERTY, icalproperty_new_dtstamp(utcValue(now)));
    setOrAdd(event, ICAL_LASTMODIFIED_PROPERTY, icalproperty_new_lastmodified(utcValue(now)));
    return true;
}

} // namespace

ExpiryCalendar::ExpiryCalendar() = default;

ExpiryCalendar::~ExpiryCalendar()
{
    clear();
}

void ExpiryCalendar::clear()
{
    mChanged = false;
    if (mCalendar)
        icalcomponent_free(mCalendar);
    mCalendar = nullptr;
    mRead.clear();
    mWritten.clear();
    mParts.clear();
    mEventCount = 0;
    mByUid.clear();
    mByTitle.clear();
    mTitlesIndexed = false;
}

void ExpiryCalendar::New(const QString &name, const QString &identifier)
{
    clear();
    mCalendar = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(mCalendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(mCalendar, icalproperty_new_prodid(kProductId));
    icalcomponent_add_property(mCalendar, icalproperty_new_calscale("GREGORIAN"));
    SetName(name);
    SetIdentifier(identifier);
    mChanged = true;
}

bool ExpiryCalendar::Read(const QByteArray &text, QString *error)
{
    clear();
    if (QByteArrayView(text).trimmed().isEmpty()) {
        New(QString(), QString());
        return true;
    }
    if (!readParts(text)) {
        if (error)
            *error = QStringLiteral("The file does not hold one iCalendar calendar.");
        New(QString(), QString());
        return false;
    }
    return true;
}

// Parses the calendar's own properties and keeps each of its components as its range of the
// text; false when the text is not one calendar.
bool ExpiryCalendar::readParts(const QByteArray &text)
{
    mRead = text;
    QByteArray properties = "BEGIN:VCALENDAR\r\n";
    ContentLines lines(mRead);
    bool inCalendar = false;
    int depth = 0;
    Part part;
    QByteArray kind;
    while (lines.next()) {
        const QByteArrayView name = nameOf(lines.line);
        const bool begins = same(name, "BEGIN");
        if (depth == 0) {
            // Lines outside any component are passed over, as libical does.
            if (!begins)
                continue;
            if (inCalendar || !same(valueOf(lines.line), "VCALENDAR"))
                return false;
            inCalendar = true;
            depth = 1;
        } else if (begins) {
            if (depth++ == 1) {
                part = Part();
                part.from = lines.start;
                kind = valueOf(lines.line).toByteArray().toUpper();
            }
        } else if (same(name, "END")) {
            if (--depth == 1) {
                part.size = lines.end - part.from;
                addPart(kind, std::move(part));
            }
        } else if (depth == 1) {
            properties += QByteArrayView(mRead).sliced(lines.start, lines.end - lines.start);
            if (!properties.endsWith('\n'))
                properties += "\r\n";
        }
    }
    if (!inCalendar)
        return false;
    if (depth > 1) {
        // A component the text leaves open is closed, as libical reads it.
        part.size = mRead.size() - part.from;
        addPart(kind, written(normalized(partText(part))));
    }
    properties += "END:VCALENDAR\r\n";
    mCalendar = icalparser_parse_string(properties.constData());
    if (!mCalendar || icalcomponent_isa(mCalendar) != ICAL_VCALENDAR_COMPONENT)
        return false;
    mByUid.reserve(mEventCount);
    for (int i = 0; i < int(mParts.size()); ++i) {
        QString uid;
        if (mParts[size_t(i)].event)
            readKeys(i, &uid, nullptr);
        if (!uid.isEmpty() && !mByUid.contains(uid))
            mByUid.insert(uid, i);
    }
    return true;
}

void ExpiryCalendar::addPart(const QByteArray &kind, Part part)
{
    if (!partText(part).endsWith('\n'))
        part = written(partText(part).toByteArray() + "\r\n");
    part.event = kind == "VEVENT";
    if (part.event)
        ++mEventCount;
    // libical puts each time zone it reads first, so they come before the events that use them.
    if (kind == "VTIMEZONE")
        mParts.insert(mParts.begin(), std::move(part));
    else
        mParts.push_back(std::move(part));
}

QByteArrayView ExpiryCalendar::partText(const Part &part) const
{
    return QByteArrayView(part.written ? mWritten : mRead).sliced(part.from, part.size);
}

ExpiryCalendar::Part ExpiryCalendar::written(QByteArrayView text)
{
    Part part;
    part.from = mWritten.size();
    part.size = text.size();
    part.written = true;
    mWritten += text;
    return part;
}

QByteArray ExpiryCalendar::Text() const
{
    if (!mCalendar)
        return {};
    static const QByteArray kEnd = "END:VCALENDAR\r\n";
    QByteArray text = componentText(mCalendar);
    text.chop(kEnd.size());
    qsizetype size = text.size() + kEnd.size();
    for (const Part &part : mParts)
        size += partText(part).size();
    text.reserve(size);
    for (const Part &part : mParts)
        text += partText(part);
    text += kEnd;
    return text;
}

void ExpiryCalendar::index(int part, const QString &uid, const QString &title)
{
    if (!uid.isEmpty() && !mByUid.contains(uid))
        mByUid.insert(uid, part);
    if (mTitlesIndexed && !mByTitle.contains(title))
        mByTitle.insert(title, part);
}

// The events by their titles as they were read or made, the first of a title kept.
void ExpiryCalendar::indexTitles()
{
    if (mTitlesIndexed)
        return;
    mTitlesIndexed = true;
    mByTitle.reserve(mEventCount);
    for (int i = 0; i < int(mParts.size()); ++i) {
        if (!mParts[size_t(i)].event)
            continue;
        QString title;
        readKeys(i, nullptr, &title);
        title = fold(title);
        if (!mByTitle.contains(title))
            mByTitle.insert(title, i);
    }
}

// The first UID and title of an event, read from its lines where they stand plain, else as
// libical reads them; a null pointer asks for one of them only.
void ExpiryCalendar::readKeys(int part, QString *uid, QString *title) const
{
    const QByteArrayView text = partText(mParts[size_t(part)]);
    bool plainValues = true;
    int depth = 0;
    bool sawUid = !uid;
    bool sawTitle = !title;
    ContentLines lines(text);
    while (plainValues && !(sawUid && sawTitle) && lines.next()) {
        const QByteArrayView name = nameOf(lines.line);
        if (same(name, "BEGIN")) {
            ++depth;
        } else if (same(name, "END")) {
            --depth;
        } else if (depth == 1 && !sawUid && same(name, "UID")) {
            sawUid = true;
            plainValues = plain(valueOf(lines.line));
            *uid = QString::fromUtf8(valueOf(lines.line));
        } else if (depth == 1 && !sawTitle && same(name, "SUMMARY")) {
            sawTitle = true;
            plainValues = plain(valueOf(lines.line));
            *title = QString::fromUtf8(valueOf(lines.line));
        }
    }
    if (plainValues)
        return;
    icalcomponent *event = icalparser_parse_string(text.toByteArray().constData());
    if (uid)
        *uid = event ? propertyText(event, ICAL_UID_PROPERTY) : QString();
    if (title)
        *title = event ? propertyText(event, ICAL_SUMMARY_PROPERTY) : QString();
    if (event)
        icalcomponent_free(event);
}

QString ExpiryCalendar::xProperty(const char *name) const
{
    if (!mCalendar)
        return {};
    for (icalproperty *property = icalcomponent_get_first_property(mCalendar, ICAL_X_PROPERTY); property;
         property = icalcomponent_get_next_property(mCalendar, ICAL_X_PROPERTY)) {
        const char *xName = icalproperty_get_x_name(property);
        if (xName && qstricmp(xName, name) == 0) {
            const char *value = icalproperty_get_x(property);
            return value ? QString::fromUtf8(value) : QString();
        }
    }
    return {};
}

void ExpiryCalendar::setXProperty(const char *name, const QString &value)
{
    if (!mCalendar)
        New(QString(), QString());
    for (icalproperty *property = icalcomponent_get_first_property(mCalendar, ICAL_X_PROPERTY); property;
         property = icalcomponent_get_next_property(mCalendar, ICAL_X_PROPERTY)) {
        const char *xName = icalproperty_get_x_name(property);
        if (!xName || qstricmp(xName, name) != 0)
            continue;
        if (value.isEmpty()) {
            icalcomponent_remove_property(mCalendar, property);
            icalproperty_free(property);
            mChanged = true;
        } else if (xProperty(name) != value) {
            icalproperty_set_x(property, utf8(value).constData());
            mChanged = true;
        }
        return;
    }
    if (value.isEmpty())
        return;
    mChanged = true;
    icalproperty *property = icalproperty_new_x(utf8(value).constData());
    icalproperty_set_x_name(property, name);
    icalcomponent_add_property(mCalendar, property);
}

QString ExpiryCalendar::Name() const
{
    return xProperty(kNameProperty);
}

void ExpiryCalendar::SetName(const QString &name)
{
    setXProperty(kNameProperty, name);
}

QString ExpiryCalendar::Identifier() const
{
    return xProperty(kIdentifierProperty);
}

void ExpiryCalendar::SetIdentifier(const QString &identifier)
{
    setXProperty(kIdentifierProperty, identifier);
}

int ExpiryCalendar::EventCount() const
{
    return mEventCount;
}

QString ExpiryCalendar::Title(const QString &domainName)
{
    return domainName + kTitleSuffix;
}

QString ExpiryCalendar::EventUid(const QString &domainName)
{
    return QUuid::createUuidV5(kEventNamespace, fold(domainName)).toString(QUuid::WithoutBraces)
           + QStringLiteral("@sitemarq");
}

ExpiryCalendar::Change ExpiryCalendar::WriteExpiry(const QString &domainName, const QDate &expiry, int alarmType,
                                                   const QDateTime &now)
{
    if (!mCalendar)
        New(QString(), QString());
    const QString title = Title(domainName);
    const QByteArray titleText = utf8(title);
    const QString uid = EventUid(domainName);
    int found = mByUid.value(uid, -1);
    if (found < 0) {
        indexTitles();
        found = mByTitle.value(fold(title), -1);
    }

    if (found < 0) {
        icalcomponent *event = newEvent(uid, titleText, expiry, makeAlarms(alarmType, title), now);
        addPart("VEVENT", written(componentText(event)));
        icalcomponent_free(event);
        index(int(mParts.size()) - 1, uid, fold(title));
        mChanged = true;
        return Change::Added;
    }

    Part &part = mParts[size_t(found)];
    if (writtenAsWanted(partText(part), titleText, expiry, alarmType))
        return Change::None;
    indexTitles();
    icalcomponent *event = icalparser_parse_string(partText(part).toByteArray().constData());
    if (!event)
        return Change::None;
    const bool changed = rewrite(event, title, expiry, makeAlarms(alarmType, title), now);
    if (changed) {
        const bool isEvent = part.event;
        part = written(componentText(event));
        part.event = isEvent;
        mChanged = true;
    }
    icalcomponent_free(event);
    return changed ? Change::Updated : Change::None;
}
