/*
 * Opens bundles and finds the folders and resources inside them. The forms taking QString wrap
 * their texts as CFString, call the forms taking pointers, and turn the URLs these give into
 * FolderItems. Errors take two ways: GetNamedResource and GetBuiltInPlugIns pass them on through
 * Cascade with the method's name, while GetResourceFolder and the pointer form of
 * GetResourcesOfType answer nil.
 */
#include "platform/CFBundle.h"

#include "platform/CFArray.h"
#include "platform/CFException.h"
#include "platform/CFString.h"
#include "platform/CFURL.h"
#include "platform/FSRef.h"

namespace {

const QString kClass = QStringLiteral("CFBundle");

// Gives the reference of a string argument that must be present, raising under the calling
// method's name when the pointer is nil. Callers with an optional argument test for nil themselves
// first.
CFTypeRef checked(const CFString *s, const QString &method)
{
    if (!s)
        throw CFNilObjectException(method, kClass);
    s->AssertValidObject(method, kClass);
    return s->GetReference();
}

} // namespace

CFBundle::CFBundle()
{
    AdoptReference(CFSystem::CFBundleGetMainBundle());
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

CFBundle::CFBundle(const CFURL *url)
{
    if (!url)
        throw NilObjectException(QStringLiteral("CFBundle.Constructor: nil URL"));
    CreateFromURL(*url);
}

CFBundle::CFBundle(const CFString *identifier)
{
    const QString method = QStringLiteral("Constructor");
    const CFTypeRef id = checked(identifier, method);
    AdoptReference(CFSystem::CFBundleGetBundleWithIdentifier(id));
    AssertValidObject(method, kClass);
}

CFBundle::CFBundle(const FolderItem &folder)
{
    // The folder becomes a file reference, then a URL, then a bundle; both helpers are locals that
    // last until the bundle has been made.
    const FSRef ref(folder);
    const CFURL url(&ref);
    CreateFromURL(url);
}

FolderItem CFBundle::ItemOfCopiedURL(CFTypeRef url)
{
    if (url == 0)
        return {};
    // A copied URL comes with a count. The temporary wrapper takes it over without adding another,
    // and gives it back once the item has been read.
    return CFURL(url, false).GetFolderItem();
}

void CFBundle::CreateFromURL(const CFURL &url)
{
    // The create call hands over a count, so the reference is adopted without a further retain.
    AdoptReference(CFSystem::CFBundleCreate(kCFAllocatorDefault, url.GetReference()));
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

FolderItem CFBundle::GetNamedResourceInDirectory(const QString &name, const QString &type, const QString &dirname)
{
    return GetNamedResource(name, type, dirname);
}

QList<FolderItem> CFBundle::GetResourcesOfType(const QString &type) { return GetResourcesOfType(type, QString()); }

QList<FolderItem> CFBundle::GetResourcesOfTypeInDirectory(const QString &type, const QString &dirname)
{
    return GetResourcesOfType(type, dirname);
}

FolderItem CFBundle::GetResourceFolder()
{
    try {
        AssertValidObject(QStringLiteral("GetResourceFolder"), kClass);
        return ItemOfCopiedURL(CFSystem::CFBundleCopyResourcesDirectoryURL(pCFObjectRef));
    } catch (const RuntimeException &) {
        // The callers take a missing folder as nil and bring their own message.
        return {};
    }
}

std::shared_ptr<CFURL> CFBundle::GetNamedResource(const CFString *name, const CFString *type)
{
    try {
        return GetNamedResource(name, type, nullptr);
    } catch (RuntimeException &e) {
        // The three-argument form has by then cascaded the error under its own name; this adds the
        // name of the form the caller used.
        Cascade(e, QStringLiteral("CFBundle.GetNamedResource(name,type)"));
    }
}

std::shared_ptr<CFURL> CFBundle::GetNamedResource(const CFString *name, const CFString *type, const CFString *dirname)
{
    // Failed checks carry this name even when the call came from the form without a directory.
    const QString method = QStringLiteral("GetNamedResourceInDirectory");
    try {
        AssertValidObject(method, kClass);
        const CFTypeRef nameRef = checked(name, method);
        const CFTypeRef typeRef = checked(type, method);
        // Only the directory is optional: nil becomes 0, but one that is given must pass the same
        // check as name and type.
        const CFTypeRef dirRef = dirname ? checked(dirname, method) : 0;
        // A missing resource answers 0, which the URL's own check reports.
        return std::make_shared<CFURL>(CFSystem::CFBundleCopyResourceURL(pCFObjectRef, nameRef, typeRef, dirRef),
                                       false);
    } catch (RuntimeException &e) {
        Cascade(e, QStringLiteral("CFBundle.GetNamedResource(name,type,dirname)"));
    }
}

FolderItem CFBundle::GetNamedResource(const QString &name, const QString &type, const QString &dirname)
{
    try {
        const CFString nameString(name);
        const CFString typeString(type);
        const CFString dirString(dirname);
        // The pointer form gives a URL or raises, so its result is used at once; the file
        // reference can be nil and is tested. The strings are named locals because their addresses
        // are passed.
        const std::shared_ptr<FSRef> ref = GetNamedResource(&nameString, &typeString, &dirString)->GetFSRef();
        if (!ref)
            throw NilObjectException(
                QStringLiteral("CFBundle.GetNamedResource: the resource has no file-system reference"));
        return ref->GetFolderItem();
    } catch (RuntimeException &e) {
        Cascade(e, QStringLiteral("CFBundle.GetNamedResource(name,type,dirname) folderitem"));
    }
}

FolderItem CFBundle::GetNamedResource(const QString &name, const QString &type)
{
    try {
        const CFString nameString(name);
        const CFString typeString(type);
        // This form takes the item straight from the URL, without the file reference that the form
        // with a directory goes through.
        return GetNamedResource(&nameString, &typeString)->GetFolderItem();
    } catch (RuntimeException &e) {
        Cascade(e, QStringLiteral("CFBundle.GetNamedResource(name,type) folderitem"));
    }
}

FolderItem CFBundle::GetBuiltInPlugIns()
{
    try {
        AssertValidObject(QStringLiteral("GetBuiltInPlugIns"), kClass);
        // A bundle without such a folder gives a null item, but a bundle that fails the check
        // raises here, where GetResourceFolder would answer null for both.
        return ItemOfCopiedURL(CFSystem::CFBundleCopyBuiltInPlugInsURL(pCFObjectRef));
    } catch (RuntimeException &e) {
        Cascade(e, QStringLiteral("CFBundle.GetBuiltInPlugIns"));
    }
}

std::shared_ptr<CFArray> CFBundle::GetResourcesOfType(const CFString *type, const CFString *dirname)
{
    const QString method = QStringLiteral("GetResourcesOfType");
    try {
        AssertValidObject(method, kClass);
        const CFTypeRef typeRef = checked(type, method);
        const CFTypeRef dirRef = dirname ? checked(dirname, method) : 0;
        const CFTypeRef urls = CFSystem::CFBundleCopyResourceURLsOfType(pCFObjectRef, typeRef, dirRef);
        if (urls == 0)
            return nullptr;
        // The array came from a copy call, so the wrapper takes over its count.
        return std::make_shared<CFArray>(urls, false);
    } catch (const RuntimeException &) {
        // Answered as "no such resources": the String form reports it under its own name.
        return nullptr;
    }
}

QList<FolderItem> CFBundle::GetResourcesOfType(const QString &type, const QString &dirname)
{
    QList<FolderItem> result;
    const CFString typeString(type);
    std::unique_ptr<CFString> dirString;
    // An empty directory name leaves the pointer nil, which the pointer form passes to the system
    // as 0, no directory.
    if (!dirname.isEmpty())
        dirString = std::make_unique<CFString>(dirname);
    const std::shared_ptr<CFArray> urls = GetResourcesOfType(&typeString, dirString.get());
    // Nil stands for a failed check as well as for no answer from the system, and both raise here.
    // An array with no elements does not: it gives an empty list.
    if (!urls)
        throw CFNilObjectException(QStringLiteral("GetResourcesOfType"), kClass);
    const CFIndex count = urls->Count();
    for (CFIndex i = 0; i < count; ++i) {
        // Each element comes as a wrapper of its own type. One that is nil or no URL is passed
        // over, and so is a URL without an item, so the list can be shorter than the array.
        const auto url = std::dynamic_pointer_cast<CFURL>(urls->Value(i));
        if (!url)
            continue;
        const FolderItem item = url->GetFolderItem();
        if (!item.IsNull())
            result << item;
    }
    return result;
}

std::shared_ptr<CFArray> CFBundle::GetResourcesOfType(const CFString *type)
{
    return GetResourcesOfType(type, nullptr);
}
