/*
 * Exercises cDB, the database wrapper, on real SQLite files in a temporary folder: opening,
 * options, statements, transactions, stop checks and the helpers for tables and fields. Many tests
 * open a file through openWithRows(), provoke a result and then compare the wrapper's codes and
 * state, the messages FakePresenter collected, and the file's content as LibraryFixture reads it
 * by path. FailingLibrary plays the full or unreadable disk and the other program; its disk
 * settings are static, so cleanup() resets them between tests. initTestCase() sets the running
 * version that stored versions are compared with.
 */
#include "LibraryFixture.h"
#include "FailingLibrary.h"
#include "FakePresenter.h"
#include "LogCapture.h"
#include "TestFiles.h"

#include "database/cDB.h"
#include "platform/RuntimeException.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <functional>
#include <map>
#include <optional>

namespace {

using TestFiles::ReadFile;
using TestFiles::WriteFile;

const QString kHeadline = QStringLiteral("An error occurred during the operation.");

// A wrapper that records its events and creates one small table in a new file.
class RecordingDB : public cDB {
public:
    // The hooks below append their names in the order cDB calls them. Tests compare the whole
    // list, so a hook that is missing, repeated or out of order fails them.
    QStringList events;
    // Handed to cDB by RequiredTables(). It has to be filled before NewDB, which checks the file
    // against it.
    QStringList required;
    using cDB::Destructor;

protected:
    QStringList RequiredTables() const override { return required; }
    // Makes only t. The options table comes from cDB itself: a file created this way lists t first
    // and options after it.
    void CreateTables() override
    {
        events << QStringLiteral("CreateTables");
        LinksDb->SQLExecute(QStringLiteral("CREATE TABLE t (a integer, b varchar)"));
    }
    void VersionUpdated() override { events << QStringLiteral("VersionUpdated"); }
    void SetFileType() override { events << QStringLiteral("SetFileType"); }
    void DBOpened() override { events << QStringLiteral("DBOpened"); }
};

} // namespace

class TestcDB : public QObject {
    Q_OBJECT

private:
    // One folder serves the whole class; init() empties it before each test, so tests can use
    // names such as t.db and lib.db again.
    QTemporaryDir mDir{LibraryFixture::scratchTemplate()};
    // Renewed for each test, so the count of messages starts at zero.
    std::unique_ptr<FakePresenter> mPresenter;

    QString path(const QString &name) const { return mDir.filePath(name); }

