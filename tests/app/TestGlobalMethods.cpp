/*
 * Checks how exceptions gather a trail of method names, how GlobalMethods::CrashReport lays out a
 * report, and how GlobalMethods::HandleException shows it and acts on the answer. The fakes record
 * what was shown and feed queued answers, so no test waits for a user. The tests share the flag
 * GlobalMethods::appCrashed, which is true while a report is open and must be false for a new one
 * to be shown. Force Quit ends its process, so that test runs it in a forked child and examines
 * the result from the parent.
 */
#include "FakeCrashReporterUI.h"
#include "FakePresenter.h"
#include "LogCapture.h"
#include "app/GlobalMethods.h"

#include <QtTest>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Made the way the program's methods make them: raised, then passed on through the places.
template <typename E>
E raisedThrough(const QString &message, int number, const QStringList &places)
{
    // The innermost handler runs first, so places.at(0) stands for the method nearest the error
    // and places.at(1) for its caller. This relies on Cascade throwing again; further places are
    // ignored.
    try {
        try {
            try {
                throw E(message, number);
            } catch (RuntimeException &e) {
                // With an empty list the bare throw passes on the original object with no place
                // added. With one place the inner handler adds it and the middle one rethrows.
                if (places.size() < 1)
                    throw;
                Cascade(e, places.at(0));
            }
        } catch (RuntimeException &e) {
            if (places.size() < 2)
                throw;
            Cascade(e, places.at(1));
        }
    } catch (E &e) {
        // Catching E rather than RuntimeException also checks that the passes kept the derived
        // type; a sliced exception would escape from here.
        return e;
    }
    // Reached only if Cascade returns instead of throwing.
    return E();
}

// A global, because a function given to atexit takes no arguments and can't capture the path.
QString gMarkerPath;
void writeMarker()
{
    QFile file(gMarkerPath);
    if (file.open(QIODevice::WriteOnly))
        file.write("closed normally");
}

} // namespace

