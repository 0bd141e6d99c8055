/*
 * Finds the user's folders afresh on each call, from an XDG variable or a default below the home
 * folder, and from QStandardPaths for Documents and Desktop. No folder is created here, so callers
 * such as GetApplicationTemporaryFolder make theirs first.
 */
#include "app/Folders.h"

#include <QDir>
#include <QStandardPaths>

namespace Folders {

namespace {
FolderItem fromXdg(const char *variable, const char *fallback)
{
    const QString value = qEnvironmentVariable(variable);
    // The XDG rules ignore a relative path in these variables.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return FolderItem(value);
    // Unset, empty and relative values all end here.
    return FolderItem(QDir::homePath() + QChar('/') + QLatin1String(fallback));
}
} // namespace

FolderItem ApplicationSupport() { return fromXdg("XDG_DATA_HOME", ".local/share"); }
FolderItem Preferences() { return fromXdg("XDG_CONFIG_HOME", ".config"); }
FolderItem Cache() { return fromXdg("XDG_CACHE_HOME", ".cache"); }
FolderItem Home() { return FolderItem(QDir::homePath()); }

FolderItem Documents()
{
    return FolderItem(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

FolderItem Desktop()
{
    return FolderItem(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

} // namespace Folders
