#pragma once

#include "app/MenuHandler.h"
#include "app/cDisplayObject.h"
#include "viewer/DisplayLayout.h"
#include "viewer/DoubleClickCanvas.h"
#include "viewer/SortLibrary.h"
#include "viewer/cDisplayColumn.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRegion>
#include <functional>

class QMenu;
class QTimer;

// The generic item display: a scrolling, owner-drawn control that shows display items as icon
// tiles (mode 0) or as list rows under a band of sortable, resizable column headings (mode 1).
// It keeps the items, the selection, the columns and the layout; the owner draws every item
// (DrawObject), owns the scroll bars (UpdateBars, UpdateScrollXY) and writes the accepted
// offsets back into ScrollX and ScrollY.
//
// The display's methods live in files by concern: construction, opening and the items
// (cObjectDisplay.cpp), layout, view mode and scrolling (cObjectDisplayLayout.cpp), columns and
// sorting (cObjectDisplayColumns.cpp), drawing (cObjectDisplayPaint.cpp), the selection and Select
// All (cObjectDisplaySelection.cpp), mouse, keys and the Qt events (cObjectDisplayInput.cpp), and
// dragging: the heading band, column widths and the selection rectangle (cObjectDisplayDrag.cpp).
class cObjectDisplay : public DoubleClickCanvas, public Comparator<cDisplayObjectRef>, public MenuHandler {
    Q_OBJECT
public:
    explicit cObjectDisplay(QWidget *parent = nullptr);
    ~cObjectDisplay() override;

    QList<cDisplayObjectRef> MyObjects;
    int ObjectWidth = 200;
    int ObjectHeight = 200;
    // The selected items in the order they were selected.
    QList<cDisplayObjectRef> SelectedObjects;
    int ScrollX = 0;
    int ScrollY = 0;
    int LastAddedX = 0;
    int LastAddedY = 0;
    int ViewAreaWidth = 0;
    // While true the display neither draws nor reports its content size.
    bool NoUpdate = false;
    QList<cDisplayColumn> ListColumns;
    int HeaderDown = -1;
    int ColumnToResize = -1;
    bool HasFocus = false;
    QColor BackgroundColor = QColor(0xFF, 0xFF, 0xFF);
    bool LightStyleHeaders = true;

    // Effects: the pause after each step, in milliseconds (Shift makes the removal tenfold).
    int AddEffectPause = 10;
    int RemoveEffectPause = 20;

    // Answers whether a press at a control point does not count as a hit on the item under it.
    std::function<bool(int x, int y)> PreventObjectClick;
    // The largest vertical scroll offset of the owner's scroll bar; without it the display
    // uses the content height it last reported less its own height.
    std::function<int()> VerticalScrollMaximum;
    // Shown as a pop-up for a contextual click on the heading band; without it, the submenu of
    // the menu bar's "ViewColumns" item.
    QPointer<QMenu> ViewColumnsMenu;

    // Items
    virtual void AddObject(const cDisplayObjectRef &item, bool withEffect = false);
    virtual void RemoveObject(const cDisplayObjectRef &item, bool withEffect = false);
    virtual void RemoveObject(int index, bool withEffect = false);
    // Takes all of `items` out in one pass, without effects: each is announced as removed, the
    // rest move up once, and the selection goes to the item that followed the last one taken
    // (else the last item) with a single Change.
    virtual void RemoveObjects(const QList<cDisplayObjectRef> &items);
    virtual void DeleteAllObjects();
    virtual void Resized();

    // Selection. SelectObject changes one item's state and leaves the drawing to its caller;
    // RemoveAllSelection and SelectOnly redraw the viewer themselves.
    virtual void SelectObject(const cDisplayObjectRef &item, bool silent, bool state);
    virtual void RemoveAllSelection();
    // Makes `item` the whole selection as a click on it does, with one Change for it (none for the
    // items it unselects), so whatever follows the selection follows a selection made by code too.
    virtual void SelectOnly(const cDisplayObjectRef &item);

