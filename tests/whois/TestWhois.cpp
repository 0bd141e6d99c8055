/*
 * Runs the look-up clients end to end against a loopback TCP server and checks the table that maps
 * a name's ending to a host and a not-found marker. A look-up test presets the answer, points the
 * client at the fake server, attaches a spy or slot and only then starts the look-up. Client and
 * server share one thread, so nothing moves until a wait runs the event loop. That is also what
 * lets the tests tell a result raised inside a call from one raised later.
 */
#include "whois/BatchWhois.h"
#include "whois/Whois.h"
#include "whois/WhoisServerTable.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {
// A port-43 server on 127.0.0.1 that records each query line and answers with a preset text,
// then closes (or, when told, stays silent).
class FakeWhoisServer : public QObject {
public:
    // Left empty, the server closes without sending a byte, which is itself a tested case.
    QByteArray answer;
    bool silent = false;
    // An entry is what one readyRead delivered, so comparing or counting entries relies on a short
    // query arriving in one piece.
    QList<QByteArray> queries;

    FakeWhoisServer()
    {
        // With no port given the system picks a free one, so port() means something only after
        // this call.
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *s = server.nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, this, [this, s] {
                queries << s->readAll();
                // The query is recorded before this check, so a test can still see that a silent
                // server was reached.
                if (silent)
                    return;
                s->write(answer);
                // Closes only after the pending bytes are written, so the client gets the whole
                // answer before the end of the connection.
                s->disconnectFromHost();
            });
        });
    }
    quint16 port() const { return server.serverPort(); }

private:
    QTcpServer server;
};

// A template because Whois and BatchWhois are both passed here; it needs just the two members it
// sets.
template <class T>
void pointAt(T &client, const FakeWhoisServer &server)
{
    client.ServerOverride = QStringLiteral("127.0.0.1");
    client.Port = server.port();
}
} // namespace

class TestWhois : public QObject {
    Q_OBJECT
private slots:
    void table_holdsEveryEndingWithItsMarker()
    {
        const WhoisServerTable table;
        // Pins the table's size: adding or removing an ending means changing this number, and
        // perhaps the host count below.
        QCOMPARE(table.Count(), 272);
        QCOMPARE(table.getNotFoundStr(QStringLiteral("eu")), QStringLiteral("Status:\tAVAILABLE"));
        QCOMPARE(table.getNotFoundStr(QStringLiteral("net.uk")), QStringLiteral("No match for "));
        // An ending may be listed without a marker and gives an empty string, while the marker of
        // "hm" is the literal text "(null)".
        QCOMPARE(table.getNotFoundStr(QStringLiteral("fj")), QString());
        QCOMPARE(table.getNotFoundStr(QStringLiteral("hm")), QStringLiteral("(null)"));
        QCOMPARE(table.getNotFoundStr(QStringLiteral("com")), QStringLiteral("No match"));
        QCOMPARE(table.getWhoisServer(QStringLiteral("co.uk")), table.getWhoisServer(QStringLiteral("uk")));
        QCOMPARE(table.getWhoisServer(QStringLiteral("nowhere")), QString());
        // The set folds shared hosts: 272 endings are served by 73 of them.
        QSet<QString> hosts;
        for (const QString &ending : table.Endings()) {
            QVERIFY2(!table.getWhoisServer(ending).isEmpty(), qPrintable(ending));
            hosts << table.getWhoisServer(ending);
        }
        QCOMPARE(hosts.size(), 73);
    }

