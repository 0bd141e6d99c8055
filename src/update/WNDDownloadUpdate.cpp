/*
 * Builds the update download window and takes an offer as far as the first network request.
 * GetFile() checks the address, prepares a work folder and a local file name, sets mPhase to
 * Archive and calls request(); from then on the socket signals connected in the constructor drive
 * the work. mPhase tells the signal handlers which answers still matter, while DownloadedFile,
 * mWorkFolder and mVersion carry the results on to the signature check and the unpacking.
 * AskDownloadOnline() is the shared way out when the update cannot go on: it stops the socket,
 * offers the page kept in downloadURL and closes the window.
 */
#include "update/WNDDownloadUpdate.h"

#include "app/FileCommands.h"
#include "app/Presenter.h"
#include "app/kCommonStrings.h"
#include "controls/cAppIcon.h"
#include "platform/Basic.h"
#include "platform/RuntimeException.h"
#include "sitedata/TimeOutSocket.h"
#include "update/BetterProgressBar.h"
#include "update/CheckVersionStrings.h"
#include "update/UpdateApplication.h"
#include "update/UpdateInstaller.h"
#include "update/UpdateRelaunch.h"
#include "update/ZipThread.h"
#include "windowing/ButtonKeys.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace {

// A QPointer turns null by itself when the window is deleted, so after a close instance() builds a
// fresh window instead of handing out a dangling pointer.
QPointer<WNDDownloadUpdate> gWindow;

constexpr int kMaxExtensionLength = 9;

// The extension of the address's file name, kept only when it is short and plain, since it
// becomes part of a file name.
QString safeExtension(const QUrl &url)
{
    const QString extension = FileCommands::ExtractExtension(url.fileName());
    if (extension.isEmpty() || extension.size() > kMaxExtensionLength)
        return {};
    // isLetterOrNumber() accepts letters of other scripts too, so the second test narrows the set
    // to ASCII. One unsuitable character drops the whole extension; nothing is cut out or
    // replaced.
    for (const QChar c : extension) {
        if (!c.isLetterOrNumber() || c.unicode() > 127)
            return {};
    }
    return extension;
}

} // namespace

WNDDownloadUpdate *WNDDownloadUpdate::instance()
{
    if (!gWindow) {
        gWindow = new WNDDownloadUpdate;
        gWindow->show();
    }
    return gWindow;
}

WNDDownloadUpdate *WNDDownloadUpdate::current()
{
    return gWindow;
}

WNDDownloadUpdate::WNDDownloadUpdate()
    : WindowMenuWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                    | Qt::WindowMinimizeButtonHint)
{
    // Qt defers this deletion until control is back in the event loop, so a handler may still
    // return through the object after it has called close().
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("WNDDownloadUpdate"));
    setWindowTitle(CheckVersionStrings::kUpdatingApp());
    setCentralWidget(new QWidget(this));
    setFixedSize(kWidth, kHeight);
    makeControls();

    HTTPGetFile = new TimeOutSocket(this);
    connect(HTTPGetFile, &HTTPSocket::receiveProgress, this,
            [this](qint64 received, qint64 total, const QByteArray &) { HTTPGetFile_ReceiveProgress(received, total); });
    // The archive is expected through downloadComplete and its signature through pageReceived;
    // each of the two handlers drops what arrives in another phase.
    connect(HTTPGetFile, &HTTPSocket::downloadComplete, this, &WNDDownloadUpdate::HTTPGetFile_DownloadComplete);
    connect(HTTPGetFile, &HTTPSocket::pageReceived, this, &WNDDownloadUpdate::HTTPGetFile_PageReceived);
    connect(HTTPGetFile, &TimeOutSocket::timedOut, this, &WNDDownloadUpdate::HTTPGetFile_TimedOut);
    connect(HTTPGetFile, &HTTPSocket::error, this, &WNDDownloadUpdate::HTTPGetFile_Error);

    TMRDoUpdate.setSingleShot(true);
    TMRDoUpdate.setInterval(kReplaceDelayMs);
    connect(&TMRDoUpdate, &QTimer::timeout, this, &WNDDownloadUpdate::TMRDoUpdate_Action);
}

// mThread is a QPointer, so a thread that is already deleted reads as null here.
// requestInterruption() only sets a flag and returns, so closing the window does not wait for the
// worker.
WNDDownloadUpdate::~WNDDownloadUpdate()
{
    // An unpacking under way stops; it reports to nobody.
    if (mThread)
        mThread->requestInterruption();
}

