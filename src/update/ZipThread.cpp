/*
 * Unpacks a Zip archive on a thread of its own and tells a receiver how it went. Decompress takes
 * the archive, opens the progress window and starts the thread; run then checks the disk space,
 * writes files, folders and links in that order, and closes the window. Meanwhile the archive
 * calls ZipProgress, which feeds the window and brings Cancel or an interruption back as an abort.
 * Failures stay silent in showError until report, which runs after the thread has finished, shows
 * the text and sends the outcome.
 */
#include "update/ZipThread.h"

#include "app/Localizable.h"
#include "app/Presenter.h"
#include "app/SystemLog.h"
#include "update/CheckVersionStrings.h"
#include "update/ZipProgressWin.h"
#include "update/messenger.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QScopeGuard>

#include <chrono>
#include <sys/statvfs.h>

// Time of the last report in microseconds, shared by all ZipThread objects, so one object's report
// also holds back another's.
std::atomic<qint64> ZipThread::lastUpdate{0};

namespace {

QMutex gFreeSpaceMutex;
std::function<qint64(const QString &)> gFreeSpace;

qint64 freeBytes(const QString &folder)
{
    {
        QMutexLocker lock(&gFreeSpaceMutex);
        if (gFreeSpace)
            return gFreeSpace(folder);
    }
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(folder).constData(), &info) != 0)
        return -1;
    // Blocks open to ordinary users times the block unit, widened before multiplying: 1000 blocks
    // of 4096 bytes give 4096000.
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}

qint64 microseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString extractionFailed(const ZipEntry &entry)
{
    return Localizable::Filled(CheckVersionStrings::kExtractionFailed(), {entry.RawPath(), entry.ErrorMessage()});
}

} // namespace

ZipThread::ZipThread() = default;

ZipThread::~ZipThread()
{
    requestInterruption();
    wait();
}

void ZipThread::SetFreeSpaceForTesting(std::function<qint64(const QString &)> measure)
{
    QMutexLocker lock(&gFreeSpaceMutex);
    gFreeSpace = std::move(measure);
}

void ZipThread::Decompress(ZipArchive *archive, const FolderItem &destination, bool decode, QObject *receiver)
{
    isError = false;
    mErrorText.clear();
    zar.reset(archive);
    dest = destination;
    decodeMacBinary = decode;
    mReceiver = receiver;
    if (receiver)
        connect(receiver, &QObject::destroyed, this, [this] { requestInterruption(); });
    // A program that quits stops the unpacking and lets it end before anything is torn down.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        requestInterruption();
        wait();
    });
    // finished is emitted on the worker thread, while this object belongs to the thread that made
    // it, so report is queued there.
    connect(this, &QThread::finished, this, &ZipThread::report);
    openProgressWindow();
    start();
}

void ZipThread::openProgressWindow()
{
    theProgWin = new ZipProgressWin;
    theProgWin->Setup(dynamic_cast<messenger *>(mReceiver.data()));
    if (zar)
        zar->SetProgressMonitor(this);
}

void ZipThread::run()
{
    // An exception that left run would end the program; caught here, it becomes an ordinary
    // failure and the window still gets closed.
    try {
        decompressTask();
    } catch (const std::exception &error) {
        // Whatever broke, the unpacking did not complete: that is never a success.
        showError(QString::fromLocal8Bit(error.what()));
    }
    closeProgressWindow();
}

void ZipThread::setTotal(qint64 total)
{
    mTotalBytes = total;
    mTotalFinished = 0;
}

