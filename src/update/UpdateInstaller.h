#pragma once

#include "platform/FolderItem.h"

#include <QString>

class ZipArchive;

// Where the program is installed and how an unpacked update takes its place.
//
// A program replaces itself only from an install folder of its own: the top folder of a release
// archive, unpacked anywhere the user can write, holding bin/sitemarq, share/sitemarq/ and the
// marker file kBundleMarker. The build tree and shared prefixes (/usr, /usr/local, ~/.local, whose
// share/ also holds the user's library) never carry the marker, and a folder the user cannot
// write (a package manager's) is refused before that.
//
// The new version is copied into a folder of its own beside the install folder, and one rename
// that exchanges the two names puts it in place: at every moment one complete version answers
// to the install folder's name. The old version, left under the side folder's name, is removed
// at a later start.
namespace UpdateInstaller {

inline const QString kBundleMarker = QStringLiteral(".sitemarq-bundle");
inline const QString kProgramName = QStringLiteral("sitemarq");

enum class Refusal { None, NoKey, NotWritable, NotOwnFolder };

// The folder that holds bin/ of the running program.
FolderItem InstallFolder();
// Tests stand a folder of their own in for the install folder; empty returns to the real one.
void SetInstallFolderForTesting(const QString &path);

// Why the program cannot replace itself in `folder`, or None.
Refusal CanUpdateInPlace(const FolderItem &folder);
// The user's text for a refusal.
QString RefusalText(Refusal refusal, const FolderItem &folder);

// An unpacked update's top folder holds the program: bin/sitemarq as an executable file,
// share/sitemarq/ and the marker.
bool IsProgramFolder(const FolderItem &folder);
// The archive holds one top folder with the program in it.
bool HoldsProgram(const ZipArchive &archive);

// Puts the program in `unpacked` in place of the one in `installFolder`. On success answers
// true with `newProgram` the new executable; otherwise the reason is in `error` and the install
// folder is as it was.
bool Install(const FolderItem &unpacked, const FolderItem &installFolder, FolderItem &newProgram, QString &error);

// Removes the old versions that earlier updates left beside `installFolder`, and the download
// folders of earlier runs.
void RemoveLeftovers(const FolderItem &installFolder);

// A fresh private folder for one download and its unpacking, inside the program's temporary
// folder. Raises NilObjectException (after telling the user) when the temporary folder cannot be
// had; nil when the fresh folder cannot be made.
FolderItem NewWorkFolder();

} // namespace UpdateInstaller
