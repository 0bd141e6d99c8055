/*
 * Gives QString, whose text is UTF-16, functions that count from 1 in whole characters. A position
 * from the caller becomes a unit offset through unitOffset and advance, QString does the search or
 * cut in units, and codePoints turns a found offset back into a position. IsNumeric and ReadNumber
 * share numberExtent, so UTF-16 and UTF-8 text pass the same test. The texts passed in are left
 * unchanged, and the only thing kept between calls is the compiled pattern in Val.
 */
#include "platform/Basic.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

namespace Basic {

namespace {

// Positions count code points. A text without surrogates has one per UTF-16 unit, so every
// function below looks only at the units its positions reach, and only runs of units that hold
// a surrogate are walked one code point at a time. A lone surrogate counts as one code point.

bool isSurrogate(char16_t c) { return (c & 0xF800) == 0xD800; }
// The top six bits tell the halves apart: D800 to DBFF opens a pair, DC00 to DFFF closes one.
bool isHigh(char16_t c) { return (c & 0xFC00) == 0xD800; }
bool isLow(char16_t c) { return (c & 0xFC00) == 0xDC00; }

const char16_t *units(const QString &s) { return reinterpret_cast<const char16_t *>(s.utf16()); }

// The first unit from `from` up to `to` that is a surrogate, or `to`. Blocks are tested without
// branching so the compiler can vectorise the test.
qsizetype firstSurrogate(const char16_t *p, qsizetype from, qsizetype to)
{
    constexpr qsizetype kBlock = 32;
    qsizetype i = from;
    for (; i + kBlock <= to; i += kBlock) {
        unsigned found = 0;
        for (qsizetype j = 0; j < kBlock; ++j)
            found |= unsigned(isSurrogate(p[i + j]));
        if (found)
            break;
    }
    // Finds the exact place inside the block that stopped the loop above, and also takes a tail
    // shorter than 32 units.
    for (; i < to; ++i) {
        if (isSurrogate(p[i]))
            return i;
    }
    return to;
}

// Units of the code point that starts at `unit` (below `end`): 2 for a surrogate pair, else 1.
qsizetype codePointUnits(const char16_t *p, qsizetype unit, qsizetype end)
{
    // The bound is tested before the next unit is read, so a high surrogate in the last place
    // counts alone.
    return isHigh(p[unit]) && unit + 1 < end && isLow(p[unit + 1]) ? 2 : 1;
}

// The UTF-16 offset `cp` code points after the code point boundary `from`, clamped to the end.
qsizetype advance(const QString &s, qsizetype from, qsizetype cp)
{
    const char16_t *p = units(s);
    const qsizetype n = s.size();
    qsizetype unit = from;
    while (cp > 0 && unit < n) {
        // Each code point takes at least one unit, so the scan need not pass unit + cp. For "a", a
        // pair and "b" with cp 3, it stops at unit 1 with cp 2; the pair moves unit to 3 and
        // leaves cp 1; the plain "b" then ends the walk at 4.
        const qsizetype plainEnd = firstSurrogate(p, unit, std::min(n, unit + cp));
        cp -= plainEnd - unit;
        unit = plainEnd;
        if (cp == 0 || unit >= n)
            break;
        unit += codePointUnits(p, unit, n);
        --cp;
    }
    return unit;
}

// UTF-16 offset of the code point at 0-based index `cp`, clamped to the text's length.
qsizetype unitOffset(const QString &s, qsizetype cp)
{
    return cp <= 0 ? 0 : advance(s, 0, cp);
}

// Code points in the units from the boundary `from` up to `to`; a pair cut by `to` counts once.
qsizetype codePoints(const QString &s, qsizetype from, qsizetype to)
{
    const char16_t *p = units(s);
    qsizetype count = 0;
    qsizetype unit = from;
    while (unit < to) {
        const qsizetype plainEnd = firstSurrogate(p, unit, to);
        count += plainEnd - unit;
        unit = plainEnd;
        if (unit >= to)
            break;
        unit += codePointUnits(p, unit, to);
        ++count;
    }
    return count;
}

} // namespace

int Len(const QString &s)
{
    return int(codePoints(s, 0, s.size()));
}

QString Left(const QString &s, int count)
{
    return count <= 0 ? QString() : s.left(unitOffset(s, count));
}

// Looks only at the tail it returns. For "ab" and a pair with count 2, unit goes from 4 to 2 over
// the pair, then to 1 over "b", and the text is cut there.
QString Right(const QString &s, int count)
{
    if (count <= 0)
        return {};
    // Walked back from the end: a low surrogate after a high one closes a pair.
    const char16_t *p = units(s);
    qsizetype unit = s.size();
    for (; count > 0 && unit > 0; --count)
        unit -= unit >= 2 && isLow(p[unit - 1]) && isHigh(p[unit - 2]) ? 2 : 1;
    return unit == 0 ? s : s.mid(unit);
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
    // The second walk starts where the first ended, so the units before start are not scanned
    // twice. A count that runs past the end is clamped by advance.
    return s.mid(from, advance(s, from, count) - from);
}

int InStr(const QString &s, const QString &find)
{
    return InStr(1, s, find);
}

int InStr(int start, const QString &s, const QString &find)
{
    if (find.isEmpty())
        return 0;
    const int before = std::max(start, 1) - 1;
    // A start past the end is clamped to the text's length, where a non-empty find cannot match,
    // so the answer is 0.
    const qsizetype from = unitOffset(s, before);
    const qsizetype at = s.indexOf(find, from, Qt::CaseInsensitive);
    // Only the stretch between start and match is counted. With start 3, two characters are
    // skipped; a match four characters further on gives 2 + 4 + 1 = 7.
    return at < 0 ? 0 : before + int(codePoints(s, from, at)) + 1;
}

int InStrB(const QString &s, const QString &find)
{
    if (find.isEmpty())
        return 0;
    const qsizetype at = s.indexOf(find, 0, Qt::CaseSensitive);
    // The answer is still a position in characters, not bytes; only the matching differs from
    // InStr.
    return at < 0 ? 0 : int(codePoints(s, 0, at)) + 1;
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
    // Each turn looks for the separator that ends the current field. For field 2 of "a,b,c", the
    // first turn finds 1 and moves from to 2; the second finds 3 and gives one unit, "b". Without
    // a further separator the rest of the text is the last field, and a higher index gives an
    // empty text.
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
    // Qt finds an empty text at position 0, so without this test the replacement would be inserted
    // at the front.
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
    // The pair must go first, or the next step would turn its carriage return into a second line
    // feed. With everything brought to line feeds, mixed endings come out alike.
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
    // Lowering everything first removes capitals inside words. Any character but a letter or digit
    // starts a new word, an apostrophe too: "o'NEIL 2ND" gives "O'Neil 2nd".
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
    // Qt promises only the sign of its result, so it is narrowed to the three values callers may
    // compare with.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

double Val(const QString &s)
{
    // The exponent counts only when digits follow its letter: "1e5x" gives 100000, but "3em" gives
    // 3.
    static const QRegularExpression leadingNumber(
        QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch m = leadingNumber.match(s);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

QString Str(double value)
{
    // The size is tested before the cast, because casting a double outside the range of qint64 is
    // undefined. Other values keep at most 15 significant digits, so 0.1 + 0.2 is written "0.3".
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

namespace {

char16_t unitAt(QStringView text, qsizetype i)
{
    return text[i].unicode();
}

char16_t unitAt(QByteArrayView text, qsizetype i)
{
    // Going through uchar keeps a byte above 127 from turning negative where char is signed; such
    // a byte matches no digit, sign or blank.
    return char16_t(uchar(text[i]));
}

// The extent of the number that makes up the whole of `text` (blanks around it left out), or
// {0, 0} when the text is anything else.
template <typename Text>
std::pair<qsizetype, qsizetype> numberExtent(const Text &text)
{
    const auto at = [&](qsizetype i) { return unitAt(text, i); };
    const auto isDigit = [&](qsizetype i) { return at(i) >= u'0' && at(i) <= u'9'; };
    const auto isBlank = [&](qsizetype i) { return at(i) == u' ' || at(i) == u'\t'; };
    qsizetype end = text.size();
    while (end > 0 && isBlank(end - 1))
        --end;
    qsizetype i = 0;
    while (i < end && isBlank(i))
        ++i;
    const qsizetype begin = i;
    if (i < end && (at(i) == u'+' || at(i) == u'-'))
        ++i;
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." or a
    // sign alone fails.
    qsizetype digits = 0;
    for (; i < end && isDigit(i); ++i)
        ++digits;
    if (i < end && at(i) == u'.')
        for (++i; i < end && isDigit(i); ++i)
            ++digits;
    if (digits == 0)
        return {0, 0};
    if (i < end && (at(i) == u'e' || at(i) == u'E')) {
        ++i;
        if (i < end && (at(i) == u'+' || at(i) == u'-'))
            ++i;
        // An exponent letter without digits spoils the whole text: "1e+" is no number here,
        // although Val reads 1 from it.
        if (i == end || !isDigit(i))
            return {0, 0};
        while (i < end && isDigit(i))
            ++i;
    }
    // Leftover characters, as in "1.2.3", mean failure. The extent keeps the sign: " -3.5 " gives
    // {1, 5}.
    return i == end ? std::pair{begin, end} : std::pair<qsizetype, qsizetype>{0, 0};
}

} // namespace

bool IsNumeric(QStringView s)
{
    const auto [begin, end] = numberExtent(s);
    return end > begin;
}

bool ReadNumber(QByteArrayView utf8, double &value)
{
    // On failure value is left as the caller set it.
    const auto [begin, end] = numberExtent(utf8);
    if (end <= begin)
        return false;
    const char *first = utf8.data() + begin;
    // from_chars takes no "+" sign.
    if (*first == '+')
        ++first;
    const std::from_chars_result read = std::from_chars(first, utf8.data() + end, value);
    // from_chars leaves value alone when the number is out of range, so strtod settles it: "1e999"
    // becomes infinity. The copy supplies the closing null that strtod needs.
    if (read.ec == std::errc::result_out_of_range)
        value = std::strtod(std::string(first, utf8.data() + end).c_str(), nullptr);
    return true;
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
    // Two units are enough to hold a first character that is a surrogate pair; a second character
    // caught with it is ignored.
    const QList<uint> ucs4 = s.left(2).toUcs4();
    return ucs4.isEmpty() ? 0 : ucs4.first();
}

int VarType(const QVariant &value)
{
    if (!value.isValid() || value.typeId() == QMetaType::Nullptr)
        return TypeNil;
    // Only the stored type is asked, so a null QString is still text. Unsigned kinds share the
    // signed codes, so TypeInteger does not promise that the value fits an int.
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
