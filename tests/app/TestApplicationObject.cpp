// The application object's own events and commands, the add-domain request on the session bus,
// the due time of the automatic version check, and the ways the program is asked to end.

#include "app/DomainNameRule.h"
#include "app/Localizable.h"
#include "app/MainWindowAccess.h"
#include "app/QuitSignals.h"
#include "app/SessionBusService.h"
#include "app/SitemarqApplication.h"
#include "app/StartupHooks.h"
#include "app/WorkerThreads.h"
#include "app/cDisplayObject.h"

#include "FakePresenter.h"
#include "LogCapture.h"
#include "PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <atomic>
#include <csignal>

namespace {

// The main window as the application object sees it: it records what it is sent.
class RecordingMainWindow : public MainWindowAccess {
public:
    // One message as the tests compare it: its text and the domainName of the object sent along,
    // empty when that object is not a display object.
    struct Message {
        QString name;
        QString domainName;
    };
    QList<Message> messages;
    QWidget window;

    void SendMessage(const QVariant &message, const QVariant &, const QVariant &object) override
    {
        // A variant holding something else yields an empty reference, hence the test before the
        // property is read. The name is copied at once, so later changes to the object do not
        // alter the record.
        const auto domain = object.value<cDisplayObjectRef>();
        messages << Message{message.toString(), domain ? domain->GetProperty(QStringLiteral("domainName")).toString()
                                                       : QString()};
    }
    QWidget *Window() override { return &window; }
    QWidget *Displayer() override { return &window; }
};

// Receives the addresses the program asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
    explicit UrlCatcher(const QStringList &schemes) : mSchemes(schemes)
    {
        // The desktop services call the slot by its name, so `open` must stay a slot that takes a
        // QUrl. While the catcher lives, addresses of these schemes end in `opened` and start no
        // outside program.
        for (const QString &scheme : mSchemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlCatcher() override
    {
        // Handlers are registered for the whole process, so they are withdrawn before the object
        // they point to is gone.
        for (const QString &scheme : mSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
public slots:
    void open(const QUrl &url) { opened << url; }

private:
    QStringList mSchemes;
};

// Seconds in a day. Being a double, it makes 1 / kDay the fraction of a day that one second is;
// with an integer it would be zero.
constexpr double kDay = 86400;

} // namespace

// One private bus serves all the tests, while the recording main window is made anew for each, so
// message counts start at zero in every test and every data row.
class TestApplicationObject : public QObject {
    Q_OBJECT

    PrivateSessionBus mBus;
    std::unique_ptr<RecordingMainWindow> mMain;

    // Calls a method of the program's bus object from a connection of another program.
    QDBusMessage callOnBus(const QDBusConnection &client, const QString &method, const QVariantList &arguments)
    {
        // The application identifier serves as the service name and as the interface name, and the
        // object sits at the root path.
        const QString name = SitemarqApplication::ApplicationIdentifier();
        QDBusMessage call = QDBusMessage::createMethodCall(name, QStringLiteral("/"), name, method);
        call.setArguments(arguments);
        // The service answers in this same thread, so a blocking call would stop the event loop
        // that has to produce the reply. The call is therefore sent off and the loop runs while
        // the spy waits.
        QDBusPendingCallWatcher watcher(client.asyncCall(call));
        QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
        // A call that is already finished is not waited for. After five seconds without an answer
        // an invalid message is returned, which matches neither a reply nor an error in the
        // callers' comparisons.
        if (!watcher.isFinished() && !finished.wait(5000))
            return {};
        return watcher.reply();
    }

private slots:
    // A failure here makes Qt Test skip the test functions, as those on the bus could not run
    // without it.
    void initTestCase() { QVERIFY(mBus.start()); }

    void init()
    {
        mMain = std::make_unique<RecordingMainWindow>();
        MainWindowAccess::setInstance(mMain.get());
    }

    void cleanup()
    {
        // The global pointer is cleared before the window is destroyed, so it does not dangle
        // between tests. Qt Test runs this after a failed test too.
        MainWindowAccess::setInstance(nullptr);
        mMain.reset();
    }

    // ---- Start-up decisions ----

    void versionCheck_isDueAfterSixDays_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<double>("daysAgo");
        QTest::addColumn<bool>("due");
        // A negative number of days stands for no check so far; the test turns it into a
        // last-check time of 0.
        QTest::newRow("never checked") << true << true << -1.0 << true;
        QTest::newRow("seven days ago") << true << true << 7.0 << true;
        QTest::newRow("five days ago") << true << true << 5.0 << false;
        // The limit itself is not yet due: the age must exceed six days, that is 518400 seconds.
        // The next row, at 518401 seconds, is due.
        QTest::newRow("exactly six days ago") << true << true << 6.0 << false;
        QTest::newRow("a second past six days") << true << true << 6.0 + 1 / kDay << true;
        QTest::newRow("turned off") << true << false << 7.0 << false;
        QTest::newRow("turned off, never checked") << true << false << -1.0 << false;
        // Without a preferences file the check is not due, even though it is enabled and has not
        // been made before.
        QTest::newRow("first run: no preferences file") << false << true << -1.0 << false;
    }
    void versionCheck_isDueAfterSixDays()
    {
        QFETCH(bool, fileExists);
        QFETCH(bool, enabled);
        QFETCH(double, daysAgo);
        QFETCH(bool, due);
        // A fixed moment keeps the rows independent of the clock. For seven days ago, `last` is
        // 3500000000 - 604800 = 3499395200.
        const double now = 3'500'000'000.0;
        const double last = daysAgo < 0 ? 0 : now - daysAgo * kDay;
        QCOMPARE(StartupHooks::IsVersionCheckDue(fileExists, enabled, last, now), due);
    }

    void quietVersionCheck_runsTheRegisteredCheckOnly()
    {
        // The check is started before, during and after the registration. The outer two calls must
        // pass quietly without reaching the counter, which leaves `runs` at 1.
        StartupHooks::StartQuietVersionCheck();
        int runs = 0;
        StartupHooks::SetQuietVersionCheck([&runs] { ++runs; });
        StartupHooks::StartQuietVersionCheck();
        // The registered function refers to the local counter, so it has to be removed before this
        // test returns.
        StartupHooks::SetQuietVersionCheck(nullptr);
        StartupHooks::StartQuietVersionCheck();
        QCOMPARE(runs, 1);
    }

    // ---- Adding a domain from outside ----

    void appleEvent_addsTheNamedDomainThroughTheMainWindow_data()
    {
        QTest::addColumn<QString>("eventClass");
        QTest::addColumn<QString>("eventID");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("handled");
        QTest::newRow("add") << "DOMA" << "ADD-" << "example.com" << true;
        // Class and event codes are matched without regard to case.
        QTest::newRow("class in lower case") << "doma" << "add-" << "example.com" << true;
        QTest::newRow("empty name") << "DOMA" << "ADD-" << "" << false;
        QTest::newRow("other class") << "aevt" << "ADD-" << "example.com" << false;
        QTest::newRow("other event") << "DOMA" << "DEL-" << "example.com" << false;
    }
    void appleEvent_addsTheNamedDomainThroughTheMainWindow()
    {
        QFETCH(QString, eventClass);
        QFETCH(QString, eventID);
        QFETCH(QString, name);
        QFETCH(bool, handled);
        QCOMPARE(SitemarqApplication::HandleAppleEvent(eventClass, eventID, name), handled);
        // A refused event must also leave the main window untouched; a false result alone would
        // not show that.
        QCOMPARE(mMain->messages.size(), handled ? 1 : 0);
        if (handled) {
            QCOMPARE(mMain->messages.first().name, QStringLiteral("domainadded"));
            QCOMPARE(mMain->messages.first().domainName, name);
        }
    }

    void busMethod_addsNamesInTheLibrarysFormAndRefusesBadOnes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("error");
        // Added in the form the library keeps every domain in, as New Domain and an import store it.
        QTest::newRow("a domain") << "example.com" << "http://example.com" << "";
        QTest::newRow("white space around it") << "  example.org\n" << "http://example.org" << "";
        QTest::newRow("already with http") << "http://example.net" << "http://example.net" << "";
        QTest::newRow("https kept") << "https://shop.example" << "https://shop.example" << "";
        // Three labels of 63 characters, three dots and a last label of 61 make 189 + 3 + 61 = 253
        // characters. The scheme put in front is not counted.
        const QString label(63, QLatin1Char('a'));
        const QString longest = label + '.' + label + '.' + label + '.' + QString(61, QLatin1Char('b'));
        QTest::newRow("the longest a domain can be") << longest << "http://" + longest << "";
        QTest::newRow("internationalised, as sent")
            << QString::fromUtf8("münchen.de") << QString::fromUtf8("http://münchen.de") << "";
        const QString refused = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
        QTest::newRow("empty") << "" << "" << refused;
        QTest::newRow("only white space") << "   " << "" << refused;
        // One more character makes 254 in total, while the last label, now 62 long, is still
        // within 63. So it is the whole length that gets this name refused.
        QTest::newRow("too long") << longest + 'b' << "" << refused;
        QTest::newRow("a blank inside") << "my shop.com" << "" << refused;
        // White space is trimmed at the ends alone; a line end between two names is refused, not
        // cut off or split.
        QTest::newRow("a line end inside") << "shop.com\nevil.com" << "" << refused;
        QTest::newRow("quotes and markup") << "o'brien's-<b>shop</b>.com" << "" << refused;
        // The override character turns round the order in which the following letters are shown,
        // so the name would read differently from what is stored.
        QTest::newRow("right-to-left override") << QString::fromUtf8("moc.\u202Eshop") << "" << refused;
    }
    void busMethod_addsNamesInTheLibrarysFormAndRefusesBadOnes()
    {
        QFETCH(QString, name);
        QFETCH(QString, added);
        QFETCH(QString, error);
        // Two separate connections make the request travel over the bus as it would between two
        // programs. Connection names are known process-wide, so each row closes both at its end
        // and can open them again.
        QDBusConnection program = QDBusConnection::connectToBus(mBus.address(), QStringLiteral("program"));
        QDBusConnection other = QDBusConnection::connectToBus(mBus.address(), QStringLiteral("other"));
        SessionBusService service;
        QCOMPARE(service.Register(program), SessionBusService::Claim::Owned);

        const QDBusMessage reply = callOnBus(other, QStringLiteral("AddDomain"), {name});
        QCOMPARE(reply.type(), error.isEmpty() ? QDBusMessage::ReplyMessage : QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), error);
        // The caller learns why, in the words the rule gives.
        if (!error.isEmpty())
            QCOMPARE(reply.errorMessage(), DomainNameRule::Check(name).reason);
        // A refused name must not reach the main window, and an accepted one must reach it exactly
        // once.
        QCOMPARE(mMain->messages.size(), added.isEmpty() ? 0 : 1);
        if (!added.isEmpty())
            QCOMPARE(mMain->messages.first().domainName, added);

        // The name is given back explicitly because the local `program` object still holds the
        // connection after disconnectFromBus. Otherwise the next row's Register could find the
        // name taken.
        program.unregisterService(SitemarqApplication::ApplicationIdentifier());
        QDBusConnection::disconnectFromBus(QStringLiteral("program"));
        QDBusConnection::disconnectFromBus(QStringLiteral("other"));
    }

