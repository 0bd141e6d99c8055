#pragma once

#include "platform/CFObject.h"
#include "platform/FolderItem.h"

#include <QList>
#include <QString>

#include <memory>

class CFArray;
class CFString;
class CFURL;

// Where a datum a bundle exports lies: its address (nullptr for none) and how many bytes are
// known to be there.
struct CFDataPointer {
    const void *address = nullptr;
    qsizetype size = 0;

    bool IsNull() const { return address == nullptr; }
    // The 32-bit value at the byte offset; outside the known bytes raises OutOfBoundsException.
    qint32 Long(qsizetype offset) const;
};

// A Core Foundation bundle: finds the resources and plug-ins that ship with a bundle and
// answers them as FolderItems. A wrapper made for the main bundle or a bundle found by
// identifier does not retain it, so its maker retains the Handle once right after making it.
class CFBundle : public CFObject {
public:
    CFBundle(CFTypeRef reference, bool retain) : CFObject(reference, retain) {}
    // The application's main bundle.
    CFBundle();
    // A nil URL raises NilObjectException; a URL that is no bundle CFNilObjectException.
    explicit CFBundle(const CFURL *url);
    // The bundle known to the system under the identifier.
    explicit CFBundle(const CFString *identifier);
    explicit CFBundle(const FolderItem &folder);

    FolderItem GetNamedResourceInDirectory(const QString &name, const QString &type, const QString &dirname);
    QList<FolderItem> GetResourcesOfType(const QString &type);
    QList<FolderItem> GetResourcesOfTypeInDirectory(const QString &type, const QString &dirname);
    // Nil when the bundle has no resources folder; never raises.
    FolderItem GetResourceFolder();
    // A resource the bundle lacks raises CFNilObjectException("Constructor", "CFObject").
    std::shared_ptr<CFURL> GetNamedResource(const CFString *name, const CFString *type);
    std::shared_ptr<CFURL> GetNamedResource(const CFString *name, const CFString *type, const CFString *dirname);
    FolderItem GetNamedResource(const QString &name, const QString &type, const QString &dirname);
    FolderItem GetNamedResource(const QString &name, const QString &type);
    // Nil when the bundle has no plug-ins folder.
    FolderItem GetBuiltInPlugIns();
    // Nil on any failure.
    std::shared_ptr<CFArray> GetResourcesOfType(const CFString *type, const CFString *dirname);
    QList<FolderItem> GetResourcesOfType(const QString &type, const QString &dirname);
    std::shared_ptr<CFArray> GetResourcesOfType(const CFString *type);

    // The folder and file queries answer nil when the bundle has no such item, or when anything
    // fails on the way (after a beep when the place has no file-system reference).
    FolderItem GetExecutable() const;
    FolderItem GetAuxiliaryExecutable(const CFString *name) const;
    FolderItem GetPrivateFrameworksFolder() const;
    FolderItem GetSharedFrameworksFolder() const;
    FolderItem GetSharedSupportFolder() const;
    FolderItem GetSupportFolder() const;
    // Raises when the bundle cannot be asked.
    FolderItem GetLocation() const;
    // The items of the plug-ins folder in its order, leaving out hidden items whose names begin
    // with a point; with an extension, only those whose names end in "." and it, ignoring case.
    QList<FolderItem> GetPlugins(const QString &extension);
    QList<FolderItem> GetPlugins() { return GetPlugins(QString()); }
    // The string under key in the table, a wrapper of its own; nil without a key or a table, or
    // on any failure.
    std::shared_ptr<CFString> GetLocalizedString(const CFString *key, const CFString *value,
                                                 const CFString *table) const;
    std::shared_ptr<CFString> GetLocalizedString(const CFString *key, const CFString *table) const
    {
        return GetLocalizedString(key, nullptr, table);
    }
    // Empty when the bundle declares none.
    QString GetDevelopmentRegion() const;
    QString GetIdentifier() const;
    // Four bytes each: the package type and creator codes as they lie in memory on this
    // processor, so on a little-endian one in the reverse of their usual spelling.
    void GetPackageInfo(QByteArray &type, QByteArray &creator) const;
    qint32 GetVersionNumber() const;
    // Data the bundle exports under the name: a null pointer for a name it does not export.
    // A nil name raises NilObjectException.
    CFDataPointer GetDataPointerForName(const CFString *name) const;
    // The address, 0 for a name the bundle does not export; addresses are 64-bit here.
    quintptr GetDataPointerForNameAsInteger(const CFString *name) const;

private:
    void CreateFromURL(const CFURL &url);
    // The item of a URL that a copying call answered (0: none); the URL goes when this returns.
    static FolderItem ItemOfCopiedURL(CFTypeRef url);
};
