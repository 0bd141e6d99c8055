#pragma once

#include "database/TransactionOwner.h"
#include "mainwindow/CSVDateReader.h"

#include <QDeadlineTimer>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <climits>
#include <functional>
#include <mutex>
#include <optional>

class cDB;
class QRecursiveMutex;

// Writes the lines of a CSV file into the library's domains table, the columns as the user mapped
// the fields. The whole import is one transaction: a line the library refuses, a commit that
// fails or a cancel undoes every line before it, and the user learns why. A line whose domain
// name is empty, is already in the library (or earlier in the file) or is no valid name is left
// out and counted; a date that cannot be read is left empty and counted. FTP passwords never
// reach the library: they are handed to the keyring once the lines are stored.
//
// The import runs a few lines at a time (Continue), so that a window can show its progress and
// be cancelled in between; the library's lock and its transaction are the import's from the first
// line to the end (TransactionOwner): whatever runs between the steps cannot change the library,
// commit or roll back until the import has ended. Before the
// first line the import takes the file for writing, waiting as long as the library waits for a
// file another program holds, and then reads the names already stored: when either cannot be
// done, nothing is imported and the user learns why, so a name is never stored twice.
class CSVDomainImport {
public:
    // The column name that stands for the FTP password.
    static inline const QString kFTPPassword = QStringLiteral("FTPPassword");
    // Lines a message names one by one; the rest are counted.
    static constexpr int kLinesNamed = 10;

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

    // Lines of the file that something happened to: how many, and the first kLinesNamed of them.
    struct Lines {
        int count = 0;
        QList<int> named;
        void Add(int line);
    };
    struct UnreadDates {
        QString column;
        Lines lines;
    };

    struct Result {
        bool stored = false;         // false: nothing of the file is in the library
        bool cancelled = false;      // the user stopped the import
        int inserted = 0;
        int alreadyPresent = 0;      // names already in the library or earlier in the file
        int withoutName = 0;         // lines whose domain name is empty or missing
        Lines invalidNames;          // lines whose domain name is no valid name
        QString invalidName;         // the first of those names, whole: the report shortens it
        QString invalidNameReason;   // why it was refused
        QList<UnreadDates> unreadDates; // per date column, the lines whose date did not read
        int failedLine = 0;          // the line the library refused (1-based, as read), or 0
        bool notRead = false;        // the library could not be read before the first line
        QString error;               // the library's reason
        int errorCode = 0;           // SQLite's code for it
        int passwordsNotStored = 0;  // passwords the keyring refused or could not key
        QString passwordError;
    };

    CSVDomainImport(cDB &library, QString table, QList<Field> fields, int firstLineNumber = 1);
    // An import neither finished nor cancelled is undone.
    ~CSVDomainImport();
    CSVDomainImport(const CSVDomainImport &) = delete;
    CSVDomainImport &operator=(const CSVDomainImport &) = delete;

    // Imports lines until the source ends, `maxLines` lines are done or the deadline has passed;
    // true while lines may be left. False at the end of the source and when the library refused a
    // line, which Finish reports.
    bool Continue(const LineSource &lines, int maxLines = INT_MAX, QDeadlineTimer deadline = QDeadlineTimer::Forever);
    // Commits what was imported and hands the passwords of the stored lines to `passwords`.
    Result Finish(const PasswordStore &passwords);
    // Undoes every line imported: the library is as it was before.
    Result Cancel();
    // Continue to the end of the source, then Finish.
    Result Run(const LineSource &lines, const PasswordStore &passwords, int firstLineNumber = 1);

    // The lines imported so far.
    int Inserted() const { return mResult.inserted; }
    bool Ended() const { return mState == State::Ended; }

    // The name as the library keeps a domain: lower case, no blanks around it, "http://" in front
    // unless it names its scheme.
    static QString LibraryName(const QString &value);
    // A date in one of the forms CSVDateReader reads, in the user's language; invalid otherwise.
    static QDate ParseDate(const QString &value);

private:
    enum class State { Ready, Running, Refused, Ended };
    struct PendingPassword {
        QString server;
        QString login;
        QString password;
    };

    void prepare();
    // False, with the reason in the result, when the names already stored could not be read.
    bool readPresentNames();
    // False when the library refused the line.
    bool importLine(int lineNumber);
    void undo();
    void refuseNotOpen();

    TransactionOwner *owner() { return mOwner ? &*mOwner : nullptr; }
    // Lets go of the library: its lock and its transaction, which has been committed or rolled back.
    void letGo();

    cDB &mLibrary;
    QString mTable;
    QList<Field> mFields;
    State mState = State::Ready;
    int mNextLine = 1;
    Result mResult;
    std::unique_lock<QRecursiveMutex> mLock;
    std::optional<TransactionOwner> mOwner;
    CSVDateReader mDates;

    // What prepare works out once: the columns written, the field each is taken from, which
    // are dates, and the insert statement.
    QStringList mColumns;
    QList<int> mFieldOf;
    QList<int> mDateIndex; // index into mResult.unreadDates, or -1
    QString mInsert;
    int mNameField = 0;
    int mPasswordField = 0;
    int mServerField = 0;
    int mLoginField = 0;
    QSet<QString> mPresent;
    QList<PendingPassword> mPending;
    QStringList mLine;
    QVariantList mValues;
};
