#pragma once

// What the main window's tests share: preferences written as the program stores them, and a
// window of the test's own kind opened on a copy of a fixture library in the test's home.

#include "TestHome.h"
#include "database/DBGlobals.h"
#include "database/DomainLibrary.h"
#include "platform/FolderItem.h"
#include "prefs/Preferences.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QtTest>

namespace MainWindowTestBed {

inline const QString kDatabaseName = QStringLiteral("Sitemarq Database");

// The dictionary items of integer settings.
inline QString IntegerItems(const QList<QPair<QString, int>> &integers)
{
    QString items;
    for (const auto &[key, value] : integers)
        items += QStringLiteral("<item><key>%1</key><integer>%2</integer></item>").arg(key).arg(value);
    return items;
}

// The preferences file holding `items` (XML of dictionary items).
inline void WritePreferences(const QString &configHome, const QString &items)
{
    QFile file(configHome + QStringLiteral("/com.velkweb.sitemarq.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><TransportableItem><dictionary>%1</dictionary>"
                              "</TransportableItem>")
                   .arg(items)
                   .toUtf8());
}

inline QString LibraryPath(const TestHome &home)
{
    return home.dataHome() + QStringLiteral("/Sitemarq/") + kDatabaseName;
}

// A new window of type Window, shown and filled, on a copy of the library file `fixture`, with
// the preferences `items`.
template <class Window>
Window *Open(const TestHome &home, const QString &fixture, const QString &items)
{
    WritePreferences(home.configHome(), items);
    Preferences::instance().Load();
    QDir().mkpath(home.dataHome() + QStringLiteral("/Sitemarq"));
    QFile::copy(fixture, LibraryPath(home));
    DBGlobals::MyDB = std::make_shared<DomainLibrary>();
    DBGlobals::MyDB->NewDB(kDatabaseName, FolderItem(home.dataHome() + QStringLiteral("/Sitemarq")));
    auto *window = new Window;
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("the window was not exposed");
    // The library's domains come right after the window's first paint.
    if (!QTest::qWaitFor([window] { return !window->FillingAtStart(); }))
        qWarning("the viewer was not filled");
    return window;
}

// The window and its library gone.
inline void Close(QWidget *window)
{
    delete window;
    if (DBGlobals::MyDB)
        DBGlobals::MyDB->CloseDB();
    DBGlobals::MyDB.reset();
}

} // namespace MainWindowTestBed
