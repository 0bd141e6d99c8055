/*
 * Checks crash reporting from the text of the request to the forced end of the program. Most tests
 * use a visible wndCrashReporter set up by init(), whose reports go to a local HTTP server and
 * whose messages go to a FakePresenter. The error tests drop that window, throw from a posted
 * handler and let a ModalDriver answer first the report window and then wndCrashQuit. Force Quit
 * ends the process, so that test starts this same program again as a child and looks at what it
 * left behind.
 */
#include "FakePresenter.h"
#include "LogCapture.h"
#include "LoopbackHttpServer.h"
#include "TestHome.h"
#include "app/AppInfo.h"
#include "app/Clock.h"
#include "app/GlobalMethods.h"
#include "app/SitemarqApplication.h"
#include "controls/ProgressWheel.h"
#include "controls/TextAreaUndo.h"
#include "controls/TextFieldUndo.h"
#include "controls/cAppIcon.h"
#include "crash/CrashReportKeys.h"
#include "crash/CrashReportRequest.h"
#include "crash/CrashWindows.h"
#include "crash/wndCrashQuit.h"
#include "crash/wndCrashReporter.h"
#include "prefs/Preferences.h"
#include "sitedata/HTTPSocketQPX.h"

#include <QDirIterator>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QThread>
#include <QUrlQuery>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Fields = CrashReportRequest::Fields;

// The order is part of the check: tests compare the keys index by index and then pick values by
// position, such as 4 for the name and 6 for the message.
const QStringList kQueryKeys = {QStringLiteral("method"),  QStringLiteral("appname"), QStringLiteral("appversion"),
                                QStringLiteral("sysversion"), QStringLiteral("name"), QStringLiteral("email"),
                                QStringLiteral("message"), QStringLiteral("crashlog")};

// Texts that a query breaks unless every value is encoded.
const QString kHostile = QStringLiteral("a&b=c+d #e %41 f\ng\u00E9\u65E5\u672C");

QList<QPair<QString, QString>> queryItems(const QByteArray &query)
{
    // The query arrives as plain ASCII with percent codes, so Latin-1 loses nothing. Full decoding
    // gives back the original text; a plus sign is not turned into a blank.
    return QUrlQuery(QString::fromLatin1(query)).queryItems(QUrl::FullyDecoded);
}

// Acts on the modal windows as they come up, one step at a time, from the event loop that each
// modal window runs.
class ModalDriver : public QObject {
public:
    ModalDriver()
    {
        mTimer.setInterval(10);
        // One tick tries only the first step. A step that returns false stays first and is tried
        // again 10 ms later, so steps wait for their window and keep their order. An action has to
        // return before the next step gets its turn.
        connect(&mTimer, &QTimer::timeout, this, [this] {
            if (!mSteps.isEmpty() && mSteps.first()())
                mSteps.removeFirst();
            // With no steps left the timer rests; then() starts it again.
            if (mSteps.isEmpty())
                mTimer.stop();
        });
    }

    template <class Window>
    ModalDriver &then(std::function<void(Window *)> act)
    {
        // The step holds back until the active modal window is of the wanted type and visible.
        // Another modal window in front is left alone and keeps the step waiting.
        mSteps << [act] {
            auto *window = qobject_cast<Window *>(QApplication::activeModalWidget());
            if (!window || !window->isVisible())
                return false;
            act(window);
            return true;
        };
        mTimer.start();
        // Returning the driver lets the steps be chained in the order in which the windows come
        // up.
        return *this;
    }

    bool done() const { return mSteps.isEmpty(); }

private:
    QTimer mTimer;
    QList<std::function<bool()>> mSteps;
};

void post(QObject *context, std::function<void()> handler)
{
    // Queued, the handler runs later in the thread of its context object, from that thread's event
    // loop. A throw in it therefore leaves through event delivery and not through the test
    // function that posted it.
    QMetaObject::invokeMethod(context, std::move(handler), Qt::QueuedConnection);
}

void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Whether each label of the window shows its whole text within its frame.
bool labelsShowTheirWholeText(QWidget *window, QString &clipped)
{
    // Labels without word wrap are passed over. The result depends on whether clipped is empty, so
    // the caller has to pass in an empty string; the texts gathered in it serve as the failure
    // message.
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->wordWrap() && label->heightForWidth(label->width()) > label->height())
            clipped += label->text() + QLatin1Char('\n');
    }
    return clipped.isEmpty();
}

NilObjectException testError()
{
    // A fixed stack trace makes the report predictable: WNDMain.Open shows up near its top, "no
    // window" and the number 5 at its end.
    NilObjectException error(QStringLiteral("no window"), 5);
    error.setStackTrace(QStringLiteral("\rWNDMain.Open"));
    return error;
}

} // namespace

