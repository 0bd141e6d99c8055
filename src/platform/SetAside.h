#pragma once

#include "platform/FolderItem.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

// Moves a file that cannot be used out of the way without losing it: it is renamed in its own
// folder under the first name of its kind that is free, together with the files that belong to
// it under its name plus a suffix. Nothing is ever overwritten or deleted.
namespace SetAside {

// How a kind of file is set aside.
struct Naming {
    // The name tried at the `attempt`-th go (counting from 1) for a file called `name`.
    std::function<QString(const QString &name, int attempt)> candidate;
    // Suffixes of the files that move with it; a name is free only when these are free too.
    QStringList companions;
};

// A library file: "<name> (set aside <date>)", or "<name> (set aside <date>, 2)" and on when
// that is taken, moved with SQLite's journal, write-ahead log and its index, so that a new file
// of the old name never picks up the old one's journal.
Naming LibraryFile(const QDate &day);

// The name the file would be set aside under: the first one free for it and each of its
// companions.
QString FreeName(const FolderItem &file, const Naming &naming);

// Sets the file aside; answers where it now is, or a null item with `error` saying why it could
// not be moved (then nothing has been moved).
FolderItem Move(const FolderItem &file, const Naming &naming, QString &error);

} // namespace SetAside
