#include "database/SQLiteDatabase.h"

#include "app/SystemLog.h"
#include "database/TransactionOwner.h"

#include <QDate>
#include <QDateTime>
#include <QThread>
#include <sqlite3.h>

namespace {

// How many of SQLite's virtual machine steps pass between two calls of the progress check: a
// fraction of a millisecond, so a stop is felt at once and the check costs nothing to notice.
constexpr int kProgressSteps = 10000;

const QString kNotConnected = QStringLiteral("the database is not connected");
const QString kBusyWithQuery = QStringLiteral("the library is busy with a query");
const QString kOneStatementOnly = QStringLiteral("only one statement can be run at a time");
const QString kEarlierFailure = QStringLiteral("not run: an earlier change of the same transaction failed (%1)");
const QString kEndedBySQLite = QStringLiteral("the transaction was ended by a failure");

// Statements that begin or end a transaction or a savepoint: SQLite counts them as reading, but
// after a failure they would let a batch go on in a transaction of its own.
bool isTransactionControl(sqlite3_stmt *statement)
{
    const QByteArray text = QByteArray(sqlite3_sql(statement)).trimmed().toUpper();
    for (const char *word : {"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE"}) {
        if (text.startsWith(word))
            return true;
    }
    return false;
}

bool changes(sqlite3_stmt *statement)
{
    return !sqlite3_stmt_readonly(statement) || isTransactionControl(statement);
}

// Lets a query read and compute, and refuses everything else (writes, ATTACH, settings,
// transactions) while the statement is compiled. Listing a table's columns is a read.
int readOnlyAuthorizer(void *, int action, const char *arg1, const char *arg2, const char *, const char *)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_PRAGMA:
        return arg1 && !arg2 && (sqlite3_stricmp(arg1, "table_info") == 0 || sqlite3_stricmp(arg1, "schema_version") == 0)
                   ? SQLITE_OK
                   : SQLITE_DENY;
    case SQLITE_UPDATE:
        // SQLite asks this of its own schema table while it reads the schema anew; the statement
        // itself is still refused below unless it only reads.
        return arg1 && sqlite3_stricmp(arg1, "sqlite_master") == 0 ? SQLITE_OK : SQLITE_DENY;
    default:
        return SQLITE_DENY;
    }
}

int bindValue(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob64(statement, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
    }
    default:
        break;
    }
    QString text;
    if (value.typeId() == QMetaType::QDate)
        text = value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    else if (value.typeId() == QMetaType::QDateTime)
        text = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    else
        text = value.toString();
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text64(statement, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                               SQLITE_UTF8);
}

} // namespace

SQLiteDatabase::SQLiteDatabase(std::shared_ptr<QRecursiveMutex> mutex)
    : mState(std::make_shared<SQLiteConnectionState>(mutex ? std::move(mutex) : std::make_shared<QRecursiveMutex>()))
{
}

SQLiteDatabase::~SQLiteDatabase()
{
    QMutexLocker lock(&Mutex());
    // An owner's transaction is its own to commit: what it left open goes, and it owns nothing more.
    if (mOwner)
        release(mOwner);
    closeHandle();
    // Those waiting for the connection look again, and find it gone.
    mTelling = 0;
    mProgressCheck = nullptr;
    wakeIfFree();
}

