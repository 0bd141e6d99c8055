#include "database/DomainLibrary.h"
#include "domaininfo/KeyChainManager.h"
#include "platform/FolderItem.h"

#include "FailingLibrary.h"
#include "FakePresenter.h"

#include <QTemporaryDir>
#include <QtTest>

// A fresh library in a scratch folder whose domains hold the given rows, as an older library kept
// its passwords in them; the presenter records any message.
struct OlderLibrary {
    FakePresenter presenter;
    QTemporaryDir dir;
    DomainLibrary library;
    OlderLibrary(const QString &rows, const QVariantList &values)
    {
        library.NewDB("Sitemarq Database", FolderItem(dir.path()));
        library.SQLExecute("INSERT INTO domains (domainId, domainName, FTPServer, FTPLogin, FTPPassword) VALUES " + rows,
                           values);
        library.CommitDB();
    }
};

// Runs against the Secret Service of the test keyring: every server name here is the test's own
// and is removed again, so runs do not see each other's items.
class TestKeyChainManager : public QObject {
    Q_OBJECT

    QStringList mUsed;
    QString server(const QString &name)
    {
        const QString full = name + QStringLiteral(".sitemarq-test.invalid");
        mUsed << full;
        return full;
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationVersion("2.0");
        QString error;
        KeyChainManager::GetPasswordForFTPServer("probe.sitemarq-test.invalid", {}, &error);
        if (!error.isEmpty())
            QFAIL(qPrintable("No Secret Service: run the tests under scripts/with-keyring.sh (" + error + ")"));
        FailingLibrary::InstallDiskLayer();
    }
    void cleanup()
    {
        FailingLibrary::SetReadablePages(-1);
        for (const QString &name : std::as_const(mUsed)) {
            for (const char *login : {"", "anna", "bert", "carl"}) {
                KeyChainManager::RemoveFTPPassword(name, QString::fromLatin1(login));
                KeyChainManager::RemovePasswordOfDomain(name, QString(), QString::fromLatin1(login));
            }
        }
        mUsed.clear();
    }

