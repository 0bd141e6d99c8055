/*
 * Builds the list's everyday row and column operations on top of the basic cell store, and turns
 * mouse positions into rows, columns and buttons. Option sets are kept per column in
 * mPopupOptions; a choice from one is written into the cell first and then reported through
 * CellOptionChange, so a handler already reads the new text. Hit testing gets from y to a row
 * through GetRowFromY and from x to a column by adding up the actual widths. Searches answer -1
 * when nothing matches, and a missed row button answers null.
 */
#include "lists/MegaListbox.h"

#include "app/Presenter.h"
#include "lists/MegaListboxInternal.h"
#include "platform/Basic.h"

using namespace MegaListboxInternal;

// ---- Option popups ---------------------------------------------------------------------------

void MegaListbox::SetColumnOptions(int column, const MegaListOptionsRef &options)
{
    if (column < 0)
        return;
    // The vector grows just far enough: the first options set for column 3 make four entries, of
    // which 0 to 2 stay empty. Setting null options takes a column's popup away, since
    // HasColumnOptions tests for null.
    if (size_t(column) >= mPopupOptions.size())
        mPopupOptions.resize(size_t(column) + 1);
    mPopupOptions[size_t(column)] = options;
    InvalidateCell(-1, column);
}

MegaListOptionsRef MegaListbox::ColumnOptions(int column) const
{
    if (column < 0 || size_t(column) >= mPopupOptions.size())
        return nullptr;
    return mPopupOptions[size_t(column)];
}

bool MegaListbox::HasColumnOptions(int column) const
{
    return ColumnOptions(column) != nullptr;
}

void MegaListbox::DisplayOptionsMenu(int row, int column)
{
    if (!ActivePopupMenu) {
        Presenter::instance().Beep();
        Presenter::Tell(QStringLiteral("No popupmenu was set for ") + objectName() + Basic::EndOfLine + Basic::EndOfLine
                            + QStringLiteral("Set the ActivePopupmenu in the open event of the list box to a new "
                                             "MegaListPopup instance."),
                        {}, Presenter::Icon::Note, this);
        return;
    }
    const MegaListOptionsRef options = ColumnOptions(column);
    const int chosen = ActivePopupMenu->Show(options);
    // A negative answer, a column without options and a position past the end of Options all leave
    // the cell as it is and raise no signal.
    if (chosen < 0 || !options || chosen >= options->Options.size())
        return;
    const QString text = options->Options.at(chosen);
    SetCell(row, column, text);
    InvalidateCell(row, column);
    emit CellOptionChange(row, column, text, chosen);
}

// ---- Rows and columns -------------------------------------------------------------------------

void MegaListbox::AddArray(const QStringList &texts, bool unique)
{
    for (const QString &text : texts) {
        // The search covers the rows added so far, so a text repeated within texts is skipped as
        // well as one that was in the list before. Column 0 is the one compared.
        if (unique && IndexOf(text, 0, 0) >= 0)
            continue;
        AddRow(text);
    }
}

void MegaListbox::RemoveSingleRow(int row)
{
    if (SelCount() != 1) {
        RemoveRow(row);
        return;
    }
    RemoveRow(row);
    // Keeps one row selected after the removal. Of five rows, removing row 4 selects row 3, while
    // removing row 2 selects row 2 again, which now holds the row that followed. Removing the sole
    // row passes -1, which means no selection.
    if (row > ListCount() - 1) {
        SetListIndex(row - 1);
    } else {
        // Clearing first makes the next call a real change of selection, even if the row that
        // moved up already counts as selected.
        SetListIndex(-1);
        SetListIndex(row);
    }
}

void MegaListbox::RemoveSelectedRows()
{
    const int selected = SelCount();
    if (selected == 0)
        return;
    int removed = 0;
    // Runs from the bottom up because a removal shifts the rows below it, which have been looked
    // at by then. The count ends the loop once the last selected row is gone.
    for (int row = ListCount() - 1; row >= 0 && removed < selected; --row) {
        if (Selected(row)) {
            RemoveRow(row);
            ++removed;
        }
    }
}

int MegaListbox::GetRowHeight() const
{
    return DefaultRowHeight != -1 ? DefaultRowHeight : RowHeight();
}

int MegaListbox::GetRowFromY(int y) const
{
    const int height = GetRowHeight();
    // With a heading, rows 20 high and a scroll position of 5, y = 65 gives 44 / 20 = 2 and so row
    // 7. The result is not limited to existing rows; callers check it against ListCount.
    const int inRows = y - (HasHeading() ? kHeadingHeight : 0);
    // Integer division truncates toward zero, as the row arithmetic expects.
    const int quotient = height == 0 ? 0 : inRows / height;
    return quotient + ScrollPosition();
}

int MegaListbox::IndexOf(const QString &text, int column, int firstRow) const
{
    for (int row = qMax(0, firstRow); row < ListCount(); ++row) {
        if (Basic::SameText(Cell(row, column), text))
            return row;
    }
    return -1;
}

int MegaListbox::getRowByText(const QString &text, int column) const
{
    return IndexOf(text, column, 0);
}

int MegaListbox::GetColumnFromHeader(const QString &heading) const
{
    for (int column = 0; column < ColumnCount(); ++column) {
        if (Basic::SameText(Heading(column), heading))
            return column;
    }
    return -1;
}