// The members are built by init() and taken down by cleanup() around every test and every data
// row, so no window, server or message list carries over.
class TestCrashReporter : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHome> mHome;
    // Collects the messages instead of showing boxes and answers questions from its queue. Making
    // it is enough to put it in place, as init() installs it in no other way.
    std::unique_ptr<FakePresenter> mPresenter;
    std::unique_ptr<LoopbackHttpServer> mServer;
    // Declared last, so that it is also destroyed first if the members go without cleanup().
    std::unique_ptr<wndCrashReporter> mWindow;

    void serveReports(int status, const QByteArray &body)
    {
        // A later call for the same path takes the place of the earlier answer; the test of a
        // refused report uses this for its second try.
        mServer->route(CrashReportRequest::kServicePath, LoopbackHttpServer::Response{status, {}, body});
    }

    // Submits and waits for the request to reach the service.
    LoopbackHttpServer::Request submit()
    {
        // The spy has to exist before the click, or a request that arrives during the click would
        // be missed.
        QSignalSpy arrived(mServer.get(), &LoopbackHttpServer::requestReceived);
        click(mWindow->btnSubmitReport);
        // wait() looks only for new signals, so a request that has already come is checked for
        // first. After 5 seconds without one the empty request makes the caller's comparisons
        // fail.
        if (arrived.isEmpty() && !arrived.wait(5000))
            return {};
        // At this point the request has arrived, but the window may not have handled the answer
        // yet. Callers therefore wait for its effects with the QTRY macros.
        return mServer->requests().last();
    }

