/*
 * Tests the version checker in two ways: static string functions are called directly, and whole
 * checks run over https against a server object held by the test. A network test registers a route
 * on mServer, calls check(), which starts the request and waits for the finished signal, and then
 * reads the results from the same Probe. StartProcess prepares the certificate once for the run,
 * while StartTest and EndTest surround every test row. A function ending in _data fills a table,
 * and the function of the same name runs once per row.
 */
#include "UpdateFixtures.h"
#include "prefs/Preferences.h"
#include "update/MacPADVersionCheckSocket.h"
#include "update/OnOpenVersionCheck.h"
#include "update/UpdateKeys.h"

#include <QSignalSpy>
#include <QtTest>

using UpdateFixtures::VersionFile;

namespace {

// A check whose results the test reads.
class Probe : public MacPADVersionCheckSocket {
public:
    QStringList urls() const { return pDownloadURLs; }
};

} // namespace

class TestVersionCheck : public UpdateFixtures::HttpsTest {
    Q_OBJECT
private:
    // Runs one check of the version file at `path` against `current`; the result code.
    int check(Probe &probe, const QString &path, const QString &current = QStringLiteral("1.0"))
    {
        // The spy has to be connected before CheckVersion, because a check with a missing argument
        // emits finished inside that call and the signal would be lost.
        QSignalSpy finished(&probe, &MacPADVersionCheckSocket::finished);
        probe.CheckVersion(mServer->url(path), current);
        // wait() answers only to a signal that comes after it starts, so a check that has already
        // ended must be caught by isEmpty() first. Otherwise it would sit here for ten seconds and
        // return -1.
        if (finished.isEmpty() && !finished.wait(10000))
            return -1;
        return finished.constFirst().constFirst().toInt();
    }

private slots:
    void initTestCase() { QVERIFY2(StartProcess(), "openssl could not make a test certificate"); }
    void cleanupTestCase() { EndProcess(); }
    void init() { StartTest(); }
    void cleanup() { EndTest(); }

    // -----------------------------------------------------------------------------------------
    // Version comparison

    void compareVersion_data()
    {
        QTest::addColumn<QString>("newVersion");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("newer");
        // The parts 2 . 0 agree on both sides, and what is left over begins with a period, which
        // makes the longer version the newer one.
        QTest::newRow("longer, goes on with a period") << "2.0.1" << "2.0" << true;
        QTest::newRow("shorter than one going on with a period") << "2.0" << "2.0.1" << false;
        QTest::newRow("10 above 9") << "2.10" << "2.9" << true;
        QTest::newRow("first number") << "10.0" << "9.9" << true;
        // Here the leftover of the longer version begins with text, and that reverses the rule:
        // 2.0b1 comes before 2.0.
        QTest::newRow("release after its beta") << "2.0" << "2.0b1" << true;
        QTest::newRow("beta before its release") << "2.0b1" << "2.0" << false;
        QTest::newRow("later beta") << "2.0b2" << "2.0b1" << true;
        QTest::newRow("rc after b") << "2.0rc1" << "2.0b3" << true;
        QTest::newRow("goes on with a number") << "2.0b10" << "2.0b" << true;
        QTest::newRow("2.0 after 2") << "2.0" << "2" << true;
        QTest::newRow("goes on with text") << "2.0a" << "2.0" << false;
        // The sides differ in kind at the second part, a period against a dash. Together with the
        // rows for two periods and for number above text, the order is number, then period, then
        // text.
        QTest::newRow("period above text") << "2.0" << "2-0" << true;
        QTest::newRow("number above text") << "1.5" << "1.a" << true;
        QTest::newRow("equal") << "2.0" << "2.0" << false;
        // Number parts compare by value, so 01 and 1 are equal. Both directions expect false,
        // which a plain string comparison would not give.
        QTest::newRow("leading zeros") << "2.01" << "2.1" << false;
        QTest::newRow("leading zeros, other way") << "2.1" << "2.01" << false;
        QTest::newRow("1.00 equals 1.0") << "1.00" << "1.0" << false;
        QTest::newRow("1.0 equals 1.00") << "1.0" << "1.00" << false;
        QTest::newRow("empty new version") << "" << "2.0" << false;
        QTest::newRow("both empty") << "" << "" << false;
        // The new version splits into a space, 2, a period and 1, so its first part is text
        // against the number 2 and loses, although 2.1 is above 2.0.
        QTest::newRow("leading space is text") << " 2.1" << "2.0" << false;
        QTest::newRow("trailing space on current") << "2.1" << "2.0 " << true;
        QTest::newRow("two periods") << "2.0" << "2..0" << true;
        QTest::newRow("two periods, other way") << "2..0" << "2.0" << false;
        // Twenty digits do not fit even an unsigned 64-bit integer, which ends near 1.8e19, so
        // these numbers cannot be compared by converting them to one.
        QTest::newRow("numbers past 32 bits") << "1.99999999999999999999" << "1.99999999999999999998" << true;
        QTest::newRow("long number against short") << "1.100000000000" << "1.99" << true;
    }
    void compareVersion()
    {
        QFETCH(QString, newVersion);
        QFETCH(QString, current);
        QFETCH(bool, newer);
        QCOMPARE(MacPADVersionCheckSocket::compareVersion(newVersion, current), newer);
    }

