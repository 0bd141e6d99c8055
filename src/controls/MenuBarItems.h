#pragma once

#include <QString>

class QAction;

// The menu-bar items by name, as the application's accessors (EditUndo, EditSelectAll, ...)
// give them: controls set an item's enabled state while they have the keyboard focus.
namespace MenuBarItems {

// The action whose objectName is `name` in any top-level window, or nullptr when there is none.
QAction *Find(const QString &name);
// Sets the item's enabled state; an item the menu bar lacks is skipped.
void SetEnabled(const QString &name, bool enabled);

} // namespace MenuBarItems