class TestGlobalMethods : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test, so a flag left true by a failed test can't make the
    // next HandleException answer false.
    void init() { GlobalMethods::appCrashed = false; }

    void trail_nestedMethods_innermostFirst()
    {
        const auto e = raisedThrough<NilObjectException>(QString(), 0, {QStringLiteral("Inner.Method"), QStringLiteral("Outer.Method")});
        // Each place brings its own leading carriage return, so the trail also starts with one.
        QCOMPARE(e.stackTrace(), QStringLiteral("\rInner.Method\rOuter.Method"));
    }

    void trail_separateForEachException()
    {
        // Type, message and number are equal on purpose: the trail must belong to the thrown
        // exception, not to anything looked up by its contents.
        const auto a = raisedThrough<OutOfBoundsException>(QStringLiteral("same"), 1, {QStringLiteral("A.One")});
        const auto b = raisedThrough<OutOfBoundsException>(QStringLiteral("same"), 1, {QStringLiteral("B.Two")});
        const auto none = raisedThrough<OutOfBoundsException>(QStringLiteral("same"), 1, {});
        QCOMPARE(a.stackTrace(), QStringLiteral("\rA.One"));
        QCOMPARE(b.stackTrace(), QStringLiteral("\rB.Two"));
        QCOMPARE(none.stackTrace(), QString());
    }

    void crashReport_composesTheLinesInOrder_data()
    {
        QTest::addColumn<QString>("trail");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("lines");
        // The trail's leading carriage return yields the blank line above App.Open. An empty
        // message drops its own line and the blank line after it.
        QTest::newRow("trail and message")
            << "\rApp.Open" << "boom"
            << QStringList{"Error Type: NilObjectException", "", "App.Open", "-", "frame one", "frame two", "", "boom", "",
                           "Error Number: 42"};
        QTest::newRow("no trail")
            << "" << "boom"
            << QStringList{"Error Type: NilObjectException", "", "-", "frame one", "frame two", "", "boom", "", "Error Number: 42"};
        QTest::newRow("no message")
            << "\rApp.Open" << ""
            << QStringList{"Error Type: NilObjectException", "", "App.Open", "-", "frame one", "frame two", "", "Error Number: 42"};
    }
    void crashReport_composesTheLinesInOrder()
    {
        QFETCH(QString, trail);
        QFETCH(QString, message);
        QFETCH(QStringList, lines);
        NilObjectException error(message, 42);
        error.setStackTrace(trail);
        QString report = GlobalMethods::CrashReport(error);
        // The real call stack depends on the build; put two known frames in its place.
        const QString stack = error.callStack().join(QChar(13));
        // With an empty stack the replacement below would still match the dash and insert the two
        // frames, hiding the absence of real ones.
        QVERIFY(!stack.isEmpty());
        // replace does nothing when it finds no match, so the position of the stack is checked
        // first.
        QVERIFY(report.contains(QStringLiteral("-\r") + stack));
        report.replace(QStringLiteral("-\r") + stack, QStringLiteral("-\rframe one\rframe two"));
        QCOMPARE(report.split(QChar(13)), lines);
        QVERIFY(!report.contains(QChar(10)));
    }

    void handleException_showsTheReportThenAsks()
    {
        // Nothing hands ui to HandleException; it is enough that the fake is alive during the
        // call.
        FakeCrashReporterUI ui;
        LogCapture log;
        const auto error = raisedThrough<TypeMismatchException>(QStringLiteral("bad type"), 7, {QStringLiteral("WNDMain.Open")});
        QVERIFY(GlobalMethods::HandleException(error));
        QCOMPARE(ui.reportersMade, 1);
        QCOMPARE(ui.reportsShown, QStringList{GlobalMethods::CrashReport(error)});
        QVERIFY(ui.reportsShown.first().startsWith(QStringLiteral("Error Type: TypeMismatchException\r\rWNDMain.Open\r-\r")));
        QCOMPARE(ui.choicesAsked, 1);
        QVERIFY(!GlobalMethods::appCrashed);
        QVERIFY(log.contains(QStringLiteral("TypeMismatchException")));
    }

    void handleException_keepOpen_letsTheNextErrorBeReported()
    {
        FakeCrashReporterUI ui;
        LogCapture log;
        // One answer for each report. The second report appears only if Keep Open cleared the
        // flag.
        ui.choices << CrashReporterUI::KeepOpen << CrashReporterUI::KeepOpen;
        QVERIFY(GlobalMethods::HandleException(NilObjectException(QStringLiteral("first"))));
        QVERIFY(GlobalMethods::HandleException(NilObjectException(QStringLiteral("second"))));
        QCOMPARE(ui.reportsShown.size(), 2);
    }

    void handleException_whileAReportIsOpen_answersFalseAndReportsNothing()
    {
        FakeCrashReporterUI ui;
        LogCapture log;
        // Starts as true, so the false expected below can come only from the nested call.
        bool secondAnswer = true;
        ui.whileReportOpen = [&] {
            QVERIFY(GlobalMethods::appCrashed);
            secondAnswer = GlobalMethods::HandleException(OutOfBoundsException(QStringLiteral("second")));
        };
        QVERIFY(GlobalMethods::HandleException(NilObjectException(QStringLiteral("first"))));
        QVERIFY(!secondAnswer);
        // Still one of each: the nested error made no reporter and asked no question.
        QCOMPARE(ui.reportersMade, 1);
        QCOMPARE(ui.choicesAsked, 1);
    }

    void handleException_errorInTheCrashWindow_leavesUnchangedAndDoesNotSilenceLaterReports()
    {
        FakeCrashReporterUI ui;
        LogCapture log;
        ui.whileReportOpen = [] { throw IOException(QStringLiteral("window failed")); };
        QVERIFY_THROWS_EXCEPTION(IOException, GlobalMethods::HandleException(NilObjectException()));
        // The flag must be cleared even when the call is left by an exception, or later errors
        // would go unreported.
        QVERIFY(!GlobalMethods::appCrashed);
        ui.whileReportOpen = nullptr;
        QVERIFY(GlobalMethods::HandleException(NilObjectException()));
        // The fake counts the first report too, although its window failed.
        QCOMPARE(ui.reportsShown.size(), 2);
    }

    void handleException_withoutCrashWindows_showsTheReportThroughThePresenter()
    {
        FakePresenter presenter;
        LogCapture log;
        // The report and the question are separate messages, each taking an answer. Action on the
        // second means Keep Open, so the test process survives.
        presenter.buttonAnswers << Presenter::Button::Action << Presenter::Button::Action;
        QVERIFY(GlobalMethods::HandleException(NilObjectException(QStringLiteral("no windows yet"), 3)));
        QCOMPARE(presenter.messages.size(), 2);
        QVERIFY(presenter.messages.at(0).explanation.startsWith(QStringLiteral("Error Type: NilObjectException")));
        QCOMPARE(presenter.messages.at(0).icon, Presenter::Icon::Stop);
        QCOMPARE(presenter.messages.at(1).actionCaption, QStringLiteral("Keep Open"));
        QCOMPARE(presenter.messages.at(1).cancelCaption, QStringLiteral("Force Quit"));
    }

    void forceQuit_endsTheProcessWithoutClosing()
    {
        QTemporaryDir dir;
        gMarkerPath = dir.filePath(QStringLiteral("marker"));
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The child chooses Force Quit: nothing after HandleException, nor any exit handler, may run.
            std::atexit(writeMarker);
            LogCapture log;
            FakeCrashReporterUI ui;
            ui.choices << CrashReporterUI::ForceQuit;
            GlobalMethods::HandleException(NilObjectException(QStringLiteral("fatal")));
            // Reached only if HandleException returns, in which case the marker fails the parent's
            // check. The exit then stops the child from running the remaining tests as a second
            // copy.
            writeMarker();
            std::exit(0);
        }
        int status = 0;
        // Waiting for the child to end first means the marker check can't run too early.
        QCOMPARE(::waitpid(child, &status, 0), child);
        // WEXITSTATUS has a meaning only for a child that exited normally, not for one ended by a
        // signal.
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), GlobalMethods::kForceQuitExitCode);
        QVERIFY(!QFile::exists(gMarkerPath));
    }
};

QTEST_MAIN(TestGlobalMethods)
#include "TestGlobalMethods.moc"
