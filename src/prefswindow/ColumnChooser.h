#pragma once

#include "prefs/TransportableItem.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the Preferences window's column list decides: which rows it ticks when it opens, when a
// row may be dragged to a new place, and the "Columns" setting it leaves when the window closes.
namespace ColumnChooser {

// Presses this far below the first row's top never start a drag: the top rows stay in place.
constexpr int kDragFreeMargin = 22;

// The headings to tick for the shown columns' domains column names joined by "," (as the main
// window gives them); names that are not listable columns are skipped. An empty text stands for
// the default columns.
QStringList HeadingsToTick(const QString &shownColumnNames);

// Whether a press at `y` (from the list's top edge, whatever the scrolling) may start a drag.
bool DragReorderAllowed(int y, int rowHeight);

// Whether a dragged row's drop is refused while `selectedRow` is selected.
bool RefusesDrop(int selectedRow);

// The "Columns" setting: the texts of the ticked rows, in the rows' order.
TransportableItemRef StoredColumns(const QStringList &rowTexts, const QList<bool> &ticked);

} // namespace ColumnChooser