    // Sizes and layout
    virtual void SetColumns(int n);
    virtual void AdjustObjectSize(int width, int height);
    virtual void AdjustRelativeObjectSize(int dw, int dh);
    virtual void AdjustScrollBars();

    virtual int SelCount() const { return int(SelectedObjects.size()); }
    virtual int ListCount() const { return int(MyObjects.size()); }
    virtual bool Selected(int index) const;
    virtual cDisplayObjectRef GetObject(int index) const;
    int TopPadding() const { return Layout().TopPadding(); }

    // Columns and sorting
    virtual void setHeading(int index, const QString &text);
    virtual int ColumnSortDirection(int index) const;
    virtual void setColumnSortDirection(int index, int value);
    virtual int GetTotalColumnWidth() const;
    virtual void setColumnAlignmentOffset(int index, int value);
    int Compare(const cDisplayObjectRef &a, const cDisplayObjectRef &b) const override;
    int Compare(const cDisplayObjectRef &a, const QString &b) const override;
    virtual void Sort();

    virtual bool ObjectInView(const cDisplayObjectRef &item, int &where) const;
    virtual int Listindex() const;
    virtual cDisplayObjectRef GetSelectedObject() const;
    virtual QString List() const { return {}; }
    virtual QString Heading(int index) const;
    virtual void InvalidateRow(int index);

    virtual bool SetOptimalColumns();
    virtual void ChangeObjectDetails(int index, const cDisplayObjectRef &item);
    virtual void SetObjectHeight(int value);
    virtual void AddToSelectedObjects(const cDisplayObjectRef &item);
    virtual void AdjustLastAddedXY();

    virtual QString Cell(int row, int column) const;
    virtual QString TextFont() const;
    virtual int TextSize() const;
    virtual int ColumnAlignment(int index) const;
    virtual bool HasHeading() const { return Mode() == DisplayLayout::ListMode; }
    virtual int GetColumnIndexByColumnName(const QString &name) const;

    virtual void AnimateRow(const cDisplayObjectRef &item);
    // One step of an animation of many items: DrawAnimation for each of `items` wholly in view, all
    // into one drawing, and `area` (control coordinates), what those drawings change, shown at the
    // next paint.
    virtual void AnimateRows(const QList<cDisplayObjectRef> &items, const QRegion &area);
    virtual void CloseAnimator() {}
    virtual void RefreshObject(const cDisplayObjectRef &item);
    virtual void RefreshDisplay();
    virtual void ScrollToSelection();
    virtual void DoKeyDown(const QString &key);
    virtual void ScrollToEnd();

    int Mode() const { return mMode; }
    void setMode(int value);
    int ColumnCount() const { return mColumnCount; }
    void setColumnCount(int n);
    int HeaderHeight() const { return mHeaderHeight; }
    void setHeaderHeight(int value) { mHeaderHeight = value; }
    int HeadingIndex() const { return mHeadingIndex; }
    void setHeadingIndex(int value);

    // Icon tiles per row.
    int IconColumns() const { return Columns; }
    // The arithmetic of the current state.
    DisplayLayout Layout() const;

    // The Edit menu's Select All, with one Change for all the items it selects; answers false
    // (not consumed).
    virtual bool SelectAll();
    // The command router's entry: Select All, then the handlers bound by name.
    bool handleMenu(const QString &name) override;
    // Select All is offered while an item is left to select; then the EnableMenuItems event.
    void enableMenuItems() override;
    // The contextual-menu handling: the Columns pop-up over the heading band, then the owner's
    // entries; true when `base` should be shown.
    virtual bool ConstructContextualMenu(QMenu *base, int x, int y);