private slots:
    void init()
    {
        // This flag is static and could still be set from an earlier error test.
        GlobalMethods::appCrashed = false;
        mHome = std::make_unique<TestHome>();
        mPresenter = std::make_unique<FakePresenter>();
        mServer = std::make_unique<LoopbackHttpServer>();
        Preferences::instance().TestSetup();
        // The window reads this setting when a report is submitted, so a test can still change it
        // after the window is up.
        Preferences::instance().SetValue(CrashReportKeys::kReportService, mServer->baseUrl());
        mWindow = std::make_unique<wndCrashReporter>();
        mWindow->txtCrashReport->SetText(QStringLiteral("Error Type: IOException\n\nRead.Run"));
        mWindow->txtName->setText(QStringLiteral("Ann"));
        mWindow->txtEMail->setText(QStringLiteral("ann@example.org"));
        mWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mWindow.get()));
    }

    void cleanup()
    {
        // The reverse of init(): the window and its socket go before the server they talk to and
        // the presenter they report to. Tests that have already dropped the window lose nothing
        // here, as resetting an empty pointer does nothing.
        mWindow.reset();
        mServer.reset();
        mPresenter.reset();
        mHome.reset();
    }

    // --- What is sent -------------------------------------------------------------------------

    void crashLog_isBuildDateReportAndLineFeeds()
    {
        // The expected text below names 1 August 2012, so the build date itself is pinned first.
        QCOMPARE(Clock::TotalSeconds(AppInfo::BuildDate()), 3426664833.0);
        // The log uses the long date format of the system's locale, so the expected date is
        // formatted the same way instead of being written out.
        const QString date = QLocale::system().toString(QDate(2012, 8, 1), QLocale::LongFormat);
        QCOMPARE(CrashReportRequest::CrashLog(AppInfo::BuildDate(), QStringLiteral("one\ntwo")),
                 QStringLiteral("Build Date: ") + date + QStringLiteral("\n\none\ntwo\n\n"));
    }

    void requestURL_keepsTheServiceOrderAndEncodesEveryValue_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("start");
        QTest::newRow("host and port") << "http://127.0.0.1:8080" << "http://127.0.0.1:8080/autocrashreporter.php?";
        // Both slashes are cut and one is put back, so the script name follows exactly one slash.
        QTest::newRow("trailing slashes") << "http://127.0.0.1:8080//" << "http://127.0.0.1:8080/autocrashreporter.php?";
        // Blanks around the address are dropped, while its own path is kept.
        QTest::newRow("with a path") << " https://reports.example.org/sitemarq/ "
                                     << "https://reports.example.org/sitemarq/autocrashreporter.php?";
    }
    void requestURL_keepsTheServiceOrderAndEncodesEveryValue()
    {
        QFETCH(QString, base);
        QFETCH(QString, start);
        // The fields go in by position: application, version, system, name, e-mail, message and
        // crash log. The name carries the difficult text, and the empty e-mail shows that a key is
        // sent even without a value.
        const Fields fields{QStringLiteral("Sitemarq"), QStringLiteral("1.0.0"), QStringLiteral("Debian 12"), kHostile,
                            QString(), QStringLiteral("100%"), QStringLiteral("x\n\ny")};
        const QString url = CrashReportRequest::RequestURL(base, fields);
        QVERIFY2(url.startsWith(start + QStringLiteral("method=get&appname=Sitemarq&appversion=1.0.0&sysversion=")), qPrintable(url));
        // The message 100% becomes 100%25, and the two line feeds of the log become %0A%0A.
        QVERIFY(url.contains(QStringLiteral("&email=&message=100%25&crashlog=x%0A%0Ay")));
        const QByteArray query = url.section(QLatin1Char('?'), 1).toLatin1();
        const auto items = queryItems(query);
        // An unencoded & in the name would split it and add a ninth item, so the count is checked
        // before the keys.
        QCOMPARE(items.size(), kQueryKeys.size());
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(items[i].first, kQueryKeys[i]);
        QCOMPARE(items[4].second, kHostile);
    }

    void requestURL_withoutAService_isEmpty()
    {
        // An address of blanks alone counts as no service, and the result is an empty string, not
        // a bare query.
        QCOMPARE(CrashReportRequest::RequestURL(QStringLiteral("  "), Fields{}), QString());
    }

    void isDelivered_needsSuccessAndA2xxStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("delivered");
        // Both conditions have to hold: a status from the 200s, and the word success anywhere in
        // the body in any case. Thus 201 with "Report: Success, thanks" passes, while 404 with
        // "success" does not.
        QTest::newRow("200 success") << 200 << QByteArray("success") << true;
        QTest::newRow("capitals") << 200 << QByteArray("SUCCESS") << true;
        QTest::newRow("inside longer text") << 201 << QByteArray("Report: Success, thanks") << true;
        QTest::newRow("404 with success") << 404 << QByteArray("success") << false;
        QTest::newRow("500 with success") << 500 << QByteArray("success") << false;
        QTest::newRow("302 with success") << 302 << QByteArray("success") << false;
        QTest::newRow("200 without it") << 200 << QByteArray("failed") << false;
        QTest::newRow("200 empty") << 200 << QByteArray() << false;
        // The word has to appear in one piece; a blank inside it makes the report undelivered.
        QTest::newRow("broken word") << 200 << QByteArray("succ ess") << false;
    }
    void isDelivered_needsSuccessAndA2xxStatus()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, delivered);
        QCOMPARE(CrashReportRequest::IsDelivered(status, body), delivered);
    }

    void failureDetails_showTheStartOfTheBody_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("result");
        // The limit is 768 UTF-16 units. In the last row 767 letters and a character of two units
        // would make 769, so the cut falls back to 767.
        QTest::newRow("long") << QString(1000, QLatin1Char('x')) << QString(768, QLatin1Char('x')) + QStringLiteral("...");
        // The dots follow the body even when nothing was cut, so an empty body shows as the dots
        // alone.
        QTest::newRow("empty") << QString() << QStringLiteral("...");
        QTest::newRow("short") << QStringLiteral("no") << QStringLiteral("no...");
        // A character of two UTF-16 units across the cut is left out whole, never halved.
        QTest::newRow("wide character at the cut") << QString(767, QLatin1Char('y')) + QStringLiteral("\U0001F600z")
                                                   << QString(767, QLatin1Char('y')) + QStringLiteral("...");
    }
    void failureDetails_showTheStartOfTheBody()
    {
        QFETCH(QString, body);
        QFETCH(QString, result);
        QCOMPARE(CrashReportRequest::FailureDetails(500, body),
                 QStringLiteral("Error Code: 500\nResult: ") + result);
    }

    // --- The window ---------------------------------------------------------------------------

    void window_isLaidOutAsDesigned()
    {
        // A window of its own is used because the one from init() already has its name, e-mail and
        // report filled in, and the fields are expected empty below.
        wndCrashReporter window;
        QCOMPARE(window.Title(), QStringLiteral("Crash Reporter"));
        QCOMPARE(window.size(), QSize(458, 426));
        QVERIFY(!window.MinimizeButton());
        QVERIFY(!window.ZoomIcon());
        // Without a close box the window is dismissed by its Quit button or the Escape key.
        QVERIFY(!window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        // ModalDriver finds the window as the active modal widget, so it depends on this.
        QCOMPARE(window.windowModality(), Qt::ApplicationModal);
        struct Placed {
            QWidget *control;
            QRect frame;
        };
        // Controls that belong to a tab are measured from the same corner as the tab control: the
        // blue text ends at 314 + 49 = 363, inside the tab control's bottom edge at 92 + 282 =
        // 374.
        const Placed frames[] = {
            {window.cvsAppIcon, {20, 14, 64, 64}},          {window.lblBigBoldInfo, {96, 14, 342, 32}},
            {window.lblSmallInfo, {96, 54, 342, 35}},       {window.tabCrashReporter, {96, 92, 342, 282}},
            {window.lblSmallBoldInfo[0], {108, 133, 318, 13}}, {window.lblSmallBoldInfo[1], {108, 176, 318, 13}},
            {window.lblSmallBoldInfo[2], {108, 219, 318, 13}}, {window.lblSmallBlueInfo1, {108, 314, 318, 49}},
            {window.txtCrashReport, {117, 133, 307, 230}},  {window.txtActivity, {108, 236, 318, 66}},
            {window.txtEMail, {108, 193, 318, 20}},         {window.txtName, {108, 150, 318, 20}},
            {window.btnQuit, {96, 386, 84, 20}},            {window.arwBusy, {291, 389, 16, 16}},
            {window.btnSubmitReport, {315, 386, 123, 20}}};
        for (const Placed &placed : frames)
            QCOMPARE(placed.control->geometry(), placed.frame);
        QString clipped;
        // The frames are fixed, so a longer text or a wider font shows up here as a clipped label.
        QVERIFY2(labelsShowTheirWholeText(&window, clipped), qPrintable(clipped));
        QCOMPARE(window.tabCrashReporter->tabText(0), QStringLiteral("Your Details"));
        QCOMPARE(window.tabCrashReporter->tabText(1), QStringLiteral("Crash Report"));
        QVERIFY(window.txtName->text().isEmpty());
        QVERIFY(window.txtEMail->text().isEmpty());
        QVERIFY(window.btnSubmitReport->isEnabled());
    }

    void tabs_showTheirOwnControls()
    {
        QCOMPARE(mWindow->tabCrashReporter->currentIndex(), 0);
        QVERIFY(mWindow->txtName->isVisible());
        QVERIFY(mWindow->lblSmallBlueInfo1->isVisible());
        QVERIFY(!mWindow->txtCrashReport->isVisible());
        QVERIFY(!mWindow->arwBusy->isVisible());

        // Changing the tab has to hide the controls of the other tab as well as show its own.
        mWindow->tabCrashReporter->setCurrentIndex(wndCrashReporter::kReportTab);
        QVERIFY(mWindow->txtCrashReport->isVisible());
        QVERIFY(!mWindow->txtName->isVisible());
        QVERIFY(!mWindow->txtActivity->isVisible());
    }

    void tabKey_movesFromNameToEMailToActivity()
    {
        mWindow->activateWindow();
        mWindow->txtName->setFocus();
        // Focus is given only once the window is active, which the window system may grant later.
        // The Tab keys below act at once and need no wait.
        QTRY_VERIFY(mWindow->txtName->hasFocus());
        QTest::keyClick(mWindow->txtName, Qt::Key_Tab);
        QVERIFY(mWindow->txtEMail->hasFocus());
        QTest::keyClick(mWindow->txtEMail, Qt::Key_Tab);
        QVERIFY(mWindow->txtActivity->hasFocus());
    }

    void submit_sendsEveryFieldEncodedInTheServiceOrder()
    {
        serveReports(200, "success");
        // The name is used again for the difficult text, this time through the field and a real
        // request.
        mWindow->txtName->setText(kHostile);
        mWindow->txtEMail->setText(QStringLiteral("a+b@example.org"));
        mWindow->txtActivity->SetText(QStringLiteral("Clicked \"Add\" & waited\n100% sure"));
        // What the user changed in the report is what goes.
        mWindow->txtCrashReport->SetText(QStringLiteral("Error Type: IOException\n\nedited by me"));

        const LoopbackHttpServer::Request request = submit();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, QByteArray("/autocrashreporter.php"));
        QVERIFY(request.body.isEmpty());
        QVERIFY(request.query.startsWith("method=get&appname=Sitemarq&appversion="));
        // The raw query is looked at here because decoding would give the same plus sign for %2B
        // and for a bare +, which a service may read as a blank.
        QVERIFY2(request.query.contains("&email=a%2Bb%40example.org&"), request.query.constData());
        const auto items = queryItems(request.query);
        QCOMPARE(items.size(), kQueryKeys.size());
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(items[i].first, kQueryKeys[i]);
        QCOMPARE(items[2].second, AppInfo::ShortVersion());
        QCOMPARE(items[3].second, CrashReportRequest::SystemVersion());
        QCOMPARE(items[4].second, kHostile);
        QCOMPARE(items[5].second, QStringLiteral("a+b@example.org"));
        QCOMPARE(items[6].second, QStringLiteral("Clicked \"Add\" & waited\n100% sure"));
        // The build date and the closing line feeds are put around the report when it is sent.
        // They are not part of the text that the user edits.
        QCOMPARE(items[7].second, CrashReportRequest::CrashLog(AppInfo::BuildDate(),
                                                               QStringLiteral("Error Type: IOException\n\nedited by me")));

        // The confirmation is shown, then the window closes itself.
        QTRY_VERIFY(!mWindow->isVisible());
        // One message in all: with an e-mail address given, no question came before the
        // confirmation.
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages[0].message, QStringLiteral("Report submitted successfully!"));
    }

    void whileSending_theWheelTurnsAndSubmitWaits()
    {
        // The last argument makes the server hold back its answer, so the sending state lasts
        // while it is checked.
        mServer->route(CrashReportRequest::kServicePath, LoopbackHttpServer::Response{200, {}, {}, 0, true});
        submit();
        QVERIFY(mWindow->IsSending());
        QVERIFY(mWindow->arwBusy->isVisible());
        QVERIFY(mWindow->arwBusy->IsTurning());
        QVERIFY(!mWindow->btnSubmitReport->isEnabled());
        // Quit stays usable during sending, so the user can leave without waiting for the server.
        QVERIFY(mWindow->btnQuit->isEnabled());
    }

    void emptyEMail_answerNo_sendsNothing()
    {
        mWindow->txtEMail->clear();
        // The answer has to be queued before the click, since the question is asked and answered
        // while the click is handled.
        mPresenter->buttonAnswers.enqueue(Presenter::Button::Cancel);
        click(mWindow->btnSubmitReport);
        QCOMPARE(mPresenter->messages.size(), 1);
        const Presenter::Message &question = mPresenter->messages[0];
        QVERIFY(question.message.startsWith(QStringLiteral("You have not specified an e-mail address.")));
        QCOMPARE(question.icon, Presenter::Icon::Stop);
        QCOMPARE(question.actionCaption, QStringLiteral("Yes"));
        QCOMPARE(question.cancelCaption, QStringLiteral("No"));
        // The No has to stop the report before the socket starts, and the window has to be ready
        // for another try.
        QVERIFY(!mWindow->sktReport->IsBusy());
        QVERIFY(!mWindow->arwBusy->isVisible());
        QVERIFY(mWindow->btnSubmitReport->isEnabled());
        QVERIFY(mWindow->isVisible());
    }

    void eMailField_decidesTheQuestionAndWhatGoes_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("empty, answer Yes") << QString() << true << QByteArray("&email=&message=");
        // The field is not trimmed: two blanks count as an address, bring no question and are sent
        // as %20%20.
        QTest::newRow("blanks are not empty") << QStringLiteral("  ") << false << QByteArray("&email=%20%20&message=");
    }
    void eMailField_decidesTheQuestionAndWhatGoes()
    {
        QFETCH(QString, email);
        QFETCH(bool, asked);
        QFETCH(QByteArray, sent);
        serveReports(200, "success");
        mWindow->txtEMail->setText(email);
        // No answer is queued here, yet the empty row is sent too: without a queued answer the
        // presenter's reply counts as Yes.
        const LoopbackHttpServer::Request request = submit();
        QVERIFY2(request.query.contains(sent), request.query.constData());
        QTRY_VERIFY(!mWindow->isVisible());
        // The question and the confirmation make 2; without the question the confirmation alone
        // makes 1.
        QCOMPARE(mPresenter->messages.size(), asked ? 2 : 1);
    }

    void refusedAnswer_saysNotSentAndKeepsEverything_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The word in the body does not rescue a failed status, and a good status without the word
        // is refused as well.
        QTest::newRow("500 saying success") << 500 << QByteArray("success");
        QTest::newRow("404 saying Success") << 404 << QByteArray("Success");
        QTest::newRow("200 without success") << 200 << QByteArray("queue full");
    }
    void refusedAnswer_saysNotSentAndKeepsEverything()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        serveReports(status, body);
        mWindow->txtActivity->SetText(QStringLiteral("saving"));
        submit();
        QTRY_COMPARE(mPresenter->messages.size(), 1);
        const Presenter::Message &failure = mPresenter->messages[0];
        QCOMPARE(failure.message, QStringLiteral("Report failed to be submitted!"));
        // Only the beginning is compared, so the explanation may go on after the code and the
        // body.
        QVERIFY2(failure.explanation.startsWith(CrashReportRequest::FailureDetails(status, QString::fromUtf8(body))),
                 qPrintable(failure.explanation));
        QVERIFY(mWindow->isVisible());
        QVERIFY(!mWindow->arwBusy->isVisible());
        QVERIFY(mWindow->btnSubmitReport->isEnabled());
        QCOMPARE(mWindow->txtName->text(), QStringLiteral("Ann"));
        QCOMPARE(mWindow->txtActivity->Text(), QStringLiteral("saving"));
        QCOMPARE(mWindow->txtCrashReport->Text(), QStringLiteral("Error Type: IOException\n\nRead.Run"));

        // Another try sends again, built anew.
        serveReports(200, "success");
        mWindow->txtActivity->SetText(QStringLiteral("saving again"));
        const auto items = queryItems(submit().query);
        // value() gives an empty pair if the list is too short, so a request that never arrived
        // fails the comparison instead of reading past the end.
        QCOMPARE(items.value(6).second, QStringLiteral("saving again"));
        QTRY_VERIFY(!mWindow->isVisible());
    }

    void noConnection_saysNotSentWithTheSocketCode()
    {
        // Listening on a free port and closing it again gives a port where nobody answers, so the
        // connection is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        Preferences::instance().SetValue(CrashReportKeys::kReportService, QStringLiteral("http://127.0.0.1:%1").arg(port));
        // A plain click and not submit(): no request reaches the server of the fixture, and
        // submit() would sit out its 5 seconds.
        click(mWindow->btnSubmitReport);
        QTRY_COMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages[0].message, QStringLiteral("Report failed to be submitted!"));
        // With no HTTP status to show, the code in the message is the one from the socket.
        QVERIFY(mPresenter->messages[0].explanation.startsWith(
            QStringLiteral("Error Code: %1\n").arg(HTTPSocket::kErrorLostConnection)));
        QVERIFY(mWindow->isVisible());
        QVERIFY(mWindow->btnSubmitReport->isEnabled());
        QVERIFY(!mWindow->arwBusy->isVisible());
    }

    void serviceThatNeverAnswers_endsInTheFailureMessage()
    {
        mServer->route(CrashReportRequest::kServicePath, LoopbackHttpServer::Response{200, {}, {}, 0, true});
        // Shortened to 200 ms before sending, so the time limit falls well within the wait below.
        mWindow->sktReport->SetTransferTimeout(200);
        submit();
        QTRY_COMPARE(mPresenter->messages.size(), 1);
        QVERIFY(mPresenter->messages[0].explanation.startsWith(
            QStringLiteral("Error Code: %1\n").arg(HTTPSocket::kErrorTimedOut)));
        QVERIFY(!mWindow->IsSending());
        QVERIFY(mWindow->isVisible());
    }

    void noServiceConfigured_sendsNothingAndShowsTheReport()
    {
        Preferences::instance().SetValue(CrashReportKeys::kReportService, QString());
        // An empty e-mail would normally bring the question, so a single message shows that the
        // missing service is noticed first.
        mWindow->txtEMail->clear();
        click(mWindow->btnSubmitReport);
        // No e-mail question first: nothing would be sent anyway.
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages[0].message, QStringLiteral("No report service is configured."));
        QVERIFY(!mWindow->sktReport->IsBusy());
        QVERIFY(mWindow->btnSubmitReport->isEnabled());
        // The window turns to the report tab, where the user still has the text at hand.
        QCOMPARE(mWindow->tabCrashReporter->currentIndex(), int(wndCrashReporter::kReportTab));
        QVERIFY(mWindow->txtCrashReport->isVisible());
        QCOMPARE(mWindow->txtCrashReport->Text(), QStringLiteral("Error Type: IOException\n\nRead.Run"));
    }

    void dismissWhileSending_closesAtOnceAndNothingFollows()
    {
        // The answer is held back for 300 ms, which leaves time to press Quit while the report is
        // under way.
        mServer->route(CrashReportRequest::kServicePath, LoopbackHttpServer::Response{200, {}, "success", 300});
        submit();
        QVERIFY(mWindow->IsSending());
        click(mWindow->btnQuit);
        QVERIFY(!mWindow->isVisible());
        // Closing has to end the transfer too. Otherwise the success answer would bring up a
        // confirmation for a window that is gone.
        QVERIFY(!mWindow->sktReport->IsBusy());
        // The answer would have come by now; it reaches nobody.
        QTest::qWait(500);
        QVERIFY(mPresenter->messages.isEmpty());
    }

    void escapeKey_dismisses()
    {
        // The key goes to the window itself and not to one of its fields.
        QTest::keyClick(mWindow.get(), Qt::Key_Escape);
        QVERIFY(!mWindow->isVisible());
    }

    void failureMessage_showsTheServersBodyAsPlainText()
    {
        QtPresenter realBoxes;
        // The real presenter takes over from the fake one, because only a real QMessageBox shows
        // how the text is treated.
        Presenter::setInstance(&realBoxes);
        serveReports(503, "<b>busy</b><img src=x>");
        QString shownText;
        // Starts at the wrong value on purpose: if the label is not found, the comparison with
        // plain text fails.
        Qt::TextFormat shownFormat = Qt::RichText;
        ModalDriver driver;
        driver.then<QMessageBox>([&](QMessageBox *box) {
            // This is the name that Qt itself gives to the label of a message box's informative
            // text.
            const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
            shownText = label ? label->text() : QString();
            shownFormat = label ? label->textFormat() : Qt::RichText;
            // Pressing a button ends the box's own event loop; without it the test would hang in
            // the box.
            click(box->buttons().first());
        });
        submit();
        QTRY_VERIFY(driver.done());
        // The fake presenter is put back before the comparisons, because a failing one returns
        // from the test at once and realBoxes ends with it.
        Presenter::setInstance(mPresenter.get());
        QCOMPARE(shownFormat, Qt::PlainText);
        QVERIFY2(shownText.contains(QStringLiteral("<b>busy</b><img src=x>")), qPrintable(shownText));
    }

    // --- The after-crash window ---------------------------------------------------------------

    void afterCrashWindow_buttonsSetTheChoiceAndClose_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("choice");
        QTest::newRow("Force Quit") << "Force Quit" << int(wndCrashQuit::kForceQuit);
        QTest::newRow("Keep Open") << "Keep Open" << int(wndCrashQuit::kKeepOpen);
    }
    void afterCrashWindow_buttonsSetTheChoiceAndClose()
    {
        QFETCH(QString, button);
        QFETCH(int, choice);
        wndCrashQuit window;
        QCOMPARE(window.size(), QSize(475, 140));
        QVERIFY(window.Title().isEmpty());
        QCOMPARE(window.btnForceQuit->geometry(), QRect(354, 100, 101, 20));
        QCOMPARE(window.btnKeepOpen->geometry(), QRect(241, 100, 101, 20));
        // Keep Open is in place before any button is pressed, so closing the window in another way
        // counts as that answer.
        QCOMPARE(window.iChoice, int(wndCrashQuit::kKeepOpen));
        QString clipped;
        QVERIFY2(labelsShowTheirWholeText(&window, clipped), qPrintable(clipped));
        window.show();
        // The window is shown without an event loop of its own, so the test can press the button
        // directly.
        click(button == QLatin1String("Force Quit") ? window.btnForceQuit : window.btnKeepOpen);
        QCOMPARE(window.iChoice, choice);
        QVERIFY(!window.isVisible());
    }

    void afterCrashWindow_closedOtherwise_keepsOpen()
    {
        wndCrashQuit window;
        window.show();
        // No button sets the choice here; what remains is the starting value.
        window.close();
        QCOMPARE(window.iChoice, int(wndCrashQuit::kKeepOpen));
    }

    // --- The unhandled-error flow -------------------------------------------------------------

    void errorInAnEventHandler_opensTheReportWithItsExactText()
    {
        // The window from init() is a visible modal wndCrashReporter itself. If it stayed, the
        // first step of the driver would act on it instead of on the one the error opens.
        mWindow.reset();
        // Registering connects the error handling with these windows; each test that does so sets
        // the instance back to null at its end.
        RegisterCrashWindows();
        QString shown;
        ModalDriver driver;
        driver
            .then<wndCrashReporter>([&](wndCrashReporter *window) {
                shown = window->txtCrashReport->Text();
                click(window->btnQuit);
            })
            .then<wndCrashQuit>([](wndCrashQuit *window) { click(window->btnKeepOpen); });
        const NilObjectException error = testError();
        // The text area gives its lines back with line feeds, so the carriage returns of the
        // report are replaced before comparing.
        const QString expected = GlobalMethods::CrashReport(error).replace(QChar(13), QChar(10));
        LogCapture log;
        // The lambda holds its own copy of the error, and the driver is ready by now: the windows
        // open while the wait below runs the event loop.
        post(this, [error] { throw error; });
        QTRY_VERIFY(driver.done());
        // The literal start and end notice a change in CrashReport() itself, which the full
        // comparison cannot, as it takes its expected text from there.
        QVERIFY2(shown.startsWith(QStringLiteral("Error Type: NilObjectException\n\nWNDMain.Open\n-\n")), qPrintable(shown));
        QVERIFY(shown.endsWith(QStringLiteral("\n\nno window\n\nError Number: 5")));
        QCOMPARE(shown, expected);
        CrashReporterUI::setInstance(nullptr);
    }

    void keepOpen_theProgramRunsOnAndTheNextErrorIsReportedAgain()
    {
        mWindow.reset();
        RegisterCrashWindows();
        int reports = 0;
        ModalDriver driver;
        // Two rounds put four steps in the list: report, choice, report, choice. The second pair
        // waits until the second error opens its window.
        for (int i = 0; i < 2; ++i) {
            driver
                .then<wndCrashReporter>([&](wndCrashReporter *window) {
                    ++reports;
                    click(window->btnQuit);
                })
                .then<wndCrashQuit>([](wndCrashQuit *window) { click(window->btnKeepOpen); });
        }
        LogCapture log;
        bool laterEventRan = false;
        post(this, [] { throw testError(); });
        // Queued behind the error, this shows that events are still handled after one has thrown.
        post(this, [&] { laterEventRan = true; });
        QTRY_VERIFY(laterEventRan);
        QTRY_COMPARE(reports, 1);
        // After Keep Open the crash flag has to be down again before the next error comes.
        QVERIFY(!GlobalMethods::appCrashed);
        post(this, [] { throw testError(); });
        QTRY_VERIFY(driver.done());
        // The second error opened a report of its own, so the first did not use up the handling.
        QCOMPARE(reports, 2);
        CrashReporterUI::setInstance(nullptr);
    }

    void errorInAWorkerThread_isReportedOnTheMainThread()
    {
        mWindow.reset();
        RegisterCrashWindows();
        QString shown;
        QThread *shownOn = nullptr;
        ModalDriver driver;
        driver
            .then<wndCrashReporter>([&](wndCrashReporter *window) {
                shown = window->txtCrashReport->Text();
                shownOn = QThread::currentThread();
                click(window->btnQuit);
            })
            .then<wndCrashQuit>([](wndCrashQuit *window) { click(window->btnKeepOpen); });
        LogCapture log;
        QThread worker;
        QObject inWorker;
        // A queued call runs in the thread its object lives in, so the object has to be moved for
        // the throw to happen in the worker.
        inWorker.moveToThread(&worker);
        worker.start();
        post(&inWorker, [] { throw IOException(QStringLiteral("read failed"), 2); });
        QTRY_VERIFY(driver.done());
        QCOMPARE(shownOn, QThread::currentThread());
        QVERIFY2(shown.startsWith(QStringLiteral("Error Type: IOException\n")), qPrintable(shown));
        // A QThread must not be destroyed while it runs, so its loop is ended and waited for.
        // After that inWorker, which is destroyed before worker, no longer belongs to a running
        // thread.
        worker.quit();
        QVERIFY(worker.wait(5000));
        CrashReporterUI::setInstance(nullptr);
    }

    void forceQuit_endsTheProgramAtOnceWithoutSaving()
    {
        // The child takes over the environment and so this home directory, which holds nothing
        // from the parent's own setup.
        TestHome home;
        QProcess child;
        // What the child writes to its error channel shows up in the output of this test.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--force-quit-child")});
        // The child gives up by itself after 20 seconds, so 30 are enough to see it end either
        // way.
        QVERIFY(child.waitForFinished(30000));
        // Force Quit has to be an orderly exit with its own code, not a crash of the process.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), GlobalMethods::kForceQuitExitCode);
        // The child reached Force Quit with a setting changed, and wrote no preferences file.
        QVERIFY(QFile::exists(home.path() + QStringLiteral("/reached-force-quit")));
        // All folders are searched by file name, so the check does not depend on where preferences
        // are kept.
        QDirIterator files(home.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            QVERIFY2(files.nextFileInfo().fileName() != Preferences::FileName(), qPrintable(files.filePath()));
    }
};

