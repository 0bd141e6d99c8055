#include "smartgroups/SmartGroupCommands.h"

#include "app/MainWindowAccess.h"
#include "controls/TextFieldUndo.h"
#include "lists/cLibraryListbox.h"
#include "smartgroups/WNDFilterWindow.h"

#include <QPointer>

#include <memory>

namespace SmartGroupCommands {

WNDFilterWindow *OpenSheet(cLibraryListbox &library, bool edit, QWidget *parent)
{
    DomainGroupRef group;
    if (edit) {
        group = library.GetSelectedGroup();
        if (!group || group->SQL.isEmpty())
            return nullptr;
    }
    auto *sheet = new WNDFilterWindow(parent);
    if (!sheet->ColumnsRead()) {
        delete sheet;
        return nullptr;
    }
    if (group)
        sheet->EditSmartFolder(group->SQL, group->Name);
    return sheet;
}

bool ApplySheet(const WNDFilterWindow &sheet, cLibraryListbox &library)
{
    if (sheet.ButtonPressed != QLatin1String("OK"))
        return true;
    const QString name = sheet.txtGroupName->text();
    if (!sheet.isEditing) {
        auto group = std::make_shared<DomainGroup>(name.isEmpty() ? kNewSmartGroupName : name, true, sheet.MySQL);
        return library.AddGroup(group, true);
    }
    const int row = library.ListIndex();
    if (!library.GetSelectedGroup())
        return true;
    // An edited group keeps the name as typed, even an empty one.
    if (!library.EditCurrentGroup(name, sheet.MySQL))
        return false; // the library kept the old name and query and has said why
    library.mGroupSelected(library.GetSQLForGroup(row));
    return true;
}

void CreateGroup(cLibraryListbox &library, bool edit)
{
    MainWindowAccess *mainWindow = MainWindowAccess::instance();
    QWidget *parent = mainWindow ? mainWindow->Window() : library.window();
    const QPointer<cLibraryListbox> list(&library);
    const QPointer<WNDFilterWindow> sheet(OpenSheet(library, edit, parent));
    if (!sheet)
        return;
    // Stored while the sheet is still up, so that what the library refuses is still there to try
    // again. The main window may go while the sheet is up, taking the list along.
    sheet->StoreHandler = [list](const WNDFilterWindow &accepted) { return !list || ApplySheet(accepted, *list); };
    sheet->ShowModal();
    delete sheet.data();
}

} // namespace SmartGroupCommands
