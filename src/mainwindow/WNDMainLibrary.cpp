// The library list and the group buttons: loading the chosen entry into the viewer, the list's
// contextual menu, clicks and double clicks, and the add, remove and preview buttons of the
// bottom bar. Only making and editing a smart group acts yet.

#include "mainwindow/WNDMain.h"

#include "controls/canvasbutton.h"
#include "lists/cLibraryListbox.h"
#include "smartgroups/SmartGroupCommands.h"

void WNDMain::LSTLibrary_GroupSelected(cLibraryListbox *, const QString &) {}
bool WNDMain::LSTLibrary_ContextualMenuAction(cLibraryListbox *, QAction *) { return false; }
bool WNDMain::LSTLibrary_CellClick(cLibraryListbox *, int, int, int, int) { return false; }
void WNDMain::LSTLibrary_DoubleClick(cLibraryListbox *, int) {}
void WNDMain::CBAdd_Open(canvasbutton *) {}
void WNDMain::CBAdd_Action(canvasbutton *) {}
void WNDMain::CBDelete_Open(canvasbutton *) {}
void WNDMain::CBDelete_Action(canvasbutton *) {}
void WNDMain::CBAdd1_Open(canvasbutton *) {}
void WNDMain::CBAdd1_Action(canvasbutton *) {}
void WNDMain::CBRemove_Open(canvasbutton *) {}
void WNDMain::CBRemove_Action(canvasbutton *) {}
void WNDMain::CBRemove1_Open(canvasbutton *) {}
void WNDMain::CBRemove1_Action(canvasbutton *) {}

void WNDMain::UpdateListing() {}
void WNDMain::FilterDomains(const QString &) {}
void WNDMain::CreateGroup(bool smart, bool edit)
{
    // A smart group is made and edited in the smart group sheet, which stores it through the list.
    if (smart)
        SmartGroupCommands::CreateGroup(*LSTLibrary(), edit);
}

void WNDMain::deleteSelectedSmartGroup() {}
