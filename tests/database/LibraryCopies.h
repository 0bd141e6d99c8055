#pragma once

#include "database/DBGlobals.h"
#include "database/DomainLibrary.h"
#include "platform/FolderItem.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

// A library made once for a test program and opened afresh for each test as the program's library:
// creating one with its default groups takes far longer than copying its file.
class LibraryCopies {
public:
    static inline const QString kFile = QStringLiteral("Sitemarq Database");

    // Makes the library in the template folder, lets `shape` change it, commits and closes it.
    void Make(const std::function<void(DomainLibrary &)> &shape = {})
    {
        DBGlobals::MyDB = std::make_shared<DomainLibrary>();
        DBGlobals::MyDB->NewDB(kFile, FolderItem(mTemplate.path()));
        if (shape)
            shape(*DBGlobals::MyDB);
        DBGlobals::MyDB->CommitDB();
        QCOMPARE(DBGlobals::MyDB->LastErrorCode, 0);
        DBGlobals::MyDB.reset();
    }

    // Opens a copy of the template in a folder of its own as DBGlobals::MyDB.
    void OpenCopy()
    {
        mCopy = std::make_unique<QTemporaryDir>();
        QVERIFY(QFile::copy(mTemplate.filePath(kFile), mCopy->filePath(kFile)));
        DBGlobals::MyDB = std::make_shared<DomainLibrary>();
        DBGlobals::MyDB->NewDB(kFile, FolderItem(mCopy->path()));
        QCOMPARE(DBGlobals::MyDB->LastErrorCode, 0);
    }

    // The library goes before its folder does.
    void CloseCopy()
    {
        DBGlobals::MyDB.reset();
        mCopy.reset();
    }

private:
    QTemporaryDir mTemplate;
    std::unique_ptr<QTemporaryDir> mCopy;
};
