/*
 * Runs the network half of the update: first the archive, then its signature, over one socket.
 * request() starts each transfer; the answer arrives in a handler that checks the phase, lets
 * followRedirect() deal with a redirect, and then judges the status and the content. A complete
 * zip file leads to getSignature(), the signature text to checkSignature(), and a valid signature
 * on a newer version to UnZip(). mRequestURL, mRedirects and mReceived describe the transfer under
 * way and are reset as new ones begin.
 */
#include "update/WNDDownloadUpdate.h"

#include "app/FileCommands.h"
#include "app/Presenter.h"
#include "platform/Basic.h"
#include "prefs/Preferences.h"
#include "sitedata/TimeOutSocket.h"
#include "update/BetterProgressBar.h"
#include "update/CheckVersionStrings.h"
#include "update/MacPADVersionCheckSocket.h"
#include "update/UpdateApplication.h"
#include "update/UpdateKeys.h"
#include "update/UpdateSignature.h"

#include <QFileInfo>
#include <QLabel>
#include <QUrl>

namespace {

constexpr int kMillisecondsPerSecond = 1000;

bool isRedirect(int status)
{
    // Listed one by one because not every 3xx status names a new place: 304, for example, does not
    // count.
    return status == 300 || status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QString with(const QString &text, const QString &value)
{
    return Basic::Replace(text, QStringLiteral("^0"), value);
}

} // namespace

int WNDDownloadUpdate::stallSeconds() const
{
    const int seconds = Preferences::instance().Value(UpdateKeys::kStallTimeout);
    // A stored value of zero or less falls back to the default, so the transfer timeout is never
    // set from it.
    return seconds > 0 ? seconds : UpdateKeys::kStallTimeout.Default;
}

void WNDDownloadUpdate::request(const QUrl &url, const QString &filePath)
{
    // Remembered as the base for a relative Location header. mReceived starts again at 0, so that
    // HTTPGetFile_Error() can tell a connection that brought no data from one that broke off.
    mRequestURL = url;
    mReceived = 0;
    HTTPGetFile->SetTransferTimeout(stallSeconds() * kMillisecondsPerSecond);
    HTTPGetFile->Get(url.toString(QUrl::FullyEncoded), filePath, kConnectTimeoutMs);
}

void WNDDownloadUpdate::HTTPGetFile_ReceiveProgress(qint64 bytesReceived, qint64 totalBytes)
{
    mReceived = bytesReceived;
    if (mPhase != Phase::Archive)
        return;
    // Without a known total the range becomes 0 to 0, which Qt shows as a busy bar; the label then
    // gives the total as zero, since a negative one is raised to 0.
    if (totalBytes > 0) {
        PBTransfer->SetMaximum(totalBytes);
        PBTransfer->SetValue(bytesReceived);
    } else {
        PBTransfer->setRange(0, 0);
    }
    txtTransfer->setText(FileCommands::FormatFileSize(double(bytesReceived)) + QLatin1Char(' ') + CheckVersionStrings::kOf()
                         + QLatin1Char(' ') + FileCommands::FormatFileSize(double(std::max<qint64>(totalBytes, 0))));
}

// A redirect is followed when it leads to another https address, at most kMaxRedirects times.
bool WNDDownloadUpdate::followRedirect(int httpStatus, const InternetHeaders &headers, const QString &filePath)
{
    const QString location = headers.Value(QStringLiteral("Location"));
    // A redirect status without a Location is not handled here; false leaves it to the caller's
    // own checks.
    if (!isRedirect(httpStatus) || location.isEmpty())
        return false;
    // A relative address takes its missing parts from the current request: "/b/u.zip" keeps the
    // scheme and host and replaces the path.
    const QUrl next = mRequestURL.resolved(QUrl(location));
    // Counted before the comparison: with a limit of 5 the fifth redirect is still followed and
    // the sixth is refused.
    if (++mRedirects > kMaxRedirects)
        AskDownloadOnline(CheckVersionStrings::kTooManyRedirects());
    else if (next.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || next.host().isEmpty())
        AskDownloadOnline(with(CheckVersionStrings::kNotSecureAddress(), next.toString()));
    else
        request(next, filePath);
    // True also after a refusal: the answer has been dealt with, and the caller must not go on to
    // judge it.
    return true;
}

void WNDDownloadUpdate::HTTPGetFile_DownloadComplete(const QString &, int httpStatus, const InternetHeaders &headers,
                                                     const QString &filePath)
{
    // The phase is tested first, so a stray answer neither counts as a redirect nor starts a
    // request.
    if (mPhase != Phase::Archive || followRedirect(httpStatus, headers, filePath))
        return;
    if (httpStatus >= 400) {
        AskDownloadOnline(with(CheckVersionStrings::kServerError(), QString::number(httpStatus)));
        return;
    }
    const FolderItem file(filePath);
    const QString length = headers.Value(QStringLiteral("Content-Length"));
    bool known = false;
    const qint64 expected = length.toLongLong(&known);
    // The length is compared only when the header holds a number; otherwise FileIsOK() decides
    // alone. With 5000 stated and 4200 bytes on disk the download is reported as short.
    if (!FileCommands::FileIsOK(file) || (known && file.Length() != expected)) {
        AskDownloadOnline(CheckVersionStrings::kDownloadShort());
        return;
    }
    if (FileCommands::ExtractExtension(file).compare(QLatin1String("zip"), Qt::CaseInsensitive) == 0) {
        getSignature();
        return;
    }
    // Not an archive this program installs: only shown, never opened or run.
    Presenter::Tell(CheckVersionStrings::kDownloadedOther(), CheckVersionStrings::kDownloadedOtherMsg(),
                    Presenter::Icon::Note, this);
    FileCommands::RevealInFinder(file);
    close();
}

void WNDDownloadUpdate::getSignature()
{
    // From here HTTPGetFile_PageReceived() accepts answers and HTTPGetFile_DownloadComplete()
    // drops them. The signature gets its own allowance of redirects and a much smaller size cap on
    // the same socket.
    mPhase = Phase::Signature;
    mRedirects = 0;
    HTTPGetFile->SetMaxBodySize(UpdateSignature::kMaxSignatureText);
    // Built from the address as it was offered, not from the one a redirect led to. The empty file
    // path goes with the answer being taken as content in memory.
    request(QUrl(mArchiveURL + QStringLiteral(".sig")), QString());
}

void WNDDownloadUpdate::HTTPGetFile_PageReceived(const QString &, int httpStatus, const InternetHeaders &headers,
                                                 const QByteArray &content)
{
    if (mPhase != Phase::Signature || followRedirect(httpStatus, headers, QString()))
        return;
    if (httpStatus >= 400) {
        AskDownloadOnline(CheckVersionStrings::kNoSignature());
        return;
    }
    checkSignature(content);
}

void WNDDownloadUpdate::checkSignature(const QByteArray &signature)
{
    // The signature is checked against the name in the offered address, because the local file was
    // given a name of its own in GetFile().
    const QString publishedName = QUrl(mArchiveURL).fileName();
    // Valid is the one result that leaves the switch; the others tell the user and return, so
    // nothing is unpacked without it.
    switch (UpdateSignature::Verify(DownloadedFile.NativePath(), publishedName, mVersion, signature)) {
    case UpdateSignature::Result::Valid:
        break;
    case UpdateSignature::Result::NoKey:
        AskDownloadOnline(CheckVersionStrings::kNoUpdateKey());
        return;
    case UpdateSignature::Result::Malformed:
        AskDownloadOnline(CheckVersionStrings::kNoSignature());
        return;
    case UpdateSignature::Result::Mismatch:
    case UpdateSignature::Result::Unreadable:
        AskDownloadOnline(CheckVersionStrings::kBadSignature());
        return;
    }
    // A genuine but older archive, offered again, would take the user back.
    if (!MacPADVersionCheckSocket::compareVersion(mVersion.toLower(), UpdateApplication::LongVersion().toLower())) {
        AskDownloadOnline(CheckVersionStrings::kNotNewer());
        return;
    }
    TXTLabel->setText(CheckVersionStrings::kExtractingUpdate());
    PBTransfer->setRange(0, 0);
    UnZip(DownloadedFile);
}

void WNDDownloadUpdate::HTTPGetFile_TimedOut()
{
    // The first paragraph becomes the headline and the rest the explanation: "A\r\rB\r\rC" gives
    // "A" and "B\n\nC". value(0) and mid(1) also hold for a text without a break.
    const QStringList parts = CheckVersionStrings::kTimoutWhileDownloading().split(QStringLiteral("\r\r"));
    Presenter::Tell(parts.value(0), parts.mid(1).join(QStringLiteral("\n\n")), Presenter::Icon::Caution, this);
    close();
}

void WNDDownloadUpdate::HTTPGetFile_Error(int code)
{
    // While the signature is being fetched, each error code is told as a missing signature, as the
    // archive itself has already arrived.
    if (mPhase == Phase::Signature) {
        AskDownloadOnline(CheckVersionStrings::kNoSignature());
        return;
    }
    switch (code) {
    case HTTPSocket::kErrorTimedOut:
        AskDownloadOnline(with(CheckVersionStrings::kDownloadStalled(), QString::number(stallSeconds())));
        break;
    case HTTPSocket::kErrorLostConnection:
        // Bytes already received mean the download was cut off; none mean the connection never
        // delivered anything.
        AskDownloadOnline(mReceived > 0 ? CheckVersionStrings::kDownloadShort()
                                        : with(CheckVersionStrings::kConnectionFailed(), QString::number(code)));
        break;
    case HTTPSocket::kErrorSecureConnection:
        AskDownloadOnline(CheckVersionStrings::kSecureConnectionFailed());
        break;
    case HTTPSocket::kErrorTooLarge:
        AskDownloadOnline(CheckVersionStrings::kDownloadTooLarge());
        break;
    default:
        AskDownloadOnline(with(CheckVersionStrings::kConnectionFailed(), QString::number(code)));
        break;
    }
}
