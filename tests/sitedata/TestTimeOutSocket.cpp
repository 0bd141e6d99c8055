/*
 * Checks how a socket's connection time-out and its closing state affect requests and signals. The
 * third argument of Get arms a timer that is let go of once the connection is made or an error
 * comes; if it expires first, the request is disconnected and timedOut is raised. After CloseQPX
 * the socket still sends requests but raises none of the signals watched here. StalledListener
 * serves the tests whose connection must not complete, LoopbackHttpServer those that need an
 * answer.
 */
#include "sitedata/TimeOut.h"
#include "sitedata/TimeOutSocket.h"

#include "LoopbackHttpServer.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Opens the protected parts of the socket to the tests: it exposes the closing flag, and counts
// the challenges that reach the owner while answering each with the same name and password.
class ProbeSocket : public TimeOutSocket {
public:
    bool closing() const { return WillBeDestroyed; }
    int challenges = 0;

protected:
    bool AuthenticationRequired(const InternetHeaders &, const QString &, QString &name,
                                QString &password) override
    {
        // The name and password go back through the reference parameters; returning true has the
        // request sent again with them.
        ++challenges;
        name = QStringLiteral("ann");
        password = QStringLiteral("secret");
        return true;
    }
};

LoopbackHttpServer::Response delayed(const QByteArray &body, int delayMs)
{
    LoopbackHttpServer::Response response{200, {}, body};
    response.delayMs = delayMs;
    return response;
}

// Asks for a name and password until a request brings some.
LoopbackHttpServer::Response challenge(const LoopbackHttpServer::Request &request)
{
    // Any Authorization header is accepted, whatever its content, so a 200 shows only that
    // credentials were sent.
    if (!request.header("Authorization").isEmpty())
        return LoopbackHttpServer::Response{200, {}, "in"};
    return LoopbackHttpServer::Response{401, {{"WWW-Authenticate", "Basic realm=\"r\""}}, {}};
}

} // namespace

class TestTimeOutSocket : public QObject {
    Q_OBJECT
private slots:
    void connectNeverMade_disconnectsAndRaisesTimedOut()
    {
        StalledListener stalled;
        QVERIFY(stalled.isValid());
        ProbeSocket socket;
        QSignalSpy timedOut(&socket, &TimeOutSocket::timedOut);
        QSignalSpy errors(&socket, &HTTPSocket::error);
        socket.Get(stalled.url(QStringLiteral("/version")), QString(), 200);
        // The timer is there as soon as Get returns, before the event loop has run.
        QVERIFY(socket.MyTimer());
        QVERIFY(timedOut.wait(3000));
        QVERIFY(!socket.IsBusy());
        // An expired time-out is reported by timedOut alone, not by an error as well.
        QCOMPARE(errors.size(), 0);
        // The spent timer stays until the next request with a time-out.
        QVERIFY(socket.MyTimer());
        QVERIFY(!socket.MyTimer()->isActive());
        QVERIFY(!socket.MyTimer()->MySock);
    }

    void timeoutOfZeroOrLess_armsNothing_data()
    {
        QTest::addColumn<int>("timeout");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -5;
    }
    void timeoutOfZeroOrLess_armsNothing()
    {
        QFETCH(int, timeout);
        LoopbackHttpServer server;
        server.route(QStringLiteral("/v"), {200, {}, "1.0"});
        ProbeSocket socket;
        QSignalSpy pages(&socket, &HTTPSocket::pageReceived);
        socket.Get(server.url(QStringLiteral("/v")), QString(), timeout);
        // Checked before the event loop runs, so the timer cannot have been there and been let go
        // of on connecting.
        QVERIFY(!socket.MyTimer());
        QVERIFY(pages.wait());
    }

    void slowAnswerAfterConnecting_isNeverTimedOut()
    {
        LoopbackHttpServer server;
        // The answer takes 1300 ms against a time-out of 1000 ms, so a timer still running after
        // the connection was made would fire before the page came.
        server.route(QStringLiteral("/slow"), delayed("late", 1300));
        ProbeSocket socket;
        QSignalSpy timedOut(&socket, &TimeOutSocket::timedOut);
        QSignalSpy pages(&socket, &HTTPSocket::pageReceived);
        socket.Get(server.url(QStringLiteral("/slow")), QString(), 1000);
        QVERIFY(pages.wait());
        QCOMPARE(pages.at(0).at(3).toByteArray(), QByteArray("late"));
        QCOMPARE(timedOut.size(), 0);
        QVERIFY(!socket.MyTimer()); // let go of at Connected
    }

    void errorBeforeConnecting_dropsTimerAndReachesOwner()
    {
        ProbeSocket socket;
        QSignalSpy errors(&socket, &HTTPSocket::error);
        QSignalSpy timedOut(&socket, &TimeOutSocket::timedOut);
        // The scheme is refused long before the 5000 ms are over, so it is the error that removes
        // the timer, not its expiry.
        socket.Get(QStringLiteral("gopher://127.0.0.1/"), QString(), 5000);
        QVERIFY(errors.wait());
        QVERIFY(!socket.MyTimer());
        QCOMPARE(timedOut.size(), 0);
    }

