/*
 * Tests a domain library against real SQLite files: the schema of a new file, the upgrade of older
 * ones, changes to domains, groups and custom fields, and what is reported when the file cannot be
 * read or written. A test opens a library in its own scratch folder, acts through it, and then
 * checks the file through helpers that take only its path and so see committed data. Failures come
 * from triggers, from a second reader or writer on the file, or from a disk layer with limits on
 * pages and space. Failure tests usually check four things together: the answer, the number of
 * messages, that no transaction stays open, and that the file is unchanged. The clock, the
 * presenter and the global column tables are set anew before each test.
 */
#include "LibraryFixture.h"
#include "FailingLibrary.h"
#include "FakePresenter.h"
#include "LogCapture.h"
#include "TestFiles.h"
#include "TestHome.h"

#include "app/Clock.h"
#include "app/MGlobals.h"
#include "database/DBGlobals.h"
#include "database/DomainGroup.h"
#include "database/DomainLibrary.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {

// Fixtures are built under this name and libraries opened under it, so NewDB finds a fixture as an
// existing file.
const QString kFile = QStringLiteral("Sitemarq Database");

// The columns a library of the current format has, in order.
const QStringList kDomainColumns = QStringLiteral(
    "domainId,domainName,registrar,registrarUrl,Owner,Expiring,Created,FTPServer,FTPLogin,FTPPassword,HostingCompany,"
    "HostingcompanyURL,MonthlyhostingPrice,HostingPackage,checkDomain,Notes,LastUpdated,totalTags,totalLinks,"
    "currentPageRank,currentAlexaRank,thumbnail,pageTitle,favicon,pageDescription,blogName,blogUrl,rssUrl,atomUrl,"
    "foafUrl,blogRank,inBoundLinksBlog,inBoundBlogsBlog,inBoundLinksSite,inBoundBlogsSite,fb_hits,fb_reach,"
    "fb_circulation,diggStories,blogLastUpdate,nameservers,ip,label").split(QLatin1Char(','));

// Notes which of these four steps an opening runs and in which order. Three of the overrides go on
// to the real step, so the library behaves as usual.
class EventLibrary : public DomainLibrary {
public:
    QStringList events;

protected:
    void CreateTables() override { events << "CreateTables"; DomainLibrary::CreateTables(); }
    void VersionUpdated() override { events << "VersionUpdated"; DomainLibrary::VersionUpdated(); }
    void SetFileType() override { events << "SetFileType"; DomainLibrary::SetFileType(); }
    // This step is only noted; the base version is not run.
    void DBOpened() override { events << "DBOpened"; }
};

// A commit hook for SQLite that counts commits in the int it is given. It must return 0: any other
// value makes SQLite turn the commit into a rollback.
int countCommit(void *count)
{
    ++*static_cast<int *>(count);
    return 0;
}

// Builds an object to pass to UpdateDomain. Properties are added in the order listed, and the keys
// are taken as Latin-1 text.
cDisplayObjectRef displayObject(std::initializer_list<std::pair<const char *, QVariant>> values)
{
    auto object = std::make_shared<cDisplayObject>();
    for (const auto &[key, value] : values)
        object->AddProperty(QString::fromLatin1(key), value);
    return object;
}

} // namespace

