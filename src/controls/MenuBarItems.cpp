/*
 * Looks actions up by object name through all descendants of each top-level window in turn, so the
 * first match wins when several share a name.
 */
#include "controls/MenuBarItems.h"

#include <QAction>
#include <QApplication>
#include <QWidget>

namespace MenuBarItems {

QAction *Find(const QString &name)
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (auto *action = window->findChild<QAction *>(name))
            return action;
    }
    return nullptr;
}

void SetEnabled(const QString &name, bool enabled)
{
    if (QAction *item = Find(name))
        item->setEnabled(enabled);
}

} // namespace MenuBarItems
