#pragma once

#include <QString>
#include <QVariant>

// One column of the item display's list: its heading, widths, sort direction, the item property
// it shows and where its text starts.
class cDisplayColumn {
public:
    cDisplayColumn() = default;
    cDisplayColumn(const QString &heading, int width) : ColumnName(heading), WidthActual(width) {}

    QString ColumnName;
    int WidthActual = 0;
    // Dragging the heading's edge never makes the column narrower than this.
    int MinWidthActual = 0;
    int MaxWidthActual = 0;
    // 1 ascending, -1 descending.
    int SortDirection = 1;
    // The key, in the items' properties, of the values this column shows.
    QVariant ColumnTag;
    // Distance from the column's left edge to where its text starts.
    int ColumnAlignmentOffset = 0;
};
