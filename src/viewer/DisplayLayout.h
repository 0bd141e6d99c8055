#pragma once

#include "viewer/cDisplayColumn.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// The arithmetic of the item display, free of painting: slots of the two modes, content size,
// icon columns, visibility, hit and rectangle tests, arrow-key targets and column edges.
// Positions of items are content coordinates; pointer positions are control coordinates.
class DisplayLayout {
public:
    enum { IconMode = 0, ListMode = 1 };
    // Where ObjectInView found an item out of view.
    enum { OutVertically = 1, OutHorizontally = 2 };
    // The character codes of the keys the display acts on.
    enum KeyCode { BackspaceKey = 8, LeftArrowKey = 28, RightArrowKey = 29, UpArrowKey = 30, DownArrowKey = 31 };

    int Mode = IconMode;
    int ObjectWidth = 200;
    int ObjectHeight = 200;
    int HeaderHeight = 18;
    int Columns = 0;      // icon tiles per row
    int ScrollX = 0;
    int ScrollY = 0;
    int Width = 0;        // the control's size
    int Height = 0;

    int LeftPadding() const { return Mode == ListMode ? 0 : 10; }
    int TopPadding() const { return Mode == ListMode ? HeaderHeight + 1 : 10; }
    int ObjectPadding() const { return Mode == ListMode ? 0 : 10; }

    // Advances a position by one slot.
    void AdjustXY(int &x, int &y) const;
    // The slot of item `index`; no icon columns yet counts as one, as the slot walk does.
    QPoint Slot(int index) const;
    // The content size reported to the owner: icon mode reports width 0.
    QSize ContentSize(int count, int totalColumnWidth) const;
    // Tiles that fit the control's width (0 when not even one does).
    int OptimalColumns() const;
    // The width `n` icon columns need.
    int ViewAreaWidth(int n) const;
    // Whether a cell at `item` lies in view; when not, `where` tells which way.
    bool ObjectInView(QPoint item, int &where) const;
    // Whether any part of the cell at `item` shows: in list mode, below the heading band.
    bool CellShown(QPoint item) const;
    // The vertical offset nearest the current one that shows the cell at `item` whole, with its
    // margin (in list mode below the heading band); its top when it is taller than the view.
    int ScrollShowing(QPoint item) const;
    // The first item the paint walk needs in icon mode (0 in list mode, or near the top).
    int FirstDrawnIndex() const;
    // What an owner's drawing of the item at `item` may cover, in control coordinates: its cell
    // and the few columns right of it that the item's picture may cast its shadow into.
    QRect DrawnArea(QPoint item) const;
    // Whether the control point lies on the cell at `item`, bounds included.
    bool CellContains(QPoint item, int x, int y) const;
    // Whether the cell overlaps the rectangle between two control points, edges excluded; in
    // list mode only the vertical extent counts.
    bool CellInRect(QPoint item, int x1, int y1, int x2, int y2) const;

    // The target of an arrow key (a KeyCode): an index, or -1. `anchor`
    // is the index of the most recently selected item or -1, `last` the last index.
    static int KeyTarget(int keyCode, int mode, int anchor, int last, int columns);

    // How far right of its cell the drawing of an item may reach.
    static constexpr int DrawingSlack = 5;
    // Where column 0 begins, in content x, both in a list row and in the heading band above it:
    // the rows leave room for the picture there, and a heading must stand over its own cells.
    static constexpr int ListColumnsLeft = 15;

    static int TotalWidth(const QList<cDisplayColumn> &columns);
    // The content x of the right edge of the last of `columns`, the first of them being column 0.
    static int RightEdge(const QList<cDisplayColumn> &columns);
    // The column whose right edge lies within 3 pixels of content x, or -1.
    static int EdgeNear(const QList<cDisplayColumn> &columns, int contentX);
    // The column under content x, or -1 left of the first column or right of the last.
    static int ColumnAt(const QList<cDisplayColumn> &columns, int contentX);
};