namespace {

// The program in miniature: a changed setting that a normal quit would save, and an error that
// the user answers with Force Quit.
int runForceQuitChild(int argc, char *argv[])
{
    SitemarqApplication application(argc, argv);
    FakePresenter presenter;
    Preferences::instance().TestSetup();
    // Without a changed setting there would be nothing to save, and a missing file would prove
    // nothing.
    Preferences::instance().SetStringValue(QStringLiteral("Main_Width"), QStringLiteral("900"));
    // Stands for a normal quit. If Force Quit went through quit(), this would run, and the parent
    // would find the preferences file.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [] { Preferences::instance().Save(); });
    RegisterCrashWindows();
    ModalDriver driver;
    driver.then<wndCrashReporter>([](wndCrashReporter *window) { click(window->btnQuit); })
        .then<wndCrashQuit>([](wndCrashQuit *window) {
            // Written before the click, because nothing runs after it. A child that ended too
            // early would leave no preferences either, and the marker tells the two cases apart.
            QFile marker(QDir::homePath() + QStringLiteral("/reached-force-quit"));
            marker.open(QIODevice::WriteOnly);
            marker.close();
            click(window->btnForceQuit);
        });
    // Waits in the queue until exec() starts, so the error comes up inside the running event loop.
    post(&application, [] { throw testError(); });
    // If the windows do not come, the child still ends in time for the parent, by a normal quit
    // that leaves no marker.
    QTimer::singleShot(20000, &application, &QCoreApplication::quit);
    return application.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    // The choice comes before any application object is made, since a process can have only one
    // and the child makes its own. It also keeps the option away from Qt Test, which does not know
    // it.
    if (argc > 1 && qstrcmp(argv[1], "--force-quit-child") == 0)
        return runForceQuitChild(argc, argv);
    // Written out instead of using QTEST_MAIN, which would make a plain QApplication; the error
    // tests need the program's own application class.
    SitemarqApplication application(argc, argv);
    TestCrashReporter test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestCrashReporter.moc"
