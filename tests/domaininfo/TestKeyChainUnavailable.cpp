/*
 * Drives password storing, loading, saving and moving while the session bus offers no keyring
 * service. The tests go in either through KeyChainManager directly or through the domain window,
 * then check three places: the error text or the presenter's message, the row in the domains
 * table, and the updater's recorded messages. Each test gets its own home, folder, presenter and
 * one-row library from init(), while the bus is started once for the whole class. The library is
 * global through DBGlobals::MyDB, so init() and cleanup() must stay paired around each test.
 */
#include "DomainInfoFixture.h"

#include "controls/TextFieldUndo.h"
#include "domaininfo/FWPushbutton.h"
#include "domaininfo/KeyChainManager.h"

#include "FakePresenter.h"
#include "PrivateSessionBus.h"
#include "TestHome.h"

using namespace DomainInfoFixture;

// No Secret Service on the bus: passwords cannot be kept, the user is told, and nothing else of a
// save or a load is lost.
class TestKeyChainUnavailable : public QObject {
    Q_OBJECT

    PrivateSessionBus mBus;
    std::unique_ptr<TestHome> mHome;
    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<FakePresenter> mPresenter;
    RecordingUpdater mUpdater;

private slots:
    // Qt Test calls this once, before the first init(), and runs no test at all if it fails, so no
    // test goes ahead without the bus.
    void initTestCase() { QVERIFY(mBus.start()); }
    void init()
    {
        mHome = std::make_unique<TestHome>();
        mDir = std::make_unique<QTemporaryDir>();
        mPresenter = std::make_unique<FakePresenter>();
        mUpdater.messages.clear();
        defaultPreferences();
        openLibrary(*mDir);
        // This single row is the starting point of each test: its password sits in the library
        // column, where load falls back to it and where save and move must account for it.
        DBGlobals::MyDB->SQLExecute("INSERT INTO domains (domainId, domainName, FTPServer, FTPLogin, FTPPassword) "
                                    "VALUES (1, 'http://example.com', 'ftp.example.com', 'anna', 'old-column')");
        DBGlobals::MyDB->CommitDB();
    }
    void cleanup()
    {
        // The library is closed before mDir goes, since the temporary directory deletes its
        // contents on destruction. Qt Test calls cleanup() after a failed check too, so the next
        // init() does not meet an open library.
        closeLibrary();
        mPresenter.reset();
        mDir.reset();
        mHome.reset();
    }

    void keyring_reportsWhyAndKeepsNothing()
    {
        QString error;
        QVERIFY(!KeyChainManager::StoreFTPPassword("ftp.example.com", "anna", "pw-xyz", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!error.contains("pw-xyz"));
        // Cleared because the message left by the store above would otherwise satisfy the last
        // check even if the lookup set no error.
        error.clear();
        // An empty result alone could also mean that no password is kept; the error text is what
        // tells a failed lookup from that.
        QCOMPARE(KeyChainManager::GetPasswordForFTPServer("ftp.example.com", "anna", &error), QString());
        QVERIFY(!error.isEmpty());
    }

    void load_goesOnWithTheLibrarysPassword()
    {
        WNDDomainInfo *window = WNDDomainInfo::instance();
        window->EditDomain(1, &mUpdater);
        QCOMPARE(window->txtDomain->text(), QString("http://example.com"));
        // The keyring lookup fails here, so the text in the field can only be the row's own
        // password. A failed lookup on load stays silent: no message is presented and OK remains
        // enabled.
        QCOMPARE(window->txtFTPPassword->text(), QString("old-column"));
        QVERIFY(window->FWPBOK->isEnabled());
        QVERIFY(mPresenter->messages.isEmpty());
    }

    // No password stays in the library after a save: one the keyring cannot take is removed, and
    // the user is told so plainly; a password the library never held is told as not stored, as is
    // a rename whose old keyring item could not be read (it stays where it was).
    void save_saysWhatBecameOfThePasswordAndKeepsTheRest_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("renamed");
        QTest::addColumn<QString>("headline");
        const QString removed = "The FTP password was removed and is not remembered.";
        const QString notStored = "The FTP password was not stored.";
        // The headline depends on whether the library held a password, not on what was typed: with
        // "old-column" held it is the removed text even with nothing typed, and with nothing held
        // it is the not-stored text.
        QTest::newRow("a new password") << "old-column" << "ftp.example.com" << "new-pw" << "" << removed;
        QTest::newRow("the library's, untouched") << "old-column" << "ftp.example.com" << "" << "" << removed;
        QTest::newRow("no FTP server") << "old-column" << "" << "" << "" << removed;
        QTest::newRow("the library's, renamed") << "old-column" << "" << "" << "http://example.org" << removed;
        QTest::newRow("typed, none held") << "" << "ftp.example.com" << "new-pw" << "" << notStored;
        QTest::newRow("typed, none held, no FTP server") << "" << "" << "new-pw" << "" << notStored;
        QTest::newRow("renamed, none held, no FTP server") << "" << "" << "" << "http://example.org" << notStored;
    }
    void save_saysWhatBecameOfThePasswordAndKeepsTheRest()
    {
        QFETCH(QString, held);
        QFETCH(QString, server);
        QFETCH(QString, typed);
        QFETCH(QString, renamed);
        QFETCH(QString, headline);
        DBGlobals::MyDB->SQLExecute("UPDATE domains SET FTPServer=?, FTPPassword=? WHERE domainId=1", {server, held});
        DBGlobals::MyDB->CommitDB();
        WNDDomainInfo *window = WNDDomainInfo::instance();
        window->EditDomain(1, &mUpdater);
        // An empty cell in the table means the field is left as loaded, not cleared, so the held
        // password stays in it.
        if (!typed.isEmpty())
            window->txtFTPPassword->setText(typed);
        if (!renamed.isEmpty())
            window->txtDomain->setText(renamed);
        window->txtHost->setText("Hostco");
        window->FWPBOK->Press();
        // The window closes although the password could not be kept; the failure is told in one
        // message and does not hold up the save.
        QVERIFY(!WNDDomainInfo::Current());
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.first().message, headline);
        QVERIFY(mPresenter->messages.first().explanation.contains("The keyring said: "));
        QVERIFY(!mPresenter->messages.first().explanation.contains("new-pw"));
        QVERIFY(!mPresenter->messages.first().explanation.contains("old-column"));
        QCOMPARE(value("SELECT HostingCompany FROM domains WHERE domainId=1"), QString("Hostco"));
        // A null and an empty column both pass, since QString treats the two as equal in a
        // comparison.
        QCOMPARE(value("SELECT FTPPassword FROM domains WHERE domainId=1"), QString());
        QCOMPARE(mUpdater.messages.size(), 1);
        QCOMPARE(mUpdater.messages.first().value, qint64(1));
    }

    void move_leavesEveryPasswordInTheLibrary()
    {
        const KeyChainManager::MoveReport report = KeyChainManager::MoveLibraryPasswords(*DBGlobals::MyDB);
        // The one row from init() is counted as left, and its column must still hold the password,
        // because a move that cleared it without storing it would lose it.
        QCOMPARE(report.moved, 0);
        QCOMPARE(report.left, 1);
        QVERIFY(!report.error.isEmpty());
        QCOMPARE(value("SELECT FTPPassword FROM domains WHERE domainId=1"), QString("old-column"));
    }
};

QTEST_MAIN(TestKeyChainUnavailable)
#include "TestKeyChainUnavailable.moc"
