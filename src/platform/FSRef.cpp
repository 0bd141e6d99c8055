/*
 * Ties a file item to a record of its path and identity, and leaves the work on it to FileManager
 * and CarbonFileSystem. Permissions travel as a 16-byte block inside an FSCatalogInfo:
 * GetCatalogInfo fills it, SetCatalogInfo unpacks it, and the permission methods build on these
 * two. Failure shows either as an exception, as in GetCatalogInfo, or as a code kept in
 * pLastError, as in GetFolderItem.
 */
#include "platform/FSRef.h"

#include "platform/AliasData.h"
#include "platform/CarbonFileSystem.h"
#include "platform/FSRefException.h"
#include "platform/FileManager.h"
#include "platform/ForkRef.h"

#include <QtEndian>

namespace {

enum : int { kRequiredObjectMissing = 2, kInnerFailure = 3 };

// Offsets inside the 16 permission bytes.
constexpr int kUserIDOffset = 0;
constexpr int kGroupIDOffset = 4;
// The group ends at byte 7 and the mode takes bytes 10 and 11; bytes 8 and 9 are neither filled
// nor read here.
constexpr int kModeOffset = 10;

const FSRefRecord &recordOf(const std::shared_ptr<FSRefRecord> &record)
{
    if (!record)
        throw NilObjectException(QStringLiteral("FSRef: the reference holds no record"));
    return *record;
}

} // namespace

FSRef::FSRef(const FolderItem &item)
{
    if (item.IsNull() || !item.Exists())
        throw FSRefException(kRequiredObjectMissing);
    auto record = std::make_shared<FSRefRecord>();
    // The item can vanish after the Exists check, so making the record can still fail.
    if (const int result = FileManager::MakeRecord(item.NativePath(), *record); result != FileManager::noErr)
        throw FSRefException(result);
    pFSRefStruct = std::move(record);
}

FSRef::FSRef(std::shared_ptr<FSRefRecord> record) : pFSRefStruct(std::move(record)) {}

// Fields the bitmap does not ask for stay zero: 0x410 fills the node ID and the permissions but
// leaves the parent at 0.
std::shared_ptr<FSCatalogInfo> FSRef::GetCatalogInfo(quint32 bitmap) const
{
    const FSRefRecord &record = recordOf(pFSRefStruct);
    auto info = std::make_shared<FSCatalogInfo>();
    const std::shared_ptr<QByteArray> block = info->GetFSCatalogInfoStruct();
    if (!block)
        throw FSRefException(4);
    FileManager::CatalogInfo catalog;
    if (const int result = FileManager::GetCatalogInfo(record, catalog); result != FileManager::noErr)
        throw FSRefException(result);
    char *data = block->data();
    if (bitmap & kFSCatInfoParentDirID)
        qToUnaligned(catalog.parentDirID, data + FSCatalogInfo::kParentDirIDOffset);
    if (bitmap & kFSCatInfoNodeID)
        qToUnaligned(catalog.nodeID, data + FSCatalogInfo::kNodeIDOffset);
    if (bitmap & kFSCatInfoPermissions) {
        char *permissions = data + FSCatalogInfo::kPermissionsOffset;
        qToUnaligned(catalog.userID, permissions + kUserIDOffset);
        qToUnaligned(catalog.groupID, permissions + kGroupIDOffset);
        qToUnaligned(catalog.mode, permissions + kModeOffset);
    }
    return info;
}

FolderItem FSRef::GetFolderItem()
{
    if (!pFSRefStruct) {
        pLastError = kInnerFailure;
        return {};
    }
    pLastError = FileManager::CheckRecord(*pFSRefStruct);
    if (pLastError != FileManager::noErr)
        return {};
    // By now the device and inode have matched, so the path still led to the recorded item when it
    // was checked.
    return FolderItem(pFSRefStruct->path);
}

QByteArray FSRef::GetPermissions() const { return GetCatalogInfo(kFSCatInfoPermissions)->Permissions(); }

// Applies permissions and nothing else: a bitmap of 0x10 alone changes nothing and only answers
// whether the item is still there.
int FSRef::SetCatalogInfo(const FSCatalogInfo *info, quint32 bitmap)
{
    try {
        if (!info) {
            pLastError = kInnerFailure;
            return pLastError;
        }
        pLastError = FileManager::noErr;
        if (bitmap & kFSCatInfoPermissions) {
            const QByteArray permissions = info->Permissions();
            FileManager::CatalogInfo catalog;
            catalog.userID = qFromUnaligned<quint32>(permissions.constData() + kUserIDOffset);
            catalog.groupID = qFromUnaligned<quint32>(permissions.constData() + kGroupIDOffset);
            catalog.mode = qFromUnaligned<quint16>(permissions.constData() + kModeOffset);
            pLastError = FileManager::SetPermissions(recordOf(pFSRefStruct), catalog);
        } else {
            pLastError = FileManager::CheckRecord(recordOf(pFSRefStruct));
        }
    } catch (const RuntimeException &) {
        // The exception's own code is not kept: a block that is too short, raised as 4 by
        // Permissions, comes back as 3.
        pLastError = kInnerFailure;
    }
    return pLastError;
}

// Sets owner, group and mode together, since the block holds all three. A block shorter than 16
// bytes raises before the item is touched.
int FSRef::SetPermissions(const QByteArray *block)
{
    if (!block)
        throw NilObjectException(QStringLiteral("FSRef.SetPermissions: nil block"));
    FSCatalogInfo info;
    info.SetPermissions(block);
    return SetCatalogInfo(&info, kFSCatInfoPermissions);
}

int FSRef::CopyPermissions(FSRef *source)
{
    if (!source)
        throw NilObjectException(QStringLiteral("FSRef.CopyPermissions: nil source"));
    // Raises if the source cannot be read, before this item is changed.
    const QByteArray permissions = source->GetPermissions();
    if (permissions.isEmpty() || source->LastError() != 0)
        return source->LastError();
    return SetPermissions(&permissions);
}

std::unique_ptr<AliasData> FSRef::GetAlias(const FSRef *relativeTo) const
{
    return std::make_unique<AliasData>(this, relativeTo);
}

std::unique_ptr<ForkRef> FSRef::OpenResFork(bool write)
{
    if (!pFSRefStruct) {
        pLastError = kInnerFailure;
        return nullptr;
    }
    const QString forkName = CarbonFileSystem::GetResForkName();
    // Getting the name can fail on its own, so its code is taken over before the name is used.
    if (CarbonFileSystem::LastError() != FileManager::noErr) {
        pLastError = CarbonFileSystem::LastError();
        return nullptr;
    }
    qint16 forkRefNum = 0;
    pLastError = FileManager::OpenFork(*pFSRefStruct, forkName,
                                       write ? FileManager::fsWrPerm : FileManager::fsRdPerm, forkRefNum);
    if (pLastError != FileManager::noErr)
        return nullptr;
    return std::make_unique<ForkRef>(forkRefNum);
}

int FSRef::DeleteResourceFork()
{
    // The name is asked for first, so a failure there is the one reported even when the record is
    // missing.
    const QString forkName = CarbonFileSystem::GetResForkName();
    if (CarbonFileSystem::LastError() != FileManager::noErr)
        pLastError = CarbonFileSystem::LastError();
    else if (!pFSRefStruct)
        pLastError = kInnerFailure;
    else
        pLastError = FileManager::DeleteFork(*pFSRefStruct, forkName);
    return pLastError;
}