    void secondStart_findsTheFirstAndBringsItForward()
    {
        QDBusConnection first = QDBusConnection::connectToBus(mBus.address(), QStringLiteral("first"));
        QDBusConnection second = QDBusConnection::connectToBus(mBus.address(), QStringLiteral("second"));
        SessionBusService running;
        QCOMPARE(running.Register(first), SessionBusService::Claim::Owned);
        // The spy is set up before the request is made, so the signal cannot slip by unseen.
        QSignalSpy activated(&running, &SessionBusService::Activated);

        SessionBusService starting;
        QCOMPARE(starting.Register(second), SessionBusService::Claim::AlreadyRunning);
        // The second start asks from another thread, as it blocks until the first has answered.
        bool answered = false;
        QThread *asker = QThread::create([&] { answered = SessionBusService::ActivateRunningInstance(second); });
        asker->start();
        // Waiting for the signal runs this thread's event loop, in which `running` answers the
        // request. Joining the thread first would block that loop and leave the asker without its
        // answer.
        QVERIFY(activated.wait(5000));
        // `answered` is written by the other thread, so it is read after that thread has ended.
        QVERIFY(asker->wait(5000));
        delete asker;
        QVERIFY(answered);

        first.unregisterService(SitemarqApplication::ApplicationIdentifier());
        QDBusConnection::disconnectFromBus(QStringLiteral("first"));
        QDBusConnection::disconnectFromBus(QStringLiteral("second"));
    }