void ZipThread::decompressTask()
{
    if (!zar) {
        showError(CheckVersionStrings::kArchiveUnreadable());
        return;
    }
    qint64 total = 0;
    for (int i = 1; i <= zar->EntryCount(); ++i)
        total += zar->Entry(i)->UncompressedSize();
    setTotal(total);
    if (!enoughRoom())
        return;

    for (int i = 1; i <= zar->EntryCount(); ++i) {
        ZipEntry *entry = zar->Entry(i);
        if (entry->IsDirectory() || entry->IsSymbolicLink())
            continue;
        if (!entry->Extract(entry->MakeDestination(dest, false), decodeMacBinary)) {
            showError(extractionFailed(*entry));
            return;
        }
    }
    // Backwards, so that a folder listed after its parent gets its mode first: with "a/" before
    // "a/b/", "a/b" is made before "a" can become read-only. Files came earlier for the same
    // reason.
    for (int n = zar->EntryCount(); n >= 1; --n) {
        ZipEntry *entry = zar->Entry(n);
        if (entry->IsDirectory() && !entry->ExtractFolder(entry->MakeDestination(dest, false))) {
            showError(extractionFailed(*entry));
            return;
        }
    }
    // Links come last, so no file or folder is ever written through one.
    for (int i = 1; i <= zar->EntryCount(); ++i) {
        ZipEntry *entry = zar->Entry(i);
        if (entry->IsSymbolicLink() && !entry->ExtractLink(entry->MakeDestination(dest, false))) {
            showError(extractionFailed(*entry));
            return;
        }
    }
    // The folder and link loops do not look for an interruption, so one that arrives during them
    // is caught here and not reported as success.
    if (isInterruptionRequested()) {
        showError(CheckVersionStrings::kAborted());
        return;
    }
    if (zar->EntryCount() > 0)
        rootfileName = zar->Entry(1)->Path().section(QLatin1Char('/'), 0, 0);
    if (!zar->Close())
        showError(zar->ErrorMessage());
}

bool ZipThread::enoughRoom()
{
    const qint64 room = freeBytes(dest.NativePath());
    // A negative figure means the space could not be measured; the unpacking then goes ahead.
    if (room >= 0 && room < mTotalBytes + kSpareBytes) {
        showError(CheckVersionStrings::kArchiveNoSpace());
        return false;
    }
    return true;
}

void ZipThread::closeProgressWindow()
{
    if (zar) {
        zar->Close();
        zar->SetProgressMonitor(nullptr);
    }
    if (theProgWin) {
        theProgWin->Finish();
        // Once Finish is called the window may delete itself on its own thread, so the pointer is
        // given up.
        theProgWin = nullptr;
    }
}

void ZipThread::showError(const QString &message)
{
    if (!isError)
        mErrorText = message;
    isError = true;
}

void ZipThread::ZipFileError(const FolderItem &, int, const QString &, bool &abort)
{
    // The first failure ends the whole unpacking; its reason is shown once the run has ended.
    abort = true;
}

void ZipThread::ZipFileStarting(const FolderItem &, bool &)
{
}

void ZipThread::ZipProgress(const ZipEntry *entry, qint64 total, qint64 done, bool &abort)
{
    const qint64 now = microseconds();
    if (now - lastUpdate.load() > kReportIntervalUs) {
        lastUpdate.store(now);
        bool cancel = false;
        // With entries of 100 and 200 bytes, 50 bytes into the second the window gets 100 + 50 of
        // 300.
        if (theProgWin)
            theProgWin->Update(entry ? entry->RawPath() : QString(), mTotalBytes, mTotalFinished + done, cancel);
        if (cancel)
            abort = true;
    }
    // Cancel is seen at the next report, whether or not that one reaches the window.
    if (isInterruptionRequested() || (theProgWin && theProgWin->Cancelled()))
        abort = true;
    if (done == total)
        mTotalFinished += total;
}

void ZipThread::report()
{
    // Goes once the result is delivered; an alert's own event loop does not delete it early.
    const auto done = qScopeGuard([this] { deleteLater(); });
    // With no receiver left, or one that is not a messenger, the outcome is dropped without an
    // alert.
    if (!dynamic_cast<messenger *>(mReceiver.data()))
        return;
    // rootfileName is set only after the last entry is written, so an earlier failure names the
    // destination folder itself.
    const FolderItem item = rootfileName.isEmpty() ? dest : dest.Child(rootfileName);
    if (isError) {
        SystemLog::Write(QStringLiteral("Software update: unpacking failed: ") + mErrorText);
        Presenter::Tell(mErrorText, {}, Presenter::Icon::Stop);
    }
    // The receiver may have gone while the alert was up.
    if (auto *receiver = dynamic_cast<messenger *>(mReceiver.data()))
        receiver->SendMessage(isError ? QStringLiteral("Error") : QStringLiteral("Uncompressed"), item.NativePath());
}
