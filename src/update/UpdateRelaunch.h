#pragma once

#include "platform/FolderItem.h"

#include <functional>

// The newly installed program, started as the running one quits ("Install and Relaunch").
namespace UpdateRelaunch {

// The program to start when this one quits; set once an update is in place. Nothing is started
// when it was never set or no longer exists.
void SetUpdateFile(const FolderItem &program);
FolderItem UpdateFile();
// Starts the update file, detached, when it exists; true when it was started.
bool LaunchUpdate();

// Quits the program the way the Quit command does, so every window saves what it keeps.
void QuitApplication();
// Tests record the quit instead; an empty handler returns to the real one.
void SetQuitHandlerForTesting(std::function<void()> handler);

} // namespace UpdateRelaunch
