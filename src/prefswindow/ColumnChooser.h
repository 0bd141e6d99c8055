#pragma once

#include "prefs/TransportableItem.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the Preferences window's column list decides: which rows it ticks, when a row may be
// dragged to a new place, and the "Columns" setting it leaves when the window closes. The
// columns can change elsewhere while the window is open (View > Columns, a new custom field), so
// the list follows them and the window writes back only what the user changed in it.
namespace ColumnChooser {

// Presses this far below the first row's top never start a drag: the top rows stay in place.
constexpr int kDragFreeMargin = 22;

// The headings of the shown columns, in their order, for the domains column names joined by ","
// (as the main window gives them); names that are not listable columns are skipped. An empty
// text stands for the default columns.
QStringList HeadingsToTick(const QString &shownColumnNames);

// Whether a press at `y` (from the list's top edge, whatever the scrolling) may start a drag.
bool DragReorderAllowed(int y, int rowHeight);

// Whether a dragged row's drop is refused while `selectedRow` is selected.
bool RefusesDrop(int selectedRow);

// What the user did in the list during one opening: the rows whose box they clicked, by heading,
// and whether they dragged a row to a new place.
struct Edits {
    QStringList toggled;
    bool reordered = false;

    bool IsEmpty() const { return toggled.isEmpty() && !reordered; }
    void Toggled(const QString &heading);
    // A custom field renamed while the window is open keeps the user's click under its new heading.
    void Renamed(const QString &from, const QString &to);
};

// The list's rows with their ticks.
struct Rows {
    QStringList texts;
    QList<bool> ticked;
};

// The rows the list shows: its rows in their order less those whose heading is gone from
// `headings` (the column table), then the table's headings it lacks; a box the user clicked
// keeps its tick, every other box says whether its column is in `shown`.
Rows Synced(const Rows &rows, const QStringList &headings, const QStringList &shown, const Edits &edits);

// The columns to show once the user's edits of the list are applied to the `shown` ones: a
// dragged list gives its ticked rows in its order; otherwise the shown columns keep their order,
// lose the rows the user unticked and gain those they ticked, each after the nearest row above it
// that stays shown.
QStringList ColumnsAfterEdits(const QStringList &shown, const Rows &rows, const Edits &edits);

// The "Columns" setting for these headings.
TransportableItemRef StoredColumns(const QStringList &headings);

// The "Columns" setting `stored` with `from` named `to`, or nothing when it does not hold `from`.
TransportableItemRef WithHeadingRenamed(const TransportableItemRef &stored, const QString &from, const QString &to);

} // namespace ColumnChooser
