/*
 * Runs look-ups through DomainQuery and BatchDomainQuery against a fake whois command and checks
 * the arguments it got, the fields read from its answer and the way each run ended. GetInfo starts
 * the command and returns; Done arrives later from the event loop, except for a refused name,
 * which is answered inside the call. Result fields such as Registrar have to be copied while Done
 * or GotDetailsForId is being raised, as they are cleared afterwards. The queue works on one id at
 * a time and takes the newest waiting id next.
 */
#include "whois/BatchDomainQuery.h"
#include "whois/DomainQuery.h"

#include "database/DBGlobals.h"
#include "prefs/Preferences.h"
#include "whois/WhoisSettings.h"

#include "ChildProbe.h"
#include "FakePresenter.h"
#include "FakeWhois.h"
#include "TestHome.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

namespace {
// Three lines begin with nearly the same word (Registrar URL, Registrar, Registrant Organization),
// so a reader has to tell the labels apart. The dates carry a time of day that the expected QDate
// values drop.
const QByteArray kAnswer = "Domain Name: EXAMPLE.COM\n"
                           "Registrar URL: http://www.example-registrar.test\n"
                           "Creation Date: 1995-08-14T04:00:00Z\n"
                           "Registry Expiry Date: 2030-08-13T04:00:00Z\n"
                           "Registrar: Example Registrar, Inc.\n"
                           "Registrant Organization: Example Org\n"
                           "Name Server: A.IANA-SERVERS.NET\n"
                           "Name Server: B.IANA-SERVERS.NET\n";
} // namespace

