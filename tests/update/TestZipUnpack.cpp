/*
 * Follows an update archive from bytes in memory to files on disk. A test writes zip bytes into
 * its temporary folder, ZipArchive::Open accepts or refuses the whole archive, and
 * ZipThread::Decompress then extracts it on a worker while the main thread runs the event loop.
 * The outcome reaches the Receiver as a message and alerts land in a FakePresenter, which must
 * exist before the run starts. The free-space hook is shared by the whole process, so init and
 * cleanup reset it. Tests take the destroyed signal of the thread object as the end of a run.
 */
#include "FakePresenter.h"
#include "TestFiles.h"
#include "UpdateFixtures.h"
#include "update/BetterProgressBar.h"
#include "update/UpdateInstaller.h"
#include "update/ZipArchive.h"
#include "update/ZipProgressWin.h"
#include "update/ZipThread.h"
#include "update/messenger.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using UpdateFixtures::MakeRelease;
using UpdateFixtures::MakeStatedZip;
using UpdateFixtures::MakeZip;
using UpdateFixtures::StatedItem;
using UpdateFixtures::ZipItem;

namespace {

// Records the unpacking thread's result.
class Receiver : public QObject, public messenger {
public:
    QStringList messages;
    QStringList values;
    bool SendMessage(const QString &message, const QVariant &value) override
    {
        messages << message;
        values << value.toString();
        return false;
    }
};

// Tests get no pointer to the window that a run opens, so it is looked up among the top-level
// widgets. The result is null once the window is gone, which cleanup waits for.
ZipProgressWin *progressWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<ZipProgressWin *>(widget))
            return window;
    }
    return nullptr;
}

