#pragma once

class QWidget;

// What the other windows ask of the main window. The main window opens every other window and
// so sits above them in the build; they reach it back only through this interface, which the
// main window installs while it exists. Each call names the main window's own method.
class MainWindowAccess {
public:
    virtual ~MainWindowAccess() = default;

    // The main window itself, as a parent for sheets and dialogs.
    virtual QWidget *Window() = 0;
    // The domain viewer, which takes the keyboard focus back from the floating domain info window.
    virtual QWidget *Displayer() = 0;

    // The installed main window, or nullptr while there is none (start-up, shut-down, tests).
    static MainWindowAccess *instance();
    // Installs `window` (not owned); nullptr removes it.
    static void setInstance(MainWindowAccess *window);
};