bool SQLiteDatabase::CreateDatabaseFile()
{
    QMutexLocker lock(&Mutex());
    if (mState->db) {
        recordSuccess();
        return true;
    }
    return open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

bool SQLiteDatabase::Connect()
{
    QMutexLocker lock(&Mutex());
    if (mState->db) {
        recordSuccess();
        return true;
    }
    return open(SQLITE_OPEN_READWRITE);
}

bool SQLiteDatabase::IsConnected() const
{
    QMutexLocker lock(&Mutex());
    return mState->db != nullptr;
}

bool SQLiteDatabase::open(int flags)
{
    if (DatabaseFile.IsNull()) {
        recordError(SQLITE_CANTOPEN, QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN)));
        return false;
    }
    sqlite3 *db = nullptr;
    const QByteArray path = DatabaseFile.NativePath().toUtf8();
    int rc = sqlite3_open_v2(path.constData(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // A name in double quotes is always a name: a column that does not exist is an error,
        // never silently read as a text.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        // Opening reads nothing; reading the schema now tells at once whether the file is a
        // database at all (code 26 when it is not).
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        recordError(db ? sqlite3_errcode(db) : rc,
                    QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        sqlite3_close_v2(db);
        return false;
    }
    mState->db = db;
    if (mProgressCheck)
        sqlite3_progress_handler(db, kProgressSteps, &SQLiteDatabase::progressHandler, this);
    recordSuccess();
    return true;
}

void SQLiteDatabase::Close()
{
    QMutexLocker lock(&Mutex());
    if (refusedForOwner(QStringLiteral("closing the library")))
        return;
    closeHandle();
    wakeIfFree();
}

void SQLiteDatabase::closeHandle()
{
    if (!mState->db || refusedDuringCheck())
        return;
    finalizeRepeated();
    finalizeKept();
    commit();
    // A record set still open keeps its statement until it goes, and close_v2 frees the handle
    // then; the statement is reset now so that it holds no lock on the file meanwhile.
    ++mState->generation;
    for (sqlite3_stmt *statement = sqlite3_next_stmt(mState->db, nullptr); statement;
         statement = sqlite3_next_stmt(mState->db, statement))
        sqlite3_reset(statement);
    sqlite3_close_v2(mState->db);
    mState->db = nullptr;
    mTransactionOpen = false;
    mTransactionFailed = false;
}

void SQLiteDatabase::recordError()
{
    recordError(sqlite3_errcode(mState->db), QString::fromUtf8(sqlite3_errmsg(mState->db)));
}

void SQLiteDatabase::recordError(int code, const QString &message)
{
    mErrorCode = code == SQLITE_OK ? SQLITE_ERROR : code;
    mErrorMessage = message;
    mRefusedForFailure = false;
    mRefusedForOwner = false;
}

void SQLiteDatabase::SetError(int code, const QString &message)
{
    QMutexLocker lock(&Mutex());
    if (code == SQLITE_OK)
        recordSuccess();
    else
        recordError(code, message);
}

void SQLiteDatabase::recordSuccess()
{
    mErrorCode = 0;
    mErrorMessage.clear();
    mRefusedForFailure = false;
    mRefusedForOwner = false;
}

// SQLite ends a transaction by itself after some failures (a full disk, an I/O error, an
// interrupted change); one that is gone since this connection last changed something has failed.
void SQLiteDatabase::noticeEndedTransaction()
{
    sqlite3 *db = mState->db;
    if (!db || !mTransactionOpen || !sqlite3_get_autocommit(db))
        return;
    const int code = sqlite3_extended_errcode(db);
    failTransaction(code == SQLITE_OK ? SQLITE_ABORT : code,
                    code == SQLITE_OK ? kEndedBySQLite : QString::fromUtf8(sqlite3_errmsg(db)));
}

// The transaction has failed: nothing of it is kept, from now on, whatever its caller does next.
void SQLiteDatabase::failTransaction(int code, const QString &message)
{
    if (!mTransactionFailed) {
        mTransactionFailed = true;
        mFailedCode = code == SQLITE_OK ? SQLITE_ERROR : code;
        mFailedMessage = message;
        SystemLog::Write(QStringLiteral("A change failed; its transaction is rolled back and its later changes are "
                                        "refused: ") + message);
    }
    mTransactionOpen = false;
    if (!mState->db)
        return;
    if (!sqlite3_get_autocommit(mState->db))
        sqlite3_exec(mState->db, "ROLLBACK", nullptr, nullptr, nullptr);
    else
        // SQLite that ended the transaction after a failed write may leave its journal to be
        // played back at the next use of the file: used now, the file is whole again at once.
        sqlite3_exec(mState->db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
}

// A change that could not even be run (a statement that does not compile, a value that does not
// bind) fails the transaction it was meant for, as one that ran and failed would; one of anyone
// but the owner's, while an owner holds the connection, was never meant for it.
void SQLiteDatabase::failedBeforeRunning()
{
    if (!mState->db || mState->inProgressCheck || mRefusedForFailure || mRefusedForOwner || heldFromCaller())
        return;
    if (mTransactionOpen || !sqlite3_get_autocommit(mState->db))
        failTransaction(mErrorCode, mErrorMessage);
}

// A change asked for after its transaction failed is refused before it touches anything.
bool SQLiteDatabase::refusedForFailure(sqlite3_stmt *statement)
{
    noticeEndedTransaction();
    if (!mTransactionFailed || !changes(statement))
        return false;
    recordError(mFailedCode, kEarlierFailure.arg(mFailedMessage));
    mRefusedForFailure = true;
    return true;
}

// After a statement ran: a change that failed inside a transaction, or any failure that ended
// the transaction, fails it; otherwise the connection notes whether a transaction is open. A
// BEGIN refused inside a transaction changed nothing and fails nothing.
void SQLiteDatabase::afterStatement(bool failed, bool changes, bool wasOpen)
{
    const bool open = !sqlite3_get_autocommit(mState->db);
    if (failed && ((changes && (wasOpen || open)) || (wasOpen && !open)))
        failTransaction(mErrorCode, mErrorMessage);
    else
        mTransactionOpen = open;
}

sqlite3_stmt *SQLiteDatabase::prepare(const QString &sql, const QVariantList &values, Kind kind)
{
    sqlite3 *db = mState->db;
    if (!db) {
        recordError(SQLITE_MISUSE, kNotConnected);
        return nullptr;
    }
    if (refusedDuringCheck())
        return nullptr;
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    const char *tail = nullptr;
    if (kind == Kind::ReadOnly)
        sqlite3_set_authorizer(db, readOnlyAuthorizer, nullptr);
    int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &statement, &tail);
    if (kind == Kind::ReadOnly)
        sqlite3_set_authorizer(db, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        recordError();
        return nullptr;
    }
    if (!statement) {
        recordError(SQLITE_MISUSE, QStringLiteral("there is no statement to run"));
        return nullptr;
    }
    // Whatever follows the first statement must be blanks or comments: a second statement is
    // never run behind the caller's back.
    sqlite3_stmt *second = nullptr;
    const char *end = utf8.constData() + utf8.size();
    rc = sqlite3_prepare_v2(db, tail, int(end - tail), &second, nullptr);
    if (rc != SQLITE_OK || second) {
        sqlite3_finalize(second);
        sqlite3_finalize(statement);
        recordError(SQLITE_ERROR, kOneStatementOnly);
        return nullptr;
    }
    if (kind == Kind::ReadOnly && !sqlite3_stmt_readonly(statement)) {
        sqlite3_finalize(statement);
        recordError(SQLITE_AUTH, QString::fromUtf8(sqlite3_errstr(SQLITE_AUTH)));
        return nullptr;
    }
    if (sqlite3_bind_parameter_count(statement) != values.size()) {
        sqlite3_finalize(statement);
        recordError(SQLITE_RANGE, QString::fromUtf8(sqlite3_errstr(SQLITE_RANGE)));
        return nullptr;
    }
    for (int i = 0; i < values.size(); ++i) {
        if (bindValue(statement, i + 1, values.at(i)) != SQLITE_OK) {
            recordError();
            sqlite3_finalize(statement);
            return nullptr;
        }
    }
    if ((changes(statement) && refusedForOwner(sql)) || refusedForFailure(statement)) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    // A changing statement opens the transaction that the caller later commits or rolls back.
    if (kind == Kind::Any && !sqlite3_stmt_readonly(statement) && sqlite3_get_autocommit(db)) {
        if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
            recordError();
            sqlite3_finalize(statement);
            return nullptr;
        }
    }
    return statement;
}

