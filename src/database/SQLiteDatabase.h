#pragma once

#include "database/DatabaseRecord.h"
#include "database/RecordSet.h"
#include "platform/FolderItem.h"

#include <QHash>
#include <QRecursiveMutex>
#include <QString>
#include <QVariantList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class TransactionOwner;

// What a connection and the record sets made from it share: the handle, a count that changes
// each time the handle is closed (so an old record set knows its statement is gone) and the
// lock that serialises every use of the connection, whichever thread makes it.
class SQLiteConnectionState {
public:
    explicit SQLiteConnectionState(std::shared_ptr<QRecursiveMutex> mutex) : mutex(std::move(mutex)) {}
    sqlite3 *db = nullptr;
    // Read without the lock by record sets, which only compare it with their own.
    std::atomic<int> generation{0};
    std::shared_ptr<QRecursiveMutex> mutex;
    // True while the progress check runs: whatever it lets happen meanwhile (events) must not
    // use the connection in the middle of the statement the check was asked from.
    bool inProgressCheck = false;
};

// One connection to an SQLite file over the sqlite3 C API, as the framework's database class:
// create or connect to the file, run statements with bound values, insert records, commit and
// roll back, list tables and columns, and keep the error state of the last statement.
//
// Transactions: a changing statement run while no transaction is open opens one first, and it
// stays open until Commit or Rollback, so callers group changes and then decide. A successful
// Commit and every Rollback leave the error state of the statement before them, so a report made
// after a rollback still shows why it was needed; a failed Commit records its own error and
// rolls back, so the changes are either in the file or gone.
//
// All or nothing: once a change fails inside a transaction (or SQLite ends the transaction by
// itself, as it does on a full disk), the transaction has failed. What it had changed is rolled
// back at once, every later change is refused without touching the file, and the Commit that
// ends it answers false with the first failure's error; only Commit or Rollback clears the state.
// So a batch whose statements fail part-way never leaves part of itself in the file, and nothing
// of it runs on in a transaction of its own.
//
// One owner per transaction: while a TransactionOwner holds the connection, a change, BEGIN,
// commit, rollback or close from anyone but its owner is refused (kNotTheOwner), see there.
class SQLiteDatabase {
public:
    // How long a statement waits for a lock held by another program before it fails as busy.
    static constexpr int kBusyTimeoutMs = 5000;
    // The error code of a change, commit, rollback or close refused because another operation
    // owns the transaction; none of SQLite's codes.
    static constexpr int kNotTheOwner = -3;

    // `mutex` is the lock to serialise on; a connection made anew for the same owner shares it.
    explicit SQLiteDatabase(std::shared_ptr<QRecursiveMutex> mutex = {});
    ~SQLiteDatabase();
    SQLiteDatabase(const SQLiteDatabase &) = delete;
    SQLiteDatabase &operator=(const SQLiteDatabase &) = delete;

    FolderItem DatabaseFile;
    // Kept for the framework's sake; SQLite has no use for it.
    QString DatabaseName;

    // Creates the file (or opens it when it exists) and connects.
    bool CreateDatabaseFile();
    // Connects to the existing file; an open connection stays as it is. A file that is not a
    // database fails here, with SQLite's code 26.
    bool Connect();
    bool IsConnected() const;
    // Commits what is pending and closes; record sets still open end.
    void Close();

    // Runs one statement with `values` bound to its placeholders in order.
    void SQLExecute(const QString &sql, const QVariantList &values = {});
    // As SQLExecute, for one statement run many times in a row with new values (the lines of an
    // import): it is prepared once and kept until another statement is repeated or the
    // connection closes.
    void SQLExecuteRepeated(const QString &sql, const QVariantList &values);
    // Runs one query; nothing when it fails.
    RecordSetRef SQLSelect(const QString &sql, const QVariantList &values = {});
    // As SQLSelect, but only a single statement that reads and nothing else is run; anything
    // else fails with SQLite's "not authorized" (code 23) and changes nothing.
    RecordSetRef SQLSelectReadOnly(const QString &sql, const QVariantList &values = {});
    void InsertRecord(const QString &table, const DatabaseRecord &record);
    // The statement InsertRecord runs for `record`, its values left as placeholders.
    static QString InsertStatement(const QString &table, const DatabaseRecord &record);
    qint64 LastRowID() const;
    // False when the changes could not be committed; the error state then says why, and the
    // transaction is over: whatever SQLite left of it has been rolled back.
    bool Commit();
    void Rollback();
    bool InTransaction() const;
    // A change of the open transaction has failed; the changes since are refused.
    bool TransactionFailed() const;
    // The last statement was refused because its transaction had failed before it.
    bool RefusedForFailedTransaction() const;
    // The last change, commit, rollback or close was refused for the transaction's owner; and
    // whether that was the commit or rollback ending work whose change was refused before it,
    // which repeats a refusal told already.
    bool RefusedForOwner() const;
    bool RefusalEndsRefusedWork() const;

    // Whether a change made now would wait for someone else: an owner holds the transaction, one
    // of the connection's failures is being told, a read that lets events run is under way (the
    // progress check), or a transaction is open (changes pending, or failed and not yet ended).
    // Work that arrives on its own (a background result) waits while this is true, so that it
    // neither joins, ends nor is refused by another's transaction.
    bool TransactionHeld() const;
    // Runs `then` once, from the application's event loop, once the transaction is no longer
    // held (soon, when it is not held now); also when the connection goes.
    void WhenFree(std::function<void()> then);

    // While one lives, the connection is telling one of its failures: no one acts for the owner
    // of its transaction, whatever runs meanwhile (the events of a message box).
    class Telling {
    public:
        explicit Telling(SQLiteDatabase &connection);
        ~Telling();
        Telling(const Telling &) = delete;
        Telling &operator=(const Telling &) = delete;