    // After an update the new copy starts while the old one quits, still holding the name.
    void afterAnUpdate_theNewCopyWaitsForTheOldOneToLetGo()
    {
        const QString name = SitemarqApplication::ApplicationIdentifier();
        QDBusConnection old = QDBusConnection::connectToBus(mBus.address(), QStringLiteral("old"));
        QDBusConnection relaunched = QDBusConnection::connectToBus(mBus.address(), QStringLiteral("relaunched"));
        SessionBusService quitting;
        QCOMPARE(quitting.Register(old), SessionBusService::Claim::Owned);
        // The timer fires in this thread, so the name can be released only if Register lets events
        // run while it waits.
        QTimer::singleShot(300, [&] { old.unregisterService(name); });

        SessionBusService starting;
        // The old copy lets go after about 300 ms, well within the ten seconds allowed, so the
        // claim must turn into ownership.
        QCOMPARE(starting.Register(relaunched, 10000), SessionBusService::Claim::Owned);
        // The bus reports the owner by its unique connection name. Comparing that with the new
        // connection shows who holds the name, not merely that someone does.
        QCOMPARE(relaunched.interface()->serviceOwner(name).value(), relaunched.baseService());

        relaunched.unregisterService(name);
        QDBusConnection::disconnectFromBus(QStringLiteral("old"));
        QDBusConnection::disconnectFromBus(QStringLiteral("relaunched"));
    }