void SQLiteDatabase::execute(const QString &sql, const QVariantList &values, Kind kind)
{
    QMutexLocker lock(&Mutex());
    sqlite3_stmt *statement = prepare(sql, values, kind);
    if (!statement) {
        failedBeforeRunning();
        return;
    }
    const bool wasOpen = !sqlite3_get_autocommit(mState->db);
    int rc;
    do {
        rc = sqlite3_step(statement);
    } while (rc == SQLITE_ROW);
    if (rc == SQLITE_DONE)
        recordSuccess();
    else
        recordError();
    const bool changing = !sqlite3_stmt_readonly(statement);
    sqlite3_finalize(statement);
    afterStatement(rc != SQLITE_DONE, changing, wasOpen);
}

void SQLiteDatabase::SQLExecute(const QString &sql, const QVariantList &values)
{
    execute(sql, values, Kind::Any);
}

void SQLiteDatabase::finalizeRepeated()
{
    sqlite3_finalize(mRepeated);
    mRepeated = nullptr;
    mRepeatedSql.clear();
}

void SQLiteDatabase::SQLExecuteRepeated(const QString &sql, const QVariantList &values)
{
    QMutexLocker lock(&Mutex());
    sqlite3 *db = mState->db;
    if (refusedDuringCheck())
        return;
    if (!mRepeated || sql != mRepeatedSql || !db) {
        finalizeRepeated();
        // Checked, bound and inside a transaction as any statement is.
        mRepeated = prepare(sql, values, Kind::Any);
        if (!mRepeated) {
            failedBeforeRunning();
            return;
        }
        mRepeatedSql = sql;
    } else {
        sqlite3_clear_bindings(mRepeated);
        if (sqlite3_bind_parameter_count(mRepeated) != values.size()) {
            recordError(SQLITE_RANGE, QString::fromUtf8(sqlite3_errstr(SQLITE_RANGE)));
            failedBeforeRunning();
            return;
        }
        for (int i = 0; i < values.size(); ++i) {
            if (bindValue(mRepeated, i + 1, values.at(i)) != SQLITE_OK) {
                recordError();
                failedBeforeRunning();
                return;
            }
        }
        if (refusedForOwner(mRepeatedSql) || refusedForFailure(mRepeated))
            return;
        if (sqlite3_get_autocommit(db) && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
            recordError();
            return;
        }
    }
    const bool wasOpen = !sqlite3_get_autocommit(mState->db);
    int rc;
    do {
        rc = sqlite3_step(mRepeated);
    } while (rc == SQLITE_ROW);
    if (rc == SQLITE_DONE)
        recordSuccess();
    else
        recordError();
    // Reset at once, so that the kept statement holds nothing open between two runs.
    sqlite3_reset(mRepeated);
    afterStatement(rc != SQLITE_DONE, !sqlite3_stmt_readonly(mRepeated), wasOpen);
}

