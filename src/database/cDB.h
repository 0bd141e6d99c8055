#pragma once

#include "database/DatabaseRecord.h"
#include "database/LibraryErrors.h"
#include "database/RecordSet.h"
#include "database/SQLiteDatabase.h"
#include "platform/Dictionary.h"
#include "platform/FolderItem.h"

#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <mutex>

// The program's wrapper around one SQLite database file: opens or creates it, lets a subclass
// create and upgrade its schema through events, keeps a small table of named options (among them
// the "version" of the application that last opened the file), runs statements, reports their
// errors to the user and the log, and offers table and column helpers.
//
// A failed statement never throws: it is reported here and leaves SQLite's code in
// LastErrorCode, and the caller decides between going on, committing and rolling back.
//
// Every operation holds the connection's lock, so a worker thread may share the instance. A
// caller that must read LastErrorCode or walk a record set without another thread's statement in
// between holds Lock() across the whole sequence.
class cDB {
public:
    cDB();
    virtual ~cDB();
    cDB(const cDB &) = delete;
    cDB &operator=(const cDB &) = delete;

    std::unique_ptr<SQLiteDatabase> LinksDb;
    int LastErrorCode = 0;
    FolderItem DataBaseFile;
    bool PreventDBWriting = false;
    bool inHibitMsgBox = false;
    QString currentSQL;

    void AddOption(const QString &key, const QString &value);
    void CloseDB();
    void NewDB(const QString &fileName, const FolderItem &folder);
    void DBConnect();
    void DisplayError(const QString &unused = {});
    QString GetOption(const QString &key) const;
    void NewDB(const FolderItem &file);
    // Reads the options table into the options in memory. False when it could not be read whole:
    // nothing read is kept, the connection's error state says why, and nothing is shown, since
    // opening, its one caller, tells it.
    bool ReadOptionsFromDB();
    void WriteOptionsToDB();
    void SQLExecute(const QString &sql, const QVariantList &values = {});
    RecordSetRef SQLSelect(const QString &sql, const QVariantList &values = {});
    // Asked once the rows of a query have been walked: true when they ended because every row
    // was read. False when the query failed (SQLSelect has reported it) or a step after its first
    // row did, which is reported here as a failed read and left in LastErrorCode: the rows read
    // are then not all there are, and the caller acts on none of them.
    bool ReadToEnd(const RecordSetRef &rows);
    void WriteDB();
    void InsertRecord(const QString &table, const DatabaseRecord &record);
    qint64 LastRowID();
    void MSGError(const QString &headline, const QString &detail);
    // Writes the options and closes the file; runs once, at the latest when the wrapper goes.
    void Destructor();
    void SaveDB();
    bool DatabaseExists() const;
    // False when the changes could not be committed: the user has been told in plain words,
    // LastErrorCode holds SQLite's code, and nothing of the transaction is left, in the file or
    // open. The caller puts back what it changed in memory and keeps the user's input.
    bool CommitDB();
    FolderItem GetNewDBRef() const;
    // The table and column readers below answer whether the library could be read. False when it
    // could not (another program holds it, a disk error): the user has been told, LastErrorCode
    // holds SQLite's code, and what they fill is left empty, which the caller never takes for
    // "none". A read that succeeds leaves LastErrorCode as it was.
    //
    // `value` is the field of the first row whose key field equals the key value; invalid when no
    // row has it or the field is NULL.
    [[nodiscard]] bool GetFieldFromTable(const QString &table, const QString &field, const QString &keyField,
                                         const QString &keyValue, QVariant &value);
    bool CreateTable(const QString &table, const Dictionary *columns);
    // `has` tells whether the library has the table, or the table the column (letter case
    // ignored; false for a table that does not exist).
    [[nodiscard]] bool HasTable(const QString &table, bool &has);
    [[nodiscard]] bool HasColumnForTable(const QString &table, const QString &column, bool &has);
    // The names of the library's tables, and of one table's columns in their order (none for a
    // table that does not exist).
    [[nodiscard]] bool TableNames(QStringList &tables);
    [[nodiscard]] bool ColumnNames(const QString &table, QStringList &columns);
    QString GetTableAsCSV(const QString &table);
    void AddColumnToTable(const QString &table, const QString &column, const QString &type);
    void BeginTransaction();
    void RollBackDB();
    // Whether a write arriving now waits for someone else's transaction (SQLiteDatabase::
    // TransactionHeld); false with no connection, where a write fails and tells it.
    bool TransactionHeld() const;
    // Runs `then` once from the event loop when the transaction is next free (SQLiteDatabase::WhenFree).
    void WhenFree(std::function<void()> then);
    void CreateSupportDB(const QString &name);
    bool CreateDBinApplicationSupport(const QString &folderName, const QString &fileName);
    bool VacuumDB();
    bool SetFieldForTable(const QString &table, const QString &field, const QString &keyField,
                          const QString &keyValue, const QVariant &value);

