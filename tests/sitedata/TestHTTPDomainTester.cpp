/*
 * Runs HTTPDomainTester against a loopback HTTP server and a newly made library, and checks what a
 * run leaves behind: rows in downTime, signals in order, and requests seen by the server. init()
 * builds the fixture and turns the tester's signals into short strings in mEvents; a test then
 * adds domains, starts the check through run() or AddWebSites(), and compares. The clock stands at
 * kNow, so the dates written can be compared exactly. The library is reached through the global
 * DBGlobals::MyDB, which init() and cleanup() replace around each test.
 */
#include "sitedata/HTTPDomainTester.h"

#include "FailingLibrary.h"
#include "FakePresenter.h"
#include "LogCapture.h"
#include "LoopbackHttpServer.h"
#include "TestHome.h"
#include "app/Clock.h"
#include "database/DBGlobals.h"
#include "prefs/Preferences.h"
#include "sitedata/MonitoringKeys.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

using Response = LoopbackHttpServer::Response;

// The defaulted operator== lets QCOMPARE compare whole lists of rows, so a missing, extra or
// reordered row fails the test as well as a wrong field.
struct DownRow {
    qint64 domainId;
    QString dateDown;
    QString errorString;
    bool operator==(const DownRow &) const = default;
};

} // namespace

QT_BEGIN_NAMESPACE
namespace QTest {
// QCOMPARE calls this to print rows that differ. It has to be a specialization in namespace QTest,
// declared before the first comparison. The caller frees the text with delete[], which is why it
// comes from qstrdup().
template <>
char *toString(const DownRow &row)
{
    return qstrdup(QStringLiteral("(%1, %2, %3)").arg(row.domainId).arg(row.dateDown, row.errorString).toUtf8());
}
} // namespace QTest
QT_END_NAMESPACE

class TestHTTPDomainTester : public QObject {
    Q_OBJECT
private:
    // One object of this class serves the whole run, so these are made anew in init() and released
    // in cleanup() instead of relying on the destructor.
    std::unique_ptr<TestHome> mHome;
    std::unique_ptr<FakePresenter> mPresenter;
    std::unique_ptr<LoopbackHttpServer> mServer;
    std::unique_ptr<HTTPDomainTester> mTester;
    // Every event of the tester in order: "down 3", "checked 3", "complete".
    QStringList mEvents;

    // Whole seconds, because the text form in rowFor() has no smaller unit.
    const QDateTime kNow{QDate(2026, 3, 4), QTime(5, 6, 7)};

    int addDomain(const QString &name)
    {
        // The id returned is that of the insert just made, so no other insert may come between
        // these two calls.
        DBGlobals::MyDB->SQLExecute(QStringLiteral("INSERT INTO domains (domainName) VALUES (?)"), {name});
        return int(DBGlobals::MyDB->LastRowID());
    }

    // A domain whose server answers its HEAD request with `response`.
    int addServedDomain(const QString &path, const Response &response)
    {
        mServer->route(path, response);
        return addDomain(mServer->url(path));
    }

    QList<DownRow> downRows()
    {
        // Rows come in the order they were inserted, and fields are counted from 1. A null record
        // set ends the loop at once and gives an empty list, as an empty table does.
        QList<DownRow> rows;
        RecordSetRef rs = DBGlobals::MyDB->SQLSelect(
            QStringLiteral("SELECT domainId, dateDown, errorString FROM downTime ORDER BY rowid"));
        for (; rs && !rs->AtEnd(); rs->MoveNext())
            rows.append({rs->Int64Field(1), rs->IdxField(2), rs->IdxField(3)});
        return rows;
    }

    // The row expected for a domain found down at kNow. The code is text because errorString holds
    // either an HTTP status or one of the socket's error numbers.
    DownRow rowFor(int id, const QString &code) const
    {
        return {id, kNow.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), code};
    }

    void run(const QList<int> &ids)
    {
        // The spy must exist before AddWebSites(), since the signal can come inside that call. For
        // the same reason the count is looked at first: wait() reports only signals that arrive
        // after it has started, and would time out on one already counted.
        QSignalSpy complete(mTester.get(), &HTTPDomainTester::CheckComplete);
        mTester->AddWebSites(ids);
        QVERIFY(complete.size() == 1 || complete.wait(5000));
    }

    QString checkedPath(const QString &url) const { return QUrl(url).path(); }

