#include "exchange/ExpiryCalendar.h"

#include <QList>
#include <QUuid>

#include <libical/ical.h>

#include <algorithm>

using namespace CalendarLines;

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

// A property's line as libical writes it; takes the property.
QByteArray propertyLine(icalproperty *property)
{
    char *text = icalproperty_as_ical_string_r(property);
    QByteArray bytes(text ? text : "");
    icalmemory_free_buffer(text);
    icalproperty_free(property);
    return bytes;
}

// A title as libical reads it back once it has written it: libical leaves a backspace, a form
// feed and a carriage return out of what it writes, reads no blanks at a value's ends, and ends
// the text at a NUL. A title without control characters or blanks at its ends stays as it is.
QString asLibicalWritesIt(const QString &title)
{
    const bool plainText = std::none_of(title.cbegin(), title.cend(), [](QChar c) { return c.unicode() < 0x20; })
                           && !title.startsWith(QLatin1Char(' ')) && !title.endsWith(QLatin1Char(' '))
                           && QStringView(title).isValidUtf16();
    if (plainText)
        return title;
    const QByteArray line = propertyLine(icalproperty_new_summary(utf8(title).constData()));
    icalproperty *read = icalproperty_new_from_string(line.constData());
    const char *value = read ? icalproperty_get_summary(read) : nullptr;
    const QString written = value ? QString::fromUtf8(value) : QString();
    if (read)
        icalproperty_free(read);
    return written;
}

