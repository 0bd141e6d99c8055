#include "whois/WhoisAnswerReader.h"

#include "app/Presenter.h"
#include "app/StringFunctions.h"
#include "platform/Basic.h"

#include <QRegularExpression>
#include <QRegularExpressionMatch>

#include <algorithm>

using namespace Basic;

namespace {

int leadingNumber(const QString &text)
{
    int value = 0;
    for (QChar c : text) {
        if (!c.isDigit())
            break;
        value = value * 10 + c.digitValue();
    }
    return value;
}

} // namespace

void WhoisAnswerReader::Clear()
{
    Registrar.clear();
    ReferralUrl.clear();
    Owner.clear();
    CreationDate = QDate();
    ExpiredDate = QDate();
    nameServers.clear();
    mError.clear();
    mRuleFile.clear();
}

// Some registries answer a name with every record that contains it (hosts named
// "example.com.spam.net" first, or other names of the same holder after it). Reading starts at
// the record of the name and ends before the next record of another name, so another record's
// registrar or name servers are never taken. An answer without a record of the name is read whole.
QString WhoisAnswerReader::RecordOf(const QString &answer, const QString &domain)
{
    static const QRegularExpression recordStart(QStringLiteral("^[ \\t]*Domain Name:[ \\t]*(\\S+)[ \\t\\r]*$"),
                                                QRegularExpression::CaseInsensitiveOption
                                                    | QRegularExpression::MultilineOption);
    if (domain.isEmpty() || !answer.contains(domain, Qt::CaseInsensitive))
        return answer;
    qsizetype start = -1;
    for (const QRegularExpressionMatch &m : recordStart.globalMatch(answer)) {
        const bool ofDomain = m.capturedView(1).compare(domain, Qt::CaseInsensitive) == 0;
        if (start < 0 && ofDomain)
            start = m.capturedStart();
        else if (start >= 0 && !ofDomain)
            return answer.mid(start, m.capturedStart() - start);
    }
    return start < 0 ? answer : answer.mid(start);
}

void WhoisAnswerReader::GetDetails(const QString &answer, const QString &domain, const QString &folder)
{
    mPort43 = false;
    readWithRules(answer, domain, GetTLDFromURL(domain), folder);
}

void WhoisAnswerReader::GetDetailsForEnding(const QString &answer, const QString &domain, const QString &ending,
                                            const QString &folder)
{
    mPort43 = true;
    readWithRules(answer, domain, ending, folder);
}

void WhoisAnswerReader::readWithRules(const QString &answer, const QString &domain, const QString &ending,
                                      const QString &folder)
{
    // Registries that end their lines with CR LF are read like those that end them with LF, so
    // a marker that spans a line end matches both.
    // The last line is read like the others when the answer does not end with a line end.
    mAnswer = RecordOf(ReplaceLineEndings(answer, QStringLiteral("\n")), domain);
    if (!mAnswer.endsWith(QChar('\n')))
        mAnswer += QChar('\n');
    mError.clear();
    mRuleFile.clear();
    if (ending.isEmpty())
        return;

    const QString listed = ending.trimmed().toLower();
    const std::shared_ptr<const WhoisRuleSet> rules = WhoisRuleSet::ForFolder(folder);
    for (const WhoisRuleSet::File &file : rules->files) {
        if (file.broken) {
            reportBrokenFile(file);
            return;
        }
        bool matched = false;
        for (const WhoisRuleSet::Section &section : file.sections) {
            if (section.isEndings) {
                if (!section.endings.contains(listed))
                    break;
                matched = true;
            } else {
                ParseWhoIs(section.items);
            }
        }
        if (matched) {
            mRuleFile = file.name;
            return;
        }
    }
}

void WhoisAnswerReader::reportBrokenFile(const WhoisRuleSet::File &file)
{
    mError = QStringLiteral("%1\r%2\r\r%3").arg(file.errorLine).arg(file.name, file.errorMessage);
    Presenter::Tell(QString::number(file.errorLine), file.errorMessage + QStringLiteral(" (") + file.name + QChar(')'),
                    Presenter::Icon::Stop);
}

QString WhoisAnswerReader::GetTLDFromURL(const QString &text)
{
    if (text.isEmpty())
        return {};
    QString rest = text;
    const int scheme = InStr(rest, QStringLiteral("://"));
    if (scheme > 0)
        rest = Mid(rest, scheme + 3);
    if (rest.contains(QChar('/')))
        rest = NthField(rest, QStringLiteral("/"), 1);
    return NthField(rest, QStringLiteral("."), CountFields(rest, QStringLiteral(".")));
}

