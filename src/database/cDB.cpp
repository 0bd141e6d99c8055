#include "database/cDB.h"

#include "app/AppInfo.h"
#include "app/FileCommands.h"
#include "app/Folders.h"
#include "app/Localizable.h"
#include "app/Presenter.h"
#include "app/StringUtils.h"
#include "app/SystemLog.h"
#include "app/kCommonStrings.h"
#include "database/LibraryErrors.h"
#include "platform/Basic.h"
#include "platform/RuntimeException.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QRegularExpression>
#include <QVersionNumber>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>

namespace {

const QString kTwoLineEnds = QStringLiteral("\r\r");
// LastErrorCode of a file refused for what it holds rather than for an error of SQLite's.
constexpr int kRefusedFile = -2;
const QString kOptionVersion = QStringLiteral("version");
const QString kOptionsTable = QStringLiteral("options");

// A column type is a few words, never punctuation that could end the column's definition.
bool isPlainType(const QString &type)
{
    static const QRegularExpression plainType(QStringLiteral("^[A-Za-z][A-Za-z0-9_ ()]*$"));
    return plainType.match(type).hasMatch();
}

// Reads every row of a query the opening asks, handing each to `row`. False when the rows could
// not all be read: the connection's error state then says why, and what was handed on is not all
// there is.
bool readAll(SQLiteDatabase &db, const QString &sql, const std::function<void(const RecordSet &)> &row)
{
    RecordSetRef rows = db.SQLSelect(sql);
    if (!rows)
        return false;
    for (; !rows->AtEnd(); rows->MoveNext())
        row(*rows);
    if (rows->ErrorCode() == 0)
        return true;
    db.SetError(rows->ErrorCode(), rows->ErrorMessage());
    return false;
}

// What a failed read of an existing file says about the file. Another program holding it says
// nothing against it.
cDB::FileProblem problemOfFailedRead(int code)
{
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return cDB::FileProblem::InUse;
    case SQLITE_NOTADB: return cDB::FileProblem::NotADatabase;
    case SQLITE_CORRUPT: return cDB::FileProblem::Damaged;
    default: return cDB::FileProblem::Unreadable;
    }
}

std::function<void()> &quitHandler()
{
    static std::function<void()> handler = [] {
        // Queued, so a request made before the event loop runs still ends the program.
        if (QCoreApplication::instance())
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    };
    return handler;
}

} // namespace

cDB::cDB() : mMutex(std::make_shared<QRecursiveMutex>()) {}

cDB::~cDB()
{
    Destructor();
}

QString cDB::kDBError()
{
    return Localizable::Lookup("cDB", "kDBError", QStringLiteral("An error occurred during the operation."));
}

QString cDB::LongVersion()
{
    return AppInfo::LongVersion();
}

void cDB::SetQuitHandler(std::function<void()> handler)
{
    quitHandler() = std::move(handler);
}

void cDB::QuitApplication()
{
    if (quitHandler())
        quitHandler()();
}

void cDB::ShowMessageText(const QString &text)
{
    Presenter::Message message;
    const qsizetype split = text.indexOf(kTwoLineEnds);
    message.message = split < 0 ? text : text.left(split);
    message.explanation = split < 0 ? text : text.mid(split + kTwoLineEnds.size());
    Presenter::instance().ShowMessage(message);
}

SQLiteDatabase &cDB::connection()
{
    ensureConnection();
    return *LinksDb;
}

void cDB::ensureConnection() const
{
    if (!LinksDb)
        throw NilObjectException(QStringLiteral("The database has not been opened."));
}

// Options ---------------------------------------------------------------------------------------

void cDB::AddOption(const QString &key, const QString &value)
{
    auto lock = Lock();
    if (!SiteOptions)
        SiteOptions = std::make_unique<Dictionary>();
    if (key.isEmpty())
        return;
    if (value.isEmpty())
        SiteOptions->Remove(key);
    else
        SiteOptions->SetValue(key, value);
}

QString cDB::GetOption(const QString &key) const
{
    auto lock = Lock();
    if (!SiteOptions)
        return {};
    return SiteOptions->Value(key).toString();
}