// Each test gets its own folder, presenter and fixed time. Libraries are local to the tests, so
// they are closed before cleanup() removes the presenter, even when a check fails half-way.
class TestDomainLibrary : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<FakePresenter> mPresenter;
    // The time the clock is set to, so that times written by an upgrade can be compared exactly.
    const QDateTime mNow = QDateTime(QDate(2024, 3, 10), QTime(12, 0, 0));

    QString file() const { return mDir->filePath(kFile); }
    // Reads the file by its path, not through the library under test. A change not yet committed
    // is therefore invisible here, and several tests rely on that.
    QStringList rows(const QString &sql) const { return LibraryFixture::rows(file(), sql); }
    QString value(const QString &sql) const { return LibraryFixture::value(file(), sql); }

    // Creates the library when the folder has no file and opens the existing one otherwise. The
    // caller must look at LastErrorCode, OpenProblem or the messages; nothing is checked here.
    std::unique_ptr<EventLibrary> open()
    {
        auto library = std::make_unique<EventLibrary>();
        library->NewDB(kFile, FolderItem(mDir->path()));
        return library;
    }
    // Builds an older library from an SQL script first, so that the opening finds a file and takes
    // the upgrade path.
    std::unique_ptr<EventLibrary> openFixture(const QString &script)
    {
        LibraryFixture::build(*mDir, script, kFile);
        return open();
    }
    // Lists the columns in table order, so comparing with kDomainColumns checks both their
    // presence and their order.
    QStringList columns() const { return rows(QStringLiteral("SELECT name FROM pragma_table_info('domains')")); }
    // The time an upgrade is expected to write into LastUpdated: 90000 seconds, or 25 hours,
    // before mNow. From 12:00 on 10 March that is 2024-03-09 11:00:00, just over a day old.
    QString dueTime() const { return mNow.addSecs(-90000).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

    // Domains 1 and 2 with a row in every table that holds rows of a domain.
    std::unique_ptr<EventLibrary> openWithTwoDomains()
    {
        auto library = open();
        for (int id : {1, 2}) {
            const QString n = QString::number(id);
            library->SQLExecute("INSERT INTO domains (domainId, domainName) VALUES (" + n + ", 'http://d" + n + ".com')");
            for (const char *table : {"groupRelations", "downTime", "nameServers", "tags", "pageRanks", "backLinks",
                                      "alexaRanks"}) {
                // groupRelations is the one table that also needs a group; both domains are put
                // into group 1.
                const QString column = QString::fromLatin1(table) == "groupRelations" ? "domainId, groupId" : "domainId";
                const QString values = QString::fromLatin1(table) == "groupRelations" ? n + ", 1" : n;
                library->SQLExecute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, column, values));
            }
        }
        // Without this commit the rows would be invisible to rowsOfDomain(), which reads the file
        // by its path.
        library->CommitDB();
        return library;
    }
    // Adds up the rows of one domain over the eight tables filled above. A complete domain gives 8
    // and a fully deleted one 0, so a table forgotten by a deletion shows as a number in between.
    int rowsOfDomain(int id) const
    {
        int count = 0;
        for (const char *table : {"domains", "groupRelations", "downTime", "nameServers", "tags", "pageRanks",
                                  "backLinks", "alexaRanks"})
            count += value(QStringLiteral("SELECT count(*) FROM %1 WHERE domainId=%2").arg(table).arg(id)).toInt();
        return count;
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("2.0"));
        // Done once, ahead of every test, so the libraries opened later go through the layer whose
        // limits SetReadablePages and SetDiskSpace change.
        FailingLibrary::InstallDiskLayer();
    }
    void init()
    {
        mDir = std::make_unique<QTemporaryDir>(LibraryFixture::scratchTemplate());
        mPresenter = std::make_unique<FakePresenter>();
        Clock::SetTestTime(mNow);
        // Global lists that outlive a library. Fields left by an earlier test would shift the
        // places and counts that the custom field tests expect.
        MGlobals::ColumnHeaders.clear();
        MGlobals::DBNames.clear();
    }
    void cleanup()
    {
        // Lifts the limit on readable pages here as well, because a failed check leaves its test
        // early and would hand the limit on to the next one.
        FailingLibrary::SetReadablePages(-1);
        mPresenter.reset();
        Clock::SetTestTime({});
    }

    // The schema ---------------------------------------------------------------------------------------

    void newLibrary_schemaIsExactlyTheFileFormat()
    {
        auto library = open();
        QCOMPARE(library->LastErrorCode, 0);
        // A new file runs its steps in another order than an upgrade: the tables come first,
        // VersionUpdated comes after DBOpened, and SetFileType is not run.
        QCOMPARE(library->events, (QStringList{"CreateTables", "DBOpened", "VersionUpdated"}));
        QFile golden(QStringLiteral(SITEMARQ_TEST_DATA "/schema.golden"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        const QStringList expected = QString::fromUtf8(golden.readAll()).split('\n', Qt::SkipEmptyParts);
        // Sorted by rowid, the entries come in the order they were created. The SQL text itself is
        // compared, so even a changed space in a CREATE statement fails the test.
        QCOMPARE(rows(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY rowid")), expected);
        QCOMPARE(columns(), kDomainColumns);
        QVERIFY(mPresenter->messages.isEmpty());
    }

    void newLibrary_holdsTheNineDefaultGroupsAndNothingElse()
    {
        auto library = open();
        // The first three groups have no statement and list their domains in groupRelations; the
        // other six are defined by the select stored with them. The text is compared exactly, odd
        // spacing included.
        QCOMPARE(rows(QStringLiteral("SELECT groupid, groupName, groupSql, sortOrder FROM groups ORDER BY groupid")),
                 (QStringList{
                     "1|My Domains|<null>|<null>",
                     "2|Watching|<null>|<null>",
                     "3|Favorites|<null>|<null>",
                     "4|Expiring|SELECT * FROM Domains WHERE Expiring <= date( 'now', '+60 days' )AND Expiring>= "
                     "date('now') |<null>",
                     "5|Top Performing|SELECT * FROM Domains WHERE totalLinks  > 5000 AND currentPageRank  > 5|<null>",
                     "6|Popular Blogs|SELECT * FROM Domains WHERE pageTitle  LIKE '%blog%' AND totalLinks  > "
                     "10000|<null>",
                     "7|Popular Forums|SELECT * FROM Domains WHERE pageTitle  LIKE '%forum%' AND totalLinks  > "
                     "10000|<null>",
                     "8|High PageRank Sites|SELECT * FROM Domains WHERE currentPageRank  > 6|<null>",
                     "9|Up And Comers|SELECT * FROM Domains WHERE currentPageRank  < 4 AND totalLinks  > 15000|<null>",
                 }));
        // Counts cannot be negative, so a sum of 0 proves all three tables empty.
        QCOMPARE(value("SELECT (SELECT count(*) FROM domains) + (SELECT count(*) FROM groupRelations) + "
                       "(SELECT count(*) FROM customFields)"),
                 QStringLiteral("0"));
        // The version is written when the library is released, so the options table can only be
        // checked after this.
        library.reset();
        QCOMPARE(rows("SELECT key, keyvalue FROM options"), QStringList{"version|2.0"});
    }

    // Runs the statements stored in the groups table, as opposed to the test above, which only
    // compares their text.
    void smartGroups_selectWhatTheirNamesSay()
    {
        auto library = open();
        // SQLite's date('now') is in UTC. A local date could be a day off around midnight and
        // would move the domains at the edges in or out of the group.
        const QDate today = QDateTime::currentDateTimeUtc().date();
        const auto add = [&](const QString &name, const QVariant &expiring, int links, int rank) {
            library->SQLExecute(QStringLiteral("INSERT INTO domains (domainName, Expiring, totalLinks, currentPageRank) "
                                               "VALUES (?, ?, ?, ?)"),
                                {name, expiring, links, rank});
        };
        // These five lie on and around the limits of the Expiring group: today and day 60 belong
        // to it, while day 61, yesterday and an empty date do not.
        add("today", today, 0, 0);
        add("in60", today.addDays(60), 0, 0);
        add("in61", today.addDays(61), 0, 0);
        add("yesterday", today.addDays(-1), 0, 0);
        add("empty", QString(), 0, 0);
        // Both limits are strict: 5001 links with rank 6 pass, while 5000 links or rank 5 in the
        // next two rows miss by one.
        add("top", QVariant(), 5001, 6);
        add("links5000", QVariant(), 5000, 6);
        add("rank5", QVariant(), 6000, 5);
        // Reads a group's statement from the table and collects the names it selects. A statement
        // that cannot be read gives a marker, so that it is not taken for an empty group.
        const auto members = [&](int groupId) {
            QVariant query;
            if (!library->GetFieldFromTable("groups", "groupSql", "groupid", QString::number(groupId), query))
                return QStringList{"<not read>"};
            QStringList names;
            // Uses the library's own connection, which sees the inserted domains although they
            // have not been committed.
            for (auto rs = library->SQLSelectReadOnly(query.toString()); rs && !rs->AtEnd(); rs->MoveNext())
                names << rs->Field(QStringLiteral("domainName"));
            return names;
        };
        QCOMPARE(members(4), (QStringList{"today", "in60"}));
        QCOMPARE(members(5), QStringList{"top"});
    }

    // The flag decides the type: 1 for a group defined by SQL, 0 for a plain one. A new group has
    // the ID 0 until the library gives it one.
    void domainGroup_constructor()
    {
        const DomainGroup smart(QStringLiteral("Mine"), true, QStringLiteral("SELECT 1"));
        QCOMPARE(smart.Type, 1);
        QCOMPARE(smart.SQL, QStringLiteral("SELECT 1"));
        const DomainGroup plain(QStringLiteral("Plain"), false, QString());
        QCOMPARE(plain.Type, 0);
        QCOMPARE(plain.ID, qint64(0));
    }

    void createTables_failing_reportsAndRemovesTheNewFile()
    {
        // Makes the creation of the tables fail by putting a table named domains in the way before
        // the real step runs.
        class Refused : public DomainLibrary {
        protected:
            void CreateTables() override
            {
                LinksDb->SQLExecute(QStringLiteral("CREATE TABLE domains (x)"));
                LinksDb->Commit();
                DomainLibrary::CreateTables();
            }
        };
        Refused library;
        library.PreventDBWriting = true;
        library.NewDB(kFile, FolderItem(mDir->path()));
        // Code 1 is SQLite's general SQL error. One message must carry its text, and the half-made
        // file must be gone, so that a later start does not find it and take it for a library.
        QCOMPARE(library.LastErrorCode, 1);
        QCOMPARE(mPresenter->messages.size(), 1);
        QVERIFY(mPresenter->messages[0].explanation.startsWith(QStringLiteral("table domains already exists")));
        QVERIFY(!QFile::exists(file()));
    }

    // Upgrades -------------------------------------------------------------------------------------------

    void upgrade_fromTheFirstFormat_addsEverythingAndFoldsNameServers()
    {
        auto library = openFixture(QStringLiteral("library-1.0.sql"));
        // For an existing file the upgrade comes before DBOpened, so whatever uses the library
        // once it is open finds the current columns.
        QCOMPARE(library->events, (QStringList{"VersionUpdated", "SetFileType", "DBOpened"}));
        QCOMPARE(columns(), kDomainColumns);
        // Domain 1 has two servers, joined by a comma; domain 2 has none and keeps NULL, not an
        // empty text; domain 3 has one and gets no comma.
        QCOMPARE(rows("SELECT domainId, nameservers FROM domains ORDER BY domainId"),
                 (QStringList{"1|ns1.alpha.com,ns2.alpha.com", "2|<null>", "3|ns.gamma.net"}));
        // The fold copies: the four rows of the old table are still there afterwards.
        QCOMPARE(value("SELECT count(*) FROM nameServers"), QStringLiteral("4"));
        // DISTINCT leaves a single line only when every domain got the same time.
        QCOMPARE(rows("SELECT DISTINCT LastUpdated FROM domains"), QStringList{dueTime()});
        QCOMPARE(value("SELECT count(*) FROM sqlite_master WHERE name='customFields'"), QStringLiteral("1"));
        QCOMPARE(value("SELECT Notes FROM domains WHERE domainId=1"), QStringLiteral("it's mine"));
        QCOMPARE(rows("SELECT keyvalue FROM options"), QStringList{"2.0"});
        QVERIFY(!library->LinksDb->InTransaction());
        QVERIFY(mPresenter->messages.isEmpty());
    }

    // The presence of blogUrl stands for the whole set of blog columns, so the others are not
    // added even though they are missing. The later additions, nameservers, ip and label, are
    // still made.
    void upgrade_withBlogUrlPresent_addsNoBlogColumn()
    {
        auto library = openFixture(QStringLiteral("library-partial-blog.sql"));
        const QStringList names = columns();
        QVERIFY(!names.contains(QStringLiteral("blogName")));
        QVERIFY(!names.contains(QStringLiteral("blogLastUpdate")));
        QCOMPARE(names.mid(names.size() - 4), (QStringList{"blogUrl", "nameservers", "ip", "label"}));
    }

    // The version row is changed in place: it still comes first, and the option stored beside it
    // is kept.
    void upgrade_fromBlogFormat_keepsOtherOptions()
    {
        auto library = openFixture(QStringLiteral("library-1.2.sql"));
        QCOMPARE(columns(), kDomainColumns);
        QCOMPARE(value("SELECT nameservers FROM domains WHERE domainId=1"), QStringLiteral("ns.delta.com"));
        QCOMPARE(rows("SELECT key, keyvalue FROM options ORDER BY _rowid"), (QStringList{"version|2.0", "other|kept"}));
    }

    // An existing nameservers column is the sign that the fold was done. Folding again could
    // overwrite what it holds.
    void upgrade_withNameServerColumn_doesNotFoldAgain()
    {
        auto library = openFixture(QStringLiteral("library-1.7.sql"));
        QCOMPARE(columns(), kDomainColumns);
        QCOMPARE(value("SELECT nameservers FROM domains WHERE domainId=1"), QStringLiteral("ns1.e.com,ns2.e.com"));
    }

    void newerVersion_isNeverRewritten()
    {
        LibraryFixture::build(*mDir, QStringLiteral("library-newer.sql"), kFile);
        // The bytes are taken before the library touches the file. The check below makes sure that
        // they really are a database; otherwise two failed reads, both empty, would compare as
        // equal.
        const QByteArray before = TestFiles::ReadFile(file());
        QVERIFY(before.startsWith("SQLite format 3"));
        auto library = open();
        // A newer file is reported through OpenProblem and its detail, which names the version
        // found. No step runs and no message is shown, so telling the user is up to the caller.
        QCOMPARE(int(library->OpenProblem()), int(cDB::FileProblem::NewerVersion));
        QCOMPARE(library->OpenProblemDetail(), QStringLiteral("9.9"));
        QVERIFY(library->events.isEmpty());
        QVERIFY(mPresenter->messages.isEmpty());
        // Releasing a library normally writes its version, so the bytes are compared only after it
        // is gone.
        library.reset();
        QCOMPARE(TestFiles::ReadFile(file()), before);
        QCOMPARE(value("SELECT LastUpdated FROM domains"), QStringLiteral("2020-01-01 00:00:00"));
        QCOMPARE(rows("SELECT key, keyvalue FROM options"), QStringList{"version|9.9"});
    }

    void upgrade_withCustomFields_loadsThem()
    {
        auto library = openFixture(QStringLiteral("library-custom-fields.sql"));
        QCOMPARE(library->events, (QStringList{"VersionUpdated", "SetFileType", "DBOpened"}));
        QCOMPARE(value("SELECT LastUpdated FROM domains"), dueTime());
        // Fills the tables with the 29 built-in columns; CustomFieldsLoad then adds the two active
        // fields behind them, which makes 31. The number missing from the names, ckcustomfield1,
        // belongs to a field that is no longer active.
        MGlobals::SetColumnHeaders();
        library->CustomFieldsLoad();
        QCOMPARE(MGlobals::ColumnHeaders.size(), 31);
        QCOMPARE(MGlobals::ColumnHeaders.mid(29), (QStringList{"Account", "Renewal's note"}));
        QCOMPARE(MGlobals::DBNames.mid(29), (QStringList{"ckcustomfield0", "ckcustomfield2"}));
        QCOMPARE(MGlobals::GetDBNameForDisplayColumnName(QStringLiteral("renewal's NOTE")),
                 QStringLiteral("ckcustomfield2"));
    }

    // A failed step must stop the upgrade, show the error and then the notice that the program
    // will quit.
    void upgrade_failingNumberColumn_tellsTheUserAndQuits()
    {
        int quits = 0;
        // The handler counts requests to quit, so the test goes on running. It refers to the local
        // counter and therefore has to be removed before the test returns.
        cDB::SetQuitHandler([&] { ++quits; });
        LibraryFixture::build(*mDir, QStringLiteral("library-partial-blog.sql"), kFile);
        // With blogUrl renamed, the upgrade finds no blog columns and adds the whole set, which
        // then collides with the blogRank that is already there.
        LibraryFixture::run(file(), "ALTER TABLE domains RENAME COLUMN blogUrl TO blogRank;"
                                    "INSERT INTO domains (domainName, LastUpdated) VALUES ('x', 'old')");
        auto library = open();
        cDB::SetQuitHandler({});
        QCOMPARE(quits, 1);
        QCOMPARE(mPresenter->messages.size(), 2);
        QVERIFY(mPresenter->messages[0].explanation.startsWith(QStringLiteral("duplicate column name: blogRank")));
        QCOMPARE(mPresenter->messages[1].message, QStringLiteral("Error updating Database"));
        QCOMPARE(mPresenter->messages[1].explanation,
                 QStringLiteral("Your database could not be modified. You may not have the correct file Permissions or "
                                "your disk may be full. Sitemarq will now quit."));
        // The rest of the sequence is not run once the program is ending.
        QVERIFY(!columns().contains(QStringLiteral("ip")));
        // LastUpdated would be set by a later step. The old value shows that the upgrade stopped
        // at the failed column.
        QCOMPARE(value("SELECT LastUpdated FROM domains"), QStringLiteral("old"));
    }

    // An older library the user chose to open though it cannot be written: the upgrade fails and
    // is told, and nothing of it is left behind, so the first change made afterwards is refused
    // with its own message (a group renamed does not snap back without a word).
    void upgrade_ofAReadOnlyLibrary_leavesNoFailedTransaction_data()
    {
        QTest::addColumn<QString>("script");
        // Three old formats, because each one runs another set of upgrade steps and could fail at
        // another statement.
        for (const char *script : {"library-1.0.sql", "library-1.2.sql", "library-1.7.sql"})
            QTest::newRow(script) << QString::fromLatin1(script);
    }
    void upgrade_ofAReadOnlyLibrary_leavesNoFailedTransaction()
    {
        QFETCH(QString, script);
        // SQLite refuses every write to a file opened without the right to write it; so does a
        // connection that may only read, which the test can make even as the superuser.
        class ReadOnlyLibrary : public DomainLibrary {
        protected:
            // The connection becomes read-only only when the upgrade begins, so the opening before
            // it works normally.
            void VersionUpdated() override
            {
                sqlite3_exec(LinksDb->Handle(), "PRAGMA query_only=1", nullptr, nullptr, nullptr);
                DomainLibrary::VersionUpdated();
            }
        };
        LibraryFixture::build(*mDir, script, kFile);
        ReadOnlyLibrary library;
        library.PreventDBWriting = true;
        library.NewDB(kFile, FolderItem(mDir->path()));
        QVERIFY(!mPresenter->messages.isEmpty());
        // Checked before any further statement: a transaction still marked as failed would make
        // the next change fail for that reason and not for its own.
        QVERIFY(!library.LinksDb->TransactionFailed());
        QVERIFY(!library.LinksDb->InTransaction());

        // Tried twice, because the second refusal must be told like the first and not be held back
        // as already reported.
        for (const char *name : {"Renamed", "Renamed again"}) {
            mPresenter->messages.clear();
            library.SQLExecute(QStringLiteral("UPDATE groups SET groupName=? WHERE groupid=1"), {QLatin1String(name)});
            // Ends the refused change, as a caller does after a failure, so that the next round
            // starts with no transaction.
            library.RollBackDB();
            QCOMPARE(library.LastErrorCode, SQLITE_READONLY);
            QCOMPARE(mPresenter->messages.size(), 1);
            QCOMPARE(mPresenter->messages[0].message,
                     QStringLiteral("The library could not be saved: the file is read-only."));
        }
    }

    // An upgrade whose look at the schema cannot read the library (another program holds it)
    // changes nothing on a guess: one message says why, and no change is left pending.
    void upgrade_whoseSchemaCannotBeRead_changesNothing()
    {
        // The other program holds the file only while the upgrade runs. The lock goes when
        // VersionUpdated returns, so the test can read the file again afterwards.
        class HeldLibrary : public DomainLibrary {
        protected:
            void VersionUpdated() override
            {
                FailingLibrary::OtherWriter writer(*this);
                DomainLibrary::VersionUpdated();
            }
        };
        LibraryFixture::build(*mDir, QStringLiteral("library-1.0.sql"), kFile);
        // The state from before the upgrade; the columns and the times must both be the same
        // afterwards.
        const QStringList before = columns();
        const QStringList updated = rows("SELECT LastUpdated FROM domains");
        HeldLibrary library;
        library.NewDB(kFile, FolderItem(mDir->path()));
        QCOMPARE(columns(), before);
        QCOMPARE(rows("SELECT LastUpdated FROM domains"), updated);
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages[0].message,
                 QStringLiteral("The library could not be read: another program is using it."));
        QVERIFY(!library.LinksDb->InTransaction());
        // The file keeps its old version, so the next opening upgrades it.
        QCOMPARE(rows("SELECT keyvalue FROM options WHERE key='version'"), QStringList{"1.0"});
    }

    // Name servers that cannot all be read when they are folded into their new column leave no
    // column behind: kept, it would tell the next opening that the fold was done, and the name
    // servers not read would never reach their domains. The next opening folds them all.
    void upgrade_whoseNameServersCannotAllBeRead_foldsThemAtTheNextOpening()
    {
        // Lets the upgrade read two rows of nameServers and then fail, so that the fold is
        // interrupted after part of the servers has been read.
        class FailingFold : public DomainLibrary {
        protected:
            void VersionUpdated() override
            {
                FailingLibrary::UnreadableRows unreadable(*this, "nameServers", 2);
                DomainLibrary::VersionUpdated();
            }
        };
        LibraryFixture::build(*mDir, QStringLiteral("library-1.0.sql"), kFile);
        const QStringList updated = rows("SELECT LastUpdated FROM domains");
        {
            // The inner block releases this library before the file is inspected and opened again,
            // so whatever closing it writes is included in the checks.
            FailingFold library;
            library.NewDB(kFile, FolderItem(mDir->path()));
            QCOMPARE(mPresenter->messages.size(), 1);
            QCOMPARE(mPresenter->messages[0].message,
                     QStringLiteral("The library could not be read: the disk could not be read or written."));
            QVERIFY(!library.LinksDb->InTransaction());
        }
        // The new column is gone and the version still says 1.0. Both must hold together, since
        // the next opening decides by them whether there is work to do.
        QVERIFY(!columns().contains(QStringLiteral("nameservers")));
        QCOMPARE(rows("SELECT LastUpdated FROM domains"), updated);
        QCOMPARE(rows("SELECT keyvalue FROM options WHERE key='version'"), QStringList{"1.0"});

        mPresenter->messages.clear();
        // An ordinary library now finishes the upgrade on the same file, with the same result as
        // an undisturbed one.
        auto library = open();
        QVERIFY(mPresenter->messages.isEmpty());
        QCOMPARE(columns(), kDomainColumns);
        QCOMPARE(rows("SELECT domainId, nameservers FROM domains ORDER BY domainId"),
                 (QStringList{"1|ns1.alpha.com,ns2.alpha.com", "2|<null>", "3|ns.gamma.net"}));
        QCOMPARE(rows("SELECT keyvalue FROM options WHERE key='version'"), QStringList{"2.0"});
    }

    // TestHome supplies a data folder of its own, so the test stays out of the real one.
    void supportFolder_isMadeForTheLibrary()
    {
        TestHome home;
        DomainLibrary library;
        QVERIFY(library.CreateDBinApplicationSupport(QStringLiteral("Sitemarq"), kFile));
        QVERIFY(QFile::exists(home.dataHome() + QStringLiteral("/Sitemarq/") + kFile));
    }

    void supportFolder_thatCannotBeMade_tellsTheUserAndQuits()
    {
        TestHome home;
        // A plain file stands where the folder should go. No permission can get round that, so the
        // failure also happens for the superuser.
        QFile blocker(home.dataHome() + QStringLiteral("/Sitemarq"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        int quits = 0;
        cDB::SetQuitHandler([&] { ++quits; });
        DomainLibrary library;
        library.CreateSupportDB(QStringLiteral("Sitemarq"));
        cDB::SetQuitHandler({});
        QCOMPARE(quits, 1);
        QCOMPARE(mPresenter->messages.size(), 1);
        // The explanation has two parts separated by two carriage returns. The second must not be
        // empty, so the user gets more than the general text.
        const QStringList explanation = mPresenter->messages[0].explanation.split(QStringLiteral("\r\r"));
        QCOMPARE(explanation.size(), 2);
        QVERIFY(!explanation.last().isEmpty());
        QVERIFY(!library.DatabaseExists());
        QVERIFY(!library.CreateDBinApplicationSupport(QStringLiteral("Sitemarq"), kFile));
    }

    void sameVersion_runsNoStep()
    {
        // Creates a library and releases it at once, which writes the version 2.0 into the file.
        // The next opening then finds nothing to upgrade.
        open().reset();
        LibraryFixture::run(file(), "INSERT INTO domains (domainName, LastUpdated) VALUES ('x', '2001-01-01 00:00:00')");
        auto library = open();
        QCOMPARE(library->events, QStringList{"DBOpened"});
        QCOMPARE(value("SELECT LastUpdated FROM domains"), QStringLiteral("2001-01-01 00:00:00"));
    }

    void secondRun_changesOnlyLastUpdated()
    {
        open().reset();
        // Setting the version back to 1.9 makes the next opening run all steps on a file that
        // already has everything. They must find that out for themselves and leave the schema
        // alone.
        LibraryFixture::run(file(), "INSERT INTO domains (domainName, Notes, LastUpdated) VALUES ('x', 'n', 'old');"
                                    "UPDATE options SET keyvalue='1.9'");
        const QStringList schema = rows("SELECT sql FROM sqlite_master");
        auto library = open();
        QCOMPARE(library->events, (QStringList{"VersionUpdated", "SetFileType", "DBOpened"}));
        QCOMPARE(rows("SELECT sql FROM sqlite_master"), schema);
        QCOMPARE(rows("SELECT domainName, Notes, LastUpdated FROM domains"), QStringList{"x|n|" + dueTime()});
    }

    void schemeHasField_ignoresLetterCase()
    {
        auto library = open();
        // SchemeHasField answers twice: the return value tells whether the columns could be read,
        // the reference whether the field is there. The call stands left of &&, so present is set
        // before it is used.
        const auto has = [&](const char *name) {
            bool present = false;
            return library->SchemeHasField(QString::fromLatin1(name), present) && present;
        };
        QVERIFY(has("REGISTRARURL"));
        QVERIFY(!has("ExpiryDate"));
        QVERIFY(!library->DBErrorOccured());
        // Columns added by anyone, on this connection or another, are seen at once.
        library->LinksDb->SQLExecute(QStringLiteral("ALTER TABLE domains ADD extra varchar"));
        // Found before the commit, since the column was added on the library's own connection.
        QVERIFY(has("EXTRA"));
        // Ends the open transaction; while it is pending, the other connection below could not
        // change the table.
        library->CommitDB();
        LibraryFixture::run(file(), "ALTER TABLE domains ADD other varchar");
        QVERIFY(has("other"));
        QVERIFY(mPresenter->messages.isEmpty());
    }

    // Domains and groups ----------------------------------------------------------------------------------

    void deleteDomain_clearsEveryTable()
    {
        auto library = openWithTwoDomains();
        // Makes sure that all eight rows are there, so the 0 further down is the work of the
        // deletion.
        QCOMPARE(rowsOfDomain(1), 8);
        library->DeleteDomain(1, true);
        QCOMPARE(rowsOfDomain(1), 0);
        QCOMPARE(rowsOfDomain(2), 8);
        // After a success there is nothing to tell, so asking for the error must not bring up a
        // message.
        library->DisplayError();
        QCOMPARE(library->LastErrorCode, 0);
        QVERIFY(mPresenter->messages.isEmpty());
    }

    void deleteDomain_withoutCommit_leavesTheTransactionToTheCaller()
    {
        auto library = openWithTwoDomains();
        library->DeleteDomain(1, false);
        library->DeleteDomain(2, false);
        // The file still shows all eight rows because both deletions wait in the open transaction.
        // The caller's single commit below then removes both domains.
        QCOMPARE(rowsOfDomain(1), 8);
        QVERIFY(library->LinksDb->InTransaction());
        library->CommitDB();
        QCOMPARE(rowsOfDomain(1) + rowsOfDomain(2), 0);
        // Deleting a domain that does not exist is no error.
        library->DeleteDomain(-1, true);
        QCOMPARE(library->LastErrorCode, 0);
    }

    void deleteDomain_failingTable_undoesTheWholeDeletion_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("commit");
        // The failure is tried on the domains table and on one of the dependent tables, and also
        // with the commit left to the caller.
        QTest::newRow("domains, commit") << "domains" << true;
        QTest::newRow("tags, commit") << "tags" << true;
        QTest::newRow("tags, caller commits") << "tags" << false;
    }
    void deleteDomain_failingTable_undoesTheWholeDeletion()
    {
        QFETCH(QString, table);
        QFETCH(bool, commit);
        auto library = openWithTwoDomains();
        // RAISE(ABORT) makes SQLite refuse the DELETE with the constraint error 19, and the
        // message starts with the text given here.
        LibraryFixture::run(file(), QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON %1 BEGIN "
                                                   "SELECT RAISE(ABORT, 'refused'); END").arg(table));
        // An earlier change of the caller, still uncommitted, to see what a failed deletion does
        // to the rest of the transaction.
        library->SQLExecute(QStringLiteral("UPDATE domains SET Notes='pending' WHERE domainId=2"));
        library->DeleteDomain(1, commit);
        QCOMPARE(library->LastErrorCode, 19);
        QCOMPARE(mPresenter->messages.size(), 1);
        QVERIFY(mPresenter->messages[0].explanation.startsWith(QStringLiteral("refused")));
        // Asked through the library's own connection, where a partly undone deletion would show.
        // The file alone could not tell, as nothing was committed.
        auto rs = library->SQLSelect(QStringLiteral("SELECT count(*) FROM domains WHERE domainId=1"));
        QCOMPARE(rs->IdxField(1), QStringLiteral("1"));
        rs = library->SQLSelect(QStringLiteral("SELECT count(*) FROM groupRelations WHERE domainId=1"));
        QCOMPARE(rs->IdxField(1), QStringLiteral("1"));
        // The whole transaction has failed, the caller's change with it: nothing is pending, and
        // without the commit flag the caller's commit says so.
        QVERIFY(!library->LinksDb->InTransaction());
        // The note 'pending' never reached the file. ifnull makes a missing note read as an empty
        // text.
        QCOMPARE(value("SELECT ifnull(Notes, '') FROM domains WHERE domainId=2"), QString());
        // The caller has to learn that its transaction is lost, so the commit answers false. It
        // adds no second message, as the next check shows.
        if (!commit)
            QVERIFY(!library->CommitDB());
        QCOMPARE(mPresenter->messages.size(), 1);
    }

    // Deleting thousands of domains, as the main window's delete does (each domain without its
    // commit, then one commit), on a disk that fills part-way through: SQLite ends the transaction
    // by itself, and what remains of the batch must not run on into a transaction of its own. The
    // file keeps every domain, the commit says it failed, and the user hears of it once.
    void deleteDomains_onADiskThatFillsPartWay_deleteAllOrNothing_data()
    {
        // The bytes the disk may still take when the deletion begins; -1 means no limit. The
        // values in between let it run out at different stages.
        QTest::addColumn<qint64>("room");
        QTest::newRow("full at once") << qint64(0);
        QTest::newRow("16 KB") << qint64(16 * 1024);
        QTest::newRow("64 KB") << qint64(64 * 1024);
        QTest::newRow("400 KB") << qint64(400 * 1024);
        QTest::newRow("enough") << qint64(-1);
    }
    void deleteDomains_onADiskThatFillsPartWay_deleteAllOrNothing()
    {
        QFETCH(qint64, room);
        // The notes alone take 3000 times 200 characters, about 600,000 bytes, so the deletion
        // touches more data than the largest limited room of 409,600 bytes.
        constexpr int kDomains = 3000;
        auto library = open();
        for (int id = 1; id <= kDomains; ++id) {
            library->SQLExecute(QStringLiteral("INSERT INTO domains (domainId, domainName, Notes) VALUES (?, ?, ?)"),
                                {id, QStringLiteral("http://d%1.example").arg(id), QString(200, QLatin1Char('n'))});
            library->SQLExecute(QStringLiteral("INSERT INTO tags (domainId) VALUES (?)"), {id});
        }
        QVERIFY(library->CommitDB());
        // Few pages in memory: a large deletion writes itself out before its commit.
        QCOMPARE(sqlite3_exec(library->LinksDb->Handle(), "PRAGMA cache_size=5", nullptr, nullptr, nullptr), SQLITE_OK);

        // Set only now, so that filling the library above is not affected.
        FailingLibrary::SetDiskSpace(room);
        // Counts the deletions that answered false. The loop does not stop at the first refusal,
        // because the rest of the batch must be refused too and not be carried out on its own.
        int refused = 0;
        for (int id = 1; id <= kDomains; ++id)
            refused += library->DeleteDomain(id, false) ? 0 : 1;
        const bool committed = library->CommitDB();
        // Gives the space back before the file is read and reopened below.
        FailingLibrary::SetDiskSpace(-1);

        const QString left = value(QStringLiteral("SELECT count(*) FROM domains"));
        QCOMPARE(committed, room < 0);
        // All or nothing: either no domain is left or all 3000 are. The tags must show the same
        // number, or the two tables would no longer match.
        QCOMPARE(left, committed ? QStringLiteral("0") : QString::number(kDomains));
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM tags")), left);
        QCOMPARE(mPresenter->messages.size(), committed ? 0 : 1);
        if (!committed) {
            QVERIFY(refused > 0);
            QCOMPARE(mPresenter->messages.first().message,
                     QStringLiteral("The library could not be saved: the disk is full."));
        }
        QVERIFY(!library->LinksDb->InTransaction());
        // A library reopened shows what the file holds.
        library.reset();
        // The count must also hold for a fresh connection, which shares no memory with the one
        // that failed.
        QCOMPARE(open()->GetDomainCount(), left.toInt());
    }

    void deleteGroup_keepsDomains_andIsAtomic()
    {
        auto library = openWithTwoDomains();
        // Domain 1 is put into a second group, so the test can tell the relations of the deleted
        // group from the others: "1|2" must be the only one left.
        library->AddDomainToGroup(1, 2);
        library->DeleteGroup(1);
        QCOMPARE(value("SELECT count(*) FROM groups WHERE groupid=1"), QStringLiteral("0"));
        QCOMPARE(rows("SELECT domainId, groupId FROM groupRelations"), QStringList{"1|2"});
        QCOMPARE(value("SELECT count(*) FROM domains"), QStringLiteral("2"));

        // Now the relations cannot be deleted. The group itself must then stay as well, or it
        // would be gone while its relations remained.
        LibraryFixture::run(file(), "CREATE TRIGGER refuse BEFORE DELETE ON groupRelations BEGIN "
                                    "SELECT RAISE(ABORT, 'refused'); END");
        library->DeleteGroup(2);
        QCOMPARE(library->LastErrorCode, 19);
        QVERIFY(!library->LinksDb->InTransaction());
        QCOMPARE(value("SELECT count(*) FROM groups WHERE groupid=2"), QStringLiteral("1"));
    }

    // The second call finds the pair already there and adds nothing, but must still close its
    // transaction.
    void addDomainToGroup_twiceLeavesOneRow()
    {
        auto library = open();
        library->AddDomainToGroup(5, 1);
        library->AddDomainToGroup(5, 1);
        QCOMPARE(rows("SELECT groupId, domainId FROM groupRelations"), QStringList{"1|5"});
        QVERIFY(!library->LinksDb->InTransaction());
        library->RemoveFromGroup(5, 1);
        QCOMPARE(value("SELECT count(*) FROM groupRelations"), QStringLiteral("0"));
    }

    void addDomainsToGroup_addsAllInOneCommitOrNone()
    {
        auto library = open();
        library->AddDomainToGroup(5, 1);
        int commits = 0;
        // The hook writes into a local variable, so it is taken off the connection again before
        // the test ends.
        sqlite3_commit_hook(library->LinksDb->Handle(), countCommit, &commits);
        // Domain 5 is in the group already. It must neither appear twice nor stop 4 and 6 from
        // being added.
        QVERIFY(library->AddDomainsToGroup({4, 5, 6}, 1));
        QCOMPARE(commits, 1);
        QCOMPARE(rows("SELECT groupId, domainId FROM groupRelations ORDER BY domainId"),
                 (QStringList{"1|4", "1|5", "1|6"}));
        {
            // A second connection reading the file keeps the commit from finishing, so neither 7
            // nor 8 may be stored and the count stays at 3.
            FailingLibrary::OtherReader reader(*library);
            QVERIFY(!library->AddDomainsToGroup({7, 8}, 1));
        }
        sqlite3_commit_hook(library->LinksDb->Handle(), nullptr, nullptr);
        QCOMPARE(value("SELECT count(*) FROM groupRelations"), QStringLiteral("3"));
        QVERIFY(!library->LinksDb->InTransaction());
    }

    // Names another program adds at once: each stored once, in one transaction, one message for
    // what the library refuses; a name the file's rules refuse fails the transaction, and the
    // others are stored in one of their own.
    void insertDomains_storesEachNameInOneTransaction()
    {
        auto library = open();
        // Stands in for a rule of the file that refuses certain names: those beginning with
        // "refused" fail, the others pass.
        library->SQLExecute("CREATE TRIGGER refuse BEFORE INSERT ON domains WHEN NEW.domainName LIKE 'refused%' "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        library->CommitDB();
        int commits = 0;
        sqlite3_commit_hook(library->LinksDb->Handle(), countCommit, &commits);
        // The answer has one id for each name, in the same order, with 0 for a refused one. The
        // name given twice is stored twice, under two ids.
        const QList<qint64> ids = library->InsertDomains(
            {"a.example", "refused.example", "b.example", "refused2.example", "a.example"});
        sqlite3_commit_hook(library->LinksDb->Handle(), nullptr, nullptr);
        // The pass that met a refusal is rolled back and does not count. Only the one that stores
        // the accepted names commits.
        QCOMPARE(commits, 1);
        QCOMPARE(ids.size(), 5);
        QCOMPARE(ids.at(1), 0);
        QCOMPARE(ids.at(3), 0);
        QCOMPARE(rows("SELECT domainId || ' ' || domainName FROM domains ORDER BY domainId"),
                 (QStringList{QString::number(ids.at(0)) + " a.example", QString::number(ids.at(2)) + " b.example",
                              QString::number(ids.at(4)) + " a.example"}));
        QCOMPARE(mPresenter->messages.size(), 1);
        // Messages are held back while the names are tried. If the flag stayed set, later errors
        // would go unseen.
        QVERIFY(!library->inHibitMsgBox);
        QVERIFY(!library->LinksDb->InTransaction());

        // Nothing taken: nothing left open.
        QCOMPARE(library->InsertDomains({"refused3.example"}), QList<qint64>{0});
        QVERIFY(!library->LinksDb->InTransaction());
    }

    void insertDomains_whoseCommitFails_storeNothing()
    {
        auto library = open();
        QList<qint64> ids;
        {
            // Each insert succeeds and only the commit is refused. The ids handed out until then
            // are worth nothing, so the answer must be 0 for both names.
            FailingLibrary::OtherReader reader(*library);
            ids = library->InsertDomains({"a.example", "b.example"});
        }
        QCOMPARE(ids, (QList<qint64>{0, 0}));
        QCOMPARE(value("SELECT count(*) FROM domains"), QStringLiteral("0"));
        QCOMPARE(mPresenter->messages.size(), 1);
        QVERIFY(!library->LinksDb->InTransaction());
    }

    // A name the file's rules refuse, then the others cannot be stored either (here another
    // program keeps the commit from finishing): nothing is stored, and the one message says why,
    // not the refusal of the one name.
    void insertDomains_whoseSecondPassFails_tellThatFailure()
    {
        auto library = open();
        library->SQLExecute("CREATE TRIGGER refuse BEFORE INSERT ON domains WHEN NEW.domainName LIKE 'refused%' "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        library->CommitDB();
        QList<qint64> ids;
        {
            // Two failures in one call: the trigger refuses a name in the first pass, and the
            // reader blocks the commit of the second.
            FailingLibrary::OtherReader reader(*library);
            ids = library->InsertDomains({"a.example", "refused.example", "b.example"});
        }
        QCOMPARE(ids, (QList<qint64>{0, 0, 0}));
        QCOMPARE(value("SELECT count(*) FROM domains"), QStringLiteral("0"));
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages[0].message,
                 QStringLiteral("The library could not be saved: another program is using it."));
        QVERIFY(!library->inHibitMsgBox);
        QVERIFY(!library->LinksDb->InTransaction());
    }

    void updateDomain_writesChangedValues_andKeepsZeros()
    {
        auto library = open();
        // Sets the values that the update must keep (rank 4 and 12.5 tags) and one it must clear
        // (the registrar).
        library->SQLExecute("INSERT INTO domains (domainId, domainName, currentPageRank, totalTags, registrar) "
                            "VALUES (7, 'http://old.com', 4, 12.5, 'Reg')");
        library->CommitDB();
        // The rank "0" and the tags "0.0" leave the stored 4 and 12.5 alone, while the empty
        // registrar is written as an empty text. The date loses its time of day, and the quote in
        // Notes is stored as it is. The picture, the unknown key and the lower-case ftppassword
        // change no column and cause no error.
        library->UpdateDomain(displayObject({{"domainId", 7},
                                             {"domainName", QStringLiteral("http://new.com")},
                                             {"currentPageRank", QStringLiteral("0")},
                                             {"totalTags", QStringLiteral("0.0")},
                                             {"registrar", QString()},
                                             {"Notes", QStringLiteral("it's '; DROP TABLE domains; --")},
                                             {"Expiring", QDateTime(QDate(2025, 2, 3), QTime(13, 14))},
                                             {"thumbnailPicture", QImage(2, 2, QImage::Format_ARGB32)},
                                             {"notAColumn", QStringLiteral("x")},
                                             {"ftppassword", QStringLiteral("hunter2")}}));
        QCOMPARE(library->LastErrorCode, 0);
        QCOMPARE(rows("SELECT domainName, currentPageRank, totalTags, registrar, Notes, Expiring, FTPPassword FROM "
                      "domains"),
                 QStringList{"http://new.com|4|12.5||it's '; DROP TABLE domains; --|2025-02-03|<null>"});
        QVERIFY(!library->LinksDb->InTransaction());
    }

    void updateDomain_withoutAUsableId_runsNothing_data()
    {
        QTest::addColumn<QVariant>("id");
        QTest::newRow("none") << QVariant();
        // Put into a condition as it stands, this text would match every row. It has to be refused
        // because it is not a number.
        QTest::newRow("condition") << QVariant(QStringLiteral("1 OR 1=1"));
    }
    void updateDomain_withoutAUsableId_runsNothing()
    {
        QFETCH(QVariant, id);
        auto library = open();
        library->SQLExecute("INSERT INTO domains (domainId, domainName) VALUES (1, 'a')");
        library->CommitDB();
        auto object = displayObject({{"domainName", QStringLiteral("b")}});
        if (id.isValid())
            object->AddProperty(QStringLiteral("domainId"), id);
        // Emptied so that it afterwards holds only what the two calls ran, not the insert above.
        library->currentSQL.clear();
        library->UpdateDomain(object);
        library->UpdateDomain(nullptr);
        // The columns may be looked at; no change is run.
        QVERIFY2(!library->currentSQL.contains(QLatin1String("UPDATE"), Qt::CaseInsensitive),
                 qPrintable(library->currentSQL));
        QCOMPARE(value("SELECT domainName FROM domains"), QStringLiteral("a"));
    }

    void setLabelForId()
    {
        auto library = open();
        library->SQLExecute("INSERT INTO domains (domainId) VALUES (3)");
        // Commits by itself, and the insert before it along with it, so the label can be read from
        // the file straight away.
        library->SetLabelForId(3, 5);
        QCOMPARE(value("SELECT label FROM domains WHERE domainId=3"), QStringLiteral("5"));
    }

    void getDuplicateDomains_reportsLaterRowsWithReducedNames()
    {
        auto library = open();
        for (const char *name : {"http://www.example.com", "http://example.com", "WWW.EXAMPLE.COM",
                                 "http://example.com/", "https://example.com"})
            library->SQLExecute(QStringLiteral("INSERT INTO domains (domainName) VALUES (?)"), {QString::fromLatin1(name)});
        QList<qint64> ids;
        QStringList names;
        QVERIFY(library->GetDuplicateDomains(ids, names));
        // The first row of a set is the one to keep and is not reported. The names come back
        // shortened but in their own letter case.
        QCOMPARE(ids, (QList<qint64>{2, 3}));
        QCOMPARE(names, (QStringList{"example.com", "EXAMPLE.COM"}));
    }

    void getDuplicateDomains_foldsLetterCaseBeyondASCII()
    {
        auto library = open();
        // The Kelvin sign folds to an ASCII "k", so a name holding it duplicates a plain one.
        for (const QString &name : {QStringLiteral("http://www.\u00e9t\u00e9.example"),
                                    QStringLiteral("HTTP://\u00c9T\u00c9.EXAMPLE"), QStringLiteral("ete.example"),
                                    QStringLiteral("http://www.\u212aey.example"), QStringLiteral("KEY.example")})
            library->SQLExecute(QStringLiteral("INSERT INTO domains (domainName) VALUES (?)"), {name});
        QList<qint64> ids;
        QStringList names;
        QVERIFY(library->GetDuplicateDomains(ids, names));
        // Row 2 repeats row 1 in capitals, accents included, and row 5 repeats row 4. Row 3 has no
        // accents, so it counts as another name.
        QCOMPARE(ids, (QList<qint64>{2, 5}));
        QCOMPARE(names, (QStringList{QStringLiteral("\u00c9T\u00c9.EXAMPLE"), QStringLiteral("KEY.example")}));
    }

    void getDuplicateDomains_keepsTheLowestId_whateverIndexTheQueryWalks()
    {
        auto library = open();
        // An index that covers the query lets SQLite answer it in name order.
        library->SQLExecute(QStringLiteral("CREATE INDEX byName ON domains (domainName, LastUpdated)"));
        // The ids are stored out of order and the index may give yet another order. The row to
        // keep must still be 3, the lowest, and 5 and 7 are reported in order of id.
        library->SQLExecute(QStringLiteral("INSERT INTO domains (domainId, domainName, LastUpdated) VALUES "
                                           "(7, 'http://www.Example.com', '2024-01-07'), (3, 'example.com', '2024-01-03'), "
                                           "(5, 'WWW.EXAMPLE.COM', '2024-01-05')"));
        QList<qint64> ids;
        QStringList names;
        QStringList updated;
        // The third list is optional and runs in step with the other two: the date at one place
        // belongs to the id at the same place.
        QVERIFY(library->GetDuplicateDomains(ids, names, &updated));
        QCOMPARE(ids, (QList<qint64>{5, 7}));
        QCOMPARE(names, (QStringList{"EXAMPLE.COM", "Example.com"}));
        QCOMPARE(updated, (QStringList{"2024-01-05", "2024-01-07"}));
    }

    void lookups()
    {
        auto library = open();
        QCOMPARE(library->GetDomainCount(), 0);
        // Starts with a text so that the test can see it being replaced: an unknown id is a
        // successful read with an empty name.
        QString name = QStringLiteral("before");
        QVERIFY(library->GetDomainNameForId(4, name));
        QCOMPARE(name, QString());
        // The name is bound as a value, so its quote and semicolon are plain characters and must
        // come back unchanged.
        library->SQLExecute(QStringLiteral("INSERT INTO domains (domainId, domainName) VALUES (4, ?)"),
                            {QStringLiteral("http://o'neil.com'; DROP TABLE domains; --")});
        QCOMPARE(library->GetDomainCount(), 1);
        QVERIFY(library->GetDomainNameForId(4, name));
        QCOMPARE(name, QStringLiteral("http://o'neil.com'; DROP TABLE domains; --"));
        bool exists = false;
        QVERIFY(library->DomainNameExists(QStringLiteral("http://o'neil.com'; DROP TABLE domains; --"), exists));
        QVERIFY(exists);
        // The comparison is exact in letter case. The flag is still true from the call before, so
        // the test also shows that it is set back to false.
        QVERIFY(library->DomainNameExists(QStringLiteral("HTTP://O'NEIL.COM'; DROP TABLE DOMAINS; --"), exists));
        QVERIFY(!exists);
    }

    // A read that fails, before its first row or after some, answers that the library could not
    // be read and tells the user why; it never answers "none".
    void reads_thatFail_sayWhy_andAnswerNothing_data()
    {
        QTest::addColumn<bool>("duplicates");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("headline");
        const QString inUse = QStringLiteral("The library could not be read: another program is using it.");
        const QString unreadable = QStringLiteral("The library could not be read: the disk could not be read or written.");
        QTest::newRow("duplicates, another program holds the file") << true << true << inUse;
        QTest::newRow("duplicates, rows end early") << true << false << unreadable;
        QTest::newRow("name, another program holds the file") << false << true << inUse;
        QTest::newRow("name, rows end early") << false << false << unreadable;
    }
    void reads_thatFail_sayWhy_andAnswerNothing()
    {
        QFETCH(bool, duplicates);
        QFETCH(bool, busy);
        QFETCH(QString, headline);
        auto library = open();
        library->SQLExecute("INSERT INTO domains (domainName) VALUES ('http://a.example'), ('http://b.example'), "
                            "('http://www.a.example'), ('http://a.example')");
        QVERIFY(library->CommitDB());
        // Only one of the two is filled, according to the row. An optional lets the obstacle begin
        // after the library is set up and end before the checks.
        std::optional<FailingLibrary::OtherWriter> writer;
        std::optional<FailingLibrary::UnreadableRows> unreadable;
        if (busy)
            writer.emplace(*library);
        else
            // The duplicates fail after a row that is one of them.
            unreadable.emplace(*library, "domains", duplicates ? 3 : 0);
        // Starts as true, so only an answer of false from the call can pass the check below.
        bool answered = true;
        QList<qint64> ids;
        QStringList names;
        QStringList updated;
        bool exists = false;
        if (duplicates)
            answered = library->GetDuplicateDomains(ids, names, &updated);
        else
            answered = library->DomainNameExists(QStringLiteral("http://www.a.example"), exists);
        // Both obstacles are removed before the results are checked, whichever one was in use.
        writer.reset();
        unreadable.reset();
        QVERIFY(!answered);
        QCOMPARE(ids, QList<qint64>());
        QCOMPARE(names, QStringList());
        QCOMPARE(updated, QStringList());
        QVERIFY(!exists);
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.first().message, headline);
        QVERIFY(library->LastErrorCode != 0);
    }

    // A look at the columns that cannot read the library is no answer: SchemeHasField says so,
    // and an update that needed it writes nothing and answers false. One message says why, and a
    // failed look is not remembered as the columns.
    void columnLook_thatCannotRead_answersNothing_data()
    {
        QTest::addColumn<bool>("update");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("headline");
        const QString inUse = QStringLiteral("The library could not be read: another program is using it.");
        const QString disk = QStringLiteral("The library could not be read: the disk could not be read or written.");
        QTest::newRow("UpdateDomain, another program holds the file") << true << true << inUse;
        QTest::newRow("UpdateDomain, the disk cannot be read") << true << false << disk;
        QTest::newRow("SchemeHasField, another program holds the file") << false << true << inUse;
        QTest::newRow("SchemeHasField, the disk cannot be read") << false << false << disk;
    }
    void columnLook_thatCannotRead_answersNothing()
    {
        QFETCH(bool, update);
        QFETCH(bool, busy);
        QFETCH(QString, headline);
        auto library = openWithTwoDomains();
        // Starts as true, so that a failed look has to set it to false and cannot leave an old
        // answer standing.
        bool has = true;
        // The same question is asked twice: once while the library cannot be read and once after
        // it can be again.
        const auto ask = [&] {
            if (update)
                return library->UpdateDomain(displayObject({{"domainId", 1}, {"registrar", QStringLiteral("New")}}));
            return library->SchemeHasField(QStringLiteral("registrar"), has);
        };
        bool answer = true;
        int waits = 0;
        {
            std::optional<FailingLibrary::OtherWriter> writer;
            if (busy)
                writer.emplace(*library);
            else
                FailingLibrary::SetReadablePages(0);
            answer = ask();
            // Lifted before anything else reads, because the checks below need the disk as well.
            // In the busy case no limit was set and this changes nothing.
            FailingLibrary::SetReadablePages(-1);
            // Taken inside the block, while the writer that does the counting still exists.
            waits = writer ? writer->Waits() : 0;
        }
        QVERIFY(!answer);
        // The user waits for the other program once, not once for every look the answer takes.
        QCOMPARE(waits, busy ? 1 : 0);
        QVERIFY(update || !has);
        // The code tells the two causes apart: a file in use gives SQLITE_BUSY, an unreadable disk
        // SQLITE_IOERR.
        QCOMPARE(library->LastErrorCode, busy ? SQLITE_BUSY : SQLITE_IOERR);
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages[0].message, headline);
        QVERIFY(!library->LinksDb->InTransaction());
        QCOMPARE(value("SELECT registrar FROM domains WHERE domainId=1"), QStringLiteral("<null>"));
        // With the obstacle gone the same library must answer properly, which it could not if it
        // had remembered the failed look as an empty set of columns.
        QVERIFY(ask());
        QCOMPARE(value("SELECT registrar FROM domains WHERE domainId=1"), QString(update ? "New" : "<null>"));
        QVERIFY(update || has);
    }

    void groupName_isStoredAsText_notReadAsAColumn()
    {
        auto library = open();
        // The name is chosen to equal a column of the same table, without quotes and then with
        // them. SQLite reads a double-quoted word as a column name where it can, so a name spliced
        // into the statement would copy that column. Bound, both stay plain text.
        library->SQLExecute(QStringLiteral("UPDATE groups SET groupName=? WHERE groupid=1"), {QStringLiteral("groupSql")});
        library->SQLExecute(QStringLiteral("UPDATE groups SET groupName=? WHERE groupid=2"),
                            {QStringLiteral("\"groupSql\"")});
        library->CommitDB();
        QCOMPARE(rows("SELECT groupName FROM groups WHERE groupid<3 ORDER BY groupid"),
                 (QStringList{"groupSql", "\"groupSql\""}));
    }

    void assignPictureToDomain()
    {
        auto library = open();
        library->SQLExecute("INSERT INTO domains (domainId, thumbnail) VALUES (1, 'old')");
        library->CommitDB();
        // An empty picture is ignored: the stored thumbnail is kept, not cleared.
        library->AssignPictureToDomain(QImage(), 1);
        QCOMPARE(value("SELECT thumbnail FROM domains"), QStringLiteral("old"));
        QImage picture(120, 90, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        library->AssignPictureToDomain(picture, 1);
        const QString text = value("SELECT thumbnail FROM domains");
        // The text is stored as base64 in lines of 76 characters. More than one line is required
        // first, since only then must the first one be full.
        const QStringList lines = text.split('\n');
        QVERIFY(lines.size() > 1);
        QCOMPARE(lines.first().size(), 76);
        // Qt's decoder skips the line breaks, so the text need not be joined first.
        QByteArray jpeg = QByteArray::fromBase64(text.toLatin1());
        QBuffer buffer(&jpeg);
        QImageReader reader(&buffer);
        // Asked of the data itself, so it proves that a JPEG was written. The size below shows
        // that the picture was not scaled.
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.read().size(), QSize(120, 90));
    }

    // Each operation that writes answers whether the library took it: held against its commit by
    // another program, it answers false and leaves the file, the open transaction and the custom
    // field tables as they were, with one message.
    void operations_whoseCommitFails_answerFalseAndChangeNothing_data()
    {
        QTest::addColumn<QString>("operation");
        for (const char *name : {"DeleteDomain", "DeleteGroup", "RemoveFromGroup", "AddDomainToGroup",
                                 "AssignPictureToDomain", "UpdateDomain", "SetLabelForId", "CustomFieldCreate",
                                 "CustomFieldRemove", "CustomFieldRename"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void operations_whoseCommitFails_answerFalseAndChangeNothing()
    {
        QFETCH(QString, operation);
        auto library = openWithTwoDomains();
        QString column;
        // Gives CustomFieldRemove and CustomFieldRename a field to act on. It must be done before
        // the reader blocks commits.
        QVERIFY(library->CustomFieldCreate(QStringLiteral("Account"), QString(), column));
        // The global tables as they are before the operation. A change that is rolled back in the
        // file must not stay in them.
        const QStringList headers = MGlobals::ColumnHeaders;
        const QStringList names = MGlobals::DBNames;
        QImage picture(12, 9, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        // One call for each name in the data table. A name missing here would make at() throw, so
        // both lists have to be extended together.
        const std::map<QString, std::function<bool()>> operations = {
            {"DeleteDomain", [&] { return library->DeleteDomain(1, true); }},
            {"DeleteGroup", [&] { return library->DeleteGroup(1); }},
            {"RemoveFromGroup", [&] { return library->RemoveFromGroup(1, 1); }},
            {"AddDomainToGroup", [&] { return library->AddDomainToGroup(1, 2); }},
            {"AssignPictureToDomain", [&] { return library->AssignPictureToDomain(picture, 1); }},
            {"UpdateDomain",
             [&] {
                 return library->UpdateDomain(displayObject({{"domainId", 1}, {"registrar", QStringLiteral("New")}}));
             }},
            {"SetLabelForId", [&] { return library->SetLabelForId(1, 4); }},
            {"CustomFieldCreate",
             [&] { return library->CustomFieldCreate(QStringLiteral("Renewal"), QString(), column); }},
            {"CustomFieldRemove", [&] { return library->CustomFieldRemove(QStringLiteral("Account")); }},
            {"CustomFieldRename",
             [&] { return library->CustomFieldRename(QStringLiteral("Account"), QStringLiteral("Customer")); }},
        };
        // The whole file is compared, so a change in any table is noticed. The check below guards
        // against comparing two empty reads.
        const QByteArray bytes = TestFiles::ReadFile(file());
        QVERIFY(bytes.startsWith("SQLite format 3"));
        // Still holds the name from the creation above. Emptied, it shows whether a failed
        // CustomFieldCreate hands out a column.
        column.clear();
        bool answer = true;
        {
            // The reader lets the statements run and refuses only the commit, the last point at
            // which an operation can fail.
            FailingLibrary::OtherReader reader(*library);
            answer = operations.at(operation)();
        }
        QVERIFY(!answer);
        QCOMPARE(library->LastErrorCode, SQLITE_BUSY);
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages[0].message,
                 QStringLiteral("The library could not be saved: another program is using it."));
        QVERIFY(!library->LinksDb->InTransaction());
        // A commit with nothing pending succeeds. If the refused change were still waiting, it
        // would be written here and the bytes would differ.
        QVERIFY(library->CommitDB());
        QVERIFY(TestFiles::ReadFile(file()) == bytes);
        QCOMPARE(MGlobals::ColumnHeaders, headers);
        QCOMPARE(MGlobals::DBNames, names);
        QCOMPARE(column, QString());
    }

    void readThumbnail_readsWhatIsStoredNowById()
    {
        auto library = open();
        library->SQLExecute(
            "INSERT INTO domains (domainId, thumbnail) VALUES (1, NULL), (2, 'not a picture'), (3, NULL)");
        library->CommitDB();
        QImage picture(120, 90, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        library->AssignPictureToDomain(picture, 3);
        // Only domain 3 has a picture. A NULL, a text that is no picture and an unknown id all
        // give an empty image.
        QCOMPARE(library->ReadThumbnail(3).size(), QSize(120, 90));
        QVERIFY(library->ReadThumbnail(1).isNull());
        QVERIFY(library->ReadThumbnail(2).isNull());
        QVERIFY(library->ReadThumbnail(99).isNull());

        // A picture stored later is the one read, also after the library was closed and opened.
        library->AssignPictureToDomain(picture.scaled(60, 45), 1);
        // The smaller picture shows that the stored one is read each time, not an earlier answer.
        QCOMPARE(library->ReadThumbnail(1).size(), QSize(60, 45));
        library->CloseDB();
        // A closed library answers with an empty image.
        QVERIFY(library->ReadThumbnail(3).isNull());
        // open() runs before the assignment, so the new library is already open when the old one
        // is released.
        library = open();
        QCOMPARE(library->ReadThumbnail(3).size(), QSize(120, 90));

        // Reading leaves the state of the statement before it for the caller to report.
        library->SQLExecute("SELECT noSuchColumn FROM domains");
        // The code of the failed select above. It must be the same after a successful
        // ReadThumbnail, and the one message belongs to that select, not to the read.
        const int code = library->LinksDb->ErrorCode();
        QVERIFY(code != 0);
        QCOMPARE(library->ReadThumbnail(3).size(), QSize(120, 90));
        QCOMPARE(library->LinksDb->ErrorCode(), code);
        QCOMPARE(mPresenter->messages.size(), 1);
    }

    // A name that cannot be read is no answer, never the "" of a domain that is gone.
    void getDomainNameForId_thatFails_isNoAnswer()
    {
        auto library = open();
        library->SQLExecute(QStringLiteral("INSERT INTO domains (domainId, domainName) VALUES (4, 'http://four.example')"));
        QVERIFY(library->CommitDB());
        // Starts with a text, because a failed read has to leave it alone. An unknown id, in
        // contrast, empties it.
        QString name = QStringLiteral("before");
        {
            FailingLibrary::OtherWriter writer(*library);
            QVERIFY(!library->GetDomainNameForId(4, name));
        }
        QCOMPARE(name, QStringLiteral("before"));
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.first().message,
                 QStringLiteral("The library could not be read: another program is using it."));
    }

    // A thumbnail that cannot be read is no answer, not "none". A tile asks on every paint, so it
    // is logged once for as long as the reads fail, and never shown.
    void readThumbnailText_thatFails_isNoAnswerLoggedOnce()
    {
        auto library = open();
        library->SQLExecute(QStringLiteral("INSERT INTO domains (domainId, thumbnail) VALUES (1, 'text'), (2, NULL)"));
        QVERIFY(library->CommitDB());
        LogCapture log;
        // Counts the lines that report a failed read. The other lines of the log do not matter
        // here.
        const auto logged = [&log] { return log.lines().filter(QStringLiteral("The library could not be read")).size(); };
        {
            // Two reads fail, for different domains, and yet only one line is logged: the count is
            // for the spell of failures, not for each domain.
            FailingLibrary::OtherWriter writer(*library);
            QCOMPARE(library->ReadThumbnailText(1), std::nullopt);
            QCOMPARE(library->ReadThumbnailText(2), std::nullopt);
        }
        QCOMPARE(logged(), 1);
        QCOMPARE(library->ReadThumbnailText(1), std::optional<QByteArray>("text"));
        // A NULL thumbnail and an unknown domain both give an empty value. That is an answer,
        // unlike the nullopt of a failed read.
        QCOMPARE(library->ReadThumbnailText(2), std::optional<QByteArray>(QByteArray()));
        QCOMPARE(library->ReadThumbnailText(99), std::optional<QByteArray>(QByteArray()));
        // Failing again after reads that went well is logged again.
        {
            // The good reads above ended the first spell of failures, so this one is new and
            // brings the count to 2.
            FailingLibrary::OtherWriter writer(*library);
            QCOMPARE(library->ReadThumbnailText(1), std::nullopt);
        }
        QCOMPARE(logged(), 2);
        QVERIFY(mPresenter->messages.isEmpty());
    }

    // Custom fields -----------------------------------------------------------------------------------------

    void customFields_createNumbersFromZero()
    {
        auto library = open();
        QString column;
        QVERIFY(library->CustomFieldCreate(QStringLiteral("Account"), QString(), column));
        QCOMPARE(column, QStringLiteral("ckcustomfield0"));
        QVERIFY(library->CustomFieldCreate(QStringLiteral("Renewal's note"), QString(), column));
        QCOMPARE(column, QStringLiteral("ckcustomfield1"));
        // None of the built-in columns begins with "ck", so the pattern finds custom fields alone.
        QCOMPARE(rows("SELECT name, type FROM pragma_table_info('domains') WHERE name LIKE 'ck%'"),
                 (QStringList{"ckcustomfield0|varchar", "ckcustomfield1|varchar"}));
        // The built-in headings were not loaded in this test, so the lists hold just the two new
        // fields.
        QCOMPARE(MGlobals::ColumnHeaders, (QStringList{"Account", "Renewal's note"}));
        QCOMPARE(MGlobals::DBNames, (QStringList{"ckcustomfield0", "ckcustomfield1"}));
        QVERIFY(!library->LinksDb->InTransaction());
    }

    void customFields_retiredColumnIsReused_emptied()
    {
        auto library = open();
        library->SQLExecute("INSERT INTO domains (domainId) VALUES (1)");
        QString column;
        library->CustomFieldCreate(QStringLiteral("A"), QString(), column);
        library->CustomFieldCreate(QStringLiteral("B"), QString(), column);
        library->SQLExecute("UPDATE domains SET ckcustomfield0='secret'");
        // Given in lower case although the field is "A": the heading is matched without regard to
        // letter case.
        QVERIFY(library->CustomFieldRemove(QStringLiteral("a")));
        QCOMPARE(MGlobals::ColumnHeaders, QStringList{"B"});
        // An empty text, not NULL, which would read as "<null>". The old contents must be gone
        // before another field gets the column.
        QCOMPARE(value("SELECT ckcustomfield0 FROM domains"), QString());
        // Takes over the retired column 0. With no retired column left, D gets a new one, and its
        // number 2 follows the highest in use.
        QVERIFY(library->CustomFieldCreate(QStringLiteral("C"), QString(), column));
        QCOMPARE(column, QStringLiteral("ckcustomfield0"));
        QVERIFY(library->CustomFieldCreate(QStringLiteral("D"), QString(), column));
        QCOMPARE(column, QStringLiteral("ckcustomfield2"));
        // C took over the row of A in the file and so comes first there. The lists in memory add
        // it at the end, behind B, so the two orders differ.
        QCOMPARE(rows("SELECT ColumnHeader, DBName, active FROM customFields ORDER BY _rowid"),
                 (QStringList{"C|ckcustomfield0|1", "B|ckcustomfield1|1", "D|ckcustomfield2|1"}));
        QCOMPARE(MGlobals::DBNames, (QStringList{"ckcustomfield1", "ckcustomfield0", "ckcustomfield2"}));
    }

    void customFields_rename_data()
    {
        QTest::addColumn<QString>("newHeading");
        QTest::addColumn<bool>("renamed");
        // "Old" belongs to a field no longer in use and still blocks the name. The field's own
        // heading is refused too unless the letter case changes.
        QTest::newRow("retired heading") << "Old" << false;
        QTest::newRow("own heading") << "Account" << false;
        QTest::newRow("other letter case") << "ACCOUNT" << true;
        QTest::newRow("quote") << "Owner's \"code\"" << true;
    }
    void customFields_rename()
    {
        QFETCH(QString, newHeading);
        QFETCH(bool, renamed);
        auto library = openFixture(QStringLiteral("library-custom-fields.sql"));
        // Loads the two active fields. The built-in headings are not set, so "Account" is the
        // first entry.
        library->CustomFieldsLoad();
        QCOMPARE(library->CustomFieldRename(QStringLiteral("Account"), newHeading), renamed);
        // The heading in memory and the one in the file must agree whether the renaming was done
        // or refused.
        QCOMPARE(MGlobals::ColumnHeaders.first(), renamed ? newHeading : QStringLiteral("Account"));
        QCOMPARE(value("SELECT ColumnHeader FROM customFields WHERE DBName='ckcustomfield0'"),
                 renamed ? newHeading : QStringLiteral("Account"));
        if (!renamed) {
            QCOMPARE(mPresenter->messages.size(), 1);
            QCOMPARE(mPresenter->messages[0].message, QStringLiteral("A custom field with this name already exists."));
        }
    }

    void customFields_quotedHeading_isRetiredLikeAnyOther()
    {
        auto library = openFixture(QStringLiteral("library-custom-fields.sql"));
        library->CustomFieldsLoad();
        // The apostrophe in the heading must not upset the statement. The field is marked inactive
        // and its row stays.
        QVERIFY(library->CustomFieldRemove(QStringLiteral("Renewal's note")));
        QCOMPARE(value("SELECT active FROM customFields WHERE DBName='ckcustomfield2'"), QStringLiteral("0"));
        QCOMPARE(MGlobals::ColumnHeaders, QStringList{"Account"});
    }

    void customFields_removeRefusesWhatIsNotACustomField_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::newRow("unknown") << "Expiry";
        // A heading that exists but is not a custom field. It must be refused like an unknown one,
        // or its built-in column would be emptied.
        QTest::newRow("built-in column") << "Notes";
    }
    void customFields_removeRefusesWhatIsNotACustomField()
    {
        QFETCH(QString, heading);
        auto library = open();
        library->SQLExecute("INSERT INTO domains (Notes) VALUES ('keep')");
        MGlobals::SetColumnHeaders();
        QVERIFY(!library->CustomFieldRemove(heading));
        QCOMPARE(mPresenter->beeps, 1);
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages[0].message, QStringLiteral("Fatal error."));
        QCOMPARE(mPresenter->messages[0].explanation, QStringLiteral("Trying to delete a column that does not exist"));
        // The lists still hold the 29 built-in columns, so nothing was taken out before the
        // refusal.
        QCOMPARE(MGlobals::ColumnHeaders.size(), 29);
        QCOMPARE(MGlobals::DBNames.size(), 29);
        // Commits the insert from the start of the test, and would also write any change left
        // behind by the refused removal.
        library->CommitDB();
        QCOMPARE(value("SELECT Notes FROM domains"), QStringLiteral("keep"));
    }

    void customFields_hostileColumnNameInTheFile_isNeverUsed()
    {
        auto library = open();
        // One row is inactive and names no column at all; the other is active but names a built-in
        // one. Only names of the form ckcustomfield with a number may be used.
        LibraryFixture::run(file(), "INSERT INTO customFields (ColumnHeader, DBName, active) "
                                    "VALUES ('Bad', 'x=1; DROP TABLE domains; --', 0);"
                                    "INSERT INTO customFields (ColumnHeader, DBName, active) "
                                    "VALUES ('Bad2', 'domainName', 1);");
        library->CustomFieldsLoad();
        QVERIFY(MGlobals::ColumnHeaders.isEmpty());
        QString column;
        QVERIFY(library->CustomFieldCreate(QStringLiteral("Fresh"), QString(), column));
        // The unusable inactive row is not taken over as a retired column. With two rows already
        // in the table, the new column gets the number 2.
        QCOMPARE(column, QStringLiteral("ckcustomfield2"));
        QCOMPARE(value("SELECT count(*) FROM sqlite_master WHERE name='domains'"), QStringLiteral("1"));
    }

    // A load that cannot read every active field takes in none of them: the column tables keep
    // what they held and the user is told. The operations on the fields load them again before
    // they act, so they never act on part of them.
    void customFieldsLoad_thatCannotReadEveryRow_takesNone_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("headline");
        QTest::newRow("another program holds the file")
            << true << QStringLiteral("The library could not be read: another program is using it.");
        QTest::newRow("rows end after the first")
            << false << QStringLiteral("The library could not be read: the disk could not be read or written.");
    }
    void customFieldsLoad_thatCannotReadEveryRow_takesNone()
    {
        QFETCH(bool, busy);
        QFETCH(QString, headline);
        auto library = openFixture(QStringLiteral("library-custom-fields.sql"));
        // Fills in the built-in columns first, so the test can see that a failed load neither
        // empties the lists nor adds to them.
        MGlobals::SetColumnHeaders();
        const QStringList headers = MGlobals::ColumnHeaders;
        const QStringList names = MGlobals::DBNames;
        const QStringList stored = rows("SELECT * FROM customFields");
        {
            std::optional<FailingLibrary::OtherWriter> writer;
            std::optional<FailingLibrary::UnreadableRows> unreadable;
            // The failure comes either before the first row or after one of the fields has been
            // read. That one field must not appear in the lists either.
            if (busy)
                writer.emplace(*library);
            else
                unreadable.emplace(*library, "customFields", 1);
            library->CustomFieldsLoad();
            QCOMPARE(MGlobals::ColumnHeaders, headers);
            QCOMPARE(MGlobals::DBNames, names);
            QCOMPARE(mPresenter->messages.size(), 1);
            QCOMPARE(mPresenter->messages[0].message, headline);
            QVERIFY(library->LastErrorCode != 0);
            // Still unreadable: nothing is created on a partial set.
            QString column;
            // CustomFieldCreate loads the fields again before it acts. That load fails too, so
            // nothing is created and a second message is shown.
            QVERIFY(!library->CustomFieldCreate(QStringLiteral("Fresh"), QString(), column));
            QCOMPARE(MGlobals::ColumnHeaders, headers);
            QCOMPARE(mPresenter->messages.size(), 2);
        }
        QCOMPARE(rows("SELECT * FROM customFields"), stored);
        QVERIFY(!library->LinksDb->InTransaction());
        QString column;
        // With the obstacle gone, the same call loads the two active fields and then adds its own,
        // so three entries follow the built-in ones.
        QVERIFY(library->CustomFieldCreate(QStringLiteral("Fresh"), QString(), column));
        // The retired column 1 is used again, which is only possible because the whole
        // customFields table could be read.
        QCOMPARE(column, QStringLiteral("ckcustomfield1"));
        QCOMPARE(MGlobals::ColumnHeaders.mid(headers.size()), (QStringList{"Account", "Renewal's note", "Fresh"}));
        QCOMPARE(MGlobals::DBNames.mid(names.size()),
                 (QStringList{"ckcustomfield0", "ckcustomfield2", "ckcustomfield1"}));
    }

    // The one library -----------------------------------------------------------------------------------------

    void myDB_releasedAtTheEnd_writesTheVersion()
    {
        // The library that the program shares is held in a global pointer. The test fills it and
        // must empty it again, as it would otherwise outlive the scratch folder.
        DBGlobals::MyDB = std::make_shared<DomainLibrary>();
        DBGlobals::MyDB->NewDB(kFile, FolderItem(mDir->path()));
        DBGlobals::MyDB->CloseDB();
        // Closing does not write the version. That happens when the last reference is released,
        // even though the file was closed before.
        QCOMPARE(value("SELECT count(*) FROM options"), QStringLiteral("0"));
        DBGlobals::MyDB.reset();
        QCOMPARE(rows("SELECT key, keyvalue FROM options"), QStringList{"version|2.0"});
    }
};

// Runs the tests with a QCoreApplication, so no display is needed; the messages go to the
// FakePresenter.
QTEST_GUILESS_MAIN(TestDomainLibrary)
#include "TestDomainLibrary.moc"
