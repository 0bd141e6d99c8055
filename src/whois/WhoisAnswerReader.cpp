#include "whois/WhoisAnswerReader.h"

#include "app/FileCommands.h"
#include "app/Presenter.h"
#include "app/StringFunctions.h"
#include "platform/Basic.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Basic;

namespace {

// The text of an element's first child node, as the rule files hold markers and values.
QString firstChildText(const QDomElement &element)
{
    const QDomNode first = element.firstChild();
    return first.isNull() ? QString() : first.nodeValue();
}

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

// Rule files in the order the folder lists them, hidden ones left out.
QStringList ruleFiles(const QString &folder)
{
    QStringList files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        const FolderItem file(dir.filePath(name));
        if (!FileCommands::IsInvisibleFile(file))
            files << file.NativePath();
    }
    return files;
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
}

// Some registries answer a name with every record that contains it (hosts named
// "example.com.spam.net" first) and the record of the name itself after them. Reading starts at
// the record of the name when the answer has one, so another record's registrar is never taken.
QString WhoisAnswerReader::RecordOf(const QString &answer, const QString &domain)
{
    const QRegularExpression recordStart(
        QStringLiteral("^[ \\t]*Domain Name:[ \\t]*%1[ \\t\\r]*$").arg(QRegularExpression::escape(domain)),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = recordStart.match(answer);
    return m.hasMatch() ? answer.mid(m.capturedStart()) : answer;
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
    if (ending.isEmpty())
        return;

    bool matched = false;
    for (const QString &path : ruleFiles(folder)) {
        if (matched)
            break;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QDomDocument document;
        QString message;
        int line = 0, column = 0;
        if (!document.setContent(&file, &message, &line, &column)) {
            mError = QStringLiteral("%1\r%2\r\r%3").arg(line).arg(QFileInfo(path).fileName(), message);
            Presenter::Message box;
            box.message = QString::number(line);
            box.explanation = message + QStringLiteral(" (") + QFileInfo(path).fileName() + QChar(')');
            box.icon = Presenter::Icon::Stop;
            Presenter::instance().ShowMessage(box);
            return;
        }
        for (QDomElement child = document.documentElement().firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            if (SameText(child.tagName(), QStringLiteral("tlds"))) {
                bool listed = false;
                for (const QString &tld : GetTLDs(child))
                    listed = listed || SameText(tld.trimmed(), ending);
                if (!listed)
                    break;
                matched = true;
            } else if (SameText(child.tagName(), QStringLiteral("details"))) {
                ParseWhoIs(child);
            }
        }
    }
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

QStringList WhoisAnswerReader::GetTLDs(const QDomElement &element)
{
    QStringList endings;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        endings << firstChildText(child);
    return endings;
}

void WhoisAnswerReader::ParseWhoIs(const QDomElement &element)
{
    for (QDomElement item = element.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
        const QString data = item.attribute(QStringLiteral("data")).toLower();
        if (data == QLatin1String("create") || data == QLatin1String("expire")) {
            const QDate date = readDateItem(ParseWhoIsItem(item));
            if (date.isValid())
                (data == QLatin1String("create") ? CreationDate : ExpiredDate) = date;
        } else if (data == QLatin1String("registrar")) {
            Registrar = ParseWhoIsItem(item);
        } else if (data == QLatin1String("registrarurl")) {
            ReferralUrl = ParseWhoIsItem(item);
        } else if (data == QLatin1String("owner")) {
            Owner = ParseWhoIsItem(item);
        } else if (data == QLatin1String("nameserver")) {
            const QDomElement marker = item.firstChildElement();
            const QDomElement endMarker = marker.nextSiblingElement();
            if (!marker.isNull() && !endMarker.isNull())
                GetNameServers(firstChildText(marker), firstChildText(endMarker));
        }
    }
}

QString WhoisAnswerReader::ruleText(const QDomElement &element)
{
    QString text = firstChildText(element);
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\\r"), QStringLiteral("\r"));
    if (SameText(text, QStringLiteral("space")))
        text = QStringLiteral(" ");
    return text;
}

// A date item's value is handed on as the ISO text of the date its format gave, so that
// readDateItem takes it back exactly; a value without a format is read as the registry wrote it.
QString WhoisAnswerReader::ParseWhoIsItem(const QDomElement &item) const
{
    QString after, before, format;
    for (QDomElement child = item.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString name = child.tagName().toLower();
        if (name == QLatin1String("set"))
            return ruleText(child);
        if (name == QLatin1String("after"))
            after = ruleText(child);
        else if (name == QLatin1String("before"))
            before = ruleText(child);
        else if (name == QLatin1String("date"))
            format = ruleText(child);
    }
    if (after.isEmpty() || before.isEmpty())
        return {};
    const int p = InStr(mAnswer, after);
    if (p == 0)
        return {};
    const int v = p + Len(after);
    const int q = InStr(v + 1, mAnswer, before);
    if (q == 0)
        return {};
    QString value = StringFunctions::TrimWhiteSpaces(Mid(mAnswer, v, q - v));
    if (!format.isEmpty() && !value.isEmpty()) {
        const QDate date = FormatDate(value, format, mPort43);
        value = date.isValid() ? date.toString(Qt::ISODate) : QString();
    }
    return value;
}

QDate WhoisAnswerReader::readDateItem(const QString &value)
{
    return value.isEmpty() ? QDate() : ParseDate(value);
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

QDate WhoisAnswerReader::ParseDate(const QString &text)
{
    const QString t = text.trimmed();
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})(?:[T ].*)?$"));
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})[-/. ]([A-Za-z]{3}|\\d{1,2})[-/. ,]+(\\d{4})(?:[T ].*)?$"));
    static const QRegularExpression monthFirst(QStringLiteral("^(?:[A-Za-z]{3},? )?([A-Za-z]{3})[a-z]* (\\d{1,2}),? (?:[\\d:]+ (?:[A-Z]{3,4} )?)?(\\d{4})$"));
    QRegularExpressionMatch m = iso.match(t);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    m = dayFirst.match(t);
    if (m.hasMatch()) {
        const QString monthText = m.captured(2);
        const int month = monthText.at(0).isDigit() ? monthText.toInt() : GetMonth(monthText);
        return QDate(m.captured(3).toInt(), month, m.captured(1).toInt());
    }
    m = monthFirst.match(t);
    if (m.hasMatch())
        return QDate(m.captured(3).toInt(), GetMonth(m.captured(1)), m.captured(2).toInt());
    return {};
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
