#pragma once

#include "smartgroups/SmartGroupCriteria.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Turns the criteria rows of the smart group sheet into a smart group's stored query:
// "SELECT * FROM Domains WHERE " and one condition per row that has a value, joined by " OR "
// (any) or " AND " (all). Each condition has a fixed form, which the stored-query reader reads
// back and the library's default smart groups share, so the spacing is part of the format.
//
// Text values stand between single quotes with their quotes doubled and their NULs dropped (a
// value of NULs alone writes no condition); their "%" and "_" keep their LIKE meaning. Day counts
// and numbers must be plain digits, checked here: whatever the value field let through, nothing
// but digits reaches the query text.
namespace SmartGroupQuery {

inline const QString kQueryStart = QStringLiteral("SELECT * FROM Domains WHERE ");
inline const QString kAny = QStringLiteral(" OR ");
inline const QString kAll = QStringLiteral(" AND ");
inline const QString kLimit = QStringLiteral(" LIMIT ");
// The most digits of a limit on the number of domains.
constexpr int kLimitDigits = 9;

// One criteria row as the builder reads it.
struct Criterion {
    QString column;
    SmartGroupCriteria::Kind kind = SmartGroupCriteria::Kind::Text;
    int operatorIndex = 0;
    QString value;

    bool operator==(const Criterion &other) const = default;
};

struct Result {
    enum class Error {
        None,
        NoCondition,   // every row's value is empty
        NotANumber,    // a date or numeric row whose value is not 1 to MaxDigits digits
        UnknownColumn, // a custom field the library no longer has
        BadLimit,      // a limit that is not 1 to kLimitDigits digits
    };
    Error error = Error::None;
    // The position in the given rows of the row at fault, -1 when the fault is no row's.
    int row = -1;
    QString sql;
};

// Builds the query from the rows in the order given. `all` chooses " AND " over " OR ".
// `libraryColumns` are the domains table's columns: a column that is no built-in criterion must
// be one of them, and is written as a quoted identifier. A `limit` (1 to kLimitDigits digits)
// caps the number of domains.
Result Build(const QList<Criterion> &rows, bool all, const QStringList &libraryColumns,
             const std::optional<QString> &limit = std::nullopt);

// One row's condition, the column and its fragment; the value must already be accepted.
QString Condition(const Criterion &row);

} // namespace SmartGroupQuery