    void secondGet_withOrWithoutTimeout_data()
    {
        QTest::addColumn<int>("secondTimeout");
        QTest::addColumn<bool>("firstKept");
        // With 400, the second Get replaces the timer of the first. With 0 it arms none and leaves
        // the first running, which then ends the second request 150 ms after the first Get.
        QTest::newRow("with a time-out: the first timer is stopped") << 400 << false;
        QTest::newRow("without: the first timer still fires") << 0 << true;
    }
    void secondGet_withOrWithoutTimeout()
    {
        QFETCH(int, secondTimeout);
        QFETCH(bool, firstKept);
        StalledListener stalled;
        ProbeSocket socket;
        QSignalSpy timedOut(&socket, &TimeOutSocket::timedOut);
        socket.Get(stalled.url(QStringLiteral("/a")), QString(), 150);
        // A QPointer turns null when the timer is deleted, which may happen only after Get has
        // returned.
        QPointer<TimeOut> first = socket.MyTimer();
        socket.Get(stalled.url(QStringLiteral("/b")), QString(), secondTimeout);
        QCOMPARE(socket.MyTimer() == first.data(), firstKept);
        if (!firstKept) {
            // Deletion may be deferred, but the timer must already be stopped, or it could fire on
            // the new request.
            QVERIFY(!first || !first->isActive());
            QTRY_VERIFY(!first); // deleted once the event loop ran
        }
        QVERIFY(timedOut.wait(3000));
        // One signal for two requests: the replaced timer must not add its own.
        QCOMPARE(timedOut.size(), 1);
        QVERIFY(!socket.IsBusy()); // the second request was disconnected
    }

    void expiryAfterCloseQPX_raisesNothing()
    {
        StalledListener stalled;
        ProbeSocket socket;
        QSignalSpy timedOut(&socket, &TimeOutSocket::timedOut);
        socket.Get(stalled.url(QStringLiteral("/a")), QString(), 100);
        QPointer<TimeOut> timer = socket.MyTimer();
        // Closing leaves the timer running. It still fires, but the closing flag keeps the signal
        // back.
        socket.CloseQPX();
        QVERIFY(socket.closing());
        QTRY_VERIFY(!timer->isActive()); // it fired
        QCOMPARE(timedOut.size(), 0);
    }

    void closedSocket_stillSendsButRaisesNoEvent()
    {
        LoopbackHttpServer server;
        server.route(QStringLiteral("/crash"), {200, {}, "success"});
        server.route(QStringLiteral("/sentinel"), delayed("x", 200));
        ProbeSocket socket;
        socket.CloseQPX();
        socket.CloseQPX(); // twice: still closing, nothing breaks
        QVERIFY(socket.closing());
        // The spies are made after closing, so they would catch anything the new request raised.
        QSignalSpy pages(&socket, &HTTPSocket::pageReceived);
        QSignalSpy connected(&socket, &HTTPSocket::connected);
        socket.Get(server.url(QStringLiteral("/crash")));

        // An absent signal cannot be waited for. A second, open socket therefore asks for a page
        // delayed by 200 ms, and its arrival marks a time by which the first answer would have
        // been reported.
        HTTPSocket sentinel;
        QSignalSpy sentinelPages(&sentinel, &HTTPSocket::pageReceived);
        QSignalSpy arrived(&server, &LoopbackHttpServer::requestReceived);
        // Sending the sentinel only after the first request has arrived ensures that "/crash" is
        // at index 0.
        QVERIFY(arrived.wait());
        sentinel.Get(server.url(QStringLiteral("/sentinel")));
        QVERIFY(sentinelPages.wait());
        QCOMPARE(server.requests().at(0).target, QByteArray("/crash"));
        QCOMPARE(pages.size(), 0);
        QCOMPARE(connected.size(), 0);
    }

    void closedSocket_declinesChallengeWithoutAskingOwner()
    {
        LoopbackHttpServer server;
        server.route(QStringLiteral("/p"), challenge);
        // The 300 ms leave time for a second request with credentials to show up, if the closed
        // socket were to send one.
        server.route(QStringLiteral("/sentinel"), delayed("x", 300));
        ProbeSocket socket;
        socket.CloseQPX();
        socket.Get(server.url(QStringLiteral("/p")));
        HTTPSocket sentinel;
        QSignalSpy sentinelPages(&sentinel, &HTTPSocket::pageReceived);
        sentinel.Get(server.url(QStringLiteral("/sentinel")));
        QVERIFY(sentinelPages.wait());
        QCOMPARE(socket.challenges, 0);
        // Looks at every request, since an answered challenge would appear as a further request
        // for "/p" with the header.
        for (const auto &request : server.requests())
            QVERIFY(request.header("Authorization").isEmpty());
    }

    void openSocket_passesChallengeToOwner()
    {
        LoopbackHttpServer server;
        server.route(QStringLiteral("/p"), challenge);
        ProbeSocket socket;
        QSignalSpy pages(&socket, &HTTPSocket::pageReceived);
        socket.Get(server.url(QStringLiteral("/p")));
        QVERIFY(pages.wait());
        // Asked exactly once, and the first page raised is the 200: the 401 before it is not
        // passed on as a page.
        QCOMPARE(socket.challenges, 1);
        QCOMPARE(pages.at(0).at(1).toInt(), 200);
    }

    void destroyingAnUnclosedSocket_endsItsRequest()
    {
        LoopbackHttpServer server;
        LoopbackHttpServer::Response silent;
        silent.neverAnswer = true;
        server.route(QStringLiteral("/hang"), silent);
        // On the heap, so that the test can delete it while its request is under way.
        auto *socket = new ProbeSocket;
        QSignalSpy arrived(&server, &LoopbackHttpServer::requestReceived);
        socket->Get(server.url(QStringLiteral("/hang")), QString(), 5000);
        // Waiting until the server has the request makes sure the deletion meets an open
        // connection and not one still being made.
        QVERIFY(arrived.wait());
        QPointer<TimeOut> timer = socket->MyTimer();
        delete socket;
        QVERIFY(!timer); // owned by the socket, gone with it
    }
};

QTEST_GUILESS_MAIN(TestTimeOutSocket)
#include "TestTimeOutSocket.moc"
