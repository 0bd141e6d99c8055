#pragma once

#include <QList>
#include <QString>

class DomainLibrary;

// The columns of a library table that the CSV windows offer: every column that has a display
// heading (the built-in columns and the active custom fields), in the order of the table.
namespace ExchangeColumns {

struct Column {
    QString Heading;
    // As the table spells it ("registrarUrl"), whatever the letter case of the heading table.
    QString Name;
};

// False when the table's columns, or the custom fields that head some of them (loaded first when
// their load failed before), could not be read: the library has told the user, and the list is
// left empty, which is then no list at all.
[[nodiscard]] bool Listable(DomainLibrary &library, const QString &table, QList<Column> &columns);

} // namespace ExchangeColumns
