#pragma once

#include "platform/FolderItem.h"
#include "platform/HTTPSocket.h"
#include "update/messenger.h"
#include "windowing/WindowMenuWindow.h"

#include <QPointer>
#include <QString>
#include <QTimer>

class BetterProgressBar;
class QLabel;
class QPushButton;
class TimeOutSocket;
class ZipThread;
class cAppIcon;

// Downloads an accepted update into a fresh private folder, with progress. An update archive
// must then carry a valid signature for its bytes, name and version, and be newer than the
// running program; it is unpacked on a worker thread, checked, and switched into the install
// folder, after which "Install and Relaunch" quits and starts the new version. Any other file
// is only shown in the file manager. Every failure is told, with the offer of the download page.
class WNDDownloadUpdate : public WindowMenuWindow, public messenger {
    Q_OBJECT
public:
    static constexpr int kWidth = 379;
    static constexpr int kHeight = 111;
    static constexpr int kConnectTimeoutMs = 5000;
    static constexpr int kMaxRedirects = 5;
    static constexpr qint64 kMaxDownloadSize = qint64(1) << 30;
    static constexpr int kReplaceDelayMs = 100;

    // The open window, or a new one, shown at once.
    static WNDDownloadUpdate *instance();
    // The open window; nullptr when none.
    static WNDDownloadUpdate *current();
    ~WNDDownloadUpdate() override;

    // Starts downloading `url`; `pageURL` is offered in the browser when the update cannot go
    // on; `version` is the version the file is offered as (lower-cased, as the check reads it).
    void GetFile(const QString &url, const QString &pageURL, const QString &version);
    // Checks the downloaded archive and hands it to the unpacking thread.
    void UnZip(const FolderItem &file);
    // The unpacking thread's result: "Uncompressed" (the value is the unpacked folder's path)
    // or "Error". Always false.
    bool SendMessage(const QString &message, const QVariant &value) override;

    cAppIcon *cAppIcon1 = nullptr;
    QLabel *TXTLabel = nullptr;
    BetterProgressBar *PBTransfer = nullptr;
    QLabel *txtTransfer = nullptr;
    QPushButton *PBMainButton = nullptr;
    TimeOutSocket *HTTPGetFile = nullptr;
    QTimer TMRDoUpdate;

protected:
    void Open() override;

private:
    enum class Phase { Idle, Archive, Signature, Unpacking, Ready };

    WNDDownloadUpdate();
    void makeControls();

    // WNDDownloadUpdateTransfer.cpp
    void HTTPGetFile_ReceiveProgress(qint64 bytesReceived, qint64 totalBytes);
    void HTTPGetFile_DownloadComplete(const QString &url, int httpStatus, const InternetHeaders &headers,
                                      const QString &filePath);
    void HTTPGetFile_PageReceived(const QString &url, int httpStatus, const InternetHeaders &headers,
                                  const QByteArray &content);
    void HTTPGetFile_TimedOut();
    void HTTPGetFile_Error(int code);
    bool followRedirect(int httpStatus, const InternetHeaders &headers, const QString &filePath);
    void getSignature();
    void checkSignature(const QByteArray &signature);
    void request(const QUrl &url, const QString &filePath);
    int stallSeconds() const;

    // WNDDownloadUpdateInstall.cpp
    void TMRDoUpdate_Action();
    void showReady();

    void PBMainButton_Action();
    void AskDownloadOnline(const QString &detail);

    FolderItem DownloadedFile;
    QString downloadURL;
    FolderItem finalFile;

    Phase mPhase = Phase::Idle;
    QString mArchiveURL;
    QUrl mRequestURL;
    QString mVersion;
    FolderItem mWorkFolder;
    int mRedirects = 0;
    qint64 mReceived = 0;
    QPointer<ZipThread> mThread;
};