// Paths are relative to the folder and sorted, since QDirIterator promises no order. Hidden
// entries and, through QDir::System, broken links are listed too, so an empty result means that
// nothing was written.
QStringList everything(const QString &folder)
{
    QStringList found;
    QDirIterator walk(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
        found << QDir(folder).relativeFilePath(walk.next());
    found.sort();
    return found;
}

// lstat reads a link itself instead of its target, and the mask 07777 keeps the setuid, setgid and
// sticky bits, so a leftover special bit shows up in a comparison. A missing path gives -1.
int modeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace

class TestZipUnpack : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> mFolder;

    QString archiveFile(const QByteArray &bytes)
    {
        const QString path = mFolder->filePath(QStringLiteral("archive.zip"));
        TestFiles::WriteFile(path, bytes);
        return path;
    }

    QString stagingFolder()
    {
        const QString path = mFolder->filePath(QStringLiteral("staging"));
        QDir().mkpath(path);
        return path;
    }

    // Unpacks the archive into the staging folder and waits for the result.
    void unpack(const QByteArray &bytes, Receiver &receiver)
    {
        auto *archive = new ZipArchive;
        // A failed check leaves only this helper and the calling test goes on; it then fails where
        // it compares the receiver's messages.
        QVERIFY2(archive->Open(FolderItem(archiveFile(bytes))), qPrintable(archive->ErrorMessage()));
        auto *thread = new ZipThread;
        // Connected before the run starts, so that its end cannot be missed. Nothing here deletes
        // the thread; it goes by itself when the run is over.
        QSignalSpy gone(thread, &QObject::destroyed);
        thread->Decompress(archive, FolderItem(stagingFolder()), true, &receiver);
        QVERIFY(gone.wait(10000));
    }

    // Starts unpacking a release; the worker waits at its first step until `gate` is released.
    ZipThread *startHeld(QSemaphore &gate, QObject *receiver)
    {
        // The worker calls this hook before it writes, so acquire() holds it at a known point. The
        // gate is captured by reference: it has to outlive the worker, and the test has to release
        // it or the run never ends. A result of -1 does not stop the run for lack of space.
        ZipThread::SetFreeSpaceForTesting([&gate](const QString &) {
            gate.acquire();
            return qint64(-1);
        });
        auto *archive = new ZipArchive;
        archive->Open(FolderItem(archiveFile(MakeRelease(QStringLiteral("Sitemarq"), "2.0"))));
        auto *thread = new ZipThread;
        thread->Decompress(archive, FolderItem(stagingFolder()), true, receiver);
        return thread;
    }

private slots:
    void init()
    {
        mFolder = std::make_unique<QTemporaryDir>();
        // The hook is static and outlives a test, so it is cleared on both sides of each one.
        ZipThread::SetFreeSpaceForTesting({});
    }

    void cleanup()
    {
        ZipThread::SetFreeSpaceForTesting({});
        // The window closes at a later tick of the event loop. Waiting for that keeps
        // progressWindow() in the next test from finding the old one.
        QTRY_VERIFY(!progressWindow());
        mFolder.reset();
    }

    // -----------------------------------------------------------------------------------------
    // The progress bar and the progress window

    void betterProgressBar_scalesLargeTotals_data()
    {
        // The scale is the smallest power of ten that brings the maximum down to 30000 or less,
        // using integer division. So 300009 / 10 gives 30000 and fits, while 300010 / 10 gives
        // 30001 and moves on to a scale of 100, which shows 3000.
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<qint64>("scale");
        QTest::addColumn<int>("shown");
        QTest::newRow("at the limit") << qint64(30000) << qint64(1) << 30000;
        QTest::newRow("just over") << qint64(30001) << qint64(10) << 3000;
        QTest::newRow("last of ten") << qint64(300009) << qint64(10) << 30000;
        QTest::newRow("first of a hundred") << qint64(300010) << qint64(100) << 3000;
        QTest::newRow("zero") << qint64(0) << qint64(1) << 0;
        QTest::newRow("beyond 32 bits") << qint64(8000000000) << qint64(1000000) << 8000;
    }
    void betterProgressBar_scalesLargeTotals()
    {
        QFETCH(qint64, maximum);
        QFETCH(qint64, scale);
        QFETCH(int, shown);
        BetterProgressBar bar;
        // This first maximum needs a scale of 10000. The second call has to start again from 1, or
        // the rows with small totals would keep the old scale.
        bar.SetMaximum(123456789);
        bar.SetMaximum(maximum);
        QCOMPARE(bar.Scale(), scale);
        QCOMPARE(bar.maximum(), shown);
    }

    void betterProgressBar_ignoresValuesItCannotShow()
    {
        BetterProgressBar bar;
        bar.SetMaximum(1000000);
        // The maximum of 1000000 gets a scale of 100 and is shown as 10000, so 999999 becomes
        // 9999. The later 2000000 would be 20000, past the shown maximum, and is ignored rather
        // than clamped.
        bar.SetValue(999999);
        QCOMPARE(bar.value(), 9999);
        bar.SetValue(2000000);
        QCOMPARE(bar.value(), 9999);
        BetterProgressBar empty;
        empty.SetMaximum(0);
        const int shown = empty.value();
        empty.SetValue(0);
        QCOMPARE(empty.value(), shown);
    }

    void progressWindow_appliesTheFirstBarAndTheLastName()
    {
        auto *window = new ZipProgressWin;
        window->Setup(nullptr);
        QCOMPARE(window->windowTitle(), QStringLiteral("Extracting..."));
        bool cancel = false;
        // Both calls come before the event loop runs, so they wait for one tick. That tick takes
        // the bar numbers of the first call, 100 and 10, and the name of the last.
        window->Update(QStringLiteral("App/one"), 100, 10, cancel);
        window->Update(QStringLiteral("App/two"), 200, 50, cancel);
        QTRY_COMPARE(window->nameTxt->text(), QStringLiteral("App/two"));
        QCOMPARE(window->progBar->maximum(), 100);
        QCOMPARE(window->progBar->value(), 10);
        // A name that differs only in letter case is the same name.
        window->Update(QStringLiteral("APP/TWO"), 200, 60, cancel);
        // The wait is on the bar, since the name is expected to stay as it was.
        QTRY_COMPARE(window->progBar->value(), 60);
        QCOMPARE(window->nameTxt->text(), QStringLiteral("App/two"));
        QVERIFY(!cancel);
        window->Finish();
    }

    void progressWindow_noTotalLeavesTheBarAlone()
    {
        auto *window = new ZipProgressWin;
        window->Setup(nullptr);
        bool cancel = false;
        window->Update(QStringLiteral("App/empty"), 0, 0, cancel);
        // Seeing the name proves that the update was applied, so the maximum of 0 read next is its
        // result.
        QTRY_COMPARE(window->nameTxt->text(), QStringLiteral("App/empty"));
        QCOMPARE(window->progBar->maximum(), 0);
        window->Finish();
    }

    void progressWindow_cancelAndCloseAttemptsStopTheWork()
    {
        auto *window = new ZipProgressWin;
        QPointer<ZipProgressWin> guard(window);
        window->Setup(nullptr);
        // A close from outside (the program quitting) is refused and counts as Cancel.
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        bool cancel = false;
        // The refused close is remembered, and the caller learns of it through the reference
        // argument of its next Update.
        window->Update(QStringLiteral("App/x"), 100, 10, cancel);
        QVERIFY(cancel);

        auto *second = new ZipProgressWin;
        second->Setup(nullptr);
        QTest::mouseClick(second->cancelBut, Qt::LeftButton);
        bool stop = false;
        second->Update(QStringLiteral("App/y"), 100, 10, stop);
        QVERIFY(stop);
        QCOMPARE(second->nameTxt->text(), QString());
        second->Finish();
        window->Finish();
        // Finish closes the window at its next tick, without showing what was pending.
        QTRY_VERIFY(!guard);
    }

    // -----------------------------------------------------------------------------------------
    // Checking archives before anything is written

    void refusedArchives_data()
    {
        // Each reason is a fragment of the message from Open, so a row fails when its archive is
        // refused on other grounds than intended.
        QTest::addColumn<QByteArray>("zip");
        QTest::addColumn<QString>("reason");
        const QString badName = QStringLiteral("name is not allowed");
        QTest::newRow("parent step") << MakeZip({{"../x", "evil"}}) << badName;
        QTest::newRow("parent step inside") << MakeZip({{"App/../../x", "evil"}}) << badName;
        QTest::newRow("absolute") << MakeZip({{"/abs", "evil"}}) << badName;
        QTest::newRow("backslash") << MakeZip({{"a\\b", "evil"}}) << badName;
        QTest::newRow("dot part") << MakeZip({{"App/./x", "x"}}) << badName;
        QTest::newRow("empty part") << MakeZip({{"App//x", "x"}}) << badName;
        // The archive is made with an ordinary name and then patched with one of equal length,
        // since a zip stores the name's length beside it. The explicit 6 keeps the NUL, at which a
        // plain string would end.
        QTest::newRow("nul") << UpdateFixtures::PatchBytes(MakeZip({{"App/xy", "x"}}), "App/xy", QByteArray("App/x\0", 6))
                             << badName;
        QTest::newRow("repeated name")
            << UpdateFixtures::PatchBytes(MakeZip({{"App/a1", "one"}, {"App/a2", "two"}}), "App/a2", "App/a1")
            << QStringLiteral("the same name more than once");
        QTest::newRow("below a file") << MakeZip({{"App/f", "file"}, {"App/f/x", "under"}}) << badName;
        QTest::newRow("link leading out")
            << MakeZip({{"App/", {}, S_IFDIR | 0755}, {"App/l", "../../etc", S_IFLNK | 0777}}) << QStringLiteral("leads outside");
        // From the folder App this target is the staging folder itself. It is refused as well, so
        // a link has to stay within its top folder.
        QTest::newRow("link to the top's parent")
            << MakeZip({{"App/l", "..", S_IFLNK | 0777}}) << QStringLiteral("leads outside");
        QTest::newRow("absolute link") << MakeZip({{"App/l", "/etc/passwd", S_IFLNK | 0777}}) << QStringLiteral("leads outside");
        // Read as plain text, the target of App/l ends at App/d and seems to stay inside. But up
        // is a link to App/c, and two steps up from there is the folder above App. The check has
        // to follow links part by part.
        QTest::newRow("link through a link")
            << MakeZip({{"App/d/e/up", "../../c", S_IFLNK | 0777}, {"App/c/", {}}, {"App/l", "d/e/up/../..", S_IFLNK | 0777}})
            << QStringLiteral("leads outside");
        QTest::newRow("below a link") << MakeZip({{"App/l", "c", S_IFLNK | 0777}, {"App/c/", {}}, {"App/l/x", "x"}}) << badName;
        // App plus kMaxPathDepth - 1 folders uses up the whole limit, so one more part, file or
        // folder, is one too many.
        const QString tooDeep = QStringLiteral("App/") + QStringLiteral("d/").repeated(ZipArchive::kMaxPathDepth - 1);
        QTest::newRow("a file too deep") << MakeZip({{tooDeep + QStringLiteral("f"), "x"}}) << QStringLiteral("deeper");
        QTest::newRow("a folder too deep")
            << MakeZip({{tooDeep + QStringLiteral("f/"), {}}}) << QStringLiteral("deeper");
        QTest::newRow("bomb") << MakeZip({{"App/zeros", QByteArray(8 << 20, '\0')}}) << QStringLiteral("far more");
        QTest::newRow("bomb among small files")
            << MakeZip({{"App/a", "a"}, {"App/zeros", QByteArray(4 << 20, '\0')}, {"App/b", "b"}}) << QStringLiteral("far more");
        // Stated sizes are unsigned 64-bit counts; the cap holds whatever they are and in whatever
        // order they come.
        const QString tooLarge = QStringLiteral("unpacks to more than an update can");
        // As a signed 64-bit number, kSignBit is the lowest value and kLargest is -1, so a signed
        // comparison with a cap would let both through.
        constexpr quint64 kSignBit = quint64(1) << 63;
        constexpr quint64 kLargest = ~quint64(0);
        QTest::newRow("a size past the signed range") << MakeStatedZip({{"App/a", "a", kSignBit, 1}}) << tooLarge;
        QTest::newRow("the largest size") << MakeStatedZip({{"App/a", "a", kLargest, 1}}) << tooLarge;
        QTest::newRow("a packed size past the signed range") << MakeStatedZip({{"App/a", "a", 1, kLargest}}) << tooLarge;
        // The two sizes add up to 2^64, which wraps to 0 in an unsigned sum. A total checked only
        // after adding would look empty.
        QTest::newRow("two sizes past the signed range")
            << MakeStatedZip({{"App/a", "a", kSignBit, 1}, {"App/b", "b", kSignBit, 1}}) << tooLarge;
        // Read as signed this is -200000000. Added to the 1180000000 of overTheCap it would give
        // 980000000 and hide that the other entry alone is too large, so both orders are tried.
        const StatedItem belowZero{"App/a", "a", quint64(0) - 200000000, 1};
        // Packed just enough to pass the ratio test: what an archive of that size would hold.
        constexpr int kPacked = 6000000;
        const StatedItem overTheCap{"App/b", QByteArray(kPacked, 'b'), 1180000000, kPacked};
        QTest::newRow("below zero, then over the cap") << MakeStatedZip({belowZero, overTheCap}) << tooLarge;
        QTest::newRow("over the cap, then below zero") << MakeStatedZip({overTheCap, belowZero}) << tooLarge;
    }
    void refusedArchives()
    {
        QFETCH(QByteArray, zip);
        QFETCH(QString, reason);
        // Catches a failure to build the test archive, which Open would otherwise refuse for an
        // unrelated reason.
        QVERIFY(!zip.isEmpty());
        ZipArchive archive;
        QVERIFY(!archive.Open(FolderItem(archiveFile(zip))));
        QVERIFY2(archive.ErrorMessage().contains(reason), qPrintable(archive.ErrorMessage()));
        QCOMPARE(archive.EntryCount(), 0);
    }

    // As deep as a path may be, with a link at the bottom that climbs back to the top.
    void deepestPaths_areTaken()
    {
        // App and kMaxPathDepth - 2 folders leave room for exactly one more part. The link lies in
        // the last folder, climbs the same kMaxPathDepth - 2 steps to App and ends at App/top, so
        // it stays inside.
        const QString deepest = QStringLiteral("App/") + QStringLiteral("d/").repeated(ZipArchive::kMaxPathDepth - 2);
        const QString up = QStringLiteral("../").repeated(ZipArchive::kMaxPathDepth - 2) + QStringLiteral("top");
        ZipArchive archive;
        QVERIFY2(
            archive.Open(FolderItem(archiveFile(MakeZip({{deepest + QStringLiteral("f"), "x"},
                                                         {deepest, {}},
                                                         {deepest + QStringLiteral("up"), up.toUtf8(), S_IFLNK | 0777},
                                                         {QStringLiteral("App/top"), "t"}})))),
            qPrintable(archive.ErrorMessage()));
        QCOMPARE(archive.EntryCount(), 4);
        QCOMPARE(archive.TopFolder(), QStringLiteral("App"));
    }

    void tooManyEntries_isRefused()
    {
        QList<ZipItem> items;
        // The loop includes the limit itself and so makes one entry too many. Folders carry no
        // data, which leaves the count as the reason for the refusal.
        for (int i = 0; i <= ZipArchive::kMaxEntries; ++i)
            items << ZipItem{QStringLiteral("App/%1/").arg(i), {}};
        ZipArchive archive;
        QVERIFY(!archive.Open(FolderItem(archiveFile(MakeZip(items)))));
        QVERIFY(archive.ErrorMessage().contains(QStringLiteral("more entries")));
    }

    void damagedFile_isRefused()
    {
        ZipArchive archive;
        // The bytes start with the signature of a zip entry, but the directory that a zip keeps at
        // its end is absent.
        QVERIFY(!archive.Open(FolderItem(archiveFile("PK\x03\x04 this is no archive"))));
        QVERIFY(archive.ErrorMessage().startsWith(QStringLiteral("The update archive cannot be read")));
    }

    void releaseLayout_data()
    {
        // All these archives pass Open; what differs is whether they hold a release: one top
        // folder, an executable regular file bin/sitemarq, content under share/sitemarq and the
        // marker .sitemarq-bundle. Each false row breaks one of these.
        QTest::addColumn<QByteArray>("zip");
        QTest::addColumn<bool>("holds");
        QTest::newRow("release") << MakeRelease(QStringLiteral("Sitemarq"), "2.0") << true;
        QTest::newRow("a second top folder")
            << MakeRelease(QStringLiteral("Sitemarq"), "2.0", {{"Other/x", "x"}}) << false;
        QTest::newRow("no program") << MakeZip({{"S/share/sitemarq/V", "2"}, {"S/.sitemarq-bundle", {}}}) << false;
        QTest::newRow("program not executable")
            << MakeZip({{"S/bin/sitemarq", "x", S_IFREG | 0644}, {"S/share/sitemarq/V", "2"}, {"S/.sitemarq-bundle", {}}})
            << false;
        QTest::newRow("program is a link")
            << MakeZip({{"S/bin/real", "x", S_IFREG | 0755}, {"S/bin/sitemarq", "real", S_IFLNK | 0777},
                        {"S/share/sitemarq/V", "2"}, {"S/.sitemarq-bundle", {}}})
            << false;
        QTest::newRow("no marker") << MakeZip({{"S/bin/sitemarq", "x", S_IFREG | 0755}, {"S/share/sitemarq/V", "2"}}) << false;
        QTest::newRow("no resources") << MakeZip({{"S/bin/sitemarq", "x", S_IFREG | 0755}, {"S/.sitemarq-bundle", {}}}) << false;
    }
    void releaseLayout()
    {
        QFETCH(QByteArray, zip);
        QFETCH(bool, holds);
        ZipArchive archive;
        QVERIFY2(archive.Open(FolderItem(archiveFile(zip))), qPrintable(archive.ErrorMessage()));
        QCOMPARE(UpdateInstaller::HoldsProgram(archive), holds);
    }

    // -----------------------------------------------------------------------------------------
    // Unpacking on the worker thread

    void release_isUnpackedWithSafeModesAndInsideLinks()
    {
        FakePresenter presenter;
        Receiver receiver;
        const QByteArray big(300000, 'b');
        // The modes ask for more than the result may have: 04777 becomes 0755, 0664 becomes 0644
        // and the folder's 02777 becomes 0755. Special bits and write access for group and others
        // go, the execute bits stay.
        unpack(MakeRelease(QStringLiteral("Sitemarq"), "2.0",
                           {{"Sitemarq/share/sitemarq/tool", "#!/bin/sh\n", S_IFREG | 04777},
                            {"Sitemarq/share/sitemarq/big", big, S_IFREG | 0664},
                            {"Sitemarq/lib/", {}, S_IFDIR | 02777},
                            {"Sitemarq/bin/alias", "sitemarq", S_IFLNK | 0777},
                            {"Sitemarq/share/sitemarq/up", "../../bin/sitemarq", S_IFLNK | 0777}}),
               receiver);
        QCOMPARE(receiver.messages, QStringList{QStringLiteral("Uncompressed")});
        const QString top = stagingFolder() + QStringLiteral("/Sitemarq");
        // On success the value is the unpacked top folder; when there is no room, as tested below,
        // it is the staging folder.
        QCOMPARE(receiver.values.constFirst(), top);
        QVERIFY(presenter.messages.isEmpty());
        QCOMPARE(modeOf(top + QStringLiteral("/share/sitemarq/tool")), 0755);
        QCOMPARE(modeOf(top + QStringLiteral("/share/sitemarq/big")), 0644);
        QCOMPARE(modeOf(top + QStringLiteral("/lib")), 0755);
        QCOMPARE(TestFiles::ReadFile(top + QStringLiteral("/share/sitemarq/big")), big);
        QCOMPARE(QFileInfo(top + QStringLiteral("/bin/alias")).symLinkTarget(), top + QStringLiteral("/bin/sitemarq"));
        // symLinkTarget() gives an absolute path, so the relative text is resolved against the
        // link's own folder: from share/sitemarq two steps up to the top, then down to
        // bin/sitemarq.
        QCOMPARE(QFileInfo(top + QStringLiteral("/share/sitemarq/up")).symLinkTarget(), top + QStringLiteral("/bin/sitemarq"));
        QVERIFY(UpdateInstaller::IsProgramFolder(FolderItem(top)));
    }

    void entryLargerThanStated_failsTheRun_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("plain name") << "App/data";
        // The name goes into the message as it is, whatever placeholders it looks like.
        QTest::newRow("name like a placeholder") << "App/^1 of ^0";
    }
    void entryLargerThanStated_failsTheRun()
    {
        QFETCH(QString, entry);
        FakePresenter presenter;
        Receiver receiver;
        // The entry holds 100 bytes but states 50. Open accepts the archive, so the excess comes
        // to light only while unpacking.
        const QByteArray zip =
            UpdateFixtures::WithStatedSize(MakeZip({{entry, QByteArray(100, 'a'), S_IFREG | 0644, false}}), entry, 50);
        unpack(zip, receiver);
        QCOMPARE(receiver.messages, QStringList{QStringLiteral("Error")});
        QCOMPARE(presenter.messages.size(), 1);
        const QString message = presenter.messages.constFirst().message;
        QVERIFY2(message.startsWith(QStringLiteral("Extraction of \"%1\" failed: ").arg(entry)), qPrintable(message));
        QVERIFY2(!message.endsWith(QStringLiteral("failed: ")), qPrintable(message));
    }

    void noRoom_failsBeforeWritingAnything()
    {
        FakePresenter presenter;
        Receiver receiver;
        // The release needs more than 1000 bytes, and the space check comes before the first
        // write, so the staging folder stays empty.
        ZipThread::SetFreeSpaceForTesting([](const QString &) { return qint64(1000); });
        unpack(MakeRelease(QStringLiteral("Sitemarq"), "2.0"), receiver);
        QCOMPARE(receiver.messages, QStringList{QStringLiteral("Error")});
        QCOMPARE(receiver.values.constFirst(), stagingFolder());
        QCOMPARE(presenter.messages.constFirst().message, QStringLiteral("There is not enough free space to unpack the update."));
        QCOMPARE(everything(stagingFolder()), QStringList());
    }

    void cancel_stopsTheRunWithAnAlert()
    {
        FakePresenter presenter;
        Receiver receiver;
        QSemaphore gate;
        ZipThread *thread = startHeld(gate, &receiver);
        QSignalSpy gone(thread, &QObject::destroyed);
        QVERIFY(progressWindow());
        // The click comes while the worker is held at the gate. Released first, the run might be
        // done before it could see the cancellation.
        QTest::mouseClick(progressWindow()->cancelBut, Qt::LeftButton);
        gate.release();
        QVERIFY(gone.wait(10000));
        QCOMPARE(receiver.messages, QStringList{QStringLiteral("Error")});
        QVERIFY2(presenter.messages.constFirst().message.endsWith(QStringLiteral(" failed: Aborted")),
                 qPrintable(presenter.messages.constFirst().message));
    }

    void receiverGone_stopsTheRunAndReportsNothing()
    {
        FakePresenter presenter;
        auto *receiver = new Receiver;
        QSemaphore gate;
        ZipThread *thread = startHeld(gate, receiver);
        QSignalSpy gone(thread, &QObject::destroyed);
        // The receiver dies while the worker is held, so on release the run finds it gone. It has
        // to end by itself, without an alert and without calling the deleted object.
        delete receiver;
        gate.release();
        QVERIFY(gone.wait(10000));
        QVERIFY(presenter.messages.isEmpty());
        QVERIFY(!QFile::exists(stagingFolder() + QStringLiteral("/Sitemarq/share/sitemarq/VERSION")));
    }
};

// The tests create widgets, so main() from this macro has to set up an application object first.
// The moc output follows because a class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(TestZipUnpack)
#include "TestZipUnpack.moc"
