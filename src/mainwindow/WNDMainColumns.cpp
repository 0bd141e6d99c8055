// The viewer's columns and sorting, and the Columns and Sort By menus. Nothing here acts yet.

#include "mainwindow/WNDMain.h"

QString WNDMain::GetColumnHeaders() { return {}; }
void WNDMain::UpdateListHeaders(bool) {}
void WNDMain::AdjustDomainColumnWidths() {}
void WNDMain::ColumnsChanged() {}
void WNDMain::RecreateViewColumnsMenu() {}
