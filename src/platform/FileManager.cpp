/*
 * Does the file work with POSIX calls and answers in Carbon result codes. MakeRecord notes an
 * item's absolute path, device and inode. GetCatalogInfo and SetPermissions run CheckRecord first
 * and go on only if that same item still lies at the path.
 */
#include "platform/FileManager.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace FileManager {

namespace {

int statItem(const QString &path, struct stat &info)
{
    if (path.isEmpty())
        return fnfErr;
    const QByteArray native = QFile::encodeName(path);
    // lstat looks at a symbolic link itself, so a link whose target is gone still counts as
    // present.
    return ::lstat(native.constData(), &info) == 0 ? noErr : ResultFromErrno(errno);
}

} // namespace

int ResultFromErrno(int error)
{
    switch (error) {
    case 0:
        return noErr;
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
        return fnfErr;
    case EACCES:
    case EPERM:
        return afpAccessDenied;
    case ENAMETOOLONG:
        return bdNamErr;
    case ENOSPC:
    case EDQUOT:
        return dskFulErr;
    case EROFS:
        return wPrErr;
    case EEXIST:
    case ENOTEMPTY:
        return dupFNErr;
    case EBUSY:
    case ETXTBSY:
        return fBsyErr;
    case EMFILE:
    case ENFILE:
        return tmfoErr;
    case ENOMEM:
        return memFullErr;
    case ENODEV:
    case ENXIO:
        return nsvErr;
    case EINVAL:
        return paramErr;
    default:
        return ioErr;
    }
}

int MakeRecord(const QString &path, FSRefRecord &record)
{
    struct stat info {};
    // Made absolute so that a later change of working directory cannot redirect the record.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (const int result = statItem(absolute, info); result != noErr)
        return result;
    record = {absolute, quint64(info.st_dev), quint64(info.st_ino)};
    return noErr;
}

int CheckRecord(const FSRefRecord &record)
{
    struct stat info {};
    if (const int result = statItem(record.path, info); result != noErr)
        return result;
    // An inode number is unique only within its device, so both must match; a different file at
    // the old path gives fnfErr.
    return quint64(info.st_dev) == record.device && quint64(info.st_ino) == record.inode ? noErr : fnfErr;
}

int GetCatalogInfo(const FSRefRecord &record, CatalogInfo &catalog)
{
    if (const int result = CheckRecord(record); result != noErr)
        return result;
    struct stat info {};
    struct stat parent {};
    if (const int result = statItem(record.path, info); result != noErr)
        return result;
    const QString parentPath = QFileInfo(record.path).absolutePath();
    // The root folder is its own parent; its parent ID is 1 as for a volume's root.
    const bool isRoot = parentPath == record.path;
    if (!isRoot && statItem(parentPath, parent) != noErr)
        return ioErr;
    // The IDs have 32 bits, so a larger inode number keeps its low half: 4294967301 becomes 5.
    catalog.parentDirID = isRoot ? 1 : quint32(parent.st_ino);
    catalog.nodeID = quint32(info.st_ino);
    catalog.userID = info.st_uid;
    catalog.groupID = info.st_gid;
    catalog.mode = quint16(info.st_mode);
    return noErr;
}

int SetPermissions(const FSRefRecord &record, const CatalogInfo &catalog)
{
    if (const int result = CheckRecord(record); result != noErr)
        return result;
    const QByteArray native = QFile::encodeName(record.path);
    struct stat info {};
    if (const int result = statItem(record.path, info); result != noErr)
        return result;
    // Ownership comes before the mode because a change of owner can clear the set-user-ID and
    // set-group-ID bits. Skipping an unchanged owner lets a caller who may not change owners still
    // set the mode.
    if ((info.st_uid != catalog.userID || info.st_gid != catalog.groupID)
        && ::lchown(native.constData(), catalog.userID, catalog.groupID) != 0)
        return ResultFromErrno(errno);
    // chmod follows links and would change the target instead, so for a link the mode is left
    // alone.
    if (S_ISLNK(info.st_mode))
        return noErr;
    // The mask drops the file type: 0100644 becomes 0644.
    return ::chmod(native.constData(), catalog.mode & 07777) == 0 ? noErr : ResultFromErrno(errno);
}

} // namespace FileManager