bool cDB::ReadOptionsFromDB()
{
    auto lock = Lock();
    QList<std::pair<QString, QString>> stored;
    if (!readAll(connection(), QStringLiteral("SELECT key,keyvalue FROM options"),
                 [&stored](const RecordSet &row) { stored.append({row.IdxField(1), row.IdxField(2)}); }))
        return false;
    if (!SiteOptions)
        SiteOptions = std::make_unique<Dictionary>();
    for (const auto &[key, value] : std::as_const(stored))
        SiteOptions->SetValue(key, value);
    LastErrorCode = 0;
    return true;
}

void cDB::WriteOptionsToDB()
{
    auto lock = Lock();
    if (PreventDBWriting || !LinksDb)
        return;
    DBConnect();
    if (LastErrorCode != 0)
        return;
    CommitDB();
    BeginTransaction();
    SQLiteDatabase &db = *LinksDb;
    mLastAction = LibraryErrors::Action::Save;
    currentSQL = QStringLiteral("DELETE FROM options");
    db.SQLExecute(currentSQL);
    if (db.Error()) {
        RollBackDB();
        DisplayError();
        return;
    }
    if (SiteOptions) {
        for (int i = 0; i < SiteOptions->Count(); ++i) {
            const QString key = SiteOptions->Key(i);
            if (key.isEmpty())
                continue;
            DatabaseRecord record;
            record.Column(QStringLiteral("key"), key);
            record.Column(QStringLiteral("keyvalue"), SiteOptions->ValueAt(i).toString());
            currentSQL = SQLiteDatabase::InsertStatement(QStringLiteral("options"), record);
            db.InsertRecord(QStringLiteral("options"), record);
            if (db.Error())
                break;
        }
    }
    if (db.Error()) {
        RollBackDB();
        DisplayError();
    } else {
        WriteDB();
    }
}

// Opening and closing ---------------------------------------------------------------------------

void cDB::NewDB(const QString &fileName, const FolderItem &folder)
{
    auto lock = Lock();
    mOpenProblem = FileProblem::None;
    mOpenProblemDetail.clear();
    LinksDb = std::make_unique<SQLiteDatabase>(mMutex);
    DataBaseFile = folder.Child(fileName);
    LinksDb->DatabaseFile = DataBaseFile;
    LinksDb->DatabaseName = fileName;

    if (DataBaseFile.Exists()) {
        openExisting();
        return;
    }
    if (!LinksDb->CreateDatabaseFile()) {
        ShowMessageText(QStringLiteral("Could not Create Database File"));
        LastErrorCode = -1;
        return;
    }
    CreateTables();
    if (LastErrorCode != 0) {
        abandonNewFile();
        return;
    }
    LinksDb->SQLExecute(QStringLiteral("CREATE TABLE options (_rowid INTEGER PRIMARY KEY, key varchar, keyvalue varchar)"));
    LastErrorCode = LinksDb->ErrorCode();
    if (LastErrorCode != 0)
        return;
    // Held in memory only: the options table of a new file is written when the options are next
    // written, at the latest when the wrapper goes.
    AddOption(kOptionVersion, LongVersion());
    DBOpened();
    VersionUpdated();
    CommitDB();
    DBConnect();
}

