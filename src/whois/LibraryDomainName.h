#pragma once

#include <QList>
#include <QString>

#include <optional>

// The stored name of a library domain, or an empty text when there is no open library or no
// such row (a domain deleted while its id waited in a queue); nothing when the library could not
// be read, which it has told the user.
std::optional<QString> LibraryDomainName(qint64 id);

// What a queue served last in, first out drops when the name of the id it took could not be
// read: that id, then the waiting ones in the order they would have been taken, for the library
// would fail their names as well. None is left waiting.
QList<qint64> DroppedForUnreadName(qint64 taken, QList<qint64> &waiting);
