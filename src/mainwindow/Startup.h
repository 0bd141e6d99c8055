#pragma once

class FolderItem;
class SitemarqApplication;

// The program's start-up and its end: what runs before the event loop, the application's
// opening that prepares the settings and the library for the windows, and what runs after the
// last window has closed. main() hands the application object to Run.
namespace Startup {

// The name of the library's folder in the data folder, and of the library file in it.
extern const char *const kSupportFolderName;
extern const char *const kDatabaseName;

// The whole run: keeps one instance per user (a second start brings the first to the front and
// ends with 0), builds the menu bar, binds the application-wide handlers, creates the main
// window, opens the application, shows the window and runs the event loop. Answers the exit code.
int Run(SitemarqApplication &application);

// Binds the application-wide menu handlers of every folder; each folder that has some adds its
// one line here.
void _ApplicationAddMenuHandlers();

// The application's opening, in this order: the spell-checker hook, the placeholder pictures and
// the column tables, the preferences, the quiet version check when it is due, the hidden details
// toggle, the library object, the "Sitemarq" data folder, the library file and its custom fields.
// Answers false when the data folder or the library cannot be had, or the user chose to quit at a
// start-up message: the user has been told and the program quits without opening a library.
bool Open();

// Opens the library file in `folder` into DBGlobals::MyDB, made when missing. A file that cannot be
// opened as it is (damaged, not a library, empty) gets one message with the choice between
// quitting and setting it aside to start with a new library; a library of a newer version is said
// and never opened; a folder or file that cannot be written is said before anything fails.
// Answers whether there is a library to go on with.
bool OpenLibrary(const FolderItem &folder);

// The application's closing, after every window has gone: the preferences are saved again, and the
// user is told once when they could not be.
void CancelClose();

// A request to end the program: the Quit command asked before the event loop runs, SIGTERM,
// SIGINT and the session's logout. While the event loop runs it is the Quit command. Before, it is
// kept for the start-up, which then ends as after a quit, and a start-up message that is showing
// is closed as though Quit were chosen.
void RequestQuit();
bool QuitRequested();
// Forgets a kept request, for a start-up run again in the same process.
void ResetQuitRequest();

} // namespace Startup
