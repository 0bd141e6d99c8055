#pragma once

#include "app/MenuItem.h"

#include <QPointer>

class QWidget;

// One window's entry in the Window menu. At each menu refresh it takes its window's current
// title, and it is checked when its window is the front ordinary window; once its window has
// closed it removes itself. It holds the window through a guarded pointer, so a closed and
// deleted window is never touched.
class WindowMenuItem : public MenuItem {
    Q_OBJECT
public:
    // Takes the window's title and appends itself to the end of `windowMenu`.
    WindowMenuItem(QWidget *window, MenuItem *windowMenu);

    void EnableMenu() override;
    // Brings the window to the front.
    bool Action() override;
    void ShowWindow();
    QWidget *GetWindow() const { return mWindow.data(); }

private:
    QPointer<QWidget> mWindow;
};
