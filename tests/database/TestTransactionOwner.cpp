// One owner per transaction: while an operation owns the library's transaction, nobody else
// changes the file, begins, commits, rolls back or closes it; such a try is refused without
// touching anything, logged with what was refused and answered with kNotTheOwner, and the owner's
// own work is stored or undone as it decides. Reads stay open to everyone.

#include "LibraryFixture.h"
#include "FailingLibrary.h"
#include "FakePresenter.h"
#include "LogCapture.h"

#include "database/TransactionOwner.h"
#include "database/cDB.h"

#include <QTemporaryDir>
#include <QtTest>

#include <optional>
#include <thread>

namespace {

const QString kOwner = QStringLiteral("the test import");
const QString kRefusedHeadline =
    QStringLiteral("The library could not be saved: another change is still being made to it.");

// A library of one table t.
class SmallLibrary : public cDB {
protected:
    void CreateTables() override { LinksDb->SQLExecute(QStringLiteral("CREATE TABLE t (a integer)")); }
};

} // namespace

class TestTransactionOwner : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<FakePresenter> mPresenter;
    std::unique_ptr<SmallLibrary> mLibrary;

    QString file() const { return mDir->filePath(QStringLiteral("t.db")); }
    // What the file holds, read apart from the library's connection.
    QString stored() const
    {
        return LibraryFixture::rows(file(), QStringLiteral("SELECT a FROM t ORDER BY a")).join(',');
    }

    // Another operation's try, as the events of the owner's run would make it.
    void tryAsAnother(const QString &what)
    {
        cDB &library = *mLibrary;
        if (what == QLatin1String("change"))
            library.SQLExecute(QStringLiteral("INSERT INTO t VALUES (9)"));
        else if (what == QLatin1String("begin"))
            library.BeginTransaction();
        else if (what == QLatin1String("commit"))
            QVERIFY(!library.CommitDB());
        else if (what == QLatin1String("rollback"))
            library.RollBackDB();
        else if (what == QLatin1String("close"))
            library.CloseDB();
        else if (what == QLatin1String("insert"))
            library.InsertRecord(QStringLiteral("t"), [] {
                DatabaseRecord record;
                record.Column(QStringLiteral("a"), 9);
                return record;
            }());
    }

