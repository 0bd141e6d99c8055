#pragma once

#include <QString>

// What the main window's menu enabling decides, apart from the menus: from the selection, the
// focus, the view and the last calendar synchronisation, which File and View items are enabled,
// checked and titled. The window reads its controls into an Input and applies the State.
namespace MainWindowMenuState {

struct Input {
    int viewerSelCount = 0;
    bool viewerHasFocus = false;
    // 0 icon tiles, 1 list.
    int viewerMode = 1;
    int objectHeight = 0;
    int headingIndex = -1;
    bool listHasFocus = false;
    int listSelCount = 0;
    int listIndex = -1;
    bool smartGroupSelected = false;
    int themeIndex = 0;
    // "Last_Ical_Sync": seconds since 1904; 0 when the calendar was never synchronised.
    double lastIcalSync = 0;
};

// What the delete command deletes: the viewer's selected domains, or the library list's group.
enum class DeleteTarget { Domains, Group };

// The library list's group while the list has the focus, the selected domains wherever else the
// focus is in the main window (the viewer, the details pane, the search field); the menu's
// enabling and the command ask the same, so the item does what it says.
DeleteTarget DeleteTargetFor(bool viewerHasFocus, bool listHasFocus);

struct State {
    bool updateDomainDetails = false;
    bool editDomain = false;
    bool editSmartGroup = false;
    DeleteTarget deleteTarget = DeleteTarget::Domains;
    bool deleteEnabled = false;
    bool asIconsChecked = false;
    bool asLargeListChecked = false;
    bool asListChecked = false;
    bool exportDomainReport = false;
    // The Label items are enabled only when domains are selected; otherwise left alone.
    bool enableLabels = false;
    QString lastSyncText;
};

State Decide(const Input &input);

// The information line under "Sync With iCal": "    Last iCal Sync: " and the abbreviated date
// of the moment, or "Never" for 0.
QString LastSyncText(double lastIcalSync);

} // namespace MainWindowMenuState
