#pragma once

#include <QList>

// Where the criteria rows of the smart group sheet stand, and how tall the sheet is for them.
// Rows keep the index they were made with: a new row takes the next index never used on this
// sheet and stands directly below the row it was added under, so the order on screen is not the
// order of the indexes. Removing a row frees its place, not its index.
//
// Heights are in pixels of the sheet's content: every row adds one pitch (the "+" and "-" buttons'
// height and 5) to the sheet and to the well behind the rows, and moves the OK and Cancel buttons
// down by as much.
class CriteriaRowLayout {
public:
    static constexpr int kButtonHeight = 26;
    static constexpr int kPitch = kButtonHeight + 5;
    // The top of the first row's "+" and "-" buttons.
    static constexpr int kFirstRowTop = 140;
    static constexpr int kSheetHeight = 222;
    static constexpr int kWellHeight = 45;
    static constexpr int kPushButtonTop = 182;

    // One row, index 0.
    CriteriaRowLayout();

    // Adds a row directly below row `below`; answers the new row's index, -1 when `below` is no row.
    int Add(int below);
    // Removes row `index`; false when there is no such row or it is the only one.
    bool Remove(int index);

    bool Has(int index) const { return mOrder.contains(index); }
    int Count() const { return int(mOrder.size()); }
    // The rows from top to bottom.
    const QList<int> &ScreenOrder() const { return mOrder; }
    // The rows in ascending index order.
    QList<int> Indexes() const;
    // The top of the row's buttons; -1 for no row.
    int Top(int index) const;
    // The row standing directly above or below row `index` on screen; -1 when none.
    int Above(int index) const;
    int Below(int index) const;

    int SheetHeight() const { return kSheetHeight + kPitch * (Count() - 1); }
    int WellHeight() const { return kWellHeight + kPitch * (Count() - 1); }
    int PushButtonTop() const { return kPushButtonTop + kPitch * (Count() - 1); }
    // The remove buttons are offered while more than one row stands.
    bool RemoveEnabled() const { return Count() > 1; }

private:
    QList<int> mOrder;
    int mNextIndex = 1;
};