    void splitVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("beta") << "2.0b12" << QStringList{"2", ".", "0", "b", "12"};
        QTest::newRow("periods stand alone") << "1..2" << QStringList{"1", ".", ".", "2"};
        QTest::newRow("spaces join text") << "2.0 beta 3" << QStringList{"2", ".", "0", " beta ", "3"};
        // An empty version still gives one part, an empty string, and not an empty list.
        QTest::newRow("empty") << "" << QStringList{""};
    }
    void splitVersion()
    {
        QFETCH(QString, version);
        QFETCH(QStringList, parts);
        // The list starts with an old entry to prove that splitVersion replaces what it is given
        // instead of adding to it.
        QStringList split{QStringLiteral("left over")};
        MacPADVersionCheckSocket::splitVersion(version, split);
        QCOMPARE(split, parts);
    }

    void translateEntities_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("the four") << "&lt;b&gt; &quot;x&quot; &amp; y" << "<b> \"x\" & y";
        QTest::newRow("any letter case") << "&LT;&Gt;" << "<>";
        // Decoding must not look again at its own output. If the ampersand were decoded first, the
        // lt entity it forms would be decoded too and give a bare angle bracket.
        QTest::newRow("escaped entity stays one") << "&amp;lt;" << "&lt;";
        QTest::newRow("no others") << "&#60;&apos;" << "&#60;&apos;";
    }
    void translateEntities()
    {
        QFETCH(QString, text);
        QFETCH(QString, decoded);
        QCOMPARE(MacPADVersionCheckSocket::translateEntities(text), decoded);
    }

    // -----------------------------------------------------------------------------------------
    // Reading the version file over https

    void newerVersion_readsEveryValue()
    {
        mServer->route(QStringLiteral("/pad.plist"),
                       {200, {}, VersionFile(QStringLiteral("2.1B1"), QStringLiteral("Line &lt;one&gt; &amp; two"),
                                             QStringLiteral("https://example.test/p?a=1&amp;b=2"),
                                             {QStringLiteral("https://example.test/a.dmg"), QStringLiteral("https://example.test/b.zip")})});
        Probe probe;
        QCOMPARE(check(probe, QStringLiteral("/pad.plist"), QStringLiteral("2.0")), int(MacPADVersionCheckSocket::kNewVersionFound));
        // The version comes back in lower case: 2.1B1 in the file, 2.1b1 here.
        QCOMPARE(probe.NewVersion(), QStringLiteral("2.1b1"));
        QCOMPARE(probe.ReleaseNotes(), QStringLiteral("Line <one> & two"));
        QCOMPARE(probe.ProductPageURL(), QStringLiteral("https://example.test/p?a=1&b=2"));
        QCOMPARE(probe.DownloadURLCount(), 2);
        QCOMPARE(probe.DownloadURL(1), QStringLiteral("https://example.test/b.zip"));
        // An index past the end or below zero gives an empty string, so a caller can ask without
        // checking the count.
        QCOMPARE(probe.DownloadURL(2), QString());
        QCOMPARE(probe.DownloadURL(-1), QString());
        QCOMPARE(probe.ErrorMessage(), QStringLiteral("New version found"));
    }

    void replies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QByteArray good = VersionFile(QStringLiteral("2.0"));
        QTest::newRow("same version") << 200 << good << 0 << "No new version";
        QTest::newRow("keys in capitals")
            << 200 << QByteArray("<?xml?><KEY>PRODUCTVERSION</KEY><STRING>3.0</STRING>") << 5 << "New version found";
        QTest::newRow("not xml") << 200 << QByteArray("<html>gone</html>") << 3 << "File was not valid XML";
        // This row and the next two share code 4; the message tells how far reading got: no key, a
        // key without a string, or a string without its end.
        QTest::newRow("no version key") << 200 << QByteArray("<?xml?><dict></dict>") << 4
                                        << "productVersion tag was not found";
        QTest::newRow("no string after the key") << 200 << QByteArray("<?xml?><key>productVersion</key>") << 4
                                                 << "string key after productVersion tag was not found";
        QTest::newRow("version cut short") << 200 << QByteArray("<?xml?><key>productVersion</key><string>3.0") << 4
                                           << "The closing tag for the version string was not found";
        // An empty version counts as found but not newer, as in the table of compareVersion, so it
        // ends with code 0 rather than an error.
        QTest::newRow("empty version") << 200 << QByteArray("<?xml?><key>productVersion</key><string></string>") << 0
                                       << "No new version";
        QTest::newRow("404") << 404 << good << 3 << "404 error returned from server";
        // An error page is an error, even one that holds a version file.
        QTest::newRow("500 with a version file") << 500 << VersionFile(QStringLiteral("9.0")) << 3
                                                 << "500 error returned from server";
    }
    void replies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, code);
        QFETCH(QString, message);
        mServer->route(QStringLiteral("/pad.plist"), {status, {}, body});
        Probe probe;
        QCOMPARE(check(probe, QStringLiteral("/pad.plist"), QStringLiteral("2.0")), code);
        QCOMPARE(probe.ErrorMessage(), message);
    }

    void missingValues_areNoError()
    {
        // The notes key has no string after it, the download list is empty and the page key is
        // absent. Notes fall back to a fixed text, the others to empty values.
        mServer->route(QStringLiteral("/pad.plist"),
                       {200, {}, "<?xml?><key>productVersion</key><string>3.0</string><key>productReleaseNotes</key>"
                                 "<key>productDownloadURL</key><array></array>"});
        Probe probe;
        QCOMPARE(check(probe, QStringLiteral("/pad.plist")), int(MacPADVersionCheckSocket::kNewVersionFound));
        QCOMPARE(probe.ReleaseNotes(), QStringLiteral("Release notes unavailable"));
        QCOMPARE(probe.ProductPageURL(), QString());
        QCOMPARE(probe.DownloadURLCount(), 0);
        QCOMPARE(probe.DownloadURL(0), QString());
    }

    // One Probe runs both checks. The failed one clears the version, while the page and download
    // addresses of the good one stay, so a caller has to go by the result code before using an
    // address.
    void failedCheck_keepsTheLastAddresses()
    {
        mServer->route(QStringLiteral("/good"), {200, {}, VersionFile(QStringLiteral("3.0"), {}, QStringLiteral("https://p.test/"),
                                                                       {QStringLiteral("https://p.test/a.zip")})});
        mServer->route(QStringLiteral("/bad"), {200, {}, "nothing"});
        Probe probe;
        check(probe, QStringLiteral("/good"));
        QCOMPARE(check(probe, QStringLiteral("/bad")), int(MacPADVersionCheckSocket::kNotVersionFile));
        QCOMPARE(probe.NewVersion(), QString());
        QCOMPARE(probe.ProductPageURL(), QStringLiteral("https://p.test/"));
        QCOMPARE(probe.DownloadURLCount(), 1);
    }

    void missingArguments_endBeforeTheCallReturns_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("message");
        QTest::newRow("no url") << "" << "1.0" << "URL was not given";
        QTest::newRow("no version") << "https://127.0.0.1/x" << "" << "Current version was not given";
        QTest::newRow("plain http") << "http://127.0.0.1/x" << "1.0" << "URL is not an https address";
    }
    void missingArguments_endBeforeTheCallReturns()
    {
        QFETCH(QString, url);
        QFETCH(QString, current);
        QFETCH(QString, message);
        Probe probe;
        // check() is not used here, since it would also accept a signal that arrives later. No
        // event loop runs in between, so a count of one right after the call proves that finished
        // was emitted inside it.
        QSignalSpy finished(&probe, &MacPADVersionCheckSocket::finished);
        probe.CheckVersion(url, current);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.constFirst().constFirst().toInt(), int(MacPADVersionCheckSocket::kMissingArgument));
        QCOMPARE(probe.ErrorMessage(), message);
        QVERIFY(mServer->requests().isEmpty());
    }

    void redirects_areFollowedToHttpsOnly()
    {
        mServer->route(QStringLiteral("/old"), LoopbackHttpServer::redirect(301, "/new"));
        mServer->route(QStringLiteral("/new"), {200, {}, VersionFile(QStringLiteral("5.0"))});
        mServer->route(QStringLiteral("/plain"), LoopbackHttpServer::redirect(302, "http://127.0.0.1:1/x"));
        mServer->route(QStringLiteral("/loop"), LoopbackHttpServer::redirect(302, "/loop"));
        Probe probe;
        QCOMPARE(check(probe, QStringLiteral("/old")), int(MacPADVersionCheckSocket::kNewVersionFound));
        QCOMPARE(check(probe, QStringLiteral("/plain")), int(MacPADVersionCheckSocket::kSocketError));
        QCOMPARE(probe.ErrorMessage(), QStringLiteral("Redirect to an address that is not https"));
        // The requests of the two checks above would otherwise count towards the loop's total.
        mServer->clearRequests();
        QCOMPARE(check(probe, QStringLiteral("/loop")), int(MacPADVersionCheckSocket::kSocketError));
        // The first request is not a redirect, so a limit of n lets the server see n + 1 requests
        // before the check gives up.
        QCOMPARE(mServer->requests().size(), 1 + MacPADVersionCheckSocket::kMaxRedirects);
    }

    void oversizedFile_isRefused()
    {
        // The file is seven bytes over the limit, the length of its XML start. That start matters:
        // without it the file would get the same code for not being XML.
        mServer->route(QStringLiteral("/big"), {200, {}, "<?xml?>" + QByteArray(MacPADVersionCheckSocket::kMaxFileSize, 'x')});
        Probe probe;
        QCOMPARE(check(probe, QStringLiteral("/big")), int(MacPADVersionCheckSocket::kNotVersionFile));
    }

    void stalledServer_endsWithNoAnswer()
    {
        // Set before the check begins, so that the stall ends the request within the ten seconds
        // check() waits; otherwise the result would be -1.
        Preferences::instance().SetValue(UpdateKeys::kStallTimeout, 1);
        LoopbackHttpServer::Response silent;
        silent.neverAnswer = true;
        mServer->route(QStringLiteral("/pad.plist"), silent);
        Probe probe;
        QCOMPARE(check(probe, QStringLiteral("/pad.plist")), int(MacPADVersionCheckSocket::kNoAnswer));
    }

    void untrustedCertificate_isAnError()
    {
        const TestTls::Identity stranger = TestTls::MakeIdentity();
        QVERIFY(!stranger.isNull());
        // Replacing the server drops the old one with its routes, so the route has to be
        // registered after this line. The client keeps its settings and does not know the new
        // certificate.
        mServer = std::make_unique<LoopbackHttpServer>(TestTls::ServerConfiguration(stranger));
        mServer->route(QStringLiteral("/pad.plist"), {200, {}, VersionFile(QStringLiteral("9.0"))});
        Probe probe;
        QCOMPARE(check(probe, QStringLiteral("/pad.plist")), int(MacPADVersionCheckSocket::kSocketError));
        QCOMPARE(probe.ErrorMessage(), QStringLiteral("Socket error %1").arg(HTTPSocket::kErrorSecureConnection));
        QCOMPARE(probe.NewVersion(), QString());
    }

    // -----------------------------------------------------------------------------------------

    void chooseDownloadURL_data()
    {
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QString>("chosen");
        // A zip wins over a dmg that stands before it, and among zips the first in the list is
        // taken. Letter case of the ending does not matter.
        QTest::newRow("zip before dmg") << QStringList{"https://a/x.dmg", "https://a/y.ZIP", "https://a/z.zip"}
                                        << "https://a/y.ZIP";
        QTest::newRow("dmg when no zip") << QStringList{"https://a/x.tgz", "https://a/y.dmg"} << "https://a/y.dmg";
        // The end of the whole address is compared, so one ending in ?v=2 has no zip ending and
        // nothing is chosen.
        QTest::newRow("query after the name") << QStringList{"https://a/x.zip?v=2"} << "";
        QTest::newRow("none") << QStringList{} << "";
    }
    void chooseDownloadURL()
    {
        QFETCH(QStringList, urls);
        QFETCH(QString, chosen);
        QCOMPARE(OnOpenVersionCheck::ChooseDownloadURL(urls), chosen);
    }
};

QTEST_MAIN(TestVersionCheck)
#include "TestVersionCheck.moc"
