/*
 * Supplies the wording of the start-up's messages, looked up anew each time one is asked for, so
 * no text is kept between calls. Each accessor passes its own name as the key, together with the
 * English wording, to one shared helper. Marks such as "^0" come back unfilled, and the caller
 * puts the values in. Some of the texts are fragments that complete the sentence of another text.
 */
#include "mainwindow/StartupTexts.h"

#include "app/Localizable.h"

namespace StartupTexts {

namespace {

// The default is decoded as UTF-8, so an English text may hold characters beyond ASCII as long as
// the source is saved in that encoding.
QString Text(const char *name, const char *english)
{
    return Localizable::Lookup("App", name, QString::fromUtf8(english));
}

} // namespace

QString kLibraryUnusable() { return Text("kLibraryUnusable", "Sitemarq cannot open its library."); }
QString kLibraryUnusableExpl()
{
    // The fragment put in for ^1 follows the file's name directly and brings its own full stop.
    // With kFileDamaged the line reads: The library "Sites" is damaged: parts of it cannot be
    // read.
    return Text("kLibraryUnusableExpl",
                "The library \"^0\" ^1\r\r"
                "Quit to leave everything as it is, or set the file aside as \"^2\" in the same "
                "folder and start with a new, empty library. The file itself is never changed or deleted.");
}
QString kFileNotADatabase()
{
    return Text("kFileNotADatabase", "is not a database at all: another program may have written over it.");
}
QString kFileDamaged() { return Text("kFileDamaged", "is damaged: parts of it cannot be read."); }
QString kFileEmpty() { return Text("kFileEmpty", "is empty: it holds no domains, groups or settings."); }
QString kFileMissingTables()
{
    // This ^0 is the list of tables, while ^0 in the explanation around it is the file, so the two
    // are filled in separate steps, this one first.
    return Text("kFileMissingTables", "is a database, but not a Sitemarq library: it lacks the tables ^0.");
}
// The full stop is already here, so a reason that ends in one of its own would show two.
QString kFileUnreadable() { return Text("kFileUnreadable", "cannot be read: ^0."); }
QString kQuit() { return Text("kQuit", "Quit"); }
QString kSetAsideAndStartNew() { return Text("kSetAsideAndStartNew", "Set Aside and Start New"); }

QString kLibraryInUse() { return Text("kLibraryInUse", "Another program is using the library."); }
QString kLibraryInUseExpl()
{
    return Text("kLibraryInUseExpl",
                "The library \"^0\" is held by another program, so Sitemarq cannot read it now. Nothing is "
                "wrong with the file, and nothing of it is changed.\r\r"
                "Close the other program, or let it finish its work, and try again; or quit.");
}
QString kTryAgain() { return Text("kTryAgain", "Try Again"); }

QString kLibraryNewer() { return Text("kLibraryNewer", "The library was made by a newer version of Sitemarq."); }
QString kLibraryNewerExpl()
{
    // ^1 stands here twice, and both places need the version that wrote the file.
    return Text("kLibraryNewerExpl",
                "\"^0\" was last saved by Sitemarq ^1; this is Sitemarq ^2. So that the "
                "library stays as that version wrote it, this version does not open it. Open it with Sitemarq ^1 "
                "or later.");
}

// One headline serves both explanations below, which differ in whether ^0 names the folder or the
// file.
QString kLibraryReadOnly() { return Text("kLibraryReadOnly", "Sitemarq cannot save changes to its library."); }
QString kFolderReadOnlyExpl()
{
    return Text("kFolderReadOnlyExpl",
                "The folder \"^0\" is read-only, so nothing you add or change can be saved. Quit and make "
                "the folder writable, or go on with the library as it is.");
}
QString kFileReadOnlyExpl()
{
    return Text("kFileReadOnlyExpl",
                "The library \"^0\" is read-only, so nothing you add or change can be saved. "
                "Quit and make the file writable, or go on with the library as it is.");
}
QString kContinue() { return Text("kContinue", "Continue"); }
QString kCannotMakeLibrary() { return Text("kCannotMakeLibrary", "Sitemarq cannot make its library."); }
QString kCannotMakeLibraryExpl()
{
    // Unlike the two read-only texts above, this one offers no going on, as there is no library
    // yet to go on with.
    return Text("kCannotMakeLibraryExpl",
                "The folder \"^0\" is read-only, so the library cannot be made there. Make the "
                "folder writable and start Sitemarq again.");
}

QString kSetAsideFailed() { return Text("kSetAsideFailed", "The library could not be set aside."); }
QString kSetAsideFailedExpl()
{
    return Text("kSetAsideFailedExpl", "\"^0\" could not be renamed: ^1. Nothing has been changed.");
}

QString kSettingsNotSaved() { return Text("kSettingsNotSaved", "Your settings could not be saved."); }
QString kSettingsNotSavedExpl()
{
    return Text("kSettingsNotSavedExpl",
                "Sitemarq could not write \"^0\": ^1. The settings changed since the last save "
                "are lost.");
}

} // namespace StartupTexts