// A text value libical reads as it stands: nothing escaped, nothing that may split it, no blank
// at its end (libical drops it).
bool plain(QByteArrayView value)
{
    return !value.contains('\\') && !value.contains(',') && !value.contains(';') && !value.contains('\n')
           && !(value.endsWith(' ') || value.endsWith('\t') || value.endsWith('\r'));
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

QByteArray dateText(const QDate &date)
{
    return QByteArray::number(date.year() * 10000 + date.month() * 100 + date.day());
}

QByteArray xLine(const char *name, const QString &value)
{
    icalproperty *property = icalproperty_new_x(utf8(value).constData());
    icalproperty_set_x_name(property, name);
    return propertyLine(property);
}

QString xValue(icalcomponent *calendar, const char *name)
{
    for (icalproperty *property = icalcomponent_get_first_property(calendar, ICAL_X_PROPERTY); property;
         property = icalcomponent_get_next_property(calendar, ICAL_X_PROPERTY)) {
        const char *xName = icalproperty_get_x_name(property);
        if (xName && qstricmp(xName, name) == 0) {
            const char *value = icalproperty_get_x(property);
            return value ? QString::fromUtf8(value) : QString();
        }
    }
    return {};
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
    Reader lines(event);
    // A property seen twice is left to libical's reading, which makes it one.
    const auto once = [](bool &seen, QByteArrayView line, const QByteArray &want) {
        const bool first = !seen && line == want;
        seen = true;
        return first;
    };
    while (lines.next()) {
        const QByteArrayView line = lines.line;
        if (IsBegin(line)) {
            if (++depth > 2 || (depth == 2 && line != "BEGIN:VALARM"))
                return false;
            alarm.clear();
        } else if (IsEnd(line)) {
            if (depth-- == 2)
                alarms << alarm;
        } else if (depth == 2) {
            alarm += line;
            alarm += '\n';
        } else if (HasName(line, "SUMMARY")) {
            if (!once(sawSummary, line, summary))
                return false;
        } else if (HasName(line, "DTSTART")) {
            if (!once(sawStart, line, start))
                return false;
        } else if (HasName(line, "DTEND")) {
            if (!once(sawEnd, line, end))
                return false;
        } else if (HasName(line, "DURATION")) {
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

// A property the rewrite sets: its line, written where its first copy stood (or before the
// event's first component, or its end, when it had none), every other copy left out.
struct Setting {
    const char *name;
    QByteArray line;
    bool placed = false;
};

// The event's text with the properties set and, when `alarms` is not empty, its alarms replaced;
// every other line as it was.
QByteArray editedEvent(QByteArrayView text, std::vector<Setting> &settings, const QByteArray &alarms)
{
    QByteArray edited;
    edited.reserve(text.size() + alarms.size() + 256);
    const auto placeRest = [&] {
        for (Setting &setting : settings) {
            if (!setting.placed)
                edited += setting.line;
            setting.placed = true;
        }
    };
    int depth = 0;
    bool dropping = false;
    Reader lines(text);
    while (lines.next()) {
        const QByteArrayView line = lines.line;
        const QByteArrayView range = text.sliced(lines.start, lines.end - lines.start);
        if (IsBegin(line)) {
            if (++depth == 2) {
                placeRest();
                dropping = !alarms.isEmpty() && Opens(line, "VALARM");
            }
            if (!dropping)
                edited += range;
        } else if (IsEnd(line)) {
            if (depth == 1) {
                placeRest();
                edited += alarms;
            }
            if (!dropping)
                edited += range;
            if (depth-- == 2)
                dropping = false;
        } else if (depth >= 2) {
            if (!dropping)
                edited += range;
        } else {
            const auto set = std::find_if(settings.begin(), settings.end(),
                                          [line](const Setting &setting) { return HasName(line, setting.name); });
            if (set == settings.end()) {
                edited += range;
            } else if (!set->placed) {
                edited += set->line;
                set->placed = true;
            }
        }
    }
    return edited;
}

// Rewrites what differs of a found event, as libical reads it, into `edited`, the lines it writes
// ended as `carriageReturns` says; false when nothing differs. An event read with line feeds is
// edited as libical reads it, so lines after the last line feed end as the others do.
bool rewrite(QByteArrayView text, bool carriageReturns, const QString &title, const QDate &expiry, int alarmType,
             const QDateTime &now, QByteArray &edited)
{
    const QByteArray lines = ForLibical(text);
    icalcomponent *event = icalparser_parse_string(lines.constData());
    if (!event)
        return false;
    const QDate end = expiry.addDays(1);
    const auto only = [event](icalproperty_kind kind) { return icalcomponent_count_properties(event, kind) == 1; };
    const bool titleDiffers = !only(ICAL_SUMMARY_PROPERTY) || propertyText(event, ICAL_SUMMARY_PROPERTY) != title;
    icalproperty *start = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    const bool startDiffers = !only(ICAL_DTSTART_PROPERTY) || !isDate(icalproperty_get_dtstart(start), expiry);
    icalproperty *finish = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY);
    const bool endDiffers = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY) || !only(ICAL_DTEND_PROPERTY)
                            || !isDate(icalproperty_get_dtend(finish), end);
    const QList<icalcomponent *> wanted = makeAlarms(alarmType, title);
    const bool alarmsDiffer = !wanted.isEmpty() && !sameAlarms(alarmsOf(event), wanted);
    icalproperty *sequence = icalcomponent_get_first_property(event, ICAL_SEQUENCE_PROPERTY);
    const int nextSequence = (sequence ? icalproperty_get_sequence(sequence) : 0) + 1;
    icalcomponent_free(event);

    QByteArray alarms;
    for (icalcomponent *alarm : wanted) {
        if (alarmsDiffer)
            alarms += componentText(alarm);
        icalcomponent_free(alarm);
    }
    if (!titleDiffers && !startDiffers && !endDiffers && !alarmsDiffer)
        return false;

    std::vector<Setting> settings;
    const auto ended = [carriageReturns](const QByteArray &lines) {
        return carriageReturns ? WithCarriageReturns(lines) : lines;
    };
    const auto set = [&settings, &ended](const char *name, icalproperty *property) {
        settings.push_back({name, property ? ended(propertyLine(property)) : QByteArray()});
    };
    if (titleDiffers)
        set("SUMMARY", icalproperty_new_summary(utf8(title).constData()));
    if (startDiffers)
        set("DTSTART", icalproperty_new_dtstart(dateValue(expiry)));
    if (endDiffers) {
        set("DTEND", icalproperty_new_dtend(dateValue(end)));
        set("DURATION", nullptr);
    }
    set("SEQUENCE", icalproperty_new_sequence(nextSequence));
    set("DTSTAMP", icalproperty_new_dtstamp(utcValue(now)));
    set("LAST-MODIFIED", icalproperty_new_lastmodified(utcValue(now)));
    edited = editedEvent(carriageReturns ? text : QByteArrayView(lines), settings, ended(alarms));
    return true;
}

} // namespace

ExpiryCalendar::ExpiryCalendar() = default;

ExpiryCalendar::~ExpiryCalendar() = default;

void ExpiryCalendar::clear()
{
    mChanged = false;
    mRead.clear();
    mWritten.clear();
    mLastLineFeed = -1;
    mParts.clear();
    mReadParts = 0;
    mEndPart = 0;
    mPropertiesEnd = 0;
    mAdded.clear();
    mName.clear();
    mIdentifier.clear();
    mEventCount = 0;
    mByUid.clear();
    mByTitle.clear();
    mTitlesIndexed = false;
}

void ExpiryCalendar::New(const QString &name, const QString &identifier)
{
    clear();
    icalcomponent *calendar = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar, icalproperty_new_prodid(kProductId));
    icalcomponent_add_property(calendar, icalproperty_new_calscale("GREGORIAN"));
    const QByteArray text = componentText(calendar);
    icalcomponent_free(calendar);
    readParts(text);
    SetName(name);
    SetIdentifier(identifier);
    mChanged = true;
}

