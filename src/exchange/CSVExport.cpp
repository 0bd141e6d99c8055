#include "exchange/CSVExport.h"

#include "app/StringUtils.h"
#include "database/SQLiteDatabase.h"
#include "database/cDB.h"

#include <QSaveFile>

#include <optional>

namespace CSVExport {

namespace {

const QString kLineEnd = QStringLiteral("\n");

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

QString Query(const QString &entryQuery, const QStringList &columns)
{
    QStringList names;
    for (const QString &column : columns)
        names << SQLiteDatabase::Identifier(column);
    QString query = entryQuery;
    const qsizetype star = query.indexOf(QLatin1Char('*'));
    if (star >= 0)
        query.replace(star, 1, names.join(QLatin1Char(',')));
    return query;
}

QString Line(const QStringList &values)
{
    QStringList cells;
    for (const QString &value : values)
        cells << QLatin1Char('"') + StringUtils::CSVify(value) + QLatin1Char('"');
    return cells.join(QLatin1Char(','));
}

bool Write(cDB &library, const QString &path, const Choice &choice, const QString &entryQuery, QString *error,
           const std::function<bool()> &stop)
{
    if (choice.Columns.isEmpty()) {
        setError(error, QStringLiteral("No column was chosen for the export."));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    QStringList headings;
    for (const QString &heading : choice.Headings)
        headings << StringUtils::CSVCell(heading, QLatin1Char(','));
    QByteArray text = (headings.join(QLatin1Char(',')) + kLineEnd).toUtf8();

    auto lock = library.Lock();
    std::optional<cDB::StopCheck> check;
    if (stop)
        check.emplace(library, stop);
    // The entry's query may be a smart group's stored text: it runs only when it just reads.
    RecordSetRef rows = library.SQLSelectReadOnly(Query(entryQuery, choice.Columns));
    for (; rows && !rows->AtEnd(); rows->MoveNext()) {
        QStringList values;
        for (int i = 1; i <= rows->FieldCount(); ++i)
            values << rows->IdxField(i);
        text += (Line(values) + kLineEnd).toUtf8();
        if (text.size() > (1 << 20)) {
            file.write(text);
            text.clear();
        }
    }
    rows.reset();
    if (check && check->Stopped()) {
        file.cancelWriting();
        return false;
    }
    file.write(text);
    if (!file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

} // namespace CSVExport