void WhoisAnswerReader::ParseWhoIs(const QList<WhoisRuleSet::Item> &items)
{
    using Field = WhoisRuleSet::Item::Field;
    for (const WhoisRuleSet::Item &item : items) {
        if (item.hasPattern) {
            applyPattern(item);
            continue;
        }
        switch (item.field) {
        case Field::Create:
        case Field::Expire: {
            const QString value = ParseWhoIsItem(item);
            const QDate date = value.isEmpty() ? QDate() : ParseDate(value);
            if (date.isValid())
                (item.field == Field::Create ? CreationDate : ExpiredDate) = date;
            break;
        }
        case Field::Registrar: Registrar = ParseWhoIsItem(item); break;
        case Field::RegistrarUrl: ReferralUrl = ParseWhoIsItem(item); break;
        case Field::Owner: Owner = ParseWhoIsItem(item); break;
        case Field::NameServer:
            if (item.hasNameServerMarkers)
                GetNameServers(item.marker, item.endMarker);
            break;
        case Field::Ignored: break;
        }
    }
}

// A date item's value is handed on as the ISO text of the date its format gave, so that
// ParseDate takes it back exactly; a value without a format is read as the registry wrote it.
QString WhoisAnswerReader::ParseWhoIsItem(const WhoisRuleSet::Item &item) const
{
    if (item.hasSet)
        return item.set;
    if (item.after.isEmpty() || item.before.isEmpty())
        return {};
    const qsizetype p = mAnswer.indexOf(item.after, 0, Qt::CaseInsensitive);
    if (p < 0)
        return {};
    const qsizetype v = p + item.after.size();
    // The end marker is sought from the second character after the start marker on, so a
    // heading alone on its line yields the next line.
    const qsizetype from = v + (v < mAnswer.size() && mAnswer.at(v).isHighSurrogate() ? 2 : 1);
    const qsizetype q = from > mAnswer.size() ? -1 : mAnswer.indexOf(item.before, from, Qt::CaseInsensitive);
    if (q < 0)
        return {};
    QString value = StringFunctions::TrimWhiteSpaces(mAnswer.mid(v, q - v));
    if (!item.format.isEmpty() && !value.isEmpty()) {
        const QDate date = FormatDate(value, item.format, mPort43);
        value = date.isValid() ? date.toString(Qt::ISODate) : QString();
    }
    return value;
}

namespace {
// The first group that took part in the match, or the whole match when the pattern has none.
QString matchedValue(const QRegularExpressionMatch &match)
{
    for (int group = 1; group <= match.lastCapturedIndex(); ++group)
        if (match.capturedStart(group) >= 0)
            return StringFunctions::TrimWhiteSpaces(match.captured(group));
    return StringFunctions::TrimWhiteSpaces(match.captured(0));
}
} // namespace

void WhoisAnswerReader::applyPattern(const WhoisRuleSet::Item &item)
{
    using Field = WhoisRuleSet::Item::Field;
    if (item.field == Field::NameServer) {
        // A server a registry lists twice is one server.
        QStringList names;
        for (const QRegularExpressionMatch &match : item.pattern.globalMatch(mAnswer)) {
            const QString name = matchedValue(match);
            if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive))
                names << name;
        }
        if (!names.isEmpty())
            nameServers = names;
        return;
    }
    const QRegularExpressionMatch match = item.pattern.match(mAnswer);
    if (!match.hasMatch())
        return;
    const QString value = matchedValue(match);
    if (value.isEmpty())
        return;
    switch (item.field) {
    case Field::Create:
    case Field::Expire: {
        const QDate date = dateFromValue(value, item.format);
        if (date.isValid())
            (item.field == Field::Create ? CreationDate : ExpiredDate) = date;
        break;
    }
    case Field::Registrar: Registrar = value; break;
    case Field::RegistrarUrl: ReferralUrl = value; break;
    case Field::Owner: Owner = value; break;
    case Field::NameServer:
    case Field::Ignored: break;
    }
}

QDate WhoisAnswerReader::dateFromValue(const QString &value, const QString &format) const
{
    return format.isEmpty() ? ParseDate(value) : FormatDate(value, format, mPort43);
}

QDate WhoisAnswerReader::FormatDate(const QString &text, const QString &format, bool currentMonth)
{
    // A month the format does not give is January and a day it does not give is the 1st (a
    // registry that writes only "Aug-1996" means the month, not today's day of it).
    const QDate today = QDate::currentDate();
    int year = today.year(), month = currentMonth ? today.month() : 1, day = 1;
    QString source = text;
    // One left-to-right pass: three blanks become two.
    source.replace(QStringLiteral("  "), QStringLiteral(" "));

    int pos = 0;
    const int length = Len(format);
    for (int i = 1; i <= length; ++i) {
        ++pos;
        if (Mid(format, i, 1) != QStringLiteral("%") || i == length)
            continue;
        const QChar code = Mid(format, i + 1, 1).at(0);
        int width = 2;
        switch (code.unicode()) {
        case 'a': width = 3; break;
        case 'd': day = leadingNumber(Mid(source, pos, 2)); break;
        case 'm': month = leadingNumber(Mid(source, pos, 2)); break;
        case 'b': month = GetMonth(Mid(source, pos, 3)); width = 3; break;
        case 'Y': year = leadingNumber(Mid(source, pos, 4)); width = 4; break;
        case 'Z': width = 3; break;
        default: break;
        }
        pos += width - 2;
    }
    // A field out of range (month 0, 31 April) makes no date rather than rolling over.
    return QDate(year, month, day);
}