    // A domain without an FTP server keeps its password under its own name, which no server's
    // look-up finds, and a server's item is never taken for a domain's.
    void domainWithoutServer_keepsItsOwnItem()
    {
        const QString name = server("http://no-server");
        QVERIFY(KeyChainManager::StorePasswordOfDomain(name, QString(), "anna", "by-domain"));
        QCOMPARE(KeyChainManager::GetPasswordOfDomain(name, QString(), "anna"), QString("by-domain"));
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer(name, "anna"), QString());
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer(name, QString()), QString());
        QCOMPARE(KeyChainManager::GetPasswordOfDomain(name, QString(), "bert"), QString());

        QVERIFY(KeyChainManager::StoreFTPPassword(name, "anna", "by-server"));
        QCOMPARE(KeyChainManager::GetPasswordOfDomain(name, QString(), "anna"), QString("by-domain"));
        QCOMPARE(KeyChainManager::GetPasswordOfDomain(name, name, "anna"), QString("by-server"));

        QVERIFY(KeyChainManager::RemovePasswordOfDomain(name, QString(), "anna"));
        QCOMPARE(KeyChainManager::GetPasswordOfDomain(name, QString(), "anna"), QString());
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer(name, "anna"), QString("by-server"));
    }

    void store_readBack_replace()
    {
        const QString host = server("ftp.one");
        QString error;
        QVERIFY(KeyChainManager::StoreFTPPassword(host, "anna", "s3cret 'quoted'", &error));
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer(host, "anna"), QString("s3cret 'quoted'"));
        QVERIFY(KeyChainManager::StoreFTPPassword(host, "anna", "s3cret 'quoted'"));
        QVERIFY(KeyChainManager::StoreFTPPassword(host, "anna", "newer"));
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer(host, "anna"), QString("newer"));
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer(host, QString()), QString());
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer(server("ftp.unknown"), "anna"), QString());
    }

    void twoLoginsOnOneServer_keepTwoPasswords()
    {
        const QString host = server("ftp.shared");
        QVERIFY(KeyChainManager::StoreFTPPassword(host, "anna", "for-anna"));
        QVERIFY(KeyChainManager::StoreFTPPassword(host, "bert", "for-bert"));
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer(host, "anna"), QString("for-anna"));
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer(host, "bert"), QString("for-bert"));
        QVERIFY(KeyChainManager::StoreFTPPassword(host, "bert", "bert-2"));
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer(host, "anna"), QString("for-anna"));
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer(host, QString()), QString());
    }

    // No login is a login of its own: the server's item of another login is never read for it,
    // whichever of the two the keyring holds first.
    void emptyLogin_readsOnlyTheItemWithoutALogin_data()
    {
        QTest::addColumn<bool>("loginFirst");
        QTest::newRow("the login's item stored first") << true;
        QTest::newRow("the item without a login stored first") << false;
    }
    void emptyLogin_readsOnlyTheItemWithoutALogin()
    {
        QFETCH(bool, loginFirst);
        const QString host = server("ftp.x");
        const auto storeLogin = [&] { QVERIFY(KeyChainManager::StoreFTPPassword(host, "carl", "pwC")); };
        const auto storeNoLogin = [&] { QVERIFY(KeyChainManager::StoreFTPPassword(host, QString(), "pwB")); };
        if (loginFirst) {
            storeLogin();
            QCOMPARE(KeyChainManager::GetPasswordForFTPServer(host, QString()), QString());
            storeNoLogin();
        } else {
            storeNoLogin();
            storeLogin();
        }
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer(host, QString()), QString("pwB"));
        QCOMPARE(KeyChainManager::GetPasswordOfDomain("http://b.example", host, QString()), QString("pwB"));
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer(host, "carl"), QString("pwC"));
    }

    void serverIsTakenExactlyAsTyped()
    {
        const QString host = server(" ftp.blank");
        QVERIFY(KeyChainManager::StoreFTPPassword(host, "anna", "with-blank"));
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer(host.trimmed(), "anna"), QString());
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer(host, "anna"), QString("with-blank"));
    }

    void emptyPasswordChangesNothing_noServerIsRefused()
    {
        const QString host = server("ftp.keep");
        QVERIFY(KeyChainManager::StoreFTPPassword(host, "anna", "kept"));
        QVERIFY(KeyChainManager::StoreFTPPassword(host, "anna", QString()));
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer(host, "anna"), QString("kept"));
        QString error;
        QVERIFY(!KeyChainManager::StoreFTPPassword(QString(), "anna", "nowhere", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!error.contains("nowhere"));
    }

    void moveLibraryPasswords_blanksOnlyWhatIsSafe()
    {
        const QString moved = server("ftp.moved");
        const QString held = server("ftp.held");
        const QString noServer = server("http://b");
        QVERIFY(KeyChainManager::StoreFTPPassword(held, "carl", "keyring-wins"));
        OlderLibrary older("(1, 'http://a.com', ?, 'anna', 'old-a'), (2, ?, '', 'bert', 'no-server'), "
                           "(3, 'http://c.com', ?, 'carl', 'old-c'), (4, 'http://d.com', ?, 'anna', NULL)",
                           {moved, noServer, held, moved});
        DomainLibrary &library = older.library;

        const KeyChainManager::MoveReport report = KeyChainManager::MoveLibraryPasswords(library);
        QCOMPARE(report.moved, 3);
        QCOMPARE(report.left, 0);
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer(moved, "anna"), QString("old-a"));
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer(held, "carl"), QString("keyring-wins"));
        // A domain without a server keeps its password under its name.
        QCOMPARE(KeyChainManager::GetPasswordOfDomain(noServer, QString(), "bert"), QString("no-server"));
        RecordSetRef rows = library.SQLSelect("SELECT domainId, FTPPassword FROM domains ORDER BY domainId");
        QStringList stored;
        for (; rows && !rows->AtEnd(); rows->MoveNext())
            stored << rows->IdxField(1) + "=" + rows->IdxField(2);
        QCOMPARE(stored, (QStringList{"1=", "2=", "3=", "4="}));
        QVERIFY(older.presenter.messages.isEmpty());

        // Once moved, nothing is left to move.
        QCOMPARE(KeyChainManager::MoveLibraryPasswords(library).moved, 0);
    }

    // A row without a login is moved under exactly that: another login's item on the same server
    // does not count as its password being held.
    void moveLibraryPasswords_withoutALogin_isNotTakenForAnotherLogins()
    {
        const QString host = server("ftp.nologin");
        QVERIFY(KeyChainManager::StoreFTPPassword(host, "bert", "bert-own"));
        OlderLibrary older("(1, 'http://a.com', ?, '', 'no-login')", {host});
        DomainLibrary &library = older.library;

        const KeyChainManager::MoveReport report = KeyChainManager::MoveLibraryPasswords(library);
        QCOMPARE(report.moved, 1);
        QCOMPARE(report.left, 0);
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer(host, "bert"), QString("bert-own"));
        // Found again without a login, beside the other login's item.
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer(host, QString()), QString("no-login"));
        QCOMPARE(library.SQLSelect("SELECT FTPPassword FROM domains")->IdxField(1), QString());
    }

    void moveLibraryPasswords_whoseCommitFails_countsThemAsLeftAndSaysWhy()
    {
        const QString host = server("ftp.unstored");
        OlderLibrary older("(1, 'http://a.com', ?, 'anna', 'old-a')", {host});
        DomainLibrary &library = older.library;

        KeyChainManager::MoveReport report;
        {
            FailingLibrary::OtherReader reader(library);
            report = KeyChainManager::MoveLibraryPasswords(library);
        }
        QCOMPARE(report.moved, 0);
        QCOMPARE(report.left, 1);
        QCOMPARE(report.error, QString("The library could not be saved: another program is using it."));
        // The caller tells the user, once.
        QVERIFY(older.presenter.messages.isEmpty());
        QVERIFY(!library.LinksDb->InTransaction());
        QCOMPARE(library.SQLSelect("SELECT FTPPassword FROM domains")->IdxField(1), QString("old-a"));
        // The next opening moves it.
        QCOMPARE(KeyChainManager::MoveLibraryPasswords(library).moved, 1);
    }

    // The passwords' read fails, at once (another program holds the library) or after some rows (a
    // disk that can no longer be read): the rows read are not all there are, so none is moved or
    // blanked, every password stays in the library, and the report says why, for the caller to tell.
    void moveLibraryPasswords_whoseReadFails_movesNone_andSaysWhy_data()
    {
        QTest::addColumn<bool>("held");
        QTest::addColumn<int>("read");
        QTest::addColumn<QString>("error");
        QTest::newRow("another program holds the library")
            << true << 0 << "The library could not be read: another program is using it.";
        QTest::newRow("reads fail after two rows")
            << false << 2 << "The library could not be read: the disk could not be read or written.";
    }
    void moveLibraryPasswords_whoseReadFails_movesNone_andSaysWhy()
    {
        QFETCH(bool, held);
        QFETCH(int, read);
        QFETCH(QString, error);
        const QString host = server("ftp.unread");
        OlderLibrary older("(1, 'http://a.com', ?, 'anna', 'pw-a'), (2, 'http://b.com', ?, 'bert', 'pw-b'), "
                           "(3, 'http://c.com', ?, 'carl', 'pw-c')",
                           {host, host, host});
        DomainLibrary &library = older.library;
        // Notes that give each domain a page of its own, so its rows are read one page after another.
        library.SQLExecute("UPDATE domains SET Notes = printf('%.3000c', 'n')");
        QVERIFY(library.CommitDB());

        KeyChainManager::MoveReport report;
        if (held) {
            FailingLibrary::OtherWriter other(library);
            report = KeyChainManager::MoveLibraryPasswords(library);
        } else {
            // A sound read of every domain, for the count of its reads: the last, of the last
            // domain's page, fails.
            FailingLibrary::DropPageCache(library);
            const qint64 start = FailingLibrary::PagesRead();
            RecordSetRef all = library.SQLSelect("SELECT * FROM domains");
            while (all && !all->AtEnd())
                all->MoveNext();
            QVERIFY(library.ReadToEnd(all));
            FailingLibrary::DropPageCache(library);
            FailingLibrary::SetReadablePages(FailingLibrary::PagesRead() - start - 1);
            report = KeyChainManager::MoveLibraryPasswords(library);
            FailingLibrary::SetReadablePages(-1);
        }
        QVERIFY(report.unread);
        QCOMPARE(report.moved, 0);
        // Those read are known to be left; how many more there are is not.
        QCOMPARE(report.left, read);
        QCOMPARE(report.error, error);
        QVERIFY(older.presenter.messages.isEmpty());
        RecordSetRef rows = library.SQLSelect("SELECT FTPPassword FROM domains ORDER BY domainId");
        QStringList stored;
        for (; rows && !rows->AtEnd(); rows->MoveNext())
            stored << rows->IdxField(1);
        QCOMPARE(stored, (QStringList{"pw-a", "pw-b", "pw-c"}));
        for (const char *login : {"anna", "bert", "carl"})
            QCOMPARE(KeyChainManager::GetPasswordForFTPServer(host, login), QString());

        // Once the library can be read, they are all moved.
        report = KeyChainManager::MoveLibraryPasswords(library);
        QCOMPARE(report.moved, 3);
        QVERIFY(!report.unread);
    }

    // A row the library refuses to blank is left, and the refusal does not stay behind to turn
    // away the next change made to the library.
    void moveLibraryPasswords_whoseBlankingIsRefused_leavesNoFailedChangeBehind()
    {
        const QString host = server("ftp.refused");
        OlderLibrary older("(1, 'http://a.com', ?, 'anna', 'old-a')", {host});
        DomainLibrary &library = older.library;
        library.SQLExecute("CREATE TRIGGER keep BEFORE UPDATE OF FTPPassword ON domains "
                           "BEGIN SELECT RAISE(ABORT, 'kept'); END");
        QVERIFY(library.CommitDB());

        const KeyChainManager::MoveReport report = KeyChainManager::MoveLibraryPasswords(library);
        QCOMPARE(report.moved, 0);
        QCOMPARE(report.left, 1);
        QVERIFY(!library.LinksDb->InTransaction());
        library.SQLExecute("UPDATE domains SET FTPLogin='bert' WHERE domainId=1");
        QVERIFY(library.CommitDB());
        QCOMPARE(library.SQLSelect("SELECT FTPLogin FROM domains")->IdxField(1), QString("bert"));
    }
};

QTEST_GUILESS_MAIN(TestKeyChainManager)
#include "TestKeyChainManager.moc"