    void table_endingIsTheMostSpecificMatch_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("ending");
        QTest::newRow("co.uk over uk") << "example.co.uk" << "co.uk";
        QTest::newRow("three labels") << "x.emu.id.au" << "emu.id.au";
        QTest::newRow("capitals") << "EXAMPLE.DE" << "de";
        // Endings such as com.tr are listed but tr itself is not, so example.tr matches nothing;
        // noServer_completesAfterTheCallReturns depends on this.
        QTest::newRow("bare tr has none") << "example.tr" << "";
        // An ending counts only with a label in front of it, so "uk" alone has none.
        QTest::newRow("name equal to an ending") << "uk" << "";
        QTest::newRow("unknown") << "example.zzz" << "";
    }
    void table_endingIsTheMostSpecificMatch()
    {
        QFETCH(QString, domain);
        QFETCH(QString, ending);
        QCOMPARE(WhoisServerTable().EndingOf(domain), ending);
    }

    void query_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("de") << "http://www.example.de" << QByteArray("-T dn example.de\r\n");
        QTest::newRow("com") << "example.com" << QByteArray("example.com\r\n");
    }
    void query()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, line);
        FakeWhoisServer server;
        server.answer = "Domain: x\n";
        Whois client;
        pointAt(client, server);
        QSignalSpy done(&client, &Whois::Done);
        client.getInfo(name);
        QVERIFY(done.wait(5000));
        QCOMPARE(server.queries, QList<QByteArray>{line});
    }

    void notFoundMarker_inAnyCaseMeansAvailable()
    {
        FakeWhoisServer server;
        // The marker for com is "No match"; the different case here must not hide it.
        server.answer = "no MATCH for \"EXAMPLE.COM\".\r\n";
        Whois client;
        pointAt(client, server);
        QSignalSpy done(&client, &Whois::Done);
        client.getInfo(QStringLiteral("example.com"));
        QVERIFY(done.wait(5000));
        QVERIFY(client.isAvailable);
        QVERIFY(!client.IsRunning);
    }

    void answer_isReadWithTheRuleFiles()
    {
        FakeWhoisServer server;
        server.answer = "Domain Name: EXAMPLE.COM\nRegistrar: Example Registrar\n"
                        "Creation Date: 1995-08-14T04:00:00Z\nName Server: NS1.EXAMPLE.NET\n";
        Whois client;
        pointAt(client, server);
        QSignalSpy done(&client, &Whois::Done);
        client.getInfo(QStringLiteral("http://www.example.com"));
        QVERIFY(done.wait(5000));
        QVERIFY(!client.isAvailable);
        QCOMPARE(client.Registrar, QStringLiteral("Example Registrar"));
        QCOMPARE(client.CreationDate, QDate(1995, 8, 14));
        QCOMPARE(client.nameServers, QStringList{QStringLiteral("NS1.EXAMPLE.NET")});
        // The server sent four line feeds, yet none may remain in the stored text.
        QVERIFY(!client.whoisResult.contains(QChar('\n')));
    }

    void serverClosingWithoutAnswer_stillCompletes()
    {
        FakeWhoisServer server;
        Whois client;
        pointAt(client, server);
        QSignalSpy done(&client, &Whois::Done);
        client.getInfo(QStringLiteral("example.org"));
        QVERIFY(done.wait(5000));
        QCOMPARE(client.whoisResult, QString());
        // Silence is not a not-found marker, so an empty answer must not report the name as free.
        QVERIFY(!client.isAvailable);
        QCOMPARE(client.Registrar, QString());
    }

    void noServer_completesAfterTheCallReturns()
    {
        Whois client;
        QSignalSpy done(&client, &Whois::Done);
        client.getInfo(QStringLiteral("example.tr")); // no ending, so no server
        // Done must not fire inside getInfo, even when there is nothing to contact, so a caller
        // can finish its own set-up first.
        QCOMPARE(done.size(), 0);
        QVERIFY(done.wait(5000));
        QVERIFY(!client.IsRunning);
    }

    void silentServer_endsByTheTimeout_andStopRaisesNothing()
    {
        FakeWhoisServer server;
        server.silent = true;
        Whois client;
        pointAt(client, server);
        // Far below the 5000 ms wait, so Done comes from the client's own timeout and not from the
        // test giving up.
        client.TimeoutMs = 200;
        QSignalSpy done(&client, &Whois::Done);
        client.getInfo(QStringLiteral("example.net"));
        QVERIFY(done.wait(5000));

        client.TimeoutMs = 10000;
        client.getInfo(QStringLiteral("example.net"));
        // Counts the timed-out query too; reaching 2 proves the second look-up is in flight when
        // Stop is called.
        QTRY_COMPARE(server.queries.size(), 2);
        client.Stop();
        QVERIFY(!client.IsRunning);
        // Gives a wrongly queued Done time to arrive; the one signal counted next is the earlier
        // timeout.
        QTest::qWait(50);
        QCOMPARE(done.size(), 1);
        client.Stop(); // idle: nothing
    }

    void batch_servesLastInFirstOutThroughEvents()
    {
        FakeWhoisServer server;
        server.answer = "Registrar: R\n";
        BatchWhois client;
        pointAt(client, server);
        // Id 2 has an empty name, which still has to be answered or the queue would stall on it.
        client.DomainNameForId = [](qint64 id) { return id == 2 ? QString() : QStringLiteral("site%1.com").arg(id); };
        QList<qint64> answered;
        connect(&client, &BatchWhois::GotDetailsForId, this, [&](qint64 id) { answered << id; });
        client.AddSiteToCheck(1);
        client.AddSiteToCheck(2);
        client.AddSiteToCheck(3);
        QCOMPARE(answered.size(), 0); // never inside the call
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 3, 5000);
        // 1 starts at once because nothing is waiting; 2 and 3 pile up behind it, and the newest,
        // 3, goes first.
        QCOMPARE(answered, (QList<qint64>{1, 3, 2}));
    }

    // As the command's queue: a name the library could not read drops its look-up and the waiting
    // ones, answered through the events as every look-up is.
    void batch_aNameThatCannotBeReadDropsItAndTheWaitingOnes()
    {
        FakeWhoisServer server;
        server.answer = "Registrar: R\n";
        BatchWhois client;
        pointAt(client, server);
        bool readable = true;
        // nullopt means the name could not be read, unlike an empty string, which is a name that
        // was read and is answered normally.
        client.DomainNameForId = [&](qint64 id) -> std::optional<QString> {
            if (!readable)
                return std::nullopt;
            return QStringLiteral("site%1.com").arg(id);
        };
        QList<qint64> answered;
        QList<QList<qint64>> dropped;
        connect(&client, &BatchWhois::GotDetailsForId, this, [&](qint64 id) { answered << id; });
        connect(&client, &BatchWhois::NamesNotRead, this, [&](const QList<qint64> &ids) { dropped << ids; });
        client.AddSiteToCheck(1);
        client.AddSiteToCheck(2);
        client.AddSiteToCheck(3);
        // The name of 1 was already fetched during its AddSiteToCheck call, so only 3 and 2 meet
        // the failure.
        readable = false;
        QTRY_COMPARE_WITH_TIMEOUT(dropped.size(), 1, 5000);
        QCOMPARE(answered, QList<qint64>({1}));
        // 3 was next in turn and failed; 2 was still waiting and is dropped with it, in the order
        // they would have been served.
        QCOMPARE(dropped.first(), QList<qint64>({3, 2}));

        readable = true;
        // A drop empties the queue without disabling it: the next id is looked up as usual.
        client.AddSiteToCheck(4);
        QCOMPARE(dropped.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 2, 5000);
        QCOMPARE(answered.last(), 4);
    }
};

// Sockets and timers need an event loop but no display, so a core application is enough.
QTEST_GUILESS_MAIN(TestWhois)
#include "TestWhois.moc"
