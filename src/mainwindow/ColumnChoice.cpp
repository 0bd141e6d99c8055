/*
 * Translates the stored list of column headings to database column names and back, and works out
 * the sort column and widths when columns change. Read and Stored are the two directions of the
 * setting, while KeepSortColumn and AppliedWidth are plain calculations on numbers passed in. No
 * state is kept here.
 */
#include "mainwindow/ColumnChoice.h"

#include "platform/Basic.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/TransportableArray.h"
#include "prefs/TransportableString.h"

#include <algorithm>
#include <memory>

namespace ColumnChoice {

Shown Read(const TransportableItemRef &stored, const QStringList &headings, const QStringList &columnNames)
{
    Shown shown;
    QStringList names;
    if (const auto array = std::dynamic_pointer_cast<TransportableArray>(stored)) {
        for (int i = 0; i < array->Count(); ++i) {
            const auto text = std::dynamic_pointer_cast<TransportableString>(array->Item(i));
            if (!text)
                continue;
            // Stops at the shorter list, so a heading without a matching column name is never
            // looked up.
            for (int k = 0; k < headings.size() && k < columnNames.size(); ++k) {
                if (Basic::SameText(headings.at(k), text->Value)) {
                    names << columnNames.at(k);
                    break;
                }
            }
        }
    }
    // Only the columns found are counted: a heading that is gone (a removed custom field) would
    // otherwise add an empty column to the viewer at every load.
    if (!names.isEmpty())
        shown.columnCount = int(names.size()) - 1;
    shown.columns = names.isEmpty() ? PreferenceKeys::kDefaultColumns : names.join(QLatin1Char(','));
    return shown;
}

TransportableItemRef Stored(const QString &firstHeading, const QStringList &checkedItems)
{
    auto array = std::make_shared<TransportableArray>();
    array->Append(std::make_shared<TransportableString>(firstHeading));
    for (const QString &text : checkedItems)
        array->Append(std::make_shared<TransportableString>(text));
    return array;
}

SortMove KeepSortColumn(int sortIndex, int toggledIndex, bool addedBeforeSort)
{
    // The first column, or no sort column at all, never moves.
    if (sortIndex < 1)
        return {sortIndex, false};
    if (toggledIndex >= 0) {
        // A column removed to the left shifts the sort column down: sort 3, removed 1, gives 2.
        if (toggledIndex < sortIndex)
            return {sortIndex - 1, false};
        // The sort column itself is going, so sorting falls back to the first column.
        if (toggledIndex == sortIndex)
            return {0, false};
        return {sortIndex, false};
    }
    // When adding, the old index must hold until the new headings are in, so the raise is only
    // reported to the caller.
    return {sortIndex, addedBeforeSort};
}

int AppliedWidth(int column, int columnCount, int stored, int minimum)
{
    // For example, stored 20 and minimum 50 give 20 for column 0 when columnCount is 3, but 50 for
    // column 1.
    if (column == 0 && columnCount != 1)
        return stored;
    return std::max(stored, minimum);
}

} // namespace ColumnChoice
