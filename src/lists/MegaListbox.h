#pragma once

#include "app/MenuHandler.h"
#include "lists/MegaListOptions.h"
#include "lists/MegaListPopup.h"
#include "lists/cListButton.h"
#include "platform/Dictionary.h"

#include <QColor>
#include <QDomDocument>
#include <QPointer>
#include <QTableWidget>

#include <functional>
#include <memory>
#include <vector>

class QMimeData;

// The graphics of one cell while it is painted: the painter's origin is the cell's top-left
// corner and it is clipped to the cell. The pen and font set while painting the text are the
// ones the list draws the text with when the handler leaves the text to it.
struct CellGraphics {
    QPainter &painter;
    int Width;
    int Height;
};

// The list behind every list of the program: rows of cells (text, check box, tag), column
// headings and widths, with alternating rows, a gradient selection, row buttons, option popups,
// type-select, Tab between editable cells, drag feedback and exports.
//
// Positions handed to and reported by the list are list coordinates: x from the list's left
// edge, y from its top edge with the heading line (21 pixels) included, as the list's row
// arithmetic counts them. ToListPoint and FromListPoint convert from and to the viewport.
//
// Events that the owning window handles are signals; events that answer a value are
// handlers (the on... members). A subclass takes an event over by overriding its ...Event
// method; the window then no longer sees it, unless the subclass raises it again.
//
// The list's methods live in files by concern: construction, the list store and the events'
// defaults (MegaListbox.cpp), option popups, rows, columns and row buttons (MegaListboxCells.cpp),
// painting (MegaListboxPaint.cpp), mouse, keys, editing and focus (MegaListboxInput.cpp), drag
// and drop (MegaListboxDrag.cpp), and export, clipboard and column layout (MegaListboxExport.cpp);
// MegaListDelegate paints each cell through them.
class MegaListbox : public QTableWidget, public MenuHandler {
    Q_OBJECT
public:
    // Cell and column types, as the framework numbers them.
    enum CellTypes { TypeDefault = 0, TypeNormal = 1, TypeCheckBox = 2, TypeEditable = 3 };
    static constexpr int kHeadingHeight = 21;
    static constexpr int kButtonHeight = 16;
    static constexpr int kCheckBoxWidth = 20;

    explicit MegaListbox(QWidget *parent = nullptr);
    ~MegaListbox() override;

