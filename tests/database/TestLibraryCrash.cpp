/*
 * Kills a process in the middle of a database transaction and checks that the file then holds one
 * whole batch. The program plays both parts: main() runs the tests unless the variable named by
 * kWriterVariable is set, in which case it becomes the endless writer on the folder given there.
 * The test fills the file, starts its own executable as the writer, follows its "begin" and
 * "committed" lines, kills it and opens the file again.
 */
#include "LibraryFixture.h"
#include "FakePresenter.h"

#include "database/DomainLibrary.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kFile = QStringLiteral("Sitemarq Database");
const char *const kWriterVariable = "SITEMARQ_CRASH_WRITER";
constexpr int kDomains = 200;

// The writer: rewrites every domain's notes in batches, one transaction per batch, and says so
// on its output before and after each commit, until it is killed.
int runWriter(const QString &folder)
{
    DomainLibrary library;
    library.PreventDBWriting = true;
    library.NewDB(kFile, FolderItem(folder));
    if (library.LastErrorCode != 0)
        return 2;
    QTextStream out(stdout);
    for (int batch = 1;; ++batch) {
        library.BeginTransaction();
        for (int id = 1; id <= kDomains; ++id) {
            // Every row gets the batch number, so a torn batch would show: with batch 5 half
            // stored, the lowest value would be 4 and the highest 5.
            library.SQLExecute(QStringLiteral("UPDATE domains SET Notes=? WHERE domainId=?"), {batch, id});
            if (id == kDomains / 2)
                out << "begin " << batch << Qt::endl;
        }
        library.CommitDB();
        out << "committed " << batch << Qt::endl;
    }
}

} // namespace

class TestLibraryCrash : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("2.0")); }

    void killedWriter_leavesEveryCommittedBatch_andASoundFile()
    {
        FakePresenter presenter;
        QTemporaryDir dir(LibraryFixture::scratchTemplate());
        {
            // The scope destroys this library before the writer starts, so the two processes do
            // not hold the file open together.
            DomainLibrary library;
            library.NewDB(kFile, FolderItem(dir.path()));
            for (int id = 1; id <= kDomains; ++id)
                library.SQLExecute(QStringLiteral("INSERT INTO domains (domainId, domainName, Notes) VALUES (?, ?, 0)"),
                                   {id, QStringLiteral("http://d%1.com").arg(id)});
            library.CommitDB();
        }

        QProcess writer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kWriterVariable), dir.path());
        writer.setProcessEnvironment(environment);
        writer.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(writer.waitForStarted());

        int committed = 0;
        int begun = 0;
        const auto readReports = [&] {
            while (writer.canReadLine()) {
                // "begin 8" sets begun to 8 and "committed 7" sets committed to 7.
                const QString line = QString::fromUtf8(writer.readLine()).trimmed();
                (line.startsWith("begin") ? begun : committed) = line.section(' ', 1).toInt();
            }
        };
        // "begin 8" is printed after "committed 7", so at the end of this loop at least seven
        // commits have been reported.
        while (begun < 8) {
            if (!writer.canReadLine())
                QVERIFY2(writer.waitForReadyRead(10000), "the writer said nothing");
            readReports();
        }
        writer.kill(); // SIGKILL: no destructor, no commit, no clean-up
        QVERIFY(writer.waitForFinished(10000));
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        readReports(); // what it said before it died

        DomainLibrary library;
        library.NewDB(kFile, FolderItem(dir.path()));
        QCOMPARE(library.LastErrorCode, 0);
        QVERIFY(presenter.messages.isEmpty());
        auto rs = library.SQLSelect(QStringLiteral("PRAGMA integrity_check"));
        QCOMPARE(rs->IdxField(1), QStringLiteral("ok"));
        rs = library.SQLSelect(QStringLiteral("SELECT min(Notes), max(Notes), count(*) FROM domains"));
        const int low = rs->IdxField(1).toInt();
        const int high = rs->IdxField(2).toInt();
        QCOMPARE(rs->IdxField(3).toInt(), kDomains);
        // One batch is one transaction: every row carries the same batch, at least the last one
        // reported committed and at most the one under way when the writer died.
        QCOMPARE(low, high);
        // With committed 7 and begun 8, both 7 and 8 pass: the kill may fall after a commit but
        // before its report.
        QVERIFY2(low >= committed && low <= begun,
                 qPrintable(QStringLiteral("stored %1, committed %2, begun %3").arg(low).arg(committed).arg(begun)));
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(kWriterVariable)) {
        // The writer does not run initTestCase(), so it sets the same version here; a different
        // one would make opening the file an upgrade.
        QCoreApplication::setApplicationVersion(QStringLiteral("2.0"));
        return runWriter(qEnvironmentVariable(kWriterVariable));
    }
    TestLibraryCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestLibraryCrash.moc"