int MegaListbox::ColumnLeft(int column) const
{
    // An unknown column answers 0, the same as the first column. The sum takes no account of
    // horizontal scrolling, so GetColumnAsPicture subtracts ScrollPositionX itself.
    if (column < 0 || column >= ColumnCount())
        return 0;
    int left = 0;
    for (int c = 0; c < column; ++c)
        left += ColumnWidthActual(c);
    return left;
}

int MegaListbox::GetActualColumnWidths() const
{
    int total = 0;
    for (int c = 0; c < ColumnCount(); ++c)
        total += ColumnWidthActual(c);
    return total;
}

bool MegaListbox::HorizontalScrollBarVisible() const
{
    if (!ScrollBarHorizontal() || ColumnCount() == 0)
        return false;
    const int last = ColumnCount() - 1;
    // Worked out from the widths: the bar counts as visible when it is switched on and the right
    // edge of the last column lies beyond the list's width.
    return width() < ColumnLeft(last) + ColumnWidthActual(last);
}

int MegaListbox::isWithinColumn(int x, int, bool leftHalf) const
{
    int left = 0;
    for (int c = 0; c < ColumnCount(); ++c) {
        const int width = ColumnWidthActual(c);
        const double middle = left + width / 2.0;
        // Both bounds are exclusive. In a first column 100 wide, x from 1 to 49 is the left half
        // and 51 to 99 the right half; 0, 50 and 100 belong to neither.
        if (leftHalf ? (left < x && x < middle) : (middle < x && x < left + width))
            return c;
        left += width;
    }
    return -1;
}

bool MegaListbox::HasACheckedRow(int column) const
{
    for (int row = 0; row < ListCount(); ++row) {
        if (CellCheck(row, column))
            return true;
    }
    return false;
}

int MegaListbox::GetNumberOfCheckedRows(int column) const
{
    int count = 0;
    for (int row = 0; row < ListCount(); ++row)
        count += CellCheck(row, column) ? 1 : 0;
    return count;
}

void MegaListbox::SelectAll(int column, bool value)
{
    for (int row = 0; row < ListCount(); ++row)
        SetCellCheck(row, column, value);
}

void MegaListbox::DeselectAllCheckedItems(int column)
{
    for (int row = ListCount() - 1; row >= 0; --row)
        SetCellCheck(row, column, false);
}

void MegaListbox::GetSelectedRows(int column, QStringList &texts) const
{
    int left = SelCount();
    // Texts are appended from the bottom row up, after whatever texts already holds: with rows 1
    // and 4 selected, row 4 comes first.
    for (int row = ListCount() - 1; row >= 0 && left > 0; --row) {
        if (Selected(row)) {
            texts << Cell(row, column);
            --left;
        }
    }
}

QStringList MegaListbox::GetColumnAsArray(int column) const
{
    QStringList texts;
    for (int row = 0; row < ListCount(); ++row)
        texts << Cell(row, column);
    return texts;
}

QVariantList MegaListbox::GetColumnTagsAsArray(int column) const
{
    QVariantList tags;
    for (int row = 0; row < ListCount(); ++row)
        tags << CellTag(row, column);
    return tags;
}

QStringList MegaListbox::GetCheckedRowsAsText(int column) const
{
    QStringList texts;
    for (int row = 0; row < ListCount(); ++row) {
        // The check box is read from column 0, whichever column supplies the text. An
        // indeterminate box, state 2, does not count as checked.
        if (CellState(row, 0) == 1)
            texts << Cell(row, column);
    }
    return texts;
}

void MegaListbox::SetDraggingColumn(int column)
{
    mDraggingcolumn = column;
    InvalidateCell(-1, column);
    // Repaints the whole viewport, so the column that was marked before is drawn afresh too.
    viewport()->update();
}

// ---- Row buttons ------------------------------------------------------------------------------

void MegaListbox::AddButton(const cListButtonRef &button)
{
    Buts.push_back(button);
}

cListButtonRef MegaListbox::InButton(int x, int y) const
{
    // A y inside the heading can still come out of GetRowFromY as the first visible row, so the
    // heading is ruled out beforehand.
    if (HasHeading() && y <= HeaderHeight())
        return nullptr;
    const int row = GetRowFromY(y);
    if (row < 0 || row >= ListCount())
        return nullptr;
    const int right = ColumnLeft(ButtonColumn) + ColumnWidthActual(ButtonColumn);
    int used = 0;
    for (const cListButtonRef &button : Buts) {
        const QString caption = ButtonCaption(*button, row);
        if (caption == cListButton::kNoButton)
            continue;
        // Buttons are laid out from the column's right edge leftwards, and captions equal to
        // kNoButton take no room. With the edge at 200 and a first button of 50 including its gap,
        // x from 151 to 199 hits it; the next button starts to the left of that.
        used += ButtonWidth(caption) + kButtonGap;
        if (right - used < x && x < right)
            return button;
    }
    return nullptr;
}

QString MegaListbox::getButtonCaptionForRow(int row) const
{
    return GetButtonCaptionEvent(row);
}

int MegaListbox::getButtonWidthForRow(int row) const
{
    return ButtonWidth(GetButtonCaptionEvent(row));
}
