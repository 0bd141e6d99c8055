#pragma once

#include <QString>

// Preparing a text for a place inside SQL text or a CSV cell. Values that reach SQL are bound as
// parameters everywhere; these serve only the few places where a value must stand inside the
// statement text itself (the stored query of a smart group).
namespace StringUtils {

// For use between double quotes in SQL text: double quotes doubled, NUL characters removed.
QString SQLify(const QString &text);

// For use between single quotes in SQL text: single quotes doubled, NUL characters removed.
QString EscapeSingleQuotes(const QString &text);

// For use between double quotes as one CSV cell: double quotes doubled, as standard CSV
// (RFC 4180) writes them, so spreadsheets and the program's own CSV reader read the value back.
QString CSVify(const QString &text);

// One cell of a separated text: the text as it is, or, when it holds the separator, a double quote
// or a line end, the text between double quotes with its quotes doubled, so the cell reads back
// whole.
QString CSVCell(const QString &text, QChar separator);

} // namespace StringUtils
