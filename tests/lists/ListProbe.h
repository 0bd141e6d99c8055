#pragma once

#include "lists/MegaListbox.h"
#include "lists/MegaListPopup.h"

#include <QAction>

// A list whose input handlers a test can call directly, with list coordinates.
class ListProbe : public MegaListbox {
public:
    using MegaListbox::HandleCellClick;
    using MegaListbox::HandleDragExit;
    using MegaListbox::HandleDragOver;
    using MegaListbox::HandleDrop;
    using MegaListbox::HandleKey;
    using MegaListbox::HandleRowReorder;
    using MegaListbox::MegaListbox;
};

// A popup that answers with a preset option instead of waiting for the user.
class ScriptedPopup : public MegaListPopup {
public:
    int choice = -1; // -1: dismissed
    int shown = 0;
    QStringList offered;

protected:
    QAction *PopUp() override
    {
        ++shown;
        offered.clear();
        for (QAction *action : actions())
            offered << action->text();
        return choice >= 0 && choice < actions().size() ? actions().at(choice) : nullptr;
    }
};

// A list of the given column widths with one row per text of `rows` (cells separated by '|').
inline void fillList(MegaListbox &list, const QList<int> &widths, const QStringList &rows = {})
{
    list.SetColumnCount(int(widths.size()));
    for (int c = 0; c < widths.size(); ++c)
        list.SetColumnWidthActual(c, widths.at(c));
    for (const QString &row : rows) {
        const QStringList cells = row.split(QLatin1Char('|'));
        list.AddRow(cells.value(0));
        for (int c = 1; c < cells.size(); ++c)
            list.SetCell(list.LastIndex(), c, cells.at(c));
    }
}