void SQLiteDatabase::ExecuteWithoutTransaction(const QString &sql)
{
    execute(sql, {}, Kind::WithoutTransaction);
}

RecordSetRef SQLiteDatabase::select(const QString &sql, const QVariantList &values, Kind kind)
{
    QMutexLocker lock(&Mutex());
    sqlite3_stmt *statement = prepare(sql, values, kind);
    if (!statement)
        return {};
    const bool wasOpen = !sqlite3_get_autocommit(mState->db);
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        recordError();
        const bool changing = !sqlite3_stmt_readonly(statement);
        sqlite3_finalize(statement);
        afterStatement(true, changing, wasOpen);
        return {};
    }
    recordSuccess();
    afterStatement(false, false, wasOpen);
    return std::make_shared<RecordSet>(mState, statement, rc == SQLITE_ROW);
}

RecordSetRef SQLiteDatabase::SQLSelect(const QString &sql, const QVariantList &values)
{
    return select(sql, values, Kind::Any);
}

RecordSetRef SQLiteDatabase::SQLSelectReadOnly(const QString &sql, const QVariantList &values)
{
    return select(sql, values, Kind::ReadOnly);
}

QString SQLiteDatabase::InsertStatement(const QString &table, const DatabaseRecord &record)
{
    QStringList names;
    QStringList marks;
    for (int i = 0; i < record.FieldCount(); ++i) {
        names << QuoteIdentifier(record.FieldName(i));
        marks << QStringLiteral("?");
    }
    QString sql = QStringLiteral("INSERT INTO ") + QuoteIdentifier(table);
    if (names.isEmpty())
        sql += QStringLiteral(" DEFAULT VALUES");
    else
        sql += QStringLiteral(" (") + names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
               marks.join(QLatin1Char(',')) + QLatin1Char(')');
    return sql;
}

void SQLiteDatabase::InsertRecord(const QString &table, const DatabaseRecord &record)
{
    QVariantList values;
    for (int i = 0; i < record.FieldCount(); ++i)
        values << record.FieldValue(i);
    execute(InsertStatement(table, record), values, Kind::Any);
}

qint64 SQLiteDatabase::LastRowID() const
{
    QMutexLocker lock(&Mutex());
    return mState->db ? sqlite3_last_insert_rowid(mState->db) : 0;
}

bool SQLiteDatabase::Commit()
{
    QMutexLocker lock(&Mutex());
    const bool committed = !refusedForOwner(QStringLiteral("COMMIT"), true) && commit();
    wakeIfFree();
    return committed;
}

