#include "app/MainWindowAccess.h"

namespace {
MainWindowAccess *gMainWindow = nullptr;
}

void MainWindowAccess::SendMessage(const QVariant &, const QVariant &, const QVariant &) {}

QString MainWindowAccess::GetColumnHeaders()
{
    return {};
}

void MainWindowAccess::UpdateListHeaders(bool) {}

int MainWindowAccess::LibraryListIndex()
{
    return -1;
}

void MainWindowAccess::SetLibraryListIndex(int) {}
void MainWindowAccess::UpdateListing() {}
void MainWindowAccess::UpdateSEODetails(bool, bool, bool) {}
void MainWindowAccess::RemoveIDFromQueue(qint64) {}

MainWindowAccess *MainWindowAccess::instance()
{
    return gMainWindow;
}

void MainWindowAccess::setInstance(MainWindowAccess *window)
{
    gMainWindow = window;
}