class TestDomainQuery : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and each data row, also after a failed one. The
    // preferences are shared by the whole process, so a time-out of 300 ms set by one test would
    // otherwise cut short the look-ups of the next.
    void cleanup()
    {
        Preferences::instance().SetValue(WhoisSettings::kCommandTimeout, WhoisSettings::kCommandTimeout.Default);
    }

    // query is the last argument the command gets, and myDomain is what stays in MyDomain. They
    // differ on purpose: the command gets lower case and the ASCII form of an international name,
    // while MyDomain keeps the spelling. The "=" goes before the .com names here and not before
    // the others.
    void commandLine_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("myDomain");
        QTest::newRow("stored url gets =") << "http://www.example.com" << "=example.com" << "example.com";
        QTest::newRow("ending in any case") << "Example.COM" << "=example.com" << "Example.COM";
        QTest::newRow("co.uk with path") << "http://www.example.co.uk/index.html" << "example.co.uk" << "example.co.uk";
        QTest::newRow("sub-domain") << "http://blog.example.org/" << "example.org" << "example.org";
        QTest::newRow("international") << "http://bücher.de" << "xn--bcher-kva.de" << "bücher.de";
    }
    void commandLine()
    {
        QFETCH(QString, domain);
        QFETCH(QString, query);
        QFETCH(QString, myDomain);
        FakeWhois whois;
        whois.setAnswer(kAnswer);
        DomainQuery q;
        QSignalSpy done(&q, &DomainQuery::Done);
        q.GetInfo(domain);
        // wait() needs a signal that comes after it is called. That works because a valid name is
        // answered from the event loop, after GetInfo has returned.
        QVERIFY(done.wait(5000));
        QCOMPARE(whois.runs().size(), 1);
        // The "--" marks the end of the options by the usual command-line convention, so the name
        // after it is taken as a name.
        QCOMPARE(whois.runs().first(), (QStringList{"--no-recursion", "--", query}));
        QCOMPARE(q.MyDomain, myDomain);
    }

    void invalidNames_areAnsweredInsideGetInfo_data()
    {
        // Each row has to be refused before a process is started, which the test sees from the
        // empty list of runs.
        QTest::addColumn<QString>("domain");
        QTest::newRow("no point") << "localhost";
        QTest::newRow("blank") << "my site.com";
        QTest::newRow("shell text") << "x.com;touch${IFS}pwned";
        QTest::newRow("option") << "-h.com";
        QTest::newRow("quote") << "a'b.com";
        QTest::newRow("empty") << "";
    }
    void invalidNames_areAnsweredInsideGetInfo()
    {
        QFETCH(QString, domain);
        FakeWhois whois;
        DomainQuery q;
        QSignalSpy done(&q, &DomainQuery::Done);
        q.GetInfo(domain);
        // Done has already been raised at this point, so the count is checked directly; wait()
        // would look for a second signal and run into its limit.
        QCOMPARE(done.size(), 1);
        // A refused name leaves LastError at 0, since no command failed; LastFailure is what tells
        // this case from a good answer.
        QCOMPARE(q.LastError, 0);
        QCOMPARE(q.LastFailure, DomainQuery::Failure::NotADomainName);
        QCOMPARE(q.Registrar, QString());
        QCOMPARE(whois.runs().size(), 0);
        QVERIFY(!q.IsRunning());
    }

    void answer_isReadDuringDoneAndClearedAfter()
    {
        FakeWhois whois;
        whois.setAnswer(kAnswer);
        DomainQuery q;
        QString registrar, url;
        QDate created, expires;
        QStringList servers;
        // Copies the fields during the signal. The checks after the wait show Registrar,
        // ExpiredDate and nameServers already emptied on the object itself.
        connect(&q, &DomainQuery::Done, this, [&] {
            registrar = q.Registrar;
            url = q.ReferralUrl;
            created = q.CreationDate;
            expires = q.ExpiredDate;
            servers = q.nameServers;
        });
        QSignalSpy done(&q, &DomainQuery::Done);
        q.GetInfo(QStringLiteral("http://www.example.com"));
        QVERIFY(done.wait(5000));
        QCOMPARE(registrar, QStringLiteral("Example Registrar, Inc."));
        QCOMPARE(url, QStringLiteral("http://www.example-registrar.test"));
        QCOMPARE(created, QDate(1995, 8, 14));
        QCOMPARE(expires, QDate(2030, 8, 13));
        QCOMPARE(servers, (QStringList{"A.IANA-SERVERS.NET", "B.IANA-SERVERS.NET"}));
        QCOMPARE(q.Registrar, QString());
        QVERIFY(!q.ExpiredDate.isValid());
        QVERIFY(q.nameServers.isEmpty());
        // Owner is not among the fields cleared after Done, so it can still be read here.
        QCOMPARE(q.Owner, QStringLiteral("Example Org"));
    }

    void emptyOutput_setsLastError100_thenResets()
    {
        FakeWhois whois;
        DomainQuery q;
        QSignalSpy done(&q, &DomainQuery::Done);
        q.GetInfo(QStringLiteral("example.org"));
        QVERIFY(done.wait(5000));
        QCOMPARE(q.LastError, 100);
        // The command ran and ended by itself: the registry had nothing to say.
        QCOMPARE(q.LastFailure, DomainQuery::Failure::None);
        whois.setAnswer(kAnswer);
        q.GetInfo(QStringLiteral("example.org"));
        // Checked before the wait: GetInfo itself puts the 100 of the previous run back to 0, so
        // an old error is not taken for one of the look-up now running.
        QCOMPARE(q.LastError, 0);
        QVERIFY(done.wait(5000));
        QCOMPARE(q.LastError, 0);
    }

    // The time-out is the setting as it is when a look-up starts, also when it was changed after
    // the query object was made (the windows make theirs before the preferences file is read).
    void hangingCommand_isEndedAtTheSettingsTime_data()
    {
        QTest::addColumn<int>("setting");
        QTest::newRow("short") << 300;
        QTest::newRow("longer") << 1200;
    }
    void hangingCommand_isEndedAtTheSettingsTime()
    {
        QFETCH(int, setting);
        FakeWhois whois;
        // The delay is far longer than both settings and the wait below, so the time-out is the
        // one thing that can end this run in time.
        whois.setDelaySeconds(30);
        DomainQuery q;
        Preferences::instance().SetValue(WhoisSettings::kCommandTimeout, setting);
        QSignalSpy done(&q, &DomainQuery::Done);
        QElapsedTimer clock;
        // Started before GetInfo, so the measured time cannot come out shorter than the run
        // itself. The lower bound is 285 ms for the setting 300 and 1140 ms for 1200.
        clock.start();
        q.GetInfo(QStringLiteral("example.net"));
        QVERIFY(done.wait(5000));
        // A coarse timer may fire up to 5 % early.
        QVERIFY2(clock.elapsed() >= setting - setting / 20, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(clock.elapsed() < 5000);
        QCOMPARE(q.LastError, 100);
        QCOMPARE(q.LastFailure, DomainQuery::Failure::TimedOut);
        // TimeoutMs shows the value the look-up took over when it started.
        QCOMPARE(q.TimeoutMs, setting);
    }

    // A command ended at its time, or stopped, goes with everything it started: a wrapper
    // script's children would otherwise live on, holding whatever they inherited.
    void endedCommand_leavesNothingRunning_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("time-out") << false;
        QTest::newRow("stop") << true;
    }
    void endedCommand_leavesNothingRunning()
    {
        QFETCH(bool, stop);
        FakeWhois whois;
        whois.setDelaySeconds(30);
        // The stop row keeps the default of 15 seconds, so there it is Stop that ends the command
        // and not the clock.
        if (!stop)
            Preferences::instance().SetValue(WhoisSettings::kCommandTimeout, 300);
        DomainQuery q;
        QSignalSpy done(&q, &DomainQuery::Done);
        q.GetInfo(QStringLiteral("example.net"));
        // Waits until the fake command has started its own child; before that there would be no
        // process whose end could be checked.
        QTRY_VERIFY_WITH_TIMEOUT(whois.pausePid() > 0, 5000);
        const qint64 pause = whois.pausePid();
        if (stop)
            q.Stop();
        else
            QVERIFY(done.wait(5000));
        // A killed process takes a moment to vanish, so this polls. The 3 seconds stay well below
        // the child's pause of 30, so a child that is gone did not simply finish.
        QTRY_VERIFY_WITH_TIMEOUT(!ChildProbe::Runs(pause), 3000);
    }

    // The command gets the standard descriptors and none of this program's others, even one
    // that is not closed on exec, as the web engine's are not.
    void command_inheritsOnlyTheStandardDescriptors()
    {
        // Opened without O_CLOEXEC, so the descriptor would pass through exec unless it is closed
        // for the child. A number above 2 makes sure it did not take the place of a standard
        // descriptor.
        const int kept = ::open("/dev/null", O_RDONLY);
        QVERIFY(kept > 2);
        // A failing QVERIFY returns from the function at once; the guard closes the descriptor on
        // that path too.
        const auto closeKept = qScopeGuard([kept] { ::close(kept); });
        FakeWhois whois;
        whois.setAnswer(kAnswer);
        DomainQuery q;
        QSignalSpy done(&q, &DomainQuery::Done);
        q.GetInfo(QStringLiteral("example.org"));
        QVERIFY(done.wait(5000));
        QCOMPARE(whois.descriptors(), (QList<int>{0, 1, 2}));
    }

    // Registries often take seconds: the default leaves them time.
    void timeout_defaultsToFifteenSeconds() { QCOMPARE(DomainQuery().TimeoutMs, 15000); }

    // The reason is the first line of the error output that is not blank, with the blanks around
    // it removed. In the first row the empty line is skipped, "connect: Network is unreachable" is
    // taken and "more" is left out. Without error output the exit code is named instead.
    void failingCommand_saysHow_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("errors");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("reason");
        QTest::newRow("its own words") << 2 << QByteArray("\n  connect: Network is unreachable \nmore\n")
                                       << QByteArray() << "connect: Network is unreachable";
        QTest::newRow("nothing said") << 1 << QByteArray() << QByteArray() << "it ended with code 1";
        QTest::newRow("an answer, then an error") << 1 << QByteArray("fgets: timed out") << kAnswer
                                                  << "fgets: timed out";
    }
    void failingCommand_saysHow()
    {
        QFETCH(int, exitCode);
        QFETCH(QByteArray, errors);
        QFETCH(QByteArray, answer);
        QFETCH(QString, reason);
        FakeWhois whois;
        whois.setFailure(exitCode, errors);
        whois.setAnswer(answer);
        DomainQuery q;
        QString registrar;
        connect(&q, &DomainQuery::Done, this, [&] { registrar = q.Registrar; });
        QSignalSpy done(&q, &DomainQuery::Done);
        q.GetInfo(QStringLiteral("example.com"));
        QVERIFY(done.wait(5000));
        QCOMPARE(q.LastFailure, DomainQuery::Failure::CommandFailed);
        // The first two rows have no answer and must leave the registrar empty; the third has one
        // and must fill it, although the command ended with code 1.
        QCOMPARE(q.FailureReason, reason);
        // What it printed is still read.
        QCOMPARE(registrar.isEmpty(), answer.isEmpty());
    }

    void missingCommand_stillEndsWithDone()
    {
        DomainQuery q;
        // No program has this name, so the process fails to start instead of ending with a code,
        // which is a separate path to Done.
        q.Program = QStringLiteral("sitemarq-no-such-whois");
        QSignalSpy done(&q, &DomainQuery::Done);
        q.GetInfo(QStringLiteral("example.net"));
        // Counts the signals instead of waiting for a new one, so it holds whether Done comes
        // inside GetInfo or later.
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 5000);
        QCOMPARE(q.LastError, 100);
        QCOMPARE(q.LastFailure, DomainQuery::Failure::CommandFailed);
        QVERIFY2(q.FailureReason.contains(QLatin1String("could not be started")), qPrintable(q.FailureReason));
    }

    void stop_endsTheCommandWithoutDone()
    {
        FakeWhois whois;
        whois.setDelaySeconds(30);
        DomainQuery q;
        QSignalSpy done(&q, &DomainQuery::Done);
        q.GetInfo(QStringLiteral("example.net"));
        QVERIFY(q.IsRunning());
        q.Stop();
        QVERIFY(!q.IsRunning());
        // Runs the event loop for a while, so that a late notice of the ended process would have
        // its chance to raise Done.
        QTest::qWait(100);
        QCOMPARE(done.size(), 0);
    }

    void queue_servesLastInFirstOut()
    {
        FakeWhois whois;
        whois.setAnswer(kAnswer);
        // Keeps the first command running while the other ids are added, so they really have to
        // wait.
        whois.setDelaySeconds(0.3);
        BatchDomainQuery q;
        // Supplies the names directly, so no library is needed.
        q.DomainNameForId = [](qint64 id) { return QStringLiteral("http://www.site%1.com").arg(id); };
        QList<qint64> answered;
        QStringList registrars;
        connect(&q, &BatchDomainQuery::GotDetailsForId, this, [&](qint64 id) {
            answered << id;
            registrars << q.Registrar;
        });
        q.AddSiteToCheck(1);
        q.AddSiteToCheck(2);
        q.AddSiteToCheck(3);
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 3, 10000);
        // 1 starts at once because the queue is idle. 2 and 3 wait, and the one added last goes
        // first: 1, 3, 2.
        QCOMPARE(answered, (QList<qint64>{1, 3, 2}));
        QCOMPARE(registrars, (QStringList(3, QStringLiteral("Example Registrar, Inc."))));
        QCOMPARE(whois.runs().at(1).last(), QStringLiteral("=site3.com"));
    }

    void queue_removeTakesOnlyTheEarlierCopy()
    {
        FakeWhois whois;
        whois.setDelaySeconds(0.2);
        BatchDomainQuery q;
        q.DomainNameForId = [](qint64 id) { return QStringLiteral("site%1.org").arg(id); };
        QList<qint64> answered;
        connect(&q, &BatchDomainQuery::GotDetailsForId, this, [&](qint64 id) { answered << id; });
        q.AddSiteToCheck(1); // taken at once
        q.AddSiteToCheck(2);
        q.AddSiteToCheck(3);
        q.AddSiteToCheck(2);
        // The waiting ids are 2, 3, 2 and become 3, 2. Taken from the end, that gives 2 and then
        // 3. Had the later copy gone, the order would have been 1, 3, 2.
        q.RemoveIDFromQueue(2); // the earlier 2 goes; the later one stays at the end
        // An id that is not waiting leaves the queue as it is.
        q.RemoveIDFromQueue(99);
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 3, 10000);
        QCOMPARE(answered, (QList<qint64>{1, 2, 3}));
    }

    // A name the library could not read is not looked up, nor are the names waiting after it: the
    // library would fail them too. They are answered as dropped, in the order they would have run.
    void queue_aNameThatCannotBeReadDropsItAndTheWaitingOnes()
    {
        FakeWhois whois;
        whois.setAnswer(kAnswer);
        whois.setDelaySeconds(0.3);
        BatchDomainQuery q;
        bool readable = true;
        // nullopt means that the name could not be read. An empty string is a different case: it
        // counts as an invalid name and is answered through GotDetailsForId.
        q.DomainNameForId = [&](qint64 id) -> std::optional<QString> {
            if (!readable)
                return std::nullopt;
            return QStringLiteral("http://www.site%1.com").arg(id);
        };
        QList<qint64> answered;
        QList<QList<qint64>> dropped;
        connect(&q, &BatchDomainQuery::GotDetailsForId, this, [&](qint64 id) { answered << id; });
        connect(&q, &BatchDomainQuery::NamesNotRead, this, [&](const QList<qint64> &ids) { dropped << ids; });
        q.AddSiteToCheck(1); // taken at once
        q.AddSiteToCheck(2);
        q.AddSiteToCheck(3);
        // The name of 1 was read when it was added. The event loop has not run since, so 3 is the
        // first id to meet the failure, and 2 is dropped along with it.
        readable = false;
        QTRY_COMPARE_WITH_TIMEOUT(dropped.size(), 1, 10000);
        QCOMPARE(answered, QList<qint64>({1}));
        QCOMPARE(dropped.first(), QList<qint64>({3, 2}));
        QCOMPARE(q.QueueLength(), 0);
        QCOMPARE(whois.runs().size(), 1);

        // The failure leaves no lasting state: the next id added is looked up as usual, and
        // nothing more is reported as dropped.
        readable = true;
        q.AddSiteToCheck(4);
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 2, 10000);
        QCOMPARE(answered.last(), 4);
        QCOMPARE(dropped.size(), 1);
    }

    void queue_readsNamesFromTheLibraryWhenTheirTurnComes()
    {
        // Declared first and so destroyed last, after the query and the presenter.
        TestHome home;
        FakePresenter presenter;
        FakeWhois whois;
        whois.setAnswer(kAnswer);
        DBGlobals::MyDB = std::make_shared<DomainLibrary>();
        DBGlobals::MyDB->NewDB(QStringLiteral("Library"), FolderItem(home.dataHome()));
        DBGlobals::MyDB->SQLExecute(QStringLiteral("INSERT INTO domains (domainName) VALUES (?)"),
                                    {QStringLiteral("http://www.example.com")});
        const qint64 id = DBGlobals::MyDB->LastRowID();
        // DomainNameForId is left unset here, so the queue reads the names from DBGlobals::MyDB.
        BatchDomainQuery q;
        QList<qint64> answered;
        connect(&q, &BatchDomainQuery::GotDetailsForId, this, [&](qint64 got) { answered << got; });
        q.AddSiteToCheck(id);
        q.AddSiteToCheck(id + 1000); // no such row: answered with empty fields
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 2, 5000);
        QCOMPARE(answered, (QList<qint64>{id, id + 1000}));
        // Two ids are answered with one run: the id without a row has no name, so no command is
        // started for it.
        QCOMPARE(whois.runs().size(), 1);
        QCOMPARE(whois.runs().first().last(), QStringLiteral("=example.com"));
        // The library is global and would outlive this function, so it is let go while its
        // folder's owner still exists.
        DBGlobals::MyDB.reset();
        QVERIFY(presenter.messages.isEmpty());
    }

    void queue_invalidNamesAreWorkedOffAtOnce()
    {
        FakeWhois whois;
        BatchDomainQuery q;
        // Every id but 7 gets an empty name, which is answered without a command. The queue
        // therefore has to move on without a process end to prompt it.
        q.DomainNameForId = [](qint64 id) { return id == 7 ? QStringLiteral("example.com") : QString(); };
        QList<qint64> answered;
        connect(&q, &BatchDomainQuery::GotDetailsForId, this, [&](qint64 id) { answered << id; });
        q.AddSiteToCheck(7);
        // 7 runs a command; the unknown ids wait behind it and are then answered one after the other.
        for (qint64 id = 100; id < 400; ++id)
            q.AddSiteToCheck(id);
        // One answer for 7 and 300 for the ids 100 to 399. The loop above does not return to the
        // event loop, so the end of 7's command is noticed only once all 300 are waiting; then 399
        // comes first and 100 last.
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 301, 10000);
        QCOMPARE(answered.first(), qint64(7));
        QCOMPARE(answered.at(1), qint64(399));
        QCOMPARE(answered.last(), qint64(100));
        QCOMPARE(whois.runs().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDomainQuery)
#include "TestDomainQuery.moc"