bool SQLiteDatabase::commit()
{
    // Refused while the progress check runs, when there is anything to commit.
    if (mState->inProgressCheck)
        return endTransaction("COMMIT");
    noticeEndedTransaction();
    if (mTransactionFailed) {
        // Told as the failure that ended it; what SQLite may have left of it goes.
        failTransaction(mFailedCode, mFailedMessage);
        recordError(mFailedCode, mFailedMessage);
        mTransactionFailed = false;
        return false;
    }
    if (endTransaction("COMMIT")) {
        mTransactionOpen = false;
        return true;
    }
    // The changes are not in the file: the caller is told, and can report why. SQLite keeps the
    // transaction open after some failures (a busy file); what is left goes now, so that no later
    // commit stores it behind the caller's back and no later rollback takes others' work with it.
    recordError();
    if (mState->db && !sqlite3_get_autocommit(mState->db))
        sqlite3_exec(mState->db, "ROLLBACK", nullptr, nullptr, nullptr);
    mTransactionOpen = false;
    return false;
}

void SQLiteDatabase::Rollback()
{
    QMutexLocker lock(&Mutex());
    if (!refusedForOwner(QStringLiteral("ROLLBACK"), true))
        rollback();
    wakeIfFree();
}

void SQLiteDatabase::rollback()
{
    if (mState->inProgressCheck) {
        endTransaction("ROLLBACK");
        return;
    }
    endTransaction("ROLLBACK");
    mTransactionOpen = false;
    mTransactionFailed = false;
}

bool SQLiteDatabase::TransactionFailed() const
{
    QMutexLocker lock(&Mutex());
    return mTransactionFailed || (mTransactionOpen && mState->db && sqlite3_get_autocommit(mState->db));
}

bool SQLiteDatabase::RefusedForFailedTransaction() const
{
    QMutexLocker lock(&Mutex());
    return mRefusedForFailure;
}

// Ends the open transaction, if any; answers false when the statement failed, which is logged.
// The error state stays that of the statement before.
bool SQLiteDatabase::endTransaction(const char *statement)
{
    QMutexLocker lock(&Mutex());
    if (!mState->db || sqlite3_get_autocommit(mState->db))
        return true;
    if (refusedDuringCheck())
        return false;
    if (sqlite3_exec(mState->db, statement, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    SystemLog::Write(QString::fromLatin1(statement) + QStringLiteral(" failed: ") +
                     QString::fromUtf8(sqlite3_errmsg(mState->db)));
    return false;
}

void SQLiteDatabase::SetProgressCheck(std::function<bool()> check)
{
    QMutexLocker lock(&Mutex());
    mProgressCheck = std::move(check);
    mProgressThread = QThread::currentThreadId();
    mStoppedByCheck = false;
    if (mState->db)
        sqlite3_progress_handler(mState->db, mProgressCheck ? kProgressSteps : 0,
                                 mProgressCheck ? &SQLiteDatabase::progressHandler : nullptr, this);    wakeIfFree();
}

bool SQLiteDatabase::StoppedByProgressCheck() const
{
    QMutexLocker lock(&Mutex());
    return mStoppedByCheck;
}

bool SQLiteDatabase::InProgressCheck() const
{
    QMutexLocker lock(&Mutex());
    return mState->inProgressCheck;
}

int SQLiteDatabase::progressHandler(void *connection)
{
    auto *self = static_cast<SQLiteDatabase *>(connection);
    // Another thread's statement, or one the check itself let through, is not the check's to stop.
    if (!self->mProgressCheck || self->mState->inProgressCheck || QThread::currentThreadId() != self->mProgressThread)
        return 0;
    self->mState->inProgressCheck = true;
    const bool stop = self->mProgressCheck();
    self->mState->inProgressCheck = false;
    self->mStoppedByCheck = self->mStoppedByCheck || stop;
    return stop ? 1 : 0;
}

// A use of the connection while the progress check runs is refused, as a busy library would.
bool SQLiteDatabase::refusedDuringCheck()
{
    if (!mState->inProgressCheck)
        return false;
    recordError(SQLITE_BUSY, kBusyWithQuery);
    return true;
}

bool SQLiteDatabase::InTransaction() const
{
    QMutexLocker lock(&Mutex());
    return mState->db && !sqlite3_get_autocommit(mState->db);
}

RecordSetRef SQLiteDatabase::Peek(const QString &sql, const QVariantList &values)
{
    QMutexLocker lock(&Mutex());
    const int code = mErrorCode;
    const QString message = mErrorMessage;
    RecordSetRef rs = select(sql, values, Kind::ReadOnly);
    mErrorCode = code;
    mErrorMessage = message;
    return rs;
}

void SQLiteDatabase::finalizeKept()
{
    for (sqlite3_stmt *statement : std::as_const(mKept))
        sqlite3_finalize(statement);
    mKept.clear();
}

std::optional<QByteArray> SQLiteDatabase::PeekValueKept(const QString &sql, const QVariantList &values,
                                                        ReadFailure *failure)
{
    QMutexLocker lock(&Mutex());
    sqlite3 *db = mState->db;
    const auto failed = [failure](int code, const QString &message) -> std::optional<QByteArray> {
        if (failure)
            *failure = {code, message};
        return std::nullopt;
    };
    const auto failedHere = [&] { return failed(sqlite3_errcode(db), QString::fromUtf8(sqlite3_errmsg(db))); };
    if (!db)
        return failed(SQLITE_MISUSE, QStringLiteral("the library is not open"));
    // Nothing is read in the middle of the statement the progress check was asked from.
    if (mState->inProgressCheck)
        return failed(SQLITE_BUSY, kBusyWithQuery);
    sqlite3_stmt *statement = mKept.value(sql);
    if (!statement) {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr)
            != SQLITE_OK) {
            sqlite3_finalize(statement);
            return failedHere();
        }
        if (!statement || !sqlite3_stmt_readonly(statement)) {
            sqlite3_finalize(statement);
            return failed(SQLITE_AUTH, QStringLiteral("not a query"));
        }
        mKept.insert(sql, statement);
    }
    std::optional<QByteArray> value;
    int rc = sqlite3_bind_parameter_count(statement) == values.size() ? SQLITE_OK : SQLITE_RANGE;
    for (int i = 0; rc == SQLITE_OK && i < values.size(); ++i)
        rc = bindValue(statement, i + 1, values.at(i));
    if (rc == SQLITE_OK)
        rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const char *data = static_cast<const char *>(sqlite3_column_blob(statement, 0));
        const int size = sqlite3_column_bytes(statement, 0);
        value = data && size > 0 ? QByteArray(data, size) : QByteArray();
    } else if (rc == SQLITE_DONE) {
        value = QByteArray();
    } else {
        value = failedHere();
    }
    // Reset at once, so that the kept statement holds no read lock between two runs.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return value;
}

