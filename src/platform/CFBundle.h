#pragma once

#include "platform/CFObject.h"
#include "platform/FolderItem.h"

#include <QList>
#include <QString>

#include <memory>

class CFArray;
class CFString;
class CFURL;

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

private:
    void CreateFromURL(const CFURL &url);
};
