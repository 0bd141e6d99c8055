/*
 * Drives the update window from download to relaunch against a local https server and an install
 * folder inside a temporary home. A test publishes an archive with or without a signature, starts
 * the transfer, then waits either for "Ready to Install" or for the message that offers the web
 * page. Afterwards it looks at the install folder, at what lies beside it and at the program noted
 * for relaunch. The signing key, install folder, quit handler and noted program are process-wide
 * settings, so init sets the ones a test may change anew each time.
 */
#include "TestFiles.h"
#include "UpdateFixtures.h"
#include "prefs/Preferences.h"
#include "sitedata/TimeOutSocket.h"
#include "update/BetterProgressBar.h"
#include "update/UpdateInstaller.h"
#include "update/UpdateKeys.h"
#include "update/UpdateRelaunch.h"
#include "update/UpdateSignature.h"
#include "update/WNDDownloadUpdate.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using UpdateFixtures::MakeRelease;
using UpdateFixtures::MakeZip;

namespace {

const QString kName = QStringLiteral("Sitemarq-2.0.zip");
const QString kPage = QStringLiteral("https://maker.test/download");
const QString kCantInstall
    = QStringLiteral("The application can not be installed, would you like to download the update from our website?");

} // namespace

class TestDownloadUpdate : public UpdateFixtures::HttpsTest {
    Q_OBJECT
private:
    // Made anew for each test; init hands its public key to the program, so releases signed with
    // it are accepted.
    std::unique_ptr<UpdateFixtures::Signer> mSigner;
    // Receives the file: addresses that the program asks the desktop to open, so no file manager
    // starts during the tests.
    UpdateFixtures::UrlRecorder mFileManager;
    // Counts the requests to quit; the handler that raises it takes the place of a real quit,
    // which would end the test run.
    int mQuits = 0;

    // The folder has a parent of its own, so besideInstall() can expect exactly one entry there
    // when no update ran.
    QString installFolder() const { return mHome->path() + QStringLiteral("/Apps/Sitemarq"); }

