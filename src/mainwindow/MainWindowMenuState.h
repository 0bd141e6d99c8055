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

// Which of the two lists the delete command serves; Untouched keeps the text and state the last
// update gave it (the focus is elsewhere).
enum class DeleteTarget { Untouched, Domains, Group };

struct State {
    bool updateDomainDetails = false;
    bool editDomain = false;
    bool editSmartGroup = false;
    DeleteTarget deleteTarget = DeleteTarget::Untouched;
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