    // ---- The framework's list store ----
    int ListCount() const { return rowCount(); }
    int ColumnCount() const { return columnCount(); }
    void SetColumnCount(int count);
    int LastIndex() const { return mLastIndex; }
    void AddRow(const QString &text);
    void AddRow(const QString &first, const QString &second, const QStringList &further = {});
    void InsertRow(int row, const QString &text);
    void RemoveRow(int row);
    void DeleteAllRows();
    // Row -1 and column -1 give the whole contents: cells separated by tabs, rows by line ends.
    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString &text);
    QVariant CellTag(int row, int column) const;
    void SetCellTag(int row, int column, const QVariant &tag);
    QVariant RowTag(int row) const;
    void SetRowTag(int row, const QVariant &tag);
    bool CellCheck(int row, int column) const;
    void SetCellCheck(int row, int column, bool checked);
    // 0 unchecked, 1 checked, 2 indeterminate.
    int CellState(int row, int column) const;
    void SetCellState(int row, int column, int state);
    int CellType(int row, int column) const;
    void SetCellType(int row, int column, int type);
    int ColumnType(int column) const;
    void SetColumnType(int column, int type);
    bool IsEditableCell(int row, int column) const;
    int CellAlignmentOffset(int row, int column) const;
    void SetCellAlignmentOffset(int row, int column, int offset);
    QString Heading(int column) const;
    void SetHeading(int column, const QString &heading);
    int ColumnWidthActual(int column) const;
    void SetColumnWidthActual(int column, int width);
    // Widths in pixels separated by ",", as the framework's ColumnWidths.
    void SetColumnWidths(const QString &widths);
    bool HasHeading() const;
    void SetHasHeading(bool shown);
    int HeaderHeight() const { return HasHeading() ? kHeadingHeight : 0; }
    int DefaultRowHeight = -1;
    int RowHeight() const;
    void SetRowHeight(int height);
    // The selected row (the first one when several are), -1 when none.
    int ListIndex() const;
    void SetListIndex(int row);
    int SelCount() const;
    bool Selected(int row) const;
    void SetSelected(int row, bool selected);
    // 0 single, 1 multiple.
    int SelectionType() const;
    void SetSelectionType(int type);
    // The first visible row.
    int ScrollPosition() const;
    void SetScrollPosition(int row);
    int ScrollPositionX() const;
    bool ScrollBarHorizontal() const;
    void SetScrollBarHorizontal(bool on);
    bool ScrollBarVertical() const;
    void SetScrollBarVertical(bool on);
    int SortedColumn() const { return mSortedColumn; }
    void SetSortedColumn(int column);
    // 1 ascending, -1 descending.
    int ColumnSortDirection(int column) const;
    void SetColumnSortDirection(int column, int direction);
    void Sort();
    bool EnableDragReorder() const { return mEnableDragReorder; }
    void SetEnableDragReorder(bool on);
    // Lets drags carrying the named raw data type drop on the list.
    void AcceptRawDataDrop(const QString &type);
    // The MIME type under which raw data of a drag type travels in this program.
    static QString MimeTypeFor(const QString &dragType);
    void InvalidateCell(int row, int column);
    void EditCell(int row, int column);
    // True while a cell's editor is open.
    bool CellEditorOpen() const { return state() == QAbstractItemView::EditingState; }
    QPoint ToListPoint(const QPoint &viewportPoint) const;
    QPoint FromListPoint(const QPoint &listPoint) const;

    // ---- Settings ----
    bool UseDoubleClick = false;
    bool UseGradient = false;
    QPointer<MegaListPopup> ActivePopupMenu;
    bool UseAlternateRows = false;
    bool ShowHelpTag = false;
    int LastRow = 0;
    bool DontFireChange = false;
    int dragOverRow = -1;
    bool EnableDragFeedback = false;
    int droppedOnRow = -1;
    bool HasFocus = false;
    int LastClickX = 0;
    int LastClickY = 0;
    bool disableHeaders = false;
    QColor EvenColor = QColor(0xED, 0xF3, 0xFE);
    QColor OddColor = QColor(0xFF, 0xFF, 0xFF);
    QColor SelectionGradientStart = QColor(0x5D, 0x94, 0xD6);
    QColor SelectionGradientEnd = QColor(0x19, 0x56, 0xAD);
    QColor SelectionGradientTop = QColor(0x45, 0x80, 0xC8);
    int ButtonColumn = 0;
    bool EnableTypeSelection = false;
    int TypeSelectColumn = 0;
    bool NoChange = false;
    bool EnableTabColumns = false;
    bool PreventExpandingOnDBClick = false;
    // With single selection: no click takes the selection away (one below the rows, a
    // Ctrl-click on the selected row), so once a row is chosen one stays chosen.
    bool RequiresSelection = false;
    // Where the text of a cell starts, before the cell's alignment offset.
    int TextInset = 3;

    // ---- Option popups ----
    void SetColumnOptions(int column, const MegaListOptionsRef &options);
    MegaListOptionsRef ColumnOptions(int column) const;
    bool HasColumnOptions(int column) const;

    // ---- Rows and columns ----
    void AddArray(const QStringList &texts, bool unique);
    void RemoveSingleRow(int row);
    void RemoveSelectedRows();
    int GetRowHeight() const;
    int GetRowFromY(int y) const;
    int IndexOf(const QString &text, int column, int firstRow) const;
    int getRowByText(const QString &text, int column) const;
    int GetColumnFromHeader(const QString &heading) const;
    int ColumnLeft(int column) const;
    int GetActualColumnWidths() const;
    int isWithinColumn(int x, int y, bool leftHalf) const;
    bool HasACheckedRow(int column) const;
    int GetNumberOfCheckedRows(int column) const;
    void SelectAll(int column, bool value);
    void DeselectAllCheckedItems(int column);
    void GetSelectedRows(int column, QStringList &texts) const;
    QStringList GetColumnAsArray(int column) const;
    QVariantList GetColumnTagsAsArray(int column) const;
    QStringList GetCheckedRowsAsText(int column) const;
    int DraggingColumn() const { return mDraggingcolumn; }
    void SetDraggingColumn(int column);

    // ---- Row buttons ----
    void AddButton(const cListButtonRef &button);
    cListButtonRef InButton(int x, int y) const;
    QString getButtonCaptionForRow(int row) const;
    int getButtonWidthForRow(int row) const;

    // ---- Input ----
    void doEditCell(int row, int column);
    bool CursorOverText(int x, int y) const;
    void CallDoubleClick();
    // Select All while the list has the focus; other commands go to the bound handlers.
    bool handleMenu(const QString &name) override;
    // Enables Select All for a multiple-selection list or an open cell editor, then raises
    // EnableMenuItems.
    void enableMenuItems() override;

    // ---- Export, clipboard and column layout ----
    // A null document after an XML error, which is shown to the user.
    QDomDocument AsXML();
    QString AsTabDelimited() const;
    QString AsCSV() const;
    void CopyColumnToClipboard(int column) const;
    void PastClipboardtoColumn(int column);
    void ColumnWidthsSave();
    void ColumnWidthsApply(int defaultWidth);
    void SwapColumn(int first, int second);
    QImage GetColumnAsPicture(int column, int extraHeight);

    // Line ends of the exported texts: RFC 4180 records for CSV, the platform's for the rest.
    static inline const QString kCSVLineEnd = QStringLiteral("\r\n");
    static inline const QString kLineEnd = QStringLiteral("\n");

    // ---- Handlers of the events that answer ----
    std::function<bool(int row, int column, int x, int y)> onCellClick;
    std::function<bool(int row, int column)> onCellDoubleClick;
    std::function<bool(CellGraphics &g, int row, int column, int x, int y)> onCellTextPaint;
    std::function<bool(CellGraphics &g, int row, int column)> onCellBackgroundPaint;
    std::function<void(CellGraphics &g, int row, int column)> onPreBackGroundPaint;
    std::function<bool(int lastRow)> onLastSelectedRow;
    std::function<bool(int row, int column, int x, int y)> onShowMenuHere;
    std::function<bool(int x, int y)> onMouseDown;
    std::function<bool(int row, const QMimeData *item)> onPreventHighlightOnDragOver;
    std::function<QString(int row)> onGetButtonCaption;
    std::function<bool(const QString &key)> onKeyDown;
    std::function<bool(int row, QDomElement &results, QDomDocument &document, QDomNode &node)> onAddRowToXML;
    std::function<bool()> onDeleteKey;
    std::function<bool(int row, int column, const QString &key)> onCellKeyDown;
    std::function<bool(int column)> onSortColumn;
    std::function<bool(int newPosition)> onDragReorderRows;
    std::function<bool(QMenu &menu, int x, int y)> onConstructContextualMenu;

