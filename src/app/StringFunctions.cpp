/*
 * Trims, shortens, measures and searches text. Shortening goes by character count or by drawn
 * width, and both ways build the same two forms, cut at the end or in the middle. The overload
 * with a font name only looks the font up and passes it on.
 */
#include "app/StringFunctions.h"

#include "app/SystemFonts.h"
#include "platform/Basic.h"

#include <QFont>
#include <QFontMetricsF>

namespace StringFunctions {

namespace {

const QString kEllipsis = QStringLiteral("...");

bool isBlank(QChar c)
{
    return c == QChar(32) || c == QChar(9) || c == QChar(13) || c == QChar(10);
}

// The first and last `half` characters joined by the ellipsis.
QString middleCut(const QString &text, int half)
{
    return Basic::Left(text, half) + kEllipsis + Basic::Right(text, half);
}

} // namespace

QString TrimWhiteSpaces(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlank(text.at(from)))
        ++from;
    while (to > from && isBlank(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
}

QString TruncString(const QString &text, bool middle, int limit)
{
    // A negative limit counts as 0, which turns any text that is not empty into "..." alone.
    const int kept = std::max(limit, 0);
    if (Basic::Len(text) <= kept)
        return text;
    // Halving drops the odd character: limit 5 makes "ab...gh" of "abcdefgh".
    return middle ? middleCut(text, kept / 2) : Basic::Left(text, kept) + kEllipsis;
}

QString TruncString(const QString &text, int width, bool middle, const QString &fontName, int pointSize)
{
    return TruncString(text, width, middle, SystemFonts::Named(fontName, pointSize));
}

QString TruncString(const QString &text, int width, bool middle, const QFont &font)
{
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // k is the number of characters given up: "abcdef" is tried as "abcd...", then "abc...", and
    // so on. A single character that is too wide skips the loop and gives the empty text.
    const int n = Basic::Len(text);
    // Candidates run from the longest down to "..." alone; a shortened text must be strictly narrower.
    for (int k = 2; k <= n; ++k) {
        const QString candidate = middle ? middleCut(text, (n - k) / 2) : Basic::Left(text, n - k) + kEllipsis;
        if (metrics.horizontalAdvance(candidate) < width)
            return candidate;
    }
    return {};
}

double GetStringWidth(const QString &text, const QString &fontName, int pointSize)
{
    return QFontMetricsF(SystemFonts::Named(fontName, pointSize)).horizontalAdvance(text);
}

int FindEither(const QString &text, const QString &first, const QString &second, int start)
{
    const int p1 = Basic::InStr(start, text, first);
    const int p2 = Basic::InStr(start, text, second);
    if (p2 == 0)
        return p1;
    // Position 0 means not found, so it must not win as the smaller number: 0 and 4 give 4.
    return (p1 > 0 && p1 < p2) ? p1 : p2;
}

int FindAnyCharacter(const QString &text, const QString &characters, int start)
{
    // Whole code points are taken, so a character made of two UTF-16 units is not split. Searching
    // "a,b;" for ";," gives 4, although the comma stands at 2.
    for (const char32_t c : characters.toUcs4()) {
        const int at = Basic::InStr(start, text, Basic::Chr(c));
        if (at > 0)
            return at;
    }
    return -1;
}

} // namespace StringFunctions