const QString SQLiteDatabase::kTableSchemaQuery =
    QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid");
const QString SQLiteDatabase::kFieldSchemaQuery = QStringLiteral("SELECT name, type FROM pragma_table_info(?)");

// As Peek, except that a failure stays in the error state: a list that could not be read must
// never pass for one that is empty.
RecordSetRef SQLiteDatabase::readSchema(const QString &sql, const QVariantList &values)
{
    QMutexLocker lock(&Mutex());
    const int code = mErrorCode;
    const QString message = mErrorMessage;
    RecordSetRef rs = select(sql, values, Kind::ReadOnly);
    if (rs) {
        mErrorCode = code;
        mErrorMessage = message;
    }
    return rs;
}

RecordSetRef SQLiteDatabase::TableSchema()
{
    return readSchema(kTableSchemaQuery, {});
}

RecordSetRef SQLiteDatabase::FieldSchema(const QString &table)
{
    return readSchema(kFieldSchemaQuery, {table});
}

QString SQLiteDatabase::Identifier(const QString &name)
{
    bool plain = !name.isEmpty() && !name.front().isDigit();
    for (const QChar c : name)
        plain = plain && c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_'));
    const QByteArray utf8 = name.toUtf8();
    if (plain && !sqlite3_keyword_check(utf8.constData(), int(utf8.size())))
        return name;
    return QuoteIdentifier(name);
}

QString SQLiteDatabase::QuoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// RecordSet -------------------------------------------------------------------------------------

RecordSet::RecordSet(std::shared_ptr<SQLiteConnectionState> state, sqlite3_stmt *statement, bool hasRow)
    : mState(std::move(state)), mStatement(statement), mHasRow(hasRow),
      mFieldCount(sqlite3_column_count(statement)), mGeneration(mState->generation.load())
{
}

RecordSet::~RecordSet()
{
    Close();
}

void RecordSet::Close()
{
    if (!mStatement)
        return;
    QMutexLocker lock(mState->mutex.get());
    sqlite3_finalize(mStatement);
    mStatement = nullptr;
    mHasRow = false;
}

bool RecordSet::usable() const
{
    // A statement of a connection closed since is never stepped or read again.
    return mStatement && mState->generation.load(std::memory_order_acquire) == mGeneration;
}