    // A new file "t.db" with table t holding (1,'one') and (2,'two'), committed.
    std::unique_ptr<RecordingDB> openWithRows(const QString &name = QStringLiteral("t.db"))
    {
        auto db = std::make_unique<RecordingDB>();
        db->NewDB(name, FolderItem(mDir.path()));
        db->SQLExecute(QStringLiteral("INSERT INTO t VALUES (1, 'one')"));
        db->SQLExecute(QStringLiteral("INSERT INTO t VALUES (2, 'two')"));
        // The commit makes both rows visible to other connections and leaves no transaction open,
        // so the first change of a test starts a transaction of its own.
        db->CommitDB();
        // Tests count messages from zero, so whatever opening and filling the file said is
        // dropped.
        mPresenter->messages.clear();
        return db;
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("2.0-beta"));
        QVERIFY(mDir.isValid());
        // The disk layer goes in here, before the first test opens a database.
        FailingLibrary::InstallDiskLayer();
    }
    void init()
    {
        mPresenter = std::make_unique<FakePresenter>();
        // The wrappers of the test before were local to it and are gone by now, so their files are
        // closed when they are removed.
        for (const QString &f : QDir(mDir.path()).entryList(QDir::Files))
            QFile::remove(path(f));
    }
    void cleanup()
    {
        // A failing QCOMPARE or QVERIFY returns from its test at once and may skip the test's own
        // reset. Doing it here keeps a simulated disk failure from spreading into the next test.
        FailingLibrary::SetDiskFull(false);
        FailingLibrary::SetReadablePages(-1);
        mPresenter.reset();
    }

    // Opening and the options ---------------------------------------------------------------------

    void newDB_newFile_raisesCreateOpenedUpdated_andWritesVersionOnlyAtTheEnd()
    {
        auto db = std::make_unique<RecordingDB>();
        db->NewDB(QStringLiteral("new.db"), FolderItem(mDir.path()));
        // For a new file DBOpened comes before VersionUpdated; for an existing file of another
        // version it comes last.
        QCOMPARE(db->events, (QStringList{"CreateTables", "DBOpened", "VersionUpdated"}));
        QCOMPARE(db->LastErrorCode, 0);
        QCOMPARE(db->GetOption(QStringLiteral("VERSION")), QStringLiteral("2.0-beta"));
        // While the wrapper lives, the version is held in memory: GetOption finds it, yet the
        // table on disk has no rows.
        QCOMPARE(LibraryFixture::rows(path("new.db"), "SELECT count(*) FROM options"), QStringList{"0"});
        // Destroying the wrapper writes the options. The key is stored in lower case, although the
        // test asked for it as "VERSION".
        db.reset();
        QCOMPARE(LibraryFixture::rows(path("new.db"), "SELECT key, keyvalue FROM options"),
                 QStringList{"version|2.0-beta"});
        QVERIFY(mPresenter->messages.isEmpty());
    }

    void newDB_sameVersion_raisesOnlyOpened_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("same") << "2.0-beta";
        QTest::newRow("other letter case") << "2.0-BETA";
    }
    void newDB_sameVersion_raisesOnlyOpened()
    {
        QFETCH(QString, stored);
        LibraryFixture::run(path("same.db"), QStringLiteral("CREATE TABLE options (_rowid INTEGER PRIMARY KEY, key "
                                                            "varchar, keyvalue varchar);"
                                                            "INSERT INTO options (key, keyvalue) VALUES ('version', '%1');")
                                                 .arg(stored));
        RecordingDB db;
        db.PreventDBWriting = true;
        db.NewDB(QStringLiteral("same.db"), FolderItem(mDir.path()));
        // The versions are compared without regard to letter case, so "2.0-BETA" against the
        // running "2.0-beta" calls for no upgrade, and the stored text keeps its own letters.
        QCOMPARE(db.events, QStringList{"DBOpened"});
        QCOMPARE(LibraryFixture::rows(path("same.db"), "SELECT keyvalue FROM options"), QStringList{stored});
    }

    void newDB_otherVersion_raisesUpdatedSetFileTypeOpened_andRewritesOptions()
    {
        // The keys "other" and "OTHER" count as one option. The rows are read in order, so the
        // later value replaces the earlier one and a single row in lower case is written back.
        LibraryFixture::run(path("old.db"), QStringLiteral(
            "CREATE TABLE options (_rowid INTEGER PRIMARY KEY, key varchar, keyvalue varchar);"
            "INSERT INTO options (key, keyvalue) VALUES ('version', '1.0');"
            "INSERT INTO options (key, keyvalue) VALUES ('other', 'first');"
            "INSERT INTO options (key, keyvalue) VALUES ('OTHER', 'last wins');"));
        RecordingDB db;
        db.NewDB(QStringLiteral("old.db"), FolderItem(mDir.path()));
        QCOMPARE(db.events, (QStringList{"VersionUpdated", "SetFileType", "DBOpened"}));
        // The wrapper is still alive here, so the rewrite was committed during NewDB and did not
        // wait for the destructor.
        QCOMPARE(LibraryFixture::rows(path("old.db"), "SELECT key, keyvalue FROM options ORDER BY _rowid"),
                 (QStringList{"version|2.0-beta", "other|last wins"}));
    }

    // A file that fails the check at opening: what it is made of, what the check calls it, and the
    // words it keeps for the caller.
    void newDB_existingFileThatFailsTheCheck_isRefusedAndLeftAsItWas_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("detail");
        // The codes 26, 11, 10 and 5 are SQLite's own: not a database, corrupt, I/O error and
        // busy. The code -2 goes with the refusals in which SQLite itself reports no error: an
        // empty file, missing tables and a newer version. A row with an empty detail leaves the
        // detail unchecked.
        QTest::addColumn<int>("code");
        using P = cDB::FileProblem;
        QTest::newRow("text") << "text" << int(P::NotADatabase) << "file is not a database" << 26;
        QTest::newRow("cut short") << "truncated" << int(P::Damaged) << "" << 11;
        QTest::newRow("overwritten page") << "overwritten" << int(P::Damaged) << "" << 11;
        QTest::newRow("0 bytes") << "empty" << int(P::Empty) << "" << -2;
        // The detail names the missing tables, here both of those required, joined by a comma.
        QTest::newRow("another program's database") << "foreign" << int(P::MissingTables) << "t, options" << -2;
        QTest::newRow("newer version") << "newer" << int(P::NewerVersion) << "9.9" << -2;
        // A check that cannot read the file has found nothing wrong with it.
        QTest::newRow("disk that cannot be read") << "unreadable" << int(P::Unreadable) << "disk I/O error" << 10;
        // Another program's exclusive transaction (the sqlite3 shell's BEGIN EXCLUSIVE) says
        // nothing against the file: it is its own case, never taken for an unreadable file.
        QTest::newRow("held by another program") << "held" << int(P::InUse) << "database is locked" << 5;
    }
    void newDB_existingFileThatFailsTheCheck_isRefusedAndLeftAsItWas()
    {
        QFETCH(QString, kind);
        QFETCH(int, problem);
        QFETCH(QString, detail);
        QFETCH(int, code);
        const QString file = path("lib.db");
        // Filled only for the "held" case. It has to outlive the call of NewDB, since the other
        // program's lock must be in place while the file is checked.
        std::optional<FailingLibrary::OtherWriterOfFile> other;
        if (kind == "text") {
            // This makes 36 * 600 = 21600 bytes, far more than SQLite's 100-byte header, so the
            // file is refused for what it holds and not for being short.
            WriteFile(file, QByteArray("These are my notes, not a database.\n").repeated(600));
        } else if (kind == "empty") {
            WriteFile(file, {});
        } else if (kind == "foreign") {
            LibraryFixture::run(file, "CREATE TABLE other (a integer); INSERT INTO other VALUES (1);");
        } else if (kind == "newer") {
            LibraryFixture::run(file,
                                "CREATE TABLE t (a integer, b varchar);"
                                "CREATE TABLE options (_rowid INTEGER PRIMARY KEY, key varchar, keyvalue varchar);"
                                "INSERT INTO options (key, keyvalue) VALUES ('version', '9.9');");
        } else if (kind == "held") {
            LibraryFixture::run(file,
                                "CREATE TABLE t (a integer, b varchar);"
                                "CREATE TABLE options (_rowid INTEGER PRIMARY KEY, key varchar, keyvalue varchar);"
                                "INSERT INTO options (key, keyvalue) VALUES ('version', '2.0-beta');");
            other.emplace(file);
        } else {
            // Enough rows to spread over many pages, then the second half cut off or a page in
            // the middle overwritten, or the disk failing once the check has read a few pages.
            LibraryFixture::run(file,
                                "CREATE TABLE t (a integer, b varchar);"
                                "CREATE TABLE options (_rowid INTEGER PRIMARY KEY, key varchar, keyvalue varchar);"
                                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
                                "INSERT INTO t SELECT i, printf('%.80c', 'x') FROM n;");
            QFile damaged(file);
            QVERIFY(damaged.open(QIODevice::ReadWrite));
            if (kind == "unreadable") {
                // Left whole.
            } else if (kind == "truncated") {
                // The first page survives, so the file still passes for a database at its start,
                // while pages it counts on are gone.
                QVERIFY(damaged.resize(damaged.size() / 2));
            } else {
                // Dividing and multiplying by 4096 rounds the middle down to the start of a page.
                // A file of 75 pages has 307200 bytes; half is 153600, which gives page index 37
                // and offset 151552. The write then replaces exactly one page and leaves its
                // neighbours whole.
                damaged.seek(damaged.size() / 2 / 4096 * 4096);
                damaged.write(QByteArray(4096, '\x5a'));
            }
        }
        const QByteArray before = ReadFile(file);

        auto db = std::make_unique<RecordingDB>();
        // These names make NewDB look for the tables. With an empty list it opens a file that
        // lacks the options table, as
        // newDB_withoutOptionsTable_reportsReadAndRewrite_butStillOpens shows.
        db->required = {QStringLiteral("t"), QStringLiteral("options")};
        if (kind == "unreadable")
            FailingLibrary::SetReadablePages(8);
        db->NewDB(QStringLiteral("lib.db"), FolderItem(mDir.path()));
        // The limit covers NewDB alone. Building the file came before it, and the comparison of
        // the bytes at the end needs a disk that can be read.
        FailingLibrary::SetReadablePages(-1);
        QCOMPARE(int(db->OpenProblem()), problem);
        if (!detail.isEmpty())
            QCOMPARE(db->OpenProblemDetail(), detail);
        QCOMPARE(db->LastErrorCode, code);
        QVERIFY(db->events.isEmpty());
        QVERIFY(!db->LinksDb->IsConnected());
        // The caller tells the user, once, in its own words.
        QVERIFY(mPresenter->messages.isEmpty());
        // The wrapper goes before the bytes are compared, because its destructor is a place where
        // options are written; a refused file must survive that too. The other program's hold ends
        // next, so the file can be read freely.
        db.reset();
        other.reset();
        QCOMPARE(ReadFile(file), before);
        // No journal or other side file may stay behind in the folder.
        QCOMPARE(QDir(mDir.path()).entryList(QDir::Files), QStringList{"lib.db"});
    }

    // The options read at opening fails, at once or after some of its rows. What was read says
    // nothing of the stored version, so it is not taken for missing: the file is refused as
    // unreadable, and nothing is upgraded or written, then or when the wrapper goes.
    void newDB_optionsThatCannotBeRead_refuseTheFile_andNothingIsWritten_data()
    {
        QTest::addColumn<int>("more");
        QTest::newRow("read fails at once") << 0;
        QTest::newRow("read fails part-way") << 300;
    }
    void newDB_optionsThatCannotBeRead_refuseTheFile_andNothingIsWritten()
    {
        // With 0 the version is the only option: the recursive query still yields i=1, but the
        // condition 0 > 0 drops it. With 300 the condition holds and the rows kept1 to kept300
        // follow, each with 60 characters of text.
        QFETCH(int, more);
        const QString file = path("lib.db");
        // The version first, then `more` options over several pages. Every connection keeps one
        // page in memory, so the options are read from the file although the check read it all.
        LibraryFixture::run(file, QStringLiteral(
            "PRAGMA default_cache_size=1;"
            "CREATE TABLE t (a integer, b varchar);"
            "CREATE TABLE options (_rowid INTEGER PRIMARY KEY, key varchar, keyvalue varchar);"
            "INSERT INTO options (key, keyvalue) VALUES ('version', '2.0-beta');"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
            "INSERT INTO options (key, keyvalue) SELECT 'kept' || i, printf('%.60c', 'o') FROM n WHERE %1 > 0;")
                                      .arg(more));
        const QByteArray before = ReadFile(file);
        // Opens lib.db the same way for the counting run and for the failing run, so both read the
        // same pages in the same order. With writes false, PreventDBWriting keeps the counting run
        // from changing the file.
        const auto opened = [this](bool writes) {
            auto db = std::make_unique<RecordingDB>();
            db->required = {QStringLiteral("t"), QStringLiteral("options")};
            db->PreventDBWriting = !writes;
            db->NewDB(QStringLiteral("lib.db"), FolderItem(mDir.path()));
            return db;
        };
        // A sound opening, for the count of its reads: its last is of the options.
        const qint64 start = FailingLibrary::PagesRead();
        QCOMPARE(opened(false)->events, QStringList{"DBOpened"});
        // One page fewer than the sound opening needed makes its last read fail. If that opening
        // read 20 pages, 19 are allowed: the check passes and the failure falls on the options.
        FailingLibrary::SetReadablePages(FailingLibrary::PagesRead() - start - 1);

        // Writing is allowed this time, so the unchanged bytes at the end come from the refusal
        // and not from PreventDBWriting.
        auto db = opened(true);
        QCOMPARE(int(db->OpenProblem()), int(cDB::FileProblem::Unreadable));
        QCOMPARE(db->OpenProblemDetail(), QStringLiteral("disk I/O error"));
        QVERIFY(db->events.isEmpty());
        QVERIFY(!db->LinksDb->IsConnected());
        QVERIFY(mPresenter->messages.isEmpty());
        FailingLibrary::SetReadablePages(-1);
        db.reset();
        QCOMPARE(ReadFile(file), before);
    }

    void newDB_aSoundFileHoldingTheRequiredTables_opens()
    {
        // Destroying the wrapper closes the file and writes the running version into it, which is
        // why the second opening below raises DBOpened alone.
        openWithRows().reset();
        RecordingDB db;
        // "T" stands for the table t: required names are matched without regard to letter case.
        db.required = {QStringLiteral("T"), QStringLiteral("options")};
        db.NewDB(QStringLiteral("t.db"), FolderItem(mDir.path()));
        QCOMPARE(int(db.OpenProblem()), int(cDB::FileProblem::None));
        QCOMPARE(db.LastErrorCode, 0);
        QCOMPARE(db.events, QStringList{"DBOpened"});
    }

    // The options table belongs to the wrapper: a subclass that names only its own tables still
    // gets a file without it refused, before anything is read or written.
    void newDB_aCheckedFileWithoutTheOptionsTable_isRefused()
    {
        LibraryFixture::run(path("bare.db"), QStringLiteral("CREATE TABLE t (a integer);"));
        const QByteArray before = ReadFile(path("bare.db"));
        RecordingDB db;
        db.required = {QStringLiteral("t")};
        db.NewDB(QStringLiteral("bare.db"), FolderItem(mDir.path()));
        // The test asked for t only, yet options is reported missing: cDB adds its own table to
        // the required ones once a check is asked for.
        QCOMPARE(int(db.OpenProblem()), int(cDB::FileProblem::MissingTables));
        QCOMPARE(db.OpenProblemDetail(), QStringLiteral("options"));
        QVERIFY(db.events.isEmpty());
        QCOMPARE(ReadFile(path("bare.db")), before);
    }

    void isNewerVersion_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("running");
        QTest::addColumn<bool>("newer");
        QTest::newRow("later major") << "9.9" << "2.0-beta" << true;
        QTest::newRow("later patch") << "2.0.1" << "2.0" << true;
        // The parts are compared as numbers: 10 is above 9, although "1.10" sorts before "1.9" as
        // text.
        QTest::newRow("two-digit part") << "1.10" << "1.9" << true;
        // What follows the numbers does not count, so a release and its beta of the same number
        // open each other's files.
        QTest::newRow("same numbers, other text") << "2.0" << "2.0-beta" << false;
        // Parts that are missing count as zero, so "2" equals "2.0.0".
        QTest::newRow("trailing zeros") << "2" << "2.0.0" << false;
        QTest::newRow("older") << "1.0" << "2.0" << false;
        // Text without a number, the empty text included, is not newer, so a file with such a
        // version is not turned away as too new.
        QTest::newRow("none stored") << "" << "2.0" << false;
        QTest::newRow("no number") << "beta" << "2.0" << false;
    }
    void isNewerVersion()
    {
        QFETCH(QString, stored);
        QFETCH(QString, running);
        QFETCH(bool, newer);
        QCOMPARE(cDB::IsNewerVersion(stored, running), newer);
    }

    void newDB_withoutOptionsTable_reportsReadAndRewrite_butStillOpens()
    {
        LibraryFixture::run(path("bare.db"), QStringLiteral("CREATE TABLE t (a integer);"));
        RecordingDB db;
        db.NewDB(QStringLiteral("bare.db"), FolderItem(mDir.path()));
        // Without a stored version the file counts as one of another version, so VersionUpdated is
        // raised. SetFileType is not, unlike in the upgrade from 1.0.
        QCOMPARE(db.events, (QStringList{"VersionUpdated", "DBOpened"}));
        // One message is for reading the options and one for writing them; both name the missing
        // table.
        QCOMPARE(mPresenter->messages.size(), 2);
        for (const auto &m : mPresenter->messages)
            QVERIFY2(m.explanation.startsWith(QStringLiteral("no such table: options")), qPrintable(m.explanation));
        // The rewrite that failed must not leave its transaction open, or the caller's next
        // changes would fall into it.
        QVERIFY(!db.LinksDb->InTransaction());
    }

    void newDB_fileVariant_missingFileDoesNothing()
    {
        RecordingDB db;
        // A marker value. Finding it unchanged afterwards shows that NewDB left before it set a
        // result, so a caller of this variant cannot tell a missing file by LastErrorCode and has
        // to ask DatabaseExists().
        db.LastErrorCode = 7;
        db.NewDB(FolderItem(path("missing.db")));
        QVERIFY(!db.DatabaseExists());
        QCOMPARE(db.LastErrorCode, 7);
        QVERIFY(!QFile::exists(path("missing.db")));
    }

    void newDB_cannotCreate_reportsAndSetsMinusOne()
    {
        RecordingDB db;
        db.NewDB(QStringLiteral("x.db"), FolderItem(path("no/such/folder")));
        QCOMPARE(db.LastErrorCode, -1);
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages[0].message, QStringLiteral("Could not Create Database File"));
        QVERIFY(db.events.isEmpty());
        // DatabaseExists() answers true although no file could be created. It says that NewDB got
        // as far as setting up the database, not that a connection is open; after CloseDB it is
        // true as well.
        QVERIFY(db.DatabaseExists());
    }

    void options_addRemoveAndCase()
    {
        RecordingDB db;
        // No NewDB comes before this: the options live in memory and can be used without a file. A
        // name that was not set answers with a null text.
        QCOMPARE(db.GetOption(QStringLiteral("a")), QString());
        db.AddOption(QStringLiteral("Colour"), QStringLiteral("red"));
        db.AddOption(QStringLiteral("COLOUR"), QStringLiteral("blue"));
        QCOMPARE(db.GetOption(QStringLiteral("colour")), QStringLiteral("blue"));
        // An option without a name is dropped without a message.
        db.AddOption(QString(), QStringLiteral("ignored"));
        QCOMPARE(db.GetOption(QString()), QString());
        // Storing a null value takes the option away: the name then answers as if it had not been
        // set.
        db.AddOption(QStringLiteral("colour"), QString());
        QCOMPARE(db.GetOption(QStringLiteral("Colour")), QString());
    }

    void destructor_withPreventDBWriting_leavesOptionsAndCloses()
    {
        auto db = std::make_unique<RecordingDB>();
        db->NewDB(QStringLiteral("keep.db"), FolderItem(mDir.path()));
        // Set after the opening and read when the wrapper goes. Without it the destructor would
        // write the version row, as the first opening test shows, and the count would be 1.
        db->PreventDBWriting = true;
        db.reset();
        QCOMPARE(LibraryFixture::rows(path("keep.db"), "SELECT count(*) FROM options"), QStringList{"0"});
    }

    void closeDB_twice_reportsNothing_andConnectReopens()
    {
        auto db = openWithRows();
        db->CloseDB();
        // A second close finds no connection and has nothing to report.
        db->CloseDB();
        QVERIFY(db->DatabaseExists());
        QVERIFY(mPresenter->messages.isEmpty());
        // DBConnect opens the same file again from what NewDB left in the wrapper, with no name or
        // folder given.
        db->DBConnect();
        QCOMPARE(db->LastErrorCode, 0);
        auto rs = db->SQLSelect(QStringLiteral("SELECT count(*) FROM t"));
        QCOMPARE(rs->IdxField(1), QStringLiteral("2"));
    }

    void operations_beforeNewDB_raiseNilObject_exceptRollBack()
    {
        RecordingDB db;
        QVERIFY_THROWS_EXCEPTION(NilObjectException, db.SQLExecute(QStringLiteral("SELECT 1")));
        QVERIFY_THROWS_EXCEPTION(NilObjectException, db.SQLSelect(QStringLiteral("SELECT 1")));
        // Rolling back and closing do nothing without a connection, so they can be called in a
        // clean-up whatever happened before. DBConnect lies between the two: it neither throws nor
        // stays quiet, but shows a message.
        db.RollBackDB();
        db.CloseDB();
        QVERIFY(!db.DatabaseExists());
        db.DBConnect();
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages[0].message, QStringLiteral("Unable to write to database"));
        QCOMPARE(mPresenter->messages[0].explanation, QStringLiteral("The database could not be opened."));
    }

    // Statements and the error report ----------------------------------------------------------------

    void displayError_saysWhatFailedFirst_thenSQLiteAndTheStatement_andLogsWithoutQuotes()
    {
        auto db = openWithRows();
        LogCapture log;
        db->SQLExecute(QStringLiteral("UPDATE t SET nope=1"));
        QCOMPARE(db->LastErrorCode, 1);
        QCOMPARE(db->currentSQL, QStringLiteral("UPDATE t SET nope=1"));
        QCOMPARE(mPresenter->messages.size(), 1);
        const QString detail = QStringLiteral("no such column: nope (SQLite error 1)");
        QCOMPARE(mPresenter->messages[0].message, QStringLiteral("The library could not be saved."));
        // The message separates its parts with carriage returns and puts the statement in quotes;
        // the log entry holds the same parts with line feeds and no quotes.
        QCOMPARE(mPresenter->messages[0].explanation, detail + "\r\r'UPDATE t SET nope=1'");
        // The log keeps the parts on lines of their own, as a log on this system ends its lines.
        QCOMPARE(log.lines(),
                 QStringList{"The library could not be saved.\n\n" + detail + "\n\nUPDATE t SET nope=1"});

        log.clear();
        // A statement that works sets LastErrorCode back to 0 and adds neither a message nor a log
        // line.
        db->SQLExecute(QStringLiteral("UPDATE t SET b='x' WHERE a=1"));
        QCOMPARE(db->LastErrorCode, 0);
        QCOMPARE(mPresenter->messages.size(), 1);
        QVERIFY(log.lines().isEmpty());
    }

    void inHibitMsgBox_onlyLogs()
    {
        auto db = openWithRows();
        db->inHibitMsgBox = true;
        LogCapture log;
        // The flag holds back only the message. The failure still sets the code and leaves its one
        // entry in the log.
        db->SQLSelect(QStringLiteral("SELECT * FROM missing"));
        QCOMPARE(db->LastErrorCode, 1);
        QVERIFY(mPresenter->messages.isEmpty());
        QCOMPARE(log.lines().size(), 1);
    }

    void insertRecord_failure_quotesTheInsertItself()
    {
        auto db = openWithRows();
        // Leaves another statement as the last one run. The message below has to quote the INSERT
        // that InsertRecord built, not this query.
        db->SQLSelect(QStringLiteral("SELECT a FROM t"));
        DatabaseRecord record;
        record.Column(QStringLiteral("nope"), 1);
        db->InsertRecord(QStringLiteral("t"), record);
        QCOMPARE(db->LastErrorCode, 1);
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages[0].message, QStringLiteral("The library could not be saved."));
        // The statement is quoted with its placeholder, so the value of the record does not appear
        // in the message.
        QVERIFY2(mPresenter->messages[0].explanation.endsWith(QStringLiteral("'INSERT INTO \"t\" (\"nope\") VALUES (?)'")),
                 qPrintable(mPresenter->messages[0].explanation));
    }

    // Each failure heads its message with what failed, in plain words.
    void failure_headlineInPlainWords_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("sqliteText");
        // SQLite does not lower max_page_count below the pages the file already has, so a limit of
        // 1 means no growth. The blob of 100000 bytes needs new pages and fails with SQLITE_FULL.
        QTest::newRow("disk full") << "PRAGMA max_page_count=1" << "INSERT INTO t VALUES (3, zeroblob(100000))"
                                   << SQLITE_FULL << "The library could not be saved: the disk is full."
                                   << "database or disk is full";
        // query_only makes this connection refuse changes, so the read-only case needs no change
        // to the rights of the file.
        QTest::newRow("read-only") << "PRAGMA query_only=1" << "UPDATE t SET b='x'" << SQLITE_READONLY
                                   << "The library could not be saved: the file is read-only."
                                   << "attempt to write a readonly database";
        QTest::newRow("unknown column") << "" << "UPDATE t SET nope=1" << SQLITE_ERROR
                                        << "The library could not be saved." << "no such column: nope";
        QTest::newRow("unknown table") << "" << "SELECT * FROM missing" << SQLITE_ERROR
                                       << "The library could not be read." << "no such table: missing";
    }
    void failure_headlineInPlainWords()
    {
        QFETCH(QString, setting);
        QFETCH(QString, statement);
        QFETCH(int, code);
        QFETCH(QString, headline);
        QFETCH(QString, sqliteText);
        auto db = openWithRows();
        // The setting goes straight to the SQLite handle, past the wrapper, so it neither opens a
        // transaction nor changes the code and statement the wrapper remembers.
        if (!setting.isEmpty())
            QCOMPARE(sqlite3_exec(db->LinksDb->Handle(), setting.toUtf8().constData(), nullptr, nullptr, nullptr),
                     SQLITE_OK);
        // The two routes give the two headlines: a failing query could not be read, a failing
        // change could not be saved.
        if (statement.startsWith(QStringLiteral("SELECT")))
            db->SQLSelect(statement);
        else
            db->SQLExecute(statement);
        QCOMPARE(db->LastErrorCode, code);
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages[0].message, headline);
        // The statement may wrap after its commas, at an invisible break.
        QCOMPARE(mPresenter->messages[0].explanation.remove(QChar(0x200B)),
                 QStringLiteral("%1 (SQLite error %2)\r\r'%3'").arg(sqliteText).arg(code).arg(statement));
        // The rollback ends the failed transaction, after which the file must hold its first two
        // rows unchanged.
        db->RollBackDB();
        QCOMPARE(LibraryFixture::rows(path("t.db"), "SELECT b FROM t ORDER BY a"), (QStringList{"one", "two"}));
    }

    void insertRecord_bindsValues_andGivesRowId()
    {
        auto db = openWithRows();
        DatabaseRecord record;
        record.IntegerColumn(QStringLiteral("a"), 7);
        // The text holds a quote and a second statement. It is bound as a value, so it comes back
        // letter for letter and t still exists.
        record.Column(QStringLiteral("b"), QStringLiteral("it's'; DROP TABLE t; --"));
        db->InsertRecord(QStringLiteral("t"), record);
        QCOMPARE(db->LastErrorCode, 0);
        // The row id is 3 because openWithRows() stored two rows. Column a is not the primary key,
        // so its value 7 does not become the row id.
        QCOMPARE(db->LastRowID(), qint64(3));
        db->CommitDB();
        QCOMPARE(LibraryFixture::value(path("t.db"), "SELECT b FROM t WHERE a=7"), QStringLiteral("it's'; DROP TABLE t; --"));
    }

    void sqlSelect_failingAndEmpty()
    {
        auto db = openWithRows();
        QVERIFY(!db->SQLSelect(QStringLiteral("SELECT * FROM missing")));
        QCOMPARE(db->LastErrorCode, 1);
        // A query that works but finds nothing gives a set that is already at its end, with code
        // 0, while a failing query gives no set at all. Callers must therefore test the pointer
        // before they use it.
        auto rs = db->SQLSelect(QStringLiteral("SELECT * FROM t WHERE a=?"), {99});
        QVERIFY(rs);
        QVERIFY(rs->AtEnd());
        QCOMPARE(db->LastErrorCode, 0);
    }

    void recordSet_readsEveryValueAsText()
    {
        auto db = openWithRows();
        // An invalid QVariant is bound as NULL, which reads back as empty text. The third row thus
        // becomes "/2.5".
        db->SQLExecute(QStringLiteral("INSERT INTO t VALUES (?, ?)"), {QVariant(), 2.5});
        auto rs = db->SQLSelect(QStringLiteral("SELECT a, b FROM t ORDER BY rowid"));
        // Columns are counted from 1, so FieldName(2) is b. Field() finds a column by name in
        // either letter case, here "B".
        QCOMPARE(rs->FieldCount(), 2);
        QCOMPARE(rs->FieldName(2), QStringLiteral("b"));
        QStringList seen;
        for (; !rs->AtEnd(); rs->MoveNext())
            seen << rs->IdxField(1) + "/" + rs->Field(QStringLiteral("B"));
        QCOMPARE(seen, (QStringList{"1/one", "2/two", "/2.5"}));
    }

    void recordSet_outlivingItsConnection_endsQuietly()
    {
        auto db = openWithRows();
        auto rs = db->SQLSelect(QStringLiteral("SELECT a FROM t ORDER BY a"));
        QCOMPARE(rs->IdxField(1), QStringLiteral("1"));
        db->CloseDB();
        // Once the connection is closed the set answers with empty text instead of the value it
        // showed a moment ago, and the next move puts it at its end.
        QCOMPARE(rs->IdxField(1), QString());
        rs->MoveNext();
        QVERIFY(rs->AtEnd());
        db->DBConnect();
        auto second = db->SQLSelect(QStringLiteral("SELECT a FROM t ORDER BY a"));
        // NewDB replaces the connection, which ends a set of the earlier one just as CloseDB does.
        db->NewDB(QStringLiteral("t.db"), FolderItem(mDir.path()));
        second->MoveNext();
        QVERIFY(second->AtEnd());
        // The old connection's set holds no lock: the new connection writes at once.
        db->SQLExecute(QStringLiteral("INSERT INTO t VALUES (3, 'three')"));
        db->CommitDB();
        QCOMPARE(LibraryFixture::value(path("t.db"), "SELECT count(*) FROM t"), QStringLiteral("3"));
        // The wrapper goes first and the set after it, so the set's destructor has to manage
        // without its connection.
        db.reset();
        second.reset();
    }

    void transactions_pendingUntilCommit_rollbackDiscards()
    {
        auto db = openWithRows();
        db->SQLExecute(QStringLiteral("DELETE FROM t WHERE a=1"));
        QVERIFY(db->LinksDb->InTransaction());
        // This count is read apart from the wrapper's connection, so it still sees both rows: the
        // deletion waits for the commit.
        QCOMPARE(LibraryFixture::value(path("t.db"), "SELECT count(*) FROM t"), QStringLiteral("2"));
        db->RollBackDB();
        // Read through the wrapper's own connection, which would still miss the row if the
        // rollback had not undone the deletion.
        QCOMPARE(db->SQLSelect(QStringLiteral("SELECT count(*) FROM t"))->IdxField(1), QStringLiteral("2"));
        db->SQLExecute(QStringLiteral("DELETE FROM t WHERE a=1"));
        db->CommitDB();
        QVERIFY(!db->LinksDb->InTransaction());
        QCOMPARE(LibraryFixture::value(path("t.db"), "SELECT count(*) FROM t"), QStringLiteral("1"));
    }

    void commitDB_thatFails_rollsBack_andSaysSoInPlainWords()
    {
        auto db = openWithRows();
        db->SQLExecute(QStringLiteral("DELETE FROM t WHERE a=1"));
        {
            // Another connection in the middle of a read keeps the commit from getting the file to
            // itself. The block ends its hold before the later commit.
            FailingLibrary::OtherReader reader(*db);
            LogCapture log;
            QVERIFY(!db->CommitDB());
            QCOMPARE(db->LastErrorCode, SQLITE_BUSY);
            // SQLite leaves a transaction open when its commit finds the file busy. CommitDB rolls
            // it back, since otherwise the deletion would be stored by whichever commit came next.
            QVERIFY(!db->LinksDb->InTransaction());
            QCOMPARE(mPresenter->messages.size(), 1);
            QCOMPARE(mPresenter->messages[0].message,
                     QStringLiteral("The library could not be saved: another program is using it."));
            QCOMPARE(mPresenter->messages[0].explanation, QStringLiteral("database is locked (SQLite error 5)"));
            QVERIFY(log.contains(QStringLiteral("The library could not be saved: another program is using it.\n\n"
                                                "database is locked (SQLite error 5)")));
        }

        // The failed change is gone: a later, unrelated commit does not store it.
        db->SQLExecute(QStringLiteral("INSERT INTO t VALUES (3, 'three')"));
        QVERIFY(db->CommitDB());
        QCOMPARE(LibraryFixture::rows(path("t.db"), "SELECT a FROM t ORDER BY a"), (QStringList{"1", "2", "3"}));
        QCOMPARE(mPresenter->messages.size(), 1);
    }

    void busyLibrary_waitsForTheOtherProgram_beforeFailing()
    {
        auto db = openWithRows();
        db->SQLExecute(QStringLiteral("DELETE FROM t WHERE a=1"));
        // Another program reads for a moment; the commit waits for it instead of failing at once.
        std::atomic<bool> reading{false};
        std::unique_ptr<QThread> other(QThread::create([&] {
            sqlite3 *reader = nullptr;
            sqlite3_open(path("t.db").toUtf8().constData(), &reader);
            sqlite3_stmt *statement = nullptr;
            sqlite3_prepare_v2(reader, "SELECT a FROM t", -1, &statement, nullptr);
            // Stepping to the first row takes a shared lock that lasts until the statement is
            // finalized, about 300 ms later. The commit cannot finish before that.
            sqlite3_step(statement);
            // Set after the step, so the main thread goes on to its commit only when the lock is
            // held. Committing earlier could succeed without any waiting and prove nothing.
            reading = true;
            QThread::msleep(300);
            sqlite3_finalize(statement);
            sqlite3_close(reader);
        }));
        other->start();
        QTRY_VERIFY(reading);
        QVERIFY(db->CommitDB());
        QVERIFY(other->wait(10000));
        QCOMPARE(LibraryFixture::value(path("t.db"), "SELECT count(*) FROM t"), QStringLiteral("1"));
        QVERIFY(mPresenter->messages.isEmpty());
    }

    void executeRepeated_runsOneStatementWithNewValues_andGivesWayToAnother()
    {
        auto db = openWithRows();
        // The test works on the connection itself, so it reads results from ErrorCode() and not
        // from the wrapper's LastErrorCode.
        SQLiteDatabase &connection = *db->LinksDb;
        const QString insert = QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)");
        connection.SQLExecuteRepeated(insert, {3, QStringLiteral("three")});
        QVERIFY(connection.InTransaction());
        connection.SQLExecuteRepeated(insert, {4, QVariant()});
        QVERIFY(db->CommitDB());
        // A wrong number of values is refused, and fails its transaction as any failed change
        // does; the kept statement goes on working in the next one.
        connection.SQLExecuteRepeated(insert, {10, QStringLiteral("ten")});
        // The statement has two placeholders and gets one value, which is answered with
        // SQLITE_RANGE.
        connection.SQLExecuteRepeated(insert, {5});
        QCOMPARE(connection.ErrorCode(), SQLITE_RANGE);
        // The number of values is right this time, but the transaction has already failed, so the
        // insert is refused with the code of the first failure. Neither "ten" nor this "six" is
        // stored by the commit that follows.
        connection.SQLExecuteRepeated(insert, {6, QStringLiteral("six")});
        QCOMPARE(connection.ErrorCode(), SQLITE_RANGE);
        QVERIFY(!db->CommitDB());
        connection.SQLExecuteRepeated(insert, {6, QStringLiteral("six")});
        QCOMPARE(connection.ErrorCode(), 0);
        QVERIFY(db->CommitDB());
        // Another statement takes the kept one's place; a failure is reported as any statement's.
        db->SQLExecute(QStringLiteral("CREATE UNIQUE INDEX t_a ON t (a)"));
        db->CommitDB();
        const QString update = QStringLiteral("UPDATE t SET a=? WHERE a=?");
        // Row 6 becomes 7, then 7 to 1 breaks the unique index, and the third update is refused
        // with the same code. The failed commit undoes the first step as well, so the row is 6
        // again and the update from 6 to 8 further down finds it.
        connection.SQLExecuteRepeated(update, {7, 6});
        connection.SQLExecuteRepeated(update, {1, 7});
        QCOMPARE(connection.ErrorCode(), SQLITE_CONSTRAINT);
        connection.SQLExecuteRepeated(update, {8, 7});
        QCOMPARE(connection.ErrorCode(), SQLITE_CONSTRAINT);
        QVERIFY(!db->CommitDB());
        connection.SQLExecuteRepeated(update, {8, 6});
        QCOMPARE(connection.ErrorCode(), 0);
        QVERIFY(db->CommitDB());
        QCOMPARE(LibraryFixture::rows(path("t.db"), "SELECT a || ':' || ifnull(b, '') FROM t ORDER BY a"),
                 QStringList({"1:one", "2:two", "3:three", "4:", "8:six"}));
        // Closing with a kept statement leaves nothing open on the file.
        connection.SQLExecuteRepeated(insert, {9, QStringLiteral("nine")});
        // No commit follows the insert of "nine", yet the file holds six rows, the five above and
        // this one: CloseDB stores what is pending.
        db->CloseDB();
        QCOMPARE(LibraryFixture::value(path("t.db"), "SELECT count(*) FROM t"), QStringLiteral("6"));
    }

    void queryAlone_opensNoTransaction()
    {
        auto db = openWithRows();
        db->SQLSelect(QStringLiteral("SELECT * FROM t"));
        // A change opens a transaction by itself, a query does not. Otherwise each look at the
        // data would leave one to be ended.
        QVERIFY(!db->LinksDb->InTransaction());
    }

    // Once a change fails, its transaction has failed, whether SQLite ended it (a disk that fills
    // part-way, the pages of the transaction written before its commit) or kept it open (a change
    // refused by a rule of the file): nothing of it reaches the file, the changes after it are
    // refused without touching the file, and the commit says so, with one message for it all.
    void failedChange_failsItsTransaction_allOrNothing_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("change refused, transaction kept open") << "refused";
        QTest::newRow("disk full part-way, transaction ended by SQLite") << "disk";
    }
    void failedChange_failsItsTransaction_allOrNothing()
    {
        QFETCH(QString, failure);
        auto db = openWithRows();
        // Filled for the "refused" case only. It stays in place until the failed transaction has
        // ended and is removed before the new one, whose insert must work.
        std::optional<FailingLibrary::RefusedColumn> refused;
        db->SQLExecute(QStringLiteral("INSERT INTO t VALUES (3, 'three')"));
        QCOMPARE(db->LastErrorCode, 0);
        if (failure == QLatin1String("refused")) {
            refused.emplace(*db, "t", "b");
            db->SQLExecute(QStringLiteral("UPDATE t SET b='changed' WHERE a=1"));
        } else {
            // Few pages in memory: the transaction writes itself out before its commit.
            QCOMPARE(sqlite3_exec(db->LinksDb->Handle(), "PRAGMA cache_size=2", nullptr, nullptr, nullptr), SQLITE_OK);
            // The loop offers 200 rows of 3000 bytes, 600000 bytes in all, to a disk with 32768
            // bytes of room, so it meets the failure long before its last turn and stops there.
            FailingLibrary::SetDiskSpace(32 * 1024);
            for (int i = 0; i < 200 && db->LastErrorCode == 0; ++i)
                db->SQLExecute(QStringLiteral("INSERT INTO t VALUES (?, zeroblob(3000))"), {100 + i});
        }
        // Kept for the checks below: each later refusal has to repeat the code of the first
        // failure, not bring one of its own.
        const int code = db->LastErrorCode;
        QVERIFY(code != 0);
        QVERIFY(db->LinksDb->TransactionFailed());
        // The disk has room again from here on, so the refusals that follow come from the failed
        // transaction and not from the disk.
        FailingLibrary::SetDiskSpace(-1);

        // The rest of the batch: refused, told no more, and no transaction of its own.
        db->SQLExecute(QStringLiteral("INSERT INTO t VALUES (4, 'four')"));
        QCOMPARE(db->LastErrorCode, code);
        // BEGIN is refused too. If it opened a new transaction here, the rest of the batch would
        // be stored without its beginning.
        db->BeginTransaction();
        QCOMPARE(db->LastErrorCode, code);
        QVERIFY(!db->LinksDb->InTransaction());
        QCOMPARE(LibraryFixture::rows(path("t.db"), "SELECT a FROM t ORDER BY a"), (QStringList{"1", "2"}));

        QVERIFY(!db->CommitDB());
        QCOMPARE(db->LastErrorCode, code);
        // An insert, a BEGIN and a commit were refused after the failure, but only the failure
        // itself was told.
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(LibraryFixture::rows(path("t.db"), "SELECT a || b FROM t ORDER BY a"), (QStringList{"1one", "2two"}));

        // The next transaction is a new one, and stores.
        refused.reset();
        db->SQLExecute(QStringLiteral("INSERT INTO t VALUES (5, 'five')"));
        QVERIFY(db->CommitDB());
        QCOMPARE(LibraryFixture::rows(path("t.db"), "SELECT a FROM t ORDER BY a"), (QStringList{"1", "2", "5"}));
        QCOMPARE(mPresenter->messages.size(), 1);
    }

    // A rollback ends a failed transaction as well: what follows is a new one.
    void failedTransaction_endsWithItsRollback()
    {
        auto db = openWithRows();
        db->SQLExecute(QStringLiteral("INSERT INTO t VALUES (3, 'three')"));
        db->SQLExecute(QStringLiteral("UPDATE t SET nope=1"));
        QVERIFY(db->LinksDb->TransactionFailed());
        db->RollBackDB();
        QVERIFY(!db->LinksDb->TransactionFailed());
        db->SQLExecute(QStringLiteral("INSERT INTO t VALUES (4, 'four')"));
        QCOMPARE(db->LastErrorCode, 0);
        QVERIFY(db->CommitDB());
        QCOMPARE(LibraryFixture::rows(path("t.db"), "SELECT a FROM t ORDER BY a"), (QStringList{"1", "2", "4"}));
    }

    // Whatever runs while a failure's message is open leaves the failed statement's caller its
    // own code, and the statement's transaction failed.
    void failureMessage_keepsItsCodeForTheCaller_whateverRunsMeanwhile()
    {
        auto db = openWithRows();
        // The query runs while the message shows, and it succeeds. Its code 0 must not replace the
        // code of the failed update, which the caller has not yet seen.
        mPresenter->onShow = [&](const Presenter::Message &) {
            db->SQLSelect(QStringLiteral("SELECT count(*) FROM t"));
        };
        db->SQLExecute(QStringLiteral("INSERT INTO t VALUES (3, 'three')"));
        db->SQLExecute(QStringLiteral("UPDATE t SET nope=1"));
        // The hook refers to the local db, while the presenter lives on until cleanup().
        mPresenter->onShow = nullptr;
        QCOMPARE(db->LastErrorCode, SQLITE_ERROR);
        QCOMPARE(db->LinksDb->ErrorCode(), SQLITE_ERROR);
        QVERIFY(!db->CommitDB());
    }

    void rollback_keepsTheErrorOfTheFailedStatement()
    {
        auto db = openWithRows();
        db->SQLExecute(QStringLiteral("INSERT INTO t VALUES (3, 'three')"));
        db->SQLExecute(QStringLiteral("INSERT INTO nowhere VALUES (1)"));
        QCOMPARE(db->LastErrorCode, 1);
        // A rollback that works would by itself leave no error behind. The wrapper keeps that of
        // the failed insert, so DisplayError can still tell it after the clean-up.
        db->RollBackDB();
        mPresenter->messages.clear();
        db->DisplayError();
        QCOMPARE(db->LastErrorCode, 1);
        QCOMPARE(mPresenter->messages.size(), 1);
        QVERIFY(mPresenter->messages[0].explanation.startsWith(QStringLiteral("no such table: nowhere")));
        QCOMPARE(LibraryFixture::value(path("t.db"), "SELECT count(*) FROM t"), QStringLiteral("2"));
    }

    void beginTransaction_failsWhileChangesArePending_andWorksAfterCommit()
    {
        auto db = openWithRows();
        db->BeginTransaction();
        QCOMPARE(db->LastErrorCode, 0);
        QCOMPARE(db->currentSQL, QStringLiteral("BEGIN Transaction"));
        // A transaction is open already, and SQLite does not nest BEGIN, so this one fails with
        // code 1.
        db->BeginTransaction();
        QCOMPARE(db->LastErrorCode, 1);
        QVERIFY(mPresenter->messages[0].explanation.startsWith(
            QStringLiteral("cannot start a transaction within a transaction")));
        // The commit ends the open transaction, so the BEGIN after it finds none in its way.
        db->CommitDB();
        db->BeginTransaction();
        QCOMPARE(db->LastErrorCode, 0);
    }

    void msgError_usesTheConnectionMessageForAnEmptyDetail()
    {
        auto db = openWithRows();
        // With no detail given and no error on the connection there is nothing to tell, so no
        // message appears. After the failing DROP the same call takes SQLite's text as its detail.
        db->MSGError(QStringLiteral("Head"), QString());
        QVERIFY(mPresenter->messages.isEmpty());
        db->SQLExecute(QStringLiteral("DROP TABLE missing"));
        mPresenter->messages.clear();
        db->MSGError(QStringLiteral("Head"), QString());
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages[0].message, QStringLiteral("Head"));
        QCOMPARE(mPresenter->messages[0].explanation, QStringLiteral("no such table: missing"));
    }

    void sqlExecute_runsOnlyOneStatement()
    {
        auto db = openWithRows();
        // Text with a second statement is refused as a whole: the commit below would store the
        // DELETE if it had run, and both rows are still there.
        db->SQLExecute(QStringLiteral("DELETE FROM t WHERE a=1; DROP TABLE t"));
        QVERIFY(db->LastErrorCode != 0);
        db->CommitDB();
        QCOMPARE(LibraryFixture::value(path("t.db"), "SELECT count(*) FROM t"), QStringLiteral("2"));
        // What follows the semicolon is a comment and not a statement, so this text counts as one
        // statement and runs.
        db->SQLExecute(QStringLiteral("DELETE FROM t WHERE a=1; -- a comment is fine"));
        QCOMPARE(db->LastErrorCode, 0);
    }

    void sqlSelectReadOnly_refusesAnythingButOneQuery_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("delete") << "DELETE FROM t";
        QTest::newRow("second statement") << "SELECT * FROM t; DELETE FROM t";
        QTest::newRow("attach") << "ATTACH 'other.db' AS other";
        QTest::newRow("pragma") << "PRAGMA writable_schema=1";
        // This statement gives rows as a query does and changes the table all the same, so having
        // a result is not enough to pass for a query.
        QTest::newRow("returning") << "INSERT INTO t VALUES (9, 'x') RETURNING a";
        // A query may begin with WITH as well, so the first word of the text does not decide.
        QTest::newRow("cte delete") << "WITH x AS (SELECT 1) DELETE FROM t";
        QTest::newRow("begin") << "BEGIN";
        QTest::newRow("drop") << "DROP TABLE t";
        QTest::newRow("schema") << "UPDATE sqlite_master SET sql='' WHERE name='t'";
    }
    void sqlSelectReadOnly_refusesAnythingButOneQuery()
    {
        QFETCH(QString, query);
        auto db = openWithRows();
        QVERIFY(!db->SQLSelectReadOnly(query));
        QVERIFY(db->LastErrorCode != 0);
        QCOMPARE(db->currentSQL, query);
        QCOMPARE(mPresenter->messages.size(), 1);
        // Commits on purpose: a change that had slipped through would be stored now and show in
        // the count.
        db->CommitDB();
        QCOMPARE(LibraryFixture::value(path("t.db"), "SELECT count(*) FROM t"), QStringLiteral("2"));
        QVERIFY(!QFile::exists(path("other.db")));
    }

    void sqlSelectReadOnly_runsAQuery()
    {
        auto db = openWithRows();
        // In arithmetic date('now') counts as its year, so a year such as 2000 gives 2000 - 9999 =
        // -7999, which lies below both values of a. The LIKE then leaves the row "two". Functions
        // and operators are thus allowed in a read-only query.
        auto rs = db->SQLSelectReadOnly(QStringLiteral("SELECT * FROM t WHERE b LIKE '%w%' AND a > date('now') - 9999"));
        QVERIFY(rs);
        QCOMPARE(rs->IdxField(2), QStringLiteral("two"));
    }

    // A query that never ends on its own, as a hand-edited stored query can be.
    static QString runaway()
    {
        // The recursion has no bound, and the values for IN have to be gathered before a can be
        // compared with them, so the query does not reach its first row.
        return QStringLiteral("SELECT * FROM t WHERE a IN (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                              "FROM n) SELECT x FROM n)");
    }

    void stopCheck_endsARunawayQuery_quietly_andTheLibraryGoesOn()
    {
        auto db = openWithRows();
        LogCapture log;
        int asked = 0;
        {
            // The check is asked while the query runs and answers true at the 50th time.
            cDB::StopCheck check(*db, [&] { return ++asked == 50; });
            QVERIFY(!db->SQLSelectReadOnly(runaway()));
            QVERIFY(check.Stopped());
        }
        // Exactly 50: after the answer that stops the query, the check is not asked again.
        QCOMPARE(asked, 50);
        // Code 9 is SQLITE_INTERRUPT. A stop that was asked for is logged but not shown as a
        // message.
        QCOMPARE(db->LastErrorCode, 9);
        QVERIFY(mPresenter->messages.isEmpty());
        QVERIFY(log.contains(QStringLiteral("interrupted")));
        // Without the check, statements run as before.
        auto rs = db->SQLSelect(QStringLiteral("SELECT count(*) FROM t"));
        QCOMPARE(rs->IdxField(1), QStringLiteral("2"));
        db->SQLExecute(QStringLiteral("INSERT INTO t VALUES (3, 'three')"));
        QVERIFY(db->CommitDB());
    }

    void stopCheck_alsoStopsTheReadingOfRows()
    {
        auto db = openWithRows();
        bool stop = false;
        cDB::StopCheck check(*db, [&] { return stop; });
        // This query yields its rows one by one, so the call returns with the first of them and
        // the endless work happens in MoveNext().
        auto rs =
            db->SQLSelectReadOnly(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
                                                 "SELECT x FROM n"));
        QVERIFY(rs);
        int read = 0;
        // The stop is asked for after 1000 rows, and some more may pass before the check is asked
        // again. The limit of 10000000 ends the test if the stop has no effect.
        for (; !rs->AtEnd() && read < 10000000; rs->MoveNext())
            stop = ++read >= 1000;
        // A stopped set looks like one that was read to its end. Stopped() is what tells a reading
        // cut short from a complete one.
        QVERIFY(rs->AtEnd());
        QVERIFY(read < 10000000);
        QVERIFY(check.Stopped());
    }

    // Whatever runs while the check is asked (events the check lets through) finds the library
    // busy, quietly, and the stopped query is not disturbed.
    void stopCheck_refusesTheLibraryWhileItIsAsked()
    {
        auto db = openWithRows();
        // Leaves a transaction open, so the commit and the rollback tried inside the check have
        // something they could end by mistake.
        db->SQLExecute(QStringLiteral("INSERT INTO t VALUES (3, 'pending')"));
        int asked = 0;
        bool refused = true;
        {
            cDB::StopCheck check(*db, [&] {
                // The attempts are made once, the first time the check is asked; after that it
                // merely lets the query run on.
                if (++asked == 1) {
                    refused = refused && !db->SQLSelect(QStringLiteral("SELECT count(*) FROM t"));
                    refused = refused &&
                              !db->LinksDb->PeekValueKept(QStringLiteral("SELECT b FROM t WHERE a=?"), {1}).has_value();
                    db->SQLExecute(QStringLiteral("DELETE FROM t"));
                    refused = refused && db->LastErrorCode == SQLITE_BUSY;
                    refused = refused && !db->CommitDB();
                    // RollBackDB returns nothing, so its refusal shows later: the transaction is
                    // still open and the row "pending" is stored by the last commit.
                    db->RollBackDB();
                }
                return false;
            });
            // The recursion ends at 100000, enough steps for the check to be asked at least once,
            // and the full count shows that the attempts did not disturb it.
            auto rs = db->SQLSelectReadOnly(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                                                           "FROM n WHERE x < 100000) SELECT count(*) FROM n"));
            QVERIFY(rs);
            QCOMPARE(rs->IdxField(1), QStringLiteral("100000"));
            QVERIFY(!check.Stopped());
        }
        // If the check had not been asked, refused would have kept its starting value true and the
        // next line would prove nothing.
        QVERIFY(asked > 0);
        QVERIFY(refused);
        QVERIFY(mPresenter->messages.isEmpty());
        QVERIFY(db->LinksDb->InTransaction());
        QVERIFY(db->CommitDB());
        QCOMPARE(LibraryFixture::rows(path("t.db"), "SELECT b FROM t ORDER BY a"),
                 (QStringList{"one", "two", "pending"}));
    }

    void vacuum_afterPendingChanges()
    {
        auto db = openWithRows();
        db->SQLExecute(QStringLiteral("DELETE FROM t WHERE a=2"));
        // SQLite does not run VACUUM inside a transaction, so VacuumDB has to end the pending one
        // first. The count of 1 shows that it stores the deletion instead of dropping it.
        QVERIFY(db->VacuumDB());
        QCOMPARE(LibraryFixture::value(path("t.db"), "SELECT count(*) FROM t"), QStringLiteral("1"));
    }

    void twoThreads_shareTheConnection()
    {
        auto db = openWithRows();
        constexpr int kPerThread = 300;
        std::atomic<int> failures{0};
        auto work = [&](int base) {
            for (int i = 0; i < kPerThread; ++i) {
                // The lock spans the insert, the query and the reading of both codes.
                // LastErrorCode belongs to the shared wrapper, so without the lock one thread
                // could read the code of the other's statement.
                auto lock = db->Lock();
                db->SQLExecute(QStringLiteral("INSERT INTO t VALUES (?, 'x')"), {base + i});
                if (db->LastErrorCode != 0)
                    ++failures;
                auto rs = db->SQLSelect(QStringLiteral("SELECT count(*) FROM t"));
                if (!rs || db->LastErrorCode != 0)
                    ++failures;
            }
        };
        std::unique_ptr<QThread> worker(QThread::create(work, 1000));
        worker->start();
        // The same work runs here beside the worker. The values 1000 to 1299 and 5000 to 5299 keep
        // the rows of the two threads apart.
        work(5000);
        QVERIFY(worker->wait(30000));
        // Both threads write into the one transaction of the shared connection, so a single commit
        // stores all rows: 2 + 2 * 300 = 602.
        db->CommitDB();
        QCOMPARE(failures.load(), 0);
        QCOMPARE(LibraryFixture::value(path("t.db"), "SELECT count(*) FROM t"), QString::number(2 + 2 * kPerThread));
    }

    // Tables and fields ------------------------------------------------------------------------------

    void getFieldFromTable()
    {
        auto db = openWithRows();
        // A second row with a=2. The reader gives the field of the first match, "two".
        db->SQLExecute(QStringLiteral("INSERT INTO t VALUES (2, 'second two')"));
        db->SQLExecute(QStringLiteral("INSERT INTO t VALUES (3, NULL)"));
        // Marker values for the statement and the code, to show below that a read that works
        // touches neither.
        db->currentSQL = QStringLiteral("kept");
        db->LastErrorCode = 5;
        QVariant value;
        QVERIFY(db->GetFieldFromTable("t", "b", "a", "2", value));
        QCOMPARE(value.toString(), QStringLiteral("two"));
        // No row has a=42, and the row with a=3 holds NULL. Both count as a successful read with
        // an invalid value, so the caller cannot tell one from the other.
        for (const char *key : {"42", "3"}) {
            QVERIFY(db->GetFieldFromTable("t", "b", "a", QString::fromLatin1(key), value));
            QVERIFY(!value.isValid());
        }
        // A read that succeeds records nothing.
        QCOMPARE(db->currentSQL, QStringLiteral("kept"));
        QCOMPARE(db->LastErrorCode, 5);
        QVERIFY(mPresenter->messages.isEmpty());
        // A name is only ever a name: this one names no column, and the read fails.
        QVERIFY(!db->GetFieldFromTable("t", "b FROM t; DROP TABLE t; --", "a", "1", value));
        QCOMPARE(mPresenter->messages.size(), 1);
        // The count is still 2 because the two inserts above were not committed; that t can be
        // read at all shows it was not dropped.
        QCOMPARE(LibraryFixture::value(path("t.db"), "SELECT count(*) FROM t"), QStringLiteral("2"));
    }

    void hasTableAndColumn_ignoreLetterCase()
    {
        auto db = openWithRows();
        // Both helpers join "could be read" and "is there", so a false alone could mean either.
        // The check for no messages at the end rules out a failed read.
        const auto table = [&](const char *name) {
            bool has = false;
            return db->HasTable(QString::fromLatin1(name), has) && has;
        };
        const auto column = [&](const char *name, const char *column) {
            bool has = false;
            return db->HasColumnForTable(QString::fromLatin1(name), QString::fromLatin1(column), has) && has;
        };
        QVERIFY(table("T"));
        QVERIFY(!table("tt"));
        QVERIFY(column("T", "B"));
        QVERIFY(!column("t", "c"));
        // A table that does not exist simply has no such column; this is an answer, not a failure.
        // ColumnNames treats it alike and gives an empty list.
        QVERIFY(!column("missing", "a"));
        QStringList names;
        QVERIFY(db->ColumnNames(QStringLiteral("missing"), names));
        QVERIFY(names.isEmpty());
        QVERIFY(db->ColumnNames(QStringLiteral("T"), names));
        QCOMPARE(names, (QStringList{"a", "b"}));
        QVERIFY(db->TableNames(names));
        QCOMPARE(names, (QStringList{"t", "options"}));
        QVERIFY(mPresenter->messages.isEmpty());
    }

    // A list of tables or columns, or a field, that cannot be read is no answer: the reader says it
    // could not read, tells the user why once, leaves what it fills empty, and reads again once
    // the library can be read.
    void tablesAndColumns_thatCannotBeRead_sayWhy_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("headline");
        const QString inUse = QStringLiteral("The library could not be read: another program is using it.");
        const QString disk = QStringLiteral("The library could not be read: the disk could not be read or written.");
        for (const char *reader : {"HasTable", "HasColumnForTable", "TableNames", "ColumnNames", "GetFieldFromTable"}) {
            QTest::addRow("%s, another program holds the file", reader) << reader << true << inUse;
            QTest::addRow("%s, the disk cannot be read", reader) << reader << false << disk;
        }
    }
    void tablesAndColumns_thatCannotBeRead_sayWhy()
    {
        QFETCH(QString, reader);
        QFETCH(bool, busy);
        QFETCH(QString, headline);
        auto db = openWithRows();
        // The outputs start with left-over values, so the test can see that a failed read clears
        // the one it fills.
        bool has = true;
        QStringList names{QStringLiteral("left over")};
        QVariant value = QStringLiteral("left over");
        const std::map<QString, std::function<bool()>> readers = {
            {"HasTable", [&] { return db->HasTable(QStringLiteral("t"), has); }},
            {"HasColumnForTable", [&] { return db->HasColumnForTable(QStringLiteral("t"), QStringLiteral("b"), has); }},
            {"TableNames", [&] { return db->TableNames(names); }},
            {"ColumnNames", [&] { return db->ColumnNames(QStringLiteral("t"), names); }},
            {"GetFieldFromTable", [&] { return db->GetFieldFromTable("t", "b", "a", "1", value); }},
        };
        bool read = true;
        {
            // The other program's hold ends with this block, which leaves the library readable for
            // the second attempt below.
            std::optional<FailingLibrary::OtherWriter> writer;
            if (busy)
                writer.emplace(*db);
            else
                FailingLibrary::SetReadablePages(0);
            read = readers.at(reader)();
            // Lifted even where no limit was set; that does no harm and keeps the two cases in one
            // path.
            FailingLibrary::SetReadablePages(-1);
        }
        QVERIFY(!read);
        // Each reader fills one of the three outputs, and only that one has to be empty after the
        // failure.
        if (reader.startsWith(QStringLiteral("Has")))
            QVERIFY(!has);
        else if (reader.endsWith(QStringLiteral("Names")))
            QVERIFY(names.isEmpty());
        else
            QVERIFY(!value.isValid());
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages[0].message, headline);
        QCOMPARE(db->LastErrorCode, busy ? SQLITE_BUSY : SQLITE_IOERR);

        // The same call is made again on the same connection, so a failed read must leave nothing
        // behind that stops the next. The outputs this reader does not fill still hold their
        // left-over values, which is why all three checks below fit every case.
        QVERIFY(readers.at(reader)());
        QVERIFY(has);
        QVERIFY(!names.isEmpty());
        QCOMPARE(value.toString(), reader == "GetFieldFromTable" ? QStringLiteral("one") : QStringLiteral("left over"));
        QCOMPARE(mPresenter->messages.size(), 1);
    }

    void createTable()
    {
        auto db = openWithRows();
        Dictionary none;
        // A table needs at least one column: an empty dictionary and a null one are both answered
        // with false.
        QVERIFY(!db->CreateTable(QStringLiteral("x"), &none));
        QVERIFY(!db->CreateTable(QStringLiteral("x"), nullptr));
        Dictionary columns;
        QVERIFY(!db->CreateTable(QString(), &columns));
        columns.SetValue(QStringLiteral("id"), QStringLiteral("integer"));
        columns.SetValue(QStringLiteral("name"), QStringLiteral("varchar"));
        QVERIFY(db->CreateTable(QStringLiteral("x"), &columns));
        QCOMPARE(db->currentSQL, QStringLiteral("CREATE TABLE x (id integer,name varchar)"));
        Dictionary hostile;
        // Names and types become part of the statement's text, since SQLite cannot bind them. A
        // type that closes the bracket and adds a statement has to be refused, and t keeps its
        // rows.
        hostile.SetValue(QStringLiteral("id"), QStringLiteral("integer); DROP TABLE t; --"));
        QVERIFY(!db->CreateTable(QStringLiteral("y"), &hostile));
        QCOMPARE(LibraryFixture::value(path("t.db"), "SELECT count(*) FROM t"), QStringLiteral("2"));
    }

    void getTableAsCSV()
    {
        auto db = openWithRows();
        db->SQLExecute(QStringLiteral("CREATE TABLE e (x integer, y varchar)"));
        // A table without rows gives its header line alone. Lines are joined by a line feed, with
        // none after the last.
        QCOMPARE(db->GetTableAsCSV(QStringLiteral("e")), QStringLiteral("x;y"));
        QCOMPARE(db->GetTableAsCSV(QStringLiteral("t")), QStringLiteral("a;b\n1;one\n2;two"));
        // A missing table also gives a null text, so the message is what explains the answer.
        QCOMPARE(db->GetTableAsCSV(QStringLiteral("missing")), QString());
        QCOMPARE(mPresenter->messages.last().message, QStringLiteral("The table does not exist in the database"));
        QCOMPARE(mPresenter->messages.last().explanation,
                 QStringLiteral("The table missing does not exist in the database."));
        // A table that cannot be read whole is not written out at all.
        {
            FailingLibrary::UnreadableRows unreadable(*db, "t", 1);
            QCOMPARE(db->GetTableAsCSV(QStringLiteral("t")), QString());
        }
        QCOMPARE(mPresenter->messages.last().message,
                 QStringLiteral("The library could not be read: the disk could not be read or written."));
    }

    void getTableAsCSV_quotesValuesThatWouldBreakTheRow_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("cell");
        QTest::newRow("plain") << "plain text" << "plain text";
        QTest::newRow("separator") << "a;b" << "\"a;b\"";
        // The value is wrapped in quotes and each quote inside it is doubled: say "hi" has two
        // quotes and comes out with six.
        QTest::newRow("quote") << "say \"hi\"" << "\"say \"\"hi\"\"\"";
        QTest::newRow("line feed") << "two\nlines" << "\"two\nlines\"";
        QTest::newRow("carriage return") << "two\rlines" << "\"two\rlines\"";
        // The separator is the semicolon, so a comma cannot break a row and needs no quotes.
        QTest::newRow("comma stays bare") << "a,b" << "a,b";
        QTest::newRow("empty") << "" << "";
    }
    void getTableAsCSV_quotesValuesThatWouldBreakTheRow()
    {
        QFETCH(QString, value);
        QFETCH(QString, cell);
        auto db = openWithRows();
        // The column name holds the separator, which shows that the header cells are quoted by the
        // same rule as the values.
        db->SQLExecute(QStringLiteral("CREATE TABLE q (id integer, \"odd;name\" varchar)"));
        db->SQLExecute(QStringLiteral("INSERT INTO q VALUES (?, ?)"), {7, value});
        QCOMPARE(db->LastErrorCode, 0);
        QCOMPARE(db->GetTableAsCSV(QStringLiteral("q")), QStringLiteral("id;\"odd;name\"\n7;") + cell);
    }

    void setFieldForTable_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("stored");
        QTest::newRow("quote") << QVariant(QStringLiteral("it's")) << true << "it's";
        QTest::newRow("integer") << QVariant(42) << true << "42";
        QTest::newRow("double") << QVariant(1.5) << true << "1.5";
        // Booleans, null and dates are refused: the field keeps "one". Text, integers and doubles
        // are the kinds shown here to be written.
        QTest::newRow("boolean") << QVariant(true) << false << "one";
        QTest::newRow("nothing") << QVariant() << false << "one";
        QTest::newRow("date") << QVariant(QDate(2020, 1, 1)) << false << "one";
    }
    void setFieldForTable()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, written);
        QFETCH(QString, stored);
        auto db = openWithRows();
        QCOMPARE(db->SetFieldForTable("t", "b", "a", "1", value), written);
        // A refused value is told to the user, a written one is not, so the list is empty exactly
        // when the value was written.
        QCOMPARE(mPresenter->messages.isEmpty(), written);
        db->CommitDB();
        QCOMPARE(LibraryFixture::value(path("t.db"), "SELECT b FROM t WHERE a=1"), stored);
    }

    void addColumnToTable_refusesATypeThatEndsTheDefinition()
    {
        auto db = openWithRows();
        db->AddColumnToTable(QStringLiteral("t"), QStringLiteral("c"), QStringLiteral("varchar"));
        QCOMPARE(db->LastErrorCode, 0);
        // The type goes into the statement as text, so one that carries on with a second statement
        // must fail before the column is added.
        db->AddColumnToTable(QStringLiteral("t"), QStringLiteral("d"), QStringLiteral("varchar; DROP TABLE t"));
        QVERIFY(db->LastErrorCode != 0);
        // Starts as true, so the false checked below can only come from HasColumnForTable.
        bool has = true;
        QVERIFY(db->HasColumnForTable(QStringLiteral("t"), QStringLiteral("d"), has));
        QVERIFY(!has);
    }
};

QTEST_GUILESS_MAIN(TestcDB)
#include "TestcDB.moc"
