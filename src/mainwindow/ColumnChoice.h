#pragma once

#include "prefs/TransportableItem.h"

#include <QString>
#include <QStringList>

#include <optional>

// The list columns the user has chosen, apart from the window: the setting "Columns" (the
// headings of the shown columns in column order) read into domains column names, written from
// the Columns menu, and how the sort column keeps its heading while columns come and go.
namespace ColumnChoice {

struct Shown {
    // The domains columns of the shown columns joined by ",": the default list when the setting
    // is absent, no array, or names no known heading.
    QString columns;
    // The number of columns found less one; nothing when none is (the default list then).
    std::optional<int> columnCount;
};

// `stored` is the setting's value; headings are looked up in `headings` (letter case ignored)
// and give the column at the same place of `columnNames`.
Shown Read(const TransportableItemRef &stored, const QStringList &headings, const QStringList &columnNames);

// The setting written by the Columns menu: the first column's heading, then the texts of the
// checked items in menu order.
TransportableItemRef Stored(const QString &firstHeading, const QStringList &checkedItems);

// Where the sort column goes when the Columns menu toggles one column. `sortIndex` is the
// viewer's sort column, `toggledIndex` the viewer's column of the toggled heading (-1 when it is
// being added), and `addedBeforeSort` whether an added heading comes before the sort column's
// heading in the column table.
struct SortMove {
    // The sort column before the headings are rebuilt.
    int beforeRebuild;
    // Raise it by one once the new headings are in.
    bool raiseAfterRebuild;
};
SortMove KeepSortColumn(int sortIndex, int toggledIndex, bool addedBeforeSort);

// The width a column is given by the headings' rebuild with stored widths: `stored` for the first
// column (the larger of both when there are just two columns), the larger of both for the others.
int AppliedWidth(int column, int columnCount, int stored, int minimum);

} // namespace ColumnChoice
