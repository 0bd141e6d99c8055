/*
 * Runs HTTPSocket against a small HTTP server in the same process. A test registers routes,
 * attaches signal spies, starts a request and then waits, because requests complete through the
 * event loop. RecordingSocket overrides the event methods to note their order and still hands each
 * event to the base class, so order and signals can be checked together. Most tests separate two
 * outcomes: an HTTP answer of whatever status arrives as a page, while a failure of the transfer
 * itself arrives as an error code with no page.
 */
#include "platform/HTTPSocket.h"

#include "LoopbackHttpServer.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Lets a Response be stored in a QVariant, which the column in
// brokenAnswer_failsWithoutPage_data() needs.
Q_DECLARE_METATYPE(LoopbackHttpServer::Response)

namespace {

// Records the order of events and answers authentication challenges as told.
class RecordingSocket : public HTTPSocket {
public:
    QStringList events;
    bool answerChallenge = false;
    QString challengeRealm;
    // Called at the end of PageReceived(), while the socket is still delivering the answer, so a
    // test can start another request from inside the event.
    std::function<void()> onPage;

protected:
    // Each override records its event before calling the base class, so anything the base class
    // sets off in turn is listed after it.
    void Connected() override
    {
        events << QStringLiteral("Connected");
        HTTPSocket::Connected();
    }
    void HeadersReceived(const InternetHeaders &headers, int status) override
    {
        events << QStringLiteral("HeadersReceived %1").arg(status);
        HTTPSocket::HeadersReceived(headers, status);
    }
    void PageReceived(const QString &url, int status, const InternetHeaders &headers,
                      const QByteArray &content) override
    {
        events << QStringLiteral("PageReceived %1").arg(status);
        HTTPSocket::PageReceived(url, status, headers, content);
        if (onPage)
            onPage();
    }
    void Error(int code) override
    {
        events << QStringLiteral("Error %1").arg(code);
        HTTPSocket::Error(code);
    }
    // The credentials are filled in even when the challenge is declined; the return value alone
    // says whether they are to be used.
    bool AuthenticationRequired(const InternetHeaders &, const QString &realm, QString &name,
                                QString &password) override
    {
        challengeRealm = realm;
        name = QStringLiteral("ann");
        password = QStringLiteral("secret");
        return answerChallenge;
    }
};

// Listening on port 0 makes the system choose a free port. Once the probe is closed nothing
// listens there, so a connection is refused, provided no other process takes the port in the
// meantime.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace

class TestHTTPSocket : public QObject {
    Q_OBJECT
private slots:
    void get_deliversPageWithStatusHeadersAndBody()
    {
        LoopbackHttpServer server;
        // The route is registered without the query, yet it answers /page?a=1. The address
        // reported with the page must still contain the query.
        server.route(QStringLiteral("/page"), {200, {{"X-Thing", "yes"}}, "hello body"});
        RecordingSocket socket;
        // The spy has to be attached before the wait, or a signal raised in between would be
        // missed.
        QSignalSpy pages(&socket, &HTTPSocket::pageReceived);
        socket.Get(server.url(QStringLiteral("/page?a=1")));
        QVERIFY(pages.wait());

        QCOMPARE(pages.at(0).at(0).toString(), server.url(QStringLiteral("/page?a=1")));
        QCOMPARE(pages.at(0).at(1).toInt(), 200);
        const auto headers = pages.at(0).at(2).value<InternetHeaders>();
        // The server sends X-Thing; asking for x-thing shows that header names are matched without
        // regard to case.
        QCOMPARE(headers.Value(QStringLiteral("x-thing")), QStringLiteral("yes"));
        QCOMPARE(pages.at(0).at(3).toByteArray(), QByteArray("hello body"));
        // The whole list is compared, so a repeated or additional event fails the test just as a
        // wrong order does.
        QCOMPARE(socket.events, (QStringList{"Connected", "HeadersReceived 200", "PageReceived 200"}));
        QCOMPARE(socket.RemoteAddress(), QStringLiteral("127.0.0.1"));
        QVERIFY(!socket.IsBusy());
    }

