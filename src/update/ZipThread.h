#pragma once

#include "platform/FolderItem.h"
#include "update/ZipArchive.h"

#include <QPointer>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class ZipProgressWin;
class messenger;

// Unpacks a checked update archive into a folder on a worker thread, with a progress window:
// first the files in archive order, then the folders from the last to the first (so each gets
// its own mode after its files are in), then the links. The first failure ends the run. When the
// run has ended, the result goes once to the receiver on the main thread: "Uncompressed" with
// the unpacked top folder, or "Error" after an alert with the reason. The receiver is held by a
// guarded pointer: one that has gone gets nothing, and its going stops the unpacking, as does
// the progress window's Cancel. The object deletes itself after reporting.
class ZipThread : public QThread, public ZipProgressNotifier {
    Q_OBJECT
public:
    // Room kept free beside the unpacked bytes.
    static constexpr qint64 kSpareBytes = qint64(16) << 20;
    // At most one progress report per this many microseconds reaches a progress window.
    static constexpr qint64 kReportIntervalUs = 10000;

    ZipThread();
    ~ZipThread() override;

    // Main thread. Takes over the open archive, shows the progress window and starts the run.
    // `receiver` is a QObject that implements messenger.
    void Decompress(ZipArchive *archive, const FolderItem &destination, bool decodeMacBinary, QObject *receiver);

    // Worker thread: the run failed; the reason is shown (the first one only) when the run has
    // ended.
    void showError(const QString &message);

    void ZipFileError(const FolderItem &item, int code, const QString &message, bool &abort) override;
    void ZipFileStarting(const FolderItem &item, bool &skip) override;
    void ZipProgress(const ZipEntry *entry, qint64 total, qint64 done, bool &abort) override;

    // The free bytes at a folder; a test can make it answer less.
    static void SetFreeSpaceForTesting(std::function<qint64(const QString &)> measure);

protected:
    void run() override;

private:
    void decompressTask();
    bool enoughRoom();
    void openProgressWindow();
    void closeProgressWindow();
    void setTotal(qint64 total);
    void report();

    std::unique_ptr<ZipArchive> zar;
    FolderItem dest;
    bool decodeMacBinary = false;
    QPointer<QObject> mReceiver;
    ZipProgressWin *theProgWin = nullptr;
    qint64 mTotalBytes = 0;
    qint64 mTotalFinished = 0;
    QString rootfileName;
    bool isError = false;
    QString mErrorText;

    static std::atomic<qint64> lastUpdate;
};