    // A query text read from a file (a smart group's stored query) is run only when it is one
    // statement that reads and nothing else; anything else is refused and reported as a failed
    // query (SQLite's "not authorized", code 23). The text itself is never changed.
    RecordSetRef SQLSelectReadOnly(const QString &sql, const QVariantList &values = {});

    static QString kDBError();

    // While it lives, `stop` is asked now and then during the library's statements on this
    // thread (reading rows included), and a statement it answers true for ends without a
    // message of the library's: the caller tells what it stopped. Meanwhile every use of the
    // library that events let through while `stop` runs is refused and only logged.
    class StopCheck {
    public:
        StopCheck(cDB &library, std::function<bool()> stop);
        ~StopCheck();
        StopCheck(const StopCheck &) = delete;
        StopCheck &operator=(const StopCheck &) = delete;
        // Whether `stop` has answered true.
        bool Stopped() const;

    private:
        cDB &mLibrary;
    };

    // What NewDB found wrong with an existing file; None for a sound file, a new one, or before any
    // NewDB. A file that fails is left exactly as it was: nothing is read beyond the check, its
    // connection is closed and PreventDBWriting set, so nothing is ever written into it. Any read
    // of the opening that fails (the check's, the options') refuses the file, as InUse when another
    // program holds it (which says nothing against the file: opening it again may succeed), or
    // as what the failure says of the file; a failed read is never taken for a file without rows.
    enum class FileProblem { None, Unreadable, NotADatabase, Damaged, Empty, MissingTables, NewerVersion, InUse };
    FileProblem OpenProblem() const { return mOpenProblem; }
    // SQLite's words for an unreadable, damaged or held file, the missing tables joined by ", ", or
    // the version that last wrote a newer file.
    QString OpenProblemDetail() const { return mOpenProblemDetail; }

    // True when `stored` names a later version than `running`: the numbers compared part by part
    // ("1.10" after "1.9"; "2" and "2.0" are one), text after them not at all. A stored text that
    // does not start with a number is never newer.
    static bool IsNewerVersion(const QString &stored, const QString &running);

    // Holds the connection's lock for a sequence of operations.
    std::unique_lock<QRecursiveMutex> Lock() const { return std::unique_lock<QRecursiveMutex>(*mMutex); }

    // The application's long version text, compared with the stored "version".
    static QString LongVersion();
    // What "quit the application" does; the program's default asks the event loop to end.
    static void SetQuitHandler(std::function<void()> handler);

protected:
    // Events for the subclass, in the order the wrapper declares them.
    virtual void CreateTables() {}
    virtual void VersionUpdated() {}
    virtual void SetFileType() {}
    virtual void DBOpened() {}
    // The tables an existing file must hold before anything else is done with it; when the
    // subclass names any, the wrapper's options table is required with them.
    virtual QStringList RequiredTables() const { return {}; }

    // A plain message box: the headline, two line ends, the explanation.
    static void ShowMessageText(const QString &text);
    // A failure kept quiet while the library tried again, to be told once it is known which one
    // ended the work: the connection's error now, and the statement that failed (none for a commit).
    struct Failure {
        int code = 0;
        QString message;
        QString statement;
    };
    Failure CurrentFailure(const QString &statement) const;
    // Tells it as DisplayError would have (its log line was written when it happened), and leaves
    // its code in LastErrorCode.
    void TellLater(const Failure &failure);
    static void QuitApplication();
    SQLiteDatabase &connection();

private:
    void openExisting();
    bool checkExisting();
    void refuse(FileProblem problem, const QString &detail, int code);
    // Refuses the file for the read that has just failed, as the connection's error state says.
    void refuseForFailedRead();
    RecordSetRef select(const QString &sql, const QVariantList &values, bool readOnly);
    bool readNames(const RecordSetRef &rows, const QString &statement, QStringList &names);
    void abandonNewFile();
    void ensureConnection() const;
    void report(LibraryErrors::Action action, const QString &statement, bool log = true);

    std::unique_ptr<Dictionary> SiteOptions;
    std::shared_ptr<QRecursiveMutex> mMutex;
    bool mDestroyed = false;
    // What the last statement run through the wrapper did, for the headline of its failure.
    LibraryErrors::Action mLastAction = LibraryErrors::Action::Save;
    FileProblem mOpenProblem = FileProblem::None;
    QString mOpenProblemDetail;
};
