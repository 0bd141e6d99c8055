/*
 * Answers questions about a bundle's folders, executables, plug-ins, localized strings, identity
 * and exported data by way of the CFSystem calls. Queries that make such a call first assert that
 * the wrapper holds a reference. Who owns an answer follows the call: a URL or string from a Copy
 * call is already owned and is wrapped without a retain, while a string from a Get call is
 * borrowed and is wrapped with one. The folder, executable and localized string queries turn a
 * RuntimeException into nil and a debug line; the location, identity and data queries let it reach
 * the caller.
 */
#include "platform/CFBundle.h"

#include "platform/CFException.h"
#include "platform/CFString.h"
#include "platform/CFURL.h"

#include <cstring>

namespace {

const QString kClass = QStringLiteral("CFBundle");

// The result depends on the processor's byte order: on a little-endian one the code 0x4150504C,
// spelled APPL, comes out as the bytes 4C 50 50 41, which read LPPA.
QByteArray codeBytes(quint32 code)
{
    QByteArray bytes(4, '\0');
    std::memcpy(bytes.data(), &code, 4); // as the number lies in memory, unchanged
    return bytes;
}

} // namespace

// Reads in the processor's own byte order. All four bytes must lie within the known size: with 8
// known bytes offset 4 is the last that passes, since 4 + 4 is 8, and offset 5 raises.
qint32 CFDataPointer::Long(qsizetype offset) const
{
    if (!address)
        throw NilObjectException(QStringLiteral("CFDataPointer.Long: no data"));
    if (offset < 0 || offset + 4 > size)
        throw OutOfBoundsException(
            QStringLiteral("CFDataPointer.Long: offset %1 outside the %2 known bytes").arg(offset).arg(size));
    qint32 value;
    // Copying the bytes lets the offset be one that is not aligned for a 32-bit value, which a
    // read through a cast pointer would not allow.
    std::memcpy(&value, static_cast<const char *>(address) + offset, sizeof value);
    return value;
}

