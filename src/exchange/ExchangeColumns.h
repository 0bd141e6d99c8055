#pragma once

#include <QList>
#include <QString>

class cDB;

// The columns of a library table that the CSV windows offer: every column that has a display
// heading (the built-in columns and the active custom fields), in the order of the table.
namespace ExchangeColumns {

struct Column {
    QString Heading;
    // As the table spells it ("registrarUrl"), whatever the letter case of the heading table.
    QString Name;
};

// Empty when the table cannot be read.
QList<Column> Listable(cDB &library, const QString &table);

} // namespace ExchangeColumns