    private:
        SQLiteDatabase &mConnection;
    };
    // Runs a statement outside any transaction (VACUUM cannot run inside one).
    void ExecuteWithoutTransaction(const QString &sql);

    // Asked now and then while a statement runs or its rows are read, on the thread that set it:
    // answering true stops the statement, which then fails as SQLite's "interrupted" (code 9).
    // While the check runs, every other use of the connection is refused ("the library is busy")
    // without reaching SQLite, so a check that lets events through stays safe. Empty removes it.
    void SetProgressCheck(std::function<bool()> check);
    // Whether the check has answered true since it was set.
    bool StoppedByProgressCheck() const;
    // Whether the progress check is running now (a statement refused then is not worth a message).
    bool InProgressCheck() const;

    // The tables (first field the name) and the columns of one table (first field the name,
    // second its declared type; no rows when the table does not exist). Nothing when the list
    // could not be read (another program holds the file, a disk error): the error state then says
    // why, as after a failed query. A list read leaves the error state as it was.
    RecordSetRef TableSchema();
    RecordSetRef FieldSchema(const QString &table);
    // Their queries, as a report of their failure quotes them.
    static const QString kTableSchemaQuery;
    static const QString kFieldSchemaQuery;

    bool Error() const { return mErrorCode != 0; }
    int ErrorCode() const { return mErrorCode; }
    QString ErrorMessage() const { return mErrorMessage; }

    // Runs a query without touching the error state: for lookups that never report.
    RecordSetRef Peek(const QString &sql, const QVariantList &values = {});
    // Why a read that never reports could not be made: SQLite's code and text.
    struct ReadFailure {
        int code = 0;
        QString message;
    };
    // As Peek, for a query that reads one value and runs again and again with new values (a
    // tile's thumbnail by its domain's id): the first column of the first row as its text or blob
    // bytes, empty for NULL or no row; nothing when it could not be read, and then why in
    // `failure`. The statement is prepared once and kept until the connection closes.
    std::optional<QByteArray> PeekValueKept(const QString &sql, const QVariantList &values,
                                            ReadFailure *failure = nullptr);
    // Sets the error state: a refusal made before anything ran counts as a failed statement, and
    // code 0 puts back the state of a success.
    void SetError(int code, const QString &message);

    QRecursiveMutex &Mutex() const { return *mState->mutex; }
    sqlite3 *Handle() const { return mState->db; }

    // A name written into statement text as a quoted identifier.
    static QString QuoteIdentifier(const QString &name);
    // A plain name ("domains", "ckcustomfield3") as it is; anything else quoted, so a table or
    // column name can never change what a statement does.
    static QString Identifier(const QString &name);

private:
    friend class TransactionOwner;
    enum class Kind { Any, ReadOnly, WithoutTransaction };
    sqlite3_stmt *prepare(const QString &sql, const QVariantList &values, Kind kind);
    RecordSetRef select(const QString &sql, const QVariantList &values, Kind kind);
    RecordSetRef readSchema(const QString &sql, const QVariantList &values);
    void execute(const QString &sql, const QVariantList &values, Kind kind);
    bool open(int flags);
    void closeHandle();
    bool refusedDuringCheck();
    static int progressHandler(void *connection);
    void finalizeRepeated();
    void finalizeKept();
    bool endTransaction(const char *statement);
    void recordError();
    void recordError(int code, const QString &message);
    void recordSuccess();
    // The transaction bookkeeping of the rule above.
    void noticeEndedTransaction();
    bool refusedForFailure(sqlite3_stmt *statement);
    void failedBeforeRunning();
    void afterStatement(bool failed, bool changes, bool wasOpen);
    void failTransaction(int code, const QString &message);
    bool commit();
    void rollback();
    // Whether what runs now is not the transaction's owner's while one holds the connection.
    bool heldFromCaller() const;
    // Refuses `what` when the owner holds the connection from the caller, and logs it; `ends`
    // for a COMMIT or ROLLBACK.
    bool refusedForOwner(const QString &what, bool ends = false);
    void release(TransactionOwner *owner);
    bool transactionHeld() const;
    // Hands the WhenFree callers to the event loop once the transaction is no longer held.
    void wakeIfFree();

    std::shared_ptr<SQLiteConnectionState> mState;
    // The statement SQLExecuteRepeated keeps, and its text.
    sqlite3_stmt *mRepeated = nullptr;
    QString mRepeatedSql;
    // The statements PeekValueKept keeps, by their text.
    QHash<QString, sqlite3_stmt *> mKept;
    int mErrorCode = 0;
    QString mErrorMessage;
    // A transaction this connection ran changes in is open, as far as it knows; SQLite may have
    // ended it since.
    bool mTransactionOpen = false;
    bool mTransactionFailed = false;
    int mFailedCode = 0;
    QString mFailedMessage;
    bool mRefusedForFailure = false;
    // The transaction's owner, who it is for the log, its thread, how many of its scopes act
    // now, and how many of the connection's messages show.
    TransactionOwner *mOwner = nullptr;
    QString mOwnerName;
    Qt::HANDLE mOwnerThread = nullptr;
    int mOwnerActing = 0;
    int mTelling = 0;
    bool mRefusedForOwner = false;
    // A change was refused for the owner since the last refused commit or rollback; and the last
    // refusal was the end of such work.
    bool mRefusedChange = false;
    bool mRefusedEndOfRefused = false;
    std::vector<std::function<void()>> mWhenFree;
    std::function<bool()> mProgressCheck;
    Qt::HANDLE mProgressThread = nullptr;
    bool mStoppedByCheck = false;
};
