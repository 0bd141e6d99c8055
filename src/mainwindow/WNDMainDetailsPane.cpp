// The details page: rendering the selected domain into the theme's template, the default page,
// the themes, the PDF report and the focus kept across a page load. Nothing here acts yet.

#include "mainwindow/WNDMain.h"

void WNDMain::GetWebSiteDetails(int, bool, bool, bool, bool, bool) {}
void WNDMain::LoadDefaultHTML() {}
void WNDMain::LoadThemes() {}
void WNDMain::GetTemplate(const QString &) {}
FolderItem WNDMain::GetPlugInsFolder() { return {}; }
void WNDMain::ExportDomainReport() {}
void WNDMain::TrackFocus() {}
void WNDMain::AssignFocus() {}