// An existing file is looked at before anything is read from it or written to it: it must open
// as a database, pass SQLite's quick check and hold the tables the subclass needs.
bool cDB::checkExisting()
{
    SQLiteDatabase &db = *LinksDb;
    const auto firstColumn = [](QStringList &values) {
        return [&values](const RecordSet &row) { values << row.IdxField(1); };
    };
    QStringList findings;
    if (!db.Connect() || !readAll(db, QStringLiteral("PRAGMA quick_check"), firstColumn(findings))) {
        refuseForFailedRead();
        return false;
    }
    if (findings != QStringList{QStringLiteral("ok")}) {
        refuse(FileProblem::Damaged, findings.value(0), SQLITE_CORRUPT);
        return false;
    }
    QStringList required = RequiredTables();
    if (required.isEmpty())
        return true;
    // The wrapper's own table, which every checked library holds besides its subclass's.
    if (!required.contains(kOptionsTable, Qt::CaseInsensitive))
        required << kOptionsTable;
    QStringList present;
    if (!readAll(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"), firstColumn(present))) {
        refuseForFailedRead();
        return false;
    }
    if (present.isEmpty()) {
        refuse(FileProblem::Empty, {}, kRefusedFile);
        return false;
    }
    QStringList missing;
    for (const QString &table : required)
        if (!present.contains(table, Qt::CaseInsensitive))
            missing << table;
    if (!missing.isEmpty()) {
        refuse(FileProblem::MissingTables, missing.join(QStringLiteral(", ")), kRefusedFile);
        return false;
    }
    return true;
}

void cDB::refuseForFailedRead()
{
    const int code = LinksDb->ErrorCode();
    refuse(problemOfFailedRead(code), LinksDb->ErrorMessage(), code);
}

void cDB::refuse(FileProblem problem, const QString &detail, int code)
{
    mOpenProblem = problem;
    mOpenProblemDetail = detail;
    LastErrorCode = code;
    PreventDBWriting = true;
    LinksDb->Close();
}

bool cDB::IsNewerVersion(const QString &stored, const QString &running)
{
    const QVersionNumber storedNumber = QVersionNumber::fromString(stored.trimmed()).normalized();
    if (storedNumber.isNull())
        return false;
    return QVersionNumber::compare(storedNumber, QVersionNumber::fromString(running.trimmed()).normalized()) > 0;
}

// A new file whose schema could not be made is reported and removed again, so the next start
// creates it afresh instead of opening a library without its tables.
void cDB::abandonNewFile()
{
    const int code = LastErrorCode;
    DisplayError();
    LastErrorCode = code;
    LinksDb->Rollback();
    LinksDb->Close();
    QFile::remove(DataBaseFile.NativePath());
}

void cDB::NewDB(const FolderItem &file)
{
    auto lock = Lock();
    if (file.IsNull() || !file.Exists())
        return;
    mOpenProblem = FileProblem::None;
    mOpenProblemDetail.clear();
    LinksDb = std::make_unique<SQLiteDatabase>(mMutex);
    DataBaseFile = file;
    LinksDb->DatabaseFile = file;
    openExisting();
}

void cDB::openExisting()
{
    if (!checkExisting())
        return;
    // A file whose tables are not checked may lack the options table ("no such table"): that is
    // told, and the file read as holding no options. Any other failed read says nothing of what
    // the options hold, so the stored version is not taken for missing: nothing is upgraded or
    // rewritten, and the file is refused.
    if (!ReadOptionsFromDB()) {
        if (!RequiredTables().isEmpty() || (LinksDb->ErrorCode() & 0xff) != SQLITE_ERROR) {
            refuseForFailedRead();
            return;
        }
        DisplayError();
    }
    const QString stored = GetOption(kOptionVersion);
    // Upgrading would rewrite a newer file in an older format, so it is not touched at all.
    if (IsNewerVersion(stored, LongVersion())) {
        refuse(FileProblem::NewerVersion, stored, kRefusedFile);
        return;
    }
    if (!Basic::SameText(stored, LongVersion())) {
        LastErrorCode = 0;
        VersionUpdated();
        if (LastErrorCode != 0) {
            // An upgrade that failed has been told. What it left pending goes, and the file keeps
            // its old version, so the next opening upgrades it again rather than take it for
            // current; no failed or open transaction is left for the next change to meet.
            RollBackDB();
        } else {
            AddOption(kOptionVersion, LongVersion());
            WriteOptionsToDB();
            if (PreventDBWriting)
                RollBackDB();
        }
    }
    DBOpened();
}

void cDB::DBConnect()
{
    auto lock = Lock();
    if (!LinksDb) {
        ShowMessageText(QStringLiteral("Unable to write to database") + kTwoLineEnds +
                        QStringLiteral("The database could not be opened."));
        return;
    }
    if (LinksDb->Connect()) {
        LastErrorCode = 0;
        return;
    }
    LastErrorCode = LinksDb->ErrorCode();
    if (LastErrorCode == SQLITE_NOTADB)
        ShowMessageText(kDBError() + kTwoLineEnds +
                        QStringLiteral("The Project File Could not be opened because it is not the correct format"));
    else
        DisplayError();
}

void cDB::CloseDB()
{
    auto lock = Lock();
    if (!LinksDb)
        return;
    // A connection already closed has nothing to commit, and nothing to report.
    if (LinksDb->IsConnected())
        CommitDB();
    LinksDb->Close();
}

void cDB::WriteDB()
{
    auto lock = Lock();
    CommitDB();
    SetFileType();
}

void cDB::SaveDB()
{
    auto lock = Lock();
    WriteOptionsToDB();
    WriteDB();
    CloseDB();
}

void cDB::Destructor()
{
    auto lock = Lock();
    if (mDestroyed)
        return;
    mDestroyed = true;
    WriteOptionsToDB();
    CloseDB();
}

bool cDB::DatabaseExists() const
{
    auto lock = Lock();
    return LinksDb != nullptr;
}

FolderItem cDB::GetNewDBRef() const
{
    return DataBaseFile;
}

bool cDB::VacuumDB()
{
    auto lock = Lock();
    SQLiteDatabase &db = connection();
    // VACUUM cannot run inside a transaction: what is pending is committed first.
    if (!CommitDB())
        return false;
    currentSQL = QStringLiteral("VACUUM");
    mLastAction = LibraryErrors::Action::Save;
    db.ExecuteWithoutTransaction(currentSQL);
    if (db.Error()) {
        RollBackDB();
        DisplayError();
        return false;
    }
    return CommitDB();
}

void cDB::CreateSupportDB(const QString &name)
{
    const QString cannotMake = kCommonStrings::kUnableToCreateDatabase() + kTwoLineEnds +
                               kCommonStrings::kUnableToMakeDatabaseMSG();
    const FolderItem support = Folders::ApplicationSupport();
    if (!FileCommands::FileIsOK(support)) {
        ShowMessageText(cannotMake);
        QuitApplication();
        return;
    }
    const FolderItem folder = support.Child(name);
    // A file of the folder's name is no folder to keep the library in.
    if (!folder.Directory() && !QDir().mkpath(folder.NativePath())) {
        const int code = FileCommands::FileErrorCodeForErrno(errno);
        QString reason = FileCommands::GetFileSystemError(code);
        if (reason.isEmpty())
            reason = QString::fromLocal8Bit(std::strerror(errno));
        ShowMessageText(cannotMake + kTwoLineEnds + reason);
        QuitApplication();
        return;
    }
    if (!folder.Directory()) {
        ShowMessageText(cannotMake);
        QuitApplication();
        return;
    }
    NewDB(name, folder);
}

bool cDB::CreateDBinApplicationSupport(const QString &folderName, const QString &fileName)
{
    const FolderItem support = Folders::ApplicationSupport();
    if (!FileCommands::FileIsOK(support))
        return false;
    const FolderItem folder = support.Child(folderName);
    if (folder.IsNull())
        return false;
    if (!folder.Directory() && !QDir().mkpath(folder.NativePath()))
        return false;
    if (!folder.Directory())
        return false;
    NewDB(fileName, folder);
    return LastErrorCode == 0;
}

// Statements, transactions and the error report --------------------------------------------------

void cDB::SQLExecute(const QString &sql, const QVariantList &values)
{
    auto lock = Lock();
    SQLiteDatabase &db = connection();
    currentSQL = sql;
    mLastAction = LibraryErrors::Action::Save;
    db.SQLExecute(sql, values);
    DisplayError();
}

RecordSetRef cDB::SQLSelect(const QString &sql, const QVariantList &values)
{
    return select(sql, values, false);
}

RecordSetRef cDB::SQLSelectReadOnly(const QString &sql, const QVariantList &values)
{
    return select(sql, values, true);
}

RecordSetRef cDB::select(const QString &sql, const QVariantList &values, bool readOnly)
{
    auto lock = Lock();
    SQLiteDatabase &db = connection();
    currentSQL = sql;
    mLastAction = LibraryErrors::Action::Read;
    RecordSetRef rs = readOnly ? db.SQLSelectReadOnly(sql, values) : db.SQLSelect(sql, values);
    DisplayError();
    return rs;
}

bool cDB::ReadToEnd(const RecordSetRef &rows)
{
    auto lock = Lock();
    if (!rows)
        return false;
    if (rows->ErrorCode() == 0)
        return true;
    SQLiteDatabase &db = connection();
    currentSQL = rows->Statement();
    mLastAction = LibraryErrors::Action::Read;
    db.SetError(rows->ErrorCode(), rows->ErrorMessage());
    DisplayError();
    return false;
}

void cDB::InsertRecord(const QString &table, const DatabaseRecord &record)
{
    auto lock = Lock();
    SQLiteDatabase &db = connection();
    // A failure report quotes the insert itself, never the statement run before it.
    currentSQL = SQLiteDatabase::InsertStatement(table, record);
    mLastAction = LibraryErrors::Action::Save;
    db.InsertRecord(table, record);
    DisplayError();
}

qint64 cDB::LastRowID()
{
    auto lock = Lock();
    return connection().LastRowID();
}

bool cDB::CommitDB()
{
    auto lock = Lock();
    SQLiteDatabase &db = connection();
    // A transaction that failed at one of its statements has been told of then.
    const bool told = db.TransactionFailed();
    if (db.Commit())
        return true;
    // Nothing of the transaction is in the file and nothing of it is left open (or, refused for
    // its owner, the owner's transaction is as it was): the caller is told through the code and
    // its result, the user through one message.
    LastErrorCode = db.ErrorCode();
    if (told && !db.RefusedForOwner())
        SystemLog::Write(QStringLiteral("Nothing of the failed transaction was stored."));
    else
        report(LibraryErrors::Action::Save, QString());
    return false;
}

void cDB::BeginTransaction()
{
    SQLExecute(QStringLiteral("BEGIN Transaction"));
}

void cDB::RollBackDB()
{
    auto lock = Lock();
    if (!LinksDb)
        return;
    LinksDb->Rollback();
    // Refused for the transaction's owner, which the log says: the caller's changes were refused
    // before, and told then.
    if (LinksDb->RefusedForOwner())
        LastErrorCode = LinksDb->ErrorCode();
}

bool cDB::TransactionHeld() const
{
    auto lock = Lock();
    return LinksDb && LinksDb->TransactionHeld();
}

void cDB::WhenFree(std::function<void()> then)
{
    auto lock = Lock();
    if (LinksDb)
        LinksDb->WhenFree(std::move(then));
    else if (QCoreApplication *application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, std::move(then), Qt::QueuedConnection);
}

cDB::Failure cDB::CurrentFailure(const QString &statement) const
{
    auto lock = Lock();
    return {LinksDb ? LinksDb->ErrorCode() : LastErrorCode, LinksDb ? LinksDb->ErrorMessage() : QString(), statement};
}

void cDB::TellLater(const Failure &failure)
{
    auto lock = Lock();
    ensureConnection();
    LinksDb->SetError(failure.code, failure.message);
    LastErrorCode = LinksDb->ErrorCode();
    report(LibraryErrors::Action::Save, failure.statement, false);
}

// Tells the connection's failure: what failed in plain words, then SQLite's text and the
// statement that failed, if any. Logged (unless `log` is false: it was, when it happened); shown
// unless inHibitMsgBox.
void cDB::report(LibraryErrors::Action action, const QString &statement, bool log)
{
    const int code = LinksDb->ErrorCode();
    const QString headline = LibraryErrors::Headline(action, code);
    // Neither a statement refused while a stop check runs nor the one it stopped is worth a
    // message: the one who stopped it tells what was stopped. A change refused because its
    // transaction failed before it repeats a failure told already, and so does the refused
    // commit that ends work whose change was refused for the transaction's owner.
    const bool quiet = inHibitMsgBox || LinksDb->InProgressCheck() ||
                       (code == SQLITE_INTERRUPT && LinksDb->StoppedByProgressCheck()) ||
                       LinksDb->RefusedForFailedTransaction() || LinksDb->RefusalEndsRefusedWork();
    // Logged first: a program ended while the message shows has still logged why.
    if (log) {
        SystemLog::Write(headline + kTwoLineEnds +
                         LibraryErrors::Detail(LinksDb->ErrorMessage(), code, statement, false));
    }
    if (!quiet) {
        Presenter::Message message;
        message.message = headline;
        message.explanation = LibraryErrors::Detail(LinksDb->ErrorMessage(), code, statement, true);
        message.icon = Presenter::Icon::Caution;
        // Whatever the message's events run is not the work that failed, even when that work owns
        // the transaction.
        const SQLiteDatabase::Telling telling(*LinksDb);
        Presenter::instance().ShowMessage(message);
    }
}

cDB::StopCheck::StopCheck(cDB &library, std::function<bool()> stop) : mLibrary(library)
{
    auto lock = mLibrary.Lock();
    mLibrary.connection().SetProgressCheck(std::move(stop));
}

cDB::StopCheck::~StopCheck()
{
    auto lock = mLibrary.Lock();
    if (mLibrary.LinksDb)
        mLibrary.LinksDb->SetProgressCheck({});
}

bool cDB::StopCheck::Stopped() const
{
    auto lock = mLibrary.Lock();
    return mLibrary.LinksDb && mLibrary.LinksDb->StoppedByProgressCheck();
}

void cDB::DisplayError(const QString &)
{
    auto lock = Lock();
    ensureConnection();
    LastErrorCode = LinksDb->ErrorCode();
    if (!LinksDb->Error())
        return;
    const int code = LastErrorCode;
    const QString message = LinksDb->ErrorMessage();
    report(mLastAction, currentSQL);
    // Whatever ran while the message was open leaves the caller the failure it reports.
    LastErrorCode = code;
    if (LinksDb)
        LinksDb->SetError(code, message);
}

void cDB::MSGError(const QString &headline, const QString &detail)
{
    auto lock = Lock();
    if (LastErrorCode == 0)
        return;
    const QString explanation = detail.isEmpty() ? connection().ErrorMessage() : detail;
    ShowMessageText(headline + kTwoLineEnds + explanation);
}

// Tables and fields ------------------------------------------------------------------------------

bool cDB::GetFieldFromTable(const QString &table, const QString &field, const QString &keyField,
                            const QString &keyValue, QVariant &value)
{
    auto lock = Lock();
    value = QVariant();
    const QString sql = QStringLiteral("SELECT ") + SQLiteDatabase::Identifier(field) + QStringLiteral(" FROM ") +
                        SQLiteDatabase::Identifier(table) + QStringLiteral(" WHERE ") +
                        SQLiteDatabase::Identifier(keyField) + QStringLiteral("=? LIMIT 1");
    // Read as the table readers are: a failure is told, a success records nothing.
    const int code = LastErrorCode;
    const QString statement = currentSQL;
    RecordSetRef rs = SQLSelectReadOnly(sql, {keyValue});
    if (!rs)
        return false;
    LastErrorCode = code;
    currentSQL = statement;
    if (!rs->AtEnd() && !rs->IsNull(1))
        value = rs->IdxField(1);
    return true;
}

bool cDB::SetFieldForTable(const QString &table, const QString &field, const QString &keyField,
                           const QString &keyValue, const QVariant &value)
{
    auto lock = Lock();
    SQLiteDatabase &db = connection();
    const QString sql = QStringLiteral("UPDATE ") + SQLiteDatabase::Identifier(table) + QStringLiteral(" SET ") +
                        SQLiteDatabase::Identifier(field) + QStringLiteral("=? WHERE ") +
                        SQLiteDatabase::Identifier(keyField) + QStringLiteral("=?");
    switch (Basic::VarType(value)) {
    case Basic::TypeInteger:
    case Basic::TypeInt64:
    case Basic::TypeDouble:
    case Basic::TypeString:
        SQLExecute(sql, {value, keyValue});
        break;
    default:
        // Only numbers and texts can be written; anything else fails like a statement.
        currentSQL = sql;
        db.SetError(20, QStringLiteral("datatype mismatch"));
        DisplayError();
        break;
    }
    return LastErrorCode == 0;
}

bool cDB::CreateTable(const QString &table, const Dictionary *columns)
{
    auto lock = Lock();
    if (table.isEmpty() || !columns || columns->Count() == 0)
        return false;
    QStringList list;
    bool plain = true;
    for (int i = 0; i < columns->Count(); ++i) {
        const QString type = columns->ValueAt(i).toString();
        plain = plain && isPlainType(type);
        list << SQLiteDatabase::Identifier(columns->Key(i)) + QLatin1Char(' ') + type;
    }
    const QString sql = QStringLiteral("CREATE TABLE ") + SQLiteDatabase::Identifier(table) + QStringLiteral(" (") +
                        list.join(QLatin1Char(',')) + QLatin1Char(')');
    if (!plain) {
        currentSQL = sql;
        connection().SetError(1, QStringLiteral("invalid column type"));
        DisplayError();
        return false;
    }
    SQLExecute(sql);
    return LastErrorCode == 0;
}

// The first field of every row, all of them or none: rows that could not be read, from the start
// or after some, are told as a failed read.
bool cDB::readNames(const RecordSetRef &rows, const QString &statement, QStringList &names)
{
    names.clear();
    for (; rows && !rows->AtEnd(); rows->MoveNext())
        names << rows->IdxField(1);
    if (rows && rows->ErrorCode() == 0)
        return true;
    names.clear();
    SQLiteDatabase &db = connection();
    currentSQL = statement;
    mLastAction = LibraryErrors::Action::Read;
    if (rows)
        db.SetError(rows->ErrorCode(), rows->ErrorMessage());
    DisplayError();
    return false;
}

bool cDB::TableNames(QStringList &tables)
{
    auto lock = Lock();
    return readNames(connection().TableSchema(), SQLiteDatabase::kTableSchemaQuery, tables);
}

bool cDB::ColumnNames(const QString &table, QStringList &columns)
{
    auto lock = Lock();
    return readNames(connection().FieldSchema(table), SQLiteDatabase::kFieldSchemaQuery, columns);
}

bool cDB::HasTable(const QString &table, bool &has)
{
    QStringList tables;
    const bool read = TableNames(tables);
    has = std::any_of(tables.cbegin(), tables.cend(),
                      [&](const QString &name) { return Basic::SameText(name, table); });
    return read;
}

bool cDB::HasColumnForTable(const QString &table, const QString &column, bool &has)
{
    QStringList columns;
    const bool read = ColumnNames(table, columns);
    has = std::any_of(columns.cbegin(), columns.cend(),
                      [&](const QString &name) { return Basic::SameText(name, column); });
    return read;
}

QString cDB::GetTableAsCSV(const QString &table)
{
    auto lock = Lock();
    bool exists = false;
    if (!HasTable(table, exists))
        return {};
    if (!exists) {
        ShowMessageText(QStringLiteral("The table does not exist in the database") + kTwoLineEnds +
                        QStringLiteral("The table ") + table + QStringLiteral(" does not exist in the database."));
        return {};
    }
    QStringList columns;
    if (!ColumnNames(table, columns))
        return {};
    // A value holding the separator, a quote or a line end is quoted, so every row reads back whole.
    const QChar separator = QLatin1Char(';');
    QStringList names;
    for (const QString &column : std::as_const(columns))
        names << StringUtils::CSVCell(column, separator);
    QStringList lines{names.join(separator)};
    RecordSetRef rows = SQLSelect(QStringLiteral("SELECT * FROM ") + SQLiteDatabase::Identifier(table));
    for (; rows && !rows->AtEnd(); rows->MoveNext()) {
        QStringList values;
        for (int i = 1; i <= rows->FieldCount(); ++i)
            values << StringUtils::CSVCell(rows->IdxField(i), separator);
        lines << values.join(separator);
    }
    // Part of a table is not the table.
    if (!ReadToEnd(rows))
        return {};
    return lines.join(QLatin1Char('\n'));
}

void cDB::AddColumnToTable(const QString &table, const QString &column, const QString &type)
{
    auto lock = Lock();
    const QString sql = QStringLiteral("ALTER TABLE ") + SQLiteDatabase::Identifier(table) + QStringLiteral(" ADD ") +
                        SQLiteDatabase::Identifier(column) + QLatin1Char(' ') + type;
    if (!isPlainType(type)) {
        currentSQL = sql;
        connection().SetError(1, QStringLiteral("invalid column type"));
        DisplayError();
        return;
    }
    SQLExecute(sql);
}
