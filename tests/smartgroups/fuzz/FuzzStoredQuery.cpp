// libFuzzer target: any bytes as criteria rows of the smart group sheet, and as a stored query.
// A query the sheet writes reads back as the rows it was written from (NULs, which are never
// written, left out; a day count as its number; a LIKE pattern that two operators write alike
// read as either), each row exactly, and writing those rows again gives the same text. A stored
// query of any text is read in time, and what it reads exactly writes a query that reads back to
// the same text.
#include "smartgroups/SmartGroupCriteria.h"
#include "smartgroups/SmartGroupQuery.h"
#include "smartgroups/StoredQuery.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

using SmartGroupCriteria::Kind;
using SmartGroupQuery::Criterion;

const QStringList kLibraryColumns{QStringLiteral("domainName"), QStringLiteral("ckcustomfield1")};
// Ends a row's value in the input; not a byte of UTF-8 text.
constexpr char kValueEnd = char(0xFF);

void require(bool holds)
{
    if (!holds)
        std::abort();
}

const QStringList &columns()
{
    static const QStringList all = [] {
        QStringList names;
        for (const SmartGroupCriteria::Entry &entry : SmartGroupCriteria::Catalogue({}, {}, {}))
            if (!entry.separator)
                names << entry.column;
        return names << QStringLiteral("ckcustomfield1");
    }();
    return all;
}

QList<Criterion> asCriteria(const QList<StoredQuery::Row> &rows)
{
    QList<Criterion> criteria;
    for (const StoredQuery::Row &row : rows)
        criteria.append({row.column, SmartGroupCriteria::KindOf(row.column), row.operatorIndex, row.value});
    return criteria;
}

// The rows as a query holds them once written: NULs left out of the values, no row whose value
// is then empty, a day count as its number ("07" as 7).
QList<Criterion> asWritten(const QList<Criterion> &rows)
{
    QList<Criterion> written;
    for (Criterion row : rows) {
        row.value.remove(QChar(0));
        if (row.kind == Kind::Date && !row.value.isEmpty())
            row.value = QString::number(row.value.toLongLong());
        if (!row.value.isEmpty())
            written << row;
    }
    return written;
}

// The rows from the input: a flags byte (bit 0 all, bit 1 a limit), then per row a column byte, an
// operator byte and the value's UTF-8 up to kValueEnd; a limit takes the last row's value.
struct Sheet {
    QList<Criterion> rows;
    bool all = false;
    std::optional<QString> limit;
};

Sheet sheetOf(const QByteArray &input)
{
    Sheet sheet;
    if (input.isEmpty())
        return sheet;
    sheet.all = input.at(0) & 1;
    for (qsizetype at = 1; at + 2 <= input.size();) {
        Criterion row;
        row.column = columns().at(quint8(input.at(at)) % columns().size());
        row.kind = SmartGroupCriteria::KindOf(row.column);
        row.operatorIndex = quint8(input.at(at + 1)) % SmartGroupCriteria::OperatorCount(row.kind);
        at += 2;
        qsizetype end = input.indexOf(kValueEnd, at);
        if (end < 0)
            end = input.size();
        row.value = QString::fromUtf8(input.mid(at, end - at));
        at = end + 1;
        sheet.rows << row;
    }
    if ((input.at(0) & 2) && !sheet.rows.isEmpty())
        sheet.limit = sheet.rows.takeLast().value;
    return sheet;
}

void checkSheet(const Sheet &sheet)
{
    const SmartGroupQuery::Result written = SmartGroupQuery::Build(sheet.rows, sheet.all, kLibraryColumns, sheet.limit);
    if (written.error != SmartGroupQuery::Result::Error::None)
        return;
    const StoredQuery::Reading reading = StoredQuery::Read(written.sql);
    require(reading.unread.isEmpty());
    require(reading.limit == sheet.limit);
    const QList<Criterion> expected = asWritten(sheet.rows);
    require(reading.rows.size() == expected.size());
    if (expected.size() > 1)
        require(reading.join == (sheet.all ? StoredQuery::Join::All : StoredQuery::Join::Any));
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const StoredQuery::Row &read = reading.rows.at(i);
        const Criterion &row = expected.at(i);
        require(read.exact && read.column == row.column);
        const bool shared =
            row.kind == Kind::Text
            && ((row.operatorIndex == SmartGroupCriteria::kBeginsWith && row.value.startsWith(QLatin1Char('%')))
                || (row.operatorIndex == SmartGroupCriteria::kEndsWith && row.value.endsWith(QLatin1Char('%'))));
        if (!shared)
            require(read.operatorIndex == row.operatorIndex && read.value == row.value);
    }
    const bool all = reading.join == StoredQuery::Join::None ? sheet.all : reading.join == StoredQuery::Join::All;
    require(SmartGroupQuery::Build(asCriteria(reading.rows), all, kLibraryColumns, reading.limit).sql == written.sql);
}

// What a stored query of any text reads exactly writes a query that reads back as many rows, and
// writes the same text again.
void checkStored(const QString &sql)
{
    const StoredQuery::Reading reading = StoredQuery::Read(sql);
    for (const StoredQuery::Row &row : reading.rows)
        if (!row.exact)
            return;
    if (!reading.unread.isEmpty() || reading.rows.isEmpty())
        return;
    const bool all = reading.join == StoredQuery::Join::All;
    const SmartGroupQuery::Result written =
        SmartGroupQuery::Build(asCriteria(reading.rows), all, kLibraryColumns, reading.limit);
    if (written.error != SmartGroupQuery::Result::Error::None)
        return;
    const StoredQuery::Reading again = StoredQuery::Read(written.sql);
    require(again.unread.isEmpty() && again.limit == reading.limit);
    require(again.rows.size() == asWritten(asCriteria(reading.rows)).size());
    require(SmartGroupQuery::Build(asCriteria(again.rows), all, kLibraryColumns, again.limit).sql == written.sql);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    checkSheet(sheetOf(input));
    checkStored(QString::fromUtf8(input));
    return 0;
}
