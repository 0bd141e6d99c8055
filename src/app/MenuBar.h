#pragma once

#include "app/MenuItem.h"

class QMenuBar;
class QWidget;

// The top of a menu tree: its children are the menu titles. One instance is the application's
// menu bar (MenuRouter::SetMenuBar); each window that shows menus makes its own QMenuBar over
// the same menus and items, so there is one QAction per command however many windows show it.
class MenuBar : public MenuItem {
    Q_OBJECT
public:
    explicit MenuBar(QObject *parent = nullptr);

    // A QMenuBar showing these menus; `parent` (usually a QMainWindow) owns the bar widget only.
    QMenuBar *CreateMenuBar(QWidget *parent = nullptr);

    // The application's menu bar, or nullptr before one is installed.
    static MenuBar *Application();

    // Makes `element` the next element of the family named like it: appended after the last
    // element in the submenu that holds element 0, with the next free index. Throws
    // NilObjectException when this bar has no element 0 of that name.
    void _InstallClone(MenuItem *element);
};

// An element of a run-time submenu family (the View menu's Columns, Sort By, Label and Theme):
// created with the family's name and placeholder text and installed into the application's menu
// bar. Throws NilObjectException when there is no application menu bar or no element 0.
class MenuElement : public MenuItem {
    Q_OBJECT
protected:
    MenuElement(const QString &familyName, const QString &placeholder);
};