    void afterAnUpdate_theWaitIsBoundedAndLeavesNoClaimBehind()
    {
        const QString name = SitemarqApplication::ApplicationIdentifier();
        QDBusConnection first = QDBusConnection::connectToBus(mBus.address(), QStringLiteral("first"));
        QDBusConnection second = QDBusConnection::connectToBus(mBus.address(), QStringLiteral("second"));
        SessionBusService running;
        QCOMPARE(running.Register(first), SessionBusService::Claim::Owned);

        SessionBusService starting;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(starting.Register(second, 300), SessionBusService::Claim::AlreadyRunning);
        // The full time must have been waited out: giving up at once would return the same claim
        // but fail the case of a copy that is just quitting.
        QVERIFY(clock.elapsed() >= 300);
        // The copy that ends is no longer in line for the name.
        first.unregisterService(name);
        // The bus hands a released name straight to the next connection queued for it, so a claim
        // left waiting would show here as a registered name.
        QVERIFY(!second.interface()->isServiceRegistered(name).value());

        QDBusConnection::disconnectFromBus(QStringLiteral("first"));
        QDBusConnection::disconnectFromBus(QStringLiteral("second"));
    }

    void withoutABus_theProgramRunsAlone()
    {
        SessionBusService service;
        // No connection was opened under this name, so the object is a disconnected one and stands
        // for a system without a session bus.
        QCOMPARE(service.Register(QDBusConnection(QStringLiteral("nothing"))), SessionBusService::Claim::NoBus);
    }

    // ---- Commands ----

    void showInWeb_asksAndOpensOnlyOnYes()
    {
        FakePresenter presenter;
        UrlCatcher urls({QStringLiteral("https")});
        // The answers are used in order: the first question is declined and the second accepted.
        presenter.buttonAnswers << Presenter::Button::Cancel << Presenter::Button::Action;
        SitemarqApplication::ShowInWeb(QStringLiteral("https://example.test/a"), QString());
        QVERIFY(urls.opened.isEmpty());
        // The ^0 in a caller's own question is replaced by the address; the empty question in the
        // first call gives the standard wording compared below.
        SitemarqApplication::ShowInWeb(QStringLiteral("https://example.test/a"), QStringLiteral("Go to ^0 now?"));
        QCOMPARE(urls.opened, QList<QUrl>({QUrl(QStringLiteral("https://example.test/a"))}));
        QCOMPARE(presenter.messages.size(), 2);
        QCOMPARE(presenter.messages.at(0).explanation,
                 QStringLiteral("Would you like to open, https://example.test/a in your web browser?"));
        QCOMPARE(presenter.messages.at(1).explanation, QStringLiteral("Go to https://example.test/a now?"));
        QCOMPARE(presenter.messages.at(1).cancelCaption, QStringLiteral("No"));
    }

    void showInWeb_opensNothingButWebAddresses()
    {
        FakePresenter presenter;
        LogCapture log;
        // Catching the very schemes that must be refused makes a wrong opening visible to the test
        // and keeps it from reaching the desktop.
        UrlCatcher urls({QStringLiteral("file"), QStringLiteral("javascript")});
        SitemarqApplication::ShowInWeb(QStringLiteral("file:///etc/passwd"), QString());
        SitemarqApplication::ShowInWeb(QStringLiteral("javascript:alert(1)"), QString());
        QVERIFY(urls.opened.isEmpty());
    }

