#pragma once

#include <QFont>
#include <QString>

// Small text functions shared by every window. Lengths and positions count characters, not
// UTF-16 units; positions count from 1; searches ignore letter case.
namespace StringFunctions {

// The text without leading and trailing spaces, tabs, carriage returns and line feeds; every
// other kind of space (no-break space, form feed, vertical tab) stays.
QString TrimWhiteSpaces(const QString &text);

// The text shortened to `limit` characters with "..." after them (end form) or between the two
// halves (middle form); the "..." comes on top of the limit. A text within the limit is unchanged.
QString TruncString(const QString &text, bool middle, int limit);

// The text shortened until it is strictly narrower than `width` pixels in the given font, by the
// end or the middle form; a text not wider than `width` is unchanged, and the empty text is the
// answer when even "..." does not fit. Font name "System" or "SmallSystem" means the platform's
// font; point size 0 its default size.
QString TruncString(const QString &text, int width, bool middle, const QString &fontName, int pointSize);
// The same in that very font (a bold face, say).
QString TruncString(const QString &text, int width, bool middle, const QFont &font);

// The drawn width of the text in pixels.
double GetStringWidth(const QString &text, const QString &fontName, int pointSize);

// Position of the earlier occurrence of `first` or `second` from `start`; 0 when neither occurs.
// A start of 0 searches from the first character.
int FindEither(const QString &text, const QString &first, const QString &second, int start);

// Position of the first character of `characters`, taken in the set's own order, that occurs in
// the text from `start`; -1 when none occurs or the set is empty. This is not the leftmost
// occurrence: the set's order decides.
int FindAnyCharacter(const QString &text, const QString &characters, int start);

} // namespace StringFunctions
