#pragma once

#include <QString>

// The words the library's failures are told in: what failed first, in plain words ("The library
// could not be saved: the disk is full."), then SQLite's own text, its code and the statement that
// failed as the detail, for whoever has to look further.
namespace LibraryErrors {

enum class Action { Read, Save };

// What a failure code means to the user ("the disk is full"); empty for a code whose plain
// meaning is only "it failed" (SQLite's text then says the rest).
QString Reason(int code);

// The headline: what failed and, where the code says it plainly, why.
QString Headline(Action action, int code);

// SQLite's text and code, then the statement that failed, when there is one (between single
// quotes, and free to wrap after its commas, when `quoted` for a message box), each part two
// line ends apart.
QString Detail(const QString &sqliteText, int code, const QString &statement, bool quoted);

} // namespace LibraryErrors
