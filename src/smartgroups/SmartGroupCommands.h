#pragma once

#include <QString>

class QWidget;
class WNDFilterWindow;
class cLibraryListbox;

// What the main window's New Smart Group and Edit Smart Group commands do with the smart group
// sheet, on the main window's library list: open the sheet (filled from the selected smart group
// when editing), store the group at OK, and wait until the sheet is hidden. A group the library
// cannot store leaves the sheet open with what was typed. An edited group is selected again, so
// the viewer shows the domains of its new query; a new group is added at the end of the list
// without being selected.
namespace SmartGroupCommands {

// The name of a new smart group saved without one.
inline const QString kNewSmartGroupName = QStringLiteral("New Smart Group");

// The whole command: shows the sheet window-modal on the main window and returns once it has
// been dealt with.
void CreateGroup(cLibraryListbox &library, bool edit);

// The command's two halves. OpenSheet answers a new sheet, filled from the selected group when
// editing, or nullptr when editing finds no smart group selected or the library's columns could
// not be read (nothing is shown then; the library has said why).
// ApplySheet stores what an accepted sheet says and changes nothing otherwise; it answers false
// when the library could not store the group (it has said why), the list then showing what the
// file holds.
WNDFilterWindow *OpenSheet(cLibraryListbox &library, bool edit, QWidget *parent);
bool ApplySheet(const WNDFilterWindow &sheet, cLibraryListbox &library);

} // namespace SmartGroupCommands
