#include "app/MainWindowAccess.h"

namespace {
MainWindowAccess *gMainWindow = nullptr;
}

MainWindowAccess *MainWindowAccess::instance()
{
    return gMainWindow;
}

void MainWindowAccess::setInstance(MainWindowAccess *window)
{
    gMainWindow = window;
}