    void get_anyHttpStatusIsAnAnswer_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("not found") << 404;
        QTest::newRow("server error") << 500;
        QTest::newRow("moved") << 301;
        QTest::newRow("found") << 302;
        // This 401 names no authentication scheme, so there is nothing to answer and it counts as
        // an ordinary page.
        QTest::newRow("unauthorized without challenge") << 401;
    }
    void get_anyHttpStatusIsAnAnswer()
    {
        QFETCH(int, status);
        LoopbackHttpServer server;
        // Location goes out with every row but has a meaning only for 301 and 302. /elsewhere has
        // no route; following it would show up as a second request.
        server.route(QStringLiteral("/x"), {status, {{"Location", "/elsewhere"}}, "body"});
        RecordingSocket socket;
        QSignalSpy pages(&socket, &HTTPSocket::pageReceived);
        socket.Get(server.url(QStringLiteral("/x")));
        QVERIFY(pages.wait());
        QCOMPARE(pages.at(0).at(1).toInt(), status);
        QCOMPARE(pages.at(0).at(3).toByteArray(), QByteArray("body"));
        QVERIFY(!socket.events.join(',').contains(QStringLiteral("Error")));
        // Redirects are the owner's business: only one request reached the server.
        QCOMPARE(server.requests().size(), 1);
    }

    void requestHeaders_goWithEveryRequest()
    {
        LoopbackHttpServer server;
        server.route(QStringLiteral("/"), {200, {}, "ok"});
        HTTPSocket socket;
        socket.SetRequestHeader(QStringLiteral("User-Agent"), QStringLiteral("Agent/1"));
        socket.SetRequestHeader(QStringLiteral("X-Extra"), QStringLiteral("1"));
        // The name is spelled in lower case here, so removal has to find X-Extra without regard to
        // case.
        socket.SetRequestHeader(QStringLiteral("x-extra"), QString()); // removes it
        QSignalSpy pages(&socket, &HTTPSocket::pageReceived);
        socket.Get(server.url(QStringLiteral("/")));
        QVERIFY(pages.wait());
        // The second request sets no headers of its own: what was set once must still be there.
        socket.Get(server.url(QStringLiteral("/")));
        QVERIFY(pages.wait());
        for (const auto &request : server.requests()) {
            QCOMPARE(request.header("User-Agent"), QByteArray("Agent/1"));
            QVERIFY(request.header("X-Extra").isEmpty());
        }
    }

    void getHeaders_sendsHeadAndRaisesHeadersOnly()
    {
        LoopbackHttpServer server;
        server.route(QStringLiteral("/h"), {204, {{"Server", "loop"}}, {}});
        HTTPSocket socket;
        QSignalSpy headers(&socket, &HTTPSocket::headersReceived);
        QSignalSpy pages(&socket, &HTTPSocket::pageReceived);
        socket.GetHeaders(server.url(QStringLiteral("/h")));
        QVERIFY(headers.wait());
        QCOMPARE(headers.at(0).at(1).toInt(), 204);
        QCOMPARE(headers.at(0).at(0).value<InternetHeaders>().Value(QStringLiteral("SERVER")),
                 QStringLiteral("loop"));
        QCOMPARE(server.requests().at(0).method, QByteArray("HEAD"));
        // The headers are announced before the request has ended. Waiting until the socket is idle
        // gives a wrongly raised page time to appear before the count is checked.
        QTRY_VERIFY(!socket.IsBusy());
        QCOMPARE(pages.size(), 0);
    }

