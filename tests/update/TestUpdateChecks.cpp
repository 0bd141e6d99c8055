/*
 * Runs the quiet and the manual version check against a local https server, and the window that
 * offers a newer version. A test serves a version file, starts a check, waits until the check
 * object deletes itself, then reads the recorded messages, the offer window and the stored time of
 * the last check. Clock and preferences are shared by the whole process, so init sets them for
 * each test and cleanup gives the clock back. Tests of the window itself skip the network and fill
 * it directly.
 */
#include "UpdateFixtures.h"
#include "app/Clock.h"
#include "app/StartupHooks.h"
#include "app/MenuRouter.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"
#include "update/OnOpenVersionCheck.h"
#include "update/UpdateCommands.h"
#include "update/UpdateInstaller.h"
#include "update/UpdateKeys.h"
#include "update/UpdateSignature.h"
#include "update/WNDCheckNew.h"
#include "update/WNDDownloadUpdate.h"
#include "windowing/MenuBar1.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using UpdateFixtures::VersionFile;

namespace {

// A fixed time, so the stored time of a check can be compared exactly.
const QDateTime kNow(QDate(2024, 5, 6), QTime(12, 0));

} // namespace

class TestUpdateChecks : public UpdateFixtures::HttpsTest {
    Q_OBJECT
private:
    Preferences &preferences() { return Preferences::instance(); }

    // A window that closed itself in the test's own call is deleted once deferred deletes run.
    static bool gone(const QPointer<QWidget> &window)
    {
        // Deferred deletes normally wait for the event loop. Sending them here lets a test see at
        // once whether the window closed itself; the guard turns null when it did.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !window;
    }

    // Serves the file at the address that init stores in the preferences. A test may call it again
    // to change the reply between two checks.
    void serveVersion(const QByteArray &file) { mServer->route(QStringLiteral("/pad.plist"), {200, {}, file}); }

    // Waits for the check to end; it deletes itself then.
    void waitFor(OnOpenVersionCheck *check)
    {
        // A check that did not start is null and fails here. The failure leaves just this helper,
        // so the calling test still runs on.
        QVERIFY(check);
        // The spy must be set up before the event loop runs again, or the end of a quick check
        // would be missed.
        QSignalSpy gone(check, &QObject::destroyed);
        QVERIFY(gone.wait(10000));
    }

    // Fills the window without a check. With an empty download address the window's main button
    // opens the product page instead of downloading.
    WNDCheckNew *offer(const QString &downloadURL, const QString &version = QStringLiteral("2.1b1"))
    {
        WNDCheckNew *window = WNDCheckNew::instance();
        window->NewVersion(version, QStringLiteral("Notes"), QStringLiteral("https://maker.test/page"), downloadURL);
        return window;
    }

