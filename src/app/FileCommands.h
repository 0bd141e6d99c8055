#pragma once

#include "platform/FolderItem.h"

#include <QString>

// File operations shared by many parts of the program. A nil FolderItem counts as a missing item.
namespace FileCommands {

// The file-system error texts, looked up as "FileCommands.<name>" (Localizable).
QString kFileError_DestDoesNotExist(const QString &language = {});
QString kFileError_FileNotFound(const QString &language = {});
QString kFileError_AccessDenied(const QString &language = {});
QString kFileError_NotEnoughMemory(const QString &language = {});
QString kFileError_FileInUse(const QString &language = {});
QString kFileError_InvalidName(const QString &language = {});

// The framework's file error codes, as GetFileSystemError reads them.
enum FileError {
    kErrDestDoesNotExist = 100,
    kErrFileNotFound = 101,
    kErrAccessDenied = 102,
    kErrNotEnoughMemory = 103,
    kErrFileInUse = 104,
    kErrInvalidName = 105,
};

// True when the item is not nil and exists.
bool FileIsOK(const FolderItem &file);

// The text after the last "." of the name; empty when the name holds no ".".
QString ExtractExtension(const QString &name);
// For an existing item, the text after the last "." of its name when that is at most 9
// characters; empty otherwise.
QString ExtractExtension(const FolderItem &file);

// A byte count as short text: "512 b", "1 K", "1.5 MB", "3.06 GB".
QString FormatFileSize(double bytes);
// The number's text cut (never rounded) after `places` digits behind the point, or at the point
// when `places` is 0.
QString Trunc(double value, int places);

// The user message for one of the framework's file error codes (100 to 105, and the Mac codes
// -35, -37, -41 and -10); empty text for any other code.
QString GetFileSystemError(int code);
// The framework's file error code for a system errno value; 0 when it has none.
int FileErrorCodeForErrno(int error);

// True when the item is hidden, its name begins with ".", or its name occurs in `list`.
bool IsInvisibleFile(const FolderItem &file, const QString &list = {});

// Shows the item selected in the file manager; opens its folder when no file manager answers.
// Does nothing for a missing item.
void RevealInFinder(const FolderItem &file);

// Moves the item to the user's trash; true when it is there. The item keeps its name where it
// is until the move; the trash itself keeps same-named items apart.
bool MoveToTrash(const FolderItem &file);

// Moves the item into `destination` under `newName` (its own name when empty) and hands back the
// moved item in `moved`. Never replaces an existing item. A nil item raises NilObjectException.
// `options` is kept for callers of the framework's form and changes nothing.
bool MoveObject(const FolderItem &file, const FolderItem &destination, const QString &newName,
                FolderItem &moved, int options = 0);

// The program's own temporary folder `name` in the user's cache folder ($XDG_CACHE_HOME),
// created with mode 0700 when missing. An existing item that is a link, not a folder, or not
// the user's own is refused: like a folder that cannot be made, it is reported in a message box
// and raises NilObjectException.
FolderItem GetApplicationTemporaryFolder(const QString &name);

// The program's executable file.
FolderItem getAppFile();

} // namespace FileCommands
