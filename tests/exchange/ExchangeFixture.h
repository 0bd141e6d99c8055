#pragma once

#include "app/MGlobals.h"
#include "app/MainWindowAccess.h"
#include "database/DBGlobals.h"
#include "platform/FolderItem.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <sqlite3.h>

// What the exchange tests share: a new library of their own as the program's one library, a
// stand-in for the main window that records what it is asked, and a reader of the library file
// apart from the program's connection.
namespace ExchangeFixture {

inline const QString kFile = QStringLiteral("Sitemarq Database");

// A folder for a test's library: a memory file system when there is one, since the library
// commits often and waiting for the disk on each commit would only make the tests slow.
inline std::unique_ptr<QTemporaryDir> scratchFolder()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString root = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    return std::make_unique<QTemporaryDir>(root + QStringLiteral("/sitemarq-exchange-XXXXXX"));
}

inline void openLibrary(const QTemporaryDir &dir)
{
    QCoreApplication::setApplicationVersion(QStringLiteral("2.0"));
    MGlobals::SetColumnHeaders();
    DBGlobals::MyDB = std::make_shared<DomainLibrary>();
    DBGlobals::MyDB->NewDB(kFile, FolderItem(dir.path()));
}

inline void closeLibrary()
{
    DBGlobals::MyDB.reset();
}

inline void execute(const QString &sql, const QVariantList &values = {})
{
    DBGlobals::MyDB->SQLExecute(sql, values);
    if (DBGlobals::MyDB->LastErrorCode != 0)
        qFatal("fixture statement failed: %s", qPrintable(sql));
    DBGlobals::MyDB->CommitDB();
}

// The rows of a query on the library file, read apart from the program's connection: lines of
// fields joined by "|".
inline QStringList rows(const QTemporaryDir &dir, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(dir.filePath(kFile).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    QStringList lines;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList fields;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, i));
                fields << (text ? QString::fromUtf8(text) : QString());
            }
            lines << fields.join(QLatin1Char('|'));
        }
    } else {
        lines << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return lines;
}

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

} // namespace ExchangeFixture
