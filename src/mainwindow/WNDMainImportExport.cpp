// Filling the library from a CSV file and writing the chosen entry's domains to one.

#include "mainwindow/WNDMain.h"

bool WNDMain::FileImportCSV() { return false; }
bool WNDMain::FileExportAsCSV() { return false; }
void WNDMain::ImportCSV(const FolderItem &, const QString &) {}