    void moreSoftware_opensTheProductsPageOrSaysThereIsNone()
    {
        FakePresenter presenter;
        UrlCatcher urls({QStringLiteral("http"), QStringLiteral("https")});
        Localizable::SetMakerWebSite(QString());
        // The command counts as handled even with no site set; the user gets a message that names
        // the missing setting instead of a page.
        QVERIFY(SitemarqApplication::HelpMoreSEOSoftware());
        QVERIFY(urls.opened.isEmpty());
        QCOMPARE(presenter.messages.size(), 1);
        QVERIFY(presenter.messages.first().explanation.contains(QStringLiteral("Maker_Web_Site")));

        // The catcher takes this address, so no connection is made; the test looks at the host and
        // path put together from the setting.
        Localizable::SetMakerWebSite(QStringLiteral("http://127.0.0.1:9"));
        QVERIFY(SitemarqApplication::HelpMoreSEOSoftware());
        QCOMPARE(urls.opened.size(), 1);
        QCOMPARE(urls.opened.first().path(), QStringLiteral("/products.php"));
        QCOMPARE(urls.opened.first().host(), QStringLiteral("127.0.0.1"));
        // The site is a global setting, so it is emptied again for the tests that follow.
        Localizable::SetMakerWebSite(QString());
    }

    void manual_isOpenedByTheDesktop()
    {
        FakePresenter presenter;
        UrlCatcher urls({QStringLiteral("file")});
        // The result is false although the manual is opened, unlike the command for more software,
        // which returns true.
        QVERIFY(!SitemarqApplication::HelpVELKDomainLibraryHelp());
        QCOMPARE(urls.opened.size(), 1);
        QVERIFY(urls.opened.first().toLocalFile().endsWith(QStringLiteral("/Resources/VELK Sitemarq Manual.pdf")));
        QVERIFY(presenter.messages.isEmpty());
    }

    void fixedAnswers()
    {
        QVERIFY(SitemarqApplication::OKToDownloadUpdate(QString()));
        QVERIFY(SitemarqApplication::OKToDownloadUpdate(QStringLiteral("9.9")));
        QCOMPARE(SitemarqApplication::BuildDate(), QDateTime(QDate(2012, 8, 1), QTime(11, 20, 33)));
        // Other programs reach the bus object under this identifier, so changing it would break
        // their calls as well as the check for a running copy.
        QCOMPARE(SitemarqApplication::ApplicationIdentifier(), QStringLiteral("com.velkweb.sitemarq"));
    }

    // ---- Ending ----

    void signals_endTheProgramThroughTheQuit()
    {
        int quits = 0;
        // The installed function takes the place of the default action, which would end the test
        // process at the first signal.
        QuitSignals::Install([&quits] { ++quits; });
        std::raise(SIGTERM);
        // The count is polled while events run, as the function may be called later from the event
        // loop. Waiting here before raising the next signal keeps the two apart.
        QTRY_COMPARE(quits, 1);
        std::raise(SIGINT);
        QTRY_COMPARE(quits, 2);
        // The earlier function refers to the local counter, so one that does nothing replaces it
        // before the test returns.
        QuitSignals::Install([] {});
    }

    void workerThreads_areStoppedAndWaitedFor()
    {
        LogCapture log;
        // Three ways for a thread to behave: `idle` sits in its event loop and ends when told to
        // quit, `busy` watches for the interruption request, and `stubborn` heeds neither and ends
        // when `release` is set.
        QThread idle;
        idle.setObjectName(QStringLiteral("idle"));
        idle.start();
        std::atomic<bool> release{false};
        QThread *busy = QThread::create([&release] {
            // Ends at its next check of the stop request.
            while (!QThread::currentThread()->isInterruptionRequested())
                QThread::msleep(5);
        });
        busy->setObjectName(QStringLiteral("busy"));
        busy->start();
        QThread *stubborn = QThread::create([&release] {
            while (!release)
                QThread::msleep(5);
        });
        stubborn->setObjectName(QStringLiteral("stubborn"));
        stubborn->start();
        for (QThread *thread : {&idle, busy, stubborn})
            WorkerThreads::Add(thread);

        // One thread outlasting the 300 ms makes the result false, yet the other two must still
        // have been stopped.
        QVERIFY(!WorkerThreads::StopAll(300));
        QVERIFY(idle.isFinished());
        QVERIFY(busy->isFinished());
        QVERIFY(!stubborn->isFinished());
        // The log identifies the thread by its object name, which is why each was given one.
        QVERIFY(log.contains(QStringLiteral("stubborn did not stop in time")));

        // The stubborn thread has to end before it is deleted, since destroying a running QThread
        // aborts the program.
        release = true;
        QVERIFY(stubborn->wait(5000));
        delete busy;
        delete stubborn;
        // With two of the added threads deleted and the third finished, nothing is left to stop
        // and the result is true.
        QVERIFY(WorkerThreads::StopAll(300));
    }
};

int main(int argc, char *argv[])
{
    // The application object comes first because the tests create widgets and need its event loop;
    // being declared first, it is also destroyed last.
    SitemarqApplication application(argc, argv);
    TestApplicationObject test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestApplicationObject.moc"
