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
    eofErr = -39,
    posErr = -40,
    fnfErr = -43,
    wPrErr = -44,
    fBsyErr = -47,
    dupFNErr = -48,
    paramErr = -50,
    rfNumErr = -51,
    wrPermErr = -61,
    memFullErr = -108,
    wrgVolTypErr = -123,
    errFSForkNotFound = -1409,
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

// Forks. A file's resource fork is kept in its extended attribute "user.sitemarq.rsrc"; a file
// without one has an empty resource fork. An open fork holds the file itself (moving or
// renaming it does not matter) and keeps its own mark; numbers of open forks are 16-bit.

enum ForkPermission : int { fsRdPerm = 1, fsWrPerm = 2 };

// The name of the resource fork, which is also that of its attribute.
QString ResourceForkName();
// Opens the named fork; only the resource fork is known (others: errFSForkNotFound).
int OpenFork(const FSRefRecord &record, const QString &forkName, int permission, qint16 &forkRefNum);
int CloseFork(qint16 forkRefNum);
int GetForkSize(qint16 forkRefNum, qint64 &size);
// Reads count bytes from the position into the start of the buffer (which must hold them), or
// what is left; the mark ends after them.
int ReadFork(qint16 forkRefNum, qint64 position, QByteArray &buffer, qint32 count, qint32 &actualCount);
// Writes the buffer at the mark, which moves past it. A size the file system cannot hold in an
// attribute answers dskFulErr and changes nothing.
int WriteFork(qint16 forkRefNum, const QByteArray &buffer, qint32 &actualCount);
// Deleting a fork that is empty succeeds; a fork open anywhere answers fBsyErr.
int DeleteFork(const FSRefRecord &record, const QString &forkName);
// Forks open now, for tests.
int OpenForkCount();

} // namespace FileManager
