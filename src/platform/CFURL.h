#pragma once

#include "platform/CFObject.h"
#include "platform/FolderItem.h"

#include <QString>

#include <memory>

class CFString;
class FSRef;

// A Core Foundation file URL: the bridge between the URLs the system answers with and the
// program's FolderItems, always through a file-system reference, never through path text.
class CFURL : public CFObject {
public:
    CFURL(CFTypeRef reference, bool retain) : CFObject(reference, retain) {}
    // The item need not exist. A nil path raises NilObjectException.
    CFURL(const CFString *path, CFIndex pathStyle, bool isDirectory);
    CFURL(const QString &path, CFIndex pathStyle, bool isDirectory);
    // A nil reference raises CFNilObjectException("Constructor", "CFURL").
    explicit CFURL(const FSRef *ref);
    // Raises FSRefException for a nil or missing item.
    explicit CFURL(const FolderItem &item);

    // Nil when the URL's item does not exist.
    std::shared_ptr<FSRef> GetFSRef() const;
    // A wrapper of its own on the URL's text, or nil.
    std::shared_ptr<CFString> GetString() const;
    // Nil after one system beep when the URL has no file-system reference.
    FolderItem GetFolderItem() const;
    operator FolderItem() const { return GetFolderItem(); }
    // Replaces the held URL with the one of the item.
    CFURL &operator=(const FolderItem &item);

private:
    void CreateFromPath(CFTypeRef path, CFIndex pathStyle, bool isDirectory);
    void CreateFromFSRef(const FSRef &ref);
};