    // The items beside the install folder, which an update may leave there.
    QStringList besideInstall() const
    {
        // Hidden entries are listed too, so a leftover whose name starts with a dot also fails the
        // comparison.
        return QDir(mHome->path() + QStringLiteral("/Apps")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // A null signature adds no ".sig" address, which is how a test publishes an unsigned release.
    // The name must be the one that download() is given.
    void publish(const QByteArray &zip, const QByteArray &signature, const QString &name = kName)
    {
        mServer->route(QLatin1Char('/') + name, {200, {{"Content-Type", "application/zip"}}, zip});
        if (!signature.isNull())
            mServer->route(QLatin1Char('/') + name + QStringLiteral(".sig"), {200, {}, signature});
    }

    // The signature covers the archive bytes, the name kName and the version, so a caller that
    // downloads under another name or version gets a mismatch.
    void publishSigned(const QByteArray &zip, const QString &version = QStringLiteral("2.0"))
    {
        publish(zip, mSigner->SignRelease(zip, kName, version));
    }

    // Returns while the transfer is still under way; callers wait for a label text or for
    // refusal(). The address is asked of the current server, so a test that replaces the server
    // must do so first.
    WNDDownloadUpdate *download(const QString &version = QStringLiteral("2.0"), const QString &name = kName)
    {
        WNDDownloadUpdate *window = WNDDownloadUpdate::instance();
        window->GetFile(mServer->url(QLatin1Char('/') + name), kPage, version);
        return window;
    }

    // Waits for the offer of the web page, which ends a failed update.
    QString refusal()
    {
        // A timeout comes back as text instead of failing here, so the caller's own check fails
        // and prints it.
        if (!QTest::qWaitFor([this] { return !mPresenter->messages.isEmpty(); }, 15000))
            return QStringLiteral("(no message)");
        // For the expected offer the reason alone is returned. Another message comes back together
        // with its explanation, so the failed check shows what was said instead.
        const Presenter::Message &m = mPresenter->messages.constLast();
        return m.message == kCantInstall ? m.explanation : m.message + QStringLiteral(" | ") + m.explanation;
    }

    // A failing QCOMPARE or QVERIFY leaves just this helper: the test is marked as failed, but its
    // remaining lines still run.
    void verifyNothingInstalled()
    {
        QCOMPARE(UpdateFixtures::InstalledVersion(installFolder()), QByteArray("1.0.0"));
        QCOMPARE(besideInstall(), QStringList{QStringLiteral("Sitemarq")});
        // No program may be noted for relaunch, or quitting would start something after a refused
        // update.
        QVERIFY(UpdateRelaunch::UpdateFile().IsNull());
    }

private slots:
    void initTestCase()
    {
        // When this fails, Qt Test runs none of the test methods, so a machine without a working
        // openssl reports one clear reason.
        QVERIFY2(StartProcess(), "openssl could not make a test certificate");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &mFileManager, "open");
        UpdateRelaunch::SetQuitHandlerForTesting([this] { ++mQuits; });
    }

    // The handlers refer to members of this object, so they are taken out before it is destroyed.
    void cleanupTestCase()
    {
        EndProcess();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        UpdateRelaunch::SetQuitHandlerForTesting({});
    }

    void init()
    {
        StartTest();
        // The offer of the web page is declined unless a test says otherwise.
        mPresenter->buttonAnswers << Presenter::Button::Cancel;
        // The signer and the public key change together: a key left from an earlier test would
        // make each release signed here a mismatch.
        mSigner = std::make_unique<UpdateFixtures::Signer>();
        UpdateSignature::SetPublicKeyForTesting(mSigner->PublicKey());
        UpdateFixtures::MakeInstallFolder(installFolder(), "1.0.0");
        UpdateInstaller::SetInstallFolderForTesting(installFolder());
        // The noted program outlives a test. Without this, a successful update would make
        // verifyNothingInstalled() fail in the next test.
        UpdateRelaunch::SetUpdateFile({});
        mFileManager.opened.clear();
        mQuits = 0;
    }

    void cleanup()
    {
        // Closing also ends a transfer that a silent server would keep waiting; the window itself
        // goes a little later, which the next step waits for.
        if (WNDDownloadUpdate *window = WNDDownloadUpdate::current())
            window->close();
        // The unpacking thread and the windows go before the folders they use.
        QTRY_VERIFY(!WNDDownloadUpdate::current());
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty() || std::none_of(
            QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
            [](QWidget *w) { return w->isVisible(); }));
        EndTest();
    }

    // -----------------------------------------------------------------------------------------

