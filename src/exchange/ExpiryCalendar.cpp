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
    mByUid.clear();
    mByTitle.clear();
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
    if (text.trimmed().isEmpty()) {
        New(QString(), QString());
        return true;
    }
    icalcomponent *root = icalparser_parse_string(text.constData());
    if (!root || icalcomponent_isa(root) != ICAL_VCALENDAR_COMPONENT) {
        if (root)
            icalcomponent_free(root);
        if (error)
            *error = QStringLiteral("The file does not hold one iCalendar calendar.");
        New(QString(), QString());
        return false;
    }
    mCalendar = root;
    for (icalcomponent *event = icalcomponent_get_first_component(mCalendar, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(mCalendar, ICAL_VEVENT_COMPONENT))
        index(event);
    return true;
}

QByteArray ExpiryCalendar::Text() const
{
    return mCalendar ? componentText(mCalendar) : QByteArray();
}

void ExpiryCalendar::index(icalcomponent *event)
{
    const QString uid = propertyText(event, ICAL_UID_PROPERTY);
    if (!uid.isEmpty() && !mByUid.contains(uid))
        mByUid.insert(uid, event);
    const QString title = fold(propertyText(event, ICAL_SUMMARY_PROPERTY));
    if (!mByTitle.contains(title))
        mByTitle.insert(title, event);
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
    return mCalendar ? icalcomponent_count_components(mCalendar, ICAL_VEVENT_COMPONENT) : 0;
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
    const QDate end = expiry.addDays(1);
    QList<icalcomponent *> alarms = makeAlarms(alarmType, title);

    const QString uid = EventUid(domainName);
    icalcomponent *event = mByUid.value(uid, nullptr);
    if (!event)
        event = mByTitle.value(fold(title), nullptr);

    if (!event) {
        event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        icalcomponent_add_property(event, icalproperty_new_uid(utf8(uid).constData()));
        icalcomponent_add_property(event, icalproperty_new_dtstamp(utcValue(now)));
        icalcomponent_add_property(event, icalproperty_new_created(utcValue(now)));
        icalcomponent_add_property(event, icalproperty_new_lastmodified(utcValue(now)));
        icalcomponent_add_property(event, icalproperty_new_sequence(0));
        icalcomponent_add_property(event, icalproperty_new_summary(titleText.constData()));
        icalcomponent_add_property(event, icalproperty_new_dtstart(dateValue(expiry)));
        // An all-day event ends at the start of the next day.
        icalcomponent_add_property(event, icalproperty_new_dtend(dateValue(end)));
        icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        for (icalcomponent *alarm : alarms)
            icalcomponent_add_component(event, alarm);
        icalcomponent_add_component(mCalendar, event);
        index(event);
        mChanged = true;
        return Change::Added;
    }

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
        return Change::None;
    const int sequence = icalcomponent_get_first_property(event, ICAL_SEQUENCE_PROPERTY)
                             ? icalproperty_get_sequence(icalcomponent_get_first_property(event, ICAL_SEQUENCE_PROPERTY))
                             : 0;
    setOrAdd(event, ICAL_SEQUENCE_PROPERTY, icalproperty_new_sequence(sequence + 1));
    setOrAdd(event, ICAL_DTSTAMP_PROPERTY, icalproperty_new_dtstamp(utcValue(now)));
    setOrAdd(event, ICAL_LASTMODIFIED_PROPERTY, icalproperty_new_lastmodified(utcValue(now)));
    mChanged = true;
    return Change::Updated;
}
