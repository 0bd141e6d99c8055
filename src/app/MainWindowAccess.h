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
// Apart from Window and Displayer each call does nothing unless the main window answers it, so a
// test's stand-in for the main window answers only what its window asks.
class MainWindowAccess : public Updater {
public:
    ~MainWindowAccess() override = default;

    // The main window itself, as a parent for sheets and dialogs.
    virtual QWidget *Window() = 0;
    // The domain viewer, which takes the keyboard focus back from the floating domain info window.
    virtual QWidget *Displayer() = 0;

    // The Updater operation.
    void SendMessage(const QVariant &message, const QVariant &value, const QVariant &object) override;
    // Adds a domain of this name, which another program asked for, as "domainadded" with a
    // domain of that name does; the main window may gather many such calls and store them
    // together.
    virtual void AddNamedDomain(const QString &name);
    // The domains columns of the shown list columns, joined by "," (the preferences window's
    // column list starts from them).
    virtual QString GetColumnHeaders();
    // Rebuilds the viewer's columns from the "Columns" setting; with `applyWidths` the stored
    // widths as well.
    virtual void UpdateListHeaders(bool applyWidths);
    // The library list's selected row (-1 for none), and selecting a row, which reloads the
    // viewer with that entry's domains.
    virtual int LibraryListIndex();
    virtual void SetLibraryListIndex(int row);
    // Selects the current library row again, so the viewer is filled anew.
    virtual void UpdateListing();
    // Refreshes the chosen kinds of data of the selected domains (all shown ones when none is).
    virtual void UpdateSEODetails(bool siteDetails, bool whois, bool thumbnails);
    // Withdraws a deleted domain from the waiting statistics, WHOIS and thumbnail work and from
    // the progress animator, as deleting domains from the main window does.
    virtual void RemoveIDFromQueue(qint64 domainId);

    // The installed main window, or nullptr while there is none (start-up, shut-down, tests).
    static MainWindowAccess *instance();
    // Installs `window` (not owned); nullptr removes it.
    static void setInstance(MainWindowAccess *window);
};
