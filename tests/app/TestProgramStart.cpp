// The program itself, started as a desktop starts it, on a library file it cannot open: the signal
// that ends a session, sent while the start-up message shows, ends it as a quit does.

#include "PrivateSessionBus.h"
#include "TestFiles.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

using TestFiles::ReadFile;
using TestFiles::WriteFile;

class TestProgramStart : public QObject {
    Q_OBJECT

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
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(SITEMARQ_PROGRAM), {});
        QVERIFY(program.waitForStarted());
        program.setReadChannel(QProcess::StandardError);

        // The start-up logs what it is about to say; the message then waits for an answer.
        QByteArray errors;
        while (!errors.contains("is not a database at all")) {
            QVERIFY2(program.waitForReadyRead(60000), errors.constData());
            errors += program.readAllStandardError();
        }
        program.terminate();
        QVERIFY2(program.waitForFinished(30000), "the program did not end");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        QCOMPARE(ReadFile(library), text);
        QCOMPARE(QDir(folder).entryList({QStringLiteral("Sitemarq*")}, QDir::Files), QStringList{"Sitemarq Database"});
        // The settings are saved as at any quit.
        QVERIFY(QFile::exists(folder + QStringLiteral("/com.velkweb.sitemarq.xml")));
    }
};

QTEST_GUILESS_MAIN(TestProgramStart)
#include "TestProgramStart.moc"