void RecordSet::MoveNext()
{
    QMutexLocker lock(mState->mutex.get());
    if (!mHasRow)
        return;
    // Its connection closed since: the rows end here, and they are not all there were.
    if (!usable()) {
        mHasRow = false;
        mErrorCode = SQLITE_MISUSE;
        mErrorMessage = kNotConnected;
        return;
    }
    // Stepping another statement in the middle of the one the progress check was asked from is
    // never safe; the rows end for now, and the log says why.
    if (mState->inProgressCheck) {
        SystemLog::Write(QStringLiteral("Reading rows stopped: ") + kBusyWithQuery);
        mHasRow = false;
        mErrorCode = SQLITE_BUSY;
        mErrorMessage = kBusyWithQuery;
        return;
    }
    const int rc = sqlite3_step(mStatement);
    mHasRow = rc == SQLITE_ROW;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        mErrorCode = sqlite3_errcode(mState->db);
        mErrorMessage = QString::fromUtf8(sqlite3_errmsg(mState->db));
        SystemLog::Write(QStringLiteral("Reading rows failed: ") + mErrorMessage);
    }
}

QString RecordSet::Statement() const
{
    return mStatement ? QString::fromUtf8(sqlite3_sql(mStatement)) : QString();
}

// Reading the current row needs no lock of ours: only the set's owner steps its statement, and
// SQLite serialises the calls on the connection itself (it is opened in serialized mode). This
// keeps a whole-library read from taking the lock once per value.

QString RecordSet::FieldName(int index) const
{
    if (!mStatement || index < 1 || index > mFieldCount)
        return {};
    return QString::fromUtf8(sqlite3_column_name(mStatement, index - 1));
}

QString RecordSet::IdxField(int index) const
{
    if (!mHasRow || index < 1 || index > mFieldCount || !usable())
        return {};
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(mStatement, index - 1));
    if (!text)
        return {};
    return QString::fromUtf8(text, sqlite3_column_bytes(mStatement, index - 1));
}

bool RecordSet::IsNull(int index) const
{
    if (!mHasRow || index < 1 || index > mFieldCount || !usable())
        return true;
    return sqlite3_column_type(mStatement, index - 1) == SQLITE_NULL;
}

int RecordSet::FieldIndex(const QString &name) const
{
    for (int i = 1; i <= mFieldCount; ++i)
        if (FieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

QString RecordSet::Field(const QString &name) const
{
    const int index = FieldIndex(name);
    return index ? IdxField(index) : QString();
}

qint64 RecordSet::Int64Field(int index) const
{
    if (!mHasRow || index < 1 || index > mFieldCount || !usable())
        return 0;
    return sqlite3_column_int64(mStatement, index - 1);
}

QString RecordSet::FieldDeclaredType(int index) const
{
    if (!mStatement || index < 1 || index > mFieldCount)
        return {};
    return QString::fromUtf8(sqlite3_column_decltype(mStatement, index - 1));
}

void RecordSet::ReadFields(std::vector<FieldRead> &fields) const
{
    const bool readable = mHasRow && usable();
    sqlite3_mutex *connection = readable ? sqlite3_db_mutex(sqlite3_db_handle(mStatement)) : nullptr;
    // SQLite takes this (recursive) lock in every call; held here, each of those is a cheap re-entry.
    sqlite3_mutex_enter(connection);
    for (FieldRead &read : fields) {
        read.storage = Storage::Null;
        read.whole = 0;
        read.real = 0;
        read.utf8 = {};
        if (!readable || read.field < 1 || read.field > mFieldCount)
            continue;
        sqlite3_value *value = sqlite3_column_value(mStatement, read.field - 1);
        switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            read.storage = Storage::Whole;
            read.whole = sqlite3_value_int64(value);
            read.real = double(read.whole);
            break;
        case SQLITE_FLOAT:
            read.storage = Storage::Real;
            read.real = sqlite3_value_double(value);
            break;
        case SQLITE_TEXT:
            read.storage = Storage::Text;
            break;
        case SQLITE_BLOB:
            read.storage = Storage::Bytes;
            break;
        default:
            continue;
        }
        if (read.storage == Storage::Text || read.storage == Storage::Bytes || read.asText) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
            read.utf8 = text ? QByteArrayView(text, sqlite3_value_bytes(value)) : QByteArrayView();
        }
    }
    sqlite3_mutex_leave(connection);
}
