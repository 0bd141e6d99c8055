#pragma once

#include <QString>

// Which command a click on one of the main window's command surfaces stands for, apart from the
// window: the library list's and the viewer's contextual menus (by the chosen item's text), the
// action bar (by the button's identifier) and the toolbar (by the item's name). Texts and names
// are compared ignoring letter case; anything unknown is None.
namespace ControlCommands {

enum class LibraryMenu { None, NewGroup, NewSmartGroup, EditSmartGroup, Rename, DeleteGroup };
LibraryMenu LibraryMenuCommand(const QString &itemText);

enum class ViewerMenu { None, EditDomain, NewDomain, ExportDomainReport, OpenInBrowser, UpdateDomainDetails, DeleteDomain };
ViewerMenu ViewerMenuCommand(const QString &itemText);

enum class ActionBarButton { None, Add, Delete, ViewIcons, ViewLargeList, ViewList };
ActionBarButton ActionBarCommand(const QString &identifier);

enum class ToolbarItem { None, AddDomain, EditInfo, UpdateInfo };
ToolbarItem ToolbarCommand(const QString &itemName);

// The address "Open In Web Browser" opens for a domain name: the one its site is asked for at
// (URLFunctions::DomainAddress).
QString BrowserAddress(const QString &domainName);

} // namespace ControlCommands
