/*
 * Ties a checkable menu entry to one window: refreshing the menu brings title and check mark up to
 * date, and choosing the entry shows the window.
 */
#include "windowing/WindowMenuItem.h"

#include "windowing/WindowList.h"

#include <QWidget>

namespace {
// A title is outside text (a page's, a domain's): its "&" is shown, never taken as a shortcut mark.
QString menuText(const QString &title)
{
    return QString(title).replace(QLatin1Char('&'), QStringLiteral("&&"));
}
} // namespace

WindowMenuItem::WindowMenuItem(QWidget *window, MenuItem *windowMenu)
    : mWindow(window)
{
    setObjectName(QStringLiteral("WindowMenuItem"));
    setCheckable(true);
    SetText(window ? menuText(window->windowTitle()) : QString());
    windowMenu->Append(this);
}

void WindowMenuItem::EnableMenu()
{
    if (WindowList::IsClosed(mWindow)) {
        // Returns at once afterwards, because mWindow may be null and the title below is read
        // through it.
        Close();
        return;
    }
    SetText(menuText(mWindow->windowTitle()));
    setEnabled(true);
    setChecked(false);
    // The first window that is not auxiliary settles the check. With a panel, A and B from front
    // to back, A's entry alone is checked.
    for (int i = 0; i < WindowList::WindowCount(); ++i) {
        QWidget *window = WindowList::Window(i);
        if (!WindowList::IsAuxiliaryFrame(WindowList::Frame(window))) {
            setChecked(window == mWindow);
            break;
        }
    }
}

bool WindowMenuItem::Action()
{
    ShowWindow();
    return true;
}

void WindowMenuItem::ShowWindow()
{
    WindowList::Show(mWindow);
}