    void signedUpdate_switchesTheInstallFolder()
    {
        const QByteArray zip = MakeRelease(QStringLiteral("Sitemarq"), "2.0");
        publishSigned(zip);
        WNDDownloadUpdate *window = download();
        QCOMPARE(window->windowTitle(), QStringLiteral("Updating Sitemarq"));
        // The folder has already been switched when this text shows. The button afterwards merely
        // quits and relaunches.
        QTRY_COMPARE_WITH_TIMEOUT(window->TXTLabel->text(), QStringLiteral("Ready to Install"), 15000);
        QVERIFY(mPresenter->messages.isEmpty());
        // Exactly two requests in this order: the archive first, then the signature from the same
        // address with ".sig" added.
        QCOMPARE(mServer->requestedTargets(), (QStringList{QLatin1Char('/') + kName, QLatin1Char('/') + kName + QStringLiteral(".sig")}));

        // The new version answers to the install folder's name; the old one waits beside it.
        QCOMPARE(UpdateFixtures::InstalledVersion(installFolder()), QByteArray("2.0"));
        const QStringList beside = besideInstall();
        QCOMPARE(beside.size(), 2);
        // value(0) gives an empty string when no name matches, so a missing old version fails the
        // comparison below and does not crash the test.
        const QString old = mHome->path() + QStringLiteral("/Apps/") + beside.filter(QStringLiteral(".update-")).value(0);
        QCOMPARE(UpdateFixtures::InstalledVersion(old), QByteArray("1.0.0"));
        // The noted path lies in the install folder, not in the folder the release was unpacked
        // to, so it still holds once the leftovers are removed.
        QCOMPARE(UpdateRelaunch::UpdateFile().NativePath(), installFolder() + QStringLiteral("/bin/sitemarq"));

        QCOMPARE(window->PBMainButton->text(), QStringLiteral("Install and Relaunch"));
        QCOMPARE(window->PBMainButton->geometry(), QRect(195, 71, 165, 20));
        QVERIFY(window->txtTransfer->isHidden());
        // The window must be active before the key is sent, so that Return is handled as it is for
        // a person at the keyboard.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_Return);
        // The quit handler runs within the key click, so the count can be compared at once.
        QCOMPARE(mQuits, 1);
        QVERIFY(window->PBMainButton->isHidden());

        // Quitting starts the new version, told to wait for the session-bus name this copy holds.
        QVERIFY(UpdateRelaunch::LaunchUpdate());
        // The new version runs as a process of its own, hence the waiting. The text shows both
        // which version ran and the argument it was given.
        QTRY_COMPARE(TestFiles::ReadFile(mHome->path() + QStringLiteral("/launched")),
                     QByteArray("2.0 --after-update\n"));

        // The next start removes the old version and the download.
        UpdateInstaller::RemoveLeftovers(UpdateInstaller::InstallFolder());
        // With the kept old version gone, a return to 1.0.0 is no longer possible; the next checks
        // show that the download went too and that 2.0 stayed.
        QCOMPARE(besideInstall(), QStringList{QStringLiteral("Sitemarq")});
        QCOMPARE(QDir(mHome->cacheHome() + QStringLiteral("/Sitemarq")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(UpdateFixtures::InstalledVersion(installFolder()), QByteArray("2.0"));
    }

    void refusedUpdates_data()
    {
        // How the signature is made: "version:V" signs the served file as version V, "name:N" as
        // the file named N, "other:V" signs the untouched release as V; "stranger" is another
        // key's signature, "raw:T" the text T, and an empty text publishes no signature.
        QTest::addColumn<QByteArray>("served");
        QTest::addColumn<QByteArray>("signing");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("detail");
        const QByteArray zip = MakeRelease(QStringLiteral("Sitemarq"), "2.0");
        QByteArray tampered = zip;
        // The first "2.0" after the first "VERSION" becomes "9.0". One byte changes and the length
        // stays the same, while the signature is made for the untouched release.
        tampered[tampered.indexOf("2.0", tampered.indexOf("VERSION"))] = '9';
        QTest::newRow("tampered file") << tampered << QByteArray("other:2.0") << "2.0" << "signature does not match";
        // The next two rows sign the right bytes with the right key, which shows that the version
        // and the file name are part of what is signed.
        QTest::newRow("signed for another version") << zip << QByteArray("version:1.9") << "2.0" << "signature does not match";
        QTest::newRow("signed under another name") << zip << QByteArray("name:Other.zip") << "2.0" << "signature does not match";
        QTest::newRow("signed by another key") << zip << QByteArray("stranger") << "2.0" << "signature does not match";
        // In this row and the next the signature is valid for the offered version, so the refusal
        // comes from comparing that version with the installed 1.0.0.
        QTest::newRow("older version") << zip << QByteArray("version:0.9") << "0.9" << "not newer than the version you have";
        QTest::newRow("same version") << zip << QByteArray("version:1.0.0") << "1.0.0" << "not newer than the version you have";
        QTest::newRow("unsigned") << zip << QByteArray() << "2.0" << "carries no signature";
        // Text that cannot be a signature gets the same message as a missing one, not the message
        // for a mismatch.
        QTest::newRow("signature not base64") << zip << QByteArray("raw:not a signature") << "2.0" << "carries no signature";
        // From here on the signature is valid, so these rows show that a signed archive is still
        // checked for what it contains.
        QTest::newRow("path leading out")
            << MakeRelease(QStringLiteral("Sitemarq"), "2.0", {{"../x", "evil"}}) << QByteArray("version:2.0") << "2.0"
            << "name is not allowed";
        // The mode marks this entry as a symbolic link, and its content is the link's target.
        QTest::newRow("link leading out")
            << MakeRelease(QStringLiteral("Sitemarq"), "2.0", {{"Sitemarq/etc", "../../../etc", S_IFLNK | 0777}})
            << QByteArray("version:2.0") << "2.0" << "leads outside";
        // 8 << 20 is 8388608 zero bytes, which deflate packs into a few kilobytes.
        QTest::newRow("bomb")
            << MakeRelease(QStringLiteral("Sitemarq"), "2.0", {{"Sitemarq/zeros", QByteArray(8 << 20, '\0')}})
            << QByteArray("version:2.0") << "2.0" << "far more than its own size";
        // The archive has the expected folder and a VERSION file but lacks the program itself.
        QTest::newRow("no program") << MakeZip({{"Sitemarq/share/sitemarq/VERSION", "2.0"}}) << QByteArray("version:2.0")
                                    << "2.0" << "does not hold one folder with Sitemarq";
    }
    void refusedUpdates()
    {
        QFETCH(QByteArray, served);
        QFETCH(QByteArray, signing);
        QFETCH(QString, offered);
        QFETCH(QString, detail);
        // "version:1.9" has its colon at index 7, so the value is "1.9". Without a colon indexOf
        // gives -1 and the whole text is taken, which "stranger" and the empty text do not use.
        const QString value = QString::fromLatin1(signing.mid(signing.indexOf(':') + 1));
        QByteArray signature;
        // For "name:" the value is the file name and the offered version is signed. "stranger"
        // relies on a new Signer having a key of its own. The empty text matches no branch, so the
        // signature stays null and none is published.
        if (signing.startsWith("version:"))
            signature = mSigner->SignRelease(served, kName, value);
        else if (signing.startsWith("name:"))
            signature = mSigner->SignRelease(served, value, offered);
        else if (signing.startsWith("other:"))
            signature = mSigner->SignRelease(MakeRelease(QStringLiteral("Sitemarq"), "2.0"), kName, value);
        else if (signing == "stranger")
            signature = UpdateFixtures::Signer().SignRelease(served, kName, offered);
        else if (signing.startsWith("raw:"))
            signature = value.toLatin1();
        publish(served, signature);
        download(offered);
        const QString explanation = refusal();
        QVERIFY2(explanation.contains(detail), qPrintable(explanation));
        verifyNothingInstalled();
        // Nothing was unpacked, so nothing can have been written outside the download folder.
        const QDir temporary(mHome->cacheHome() + QStringLiteral("/Sitemarq"));
        QVERIFY(!temporary.exists(QStringLiteral("x")));
        // The folder of a run may remain with the downloaded file in it; what must be absent is
        // its "unpacked" folder.
        for (const QString &run : temporary.entryList({QStringLiteral("update-*")}, QDir::Dirs | QDir::NoDotAndDotDot))
            QVERIFY(!temporary.exists(run + QStringLiteral("/unpacked")));
        // Init queued Cancel as the answer to the offer, so the web page must not open.
        QVERIFY(mBrowser.opened.isEmpty());
    }

    // An archive found wrong only while it is unpacked (an entry holds more than it states)
    // leaves nothing of what was unpacked before it.
    void refusedWhileUnpacking_leavesNothingUnpacked()
    {
        // The entry holds 100 bytes but is made to state 50. The archive is signed after that
        // change, so the signature is valid and the lie comes to light during unpacking.
        const QString liar = QStringLiteral("Sitemarq/share/sitemarq/zz");
        publishSigned(UpdateFixtures::WithStatedSize(
            MakeRelease(QStringLiteral("Sitemarq"), "2.0", {{liar, QByteArray(100, 'a'), S_IFREG | 0644, false}}), liar, 50));
        download();
        // Here the reason arrives as a message of its own besides the offer, so the whole list is
        // searched; refusal() would look at the last message alone.
        const auto said = [this](const QString &text) {
            return std::any_of(mPresenter->messages.cbegin(), mPresenter->messages.cend(),
                               [&text](const Presenter::Message &m) { return m.message.contains(text); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(said(kCantInstall), 15000);
        QVERIFY(said(QStringLiteral("holds more than its stated size")));
        verifyNothingInstalled();
        const QDir temporary(mHome->cacheHome() + QStringLiteral("/Sitemarq"));
        const QStringList runs = temporary.entryList({QStringLiteral("update-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
        // The folder of the run itself stays, and exactly one must be there, or the check of its
        // "unpacked" folder would prove nothing.
        QCOMPARE(runs.size(), 1);
        QVERIFY(!temporary.exists(runs.constFirst() + QStringLiteral("/unpacked")));
    }

    void refusal_offersTheDownloadPage()
    {
        publish(MakeRelease(QStringLiteral("Sitemarq"), "2.0"), QByteArray());
        // The Cancel queued by init has to go first; the Action answer is the one that opens the
        // page.
        mPresenter->buttonAnswers.clear();
        mPresenter->buttonAnswers << Presenter::Button::Action;
        download();
        QVERIFY(refusal().contains(QStringLiteral("carries no signature")));
        QCOMPARE(mBrowser.opened, QList<QUrl>{QUrl(kPage)});
        // Accepting the offer also ends the update: the window closes without help from the test.
        QTRY_VERIFY(!WNDDownloadUpdate::current());
    }

    void noKey_installsNothing()
    {
        // The release is signed correctly, so the refusal can come from the absent key alone.
        UpdateSignature::SetPublicKeyForTesting({});
        publishSigned(MakeRelease(QStringLiteral("Sitemarq"), "2.0"));
        download();
        QVERIFY(refusal().contains(QStringLiteral("built without the key")));
        verifyNothingInstalled();
    }

    void installFolderOfAnotherUser_isLeftAlone()
    {
        publishSigned(MakeRelease(QStringLiteral("Sitemarq"), "2.0"));
        // Permission bits do not stop root, so under root the folder is given to user 65534
        // instead. For other users it is enough to take their own write permission away.
        if (::geteuid() == 0)
            QVERIFY(::chown(QFile::encodeName(installFolder()).constData(), 65534, 65534) == 0);
        else
            QVERIFY(QFile::setPermissions(installFolder(), QFile::ReadOwner | QFile::ExeOwner));
        download();
        QVERIFY(refusal().contains(QStringLiteral("You cannot change the folder")));
        QCOMPARE(UpdateFixtures::InstalledVersion(installFolder()), QByteArray("1.0.0"));
        QCOMPARE(besideInstall(), QStringList{QStringLiteral("Sitemarq")});
        // Write permission comes back so that the temporary home can be removed with its contents.
        QFile::setPermissions(installFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // -----------------------------------------------------------------------------------------

    void transferFailures_data()
    {
        // Each row describes one reply to the request for the archive. "silent" means that no
        // answer is sent, and "shortBody" that the reply promises more bytes than it holds.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("location");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("shortBody");
        QTest::addColumn<QString>("detail");
        QTest::newRow("404") << 404 << QByteArray("gone") << QByteArray() << false << false
                             << "The server answered with error 404.";
        // The "1 seconds" in the text is the stall limit that the test method sets.
        QTest::newRow("stall") << 200 << QByteArray() << QByteArray() << true << false
                               << "Nothing arrived from the server for 1 seconds.";
        // Eight bytes are sent where 100000 are promised.
        QTest::newRow("short body") << 200 << QByteArray("PK short") << QByteArray() << false << true
                                    << "ended before the whole file had arrived";
        // The refusal names the scheme of the address, not a failed connection to it.
        QTest::newRow("redirect to http") << 302 << QByteArray() << QByteArray("http://127.0.0.1:1/x.zip") << false << false
                                          << "is not a secure (https) address";
        // The address redirects to itself, so each new request gets the same reply until the limit
        // on redirects is reached.
        QTest::newRow("redirect loop") << 302 << QByteArray() << QByteArray("/") + kName.toLatin1() << false << false
                                       << "too many times";
    }
    void transferFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, location);
        QFETCH(bool, silent);
        QFETCH(bool, shortBody);
        QFETCH(QString, detail);
        // One second keeps the stall row short; the limit must stay well below the 15 seconds that
        // refusal() waits.
        Preferences::instance().SetValue(UpdateKeys::kStallTimeout, 1);
        LoopbackHttpServer::Response response{status, {}, body};
        if (!location.isEmpty())
            response.headers.append({"Location", location});
        response.neverAnswer = silent;
        if (shortBody) {
            // The reply carries its own length, and the server is told to leave out the true one,
            // which would otherwise contradict it.
            response.headers.append(qMakePair(QByteArray("Content-Length"), QByteArray("100000")));
            response.omitContentLength = true;
        }
        mServer->route(QLatin1Char('/') + kName, response);
        download();
        const QString explanation = refusal();
        QVERIFY2(explanation.contains(detail), qPrintable(explanation));
        verifyNothingInstalled();
    }

    void untrustedServer_isRefused()
    {
        const TestTls::Identity stranger = TestTls::MakeIdentity();
        // The new certificate names the same address but is not the one the client trusts. The
        // server is replaced before publishing, because the addresses set up on the old one go
        // with it.
        mServer = std::make_unique<LoopbackHttpServer>(TestTls::ServerConfiguration(stranger));
        publishSigned(MakeRelease(QStringLiteral("Sitemarq"), "2.0"));
        download();
        QVERIFY(refusal().contains(QStringLiteral("secure connection to the server could not be made")));
        verifyNothingInstalled();
    }

    void plainHttpAddress_isNeverFetched()
    {
        WNDDownloadUpdate::instance()->GetFile(QStringLiteral("http://127.0.0.1:1/") + kName, kPage, QStringLiteral("2.0"));
        QVERIFY(refusal().contains(QStringLiteral("is not a secure (https) address")));
        // The refusal must come from the address itself, before a request is made.
        QVERIFY(mServer->requests().isEmpty());
    }

    void redirect_isFollowedAndTheSignatureComesFromThePublishedAddress()
    {
        const QByteArray zip = MakeRelease(QStringLiteral("Sitemarq"), "2.0");
        // No signature is published beside the mirror's file, and the one published is made for
        // kName, not for "file.zip". The update therefore succeeds just when both the signature's
        // address and the signed name come from the address first asked for.
        mServer->route(QLatin1Char('/') + kName, LoopbackHttpServer::redirect(302, "/mirror/file.zip"));
        mServer->route(QStringLiteral("/mirror/file.zip"), {200, {}, zip});
        mServer->route(QLatin1Char('/') + kName + QStringLiteral(".sig"), {200, {}, mSigner->SignRelease(zip, kName, QStringLiteral("2.0"))});
        WNDDownloadUpdate *window = download();
        QTRY_COMPARE_WITH_TIMEOUT(window->TXTLabel->text(), QStringLiteral("Ready to Install"), 15000);
        QCOMPARE(UpdateFixtures::InstalledVersion(installFolder()), QByteArray("2.0"));
    }

    void otherDownload_isOnlyShownInTheFileManager()
    {
        const QString name = QStringLiteral("Sitemarq-2.0.dmg");
        // A disk image is not something the program installs, so no signature is published and
        // none is missed.
        mServer->route(QLatin1Char('/') + name, {200, {}, "a disk image"});
        QPointer<WNDDownloadUpdate> window = download(QStringLiteral("2.0"), name);
        QTRY_VERIFY(!mPresenter->messages.isEmpty());
        QCOMPARE(mPresenter->messages.constFirst().message,
                 QStringLiteral("Please quit this version of Sitemarq before installing the update."));
        QTRY_COMPARE(mFileManager.opened.size(), 1);
        // The folder is shown, the file itself is never opened.
        const QString shown = mFileManager.opened.constFirst().toLocalFile();
        QVERIFY2(shown.startsWith(mHome->cacheHome() + QStringLiteral("/Sitemarq/update-")), qPrintable(shown));
        QVERIFY(QFileInfo(shown).isDir());
        // The file is saved under a fixed name that keeps the ending of the download address.
        QVERIFY(QFile::exists(shown + QStringLiteral("/Sitemarq Download.dmg")));
        QTRY_VERIFY(!window);
        verifyNothingInstalled();
    }

    void progress_showsTheTransfer()
    {
        // A server that never answers keeps the window in its first state, so the texts can be
        // compared without a race.
        LoopbackHttpServer::Response silent;
        silent.neverAnswer = true;
        mServer->route(QLatin1Char('/') + kName, silent);
        WNDDownloadUpdate *window = download();
        QCOMPARE(window->txtTransfer->text(), QStringLiteral("0b of 0b"));
        QCOMPARE(window->TXTLabel->text(), QStringLiteral("Downloading Update..."));
        // Progress is reported by hand. 1536 bytes are 1.5 K and show as "1 K"; 2550000 / 1048576
        // is about 2.43 MB. The bar counts in hundreds of bytes: 1536 / 100 gives 15 and 2550000 /
        // 100 gives 25500.
        emit window->HTTPGetFile->receiveProgress(1536, 2550000, QByteArray());
        QCOMPARE(window->txtTransfer->text(), QStringLiteral("1 K Of 2.43 MB"));
        QCOMPARE(window->PBTransfer->value(), 15);
        QCOMPARE(window->PBTransfer->maximum(), 25500);
    }

    void cancel_closesTheWindowAndEndsTheTransfer()
    {
        LoopbackHttpServer::Response silent;
        silent.neverAnswer = true;
        mServer->route(QLatin1Char('/') + kName, silent);
        // The spy exists before the download starts, so the request cannot be missed. Waiting for
        // it makes sure that Escape meets a transfer in progress.
        QSignalSpy asked(mServer.get(), &LoopbackHttpServer::requestReceived);
        QPointer<WNDDownloadUpdate> window = download();
        QVERIFY(asked.wait(10000));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!window);
        // Cancelling is not a failure, so neither an error nor the offer of the web page may
        // appear.
        QVERIFY(mPresenter->messages.isEmpty());
    }

    void signingScript_makesSignaturesTheProgramAccepts()
    {
        QTemporaryDir folder;
        const QString key = folder.filePath(QStringLiteral("key.pem"));
        const QString archive = folder.filePath(QStringLiteral("release.zip"));
        TestFiles::WriteFile(archive, MakeRelease(QStringLiteral("Sitemarq"), "2.0"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"), {QStringLiteral("genpkey"), QStringLiteral("-algorithm"),
                                                  QStringLiteral("ed25519"), QStringLiteral("-out"), key});
        QVERIFY(openssl.waitForFinished(30000) && openssl.exitCode() == 0);
        // The same process object can be started again because the first run has finished.
        openssl.start(QStringLiteral("openssl"), {QStringLiteral("pkey"), QStringLiteral("-in"), key, QStringLiteral("-pubout"),
                                                  QStringLiteral("-outform"), QStringLiteral("DER")});
        QVERIFY(openssl.waitForFinished(30000) && openssl.exitCode() == 0);
        // An Ed25519 public key in DER form is 44 bytes: a header of 12, then the 32 bytes of the
        // key itself, which the program expects.
        UpdateSignature::SetPublicKeyForTesting(openssl.readAllStandardOutput().right(32));

        QProcess script;
        // The archive on disk is called release.zip, while the last argument gives the name it is
        // published under.
        script.start(QStringLiteral(SITEMARQ_SOURCE_DIR "/scripts/sign-update.sh"),
                     {key, archive, QStringLiteral("2.0B1"), kName});
        QVERIFY(script.waitForFinished(30000));
        QCOMPARE(script.exitCode(), 0);
        const QByteArray signature = TestFiles::ReadFile(archive + QStringLiteral(".sig"));
        // The script was given "2.0B1" and the check uses "2.0b1", so script and program must
        // agree on the letter case of a version before signing it.
        QCOMPARE(UpdateSignature::Verify(archive, kName, QStringLiteral("2.0b1"), signature), UpdateSignature::Result::Valid);
        // The name on disk is not the signed one, so the same signature must not match under it.
        QCOMPARE(UpdateSignature::Verify(archive, QStringLiteral("release.zip"), QStringLiteral("2.0b1"), signature),
                 UpdateSignature::Result::Mismatch);
    }

    void failedInstall_leavesTheInstallFolderAsItWas()
    {
        // The folder holds a VERSION file but no program, so Install has to fail. It must then
        // explain itself in the error text and leave the program item null.
        QTemporaryDir unpacked;
        TestFiles::WriteFile(unpacked.filePath(QStringLiteral("share/sitemarq/VERSION")), "2.0");
        FolderItem program;
        QString error;
        QVERIFY(!UpdateInstaller::Install(FolderItem(unpacked.path()), FolderItem(installFolder()), program, error));
        QVERIFY(!error.isEmpty());
        QVERIFY(program.IsNull());
        verifyNothingInstalled();
    }
};

QTEST_MAIN(TestDownloadUpdate)
#include "TestDownloadUpdate.moc"
