#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a criteria row of the smart group sheet can say: the criteria it offers (each a column of
// the domains table, or a custom field), the kind of each criterion, the operators of each kind
// and the value field each kind asks for. The query builder and the stored-query reader use the
// same operator positions.
namespace SmartGroupCriteria {

enum class Kind { Date, Numeric, Text };

// One entry of a criteria popup. A separator shows no text and carries no column.
struct Entry {
    QString text;
    QString column;
    bool separator = false;
};

// Operator indexes, the positions in each kind's operator list.
enum DateOperator { kIsInTheNext = 0, kWasInTheLast = 1 };
enum NumericOperator { kNumberIsEqualTo = 0, kIsGreaterThan = 1, kIsLessThan = 2 };
enum TextOperator {
    kIsEqualTo = 0,
    kIsNotEqualTo = 1,
    kContains = 2,
    kDoesNotContain = 3,
    kBeginsWith = 4,
    kEndsWith = 5,
};

// Entries 0 to 26: the built-in criteria with their separators.
const QList<Entry> &BuiltInEntries();
// The whole catalogue of a criteria popup: the built-in entries, a separator, then one entry per
// custom field of `dbNames` (headed by the same position of `headings`) in that order. Only
// custom fields whose column the library lists in `libraryColumns` are offered, so a criterion
// never names a column the domains table lacks.
QList<Entry> Catalogue(const QStringList &dbNames, const QStringList &headings, const QStringList &libraryColumns);

// Whether the column is one of the built-in criteria (letter case ignored).
bool IsBuiltInColumn(const QString &column);
// Whether the column belongs to a custom field: its name begins "ckcustomfield" (case ignored).
bool IsCustomFieldColumn(const QString &column);

// The kind follows from the column alone; separators and custom fields are text.
Kind KindOf(const QString &column);
// The kind a row's operator list tells: 2 operators date, 3 numeric, any other count text.
Kind KindOfOperatorCount(int count);
int OperatorCount(Kind kind);

// The value field of each kind: its input mask ("#" per digit, empty for free text), its width
// in pixels and whether the "days" label shows after it.
struct ValueField {
    QString mask;
    int width = 0;
    bool daysShown = false;
};
ValueField ValueFieldFor(Kind kind);
// The most digits a date or numeric value may have; 0 for text.
int MaxDigits(Kind kind);
// Whether `value` is a whole number the kind accepts: 1 to MaxDigits digits, nothing else.
bool IsAcceptedNumber(const QString &value, Kind kind);

// The columns of the library's domains table, read from the open library; none when no library
// is open. False when they could not be read: the library has told the user, and `columns` is
// then no list at all.
[[nodiscard]] bool LibraryColumns(QStringList &columns);

} // namespace SmartGroupCriteria
