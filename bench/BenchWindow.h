#pragma once

// The main window as the program opens it, for the benchmarks that time what it does.

#include "BenchProcess.h"
#include "app/MGlobals.h"
#include "database/DBGlobals.h"
#include "database/DomainLibrary.h"
#include "mainwindow/WNDMain.h"
#include "prefs/Preferences.h"

#include <QString>
#include <QTest>
#include <QTextStream>

namespace BenchWindow {

// Shows the main window on the library already open and waits until it is drawn and has read
// the library's domains, which it does right after its first paint; says on `out` what did not
// happen, each line after `indent`.
inline WNDMain *Show(QTextStream &out, const QString &indent = {})
{
    WNDMain *window = WNDMain::instance();
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        out << indent << QStringLiteral("the window was not exposed\n");
    if (!QTest::qWaitFor([window] { return !window->FillingAtStart(); }))
        out << indent << QStringLiteral("the viewer was not filled\n");
    return window;
}

// Opens the library in `home` as the program opens it, then shows the window as Show does.
inline WNDMain *Open(const BenchProcess::Home &home, QTextStream &out, const QString &indent = {})
{
    Preferences::instance().Load();
    MGlobals::SetColumnHeaders();
    MGlobals::LoadResources();
    DBGlobals::MyDB = std::make_shared<DomainLibrary>();
    DBGlobals::MyDB->NewDB(BenchProcess::kLibraryFile, FolderItem(home.folder()));
    DBGlobals::MyDB->CustomFieldsLoad();
    return Show(out, indent);
}

} // namespace BenchWindow
