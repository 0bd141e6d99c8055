/*
 * Flips the front window's toolbars as a group and words the menu item for what choosing it would
 * do. EnableMenu and Action both look up the front window afresh and remember nothing between
 * calls.
 */
#include "windowing/ShowToolbarMenuItem.h"

#include "app/Localizable.h"
#include "windowing/WindowList.h"

#include <QMainWindow>
#include <QToolBar>

namespace {

QList<QToolBar *> Toolbars(QWidget *window)
{
    // A null window, or one that is no QMainWindow, gives an empty list, which reads as having no
    // toolbar.
    auto *main = qobject_cast<QMainWindow *>(window);
    return main ? main->findChildren<QToolBar *>(Qt::FindDirectChildrenOnly) : QList<QToolBar *>();
}

} // namespace

QString ShowToolbarMenuItem::kShowToolbar()
{
    return Localizable::Lookup("ShowToolbarMenuItem", "kShowToolbar", QStringLiteral("Show Toolbar"));
}

QString ShowToolbarMenuItem::kHideToolbar()
{
    return Localizable::Lookup("ShowToolbarMenuItem", "kHideToolbar", QStringLiteral("Hide Toolbar"));
}

bool ShowToolbarMenuItem::HasToolbar(QWidget *window)
{
    return !Toolbars(window).isEmpty();
}

bool ShowToolbarMenuItem::IsToolbarVisible(QWidget *window)
{
    for (const QToolBar *toolbar : Toolbars(window)) {
        // Asks for the toolbar's own state relative to the window, so a toolbar left on still
        // counts while the window itself is hidden.
        if (toolbar->isVisibleTo(window))
            return true;
    }
    return false;
}

void ShowToolbarMenuItem::EnableMenu()
{
    // No key: Ctrl+Alt+T opens a terminal on most desktops, which would never pass it on.
    QWidget *front = WindowList::Window(0);
    if (!front) {
        setEnabled(false);
        SetText(kShowToolbar());
        return;
    }
    setEnabled(HasToolbar(front));
    SetText(IsToolbarVisible(front) ? kHideToolbar() : kShowToolbar());
}

bool ShowToolbarMenuItem::Action()
{
    QWidget *front = WindowList::Window(0);
    if (!front)
        return false;
    // Decided once for the group: with one of two toolbars showing, both are hidden.
    const bool show = !IsToolbarVisible(front);
    for (QToolBar *toolbar : Toolbars(front))
        toolbar->setVisible(show);
    return true;
}
