#pragma once

#include "database/cDB.h"

#include <QtTest>
#include <sqlite3.h>

// Ways to make the library's writes fail on purpose, as a full disk or another program would.
// Header only: the test programs that use it link the database folder already.
namespace FailingLibrary {

// Another program in the middle of reading the library: while it lives, no commit of the
// program's can finish ("database is locked"), though its statements still run. The program's
// connection gives up at once from then on, instead of after its few seconds of waiting.
class OtherReader {
public:
    explicit OtherReader(cDB &library)
    {
        sqlite3_busy_timeout(library.LinksDb->Handle(), 0);
        const QByteArray path = library.DataBaseFile.NativePath().toUtf8();
        if (sqlite3_open_v2(path.constData(), &mDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(mDb, "SELECT * FROM sqlite_master", -1, &mReading, nullptr) != SQLITE_OK ||
            sqlite3_step(mReading) != SQLITE_ROW)
            qFatal("the other reader could not start");
    }
    ~OtherReader()
    {
        sqlite3_finalize(mReading);
        sqlite3_close(mDb);
    }
    OtherReader(const OtherReader &) = delete;
    OtherReader &operator=(const OtherReader &) = delete;

private:
    sqlite3 *mDb = nullptr;
    sqlite3_stmt *mReading = nullptr;
};

// The disk is full from now on, for the program's connection: a change that needs one more page
// of the file fails with SQLite's "database or disk is full".
inline void FillDisk(cDB &library)
{
    if (sqlite3_exec(library.LinksDb->Handle(), "PRAGMA max_page_count=1", nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("max_page_count not set");
}

} // namespace FailingLibrary