void WNDDownloadUpdate::makeControls()
{
    QWidget *content = centralWidget();
    cAppIcon1 = new cAppIcon(content);
    cAppIcon1->setObjectName(QStringLiteral("cAppIcon1"));
    cAppIcon1->setGeometry(20, 14, 64, 64);

    TXTLabel = new QLabel(CheckVersionStrings::kDownloadingUpdate(), content);
    TXTLabel->setObjectName(QStringLiteral("TXTLabel"));
    TXTLabel->setGeometry(113, 14, 246, 20);
    TXTLabel->setTextFormat(Qt::PlainText);
    QFont bold = TXTLabel->font();
    bold.setBold(true);
    TXTLabel->setFont(bold);

    PBTransfer = new BetterProgressBar(content);
    PBTransfer->setObjectName(QStringLiteral("PBTransfer"));
    PBTransfer->setGeometry(113, 39, 246, 20);
    PBTransfer->setRange(0, 100);
    PBTransfer->setValue(0);

    txtTransfer = new QLabel(QStringLiteral("0b of 0b"), content);
    txtTransfer->setObjectName(QStringLiteral("txtTransfer"));
    txtTransfer->setGeometry(113, 71, 154, 20);
    txtTransfer->setTextFormat(Qt::PlainText);

    PBMainButton = new QPushButton(CheckVersionStrings::kcancel(), content);
    PBMainButton->setObjectName(QStringLiteral("PBMainButton"));
    PBMainButton->setGeometry(279, 71, 80, 20);
    PBMainButton->setAutoDefault(false);
    connect(PBMainButton, &QPushButton::clicked, this, &WNDDownloadUpdate::PBMainButton_Action);
    ButtonKeys::MakeCancel(PBMainButton);
}

void WNDDownloadUpdate::Open()
{
    setWindowTitle(Basic::Replace(windowTitle(), QStringLiteral("^0"), QStringLiteral("Sitemarq")));
}

void WNDDownloadUpdate::GetFile(const QString &url, const QString &pageURL, const QString &version)
{
    // Kept before anything can fail, because AskDownloadOnline() reads it when the user chooses to
    // go to the page.
    downloadURL = pageURL;
    if (url.isEmpty())
        return;
    mArchiveURL = url;
    mVersion = version;
    mRedirects = 0;
    mReceived = 0;
    // StrictMode rejects malformed addresses that QUrl would otherwise quietly repair. An address
    // with another scheme or without a host is turned down before any traffic.
    const QUrl address(url, QUrl::StrictMode);
    if (!address.isValid() || address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0
        || address.host().isEmpty()) {
        AskDownloadOnline(Basic::Replace(CheckVersionStrings::kNotSecureAddress(), QStringLiteral("^0"), url));
        return;
    }
    try {
        mWorkFolder = UpdateInstaller::NewWorkFolder();
    } catch (const NilObjectException &) {
        return; // the user has been told why
    }
    if (mWorkFolder.IsNull() || !mWorkFolder.IsWriteable()) {
        AskDownloadOnline(QString());
        return;
    }
    // The local name comes from the program's own display name; only the checked extension is
    // taken from the address. That extension matters later, because HTTPGetFile_DownloadComplete()
    // asks for a signature and installs only when it is "zip".
    QString name = UpdateApplication::DisplayName() + QLatin1Char(' ') + CheckVersionStrings::kDownload();
    if (const QString extension = safeExtension(address); !extension.isEmpty())
        name += QLatin1Char('.') + extension;
    DownloadedFile = mWorkFolder.Child(name);
    // The phase has to be set before the request goes out, since the handlers ignore answers that
    // belong to another phase.
    mPhase = Phase::Archive;
    HTTPGetFile->SetMaxBodySize(kMaxDownloadSize);
    request(address, DownloadedFile.NativePath());
}

void WNDDownloadUpdate::PBMainButton_Action()
{
    // The caption is the state: while it reads as cancel the button stops the download, and once
    // showReady() has changed it the button quits to relaunch. A change to either caption has to
    // keep this comparison working.
    if (Basic::SameText(PBMainButton->text(), CheckVersionStrings::kcancel())) {
        HTTPGetFile->Close();
        close();
        return;
    }
    PBMainButton->hide();
    UpdateRelaunch::QuitApplication();
}

void WNDDownloadUpdate::AskDownloadOnline(const QString &detail)
{
    // Stopped before the message appears, so no transfer runs on behind it while the user decides.
    HTTPGetFile->Close();
    Presenter::Message m;
    m.message = CheckVersionStrings::kCantInstall();
    m.explanation = CheckVersionStrings::kCantInstallMsg();
    if (!detail.isEmpty())
        m.explanation += QStringLiteral("\n\n") + detail;
    m.icon = Presenter::Icon::Caution;
    m.actionCaption = kCommonStrings::kOK();
    m.cancelCaption = kCommonStrings::kCancel();
    m.parent = this;
    // Either answer ends in close(), so callers return right after this call and start nothing
    // more.
    if (Presenter::instance().ShowMessage(m) == Presenter::Button::Action)
        UpdateApplication::OpenWebPage(downloadURL);
    close();
}
