#pragma once

#include "platform/FolderItem.h"

// The special folders of the user, as the XDG variables give them. Tests point the variables
// at temporary folders; nothing here is cached, so a change is seen at once.
namespace Folders {

// $XDG_DATA_HOME, default ~/.local/share (the Mac "Application Support").
FolderItem ApplicationSupport();
// $XDG_CONFIG_HOME, default ~/.config (the Mac "Preferences" folder).
FolderItem Preferences();
// $XDG_CACHE_HOME, default ~/.cache.
FolderItem Cache();
FolderItem Home();
FolderItem Documents();
FolderItem Desktop();

} // namespace Folders
