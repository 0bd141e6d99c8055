/*
 * Keeps the selection as a Selected flag on the items and as the SelectedObjects list, in the
 * order of selecting. SelectObject() and DropSelection() change flag and list together, and
 * clearing, replacing and selecting all are built on them. The owner learns of it through Change,
 * which carries an item, or null once the selection has been emptied.
 */
#include "viewer/cObjectDisplay.h"

#include "app/MenuAccessors.h"
#include "app/MenuItem.h"

// ---- Selection ----------------------------------------------------------------------------

void cObjectDisplay::SelectObject(const cDisplayObjectRef &item, bool silent, bool state)
{
    if (!item)
        return;
    // The flag tells whether the item is in SelectedObjects, so no search is needed to add.
    if (state) {
        if (item->Selected)
            return;
        item->Selected = true;
        SelectedObjects.append(item);
        if (!silent)
            emit Change(item);
        return;
    }
    // Taking a single item out emits no Change, whatever silent says.
    if (!item->Selected)
        return;
    item->Selected = false;
    SelectedObjects.removeAll(item);
}

void cObjectDisplay::RemoveAllSelection()
{
    if (!DropSelection())
        return;
    // Drawn as it is now, whoever cleared it.
    RefreshDisplay();
    emit Change(nullptr);
}

void cObjectDisplay::SelectOnly(const cDisplayObjectRef &item)
{
    // This also clears the flag of the new item if it was selected before. Otherwise
    // SelectObject() would return early, leaving it out of the emptied list and emitting no
    // Change.
    const bool had = DropSelection();
    if (had || item)
        RefreshDisplay();
    if (item)
        SelectObject(item, false, true);
    else if (had)
        emit Change(nullptr);
}

bool cObjectDisplay::DropSelection()
{
    // The flags go first, as the list is what leads to the flagged items.
    for (const cDisplayObjectRef &item : std::as_const(SelectedObjects))
        item->Selected = false;
    const bool had = !SelectedObjects.isEmpty();
    SelectedObjects.clear();
    return had;
}

int cObjectDisplay::Listindex() const
{
    return SelectedObjects.isEmpty() ? -1 : GetObjectIndex(SelectedObjects.first());
}

cDisplayObjectRef cObjectDisplay::GetSelectedObject() const
{
    return SelectedObjects.isEmpty() ? nullptr : SelectedObjects.first();
}

void cObjectDisplay::AddToSelectedObjects(const cDisplayObjectRef &item)
{
    SelectedObjects.append(item);
}

bool cObjectDisplay::SelectAll()
{
    // One Change for the whole selection, with the last item it took: the owner reacts once,
    // not once per item.
    cDisplayObjectRef joined;
    for (const cDisplayObjectRef &item : std::as_const(MyObjects)) {
        if (item->Selected)
            continue;
        SelectObject(item, true, true);
        joined = item;
    }
    // Null when every item was selected already, and then no Change is emitted.
    if (joined)
        emit Change(joined);
    RefreshDisplay();
    // False makes handleMenu() pass the command on to MenuHandler as well.
    return false;
}

void cObjectDisplay::enableMenuItems()
{
    // Enabled only while something is left to select, so an empty list disables it.
    if (MenuItem *selectAll = MenuAccessors::EditSelectAll())
        selectAll->setEnabled(SelCount() < ListCount());
    EnableMenuItems();
}

bool cObjectDisplay::handleMenu(const QString &name)
{
    if (name.compare(QLatin1String("EditSelectAll"), Qt::CaseInsensitive) == 0 && SelectAll())
        return true;
    return MenuHandler::handleMenu(name);
}