    // Key texts of the arrow keys and Backspace.
    static QString KeyText(int code) { return QString(QChar(code)); }

signals:
    void DrawObject(QPainter *g, const cDisplayObjectRef &item, int x, int y, int width, int height, int index,
                    double factor, bool shrinking);
    // Before a paint draws the items in view, one DrawObject each: all of them at once, so the
    // owner can prepare what they need together.
    void DrawingObjects(QPainter *g, const QList<cDisplayObjectRef> &items);
    void MouseDownObject(const cDisplayObjectRef &item, int x, int y);
    void UpdateBars(int width, int height);
    void Opened();
    void UpdateScrollXY(int x, int y);
    void DoubleClickObject(const cDisplayObjectRef &item);
    void Change(const cDisplayObjectRef &item);
    void KeyDown(const QString &key);
    void ObjectAdded(const cDisplayObjectRef &item);
    void ObjectRemoved(const cDisplayObjectRef &item);
    void ViewChanged();
    void DrawAnimation(QPainter *g, const cDisplayObjectRef &item);
    void ColumnsAdjusted(int column);
    void ContextualMenuAction(QAction *entry);

protected:
    // The opening setup; ends with RaiseOpen.
    void Open() override;
    // The display's Open event for the subclass or the owner.
    virtual void RaiseOpen() { emit Opened(); }
    // The mouse drag event for the subclass: true when it took the drag.
    virtual bool MouseDragEvent(int x, int y);
    // The owner's part of the contextual menu: true to show `base`.
    virtual bool ConstructContextualMenuEvent(QMenu *base, int x, int y);

    void Paint(QPainter &g) override;
    void MouseDown(int x, int y) override;
    void MouseUp(int x, int y) override;
    void doDoubleClick(int x, int y) override;
    virtual bool MouseWheel(int x, int y, int deltaX, int deltaY);
    virtual void MouseMove(int x, int y);
    virtual void MouseDrag(int x, int y);
    virtual void GotFocus() { HasFocus = true; }
    virtual void LostFocus() { HasFocus = false; }

    // True when x lies past the text of the item in the first column.
    virtual bool InColumnTextArea(int x, const cDisplayObjectRef &item, int column) const;
    // The width of a text in the list's text font ("System", 12 points).
    virtual double TextWidth(const QString &text) const;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    int LeftPadding() const { return Layout().LeftPadding(); }
    int ObjectPadding() const { return Layout().ObjectPadding(); }
    int ObjCount() const { return int(MyObjects.size()) - 1; }
    int GetObjectIndex(const cDisplayObjectRef &item) const;
    cDisplayObjectRef GetObjectAtOffset(int x, int y) const;
    void CheckifObjectInRect(int x1, int y1, int x2, int y2);

    int LastX = 0;
    int LastY = 0;
    int DragStartX = 0;
    int DragColumnOriginalWidth = 0;
    int Columns = 0;
    // The moving corner of the selection rectangle in control coordinates; 0, 0 for none.
    int dragRectWidth = 0;
    int dragRectHeight = 0;
    QImage pheaderSortUp;
    QImage pheaderSortDown;

private:
    void AdjustXY(int &x, int &y) const { Layout().AdjustXY(x, y); }
    // Unselects every item without a Change; true when any was selected.
    bool DropSelection();
    void AdjustAllShapesXY();
    void AdjustScrollForObject(const cDisplayObjectRef &item);
    // Puts MyObjects in the order of the sort column, leaving their positions as they were.
    void SortObjects();
    void DrawIntoBuffer(QPainter &g);
    void DrawHeaders(QPainter &g);
    void DrawSelectionRectangle(QPainter &g);
    void gradient(QPainter &g, int top, int height, const QColor &start, const QColor &end, const QColor &line,
                  int left, int right);
    void RunEffect(const cDisplayObjectRef &item, int index, bool shrinking);
    void Pause(int milliseconds) const;

    int mMode = DisplayLayout::IconMode;
    int mColumnCount = -1;
    int mHeaderHeight = 18;
    int mHeadingIndex = 0;
    int mReportedHeight = 0;
    QTimer *mDragRepeat = nullptr;
    // The items DeleteAllObjects let go, freed once the display has drawn what replaced them:
    // freeing 100,000 of them takes tens of milliseconds the next paint need not wait for.
    QList<cDisplayObjectRef> mLetGo;
    QTimer *mFreeLetGo = nullptr;
    QPoint mLastDrag;
    QPoint mWheelAngle;
};