// Defines one query for each use. SystemCall must be a call whose URL the caller owns, because
// ItemOfCopiedURL gives that reference up; a borrowed URL would be released once too often. The
// assertion stands inside the try, so even a wrapper without a reference answers nil here. #Method
// puts the query's name into the assertion and the debug line.
#define SITEMARQ_BUNDLE_FOLDER_QUERY(Method, SystemCall)                                                               \
    FolderItem CFBundle::Method() const                                                                                \
    {                                                                                                                  \
        try {                                                                                                          \
            AssertValidObject(QStringLiteral(#Method), kClass);                                                        \
            return ItemOfCopiedURL(CFSystem::SystemCall(pCFObjectRef));                                                \
        } catch (const RuntimeException &e) {                                                                          \
            qDebug("CFBundle." #Method " answers nil: %s", e.what());                                                  \
            return {};                                                                                                 \
        }                                                                                                              \
    }

SITEMARQ_BUNDLE_FOLDER_QUERY(GetExecutable, CFBundleCopyExecutableURL)
SITEMARQ_BUNDLE_FOLDER_QUERY(GetPrivateFrameworksFolder, CFBundleCopyPrivateFrameworksURL)
SITEMARQ_BUNDLE_FOLDER_QUERY(GetSharedFrameworksFolder, CFBundleCopySharedFrameworksURL)
SITEMARQ_BUNDLE_FOLDER_QUERY(GetSharedSupportFolder, CFBundleCopySharedSupportURL)
SITEMARQ_BUNDLE_FOLDER_QUERY(GetSupportFolder, CFBundleCopySupportFilesDirectoryURL)

#undef SITEMARQ_BUNDLE_FOLDER_QUERY

FolderItem CFBundle::GetAuxiliaryExecutable(const CFString *name) const
{
    const QString method = QStringLiteral("GetAuxiliaryExecutable");
    try {
        AssertValidObject(method, kClass);
        // Tested before name is used: a nil name quietly answers nil, without a debug line. A name
        // object that fails its own assertion below also ends in nil, but through the catch.
        if (!name)
            return {};
        name->AssertValidObject(method, kClass);
        return ItemOfCopiedURL(CFSystem::CFBundleCopyAuxiliaryExecutableURL(pCFObjectRef, name->GetReference()));
    } catch (const RuntimeException &e) {
        qDebug("CFBundle.GetAuxiliaryExecutable answers nil: %s", e.what());
        return {};
    }
}

FolderItem CFBundle::GetLocation() const
{
    // No try surrounds this query, so a failed assertion or a failed conversion of the URL reaches
    // the caller. Nil is left to mean that the system gave no URL.
    AssertValidObject(QStringLiteral("GetLocation"), kClass);
    const CFTypeRef url = CFSystem::CFBundleCopyBundleURL(pCFObjectRef);
    if (url == 0)
        return {};
    // The temporary wrapper takes over the copied reference, hence false, and is turned into a
    // FolderItem before it is destroyed.
    return CFURL(url, false);
}

QList<FolderItem> CFBundle::GetPlugins(const QString &extension)
{
    try {
        QList<FolderItem> result;
        const FolderItem folder = GetBuiltInPlugIns();
        if (folder.IsNull())
            return result;
        // The point is added here, so callers pass the extension without one. "bundle" becomes
        // ".bundle", which matches "A.BUNDLE" but not "Abundle"; passing ".bundle" would look for
        // "..bundle".
        const QString suffix = extension.isEmpty() ? QString() : QChar('.') + extension;
        const int count = folder.Count();
        // Folder items are numbered from 1, so the last index is count itself.
        for (int i = 1; i <= count; ++i) {
            const FolderItem item = folder.Item(i);
            const QString name = item.Name();
            // Hidden items here are those whose names begin with a point.
            if (item.IsNull() || name.startsWith(QChar('.')))
                continue;
            if (suffix.isEmpty() || name.endsWith(suffix, Qt::CaseInsensitive))
                result << item;
        }
        return result;
    } catch (RuntimeException &e) {
        // No list is returned on this path, so the function relies on Cascade to leave by an
        // exception.
        Cascade(e, QStringLiteral("CFBundle.GetPlugins"));
    }
}

std::shared_ptr<CFString> CFBundle::GetLocalizedString(const CFString *key, const CFString *value,
                                                       const CFString *table) const
{
    const QString method = QStringLiteral("GetLocalizedString");
    try {
        AssertValidObject(method, kClass);
        // There is no default table.
        if (!key || !table)
            return nullptr;
        key->AssertValidObject(method, kClass);
        table->AssertValidObject(method, kClass);
        // The value is optional, unlike the key and the table: it is asserted only when given, and
        // a nil one goes to the system as 0.
        if (value)
            value->AssertValidObject(method, kClass);
        const CFTypeRef text = CFSystem::CFBundleCopyLocalizedString(
            pCFObjectRef, key->GetReference(), value ? value->GetReference() : 0, table->GetReference());
        if (text == 0)
            return nullptr;
        // The copied string is already owned, so a retain here would leave it with a count that
        // nobody gives back.
        return std::make_shared<CFString>(text, false);
    } catch (const RuntimeException &e) {
        qDebug("CFBundle.GetLocalizedString answers nil: %s", e.what());
        return nullptr;
    }
}

QString CFBundle::GetDevelopmentRegion() const
{
    AssertValidObject(QStringLiteral("GetDevelopmentRegion"), kClass);
    const CFTypeRef region = CFSystem::CFBundleGetDevelopmentRegion(pCFObjectRef);
    // The region string still belongs to the bundle. The temporary wrapper retains it, so that its
    // own release does not take away the bundle's count. GetIdentifier does the same.
    return region == 0 ? QString() : CFString(region, true).Value();
}

QString CFBundle::GetIdentifier() const
{
    AssertValidObject(QStringLiteral("GetIdentifier"), kClass);
    const CFTypeRef identifier = CFSystem::CFBundleGetIdentifier(pCFObjectRef);
    return identifier == 0 ? QString() : CFString(identifier, true).Value();
}

void CFBundle::GetPackageInfo(QByteArray &type, QByteArray &creator) const
{
    AssertValidObject(QStringLiteral("GetPackageInfo"), kClass);
    // Starting from 0 gives both codes a defined value, four zero bytes each, should the call
    // leave them unset.
    quint32 typeCode = 0, creatorCode = 0;
    CFSystem::CFBundleGetPackageInfo(pCFObjectRef, &typeCode, &creatorCode);
    type = codeBytes(typeCode);
    creator = codeBytes(creatorCode);
}

qint32 CFBundle::GetVersionNumber() const
{
    AssertValidObject(QStringLiteral("GetVersionNumber"), kClass);
    // The cast keeps the bits, so a version number with its top bit set comes out negative.
    return qint32(CFSystem::CFBundleGetVersionNumber(pCFObjectRef));
}

CFDataPointer CFBundle::GetDataPointerForName(const CFString *name) const
{
    AssertValidObject(QStringLiteral("GetDataPointerForName"), kClass);
    if (!name)
        throw NilObjectException(QStringLiteral("CFBundle.GetDataPointerForName: nil name"));
    CFDataPointer pointer;
    // The call fills in the size along with the address, and that size is what Long checks offsets
    // against. The data itself is not copied.
    pointer.address = CFSystem::CFBundleGetDataPointerForName(pCFObjectRef, name->GetReference(), &pointer.size);
    return pointer;
}

quintptr CFBundle::GetDataPointerForNameAsInteger(const CFString *name) const
{
    // The size is dropped here, so a caller who must stay within the data needs
    // GetDataPointerForName instead.
    return quintptr(GetDataPointerForName(name).address);
}
