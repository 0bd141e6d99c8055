/*
 * Carries out the Window menu's commands on top of WindowList's order and the menu's own entries.
 * Zoom keeps its state in the window it is given, while NextWindow relies on the check marks that
 * WindowMenuItem::EnableMenu sets, so it follows the menu as last refreshed.
 */
#include "windowing/WindowMenuManager.h"

#include "app/MenuAccessors.h"
#include "windowing/WindowList.h"
#include "windowing/WindowMenuItem.h"
#include "windowing/WindowMenuWindow.h"

#include <QGuiApplication>
#include <QScreen>

namespace WindowMenuManager {

void Add(QWidget *window)
{
    if (MenuItem *windowMenu = MenuAccessors::WindowMenu())
        new WindowMenuItem(window, windowMenu);
}

void Zoom(WindowMenuWindow *window)
{
    if (window->IsZoomed) {
        // The maximised state is left first, so that the saved rectangle applies to a normal
        // window.
        window->showNormal();
        WindowList::SetContentGeometry(window, QRect(window->OldLeft, window->OldTop, window->OldWidth, window->OldHeight));
    } else {
        // The frame has to be saved before Maximize changes the geometry it is read from.
        window->OldLeft = window->Left();
        window->OldTop = window->Top();
        window->OldWidth = window->Width();
        window->OldHeight = window->Height();
        window->Maximize();
    }
    window->IsZoomed = !window->IsZoomed;
}

void Minimize(QWidget *window)
{
    if (window && WindowList::HasTitleBarButton(window, Qt::WindowMinimizeButtonHint))
        window->showMinimized();
}

void BringAllToFront()
{
    const int count = WindowList::WindowCount();
    // Showing the rearmost window puts it first, so as many passes as windows restore the order: A
    // B C becomes C A B, then B C A, then A B C.
    for (int i = 0; i < count; ++i)
        WindowList::Show(WindowList::Window(WindowList::WindowCount() - 1));
}

void NextWindow()
{
    const MenuItem *windowMenu = MenuAccessors::WindowMenu();
    if (!windowMenu)
        return;
    WindowMenuItem *first = nullptr;
    WindowMenuItem *target = nullptr;
    for (int i = 0; i < windowMenu->Count(); ++i) {
        auto *entry = qobject_cast<WindowMenuItem *>(windowMenu->Item(i));
        if (!entry)
            continue;
        if (!first)
            first = entry;
        if (entry->isChecked()) {
            // If the item after the checked one is no window entry, the cast gives null and
            // nothing is shown; the same holds when no entry is checked.
            target = i == windowMenu->Count() - 1 ? first : qobject_cast<WindowMenuItem *>(windowMenu->Item(i + 1));
            break;
        }
    }
    if (target)
        target->ShowWindow();
}

int FindBestScreen(const QRect &window, const QList<QRect> &screens)
{
    if (screens.size() == 1)
        return 0;
    int bestOverlap = 0;
    int best = 0;
    // Going from last to first with a strict comparison gives a tie to the higher index. For
    // screens spanning 0 to 1000 and 1000 to 2000, a window at 900 with width 300 overlaps them by
    // 100 and 200, so index 1 wins.
    for (int i = int(screens.size()) - 1; i >= 0; --i) {
        const QRect &screen = screens.at(i);
        // Vertically only the window's top edge counts: a screen whose height does not contain it
        // is passed over, however much of the window it shows.
        if (window.top() < screen.top() || window.top() >= screen.top() + screen.height())
            continue;
        const int overlap = qMin(screen.left() + screen.width(), window.left() + window.width()) -
                            qMax(screen.left(), window.left());
        if (overlap > bestOverlap) {
            bestOverlap = overlap;
            best = i;
        }
    }
    return best;
}

int FindBestScreen(QWidget *window)
{
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens << screen->geometry();
    return FindBestScreen(window->geometry(), screens);
}

bool IsWindowOpenedByTitle(const QString &title)
{
    for (int i = 0; i < WindowList::WindowCount(); ++i) {
        if (WindowList::Window(i)->windowTitle().compare(title, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace WindowMenuManager
