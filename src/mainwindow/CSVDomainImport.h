#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class cDB;

// Writes the lines of a CSV file into the library's domains table, the columns as the user mapped
// the fields. The whole import is one transaction: a line the library refuses undoes every line
// before it, and the user learns which line it was. A line whose domain name is empty, or is
// already in the library (or earlier in the file), is left out and counted. FTP passwords never
// reach the library: they are handed to the keyring once the lines are stored.
class CSVDomainImport {
public:
    // The column name that stands for the FTP password.
    static inline const QString kFTPPassword = QStringLiteral("FTPPassword");

    // Field number (1-based) to column name; fields not listed are not imported. Two fields
    // mapped to one column: the lower-numbered field's value is kept.
    struct Field {
        int number = 0;
        QString column;
    };

    // Gives the fields of the next line; false at the end.
    using LineSource = std::function<bool(QStringList &fields)>;
    // Stores one FTP password; false, with a reason, when the keyring refuses it.
    using PasswordStore =
        std::function<bool(const QString &server, const QString &login, const QString &password, QString *error)>;

    struct Result {
        bool stored = false;         // false: nothing of the file is in the library
        int inserted = 0;
        int alreadyPresent = 0;      // names already in the library or earlier in the file
        int withoutName = 0;         // lines whose domain name is empty or missing
        int failedLine = 0;          // the line the library refused (1-based, as read), or 0
        QString error;               // the library's reason
        int passwordsNotStored = 0;  // passwords the keyring refused or could not key
        QString passwordError;
    };

    CSVDomainImport(cDB &library, QString table, QList<Field> fields);

    // `firstLineNumber` is the number of the first line `lines` gives (2 after a header line).
    Result Run(const LineSource &lines, const PasswordStore &passwords, int firstLineNumber = 1);

    // The name as the library keeps a domain: lower case, no blanks around it, "http://" in front
    // unless it names its scheme.
    static QString LibraryName(const QString &value);
    // A date in the user's or the ISO form; invalid when it is neither.
    static QDate ParseDate(const QString &value);

private:
    cDB &mLibrary;
    QString mTable;
    QList<Field> mFields;
};
