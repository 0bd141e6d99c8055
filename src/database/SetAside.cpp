/*
 * Finds a free name for a database file and renames the file and its companions to it, the main
 * file first. FreeName tries candidates until neither the name nor any companion of it exists.
 * Move then works through the same companion list, and a failed rename turns it back, so file and
 * journal stay together.
 */
#include "database/SetAside.h"

#include <QFile>
#include <QStringList>

namespace SetAside {

namespace {

const char *const kCompanions[] = {"-journal", "-wal", "-shm"};

QString Candidate(const QString &name, const QDate &day, int attempt)
{
    const QString date = day.toString(Qt::ISODate);
    return attempt == 1 ? QStringLiteral("%1 (set aside %2)").arg(name, date)
                        : QStringLiteral("%1 (set aside %2, %3)").arg(name, date).arg(attempt);
}

bool IsFree(const FolderItem &folder, const QString &name)
{
    if (folder.Child(name).Exists())
        return false;
    // A leftover journal alone makes a name taken, as SQLite would pair it with the file moved
    // there.
    for (const char *suffix : kCompanions)
        if (folder.Child(name + QLatin1String(suffix)).Exists())
            return false;
    return true;
}

} // namespace

QString FreeName(const FolderItem &file, const QDate &day)
{
    const FolderItem folder = file.Parent();
    for (int attempt = 1;; ++attempt) {
        const QString name = Candidate(file.Name(), day, attempt);
        if (IsFree(folder, name))
            return name;
    }
}

FolderItem Move(const FolderItem &file, const QDate &day, QString &error)
{
    const FolderItem folder = file.Parent();
    const QString name = FreeName(file, day);
    QFile main(file.NativePath());
    // QFile never renames over an existing file, so a name taken meanwhile fails here.
    if (!main.rename(folder.Child(name).NativePath())) {
        error = main.errorString();
        return {};
    }
    // Companions that do not exist are skipped; a database may have none of them.
    for (const char *suffix : kCompanions) {
        QFile companion(file.NativePath() + QLatin1String(suffix));
        if (companion.exists() && !companion.rename(folder.Child(name + QLatin1String(suffix)).NativePath())) {
            // Without its journal the file would not be what it was: the move is undone.
            error = companion.errorString();
            for (const char *moved : kCompanions) {
                // Comparing pointers is enough because both loops walk kCompanions: if "-shm"
                // fails, "-journal" and "-wal" are put back, and the loop stops there.
                if (moved == suffix)
                    break;
                QFile::rename(folder.Child(name + QLatin1String(moved)).NativePath(),
                              file.NativePath() + QLatin1String(moved));
            }
            QFile::rename(folder.Child(name).NativePath(), file.NativePath());
            return {};
        }
    }
    return folder.Child(name);
}

} // namespace SetAside
