#pragma once

#include <QList>
#include <QRect>
#include <QString>

class QWidget;
class WindowMenuWindow;

// The operations behind the Window menu's commands, and two questions about the open windows.
namespace WindowMenuManager {

// Appends an entry for the window at the end of the Window menu (nothing without one).
void Add(QWidget *window);
// Toggles the window between the maximised frame and the frame it had before.
void Zoom(WindowMenuWindow *window);
// Minimises the window when it has a minimise button.
void Minimize(QWidget *window);
// Brings every window forward once, keeping their stacking order.
void BringAllToFront();
// Shows the window whose entry follows the checked one, wrapping to the first entry.
void NextWindow();
// The index of the screen holding the larger part of the window's width; 0 when none does.
int FindBestScreen(QWidget *window);
int FindBestScreen(const QRect &window, const QList<QRect> &screens);
// True when an open window has that title, letter case ignored.
bool IsWindowOpenedByTitle(const QString &title);

} // namespace WindowMenuManager
