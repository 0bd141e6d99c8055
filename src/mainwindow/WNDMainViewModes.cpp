// The viewer's three views, the details pane's toggle and the splitter limit. Nothing here acts
// yet.

#include "mainwindow/WNDMain.h"

void WNDMain::SetViewToIcons() {}
void WNDMain::SetViewToLargeList() {}
void WNDMain::SetViewToList() {}
void WNDMain::ToggleDomainInfo() {}
void WNDMain::SetSplitterMax() {}
