// The toolbar search field: typing narrows the viewer once the user pauses; its cancel button
// shows every domain of the chosen entry again at once.

#include "mainwindow/WNDMain.h"

#include "mainwindow/MainWindowTimers.h"
#include "windowing/SearchFieldToolbarItem.h"

#include <QTimer>

void WNDMain::SearchFieldToolbarItem1_TextChanged(SearchFieldToolbarItem *field)
{
    field->setCancelButton(!field->Text().isEmpty());
    // Each change pushes the filtering back, so it runs once after the user pauses.
    MainWindowTimers::SetMode(TMRFilterList(), 1);
}

void WNDMain::SearchFieldToolbarItem1_Cancel(SearchFieldToolbarItem *field)
{
    if (field->Text().isEmpty())
        return;
    // A filtering still waiting for the text just cleared would only repeat this one.
    MainWindowTimers::SetMode(TMRFilterList(), 0);
    field->setText(QString());
    field->setCancelButton(false);
    FilterDomains(QString());
}

void WNDMain::SearchFieldToolbarItem1_OverflowMenuItemSelected(SearchFieldToolbarItem *field)
{
    // Chosen from the toolbar's overflow menu, the field takes the typing.
    field->SetFocus();
}

void WNDMain::TMRFilterList_Action(QTimer *)
{
    FilterDomains(SearchFieldToolbarItem1()->Text());
}
