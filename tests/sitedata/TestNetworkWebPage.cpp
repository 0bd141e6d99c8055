/*
 * Loads pages from a loopback HTTP server into a NetworkWebPage and checks what their scripts can
 * and cannot do. A script reports its outcome by asking the server for a path, so most tests read
 * the result from the server's list of requested targets. The server and the temporary folder are
 * shared by all tests, which is why init() empties that list before each one.
 */
#include "sitedata/NetworkWebPage.h"

#include "LoopbackHttpServer.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Response = LoopbackHttpServer::Response;

// A page whose script does something and then asks the server for `marker`, so a test can
// wait for the script to have run.
Response pageRunning(const QByteArray &script)
{
    // Setting the source of an Image that is in no document is enough to start the request. A path
    // such as "/refused" resolves against the page's own address and so reaches the same server.
    return Response{200,
                    {{"Content-Type", "text/html"}},
                    "<html><body><script>function done(path){new Image().src=path}\n" + script + "</script></body></html>"};
}

} // namespace

class TestNetworkWebPage : public QObject {
    Q_OBJECT
private:
    LoopbackHttpServer mServer;

    QTemporaryDir mDir;

    // A local file that no network page may show.
    QString secretFile()
    {
        // The file is closed and flushed when it goes out of scope, so the bytes are on disk
        // before a page asks for them. A failure gives an empty path, which the callers check.
        QFile file(mDir.filePath(QStringLiteral("secret.html")));
        if (!file.open(QIODevice::WriteOnly) || file.write("LOCAL-SECRET") < 0)
            return {};
        return file.fileName();
    }

    bool requested(const QString &target) const { return mServer.requestedTargets().contains(target); }

    static bool load(NetworkWebPage &page, const QUrl &url)
    {
        // The spy must exist before load() is called, or an early signal would be missed. False
        // means either a failed load or no loadFinished within 5 seconds.
        QSignalSpy finished(&page, &QWebEnginePage::loadFinished);
        page.load(url);
        return finished.wait(5000) && finished.constFirst().constFirst().toBool();
    }

    static QString plainText(NetworkWebPage &page)
    {
        QString text;
        // The text arrives later, through a callback. A page may have empty text, so a flag of its
        // own tells an answer from none.
        bool ready = false;
        page.toPlainText([&](const QString &t) {
            text = t;
            ready = true;
        });
        if (!QTest::qWaitFor([&] { return ready; }, 5000))
            return QStringLiteral("(no answer)");
        return text;
    }

private slots:
    void init() { mServer.clearRequests(); }

    void popUp_opensNothing()
    {
        mServer.route(QStringLiteral("/opener"), pageRunning("var w = window.open('/popup'); done(w ? '/opened' : '/refused');"));
        NetworkWebPage page;
        QVERIFY(load(page, QUrl(mServer.url(QStringLiteral("/opener")))));
        // Waiting for either outcome lets a window that did open fail the test at once instead of
        // after the full 5 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(requested(QStringLiteral("/refused")) || requested(QStringLiteral("/opened")), 5000);
        QVERIFY(requested(QStringLiteral("/refused")));
        QVERIFY(!requested(QStringLiteral("/popup")));
    }

    void dialogs_neitherBlockNorAgree()
    {
        // The three calls block the script until they are answered, so done() is reached only when
        // none of them hangs. Dismissed, confirm gives false and prompt null, hence
        // "/answers-false-null"; agreeing would give "/answers-true-x".
        mServer.route(QStringLiteral("/dialogs"),
                      pageRunning("alert('a'); var c = confirm('c'); var p = prompt('p', 'x');"
                                  "done('/answers-' + c + '-' + p);"));
        NetworkWebPage page;
        QVERIFY(load(page, QUrl(mServer.url(QStringLiteral("/dialogs")))));
        QTRY_VERIFY_WITH_TIMEOUT(requested(QStringLiteral("/answers-false-null")), 5000);
    }

    void permissionRequests_areDenied()
    {
        mServer.route(QStringLiteral("/asks"),
                      pageRunning("Notification.requestPermission().then(function(p){ done('/permission-' + p); });"));
        NetworkWebPage page;
        QVERIFY(load(page, QUrl(mServer.url(QStringLiteral("/asks")))));
        QTRY_VERIFY_WITH_TIMEOUT(requested(QStringLiteral("/permission-denied")), 5000);
    }

    void addressesOtherThanHttp_areNotLoaded_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("local file") << "file://%1";
        QTest::newRow("data") << "data:text/html,LOCAL-SECRET";
    }

    void addressesOtherThanHttp_areNotLoaded()
    {
        QFETCH(QString, address);
        const QString path = secretFile();
        QVERIFY(!path.isEmpty());

        NetworkWebPage page;
        // Only the file row has a place for the path; the data address is used as it stands.
        QVERIFY(!load(page, QUrl(address.contains(u"%1") ? address.arg(path) : address)));
        QVERIFY(!plainText(page).contains(u"LOCAL-SECRET"));
    }

    void pageScript_cannotMoveToALocalFile()
    {
        const QString path = secretFile();
        QVERIFY(!path.isEmpty());
        // The timer reports from the page that tried to leave, 200 ms after the attempt, so
        // "/stayed" shows that its script is still running.
        mServer.route(QStringLiteral("/mover"),
                      pageRunning("location.href = 'file://" + path.toUtf8() + "'; setTimeout(function(){ done('/stayed'); }, 200);"));
        NetworkWebPage page;
        QVERIFY(load(page, QUrl(mServer.url(QStringLiteral("/mover")))));
        QTRY_VERIFY_WITH_TIMEOUT(requested(QStringLiteral("/stayed")), 5000);
        QCOMPARE(page.url(), QUrl(mServer.url(QStringLiteral("/mover"))));
    }

    void cancelLoad_stopsANavigation()
    {
        mServer.route(QStringLiteral("/first"), pageRunning(""));
        NetworkWebPage page;
        // Returning true stops the navigation. The request list then shows that it was stopped
        // before anything was sent.
        page.CancelLoad = [](const QUrl &url) { return url.path() == u"/first"; };
        QVERIFY(!load(page, QUrl(mServer.url(QStringLiteral("/first")))));
        QVERIFY(!requested(QStringLiteral("/first")));
    }
};

// The web engine needs a GUI application, so the guiless main would not do here.
QTEST_MAIN(TestNetworkWebPage)
#include "TestNetworkWebPage.moc"
