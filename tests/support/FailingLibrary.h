#pragma once

#include "database/cDB.h"

#include <QtTest>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>

// Ways to make the library's reads and writes fail on purpose, as a full or failing disk or another
// program would.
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

// Another program in the middle of writing to the library (an exclusive transaction): while it
// holds the file, the program's connection can neither read nor write it, and waits. Each wait
// runs out at once, as the busy timeout would have, until the wait numbered `finishesInWait`
// (counted from 1): in that one the other program commits and the waiting statement goes on.
// With 0 it holds the file as long as it lives. Nothing sleeps: the waits are SQLite's calls of
// the connection's busy handler, which this takes over and gives back.
class OtherWriter {
public:
    explicit OtherWriter(cDB &library, int finishesInWait = 0)
        : mLibrary(library.LinksDb->Handle()), mFinishesInWait(finishesInWait)
    {
        const QByteArray path = library.DataBaseFile.NativePath().toUtf8();
        if (sqlite3_open_v2(path.constData(), &mDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(mDb, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("the other writer could not start");
        sqlite3_busy_handler(mLibrary, &OtherWriter::waited, this);
    }
    ~OtherWriter()
    {
        Finish();
        sqlite3_busy_timeout(mLibrary, SQLiteDatabase::kBusyTimeoutMs);
        sqlite3_close(mDb);
    }
    OtherWriter(const OtherWriter &) = delete;
    OtherWriter &operator=(const OtherWriter &) = delete;

    // Commits and lets go of the file.
    void Finish() { sqlite3_exec(mDb, "COMMIT", nullptr, nullptr, nullptr); }
    // How many times the program's connection has waited for the file.
    int Waits() const { return mWaits; }

private:
    static int waited(void *self, int retries)
    {
        auto *writer = static_cast<OtherWriter *>(self);
        if (retries == 0)
            ++writer->mWaits;
        if (writer->mWaits != writer->mFinishesInWait)
            return 0;
        writer->Finish();
        return 1;
    }

    sqlite3 *mLibrary = nullptr;
    sqlite3 *mDb = nullptr;
    int mFinishesInWait = 0;
    int mWaits = 0;
};

// A table of the library whose reading through the program's connection fails after `readable`
// rows, as a disk that can no longer be read: the rows before are read, then the step fails with
// SQLite's "disk I/O error". Kept out of the file: a view of the connection's own stands in for
// the table while this lives.
class UnreadableRows {
public:
    UnreadableRows(cDB &library, const char *table, int readable) : mDb(library.LinksDb->Handle()), mLeft(readable)
    {
        const QByteArray view = QByteArray("CREATE TEMP VIEW ") + table + " AS SELECT * FROM main." + table
                                + " WHERE sitemarq_row_read(rowid)";
        // Asked of each row by its rowid, so that SQLite cannot take it for a constant.
        if (sqlite3_create_function(mDb, "sitemarq_row_read", 1, SQLITE_UTF8, this, &UnreadableRows::rowRead,
                                    nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(mDb, view.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("the unreadable rows could not be made");
        mDrop = QByteArray("DROP VIEW IF EXISTS temp.") + table;
    }
    ~UnreadableRows()
    {
        sqlite3_exec(mDb, mDrop.constData(), nullptr, nullptr, nullptr);
        sqlite3_create_function(mDb, "sitemarq_row_read", 1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr);
    }
    UnreadableRows(const UnreadableRows &) = delete;
    UnreadableRows &operator=(const UnreadableRows &) = delete;

private:
    static void rowRead(sqlite3_context *context, int, sqlite3_value **)
    {
        auto *self = static_cast<UnreadableRows *>(sqlite3_user_data(context));
        if (self->mLeft-- > 0)
            sqlite3_result_int(context, 1);
        else
            sqlite3_result_error_code(context, SQLITE_IOERR);
    }

    sqlite3 *mDb = nullptr;
    int mLeft = 0;
    QByteArray mDrop;
};

// A rule of another program's in the library that refuses any change of one column, as a
// constraint would: while it lives, a statement that changes the column fails, and the statements
// before it in the same transaction have run. Kept out of the file: it goes with the connection.
class RefusedColumn {
public:
    RefusedColumn(cDB &library, const char *table, const char *column) : mDb(library.LinksDb->Handle())
    {
        const QByteArray create = QByteArray("CREATE TEMP TRIGGER refused_column BEFORE UPDATE OF ") + column
                                  + " ON main." + table + " BEGIN SELECT RAISE(ABORT, 'refused'); END";
        if (sqlite3_exec(mDb, create.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("the refusing rule could not be made");
    }
    ~RefusedColumn() { sqlite3_exec(mDb, "DROP TRIGGER IF EXISTS temp.refused_column", nullptr, nullptr, nullptr); }
    RefusedColumn(const RefusedColumn &) = delete;
    RefusedColumn &operator=(const RefusedColumn &) = delete;

private:
    sqlite3 *mDb = nullptr;
};

// The disk is full from now on, for the program's connection: a change that needs one more page
// of the file fails with SQLite's "database or disk is full".
inline void FillDisk(cDB &library)
{
    if (sqlite3_exec(library.LinksDb->Handle(), "PRAGMA max_page_count=1", nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("max_page_count not set");
}

// A disk that fills up, or can no longer be read, on request under every SQLite connection of the
// test program: a file layer put in front of the system's before any library is opened.
namespace fullDisk {

struct File {
    sqlite3_file base;
    sqlite3_file *real;
    // A library file itself, not its journal: the file whose reads SetReadablePages counts.
    bool library;
};

inline sqlite3_vfs *&realVfs()
{
    static sqlite3_vfs *vfs = nullptr;
    return vfs;
}

inline bool &full()
{
    static bool value = false;
    return value;
}

// Bytes the disk still takes; negative: as many as are written.
inline qint64 &space()
{
    static qint64 value = -1;
    return value;
}

inline sqlite3_file *real(sqlite3_file *file)
{
    return reinterpret_cast<File *>(file)->real;
}

// Hands a file method on to the system's file, as it was called.
template <auto method>
struct ToRealFile;
template <typename... Args, int (*sqlite3_io_methods::*method)(sqlite3_file *, Args...)>
struct ToRealFile<method> {
    static int call(sqlite3_file *file, Args... args)
    {
        return (real(file)->pMethods->*method)(real(file), args...);
    }
};

inline int close(sqlite3_file *file)
{
    return real(file)->pMethods ? real(file)->pMethods->xClose(real(file)) : SQLITE_OK;
}
// Only what makes a file longer takes room: a page written over where the file already is
// (a rollback putting pages back) always fits, as on a real disk.
inline int write(sqlite3_file *file, const void *data, int amount, sqlite3_int64 offset)
{
    if (full())
        return SQLITE_FULL;
    if (space() >= 0) {
        sqlite3_int64 size = 0;
        if (real(file)->pMethods->xFileSize(real(file), &size) != SQLITE_OK)
            return SQLITE_IOERR_FSTAT;
        const sqlite3_int64 growth = std::max<sqlite3_int64>(0, offset + amount - size);
        if (growth > space())
            return SQLITE_FULL;
        space() -= growth;
    }
    return ToRealFile<&sqlite3_io_methods::xWrite>::call(file, data, amount, offset);
}

// Reads of library files still let through before they fail; negative: all of them. Atomic, as
// the counts below, since a worker thread (the calendar sync) reads through its own connection.
inline std::atomic<qint64> &readable()
{
    static std::atomic<qint64> value{-1};
    return value;
}

inline std::atomic<qint64> &reads()
{
    static std::atomic<qint64> value{0};
    return value;
}

inline int read(sqlite3_file *file, void *data, int amount, sqlite3_int64 offset)
{
    if (reinterpret_cast<File *>(file)->library) {
        qint64 left = readable().load();
        while (left > 0 && !readable().compare_exchange_weak(left, left - 1)) {
        }
        if (left == 0)
            return SQLITE_IOERR_READ;
        ++reads();
    }
    return ToRealFile<&sqlite3_io_methods::xRead>::call(file, data, amount, offset);
}

inline std::atomic<bool> &waitsPassAtOnce()
{
    static std::atomic<bool> value{false};
    return value;
}

// A connection's busy timeout waits here between its tries; the wait runs out after as many
// tries as it would have taken in time, so answering at once only takes the time out of it.
inline int sleep(sqlite3_vfs *, int microseconds)
{
    return waitsPassAtOnce() ? microseconds : realVfs()->xSleep(realVfs(), microseconds);
}

// Version 1 methods only: no shared memory, so no connection can switch to WAL behind the test.
inline const sqlite3_io_methods *methods()
{
    using M = sqlite3_io_methods;
    static const sqlite3_io_methods io = {
        1, close, read, write, ToRealFile<&M::xTruncate>::call,
        ToRealFile<&M::xSync>::call, ToRealFile<&M::xFileSize>::call, ToRealFile<&M::xLock>::call,
        ToRealFile<&M::xUnlock>::call, ToRealFile<&M::xCheckReservedLock>::call,
        ToRealFile<&M::xFileControl>::call, ToRealFile<&M::xSectorSize>::call,
        ToRealFile<&M::xDeviceCharacteristics>::call, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &io;
}

inline int open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *wrapper = reinterpret_cast<File *>(file);
    wrapper->real = reinterpret_cast<sqlite3_file *>(wrapper + 1);
    wrapper->library = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    std::memset(wrapper->real, 0, size_t(realVfs()->szOsFile));
    const int rc = realVfs()->xOpen(realVfs(), name, wrapper->real, flags, outFlags);
    wrapper->base.pMethods = wrapper->real->pMethods ? methods() : nullptr;
    return rc;
}

// Hands a file layer's method on to the system's layer.
template <auto method>
struct ToRealVfs;
template <typename... Args, int (*sqlite3_vfs::*method)(sqlite3_vfs *, Args...)>
struct ToRealVfs<method> {
    static int call(sqlite3_vfs *, Args... args) { return (realVfs()->*method)(realVfs(), args...); }
};

} // namespace fullDisk

// Makes the layer every new connection's default; once per program, before a library opens.
inline void InstallDiskLayer()
{
    static sqlite3_vfs vfs;
    if (fullDisk::realVfs())
        return;
    fullDisk::realVfs() = sqlite3_vfs_find(nullptr);
    if (!fullDisk::realVfs())
        qFatal("no SQLite file layer to wrap");
    vfs = {};
    vfs.iVersion = 2;
    vfs.szOsFile = int(sizeof(fullDisk::File)) + fullDisk::realVfs()->szOsFile;
    vfs.mxPathname = fullDisk::realVfs()->mxPathname;
    vfs.zName = "sitemarq-full-disk";
    vfs.xOpen = fullDisk::open;
    vfs.xDelete = fullDisk::ToRealVfs<&sqlite3_vfs::xDelete>::call;
    vfs.xAccess = fullDisk::ToRealVfs<&sqlite3_vfs::xAccess>::call;
    vfs.xFullPathname = fullDisk::ToRealVfs<&sqlite3_vfs::xFullPathname>::call;
    vfs.xRandomness = fullDisk::ToRealVfs<&sqlite3_vfs::xRandomness>::call;
    vfs.xSleep = fullDisk::sleep;
    vfs.xCurrentTime = fullDisk::ToRealVfs<&sqlite3_vfs::xCurrentTime>::call;
    vfs.xGetLastError = fullDisk::ToRealVfs<&sqlite3_vfs::xGetLastError>::call;
    vfs.xCurrentTimeInt64 = fullDisk::ToRealVfs<&sqlite3_vfs::xCurrentTimeInt64>::call;
    if (sqlite3_vfs_register(&vfs, 1) != SQLITE_OK)
        qFatal("the full-disk layer could not be installed");
}

// With the layer installed, while set, every write to a file (a library, its journal) fails as
// on a full disk, so a COMMIT fails with SQLite's "database or disk is full" after the statements
// before it ran.
inline void SetDiskFull(bool isFull)
{
    fullDisk::full() = isFull;
}

// With the layer installed: the disk fills up once the files (a library, its journal) have grown
// by `bytes` more, counted from now; a negative number gives it back all its room. A large
// transaction whose pages no longer fit in memory writes part of itself before its COMMIT, so it
// fails part-way, as on a disk that is nearly full.
inline void SetDiskSpace(qint64 bytes)
{
    fullDisk::space() = bytes;
}

// A disk that can no longer be read, from a given point on. With the layer installed, once `pages`
// more reads of a library file (a page, or the few bytes of its header SQLite looks at as a read
// begins; never its journal) have been let through, by any connection of the test program, every
// further read of one fails with SQLite's "disk I/O error" (SQLITE_IOERR_READ), until a negative
// number lets every read through again. A connection answers from its page cache what it has read
// before, without reading: for a statement to meet the failure where it reads, drop that cache
// first (DropPageCache), read through a connection that has just opened, or keep the cache small
// (a library file made with "PRAGMA default_cache_size=1" gives every connection a cache of one
// page). PagesRead counted over a sound run tells how many reads to let through so that a chosen
// read, the last one say, fails.
inline void SetReadablePages(qint64 pages)
{
    fullDisk::readable() = pages;
}

// The reads of library files the layer has let through since it was installed.
inline qint64 PagesRead()
{
    return fullDisk::reads();
}

// Forgets the pages the library's connection holds in memory, so that its next reads reach the file.
inline void DropPageCache(cDB &library)
{
    sqlite3_db_release_memory(library.LinksDb->Handle());
}

// Another program holding the library file in an exclusive transaction (as the sqlite3 shell does
// with BEGIN EXCLUSIVE) before the program has connected to it: while it lives, no connection of
// the program's can read or write the file. It takes no connection of the program's, so it can be
// made before the library opens. A connection's wait for the file (its busy timeout) runs out at
// once instead of after seconds: this puts the file layer in front of every connection opened from
// now on, and their waits pass without time passing while it lives.
class OtherWriterOfFile {
public:
    explicit OtherWriterOfFile(const QString &path)
    {
        InstallDiskLayer();
        fullDisk::waitsPassAtOnce() = true;
        if (sqlite3_open_v2(path.toUtf8().constData(), &mDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(mDb, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("the other writer could not start");
    }
    ~OtherWriterOfFile()
    {
        Finish();
        sqlite3_close(mDb);
        fullDisk::waitsPassAtOnce() = false;
    }
    OtherWriterOfFile(const OtherWriterOfFile &) = delete;
    OtherWriterOfFile &operator=(const OtherWriterOfFile &) = delete;

    // Commits and lets go of the file.
    void Finish() { sqlite3_exec(mDb, "COMMIT", nullptr, nullptr, nullptr); }

private:
    sqlite3 *mDb = nullptr;
};

} // namespace FailingLibrary
