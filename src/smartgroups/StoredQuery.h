#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Reads a smart group's stored query back into criteria rows for the smart group sheet.
//
// The conditions are the text after the first WHERE, up to a " LIMIT " clause; they are cut at
// " OR " (any) or else at " AND " (all) into one piece per row. Every search skips quoted text,
// so a value holding " OR ", " AND ", " LIMIT ", "= " or "%" stays part of its value.
//
// A piece in one of the forms the query builder writes is read exactly: every query the builder
// writes comes back as the same rows (only a LIKE pattern that two operators write alike, such as
// a Begins With value that itself begins with "%", comes back as the operator that shares it). Any
// other piece is read by searching for operator characters, as far as that goes, and the row is
// marked as not exact; a piece that gives no value ends the reading, and what is left is handed
// back unread.
namespace StoredQuery {

enum class Join { None, Any, All };

struct Row {
    QString column;
    int operatorIndex = 0;
    // The text for the row's value field.
    QString value;
    // Whether the piece had one of the builder's forms.
    bool exact = true;
    // The piece as stored, for a row that is not exact.
    QString piece;

    bool operator==(const Row &other) const = default;
};

struct Reading {
    Join join = Join::None;
    QList<Row> rows;
    // A plain " LIMIT n" after the conditions.
    std::optional<QString> limit;
    // Conditions, and a limit clause, that could not be read, as stored.
    QStringList unread;
};

Reading Read(const QString &sql);

// The position of the first `needle` at or after `from` that stands outside quoted text ('...'
// and "..."), or -1. `cs` decides whether letter case counts.
int FindOutsideQuotes(const QString &text, const QString &needle, int from, Qt::CaseSensitivity cs);

} // namespace StoredQuery
