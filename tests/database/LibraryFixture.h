#pragma once

#include "platform/FolderItem.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

// Small tools for the database tests: build a library file from one of the SQL scripts in data/,
// and read a file back with the plain sqlite3 API, apart from the connection under test.
namespace LibraryFixture {

// Where test libraries live: a memory file system when there is one, since the tests commit
// often and waiting for the disk on each commit would only make them slow.
inline QString scratchTemplate()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString root = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    return root + QStringLiteral("/sitemarq-database-XXXXXX");
}

inline QString script(const QString &name)
{
    QFile file(QStringLiteral(SITEMARQ_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

// Runs `sql` (any number of statements) on the file at `path`, creating it when missing.
inline void run(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    char *error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("fixture failed: %s", error);
    sqlite3_close(db);
}

// A library of an older format: the first version's tables, then the scripts named on the script's
// lines "-- after: <script>", then the script itself.
inline FolderItem build(const QTemporaryDir &dir, const QString &scriptName, const QString &fileName)
{
    const QString path = dir.filePath(fileName);
    const QString text = script(scriptName);
    run(path, script(QStringLiteral("original-tables.sql")));
    static const QString after = QStringLiteral("-- after: ");
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.startsWith(after))
            run(path, script(line.mid(after.size()).trimmed()));
    run(path, text);
    return FolderItem(path);
}

// The rows of a query as lines of fields joined by "|", NULL as "<null>".
inline QStringList rows(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    QStringList lines;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList fields;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, i));
                fields << (text ? QString::fromUtf8(text) : QStringLiteral("<null>"));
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

inline QString value(const QString &path, const QString &sql)
{
    const QStringList lines = rows(path, sql);
    return lines.isEmpty() ? QString() : lines.first();
}

} // namespace LibraryFixture