bool ExpiryCalendar::Read(const QByteArray &text, Problem *problem)
{
    clear();
    if (problem)
        *problem = Problem::None;
    if (QByteArrayView(text).trimmed().isEmpty()) {
        New(QString(), QString());
        return true;
    }
    const Problem found = readParts(text);
    if (found == Problem::None)
        return true;
    if (problem)
        *problem = found;
    New(QString(), QString());
    return false;
}

// Finds the calendar's properties and components in the text, as libical finds them, and reads
// its own properties.
ExpiryCalendar::Problem ExpiryCalendar::readParts(const QByteArray &text)
{
    clear();
    mRead = text;
    if (mRead.contains('\0'))
        return Problem::NotACalendar;
    mLastLineFeed = mRead.lastIndexOf('\n');
    // A byte order mark stays where it is; the lines are read after it.
    Reader lines(mRead, mRead.startsWith("\xEF\xBB\xBF") ? 3 : 0);
    bool inCalendar = false;
    qsizetype beginLine = 0;
    int depth = 0;
    Part component;
    while (lines.next()) {
        const QByteArrayView line = lines.line;
        const auto add = [this, &lines](qsizetype from, Role role) {
            mParts.push_back(Part{from, lines.end - from, false, role, from > mLastLineFeed});
        };
        if (depth == 0) {
            // Lines outside any component stay as they are; libical passes over them.
            if (!IsBegin(line))
                continue;
            if (inCalendar || !Opens(line, "VCALENDAR"))
                return Problem::NotACalendar;
            inCalendar = true;
            depth = 1;
            beginLine = lines.start;
            add(0, Role::Other);
        } else if (IsBegin(line)) {
            if (depth++ == 1)
                component = Part{lines.start, 0, false, Opens(line, "VEVENT") ? Role::Event : Role::Component};
        } else if (IsEnd(line)) {
            if (--depth == 1) {
                add(component.from, component.role);
                if (component.role == Role::Event)
                    ++mEventCount;
            } else if (depth == 0) {
                mEndPart = qsizetype(mParts.size());
                mParts.push_back(Part{lines.start, mRead.size() - lines.start, false, Role::Other,
                                      lines.start > mLastLineFeed});
            }
        } else if (depth == 1) {
            add(lines.start, Role::Property);
        }
    }
    if (!inCalendar)
        return Problem::NotACalendar;
    if (depth > 0)
        return Problem::Unfinished;
    mReadParts = qsizetype(mParts.size());
    mPropertiesEnd = mEndPart;
    for (qsizetype i = 1; i < mEndPart; ++i) {
        if (mParts[size_t(i)].role != Role::Property) {
            mPropertiesEnd = i;
            break;
        }
    }
    if (!readOwnProperties(beginLine))
        return Problem::NotACalendar;
    mByUid.reserve(mEventCount);
    for (int i = 0; i < int(mParts.size()); ++i) {
        QString uid;
        if (mParts[size_t(i)].role == Role::Event)
            readKeys(i, &uid, nullptr);
        if (!uid.isEmpty() && !mByUid.contains(uid))
            mByUid.insert(uid, i);
    }
    return Problem::None;
}