private slots:
    void initTestCase() { FailingLibrary::InstallDiskLayer(); }
    void init()
    {
        mDir = std::make_unique<QTemporaryDir>(LibraryFixture::scratchTemplate());
        mPresenter = std::make_unique<FakePresenter>();
        mLibrary = std::make_unique<SmallLibrary>();
        mLibrary->NewDB(QStringLiteral("t.db"), FolderItem(mDir->path()));
        mLibrary->SQLExecute(QStringLiteral("INSERT INTO t VALUES (1)"));
        QVERIFY(mLibrary->CommitDB());
    }
    void cleanup()
    {
        mLibrary.reset();
        mPresenter.reset();
        mDir.reset();
    }

    // The owner has made a change and lets events run; another operation tries its hand: it is
    // refused without touching the file or the owner's transaction, logged and answered so; the
    // owner's work is then committed, or rolled back, whole.
    void another_whileTheOwnerIsAway_isRefusedAndTheOwnersWorkStaysItsOwn_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<bool>("ownerCommits");
        for (const bool commits : {true, false}) {
            const char *end = commits ? "owner commits" : "owner rolls back";
            QTest::addRow("change, %s", end) << "change" << "INSERT INTO t VALUES (9)" << commits;
            QTest::addRow("insert, %s", end) << "insert" << "INSERT INTO \"t\"" << commits;
            QTest::addRow("BEGIN, %s", end) << "begin" << "BEGIN Transaction" << commits;
            QTest::addRow("commit, %s", end) << "commit" << "COMMIT" << commits;
            QTest::addRow("rollback, %s", end) << "rollback" << "ROLLBACK" << commits;
            QTest::addRow("close, %s", end) << "close" << "closing the library" << commits;
        }
    }
    void another_whileTheOwnerIsAway_isRefusedAndTheOwnersWorkStaysItsOwn()
    {
        QFETCH(QString, what);
        QFETCH(QString, logged);
        QFETCH(bool, ownerCommits);
        TransactionOwner owner(*mLibrary, kOwner, TransactionOwner::Start::Away);
        QVERIFY(owner.Owns());
        {
            const TransactionOwner::Acting acting(&owner);
            mLibrary->SQLExecute(QStringLiteral("INSERT INTO t VALUES (2)"));
            QCOMPARE(mLibrary->LastErrorCode, 0);
        }

        LogCapture log;
        tryAsAnother(what);
        QCOMPARE(mLibrary->LastErrorCode, SQLiteDatabase::kNotTheOwner);
        const QString refused = QStringLiteral("Refused while the test import owns the library's transaction: ");
        QVERIFY2(log.contains(refused + logged), qPrintable(log.lines().join('\n')));
        QVERIFY(mLibrary->LinksDb->IsConnected());
        QVERIFY(mLibrary->LinksDb->InTransaction());
        QVERIFY(!mLibrary->LinksDb->TransactionFailed());
        QCOMPARE(stored(), QStringLiteral("1"));
        // Told once, whatever the other operation tried after its first refusal.
        const int told = int(std::count_if(mPresenter->messages.cbegin(), mPresenter->messages.cend(),
                                           [](const Presenter::Message &m) { return m.message == kRefusedHeadline; }));
        QCOMPARE(told, what == QLatin1String("rollback") ? 0 : 1);

        {
            const TransactionOwner::Acting acting(&owner);
            if (ownerCommits)
                QVERIFY(mLibrary->CommitDB());
            else
                mLibrary->RollBackDB();
        }
        QCOMPARE(stored(), ownerCommits ? QStringLiteral("1,2") : QStringLiteral("1"));
        QVERIFY(!mLibrary->LinksDb->InTransaction());
    }

    // Reads are everyone's while the owner's transaction is open: they see the library as the
    // connection does, the owner's pending rows included.
    void reads_whileTheOwnerIsAway_areAnswered()
    {
        TransactionOwner owner(*mLibrary, kOwner, TransactionOwner::Start::Away);
        {
            const TransactionOwner::Acting acting(&owner);
            mLibrary->SQLExecute(QStringLiteral("INSERT INTO t VALUES (2)"));
        }
        RecordSetRef rows = mLibrary->SQLSelect(QStringLiteral("SELECT count(*) FROM t"));
        QCOMPARE(mLibrary->LastErrorCode, 0);
        QVERIFY(rows && !rows->AtEnd());
        QCOMPARE(rows->Int64Field(1), 2);
        rows.reset();
        QCOMPARE(mLibrary->LinksDb->PeekValueKept(QStringLiteral("SELECT a FROM t WHERE a=?"), {2}), QByteArray("2"));
        QVERIFY(mPresenter->messages.isEmpty());
    }

    // While the library tells one of the owner's failures, what the message's events run is not
    // the owner's: it cannot end the failed transaction, and the owner's commit still answers
    // that nothing was stored.
    void owner_whileItsFailureIsTold_isNotActedFor()
    {
        TransactionOwner owner(*mLibrary, kOwner);
        mLibrary->SQLExecute(QStringLiteral("INSERT INTO t VALUES (2)"));
        bool committedMeanwhile = true;
        mPresenter->onShow = [&](const Presenter::Message &) {
            mPresenter->onShow = nullptr;
            committedMeanwhile = mLibrary->CommitDB();
            mLibrary->SQLExecute(QStringLiteral("INSERT INTO t VALUES (9)"));
        };
        mLibrary->SQLExecute(QStringLiteral("INSERT INTO missing VALUES (3)"));
        QVERIFY(!committedMeanwhile);
        QVERIFY(mLibrary->LinksDb->TransactionFailed());
        QVERIFY(!mLibrary->CommitDB());
        QCOMPARE(stored(), QStringLiteral("1"));
    }

    // An owner that goes with its transaction open leaves nothing of it: rolled back, and said.
    void owner_goingWithItsTransactionOpen_rollsItBack()
    {
        LogCapture log;
        {
            TransactionOwner owner(*mLibrary, kOwner);
            mLibrary->SQLExecute(QStringLiteral("INSERT INTO t VALUES (2)"));
        }
        QVERIFY(!mLibrary->LinksDb->InTransaction());
        QVERIFY(log.contains(QStringLiteral("the test import ended with its transaction open; it is rolled back.")));
        mLibrary->SQLExecute(QStringLiteral("INSERT INTO t VALUES (3)"));
        QVERIFY(mLibrary->CommitDB());
        QCOMPARE(stored(), QStringLiteral("1,3"));
    }

    // A second owner while the first is away is refused and its changes with it; one taken while
    // the owner acts is the owner's own work.
    void secondOwner_joinsOnlyTheActingOwner()
    {
        TransactionOwner owner(*mLibrary, kOwner, TransactionOwner::Start::Away);
        {
            LogCapture log;
            TransactionOwner other(*mLibrary, QStringLiteral("the other batch"));
            QVERIFY(!other.Owns());
            QVERIFY(log.contains(QStringLiteral("the other batch could not take the library: the test import holds its "
                                                "transaction.")));
            mLibrary->SQLExecute(QStringLiteral("INSERT INTO t VALUES (9)"));
            QCOMPARE(mLibrary->LastErrorCode, SQLiteDatabase::kNotTheOwner);
        }
        {
            const TransactionOwner::Acting acting(&owner);
            const TransactionOwner inner(*mLibrary, QStringLiteral("a step of the import"));
            QVERIFY(inner.Owns());
            mLibrary->SQLExecute(QStringLiteral("INSERT INTO t VALUES (2)"));
            QVERIFY(mLibrary->CommitDB());
        }
        QCOMPARE(stored(), QStringLiteral("1,2"));
    }

    // The owner acts on its own thread only: a change from a worker thread meanwhile is refused.
    void anotherThread_whileTheOwnerActs_isRefused()
    {
        const TransactionOwner owner(*mLibrary, kOwner);
        int code = 0;
        std::thread worker([&] {
            mLibrary->LinksDb->SQLExecute(QStringLiteral("INSERT INTO t VALUES (9)"));
            code = mLibrary->LinksDb->ErrorCode();
        });
        worker.join();
        QCOMPARE(code, SQLiteDatabase::kNotTheOwner);
        QVERIFY(!mLibrary->LinksDb->InTransaction());
    }

    // While an owner waits (a question of its own shows), the user refuses several things in
    // turn: each operation's refused change is told, the rollback or commit that ends it is not,
    // and no refusal goes untold because another came before it.
    void refusals_ofOneOperationAfterAnother_areEachTold()
    {
        TransactionOwner owner(*mLibrary, kOwner, TransactionOwner::Start::Away);
        const auto told = [this] {
            return int(std::count_if(mPresenter->messages.cbegin(), mPresenter->messages.cend(),
                                     [](const Presenter::Message &m) { return m.message == kRefusedHeadline; }));
        };
        for (int operation = 1; operation <= 3; ++operation) {
            mLibrary->SQLExecute(QStringLiteral("INSERT INTO t VALUES (9)"));
            QCOMPARE(mLibrary->LastErrorCode, SQLiteDatabase::kNotTheOwner);
            QCOMPARE(told(), operation);
            if (operation == 2)
                QVERIFY(!mLibrary->CommitDB());
            else
                mLibrary->RollBackDB();
            QCOMPARE(told(), operation);
        }
        // A commit with no refused change of its own before it is a refusal of its own.
        QVERIFY(!mLibrary->CommitDB());
        QCOMPARE(told(), 4);
        QCOMPARE(stored(), QStringLiteral("1"));
    }

    // What makes a write arriving now wait for someone else, and the call that says the library
    // is free again: never while it is held, once when it is no longer.
    void transactionHeld_untilFree_thenWhenFreeAnswersOnce_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::newRow("an owner") << "owner";
        QTest::newRow("a failure told") << "telling";
        QTest::newRow("changes pending") << "pending";
        QTest::newRow("a failed transaction") << "failed";
        QTest::newRow("a read under a stop check") << "stop check";
    }
    void transactionHeld_untilFree_thenWhenFreeAnswersOnce()
    {
        QFETCH(QString, holder);
        cDB &library = *mLibrary;
        QVERIFY(!library.TransactionHeld());
        int freed = 0;
        std::optional<TransactionOwner> owner;
        std::optional<SQLiteDatabase::Telling> telling;
        std::optional<cDB::StopCheck> check;
        if (holder == QLatin1String("owner")) {
            owner.emplace(library, kOwner, TransactionOwner::Start::Away);
        } else if (holder == QLatin1String("telling")) {
            telling.emplace(*library.LinksDb);
        } else if (holder == QLatin1String("pending")) {
            library.SQLExecute(QStringLiteral("INSERT INTO t VALUES (2)"));
        } else if (holder == QLatin1String("failed")) {
            library.inHibitMsgBox = true;
            library.SQLExecute(QStringLiteral("INSERT INTO t VALUES (2)"));
            library.SQLExecute(QStringLiteral("INSERT INTO missing VALUES (3)"));
            library.inHibitMsgBox = false;
            QVERIFY(library.LinksDb->TransactionFailed());
        } else {
            check.emplace(library, [] { return false; });
        }
        QVERIFY(library.TransactionHeld());
        library.WhenFree([&freed] { ++freed; });
        // Reads leave it held.
        QVERIFY(library.SQLSelect(QStringLiteral("SELECT a FROM t")));
        QCoreApplication::processEvents();
        QCOMPARE(freed, 0);

        owner.reset();
        telling.reset();
        check.reset();
        if (holder == QLatin1String("pending"))
            QVERIFY(library.CommitDB());
        else if (holder == QLatin1String("failed"))
            library.RollBackDB();
        QVERIFY(!library.TransactionHeld());
        // Called from the event loop, never from inside the call that freed the library.
        QCOMPARE(freed, 0);
        QTRY_COMPARE(freed, 1);
        QCoreApplication::processEvents();
        QCOMPARE(freed, 1);
        // Asked while free, it answers soon all the same.
        library.WhenFree([&freed] { ++freed; });
        QTRY_COMPARE(freed, 2);
    }
};

QTEST_GUILESS_MAIN(TestTransactionOwner)
#include "TestTransactionOwner.moc"