int WhoisAnswerReader::GetMonth(const QString &text)
{
    static const QStringList kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
    return int(kMonths.indexOf(text.toLower())) + 1;
}

namespace {

// A two-digit year: registrations began in the 1980s.
int fullYear(const QString &digits)
{
    const int year = digits.toInt();
    return digits.size() > 2 ? year : (year < 80 ? 2000 + year : 1900 + year);
}

// "January" .. "December" and their abbreviations of three letters or more ("Sept"); 0 otherwise.
int monthOfName(const QString &word)
{
    static const QStringList kNames = {"january", "february", "march",     "april",   "may",      "june",
                                       "july",    "august",   "september", "october", "november", "december"};
    const QString lower = word.toLower();
    if (lower.size() < 3)
        return 0;
    for (int i = 0; i < kNames.size(); ++i)
        if (kNames.at(i).startsWith(lower))
            return i + 1;
    return 0;
}

bool isWeekday(const QString &word)
{
    static const QStringList kNames = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
    const QString lower = word.toLower();
    return lower.size() >= 3
           && std::any_of(kNames.begin(), kNames.end(), [&](const QString &name) { return name.startsWith(lower); });
}

// A date written with the month's name, its parts in any order among a weekday, an ordinal day,
// times and zones: "Mon Dec 14 2026", "14th December, 2026", "Dec 14 01:02:03 PDT 2026".
QDate wordDate(QString text)
{
    static const QRegularExpression time(QStringLiteral("\\d{1,2}:\\d{2}(?::\\d{2}(?:[.,]\\d+)?)?"));
    static const QRegularExpression offset(QStringLiteral("(?<![A-Za-z0-9])[+-]\\d{2}:?\\d{2}(?!\\d)"));
    static const QRegularExpression token(QStringLiteral("(\\d+)(?:st|nd|rd|th)?(?![A-Za-z])|[A-Za-z]+"));
    text.remove(time);
    text.remove(offset);
    int year = 0, month = 0, day = 0;
    for (const QRegularExpressionMatch &m : token.globalMatch(text)) {
        const QString word = m.captured(0);
        const QString digits = m.captured(1);
        if (!digits.isEmpty()) {
            if (digits.size() == 4 && year == 0)
                year = digits.toInt();
            else if (digits.size() <= 2 && day == 0)
                day = digits.toInt();
            else
                return {};
        } else if (const int named = monthOfName(word); named > 0 && month == 0) {
            month = named;
        } else if (!isWeekday(word) && !(word.size() <= 5 && word == word.toUpper())) {
            return {}; // not a zone name either: not a date
        }
    }
    return year > 0 && month > 0 && day > 0 ? QDate(year, month, day) : QDate();
}

} // namespace

QDate WhoisAnswerReader::ParseDate(const QString &text)
{
    const QString t = text.trimmed();
    // A time or anything else may follow the date; no digit may.
    static const QRegularExpression yearFirst(
        QStringLiteral("^(\\d{4})[-/.] ?(\\d{1,2}|[A-Za-z]{3})[-/.] ?(\\d{1,2})(?!\\d)"));
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})(?!\\d)"));
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})[-/.](\\d{1,2})[-/.](\\d{4}|\\d{2})(?!\\d)"));
    QRegularExpressionMatch m = yearFirst.match(t);
    if (m.hasMatch()) {
        const QString monthText = m.captured(2);
        const int month = monthText.at(0).isDigit() ? monthText.toInt() : GetMonth(monthText);
        return QDate(m.captured(1).toInt(), month, m.captured(3).toInt());
    }
    m = compact.match(t);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    m = dayFirst.match(t);
    if (m.hasMatch())
        return QDate(fullYear(m.captured(3)), m.captured(2).toInt(), m.captured(1).toInt());
    return wordDate(t);
}

void WhoisAnswerReader::GetNameServers(const QString &givenMarker, const QString &endMarker)
{
    QString marker = givenMarker;
    const bool blockMode = !mPort43 && marker.contains(QStringLiteral("\\n"));
    if (blockMode)
        marker.replace(marker.indexOf(QStringLiteral("\\n")), 2, QString());
    if (marker.isEmpty())
        return;

    const QStringList lines = ReplaceLineEndings(mAnswer, QStringLiteral("\n")).split(QChar('\n'));
    bool inBlock = false;
    for (const QString &line : lines) {
        if (blockMode && inBlock) {
            const QString name = line.trimmed();
            if (name.isEmpty() || SameText(name, endMarker))
                break;
            nameServers << name;
            continue;
        }
        if (line.contains(marker, Qt::CaseSensitive)) {
            const qsizetype colon = line.indexOf(QChar(':'));
            const QString name = StringFunctions::TrimWhiteSpaces(colon < 0 ? line : line.mid(colon + 1));
            if (!name.isEmpty())
                nameServers << name;
            inBlock = true;
        }
    }
}