// Reads the calendar's name and identifier as libical reads its own properties, and adds a
// VERSION and a PRODID where they are missing.
bool ExpiryCalendar::readOwnProperties(qsizetype beginLine)
{
    QByteArray own = QByteArrayView(mRead).sliced(beginLine, mParts.front().size - beginLine).toByteArray();
    for (const Part &part : mParts)
        if (part.role == Role::Property)
            own += partText(part);
    own = ForLibical(own) + "END:VCALENDAR\r\n";
    icalcomponent *calendar = icalparser_parse_string(own.constData());
    if (!calendar || icalcomponent_isa(calendar) != ICAL_VCALENDAR_COMPONENT) {
        if (calendar)
            icalcomponent_free(calendar);
        return false;
    }
    mName = xValue(calendar, kNameProperty);
    mIdentifier = xValue(calendar, kIdentifierProperty);
    if (!icalcomponent_get_first_property(calendar, ICAL_VERSION_PROPERTY))
        mAdded.push_back({"VERSION", propertyLine(icalproperty_new_version("2.0"))});
    if (!icalcomponent_get_first_property(calendar, ICAL_PRODID_PROPERTY))
        mAdded.push_back({"PRODID", propertyLine(icalproperty_new_prodid(kProductId))});
    mChanged = mChanged || !mAdded.empty();
    icalcomponent_free(calendar);
    return true;
}

QByteArrayView ExpiryCalendar::partText(const Part &part) const
{
    return QByteArrayView(part.written ? mWritten : mRead).sliced(part.from, part.size);
}

QByteArray ExpiryCalendar::firstLine(const Part &part) const
{
    Reader lines(partText(part));
    return lines.next() ? lines.line.toByteArray() : QByteArray();
}

// Text written by libical ("\r\n"), kept with its lines ended as `carriageReturns` says.
ExpiryCalendar::Part ExpiryCalendar::written(const QByteArray &text, bool carriageReturns)
{
    const QByteArray ended = carriageReturns ? WithCarriageReturns(text) : text;
    Part part;
    part.from = mWritten.size();
    part.size = ended.size();
    part.written = true;
    part.carriageReturns = carriageReturns;
    mWritten += ended;
    return part;
}

QByteArray ExpiryCalendar::Text() const
{
    if (!hasCalendar())
        return {};
    qsizetype size = 0;
    for (const Part &part : mParts)
        size += part.size;
    for (const Added &added : mAdded)
        size += added.line.size();
    QByteArray text;
    text.reserve(size);
    for (qsizetype i = 0; i < mReadParts; ++i) {
        if (i == mPropertiesEnd)
            for (const Added &added : mAdded)
                text += mParts[size_t(i)].carriageReturns ? WithCarriageReturns(added.line) : added.line;
        if (i == mEndPart)
            for (size_t j = size_t(mReadParts); j < mParts.size(); ++j)
                text += partText(mParts[j]);
        text += partText(mParts[size_t(i)]);
    }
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
        if (mParts[size_t(i)].role != Role::Event)
            continue;
        QString title;
        readKeys(i, nullptr, &title);
        // Compared as the calendar writes its titles, so that an event whose title holds a
        // character libical leaves out is found again once it has been rewritten.
        title = fold(asLibicalWritesIt(title));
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
    Reader lines(text);
    while (plainValues && !(sawUid && sawTitle) && lines.next()) {
        const QByteArrayView line = lines.line;
        if (IsBegin(line)) {
            ++depth;
        } else if (IsEnd(line)) {
            --depth;
        } else if (depth == 1 && !sawUid && HasName(line, "UID")) {
            sawUid = true;
            plainValues = plain(valueOf(line));
            *uid = QString::fromUtf8(valueOf(line));
        } else if (depth == 1 && !sawTitle && HasName(line, "SUMMARY")) {
            sawTitle = true;
            plainValues = plain(valueOf(line));
            *title = QString::fromUtf8(valueOf(line));
        }
    }
    if (plainValues)
        return;
    icalcomponent *event = icalparser_parse_string(ForLibical(text).constData());
    if (uid)
        *uid = event ? propertyText(event, ICAL_UID_PROPERTY) : QString();
    if (title)
        *title = event ? propertyText(event, ICAL_SUMMARY_PROPERTY) : QString();
    if (event)
        icalcomponent_free(event);
}

