// Making, editing and deleting the groups of the library list.

#include "mainwindow/WNDMain.h"

#include "app/Presenter.h"
#include "smartgroups/SmartGroupCommands.h"

namespace {

const QString kNewGroupName = QStringLiteral("New Group");

} // namespace

bool WNDMain::FileNewGroup()
{
    CreateGroup(false, false);
    return false;
}

bool WNDMain::FileNewSmartGroup()
{
    CreateGroup(true, false);
    return false;
}

bool WNDMain::FileEditSmartGroup()
{
    CreateGroup(true, true);
    return false;
}

void WNDMain::CreateGroup(bool smart, bool edit)
{
    cLibraryListbox *list = LSTLibrary();
    // A smart group is made and edited in the smart group sheet, which stores it through the list.
    if (smart) {
        SmartGroupCommands::CreateGroup(*list, edit);
        return;
    }
    const auto group = std::make_shared<DomainGroup>(kNewGroupName, false, QString());
    // A group the library could not store gets no row. The new row is not selected: the viewer
    // goes on showing the entry chosen before, while the user names the group.
    if (list->AddGroup(group, true))
        list->RenameRow(list->ListCount() - 1);
}

void WNDMain::deleteSelectedSmartGroup()
{
    cLibraryListbox *list = LSTLibrary();
    const int row = list->ListIndex();
    if (row == cLibraryListbox::kHeadingRow || row == cLibraryListbox::kLibraryRow) {
        Presenter::instance().Beep();
        return;
    }
    if (list->SelCount() == 1)
        list->RemoveGroup(row);
}
