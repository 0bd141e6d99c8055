#pragma once

#include <functional>

// What the application's opening decides on its own and what it starts in folders above the
// application core. The software update registers the quiet version check here; with nothing
// registered the opening starts nothing.
namespace StartupHooks {

// Six days, in seconds: the automatic version check runs at most this often.
constexpr double kVersionCheckInterval = 518400;

// Whether the opening starts the quiet version check: only when a preferences file exists (never
// on the first run), "Check_Version" is on, and the last check ("Last_Update_Check", seconds
// since 1904) is 0 or more than the interval before `now`.
bool IsVersionCheckDue(bool preferencesFileExists, bool checkVersion, double lastCheck, double now);

// The check that runs without a word unless it finds a newer version; nullptr removes it.
void SetQuietVersionCheck(std::function<void()> check);
// Starts the registered check; nothing when none is registered.
void StartQuietVersionCheck();

} // namespace StartupHooks
