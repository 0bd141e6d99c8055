#pragma once

#include <QString>

// The texts the start-up shows about the library and the settings, each a localisable constant of
// the "App" module with its English default. A message is a headline and an explanation; "^0",
// "^1", ... are filled with Localizable::Filled.
namespace StartupTexts {

// A library file that cannot be opened: ^0 the file, ^1 what is wrong with it, ^2 the name it
// would be set aside under.
QString kLibraryUnusable();
QString kLibraryUnusableExpl();
QString kFileNotADatabase();
QString kFileDamaged();
QString kFileEmpty();
// ^0 the missing tables.
QString kFileMissingTables();
// ^0 the reason.
QString kFileUnreadable();
QString kQuit();
QString kSetAsideAndStartNew();

// A library another program holds, which may open once it lets go: ^0 the file.
QString kLibraryInUse();
QString kLibraryInUseExpl();
QString kTryAgain();

// A library of a newer version: ^0 the file, ^1 the version that wrote it, ^2 this version.
QString kLibraryNewer();
QString kLibraryNewerExpl();

// A library that cannot be changed: ^0 the folder or the file.
QString kLibraryReadOnly();
QString kFolderReadOnlyExpl();
QString kFileReadOnlyExpl();
QString kContinue();
// No library yet, in a folder that cannot be written: ^0 the folder.
QString kCannotMakeLibrary();
QString kCannotMakeLibraryExpl();

// Setting the file aside failed: ^0 the file, ^1 the reason.
QString kSetAsideFailed();
QString kSetAsideFailedExpl();

// The settings could not be written at quit: ^0 the file, ^1 the reason.
QString kSettingsNotSaved();
QString kSettingsNotSavedExpl();

} // namespace StartupTexts