signals:
    void Open();
    void CellAction(int row, int column);
    void CellOptionChange(int row, int column, const QString &option, int index);
    void CellMouseOver(int row, int column);
    void CellMouseOut();
    void MouseMove(int x, int y);
    void CellMouseEnter(int row, int column);
    void CellMouseExit(int row, int column);
    void Change();
    void DroppedOnRow(int row, const QMimeData *item);
    void ListButtonAction(const cListButtonRef &button, int row);
    void DraggingOverRow(int row);
    void MouseUp(int x, int y);
    void DoubleClick(int row);
    void SelectionChanged(int row);
    void scrolledX(int delta);
    void CellLostFocus(int row, int column);
    void ContextualMenuAction(QAction *item);

public:
    // Painting of one cell, called by the list's delegate; public so that pictures of single
    // cells can be probed without a screen.
    bool PaintCellBackground(CellGraphics &g, int row, int column);
    bool PaintCellText(CellGraphics &g, int row, int column, int x, int y);
    // Where a cell's text starts, from the cell's left edge.
    int CellTextLeft(int row, int column) const;

protected:
    // Events a subclass takes over; each default raises the event to the window.
    virtual void OpenEvent() { emit Open(); }
    virtual void ChangeEvent() { emit Change(); }
    virtual bool CellClickEvent(int row, int column, int x, int y);
    virtual bool CellDoubleClickEvent(int row, int column);
    virtual bool CellTextPaintEvent(CellGraphics &g, int row, int column, int x, int y);
    virtual bool CellBackgroundPaintEvent(CellGraphics &g, int row, int column);
    virtual void PreBackGroundPaintEvent(CellGraphics &g, int row, int column);
    virtual bool LastSelectedRowEvent(int lastRow);
    virtual bool ShowMenuHereEvent(int row, int column, int x, int y);
    virtual bool MouseDownEvent(int x, int y);
    virtual bool PreventHighlightOnDragOverEvent(int row, const QMimeData *item);
    virtual void DraggingOverRowEvent(int row) { emit DraggingOverRow(row); }
    virtual void DroppedOnRowEvent(int row, const QMimeData *item) { emit DroppedOnRow(row, item); }
    virtual QString GetButtonCaptionEvent(int row) const;
    virtual bool KeyDownEvent(const QString &key);
    virtual bool AddRowToXMLEvent(int row, QDomElement &results, QDomDocument &document, QDomNode &node);
    virtual bool DeleteKeyEvent();
    virtual bool CellKeyDownEvent(int row, int column, const QString &key);
    virtual bool SortColumnEvent(int column);
    virtual bool DragReorderRowsEvent(int newPosition);
    virtual bool ConstructContextualMenuEvent(QMenu &menu, int x, int y);
    virtual void CellLostFocusEvent(int row, int column) { emit CellLostFocus(row, column); }
    // Whether the cell shows less than its whole text, which the help tag then shows.
    virtual bool CellTextClipped(int row, int column) const;

    // Draws the option arrows at the right edge of the graphics, centred on top + half a row.
    void DrawPopup(CellGraphics &g, int top);

    // The framework's handlers, reachable for tests through the Qt events as well.
    void HandleSelectionChange();
    void HandlePointer(int x, int y);
    bool HandleCellClick(int row, int column, int x, int y);
    bool HandleKey(const QString &key, bool shift, bool modified);
    bool HandleEditorKey(QWidget *editor, int row, int column, QKeyEvent *event);
    // A row of this list dropped at a new position; true when the move was refused.
    bool HandleRowReorder(int newPosition);
    bool HandleDragOver(int x, int y, const QMimeData *item);
    void HandleDragExit();
    void HandleDrop(const QMimeData *item);

    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
    // Qt's own type-ahead is replaced by the list's type selection.
    void keyboardSearch(const QString &) override {}
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class MegaListDelegate;

    QTableWidgetItem *ItemAt(int row, int column);
    const QTableWidgetItem *ItemAt(int row, int column) const;
    void RedrawRow(int row);
    bool HorizontalScrollBarVisible() const;
    bool DoTabKey(int row, int column, bool backward);
    void DisplayOptionsMenu(int row, int column);
    bool TypeSelect(const QString &key, bool modified);
    void RebuildTypeSelectCache();
    bool WindowIsActive() const;
    void FocusMoved(QWidget *now);
    void PaintRowButtons(CellGraphics &g, int row);
    QString ButtonCaption(const cListButton &button, int row) const;
    int ButtonWidth(const QString &caption) const;
    QStringList Headings() const;
    bool IsCellSelected(int row) const;
    bool AcceptsDrag(const QDropEvent *event) const;
    void MoveRow(int from, int to);
    static qint64 Ticks();

    int mLastClickColumn = 0;
    int mLastClickRow = 0;
    qint64 mLastClickTicks = 0;
    std::vector<MegaListOptionsRef> mPopupOptions;
    int curCol = 0;
    int curRow = 0;
    bool NoAutoDrawOptionsMenu = false;
    std::vector<cListButtonRef> Buts;
    QList<int> mCachedRowIndices;
    QStringList mCachedRows;
    qint64 mLastTypeTime = 0;
    QString mTypeBuffer;
    std::unique_ptr<Dictionary> savedColumnWidths;
    int mDraggingcolumn = -1;
    int OldSelCount = -1;
    int lastScrollX = 0;

    int mLastIndex = -1;
    int mSortedColumn = -1;
    QList<int> mSortDirections;
    QList<int> mColumnTypes;
    bool mEnableDragReorder = false;
    QStringList mAcceptedDragTypes;
    bool mPressAnswered = false;
    // The key event last seen by a cell editor; when it travels on to the list it is ignored.
    const QKeyEvent *mEditorKeyEvent = nullptr;
    bool mOpened = false;
    int mRowHeight = 0;
};
