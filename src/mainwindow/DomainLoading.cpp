#include "mainwindow/DomainLoading.h"

#include "database/DisplayObjectReader.h"
#include "database/SQLiteDatabase.h"
#include "database/cDB.h"
#include "platform/Basic.h"

#include <optional>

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

Result Load(cDB &library, const QString &statement, const QVariantList &values, const std::function<bool()> &stop)
{
    // The rows are walked with no other thread's statement in between.
    auto lock = library.Lock();
    std::optional<cDB::StopCheck> check;
    if (stop)
        check.emplace(library, stop);
    Result result;
    RecordSetRef rows = library.SQLSelectReadOnly(statement, values);
    if (library.LastErrorCode == 0 && !rows)
        rows = library.SQLSelectReadOnly(statement, values);
    if (library.LastErrorCode == 0 && rows) {
        result.objects = DisplayObjectReader::ReadAll(*rows);
        // Rows that end early are not the entry's domains.
        if (!library.ReadToEnd(rows))
            result.objects.clear();
    }
    if (check && check->Stopped()) {
        result.objects.clear();
        result.outcome = Outcome::Stopped;
    } else if (library.LastErrorCode != 0) {
        result.outcome = Outcome::DatabaseError;
    } else if (!rows) {
        result.outcome = Outcome::NoRecordSet;
    }
    return result;
}

namespace {

// Every column of the domains table but the thumbnail: a tile reads that from the file when it is
// drawn, so a shown domain never holds one. Empty when the columns could not be read (told).
QString columnsButThumbnail(cDB &library)
{
    QStringList names;
    if (!library.LinksDb || !library.ColumnNames(QStringLiteral("domains"), names))
        return {};
    QStringList columns;
    for (const QString &name : std::as_const(names))
        if (!Basic::SameText(name, QStringLiteral("thumbnail")))
            columns << SQLiteDatabase::Identifier(name);
    return columns.join(QLatin1Char(','));
}

} // namespace

cDisplayObjectRef LoadDomain(cDB &library, qint64 id)
{
    auto lock = library.Lock();
    const QString columns = columnsButThumbnail(library);
    if (columns.isEmpty())
        return nullptr;
    const Result result =
        Load(library, QStringLiteral("SELECT %1 FROM domains WHERE domainId=?").arg(columns), {id});
    return result.objects.size() == 1 ? result.objects.first() : nullptr;
}

QString NoRecordSetHeadline()
{
    return QStringLiteral("Error Occured while getting the group names");
}

} // namespace DomainLoading
