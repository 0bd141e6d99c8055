/*
 * Pairs the column names the library reports for a table with their display headings, leaving out
 * names that have none.
 */
#include "exchange/ExchangeColumns.h"

#include "app/MGlobals.h"
#include "database/DomainLibrary.h"

namespace ExchangeColumns {

bool Listable(DomainLibrary &library, const QString &table, QList<Column> &columns)
{
    columns.clear();
    QStringList names;
    // The tests run left to right and stop at the first failure, so without LinksDb nothing is
    // loaded.
    if (!library.LinksDb || !library.LoadCustomFieldsIfUnknown() || !library.ColumnNames(table, names))
        return false;
    for (const QString &name : std::as_const(names)) {
        const QString heading = MGlobals::GetDisplayColumnNameForDBName(name);
        if (!heading.isEmpty())
            columns.append({heading, name});
    }
    return true;
}

} // namespace ExchangeColumns
