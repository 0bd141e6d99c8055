#include "platform/Basic.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QRegularExpression>

#include <cmath>
#include <string>

namespace Basic {

namespace {

bool hasSurrogates(const QString &s)
{
    for (QChar c : s)
        if (c.isSurrogate())
            return true;
    return false;
}

// UTF-16 offset of the code point at 0-based index `cp`, clamped to the text's length.
qsizetype unitOffset(const QString &s, qsizetype cp)
{
    if (cp <= 0)
        return 0;
    if (!hasSurrogates(s))
        return std::min(cp, s.size());
    qsizetype unit = 0;
    while (cp > 0 && unit < s.size()) {
        unit += (s.at(unit).isHighSurrogate() && unit + 1 < s.size() && s.at(unit + 1).isLowSurrogate()) ? 2 : 1;
        --cp;
    }
    return unit;
}

// 0-based code point index of UTF-16 offset `unit`.
int cpIndex(const QString &s, qsizetype unit)
{
    if (!hasSurrogates(s))
        return int(unit);
    return int(QStringView(s).left(unit).toUcs4().size());
}

} // namespace

int Len(const QString &s)
{
    return hasSurrogates(s) ? int(s.toUcs4().size()) : int(s.size());
}

QString Left(const QString &s, int count)
{
    return count <= 0 ? QString() : s.left(unitOffset(s, count));
}

QString Right(const QString &s, int count)
{
    const int len = Len(s);
    if (count <= 0)
        return {};
    return count >= len ? s : s.mid(unitOffset(s, len - count));
}

QString Mid(const QString &s, int start)
{
    return s.mid(unitOffset(s, std::max(start, 1) - 1));
}

QString Mid(const QString &s, int start, int count)
{
    if (count <= 0)
        return {};
    const qsizetype from = unitOffset(s, std::max(start, 1) - 1);
    const qsizetype to = unitOffset(s, qsizetype(std::max(start, 1) - 1) + count);
    return s.mid(from, to - from);
}

int InStr(const QString &s, const QString &find)
{
    return InStr(1, s, find);
}

int InStr(int start, const QString &s, const QString &find)
{
    if (find.isEmpty())
        return 0;
    const qsizetype from = unitOffset(s, std::max(start, 1) - 1);
    const qsizetype at = s.indexOf(find, from, Qt::CaseInsensitive);
    return at < 0 ? 0 : cpIndex(s, at) + 1;
}

int InStrB(const QString &s, const QString &find)
{
    if (find.isEmpty())
        return 0;
    const qsizetype at = s.indexOf(find, 0, Qt::CaseSensitive);
    return at < 0 ? 0 : cpIndex(s, at) + 1;
}

int CountFields(const QString &s, const QString &separator)
{
    if (separator.isEmpty())
        return 1;
    return int(s.count(separator, Qt::CaseInsensitive)) + 1;
}

QString NthField(const QString &s, const QString &separator, int index)
{
    if (index < 1)
        return {};
    if (separator.isEmpty())
        return index == 1 ? s : QString();
    qsizetype from = 0;
    for (int field = 1;; ++field) {
        const qsizetype at = s.indexOf(separator, from, Qt::CaseInsensitive);
        if (field == index)
            return at < 0 ? s.mid(from) : s.mid(from, at - from);
        if (at < 0)
            return {};
        from = at + separator.size();
    }
}

QString Replace(const QString &s, const QString &find, const QString &with)
{
    if (find.isEmpty())
        return s;
    const qsizetype at = s.indexOf(find, 0, Qt::CaseInsensitive);
    if (at < 0)
        return s;
    QString result = s;
    return result.replace(at, find.size(), with);
}

QString ReplaceAll(const QString &s, const QString &find, const QString &with)
{
    if (find.isEmpty())
        return s;
    QString result = s;
    return result.replace(find, with, Qt::CaseInsensitive);
}

QString ReplaceLineEndings(const QString &s, const QString &lineEnd)
{
    QString result = s;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QChar('\r'), QChar('\n'));
    if (lineEnd != QStringLiteral("\n"))
        result.replace(QChar('\n'), lineEnd);
    return result;
}

QString Trim(const QString &s) { return s.trimmed(); }

QString LTrim(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    return s.mid(i);
}

QString RTrim(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

QString Uppercase(const QString &s) { return s.toUpper(); }
QString Lowercase(const QString &s) { return s.toLower(); }

QString Titlecase(const QString &s)
{
    QString result = s.toLower();
    bool atWordStart = true;
    for (QChar &c : result) {
        if (c.isLetterOrNumber()) {
            if (atWordStart)
                c = c.toTitleCase();
            atWordStart = false;
        } else {
            atWordStart = true;
        }
    }
    return result;
}

bool SameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int StrComp(const QString &a, const QString &b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

double Val(const QString &s)
{
    static const QRegularExpression leadingNumber(
        QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch m = leadingNumber.match(s);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

QString Str(double value)
{
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

QString Chr(uint codePoint)
{
    const char32_t cp = char32_t(codePoint);
    return QString::fromUcs4(&cp, 1);
}

uint Asc(const QString &s)
{
    if (s.isEmpty())
        return 0;
    const QList<uint> ucs4 = s.left(2).toUcs4();
    return ucs4.isEmpty() ? 0 : ucs4.first();
}

int VarType(const QVariant &value)
{
    if (!value.isValid() || value.typeId() == QMetaType::Nullptr)
        return TypeNil;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UInt:
        return TypeInteger;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
        return TypeInt64;
    case QMetaType::Double:
    case QMetaType::Float:
        return TypeDouble;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return TypeDate;
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
        return TypeString;
    case QMetaType::Bool:
        return TypeBoolean;
    default:
        return TypeObject;
    }
}

} // namespace Basic
