/*
 * Checks that an error escaping from an event handler ends in a crash report or in the log while
 * the program runs on. Each test posts a handler that raises, lets the event loop deliver it, and
 * reads the outcome from a fake report window and a captured log. The main function at the end
 * makes SitemarqApplication the object that dispatches those events.
 */
#include "FakeCrashReporterUI.h"
#include "LogCapture.h"
#include "app/GlobalMethods.h"
#include "app/SitemarqApplication.h"

#include <QThread>
#include <QtTest>

#include <stdexcept>

namespace {

// The queued connection has the handler run from the event loop of the context's thread, even when
// that is the caller's own. Called directly, the error would come out in the test itself.
void post(QObject *context, std::function<void()> handler)
{
    QMetaObject::invokeMethod(context, std::move(handler), Qt::QueuedConnection);
}

} // namespace

class TestSitemarqApplication : public QObject {
    Q_OBJECT
private slots:
    // The flag outlives a test, so it is cleared before each one.
    void init() { GlobalMethods::appCrashed = false; }

    void errorInAnEventHandler_isReportedAndTheProgramRunsOn()
    {
        FakeCrashReporterUI ui;
        LogCapture log;
        bool laterEventRan = false;
        post(this, [] {
            try {
                throw NilObjectException(QStringLiteral("no window"), 5);
            } catch (RuntimeException &e) {
                Cascade(e, QStringLiteral("WNDMain.Open"));
            }
        });
        // Events for one receiver arrive in the order they were posted, so once this has run the
        // error before it has been dealt with.
        post(this, [&] { laterEventRan = true; });
        QTRY_VERIFY(laterEventRan);
        QCOMPARE(ui.reportsShown.size(), 1);
        QVERIFY(ui.reportsShown.first().startsWith(QStringLiteral("Error Type: NilObjectException\r\rWNDMain.Open\r-\r")));
        QVERIFY(ui.reportsShown.first().endsWith(QStringLiteral("\r\rno window\r\rError Number: 5")));
    }

    void foreignException_isReportedWithItsClassAndText_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("message");
        QTest::newRow("std::runtime_error") << 0 << "Error Type: std::runtime_error" << "disk on fire";
        QTest::newRow("not an exception class") << 1 << "Error Type: unknown exception" << "";
    }
    void foreignException_isReportedWithItsClassAndText()
    {
        QFETCH(int, kind);
        QFETCH(QString, firstLine);
        QFETCH(QString, message);
        FakeCrashReporterUI ui;
        LogCapture log;
        post(this, [kind] {
            if (kind == 0)
                throw std::runtime_error("disk on fire");
            throw 42;
        });
        QTRY_COMPARE(ui.reportsShown.size(), 1);
        QCOMPARE(ui.reportsShown.first().section(QChar(13), 0, 0), firstLine);
        // A thrown int carries no text, so its row has an empty message and contains must be
        // false.
        QCOMPARE(ui.reportsShown.first().contains(QStringLiteral("\r\rdisk on fire\r\r")), !message.isEmpty());
    }

    void secondErrorWhileAReportIsOpen_isLoggedNotFatal()
    {
        FakeCrashReporterUI ui;
        LogCapture log;
        bool secondDispatched = false;
        ui.whileReportOpen = [&] {
            // A timer firing while the crash window is up raises again.
            post(this, [&] {
                secondDispatched = true;
                throw OutOfBoundsException(QStringLiteral("index 9"));
            });
            // Runs the event loop inside the open report, so the second error arrives before the
            // first is finished.
            QTRY_VERIFY(secondDispatched);
        };
        post(this, [] { throw NilObjectException(QStringLiteral("first")); });
        QTRY_COMPARE(ui.choicesAsked, 1);
        QCOMPARE(ui.reportsShown.size(), 1);
        QVERIFY(log.contains(QStringLiteral("Unhandled error while a crash report is open: OutOfBoundsException: index 9")));
        QVERIFY(!GlobalMethods::appCrashed);
    }

    void errorInAWorkerThread_isReportedOnTheMainThread()
    {
        FakeCrashReporterUI ui;
        LogCapture log;
        QThread *reportThread = nullptr;
        ui.whileReportOpen = [&] { reportThread = QThread::currentThread(); };
        QThread worker;
        QObject inWorker;
        // post delivers to the thread its context lives in, so this move is what makes the error
        // rise in the worker.
        inWorker.moveToThread(&worker);
        worker.start();
        post(&inWorker, [] {
            try {
                throw IOException(QStringLiteral("read failed"), 2);
            } catch (RuntimeException &e) {
                Cascade(e, QStringLiteral("Worker.Run"));
            }
        });
        QTRY_COMPARE(ui.reportsShown.size(), 1);
        QCOMPARE(reportThread, QThread::currentThread());
        QVERIFY(ui.reportsShown.first().startsWith(QStringLiteral("Error Type: IOException\r\rWorker.Run\r-\r")));
        worker.quit();
        // Qt ends the program if a QThread is destroyed while running, so the thread must have
        // stopped before it leaves scope.
        QVERIFY(worker.wait(5000));
    }

    void anErrorInTheCrashWindowItself_isLogged()
    {
        FakeCrashReporterUI ui;
        LogCapture log;
        // Raised from within the report, so there is no second window to show it and the log has
        // to take it.
        ui.whileReportOpen = [] { throw IOException(QStringLiteral("window failed")); };
        post(this, [] { throw NilObjectException(QStringLiteral("first")); });
        QTRY_VERIFY(log.contains(QStringLiteral("The crash report itself failed")));
        QVERIFY(!GlobalMethods::appCrashed);
    }
};

// QTEST_MAIN would make a standard Qt application object, which does not turn errors into reports.
int main(int argc, char *argv[])
{
    SitemarqApplication application(argc, argv);
    TestSitemarqApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestSitemarqApplication.moc"
