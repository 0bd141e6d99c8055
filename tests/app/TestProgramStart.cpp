// The program itself, started as a desktop starts it: the signal that ends a session, sent while
// a message shows (the start-up's on a library file it cannot open or another program holds, or a
// failed write's in the middle of a batch), ends it within seconds as a quit does.

#include "PrivateSessionBus.h"
#include "TestFiles.h"
#include "TestHome.h"

#include "app/SitemarqApplication.h"
#include "database/DomainLibrary.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

#include <sqlite3.h>

using TestFiles::ReadFile;
using TestFiles::WriteFile;

class TestProgramStart : public QObject {
    Q_OBJECT

    static void start(QProcess &program, const PrivateSessionBus &bus)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.setReadChannel(QProcess::StandardError);
        program.start(QStringLiteral(SITEMARQ_PROGRAM), {});
    }

    // Reads what the program logs until `text` comes; false when it ends or a minute passes first.
    static bool waitForLog(QProcess &program, QByteArray &log, const QByteArray &text)
    {
        while (!log.contains(text)) {
            if (!program.waitForReadyRead(60000))
                return false;
            log += program.readAllStandardError();
        }
        return true;
    }

private slots:
    void sigterm_whileTheLibraryMessageShows_endsTheProgramWithItsStateSaved()
    {
        PrivateSessionBus bus;
        QVERIFY(bus.start());
        TestHome home;
        const QString folder = home.dataHome() + QStringLiteral("/Sitemarq");
        const QString library = folder + QStringLiteral("/Sitemarq Database");
        const QByteArray text = QByteArray("Notes kept in the wrong place.\n").repeated(700);
        WriteFile(library, text);

        QProcess program;
        start(program, bus);
        QVERIFY(program.waitForStarted());

        // The start-up logs what it is about to say; the message then waits for an answer.
        QByteArray errors;
        QVERIFY2(waitForLog(program, errors, "is not a database at all"), errors.constData());
        program.terminate();
        QVERIFY2(program.waitForFinished(30000), "the program did not end");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        QCOMPARE(ReadFile(library), text);
        QCOMPARE(QDir(folder).entryList({QStringLiteral("Sitemarq*")}, QDir::Files), QStringList{"Sitemarq Database"});
        // The settings are saved as at any quit.
        QVERIFY(QFile::exists(folder + QStringLiteral("/com.velkweb.sitemarq.xml")));
    }

    // Another program holds the library (the sqlite3 shell's BEGIN EXCLUSIVE) as the program
    // starts: once its wait for the file has run out, it says so as such, never as a file to set
    // aside, and the file stays as it was.
    void libraryHeldByAnotherProgram_isSaidAsSuch_andLeftAsItWas()
    {
        PrivateSessionBus bus;
        QVERIFY(bus.start());
        TestHome home;
        const QString folder = home.dataHome() + QStringLiteral("/Sitemarq");
        const QString library = folder + QStringLiteral("/Sitemarq Database");
        QVERIFY(QDir().mkpath(folder));
        DomainLibrary().NewDB(QStringLiteral("Sitemarq Database"), FolderItem(folder));
        const QByteArray before = ReadFile(library);
        sqlite3 *other = nullptr;
        const auto closeOther = qScopeGuard([&other] { sqlite3_close(other); });
        QCOMPARE(sqlite3_open(library.toUtf8().constData(), &other), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

        QProcess program;
        start(program, bus);
        QVERIFY(program.waitForStarted());
        QByteArray errors;
        QVERIFY2(waitForLog(program, errors, "is held by another program"), errors.constData());
        program.terminate();
        QVERIFY2(program.waitForFinished(30000), "the program did not end");
        errors += program.readAllStandardError();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(!errors.contains("cannot be read"), errors.constData());

        QCOMPARE(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        QCOMPARE(ReadFile(library), before);
        QCOMPARE(QDir(folder).entryList({QStringLiteral("Sitemarq*")}, QDir::Files), QStringList{"Sitemarq Database"});
    }

    // Names another program adds to a library that can store none (a rule its file holds fails
    // for every new domain): the failure of the burst is told. The signal then ends the batch
    // first, storing nothing of it, and the program within seconds, no statement run on a
    // library closed under the batch.
    void sigterm_whileAFailedBatchIsTold_endsTheBatchThenTheProgram()
    {
        PrivateSessionBus bus;
        QVERIFY(bus.start());
        TestHome home;
        const QString folder = home.dataHome() + QStringLiteral("/Sitemarq");
        QVERIFY(QDir().mkpath(folder));
        {
            DomainLibrary library;
            library.NewDB(QStringLiteral("Sitemarq Database"), FolderItem(folder));
            library.SQLExecute(QStringLiteral("CREATE TRIGGER broken BEFORE INSERT ON domains BEGIN "
                                              "INSERT INTO gone VALUES (1); END"));
            QVERIFY(library.CommitDB());
        }

        QProcess program;
        start(program, bus);
        QVERIFY(program.waitForStarted());
        QDBusConnection other = QDBusConnection::connectToBus(bus.address(), QStringLiteral("other"));
        const QString identifier = SitemarqApplication::ApplicationIdentifier();
        QTRY_VERIFY_WITH_TIMEOUT(other.interface()->isServiceRegistered(identifier).value(), 60000);
        QStringList names;
        for (int i = 0; i < 20; ++i)
            names << QStringLiteral("site%1.example").arg(i);
        for (const QString &name : std::as_const(names)) {
            QDBusMessage call = QDBusMessage::createMethodCall(identifier, QStringLiteral("/"), identifier,
                                                               QStringLiteral("AddDomain"));
            call.setArguments({name});
            other.asyncCall(call);
        }

        QByteArray errors;
        QVERIFY2(waitForLog(program, errors, "The library could not be saved"), errors.constData());
        QElapsedTimer clock;
        clock.start();
        program.terminate();
        QVERIFY2(program.waitForFinished(10000), "the program did not end");
        errors += program.readAllStandardError();
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(!errors.contains("not connected"), errors.constData());
        QCOMPARE(errors.count("The library could not be saved"), 1);
        QDBusConnection::disconnectFromBus(QStringLiteral("other"));

        DomainLibrary library;
        library.NewDB(QStringLiteral("Sitemarq Database"), FolderItem(folder));
        QCOMPARE(library.GetDomainCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestProgramStart)
#include "TestProgramStart.moc"
