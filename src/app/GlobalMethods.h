#pragma once

#include "platform/RuntimeException.h"

#include <QString>

// The unhandled-error flow: an error that escapes an event handler is shown in the crash
// report window, and the user then chooses between keeping the program open and quitting at once.
namespace GlobalMethods {

// Set while an unhandled error is being reported; a further error then is not reported.
inline bool appCrashed = false;

// The report: "Error Type: " and the class, the trail, "-", the call stack, the message (when
// there is one) and "Error Number: ", with carriage returns as line ends.
QString CrashReport(const RuntimeException &error);

// Reports the error in the crash report window, then asks whether to keep the program open.
// True when reported (and the user kept the program open); False at once, reporting nothing,
// when a report is already open. Force Quit ends the process here.
bool HandleException(const RuntimeException &error);

// Ends the process at once: no close event runs and nothing is saved.
[[noreturn]] void ForceQuit();

// The exit status of a forced quit.
constexpr int kForceQuitExitCode = 1;

} // namespace GlobalMethods
