/*
 * Wraps an alias handle in an object that frees it on destruction and turns Alias Manager results
 * into references, null pointers or exceptions. The constructors adopt, make or restore the
 * handle; both Resolve overloads pass through ResolveFrom, which records the outcome in
 * pLastError. A handle of 0 means that no record is held, and the methods check for it before
 * using the handle.
 */
#include "platform/AliasData.h"

#include "platform/AliasManager.h"
#include "platform/FSRef.h"
#include "platform/FileManager.h"
#include "platform/MemoryManager.h"
#include "platform/RuntimeException.h"

namespace {
enum : int { kRequiredObjectMissing = 2, kInnerFailure = 3 };
} // namespace

AliasData::AliasData(quint32 handle) : pAliasHandle(handle) {}

AliasData::AliasData(const FSRef *target, const FSRef *relativeTo)
{
    if (!target) {
        pLastError = kRequiredObjectMissing;
        throw NilObjectException(QStringLiteral("AliasData.Constructor: no item to make an alias of"));
    }
    const std::shared_ptr<FSRefRecord> record = target->GetFSRefStruct();
    const std::shared_ptr<FSRefRecord> from = relativeTo ? relativeTo->GetFSRefStruct() : nullptr;
    if (!record || (relativeTo && !from))
        pLastError = FileManager::paramErr;
    else if (relativeTo)
        pLastError = AliasManager::FSNewAlias(from.get(), *record, pAliasHandle);
    else
        pLastError = AliasManager::FSNewAliasMinimal(*record, pAliasHandle);
    // The handle decides, not the error code: it is still 0 after any failure above, and the code
    // only goes into the message.
    if (pAliasHandle == 0)
        throw NilObjectException(
            QStringLiteral("AliasData.Constructor: no alias could be made (%1)").arg(pLastError));
}

AliasData::AliasData(const QByteArray &bytes)
{
    pAliasHandle = MemoryManager::NewHandle(bytes.size());
    // The object then exists without a record: GetData answers empty and Resolve reports
    // kRequiredObjectMissing.
    if (pAliasHandle == 0)
        return;
    MemoryManager::HLock(pAliasHandle);
    MemoryManager::SetHandleBytes(pAliasHandle, bytes);
    MemoryManager::HUnlock(pAliasHandle);
}

AliasData::~AliasData()
{
    if (pAliasHandle != 0)
        MemoryManager::DisposeHandle(pAliasHandle);
}

// Without a start folder, a relative path in the record is not used.
std::shared_ptr<FSRef> AliasData::Resolve(bool &wasChanged) { return ResolveFrom(nullptr, wasChanged); }

std::shared_ptr<FSRef> AliasData::Resolve(const FSRef *start, bool &wasChanged)
{
    if (!start) {
        pLastError = kRequiredObjectMissing;
        return nullptr;
    }
    return ResolveFrom(start, wasChanged);
}

std::shared_ptr<FSRef> AliasData::ResolveFrom(const FSRef *start, bool &wasChanged)
{
    if (pAliasHandle == 0) {
        pLastError = kRequiredObjectMissing;
        return nullptr;
    }
    const std::shared_ptr<FSRefRecord> from = start ? start->GetFSRefStruct() : nullptr;
    // A start that has no record fails here instead of being resolved as if none had been given.
    if (start && !from) {
        pLastError = kRequiredObjectMissing;
        return nullptr;
    }
    auto record = std::make_shared<FSRefRecord>();
    bool changed = false;
    pLastError = AliasManager::FSResolveAlias(from.get(), pAliasHandle, *record, changed);
    if (pLastError != FileManager::noErr)
        return nullptr;
    // When this is true, the bytes in the handle were rewritten during resolving, so a copy taken
    // earlier with GetData is out of date.
    wasChanged = changed;
    return std::make_shared<FSRef>(std::move(record));
}

QByteArray AliasData::GetData() const
{
    if (pAliasHandle == 0)
        return {};
    MemoryManager::HLock(pAliasHandle);
    const QByteArray bytes = MemoryManager::HandleBytes(pAliasHandle);
    MemoryManager::HUnlock(pAliasHandle);
    return bytes;
}