// Sets one of the calendar's own properties: every copy of it goes, and the line takes the place
// of the first; an empty value leaves none.
void ExpiryCalendar::setProperty(const char *name, QString &held, const QString &value, const QByteArray &line)
{
    if (!hasCalendar())
        New(QString(), QString());
    std::vector<size_t> copies;
    for (size_t i = 0; i < size_t(mReadParts); ++i)
        if (mParts[i].role == Role::Property && HasName(firstLine(mParts[i]), name))
            copies.push_back(i);
    const auto added = std::find_if(mAdded.begin(), mAdded.end(), [name](const Added &a) { return a.name == name; });
    const size_t count = copies.size() + (added != mAdded.end() ? 1 : 0);
    if (value.isEmpty() ? count == 0 : (count == 1 && held == value))
        return;
    held = value;
    mChanged = true;
    if (added != mAdded.end())
        mAdded.erase(added);
    if (!value.isEmpty() && copies.empty())
        mAdded.push_back({name, line});
    for (const size_t copy : copies) {
        const bool replaced = !value.isEmpty() && copy == copies.front();
        mParts[copy] = replaced ? written(line, mParts[copy].carriageReturns) : Part{0, 0, true, Role::Other, false};
        if (replaced)
            mParts[copy].role = Role::Property;
    }
}

QString ExpiryCalendar::Name() const
{
    return mName;
}

void ExpiryCalendar::SetName(const QString &name)
{
    setProperty(kNameProperty, mName, name, xLine(kNameProperty, name));
}

QString ExpiryCalendar::Identifier() const
{
    return mIdentifier;
}

void ExpiryCalendar::SetIdentifier(const QString &identifier)
{
    setProperty(kIdentifierProperty, mIdentifier, identifier, xLine(kIdentifierProperty, identifier));
}

int ExpiryCalendar::EventCount() const
{
    return mEventCount;
}

QString ExpiryCalendar::Title(const QString &domainName)
{
    return asLibicalWritesIt(domainName + kTitleSuffix);
}

QString ExpiryCalendar::EventUid(const QString &domainName)
{
    return QUuid::createUuidV5(kEventNamespace, fold(domainName)).toString(QUuid::WithoutBraces)
           + QStringLiteral("@sitemarq");
}

ExpiryCalendar::Change ExpiryCalendar::WriteExpiry(const QString &domainName, const QDate &expiry, int alarmType,
                                                   const QDateTime &now)
{
    if (!hasCalendar())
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
        Part part = written(componentText(event), mParts[size_t(mEndPart)].carriageReturns);
        icalcomponent_free(event);
        part.role = Role::Event;
        mParts.push_back(part);
        ++mEventCount;
        index(int(mParts.size()) - 1, uid, fold(title));
        mChanged = true;
        return Change::Added;
    }

    if (writtenAsWanted(partText(mParts[size_t(found)]), titleText, expiry, alarmType))
        return Change::None;
    indexTitles();
    // An event whose lines end in both ways, as the last line feed of the text falls inside it,
    // is written with line feeds throughout, which leaves the lines after it as they are read.
    const bool carriageReturns = mParts[size_t(found)].carriageReturns;
    QByteArray edited;
    if (!rewrite(partText(mParts[size_t(found)]), carriageReturns, title, expiry, alarmType, now, edited))
        return Change::None;
    mParts[size_t(found)] = written(edited, carriageReturns);
    mParts[size_t(found)].role = Role::Event;
    mChanged = true;
    return Change::Updated;
}