private slots:
    void init()
    {
        // Comes first because the library is created under its path.
        mHome = std::make_unique<TestHome>();
        mPresenter = std::make_unique<FakePresenter>();
        mServer = std::make_unique<LoopbackHttpServer>();
        Clock::SetTestTime(kNow);
        Preferences &prefs = Preferences::instance();
        // One test below lowers both timeouts. As init() runs before each test and each data row,
        // the others start from 2000 again.
        prefs.SetValue(MonitoringKeys::kAvailabilityConnectTimeout, 2000);
        prefs.SetValue(MonitoringKeys::kAvailabilityTransferTimeout, 2000);
        DBGlobals::MyDB = std::make_shared<DomainLibrary>();
        // Tests insert domains straight away, so a library that could not be created stops the
        // test here instead of showing up later as missing rows.
        DBGlobals::MyDB->NewDB(QStringLiteral("library.db"), FolderItem(mHome->path()));
        QCOMPARE(DBGlobals::MyDB->LastErrorCode, 0);

        mTester = std::make_unique<HTTPDomainTester>();
        mEvents.clear();
        // Qt calls slots in the order they were connected. These come before the spies and
        // handlers a test adds, so an event is already in mEvents when a test's own handler for it
        // runs.
        connect(mTester.get(), &HTTPDomainTester::DomainDown, this,
                [this](int id) { mEvents << QStringLiteral("down %1").arg(id); });
        connect(mTester.get(), &HTTPDomainTester::DomainChecked, this,
                [this](int id) { mEvents << QStringLiteral("checked %1").arg(id); });
        connect(mTester.get(), &HTTPDomainTester::CheckComplete, this, [this] { mEvents << QStringLiteral("complete"); });
    }

    void cleanup()
    {
        // The tester goes first, while the library and the server it works with still exist. The
        // home directory goes last because the library lies in it.
        mTester.reset();
        DBGlobals::MyDB.reset();
        Clock::SetTestTime({});
        mServer.reset();
        mPresenter.reset();
        mHome.reset();
    }

    void status_decidesTheVerdict_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("down");
        // The pairs 198/199 and 399/400 pin both ends of the range that counts as up: 199 to 399
        // inclusive. A redirect such as 301 is inside it.
        QTest::newRow("198") << 198 << true;
        QTest::newRow("199") << 199 << false;
        QTest::newRow("200") << 200 << false;
        QTest::newRow("301") << 301 << false;
        QTest::newRow("399") << 399 << false;
        QTest::newRow("400") << 400 << true;
        QTest::newRow("404") << 404 << true;
        QTest::newRow("503") << 503 << true;
    }

    void status_decidesTheVerdict()
    {
        QFETCH(int, status);
        QFETCH(bool, down);
        const int id = addServedDomain(QStringLiteral("/site"), Response{status, {}, {}});
        run({id});

        // One HEAD request settles the verdict, also for 404 and 503: a bad status is not tried
        // again with another method.
        QCOMPARE(mServer->requests().size(), 1);
        QCOMPARE(mServer->requests().constFirst().method, QByteArray("HEAD"));
        if (down) {
            QCOMPARE(downRows(), QList<DownRow>{rowFor(id, QString::number(status))});
            // For a domain that is down, "down" comes before "checked", so a listener knows the
            // verdict by the time the domain is reported as done.
            QCOMPARE(mEvents, QStringList({QStringLiteral("down %1").arg(id), QStringLiteral("checked %1").arg(id),
                                           QStringLiteral("complete")}));
        } else {
            QVERIFY(downRows().isEmpty());
            QCOMPARE(mEvents, QStringList({QStringLiteral("checked %1").arg(id), QStringLiteral("complete")}));
        }
        QVERIFY(mTester->currentURL.isEmpty());
    }

    void list_isCheckedFromItsEnd_andEachDomainByItsOwnAnswer()
    {
        const int a = addServedDomain(QStringLiteral("/a"), Response{200, {}, {}});
        const int b = addServedDomain(QStringLiteral("/b"), Response{500, {}, {}});
        // A redirect is an answer in itself. /elsewhere is missing from the requests compared
        // below, so the Location is not followed.
        const int c = addServedDomain(QStringLiteral("/c"), Response{302, {{"Location", "/elsewhere"}}, {}});
        run({a, b, c});

        // The list is worked off from its back: {a, b, c} is requested as /c, /b, /a. Only b
        // answers outside the range, so one row is logged and the neighbours are not affected by
        // it.
        QCOMPARE(mServer->requestedTargets(), QStringList({"/c", "/b", "/a"}));
        QCOMPARE(mEvents, QStringList({QStringLiteral("checked %1").arg(c), QStringLiteral("down %1").arg(b),
                                       QStringLiteral("checked %1").arg(b), QStringLiteral("checked %1").arg(a),
                                       QStringLiteral("complete")}));
        QCOMPARE(downRows(), QList<DownRow>{rowFor(b, "500")});
    }

    void emptyList_completesInsideTheCall()
    {
        QSignalSpy complete(mTester.get(), &HTTPDomainTester::CheckComplete);
        mTester->AddWebSites({});
        // No event loop has run since the call, so a count of 1 means the signal was emitted
        // before AddWebSites() returned.
        QCOMPARE(complete.size(), 1);
        QCOMPARE(mEvents, QStringList{QStringLiteral("complete")});
    }

    void challenge_countsAsUp_andGivesNoCredentials()
    {
        // 401 lies above 399 and would be down by the range alone; the login challenge makes it
        // count as up.
        const int locked = addServedDomain(QStringLiteral("/locked"),
                                           Response{401, {{"WWW-Authenticate", "Basic realm=\"members\""}}, {}});
        const int next = addServedDomain(QStringLiteral("/next"), Response{404, {}, {}});
        // locked stands last and is therefore asked first. That the 404 of next is logged after it
        // shows that the challenge does not stop the list.
        run({next, locked});

        QCOMPARE(downRows(), QList<DownRow>{rowFor(next, "404")});
        QCOMPARE(mEvents, QStringList({QStringLiteral("checked %1").arg(locked), QStringLiteral("down %1").arg(next),
                                       QStringLiteral("checked %1").arg(next), QStringLiteral("complete")}));
        for (const LoopbackHttpServer::Request &request : mServer->requests())
            QVERIFY(request.header("Authorization").isEmpty());
    }

    void failedRequests_areDownWithTheSocketsCode_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        // The socket's own error number, as decimal text, takes the place of the HTTP status in
        // errorString. A refused connection and one closed without an answer share the same
        // number.
        QTest::newRow("refused") << "refused" << QString::number(HTTPSocket::kErrorLostConnection);
        QTest::newRow("closed without a word") << "closed" << QString::number(HTTPSocket::kErrorLostConnection);
        QTest::newRow("another scheme") << "other scheme" << QString::number(HTTPSocket::kErrorUnsupportedURL);
        QTest::newRow("connect never made") << "stalled" << QString::number(HTTPSocket::kErrorTimedOut);
        QTest::newRow("connected, never answers") << "silent" << QString::number(HTTPSocket::kErrorTimedOut);
    }

    void failedRequests_areDownWithTheSocketsCode()
    {
        QFETCH(QString, kind);
        QFETCH(QString, code);
        // Lowered from 2000 so that the two rows that end by timing out do so soon.
        Preferences::instance().SetValue(MonitoringKeys::kAvailabilityConnectTimeout, 300);
        Preferences::instance().SetValue(MonitoringKeys::kAvailabilityTransferTimeout, 400);
        // Declared out here, and not in the branch that uses it, because it has to outlive run()
        // further down.
        StalledListener stalled;
        QVERIFY(stalled.isValid());
        QString name;
        if (kind == u"refused") {
            // Listening on a free port and then leaving the block releases that port again. By the
            // time run() connects, nothing listens there and the connection is refused.
            QTcpServer closedPort;
            QVERIFY(closedPort.listen(QHostAddress::LocalHost));
            name = QStringLiteral("http://127.0.0.1:%1/").arg(closedPort.serverPort());
        } else if (kind == u"closed") {
            Response response;
            response.closeAtOnce = true;
            mServer->route(QStringLiteral("/gone"), response);
            name = mServer->url(QStringLiteral("/gone"));
        } else if (kind == u"other scheme") {
            name = QStringLiteral("ftp://127.0.0.1/");
        } else if (kind == u"stalled") {
            name = stalled.url(QStringLiteral("/"));
        } else {
            Response response;
            response.neverAnswer = true;
            mServer->route(QStringLiteral("/silent"), response);
            name = mServer->url(QStringLiteral("/silent"));
        }
        const int id = addDomain(name);
        run({id});

        QCOMPARE(downRows(), QList<DownRow>{rowFor(id, code)});
        QCOMPARE(mEvents, QStringList({QStringLiteral("down %1").arg(id), QStringLiteral("checked %1").arg(id),
                                       QStringLiteral("complete")}));
    }

    // A name stored without its scheme is asked for at http://, as every request of a domain is.
    void bareName_isAskedForOverHttp()
    {
        mServer->route(QStringLiteral("/bare"), Response{200, {}, {}});
        // The name holds a colon before its port, so a colon alone does not tell that a scheme is
        // present.
        const int id = addDomain(QStringLiteral("127.0.0.1:%1/bare").arg(mServer->port()));
        run({id});

        QVERIFY(downRows().isEmpty());
        QCOMPARE(mServer->requestedTargets(), QStringList({QStringLiteral("/bare")}));
    }

    void deletedDomain_isCheckedButNotLogged()
    {
        const int gone = addServedDomain(QStringLiteral("/gone"), Response{500, {}, {}});
        // The row is gone before the check starts, while the server would still answer 500. Even
        // so there must be neither a "down" nor a logged row, and the id still gets its "checked"
        // so the list moves on.
        DBGlobals::MyDB->SQLExecute(QStringLiteral("DELETE FROM domains WHERE domainId = ?"), {gone});
        run({gone});

        QVERIFY(downRows().isEmpty());
        QCOMPARE(mEvents, QStringList({QStringLiteral("checked %1").arg(gone), QStringLiteral("complete")}));
    }

    void domainDeletedWhileItsCheckRuns_isNotLogged()
    {
        Response slow{503, {}, {}};
        // The delay keeps the answer away until the row has been deleted. run() is no use here
        // because the deletion must fall between AddWebSites() and the end of the check.
        slow.delayMs = 200;
        const int id = addServedDomain(QStringLiteral("/slow"), slow);
        QSignalSpy complete(mTester.get(), &HTTPDomainTester::CheckComplete);
        mTester->AddWebSites({id});
        DBGlobals::MyDB->SQLExecute(QStringLiteral("DELETE FROM domains WHERE domainId = ?"), {id});
        QVERIFY(complete.wait(5000));

        // The domain existed when its request went out, so looking for it only at the start would
        // log it. Whether it still exists has to be found out once the answer is in.
        QVERIFY(downRows().isEmpty());
        QCOMPARE(mEvents, QStringList({QStringLiteral("checked %1").arg(id), QStringLiteral("complete")}));
    }

    // Two rows may hold the same name; the row logged is the one being checked.
    void sameNameTwice_logsTheDomainBeingChecked()
    {
        const int first = addServedDomain(QStringLiteral("/twin"), Response{500, {}, {}});
        const int second = addDomain(mServer->url(QStringLiteral("/twin")));
        // The later twin is checked on purpose: a search by name could come upon first and log the
        // wrong id.
        run({second});

        QCOMPARE(downRows(), QList<DownRow>{rowFor(second, "500")});
        QCOMPARE(mEvents.constFirst(), QStringLiteral("down %1").arg(second));
        Q_UNUSED(first)
    }

    // Another program holds the library while the domain's name is read, and lets go just after:
    // what was not read is not checked (no request for "http://"), and the site that answers is
    // not logged down. The library says why; the log says which domain.
    void nameThatCannotBeRead_isNotCheckedAndGetsNoVerdict()
    {
        const int id = addServedDomain(QStringLiteral("/up"), Response{200, {}, {}});
        // Ends the transaction of the insert above, so that the other writer can get hold of the
        // library.
        DBGlobals::MyDB->CommitDB();
        LogCapture log;
        {
            // The writer lives only in this block and is gone before downRows() reads the library.
            FailingLibrary::OtherWriter writer(*DBGlobals::MyDB, 2);
            run({id});
        }
        QVERIFY(downRows().isEmpty());
        QVERIFY(mServer->requests().isEmpty());
        // "checked" is emitted although no request was made, so an unreadable name does not keep
        // the list from completing.
        QCOMPARE(mEvents, QStringList({QStringLiteral("checked %1").arg(id), QStringLiteral("complete")}));
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages[0].message,
                 QStringLiteral("The library could not be read: another program is using it."));
        QVERIFY2(log.contains(QStringLiteral("The availability of domain %1 was not checked").arg(id)),
                 qPrintable(log.lines().join('\n')));
    }

    // A verdict reached while the library is held for another operation waits for it when the
    // owner of the tester holds it back, and is stored when it is let go.
    void verdict_heldBackByTheOwner_isStoredWhenLetGo()
    {
        const int id = addServedDomain(QStringLiteral("/down"), Response{503, {}, {}});
        // Closes what the insert above may have left open, so that the InTransaction() check at
        // the end speaks of the held write alone.
        DBGlobals::MyDB->CommitDB();
        QList<std::function<void()>> held;
        // The tester hands over its write as a function. Returning true means it has been taken,
        // and the tester then does not write by itself.
        mTester->HoldWrite = [&held](const std::function<void()> &write) {
            held << write;
            return true;
        };
        run({id});
        // The signal does not wait for the write: listeners learn of the verdict while the table
        // is still empty.
        QCOMPARE(mEvents.constFirst(), QStringLiteral("down %1").arg(id));
        QVERIFY(downRows().isEmpty());
        QCOMPARE(held.size(), 1);
        // Moves the clock to 05:07:07 before the write runs. The row must still say 05:06:07, so
        // the date is fixed when the verdict is reached and not when it is stored.
        Clock::SetTestTime(kNow.addSecs(60));
        held.takeFirst()();
        QCOMPARE(downRows(), QList<DownRow>{rowFor(id, "503")});
        QVERIFY(!DBGlobals::MyDB->LinksDb->InTransaction());
    }

    void failedInsert_stillReportsTheDomainDown()
    {
        const int id = addServedDomain(QStringLiteral("/down"), Response{500, {}, {}});
        // Without its table the insert fails. The events must be the same as for a stored verdict,
        // with one message shown for the failure.
        DBGlobals::MyDB->SQLExecute(QStringLiteral("DROP TABLE downTime"));
        run({id});

        QCOMPARE(mEvents, QStringList({QStringLiteral("down %1").arg(id), QStringLiteral("checked %1").arg(id),
                                       QStringLiteral("complete")}));
        QCOMPARE(mPresenter->messages.size(), 1);
    }

    void failedCommit_stillReportsTheDomainDown_andLeavesNothingOpen()
    {
        const int id = addServedDomain(QStringLiteral("/down"), Response{500, {}, {}});
        {
            // While this reader exists the commit fails. It is released at the end of the block,
            // before downRows() looks at what remained.
            FailingLibrary::OtherReader reader(*DBGlobals::MyDB);
            run({id});
        }
        QCOMPARE(mEvents, QStringList({QStringLiteral("down %1").arg(id), QStringLiteral("checked %1").arg(id),
                                       QStringLiteral("complete")}));
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages[0].message,
                 QStringLiteral("The library could not be saved: another program is using it."));
        // A failed commit must be rolled back. Left open, the transaction would still show the row
        // here and would carry it into the next commit.
        QVERIFY(!DBGlobals::MyDB->LinksDb->InTransaction());
        QVERIFY(downRows().isEmpty());
    }

    void newListDuringACheck_endsTheDomainUnderWayAndDropsTheRest()
    {
        Response slow{500, {}, {}};
        slow.delayMs = 300;
        const int waiting = addServedDomain(QStringLiteral("/waiting"), Response{500, {}, {}});
        const int underWay = addServedDomain(QStringLiteral("/slow"), slow);
        const int fresh = addServedDomain(QStringLiteral("/fresh"), Response{200, {}, {}});
        QSignalSpy complete(mTester.get(), &HTTPDomainTester::CheckComplete);
        // underWay stands last and so is started at once; waiting would come after it.
        mTester->AddWebSites({waiting, underWay});
        // The request for the first domain is set up inside AddWebSites(), before the event loop
        // runs.
        QCOMPARE(mTester->currentURL, mServer->url(QStringLiteral("/slow")));
        mTester->AddWebSites({fresh});
        QVERIFY(complete.wait(5000));
        QTest::qWait(400); // the slow answer arrives after the check has moved on

        // The domain under way is closed with "checked" and no verdict, while waiting vanishes
        // without an event. "complete" comes once, for the new list. Had the late 500 still been
        // listened to, a "down" would stand here.
        QCOMPARE(mEvents, QStringList({QStringLiteral("checked %1").arg(underWay),
                                       QStringLiteral("checked %1").arg(fresh), QStringLiteral("complete")}));
        QVERIFY(downRows().isEmpty());
    }

    void handlerHandingOverANewList_isNotOvertakenByTheOldStep()
    {
        const int a = addServedDomain(QStringLiteral("/a"), Response{500, {}, {}});
        const int b = addServedDomain(QStringLiteral("/b"), Response{500, {}, {}});
        const int c = addServedDomain(QStringLiteral("/c"), Response{200, {}, {}});
        bool handedOver = false;
        // The new list is handed over from inside the emission for b. When the handler returns,
        // the old step must see that it has been replaced: going on would request /a or report b
        // as checked a second time.
        connect(mTester.get(), &HTTPDomainTester::DomainDown, this, [&] {
            // Hands over once; exchange() sets the flag before the nested call can emit anything.
            if (!std::exchange(handedOver, true))
                mTester->AddWebSites({c});
        });
        run({a, b});

        QCOMPARE(mServer->requestedTargets(), QStringList({"/b", "/c"}));
        QCOMPARE(mEvents, QStringList({QStringLiteral("down %1").arg(b), QStringLiteral("checked %1").arg(b),
                                       QStringLiteral("checked %1").arg(c), QStringLiteral("complete")}));
    }

    void closedTester_stopsWithoutCompleting()
    {
        Response slow{500, {}, {}};
        slow.delayMs = 200;
        const int id = addServedDomain(QStringLiteral("/slow"), slow);
        const int other = addServedDomain(QStringLiteral("/other"), Response{500, {}, {}});
        QSignalSpy requests(mServer.get(), &LoopbackHttpServer::requestReceived);
        mTester->AddWebSites({other, id});
        // Waits until the request has reached the server, so that the tester is closed with a
        // check under way. The delay of 200 ms leaves time for that.
        QVERIFY(requests.wait(3000));
        mTester->CloseQPX();
        // Longer than the server's delay, so a late answer that was still acted on would show
        // below.
        QTest::qWait(400);

        // Unlike a new list, closing does not even report the domain under way as checked. The
        // single request shows that other was not started.
        QVERIFY(mEvents.isEmpty());
        QVERIFY(downRows().isEmpty());
        QCOMPARE(mServer->requests().size(), 1);
    }
};

// A QCoreApplication is enough: the sockets and waits need its event loop, and nothing is drawn.
QTEST_GUILESS_MAIN(TestHTTPDomainTester)
#include "TestHTTPDomainTester.moc"
