#pragma once

#include "platform/FolderItem.h"

#include <QDate>
#include <QString>

// Moves a database file that cannot be used out of the way without losing it: it is renamed in
// its own folder to "<name> (set aside <date>)", or "<name> (set aside <date>, 2)" and on when
// that is taken, together with SQLite's companion files (the journal, the write-ahead log and
// its index), so that a new file of the old name never picks up the old one's journal. Nothing
// is ever overwritten or deleted.
namespace SetAside {

// The name the file would be set aside under on `day`: the first one free for it and each of
// its companions.
QString FreeName(const FolderItem &file, const QDate &day);

// Sets the file aside; answers where it now is, or a null item with `error` saying why it could
// not be moved (then nothing has been moved).
FolderItem Move(const FolderItem &file, const QDate &day, QString &error);

} // namespace SetAside
