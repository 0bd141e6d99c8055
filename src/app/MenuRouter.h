#pragma once

#include "app/MenuBar.h"
#include "app/MenuHandler.h"

#include <QObject>
#include <QPointer>
#include <QSet>

class QKeyEvent;
class QWidget;

// Carries menu commands to their handlers. A chosen item first runs its own Action; then it is
// offered by name to the focused control, the front window, the window behind it when the front
// one is a floating panel, and the application, each a MenuHandler, until one answers true; a
// Quit nobody took quits. Before a menu of the application's menu bar opens, and before a key
// with Ctrl or Alt (or a function key) can fire a shortcut, the enabling pass brings every item
// up to date, so a shortcut fires only where the menu would offer the command.
// A menu's key belongs to the menu in a text control too: the control does not take it for an
// editing key of its own (on X11 a line edit deletes its line on Ctrl+U), and where the command
// cannot run the key does nothing. Only the Edit menu's text commands stay the control's keys.
class MenuRouter : public QObject {
    Q_OBJECT
public:
    static MenuRouter &instance();

    // Installs the application's menu bar (not owned; nullptr removes it) and routes its items,
    // also those appended later.
    void SetMenuBar(MenuBar *bar);
    MenuBar *menuBar() const { return mMenuBar.data(); }

    // The application's own handlers: bind item names here with AddMenuHandler.
    MenuHandler &Application() { return mApplication; }
    // The application object, asked after the bound handlers (not owned; nullptr for none).
    void SetApplicationHandler(MenuHandler *handler) { mApplicationHandler = handler; }

    // The enabling pass: automatic enabling, each item's EnableMenu, the Edit menu's text
    // commands as the focused text control can serve them (disabled elsewhere), then the
    // application, the window behind a panel, the front window and the focused control, so the
    // most particular has the last word.
    void UpdateMenus();
    // Routes a chosen item as described above; true when something handled it.
    bool Dispatch(MenuItem *item);

    // True while Quit is closing the windows, for their CancelClose.
    bool Quitting() const { return mQuitting; }
    // The Quit command: closes every window, each of which may refuse, and ends the application
    // when none is left. Signals and the session's logout end the program through it as well,
    // also while a message or another modal window is open: a message closes as its close
    // button closes it, and a modal window that holds its close back until the work under it has
    // stopped makes the quit wait for that and go on.
    void Quit();

    // The window that receives window commands: the active window, else the front window as
    // the installed provider knows it (the window list keeps the stacking order).
    QWidget *FrontWindow() const;
    void SetFrontWindowProvider(std::function<QWidget *()> provider) { mFrontWindowProvider = std::move(provider); }
    // The window behind a floating panel in front, which takes the commands the panel leaves, as
    // a document program's main window does for its panels: the front window that is no panel,
    // as the installed provider knows it; nullptr when that is the front window itself.
    QWidget *WindowBehindPanel() const;
    void SetMainWindowProvider(std::function<QWidget *()> provider) { mMainWindowProvider = std::move(provider); }
    // The handler of the focused control: the focus widget or its nearest ancestor below the
    // window that is a MenuHandler.
    MenuHandler *FocusedControl() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MenuRouter() = default;
    void route(MenuItem *item);
    // The visible item of the menu bar whose shortcut the key is; nullptr when none.
    MenuItem *itemForKey(const QKeyEvent &key) const;
    bool filterTextControlKey(QObject *watched, QKeyEvent *key);

    QPointer<MenuBar> mMenuBar;
    MenuHandler mApplication;
    MenuHandler *mApplicationHandler = nullptr;
    QSet<const QObject *> mRouted;
    std::function<QWidget *()> mFrontWindowProvider;
    std::function<QWidget *()> mMainWindowProvider;
    bool mFilterInstalled = false;
    bool mQuitting = false;
    bool mQuitWaiting = false;
};
