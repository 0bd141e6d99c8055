#pragma once

#include "app/MenuItem.h"

class QWidget;

// View > Show/Hide Toolbar: shows or hides the front window's toolbar and names itself to suit.
class ShowToolbarMenuItem : public MenuItem {
    Q_OBJECT
public:
    ShowToolbarMenuItem() = default;

    void EnableMenu() override;
    // Toggles the front window's toolbar; false when no window is open.
    bool Action() override;

    static QString kShowToolbar();
    static QString kHideToolbar();

private:
    static bool HasToolbar(QWidget *window);
    static bool IsToolbarVisible(QWidget *window);
};
