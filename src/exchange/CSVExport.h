#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class cDB;

// Writing domains to a CSV file: the columns the user ticked in the export chooser (WNDExport),
// a heading line of their display headings, then one line per domain of a library entry's query.
namespace CSVExport {

// The columns chosen for an export, in the chosen order.
struct Choice {
    // False after Cancel: nothing is exported.
    bool Export = false;
    QStringList Headings;
    // The domains columns, parallel to Headings.
    QStringList Columns;
};

// The entry's query ("SELECT * FROM Domains ...") with its first "*" replaced by the columns,
// each written as a column name that cannot change what the statement does.
QString Query(const QString &entryQuery, const QStringList &columns);

// One line of values, without its line end: each value between double quotes with its quotes
// doubled. Line ends inside a value stay as they are, inside its quotes, so a reader of CSV
// files (the import among them) reads the value back whole.
QString Line(const QStringList &values);

// Writes the heading line and one line per row that the entry's query answers with the chosen
// columns to `path`, in UTF-8 without a byte order mark, each line ending in a line feed. The
// file is put in place whole or not at all: an existing file of that name keeps every byte unless
// the answer is true. False, with `error` for the user, when no column was chosen, the file
// cannot be written, or the library's rows cannot all be read (the query fails, does more than
// read, or its rows end in a failure); the library shows no message of its own for such a read,
// so `error` begins with its plain words ("The library could not be read: ..."). `stop`, when
// given, is the library's stop check while the query runs and its rows are read (a stored query
// may never end): when it answers true nothing is written and the answer is false with `error`
// left as it was.
bool Write(cDB &library, const QString &path, const Choice &choice, const QString &entryQuery, QString *error = nullptr,
           const std::function<bool()> &stop = {});

} // namespace CSVExport
