/*
 * Wraps a CFSystem URL reference and converts it to and from paths, FSRefs and FolderItems.
 * Constructors end in one of two private creators, which adopt the new reference and then assert
 * that it is valid. A FolderItem is read back by way of GetFSRef.
 */
#include "platform/CFURL.h"

#include "platform/CFException.h"
#include "platform/CFString.h"
#include "platform/FSRef.h"
#include "platform/SystemBeep.h"

namespace {
const QString kClass = QStringLiteral("CFURL");
} // namespace

CFURL::CFURL(const CFString *path, CFIndex pathStyle, bool isDirectory)
{
    if (!path)
        throw NilObjectException(QStringLiteral("CFURL.Constructor: nil path"));
    CreateFromPath(path->GetReference(), pathStyle, isDirectory);
}

CFURL::CFURL(const QString &path, CFIndex pathStyle, bool isDirectory)
{
    // Must outlive the call below, which uses its reference.
    const CFString text(path);
    CreateFromPath(text.GetReference(), pathStyle, isDirectory);
}

CFURL::CFURL(const FSRef *ref)
{
    if (!ref)
        throw CFNilObjectException(QStringLiteral("Constructor"), kClass);
    CreateFromFSRef(*ref);
}

CFURL::CFURL(const FolderItem &item) { CreateFromFSRef(FSRef(item)); }

void CFURL::CreateFromPath(CFTypeRef path, CFIndex pathStyle, bool isDirectory)
{
    // The create call's reference is adopted without a further count, unlike the string in
    // GetString, which is retained.
    AdoptReference(CFSystem::CFURLCreateWithFileSystemPath(kCFAllocatorDefault, path, pathStyle, isDirectory));
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

void CFURL::CreateFromFSRef(const FSRef &ref)
{
    // The shared pointer keeps the record alive during the call that reads its raw pointer.
    // Without a record, reference 0 is adopted and left to the assertion.
    const std::shared_ptr<FSRefRecord> record = ref.GetFSRefStruct();
    AdoptReference(record ? CFSystem::CFURLCreateFromFSRef(kCFAllocatorDefault, record.get()) : 0);
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

std::shared_ptr<FSRef> CFURL::GetFSRef() const
{
    AssertValidObject(QStringLiteral("GetFSRef"), kClass);
    // Filled in by the system call and handed to the FSRef only when that call succeeds.
    auto record = std::make_shared<FSRefRecord>();
    if (!CFSystem::CFURLGetFSRef(pCFObjectRef, record.get()))
        return nullptr;
    return std::make_shared<FSRef>(std::move(record));
}

std::shared_ptr<CFString> CFURL::GetString() const
{
    AssertValidObject(QStringLiteral("GetString"), kClass);
    const CFTypeRef string = CFSystem::CFURLGetString(pCFObjectRef);
    if (string == 0)
        return nullptr;
    // The URL keeps its string; the wrapper takes a count of its own.
    return std::make_shared<CFString>(string, true);
}

FolderItem CFURL::GetFolderItem() const
{
    const std::shared_ptr<FSRef> ref = GetFSRef();
    if (!ref) {
        SystemBeep::Beep();
        return {};
    }
    return ref->GetFolderItem();
}

CFURL &CFURL::operator=(const FolderItem &item)
{
    ReleaseReference();
    CreateFromFSRef(FSRef(item));
    return *this;
}
