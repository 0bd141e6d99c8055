#pragma once

#include "platform/CFSystem.h"
#include "platform/FSCatalogInfo.h"
#include "platform/FolderItem.h"

#include <QByteArray>

#include <memory>

class AliasData;
class ForkRef;

// A Carbon file-system reference: a record of one item (its path, device and inode), turned
// into a FolderItem and back. The record is checked on every use, so a moved, deleted or
// replaced item is reported (-43) rather than answered with whatever now lies at the path.
// Operations that do not raise keep their result code in LastError.
class FSRef {
public:
    static constexpr quint32 kFSCatInfoParentDirID = 0x8;
    static constexpr quint32 kFSCatInfoNodeID = 0x10;
    static constexpr quint32 kFSCatInfoPermissions = 0x400;

    // Raises FSRefException 2 for a nil or missing item.
    explicit FSRef(const FolderItem &item);
    // Adopts a record as it is, without checking it; nil leaves the reference without one.
    explicit FSRef(std::shared_ptr<FSRefRecord> record);

    std::shared_ptr<FSRefRecord> GetFSRefStruct() const { return pFSRefStruct; }
    // Raises FSRefException with the result when the item cannot be read.
    std::shared_ptr<FSCatalogInfo> GetCatalogInfo(quint32 bitmap) const;
    // Nil on failure, with the reason in LastError; never raises.
    FolderItem GetFolderItem();
    int LastError() const { return pLastError; }
    operator FolderItem() { return GetFolderItem(); }

    QByteArray GetPermissions() const;
    int SetCatalogInfo(const FSCatalogInfo *info, quint32 bitmap);
    int SetPermissions(const QByteArray *block);
    int CopyPermissions(FSRef *source);

    // An alias record of the item, relative to the other item when one is given (nil makes a
    // minimal one); raises NilObjectException when none can be made.
    std::unique_ptr<AliasData> GetAlias(const FSRef *relativeTo) const;
    // The item's resource fork, open for writing or for reading; nil with the reason in LastError.
    std::unique_ptr<ForkRef> OpenResFork(bool write);
    // The result code, also kept in LastError.
    int DeleteResourceFork();

private:
    std::shared_ptr<FSRefRecord> pFSRefStruct;
    int pLastError = 0;
};
