#pragma once

#include "app/MenuBar.h"

// The application's one menu bar: File, Edit, View, Window and Help, every item named as its
// handlers know it. The application installs it (MenuRouter::SetMenuBar) and each window that
// shows menus makes its QMenuBar from it (CreateMenuBar).
class MenuBar1 : public MenuBar {
    Q_OBJECT
public:
    // The one instance, built on the first call.
    static MenuBar1 &instance();

    // Each builds one menu, from the top, and appends it to the bar.
    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();
    void Untitled4();

private:
    MenuBar1();

    MenuItem *AddMenu(const QString &name, const QString &text);
    // Creates an item of the class, names it and appends it below the menu (and submenu) of
    // those names; throws NilObjectException when no such parent exists.
    MenuItem *AddItem(const QString &menu, const QString &submenu, const QString &className, const QString &name,
                      const QString &text, const QString &shortcut = {});
    MenuItem *AddItem(const QString &menu, const QString &name, const QString &text, const QString &shortcut = {});
    void AddSeparator(const QString &menu, const QString &name, const QString &className = {});
};
