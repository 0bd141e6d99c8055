#include "mainwindow/DomainLoading.h"

#include "database/DisplayObjectReader.h"
#include "database/cDB.h"

namespace DomainLoading {

QString ColumnList(const QString &chosenColumns)
{
    return kFixedColumns + chosenColumns;
}

QString Statement(const QString &entrySql, const QString &chosenColumns)
{
    QString statement = entrySql;
    const qsizetype star = statement.indexOf(QLatin1Char('*'));
    if (star >= 0)
        statement.replace(star, 1, ColumnList(chosenColumns));
    return statement;
}

Result Load(cDB &library, const QString &statement, const QVariantList &values)
{
    // The rows are walked with no other thread's statement in between.
    auto lock = library.Lock();
    Result result;
    RecordSetRef rows = library.SQLSelectReadOnly(statement, values);
    if (library.LastErrorCode == 0 && !rows)
        rows = library.SQLSelectReadOnly(statement, values);
    if (library.LastErrorCode != 0) {
        result.outcome = Outcome::DatabaseError;
        return result;
    }
    if (!rows) {
        result.outcome = Outcome::NoRecordSet;
        return result;
    }
    result.objects = DisplayObjectReader::ReadAll(*rows);
    return result;
}

cDisplayObjectRef LoadDomain(cDB &library, qint64 id)
{
    const Result result = Load(library, QStringLiteral("SELECT * FROM domains WHERE domainId=?"), {id});
    return result.objects.size() == 1 ? result.objects.first() : nullptr;
}

QString NoRecordSetHeadline()
{
    return QStringLiteral("Error Occured while getting the group names");
}

} // namespace DomainLoading
