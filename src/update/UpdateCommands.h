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

// Six days between automatic checks.
constexpr double kCheckInterval = 518400;

// Registers the menu item class "MICheckForUpdate" (before the menu bar is built) and binds the
// application's handler of "HelpCheckForUpdate".
void RegisterUpdateCommands();

// At start-up, once the preferences are loaded: removes what earlier updates left behind and,
// when a preferences file already exists, "Check_Version" is on and the last check is six days
// old (or none has finished yet), starts the quiet check.
void AtStartUp();

// Due when no check has finished yet, or more than six days have passed since the last.
bool CheckIsDue(double lastCheck, double now);
bool AutomaticCheckDue();

// Starts a check that shows nothing but a newer version; nullptr when checks are off (no
// version file address).
OnOpenVersionCheck *StartQuietCheck();
// The menu command: offers even a skipped version and tells the outcome; tells the user when
// update checking is not configured (and answers nullptr).
OnOpenVersionCheck *StartManualCheck();

} // namespace UpdateCommands
