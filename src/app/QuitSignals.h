#pragma once

#include <functional>

// Routes the ways a desktop asks a program to end (SIGTERM, SIGINT, and the session's logout) to
// one quit, the same as the Quit command's, so the window's state, the settings and the library
// are saved whichever way the program ends. The signal handler only writes to a pipe; the quit
// itself runs on the event loop.
namespace QuitSignals {

// Installs the handlers, with the application object made; `quit` runs on the main thread once
// per request. A later call only replaces `quit`.
void Install(std::function<void()> quit);

} // namespace QuitSignals
