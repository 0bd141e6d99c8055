#pragma once

#include "app/MenuItem.h"

class OnOpenVersionCheck;

// Help > Check For Update...: the item's class keeps its text up to date; the command itself is
// the application's handler of "HelpCheckForUpdate" (RegisterUpdateCommands).
class MICheckForUpdate : public MenuItem {
    Q_OBJECT
public:
    using MenuItem::MenuItem;
    void EnableMenu() override;
};

// How the software update joins the program.
namespace UpdateCommands {

// Registers the menu item class "MICheckForUpdate" (before the menu bar is built), binds the
// application's handler of "HelpCheckForUpdate" and gives the start-up its quiet check.
void RegisterUpdateCommands();

// At start-up: removes what earlier updates left behind.
void AtStartUp();

// Starts a check that shows nothing but a newer version; nullptr when checks are off (no
// version file address).
OnOpenVersionCheck *StartQuietCheck();
// The menu command: offers even a skipped version and tells the outcome; tells the user when
// update checking is not configured (and answers nullptr).
OnOpenVersionCheck *StartManualCheck();

} // namespace UpdateCommands
