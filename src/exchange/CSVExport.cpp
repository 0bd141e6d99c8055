#include "exchange/CSVExport.h"

#include "app/StringUtils.h"
#include "database/LibraryErrors.h"
#include "database/SQLiteDatabase.h"
#include "database/cDB.h"

#include <QSaveFile>
#include <QScopeGuard>

#include <optional>
#include <utility>

namespace CSVExport {

namespace {

const QString kLineEnd = QStringLiteral("\n");
// Lines gathered before they go to the file.
constexpr qsizetype kWriteAtBytes = qsizetype(1) << 20;

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Why the library's rows could not be read, in the library's words, for the user.
QString readFailure(const cDB &library, const QString &query)
{
    const int code = library.LastErrorCode;
    const QString sqliteText = library.LinksDb ? library.LinksDb->ErrorMessage() : QString();
    return LibraryErrors::Headline(LibraryErrors::Action::Read, code) + QStringLiteral("\r\r")
           + LibraryErrors::Detail(sqliteText, code, query, true);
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
    // A failed read is told by the caller, in one message with what it means for the file.
    const auto showAgain = qScopeGuard([&library, shown = std::exchange(library.inHibitMsgBox, true)] {
        library.inHibitMsgBox = shown;
    });
    const QString query = Query(entryQuery, choice.Columns);
    // The entry's query may be a smart group's stored text: it runs only when it just reads.
    RecordSetRef rows = library.SQLSelectReadOnly(query);
    for (; rows && !rows->AtEnd(); rows->MoveNext()) {
        QStringList values;
        for (int i = 1; i <= rows->FieldCount(); ++i)
            values << rows->IdxField(i);
        text += (Line(values) + kLineEnd).toUtf8();
        if (text.size() > kWriteAtBytes) {
            // A write that fails makes the commit fail.
            file.write(text);
            text.clear();
        }
    }
    const bool read = library.ReadToEnd(rows);
    rows.reset();
    if (check && check->Stopped()) {
        file.cancelWriting();
        return false;
    }
    if (!read) {
        // Whatever rows were read are not all there are: the file chosen stays as it was.
        file.cancelWriting();
        setError(error, readFailure(library, query));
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
