#pragma once

#include "../database/LibraryFixture.h"
#include "FakePresenter.h"
#include "TestHome.h"

#include "app/MGlobals.h"
#include "app/MainWindowAccess.h"
#include "database/DBGlobals.h"
#include "platform/FolderItem.h"
#include "prefs/Preferences.h"

#include <QList>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

// What the exchange tests share: for each test function a fresh home, a new library of its own
// (in memory, where the machine has a memory file system) as the program's one library, a
// recording presenter and a stand-in for the main window that records what it is asked.
namespace ExchangeFixture {

inline const QString kFile = QStringLiteral("Sitemarq Database");

class FakeMain : public MainWindowAccess {
public:
    QWidget window;
    int listingUpdates = 0;
    QList<qint64> purged;

    FakeMain() { MainWindowAccess::setInstance(this); }
    ~FakeMain() override { MainWindowAccess::setInstance(nullptr); }
    QWidget *Window() override { return &window; }
    QWidget *Displayer() override { return &window; }
    void UpdateListing() override { ++listingUpdates; }
    void RemoveIDFromQueue(qint64 domainId) override { purged << domainId; }
};

struct TestBed {
    TestHome home;
    QTemporaryDir dir{LibraryFixture::scratchTemplate()};
    FakePresenter presenter;
    FakeMain main;

    TestBed()
    {
        Preferences::instance().TestSetup();
        QCoreApplication::setApplicationVersion(QStringLiteral("2.0"));
        MGlobals::SetColumnHeaders();
        DBGlobals::MyDB = std::make_shared<DomainLibrary>();
        DBGlobals::MyDB->NewDB(kFile, FolderItem(dir.path()));
    }
    ~TestBed() { DBGlobals::MyDB.reset(); }

    QString libraryFile() const { return dir.filePath(kFile); }
    // The rows of a query on the library file, read apart from the program's connection.
    QStringList rows(const QString &sql) const { return LibraryFixture::rows(libraryFile(), sql); }
};

// Runs a statement on the program's library and commits it.
inline void execute(const QString &sql, const QVariantList &values = {})
{
    DBGlobals::MyDB->SQLExecute(sql, values);
    if (DBGlobals::MyDB->LastErrorCode != 0)
        qFatal("fixture statement failed: %s", qPrintable(sql));
    DBGlobals::MyDB->CommitDB();
}

} // namespace ExchangeFixture
