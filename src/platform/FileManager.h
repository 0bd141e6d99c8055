#pragma once

#include "platform/CFSystem.h"

#include <QString>

// The File Manager as the Carbon file classes see it, over POSIX calls: references are records
// of a path with the device and inode it named, checked on every use, and every failure is a
// Carbon result code taken from one table.
namespace FileManager {

enum ResultCode : int {
    noErr = 0,
    dskFulErr = -34,
    nsvErr = -35,
    ioErr = -36,
    bdNamErr = -37,
    tmfoErr = -42,
    fnfErr = -43,
    wPrErr = -44,
    fBsyErr = -47,
    dupFNErr = -48,
    paramErr = -50,
    memFullErr = -108,
    afpAccessDenied = -5000,
};

// The Carbon result code for a POSIX errno value.
int ResultFromErrno(int error);

// Fills the record for the item at path (which must exist).
int MakeRecord(const QString &path, FSRefRecord &record);
// noErr while the record's path still leads to the item it was made for; fnfErr when that item
// was moved, deleted or replaced.
int CheckRecord(const FSRefRecord &record);

// What the catalogue knows of an item.
struct CatalogInfo {
    quint32 parentDirID = 0;
    quint32 nodeID = 0;
    quint32 userID = 0;
    quint32 groupID = 0;
    quint16 mode = 0;
};

int GetCatalogInfo(const FSRefRecord &record, CatalogInfo &info);
// Applies the permissions of info (owner, group, mode) to the item.
int SetPermissions(const FSRefRecord &record, const CatalogInfo &info);

} // namespace FileManager
