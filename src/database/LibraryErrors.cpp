/*
 * Turns a failure code into the sentence and the detail text shown to the user. Headline asks
 * Reason for a short clause and sets it into a read or save sentence, while Detail works apart
 * from both, from SQLite's own text, the full code and the statement. The wording goes through one
 * lookup helper, and no state is kept between calls.
 */
#include "database/LibraryErrors.h"

#include "app/Localizable.h"
#include "database/SQLiteDatabase.h"

#include <sqlite3.h>

namespace LibraryErrors {

namespace {

const QString kTwoLineEnds = QStringLiteral("\r\r");

QString text(const char *name, const char *builtIn)
{
    return Localizable::Lookup("LibraryErrors", name, QString::fromUtf8(builtIn));
}

} // namespace

QString Reason(int code)
{
    // Compared whole, before the mask below drops everything above the low byte.
    if (code == SQLiteDatabase::kNotTheOwner)
        return text("kReasonOwned", "another change is still being made to it");
    // Extended codes ("disk I/O error" while reading, writing, locking...) say the same to the user.
    switch (code & 0xff) {
    case SQLITE_FULL:
        return text("kReasonDiskFull", "the disk is full");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return text("kReasonInUse", "another program is using it");
    case SQLITE_READONLY:
        return text("kReasonReadOnly", "the file is read-only");
    case SQLITE_PERM:
        return text("kReasonNoAccess", "access to the file is not allowed");
    case SQLITE_CANTOPEN:
        return text("kReasonCannotOpen", "the file cannot be opened");
    // For example, SQLITE_IOERR_READ is 266, and 266 & 0xff gives 10, which is SQLITE_IOERR.
    case SQLITE_IOERR:
        return text("kReasonDiskError", "the disk could not be read or written");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return text("kReasonDamaged", "the file is damaged");
    case SQLITE_NOMEM:
        return text("kReasonNoMemory", "there is not enough memory");
    case SQLITE_INTERRUPT:
        return text("kReasonStopped", "it was stopped");
    case SQLITE_AUTH:
        return text("kReasonNotAQuery", "the query does more than read");
    default:
        return {};
    }
}

QString Headline(Action action, int code)
{
    // The reason lands in the middle of a sentence, so each one is a clause without a capital or
    // full stop; the template adds the colon and the period.
    const QString reason = Reason(code);
    if (action == Action::Read) {
        return reason.isEmpty() ? text("kNotRead", "The library could not be read.")
                                : Localizable::Filled(text("kNotReadBecause", "The library could not be read: ^0."),
                                                      {reason});
    }
    return reason.isEmpty() ? text("kNotSaved", "The library could not be saved.")
                            : Localizable::Filled(text("kNotSavedBecause", "The library could not be saved: ^0."),
                                                  {reason});
}

QString Detail(const QString &sqliteText, int code, const QString &statement, bool quoted)
{
    // The code stays unmasked here, so an extended one keeps its precision: "disk I/O error
    // (SQLite error 266)".
    QString detail = Localizable::Filled(text("kDetail", "^0 (SQLite error ^1)"), {sqliteText, QString::number(code)});
    if (!statement.isEmpty()) {
        const QString quote = quoted ? QStringLiteral("'") : QString();
        // Breaks go into a copy; quoted text therefore differs from the statement by invisible
        // characters.
        QString shown = statement;
        // A long list of columns holds no blank to break a line at: a message box would cut it
        // off. An invisible break after each comma lets it wrap and reads as the statement.
        if (quoted)
            shown.replace(QLatin1Char(','), QStringLiteral(",\u200B"));
        detail += kTwoLineEnds + quote + shown + quote;
    }
    return detail;
}

} // namespace LibraryErrors
