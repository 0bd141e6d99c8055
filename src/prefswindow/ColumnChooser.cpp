/*
 * Works out the column list's ticks and order from three inputs: the column table's headings, the
 * columns shown now, and the user's recorded Edits. Synced refreshes the rows while the window is
 * open, and ColumnsAfterEdits turns the same rows and edits into the final column order, which
 * StoredColumns wraps as a setting. A box counts only if its heading is in the toggled list;
 * otherwise the shown columns decide, so changes made elsewhere survive. Headings are compared
 * without regard to letter case throughout.
 */
#include "prefswindow/ColumnChooser.h"

#include "app/MGlobals.h"
#include "platform/Basic.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/TransportableArray.h"
#include "prefs/TransportableString.h"

#include <memory>

namespace ColumnChooser {

namespace {

bool Holds(const QStringList &headings, const QString &heading)
{
    return headings.contains(heading, Qt::CaseInsensitive);
}

// The place of a heading, letter case ignored; -1 when absent.
qsizetype IndexIn(const QStringList &headings, const QString &heading)
{
    for (qsizetype i = 0; i < headings.size(); ++i)
        if (Basic::SameText(headings.at(i), heading))
            return i;
    return -1;
}

} // namespace

QStringList HeadingsToTick(const QString &shownColumnNames)
{
    const QString names = shownColumnNames.isEmpty() ? PreferenceKeys::kDefaultColumns : shownColumnNames;
    QStringList headings;
    for (const QString &name : names.split(QLatin1Char(','))) {
        const QString heading = MGlobals::GetDisplayColumnNameForDBName(name);
        if (!heading.isEmpty())
            headings << heading;
    }
    return headings;
}

bool DragReorderAllowed(int y, int rowHeight)
{
    // With rows 20 high the limit is 42: a press at y 41 is refused, one at 42 may drag.
    return y >= rowHeight + kDragFreeMargin;
}

bool RefusesDrop(int selectedRow)
{
    return selectedRow == 0;
}

void Edits::Toggled(const QString &heading)
{
    // Only the fact of a click is kept, once per heading; the tick itself stays in Rows. A box
    // clicked twice therefore still counts as the user's.
    if (!Holds(toggled, heading))
        toggled << heading;
}

void Edits::Renamed(const QString &from, const QString &to)
{
    for (QString &heading : toggled)
        if (Basic::SameText(heading, from))
            heading = to;
}

Rows Synced(const Rows &rows, const QStringList &headings, const QStringList &shown, const Edits &edits)
{
    Rows synced;
    for (int row = 0; row < rows.texts.size(); ++row) {
        if (Holds(headings, rows.texts.at(row))) {
            synced.texts << rows.texts.at(row);
            // value() answers false for a row that has no entry in ticked.
            synced.ticked << rows.ticked.value(row);
        }
    }
    for (const QString &heading : headings) {
        if (!Holds(synced.texts, heading)) {
            synced.texts << heading;
            synced.ticked << false;
        }
    }
    // Rows added just above start unticked and get their real state here, unless the user had
    // already clicked that heading.
    for (int row = 0; row < synced.texts.size(); ++row)
        if (!Holds(edits.toggled, synced.texts.at(row)))
            synced.ticked[row] = Holds(shown, synced.texts.at(row));
    return synced;
}

QStringList ColumnsAfterEdits(const QStringList &shown, const Rows &rows, const Edits &edits)
{
    const auto ticked = [&](int row) {
        // An unclicked box may lag behind a column change made elsewhere, so its tick is ignored
        // in favour of the shown columns.
        const QString &heading = rows.texts.at(row);
        return Holds(edits.toggled, heading) ? rows.ticked.value(row) : Holds(shown, heading);
    };
    QStringList columns;
    if (edits.reordered) {
        for (int row = 0; row < rows.texts.size(); ++row)
            if (ticked(row))
                columns << rows.texts.at(row);
        return columns;
    }
    for (const QString &heading : shown) {
        const qsizetype row = IndexIn(rows.texts, heading);
        // A shown column without a row here stays, because the user had no box to clear for it.
        const bool unticked = Holds(edits.toggled, heading) && row >= 0 && !rows.ticked.value(row);
        if (!unticked)
            columns << heading;
    }
    for (int row = 0; row < rows.texts.size(); ++row) {
        const QString &heading = rows.texts.at(row);
        if (!ticked(row) || Holds(columns, heading))
            continue;
        // Inserts at the front unless a row above is among the columns. With shown A, B and rows
        // A, X, Y, B, ticking X and Y puts X after A, then Y after X, giving A, X, Y, B; going top
        // down lets Y find X.
        qsizetype at = 0;
        for (int above = row - 1; above >= 0; --above) {
            const qsizetype found = IndexIn(columns, rows.texts.at(above));
            if (found >= 0) {
                at = found + 1;
                break;
            }
        }
        columns.insert(at, heading);
    }
    return columns;
}

TransportableItemRef StoredColumns(const QStringList &headings)
{
    auto columns = std::make_shared<TransportableArray>();
    for (const QString &heading : headings)
        columns->Append(std::make_shared<TransportableString>(heading));
    return columns;
}

TransportableItemRef WithHeadingRenamed(const TransportableItemRef &stored, const QString &from, const QString &to)
{
    const auto array = std::dynamic_pointer_cast<TransportableArray>(stored);
    if (!array)
        return nullptr;
    // The renamed list is built as a new array because the stored one is shared, and editing it
    // would change it for its other holders.
    QStringList headings;
    bool found = false;
    for (int i = 0; i < array->Count(); ++i) {
        const auto text = std::dynamic_pointer_cast<TransportableString>(array->Item(i));
        // One item that is not a string makes the whole setting unusable here, so nothing is
        // returned rather than a partial list.
        if (!text)
            return nullptr;
        const bool renamed = Basic::SameText(text->Value, from);
        found = found || renamed;
        headings << (renamed ? to : text->Value);
    }
    return found ? StoredColumns(headings) : nullptr;
}

} // namespace ColumnChooser
