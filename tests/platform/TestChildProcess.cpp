/*
 * Starts programs through StartDetached and checks which descriptors they inherit and that a
 * failed start is reported to the caller. The first test writes a shell script that lists its open
 * descriptors to a file, waits for that file and reads it back.
 */
#include "platform/ChildProcess.h"

#include "ChildProbe.h"
#include "TestFiles.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

class TestChildProcess : public QObject {
    Q_OBJECT
private slots:
    // A program started apart gets the standard descriptors and none of this program's others,
    // even one that is not closed on exec, as the web engine's are not.
    void startDetached_passesOnlyTheStandardDescriptors()
    {
        QTemporaryDir folder;
        const QString probe = folder.filePath(QStringLiteral("probe"));
        // The script writes the list under a ".part" name and renames it once complete, so the
        // wait below cannot pick up a half-written listing.
        TestFiles::WriteFile(probe, QByteArray("#!/bin/sh\n") + ChildProbe::kListDescriptors
                                        + " > \"$1.part\"\nmv \"$1.part\" \"$1\"\n");
        QFile::setPermissions(probe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Opened without O_CLOEXEC, so a plain exec would hand it on. It must lie above 2, or it
        // would pass for one of the standard descriptors and prove nothing.
        const int kept = ::open("/dev/null", O_RDONLY);
        QVERIFY(kept > 2);
        const auto closeKept = qScopeGuard([kept] { ::close(kept); });
        const QString listing = folder.filePath(QStringLiteral("listing"));
        QVERIFY(ChildProcess::StartDetached(probe, {listing}));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(listing), 5000);
        QCOMPARE(ChildProbe::Descriptors(TestFiles::ReadFile(listing)), (QList<int>{0, 1, 2}));
    }

    void startDetached_aProgramThatCannotRunFails_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("missing") << QStringLiteral("/nonexistent/sitemarq-probe");
        // This path exists but cannot be executed, so the failure comes from the start itself and
        // not from a missing name.
        QTest::newRow("a folder") << QStringLiteral("/tmp");
    }
    void startDetached_aProgramThatCannotRunFails()
    {
        QFETCH(QString, program);
        QVERIFY(!ChildProcess::StartDetached(program, {}));
    }
};

QTEST_GUILESS_MAIN(TestChildProcess)
#include "TestChildProcess.moc"
