#include "exchange/ExchangeColumns.h"

#include "app/MGlobals.h"
#include "database/cDB.h"

namespace ExchangeColumns {

QList<Column> Listable(cDB &library, const QString &table)
{
    QList<Column> columns;
    auto lock = library.Lock();
    if (!library.LinksDb)
        return columns;
    RecordSetRef schema = library.LinksDb->FieldSchema(table);
    for (; schema && !schema->AtEnd(); schema->MoveNext()) {
        const QString name = schema->IdxField(1);
        const QString heading = MGlobals::GetDisplayColumnNameForDBName(name);
        if (!heading.isEmpty())
            columns.append({heading, name});
    }
    return columns;
}

} // namespace ExchangeColumns
