/*
 * Renames a file and its companions within their folder, using a Naming to propose names. Move
 * asks FreeName for the first name whose companions are free as well, renames the main file, then
 * each companion that exists. When a companion cannot follow, the renames already made are
 * reversed.
 */
#include "platform/SetAside.h"

#include <QFile>

namespace SetAside {

namespace {

bool IsFree(const FolderItem &folder, const QString &name, const QStringList &companions)
{
    // Exists() is asked for the companions too: a leftover "<name>-wal" rules out a name even when
    // no file of that name is there.
    if (folder.Child(name).Exists())
        return false;
    for (const QString &suffix : companions)
        if (folder.Child(name + suffix).Exists())
            return false;
    return true;
}

} // namespace

Naming LibraryFile(const QDate &day)
{
    const QString date = day.toString(Qt::ISODate);
    // The date text is captured by value, so the Naming can outlive `day`. "Sites.db" set aside on
    // 5 March 2024 becomes "Sites.db (set aside 2024-03-05)", and its log the same with "-wal" at
    // the end.
    return {[date](const QString &name, int attempt) {
                return attempt == 1 ? QStringLiteral("%1 (set aside %2)").arg(name, date)
                                    : QStringLiteral("%1 (set aside %2, %3)").arg(name, date).arg(attempt);
            },
            {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}};
}

QString FreeName(const FolderItem &file, const Naming &naming)
{
    const FolderItem folder = file.Parent();
    // The loop has no upper limit, so `candidate` must give a different name for each attempt.
    for (int attempt = 1;; ++attempt) {
        const QString name = naming.candidate(file.Name(), attempt);
        if (IsFree(folder, name, naming.companions))
            return name;
    }
}

FolderItem Move(const FolderItem &file, const Naming &naming, QString &error)
{
    const FolderItem folder = file.Parent();
    const QString name = FreeName(file, naming);
    QFile main(file.NativePath());
    // QFile never renames over an existing file, so a name taken meanwhile fails here.
    if (!main.rename(folder.Child(name).NativePath())) {
        error = main.errorString();
        return {};
    }
    for (qsizetype i = 0; i < naming.companions.size(); ++i) {
        const QString &suffix = naming.companions.at(i);
        QFile companion(file.NativePath() + suffix);
        if (companion.exists() && !companion.rename(folder.Child(name + suffix).NativePath())) {
            // Without its journal the file would not be what it was: the move is undone.
            error = companion.errorString();
            // If "-journal" (0) has moved and "-wal" (1) fails, only index 0 is renamed back, then
            // the main file. A companion that did not exist has nothing to rename, and that
            // failure is ignored.
            for (qsizetype moved = 0; moved < i; ++moved)
                QFile::rename(folder.Child(name + naming.companions.at(moved)).NativePath(),
                              file.NativePath() + naming.companions.at(moved));
            QFile::rename(folder.Child(name).NativePath(), file.NativePath());
            return {};
        }
    }
    return folder.Child(name);
}

} // namespace SetAside