    void getIntoFile_writesBodyAndRaisesDownloadComplete()
    {
        LoopbackHttpServer server;
        const QByteArray body(100000, 'z');
        server.route(QStringLiteral("/file.zip"), {200, {}, body});
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("download.zip"));
        HTTPSocket socket;
        QSignalSpy done(&socket, &HTTPSocket::downloadComplete);
        QSignalSpy progress(&socket, &HTTPSocket::receiveProgress);
        socket.Get(server.url(QStringLiteral("/file.zip")), path);
        QVERIFY(done.wait());
        QCOMPARE(done.at(0).at(1).toInt(), 200);
        // The fourth argument is the path of the file here, where pageReceived carries the body.
        QCOMPARE(done.at(0).at(3).toString(), path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), body);
        QVERIFY(!progress.isEmpty());
        // The last progress report must give the full size both as received and as total, 100000
        // each.
        QCOMPARE(progress.last().at(0).toLongLong(), qint64(body.size()));
        QCOMPARE(progress.last().at(1).toLongLong(), qint64(body.size()));
    }

    void transportFailures_raiseErrorWithFixedCode_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("code");
        // The port is picked when the rows are built, before the test function runs, and is put
        // into the address in place of %1.
        QTest::newRow("refused") << QStringLiteral("http://127.0.0.1:%1/").arg(closedPort())
                                 << int(HTTPSocket::kErrorLostConnection);
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/x") << int(HTTPSocket::kErrorUnsupportedURL);
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << int(HTTPSocket::kErrorUnsupportedURL);
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << int(HTTPSocket::kErrorUnsupportedURL);
        QTest::newRow("relative") << QStringLiteral("/only/a/path") << int(HTTPSocket::kErrorUnsupportedURL);
        QTest::newRow("empty") << QString() << int(HTTPSocket::kErrorUnsupportedURL);
    }
    void transportFailures_raiseErrorWithFixedCode()
    {
        QFETCH(QString, url);
        QFETCH(int, code);
        HTTPSocket socket;
        QSignalSpy errors(&socket, &HTTPSocket::error);
        socket.Get(url);
        // Even an address that can be refused at once, such as an empty one, is reported later
        // through the event loop. A caller can therefore finish its own work after Get() before
        // the error arrives.
        QCOMPARE(errors.size(), 0); // never inside the caller's own call
        QVERIFY(errors.wait());
        QCOMPARE(errors.at(0).at(0).toInt(), code);
    }

    // The server speaks no TLS, so the handshake cannot succeed. Only the kind of outcome is fixed
    // here, an error and no page; the code is left open.
    void secureRequest_toPlainServerFailsAsTransportError()
    {
        LoopbackHttpServer server;
        server.route(QStringLiteral("/"), {200, {}, "plain"});
        HTTPSocket socket;
        QSignalSpy errors(&socket, &HTTPSocket::error);
        QSignalSpy pages(&socket, &HTTPSocket::pageReceived);
        socket.Get(QStringLiteral("https://127.0.0.1:%1/").arg(server.port()));
        QVERIFY(errors.wait());
        QCOMPARE(pages.size(), 0);
    }

    void silentServer_failsAfterTransferTimeout()
    {
        LoopbackHttpServer server;
        LoopbackHttpServer::Response silent;
        silent.neverAnswer = true;
        server.route(QStringLiteral("/slow"), silent);
        RecordingSocket socket;
        // The limit of one second lies well within the five seconds a spy waits by default, so the
        // error must come from the socket's own timeout.
        socket.SetTransferTimeout(1000);
        QSignalSpy errors(&socket, &HTTPSocket::error);
        socket.Get(server.url(QStringLiteral("/slow")));
        QVERIFY(errors.wait());
        QCOMPARE(errors.at(0).at(0).toInt(), int(HTTPSocket::kErrorTimedOut));
        // Connected comes first, which shows that the time ran out while waiting for the answer
        // and not while connecting.
        QCOMPARE(socket.events.first(), QStringLiteral("Connected"));
        QVERIFY(!socket.IsBusy());
    }

    void brokenAnswer_failsWithoutPage_data()
    {
        QTest::addColumn<LoopbackHttpServer::Response>("answer");
        QTest::addColumn<qint64>("maxBody");
        QTest::addColumn<int>("code");
        QTest::newRow("body over the cap")
            << LoopbackHttpServer::Response{200, {}, QByteArray(5000, 'b')} << qint64(1000)
            << int(HTTPSocket::kErrorTooLarge);
        // The header promises 100 bytes, but the body has 9 and then the connection closes.
        // Turning off the server's own length keeps the false one in effect.
        LoopbackHttpServer::Response cut{200, {{"Content-Length", "100"}}, "only part"};
        cut.omitContentLength = true;
        // The cap of 0 means no cap: the 9 bytes received must end as a lost connection and not as
        // too large.
        QTest::newRow("connection closed mid-body") << cut << qint64(0) << int(HTTPSocket::kErrorLostConnection);
    }
    void brokenAnswer_failsWithoutPage()
    {
        QFETCH(LoopbackHttpServer::Response, answer);
        QFETCH(qint64, maxBody);
        QFETCH(int, code);
        LoopbackHttpServer server;
        server.route(QStringLiteral("/x"), answer);
        HTTPSocket socket;
        // The cap must be set before Get() so that it applies to this request.
        socket.SetMaxBodySize(maxBody);
        QSignalSpy errors(&socket, &HTTPSocket::error);
        QSignalSpy pages(&socket, &HTTPSocket::pageReceived);
        socket.Get(server.url(QStringLiteral("/x")));
        QVERIFY(errors.wait());
        QCOMPARE(errors.at(0).at(0).toInt(), code);
        QCOMPARE(pages.size(), 0);
    }

    // A socket told to cut answers at the cap delivers their beginning, with status and headers.
    void answerOverTheCap_isCutThereWhenAsked_data()
    {
        QTest::addColumn<bool>("sized");
        // With a length the excess can be known from the headers; without one it shows only as the
        // bytes come in. Both have to end in the same cut page.
        QTest::newRow("with a length") << true;
        QTest::newRow("ended by closing") << false;
    }
    void answerOverTheCap_isCutThereWhenAsked()
    {
        QFETCH(bool, sized);
        // The body counts "0 1 2 3 " and so on, so its beginning differs from later stretches. A
        // body of one repeated letter would match even if the wrong 1000 bytes were kept.
        QByteArray body;
        for (int i = 0; body.size() < 200'000; ++i)
            body += QByteArray::number(i) + ' ';
        LoopbackHttpServer::Response answer{404, {{"X-Kind", "big"}}, body};
        answer.omitContentLength = !sized;
        LoopbackHttpServer server;
        server.route(QStringLiteral("/x"), answer);
        HTTPSocket socket;
        socket.SetMaxBodySize(1000);
        // Without this the same answer would end in kErrorTooLarge, as in
        // brokenAnswer_failsWithoutPage().
        socket.SetCutAtMaxBodySize(true);
        QSignalSpy errors(&socket, &HTTPSocket::error);
        QSignalSpy pages(&socket, &HTTPSocket::pageReceived);
        socket.Get(server.url(QStringLiteral("/x")));
        QVERIFY(pages.wait());
        QCOMPARE(pages.at(0).at(1).toInt(), 404);
        QCOMPARE(pages.at(0).at(2).value<InternetHeaders>().Value(QStringLiteral("X-Kind")), QStringLiteral("big"));
        // Exactly the cap is delivered: the first 1000 of more than 200000 bytes, with nothing
        // beyond them.
        QCOMPARE(pages.at(0).at(3).toByteArray(), body.first(1000));
        QVERIFY(!socket.IsBusy());
        QCOMPARE(errors.size(), 0);
    }

    // Proves an absence without a fixed pause. The dropped answer is due 50 ms after its request
    // and the sentinel's 250 ms after a later one, so by the time the sentinel's page arrives the
    // dropped one would have been seen.
    void disconnect_silencesTheRequestUnderWay()
    {
        LoopbackHttpServer server;
        LoopbackHttpServer::Response soon{200, {}, "a"};
        soon.delayMs = 50;
        LoopbackHttpServer::Response later{200, {}, "b"};
        later.delayMs = 250;
        server.route(QStringLiteral("/soon"), soon);
        server.route(QStringLiteral("/later"), later);
        RecordingSocket dropped;
        HTTPSocket sentinel;
        QSignalSpy sentinelPages(&sentinel, &HTTPSocket::pageReceived);
        QSignalSpy arrived(&server, &LoopbackHttpServer::requestReceived);
        dropped.Get(server.url(QStringLiteral("/soon")));
        // Disconnecting only after the server has the request makes sure that a request under way
        // is dropped, not one that was never sent.
        QVERIFY(arrived.wait());
        dropped.Disconnect();
        sentinel.Get(server.url(QStringLiteral("/later")));
        QVERIFY(sentinelPages.wait());
        QVERIFY(!dropped.events.join(',').contains(QStringLiteral("PageReceived")));
        // Disconnect() is the caller's own wish, so it must not be reported as an error either.
        QVERIFY(!dropped.events.join(',').contains(QStringLiteral("Error")));
    }

    void newRequestFromInsidePageReceived_isServed()
    {
        LoopbackHttpServer server;
        server.route(QStringLiteral("/1"), {200, {}, "one"});
        server.route(QStringLiteral("/2"), {200, {}, "two"});
        RecordingSocket socket;
        QSignalSpy pages(&socket, &HTTPSocket::pageReceived);
        socket.onPage = [&] {
            // Only the first page starts another request. When the second page arrives the server
            // has seen two, so the chain ends there.
            if (server.requests().size() == 1)
                socket.Get(server.url(QStringLiteral("/2")));
        };
        socket.Get(server.url(QStringLiteral("/1")));
        QTRY_COMPARE(pages.size(), 2);
        QCOMPARE(pages.at(1).at(3).toByteArray(), QByteArray("two"));
    }

    void authenticationChallenge_answeredOrDeclined_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("status");
        // Declining is no failure of the transfer: the 401 itself is delivered as the page.
        QTest::newRow("declined") << false << 401;
        QTest::newRow("answered") << true << 200;
    }
    void authenticationChallenge_answeredOrDeclined()
    {
        QFETCH(bool, answer);
        QFETCH(int, status);
        LoopbackHttpServer server;
        // The route decides for each request, so the first one, without credentials, is challenged
        // and the repeated one with the right pair is let in.
        server.route(QStringLiteral("/private"), [](const LoopbackHttpServer::Request &request) {
            if (request.header("Authorization") == "Basic " + QByteArray("ann:secret").toBase64())
                return LoopbackHttpServer::Response{200, {}, "welcome"};
            return LoopbackHttpServer::Response{401, {{"WWW-Authenticate", "Basic realm=\"vault\""}}, "no"};
        });
        RecordingSocket socket;
        socket.answerChallenge = answer;
        QSignalSpy pages(&socket, &HTTPSocket::pageReceived);
        socket.Get(server.url(QStringLiteral("/private")));
        QVERIFY(pages.wait());
        QCOMPARE(pages.at(0).at(1).toInt(), status);
        // The realm is handed over without the quotation marks it has in the header, and also when
        // the challenge is declined.
        QCOMPARE(socket.challengeRealm, QStringLiteral("vault"));
    }

    // The shared test server keeps a request's body, however it arrives.
    void loopbackServer_recordsTheRequestBody()
    {
        LoopbackHttpServer server;
        server.route(QStringLiteral("/report"), {200, {}, "success"});
        // Uses Qt's network classes directly, so that a failure here points at the test server and
        // not at HTTPSocket.
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(server.url(QStringLiteral("/report"))));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain"));
        // A body of this size need not arrive in one piece, so the server has to collect it up to
        // its announced length.
        const QByteArray body(200000, 'q');
        QNetworkReply *reply = manager.post(request, body);
        // The reply can finish only once the event loop runs, so a spy attached after post() still
        // catches the signal.
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait());
        QCOMPARE(reply->readAll(), QByteArray("success"));
        QCOMPARE(server.requests().at(0).method, QByteArray("POST"));
        QCOMPARE(server.requests().at(0).body, body);
        delete reply;
    }

    void headers_valueIgnoresCaseAndGivesFirst()
    {
        const InternetHeaders headers({{"Set-Cookie", "a"}, {"set-cookie", "b"}, {"Location", "/x"}});
        // Both spellings of the name match, and the first in order wins: "a" and not "b".
        QCOMPARE(headers.Value(QStringLiteral("SET-COOKIE")), QStringLiteral("a"));
        QCOMPARE(headers.Value(QStringLiteral("missing")), QString());
        QCOMPARE(headers.Count(), 3);
        // Positions count from 0, so 2 is the third header. Repeated names keep their own places
        // and are counted separately.
        QCOMPARE(headers.Name(2), QStringLiteral("Location"));
        // A position past the end gives an empty string instead of failing.
        QCOMPARE(headers.ValueAt(9), QString());
    }
};

QTEST_GUILESS_MAIN(TestHTTPSocket)
#include "TestHTTPSocket.moc"
