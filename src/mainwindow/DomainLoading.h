#pragma once

#include "app/cDisplayObject.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

class cDB;

// Filling the domain viewer with the domains of one entry of the library list, apart from the
// window: which columns are read, the statement that reads them, and the objects made of its rows.
namespace DomainLoading {

// The columns every load reads before the chosen list columns. domainId is named with its table,
// since a plain group's statement joins groupRelations, which has a domainId of its own. The
// thumbnails stay in the file: a tile reads its own when it is first drawn, so a group holds only
// what it shows (at 100,000 domains the thumbnails were 156 of 181 MB).
inline const QString kFixedColumns = QStringLiteral("domains.domainId,favicon,label,");

// The fixed columns followed by the chosen ones (domains column names joined by ",").
QString ColumnList(const QString &chosenColumns);

// The entry's statement reading only those columns: its first "*" replaced by the column list;
// any later "*" (inside a smart group's condition) stays as it is.
QString Statement(const QString &entrySql, const QString &chosenColumns);

enum class Outcome {
    Loaded,        // the rows were read (perhaps none)
    DatabaseError, // the database refused or failed the statement and has told the user
    NoRecordSet,   // twice no record set and no error code: the caller tells the user
    Stopped,       // `stop` answered true before every row was read; no objects
};

struct Result {
    Outcome outcome = Outcome::Loaded;
    QList<cDisplayObjectRef> objects;
};

// Runs the statement, as only a query may run (a smart group's stored query is the user's text),
// and makes one display object of each row, in the rows' order. A statement that gives no record
// set without an error is tried once more. `values` are bound to the statement's parameters.
// `stop`, when given, is asked now and then while the statement runs and its rows are read (a
// stored query may run for ever): answering true ends the load as Stopped.
Result Load(cDB &library, const QString &statement, const QVariantList &values = {},
            const std::function<bool()> &stop = {});

// One domain's row as the viewer holds it: every column but the thumbnail, which stays in the file
// as after a group's load. Nothing when there is no such row, and when the row or the list of its
// columns could not be read, which the library has told the user.
cDisplayObjectRef LoadDomain(cDB &library, qint64 id);

// The headline of the message for Outcome::NoRecordSet; the database's own message follows it.
QString NoRecordSetHeadline();

} // namespace DomainLoading
