#pragma once

#include "app/Updater.h"

#include <QString>

class QWidget;

// What the other windows ask of the main window. The main window opens every other window and
// so sits above them in the build; they reach it back only through this interface, which the
// main window installs while it exists. Each call names the main window's own method.
//
// The interface is also the main window's Updater: a window started on the main window's behalf
// (domain info, thumbnails) posts its messages through it ("domainadded", "domainchanged", ...).
class MainWindowAccess : public Updater {
public:
    ~MainWindowAccess() override = default;

    // The main window itself, as a parent for sheets and dialogs.
    virtual QWidget *Window() = 0;
    // The domain viewer, which takes the keyboard focus back from the floating domain info window.
    virtual QWidget *Displayer() = 0;

    // The domains columns of the shown list columns, joined by "," (the preferences window's
    // column list starts from them).
    virtual QString GetColumnHeaders() = 0;
    // Rebuilds the viewer's columns from the "Columns" setting; with `applyWidths` the stored
    // widths as well.
    virtual void UpdateListHeaders(bool applyWidths) = 0;
    // The library list's selected row (-1 for none), and selecting a row, which reloads the
    // viewer with that entry's domains.
    virtual int LibraryListIndex() = 0;
    virtual void SetLibraryListIndex(int row) = 0;
    // Selects the current library row again, so the viewer is filled anew.
    virtual void UpdateListing() = 0;
    // Refreshes the chosen kinds of data of the selected domains (all shown ones when none is).
    virtual void UpdateSEODetails(bool siteDetails, bool whois, bool thumbnails) = 0;
    // Gives the keyboard focus to the domain viewer.
    virtual void FocusViewer() = 0;

    // The installed main window, or nullptr while there is none (start-up, shut-down, tests).
    static MainWindowAccess *instance();
    // Installs `window` (not owned); nullptr removes it.
    static void setInstance(MainWindowAccess *window);
};
