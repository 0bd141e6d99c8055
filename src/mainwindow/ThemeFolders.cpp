/*
 * Lists the theme folders and reads one theme's page template, going to the disk on each call.
 * Reading goes from the PlugIns folder to the theme's folder to its template and stops at the
 * first step that fails, so the failure names that step and the text stays empty.
 */
#include "mainwindow/ThemeFolders.h"

#include "app/FileCommands.h"

#include <QFile>

namespace ThemeFolders {

namespace {

// A page template is a few kilobytes; anything near this is no template.
constexpr qint64 kLargestTemplate = 4 * 1024 * 1024;

} // namespace

QList<Theme> List(const FolderItem &plugIns)
{
    QList<Theme> themes;
    if (!FileCommands::FileIsOK(plugIns))
        return themes;
    const int count = plugIns.Count();
    // Items are counted from 1, so the last one is `count` itself.
    for (int index = 1; index <= count; ++index) {
        const FolderItem item = plugIns.Item(index);
        if (!FileCommands::FileIsOK(item) || FileCommands::IsInvisibleFile(item) || !item.Directory())
            continue;
        themes.append({item.Name(), item.DisplayName()});
    }
    return themes;
}

Template Read(const FolderItem &plugIns, const QString &name, bool fallBack)
{
    Template result;
    if (!FileCommands::FileIsOK(plugIns)) {
        result.failure = Failure::NoPlugIns;
        return result;
    }
    FolderItem folder = plugIns.Child(name.isEmpty() ? kDefaultTheme : name);
    // Only a missing item is replaced: a plain file bearing the theme's name stays and ends as
    // NoThemeFolder below.
    if (fallBack && !FileCommands::FileIsOK(folder))
        folder = plugIns.Child(kDefaultTheme);
    if (!FileCommands::FileIsOK(folder) || !folder.Directory()) {
        result.failure = Failure::NoThemeFolder;
        return result;
    }
    const FolderItem index = folder.Child(kTemplateName);
    if (!FileCommands::FileIsOK(index)) {
        result.failure = Failure::NoTemplate;
        return result;
    }
    QFile file(index.NativePath());
    // The size is tested before the file is opened, so an oversized one is not loaded into memory;
    // exactly 4194304 bytes still pass.
    if (index.Directory() || index.Length() > kLargestTemplate || !file.open(QIODevice::ReadOnly)) {
        result.failure = Failure::Unreadable;
        return result;
    }
    result.text = QString::fromUtf8(file.readAll());
    result.file = index;
    return result;
}

} // namespace ThemeFolders