    void closeWindows()
    {
        for (QWidget *window : {static_cast<QWidget *>(WNDCheckNew::current()), static_cast<QWidget *>(WNDDownloadUpdate::current())}) {
            if (window)
                window->close();
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(StartProcess(), "openssl could not make a test certificate");
        // Registered once for the whole run; the tests of the start-up check and of the menu item
        // rely on it.
        UpdateCommands::RegisterUpdateCommands();
    }

    void cleanupTestCase() { EndProcess(); }

    void init()
    {
        StartTest();
        Clock::SetTestTime(kNow);
        // The address contains the server of this test, so it has to be stored again for each one.
        preferences().SetValue(UpdateKeys::kVersionFileURL, mServer->url(QStringLiteral("/pad.plist")));
        // Zero means that no check was made yet. Tests compare against it to see whether a check
        // was recorded.
        preferences().SetValue(PreferenceKeys::kLastUpdateCheck, 0.0);
        preferences().SetValue(PreferenceKeys::kCheckVersion, true);
    }

    void cleanup()
    {
        // The windows are closed and really deleted before EndTest; close() alone may leave the
        // deletion for later.
        closeWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // An invalid time gives the clock back to the system.
        Clock::SetTestTime({});
        EndTest();
    }

    // -----------------------------------------------------------------------------------------
    // When the automatic check runs

    void atStartUp_givesTheStartUpItsQuietCheck()
    {
        QVERIFY(preferences().Save());
        serveVersion(VersionFile(QStringLiteral("1.0.0")));
        QSignalSpy asked(mServer.get(), &LoopbackHttpServer::requestReceived);
        // This sets up the quiet check and the next line runs it, as the real start of the program
        // does in two steps.
        UpdateCommands::AtStartUp();
        StartupHooks::StartQuietVersionCheck();
        QVERIFY(asked.wait(10000));
        // The request has reached the server at this point but its reply may not be handled yet,
        // so the stored time is waited for.
        QTRY_COMPARE(preferences().Value(PreferenceKeys::kLastUpdateCheck), Clock::TotalSeconds(kNow));
        QVERIFY(mPresenter->messages.isEmpty());
    }

    // -----------------------------------------------------------------------------------------
    // What the checks show

    void quietCheck_showsOnlyANewerVersion_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("offered");
        QTest::newRow("up to date") << VersionFile(QStringLiteral("1.0.0")) << false;
        // A reply that is no version file must pass without a word, since nobody asked for this
        // check.
        QTest::newRow("error") << QByteArray("no version file") << false;
        QTest::newRow("newer") << VersionFile(QStringLiteral("2.0")) << true;
    }
    void quietCheck_showsOnlyANewerVersion()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, offered);
        serveVersion(reply);
        waitFor(UpdateCommands::StartQuietCheck());
        QVERIFY(mPresenter->messages.isEmpty());
        QCOMPARE(WNDCheckNew::current() != nullptr, offered);
        // Compared for each row: a reply that cannot be understood still counts as a check made,
        // unlike one that never arrives.
        QCOMPARE(preferences().Value(PreferenceKeys::kLastUpdateCheck), Clock::TotalSeconds(kNow));
    }

    void newerVersion_fillsTheWindow()
    {
        // The notes are XML text, so "&amp;" in the file has to show as "&" in the window.
        serveVersion(VersionFile(QStringLiteral("2.0"), QStringLiteral("Faster &amp; safer."), QStringLiteral("https://maker.test/"),
                                 {QStringLiteral("https://maker.test/s.dmg"), QStringLiteral("https://maker.test/s.zip")}));
        waitFor(UpdateCommands::StartQuietCheck());
        WNDCheckNew *window = WNDCheckNew::current();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Software Update"));
        QCOMPARE(window->StaticText1->text(), QStringLiteral("A new version of Sitemarq is available"));
        QCOMPARE(window->TxtINfo->text(),
                 QStringLiteral("Sitemarq 2.0 is now available (you have 1.0.0). Would you like to download it now?"));
        QCOMPARE(window->EditField1->toPlainText(), QStringLiteral("Faster & safer."));
        // A second offer to the open window keeps the line that names the version.
        window->NewVersion(QStringLiteral("3.0"), QStringLiteral("Later."), QString(), QString());
        QVERIFY(window->TxtINfo->text().startsWith(QStringLiteral("Sitemarq 2.0 ")));
        QCOMPARE(window->EditField1->toPlainText(), QStringLiteral("Later."));
    }

    void skippedVersion_isOfferedOnlyWhenAsked()
    {
        serveVersion(VersionFile(QStringLiteral("2.1")));
        // The skip is stored under a key made from the version, just as the window's own button
        // stores it.
        preferences().SetValue(PreferenceKeys::SkipVersion(QStringLiteral("2.1")), true);
        waitFor(UpdateCommands::StartQuietCheck());
        QVERIFY(!WNDCheckNew::current());
        // A person who asks for a check gets the offer even for a skipped version.
        waitFor(UpdateCommands::StartManualCheck());
        QVERIFY(WNDCheckNew::current());
        // Without this the window opened by the manual check would satisfy the last line, whether
        // or not the quiet check offers 2.1.1.
        closeWindows();
        // Skipping 2.1 does not skip 2.1.1.
        serveVersion(VersionFile(QStringLiteral("2.1.1")));
        waitFor(UpdateCommands::StartQuietCheck());
        QVERIFY(WNDCheckNew::current());
    }

    void manualCheck_tellsTheOutcome_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("explanation");
        QTest::newRow("up to date") << VersionFile(QStringLiteral("1.0.0")) << "Your copy is up to date!"
                                    << "Sitemarq 1.0.0 is currently the newest version available.";
        QTest::newRow("error") << QByteArray("<html>") << "An error occurred while trying to check for updates"
                               << "Check your internet connection and try again later";
    }
    void manualCheck_tellsTheOutcome()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        QFETCH(QString, explanation);
        serveVersion(reply);
        waitFor(UpdateCommands::StartManualCheck());
        // A manual check answers with exactly one message, for good news as well as for an error.
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.constFirst().message, message);
        QCOMPARE(mPresenter->messages.constFirst().explanation, explanation);
        QCOMPARE(preferences().Value(PreferenceKeys::kLastUpdateCheck), Clock::TotalSeconds(kNow));
    }

    void manualCheckThatTimesOut_isToldAndStaysDue()
    {
        // The limit has to stay below the 10 seconds that waitFor() allows for the check to end.
        preferences().SetValue(UpdateKeys::kStallTimeout, 1);
        LoopbackHttpServer::Response silent;
        silent.neverAnswer = true;
        mServer->route(QStringLiteral("/pad.plist"), silent);
        waitFor(UpdateCommands::StartManualCheck());
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.constFirst().message,
                 QStringLiteral("An error occurred while trying to check for updates"));
        // The time of the last check stays at zero, so the next automatic check is still due.
        QCOMPARE(preferences().Value(PreferenceKeys::kLastUpdateCheck), 0.0);
    }

    void notConfigured_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("empty") << "";
        // An address without https is treated like a missing one, not as a failed connection.
        QTest::newRow("plain http") << "http://127.0.0.1:1/pad.plist";
    }
    void notConfigured()
    {
        QFETCH(QString, url);
        preferences().SetValue(UpdateKeys::kVersionFileURL, url);
        // Both checks return null when they cannot start. The quiet one says nothing, and the
        // manual one tells why.
        QVERIFY(!UpdateCommands::StartQuietCheck());
        QVERIFY(mPresenter->messages.isEmpty());
        QVERIFY(!UpdateCommands::StartManualCheck());
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.constFirst().message, QStringLiteral("Update checking is not configured"));
        QVERIFY(mServer->requests().isEmpty());
    }

    void menuCommand_isBoundToTheHelpItem()
    {
        MenuBar1 &bar = MenuBar1::instance();
        // The router is shared by the whole process, so the menu bar is taken out again at the end
        // of the test.
        MenuRouter::instance().SetMenuBar(&bar);
        MenuItem *item = bar.FindItem(QStringLiteral("HelpCheckForUpdate"));
        QVERIFY(qobject_cast<MICheckForUpdate *>(item));
        // The item gets its text and its enabled state here, so both are compared after this call.
        MenuRouter::instance().UpdateMenus();
        QCOMPARE(item->text(), QStringLiteral("Check For Update..."));
        QVERIFY(item->isEnabled());
        serveVersion(VersionFile(QStringLiteral("1.0.0")));
        // Dispatch merely starts the manual check; its message comes once the server's reply has
        // been handled.
        QVERIFY(MenuRouter::instance().Dispatch(item));
        QTRY_COMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.constFirst().message, QStringLiteral("Your copy is up to date!"));
        MenuRouter::instance().SetMenuBar(nullptr);
    }

    // -----------------------------------------------------------------------------------------
    // The new-version window

    void window_laysOutAndFollowsItsEdges()
    {
        WNDCheckNew *window = offer(QString());
        QCOMPARE(window->centralWidget()->size(), QSize(563, 350));
        QCOMPARE(window->EditField1->geometry(), QRect(105, 100, 438, 195));
        QCOMPARE(window->PBGetUpdate->geometry(), QRect(425, 310, 118, 20));
        // The window grows by 100 and 50. The notes field takes both, 438 + 100 = 538 and 195 + 50
        // = 245, while the main button keeps its size and moves from 425, 310 to 525, 360.
        window->resize(663, 400);
        QTRY_COMPARE(window->EditField1->geometry(), QRect(105, 100, 538, 245));
        QCOMPARE(window->StaticText1->geometry(), QRect(105, 14, 473, 18));
        QCOMPARE(window->TxtINfo->geometry(), QRect(105, 41, 538, 32));
        QCOMPARE(window->PBSkipThisVersion->geometry(), QRect(105, 359, 141, 20));
        QCOMPARE(window->PBRemindMeLater->geometry(), QRect(378, 360, 135, 20));
        QCOMPARE(window->PBGetUpdate->geometry(), QRect(525, 360, 118, 20));
        QCOMPARE(window->s1->geometry(), QRect(105, 78, 270, 20));
        QCOMPARE(window->minimumSize(), QSize(563, 350));
    }

    void skipThisVersion_storesASafeKey_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("key");
        QTest::newRow("beta") << "2.1b1" << "SkipVersion-2.1b1";
        // The space, angle brackets, ampersand, quotes and slash are dropped, and letters, digits
        // and the dot stay, so the key ends in "2.1bx".
        QTest::newRow("unsafe characters") << "2.1 <b>&\"x\"/" << "SkipVersion-2.1bx";
    }
    void skipThisVersion_storesASafeKey()
    {
        QFETCH(QString, version);
        QFETCH(QString, key);
        WNDCheckNew *window = offer(QString(), version);
        // The guard is taken before the click, because the window pointer may no longer be used
        // afterwards.
        const QPointer<QWidget> guard(window);
        QTest::mouseClick(window->PBSkipThisVersion, Qt::LeftButton);
        QVERIFY(gone(guard));
        QVERIFY(preferences().BooleanValue(key, false));
    }

    void remindMeLater_storesNothing()
    {
        // No other test uses this version, so a stored key for it could come from this click
        // alone.
        WNDCheckNew *window = offer(QString(), QStringLiteral("7.7"));
        const QPointer<QWidget> guard(window);
        QTest::mouseClick(window->PBRemindMeLater, Qt::LeftButton);
        QVERIFY(gone(guard));
        QVERIFY(!preferences().Value(PreferenceKeys::SkipVersion(QStringLiteral("7.7"))));
    }

    void returnKey_withoutDownload_opensTheProductPage()
    {
        WNDCheckNew *window = offer(QString());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        const QPointer<QWidget> guard(window);
        // The key goes to the notes field, yet it must reach the main button, which opens the page
        // because there is no download address.
        QTest::keyClick(window->EditField1, Qt::Key_Return);
        QVERIFY(gone(guard));
        QCOMPARE(mBrowser.opened, QList<QUrl>{QUrl(QStringLiteral("https://maker.test/page"))});
    }

    void installUpdate_whereTheProgramCannotReplaceItself_offersThePage_data()
    {
        QTest::addColumn<bool>("bundle");
        QTest::addColumn<bool>("key");
        QTest::addColumn<QString>("reason");
        // Each row takes away one condition and keeps the other, so the reason shown belongs to
        // that condition.
        QTest::newRow("not a release folder") << false << true << "is not a Sitemarq release folder";
        QTest::newRow("no key") << true << false << "built without the key";
    }
    void installUpdate_whereTheProgramCannotReplaceItself_offersThePage()
    {
        QFETCH(bool, bundle);
        QFETCH(bool, key);
        QFETCH(QString, reason);
        const QString install = mHome->path() + QStringLiteral("/Apps/Sitemarq");
        UpdateFixtures::MakeInstallFolder(install, "1.0.0", bundle);
        UpdateInstaller::SetInstallFolderForTesting(install);
        UpdateFixtures::Signer signer;
        UpdateSignature::SetPublicKeyForTesting(key ? signer.PublicKey() : QByteArray());
        WNDCheckNew *window = offer(QStringLiteral("https://maker.test/Sitemarq-2.1.zip"));
        // Action accepts the offer of the page; the answer is queued before the click because the
        // message appears within it.
        mPresenter->buttonAnswers << Presenter::Button::Action;
        QTest::mouseClick(window->PBGetUpdate, Qt::LeftButton);
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.constFirst().message, QStringLiteral("Sitemarq cannot update itself here"));
        QVERIFY2(mPresenter->messages.constFirst().explanation.contains(reason),
                 qPrintable(mPresenter->messages.constFirst().explanation));
        QCOMPARE(mBrowser.opened, QList<QUrl>{QUrl(QStringLiteral("https://maker.test/page"))});
        // The offer stays open and no download window appears, so the user can still skip the
        // version or be reminded later.
        QVERIFY(WNDCheckNew::current());
        QVERIFY(!WNDDownloadUpdate::current());
    }

    void installUpdate_handsTheDownloadOver()
    {
        const QString install = mHome->path() + QStringLiteral("/Apps/Sitemarq");
        UpdateFixtures::MakeInstallFolder(install, "1.0.0");
        UpdateInstaller::SetInstallFolderForTesting(install);
        UpdateFixtures::Signer signer;
        UpdateSignature::SetPublicKeyForTesting(signer.PublicKey());
        // The archive never arrives, so the download window is still there to be checked and no
        // signature is needed. The signer merely supplies a key that lets the update begin.
        LoopbackHttpServer::Response silent;
        silent.neverAnswer = true;
        mServer->route(QStringLiteral("/Sitemarq-2.1.zip"), silent);
        QSignalSpy asked(mServer.get(), &LoopbackHttpServer::requestReceived);
        WNDCheckNew *window = offer(mServer->url(QStringLiteral("/Sitemarq-2.1.zip")));
        const QPointer<QWidget> guard(window);
        QTest::mouseClick(window->PBGetUpdate, Qt::LeftButton);
        // The offer window closes itself once the download window has taken over.
        QVERIFY(gone(guard));
        QVERIFY(WNDDownloadUpdate::current());
        QVERIFY(asked.wait(10000));
        QVERIFY(mPresenter->messages.isEmpty());
    }
};

QTEST_MAIN(TestUpdateChecks)
#include "TestUpdateChecks.moc"
