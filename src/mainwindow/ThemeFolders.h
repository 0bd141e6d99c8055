#pragma once

#include "platform/FolderItem.h"

#include <QList>
#include <QString>

// The themes of the details page: the visible folders directly inside the bundle's PlugIns
// folder, each holding the page template "index.html".
namespace ThemeFolders {

inline const QString kDefaultTheme = QStringLiteral("default");
inline const QString kTemplateName = QStringLiteral("index.html");

struct Theme {
    QString name;        // the folder's name, which the settings store
    QString displayName; // what the Theme menu shows
};

// The themes of `plugIns` in the folder's order; hidden items, names beginning with "." and
// plain files are no themes. A folder without a template still counts.
QList<Theme> List(const FolderItem &plugIns);

enum class Failure {
    None,
    NoPlugIns,     // the PlugIns folder is missing
    NoThemeFolder, // the theme's folder is missing
    NoTemplate,    // the folder has no "index.html"
    Unreadable,    // "index.html" cannot be read
};

struct Template {
    Failure failure = Failure::None;
    QString text;      // the whole template, unchanged
    FolderItem file;   // its "index.html"
};

// The template of the theme `name` (empty means "default"); with `fallBack`, the "default" theme
// stands in for a theme folder that is missing. A template larger than any page needs is
// refused as unreadable.
Template Read(const FolderItem &plugIns, const QString &name, bool fallBack);

} // namespace ThemeFolders
