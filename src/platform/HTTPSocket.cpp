/*
 * Runs one HTTP request at a time over QNetworkAccessManager and reports its course through
 * virtual event handlers, most of which emit a signal by default. A start clears away the previous
 * request; the reply's signals then drive the private slots until finishWithAnswer or
 * finishWithError closes it. Handlers may start or stop requests themselves, so mGeneration goes
 * up on start, disconnect and finish, and code that continues after a handler or a delay compares
 * it first. Resources are released before the closing event is raised.
 */
#include "platform/HTTPSocket.h"

#include <QAuthenticator>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

// ---------------------------------------------------------------------------------------------
// InternetHeaders

QString InternetHeaders::Value(const QString &name) const
{
    const QByteArray key = name.toLatin1();
    for (const Pair &pair : mPairs) {
        // Header names compare without regard to case, and the first match wins when a name occurs
        // more than once.
        if (pair.first.compare(key, Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(pair.second);
    }
    return {};
}

QString InternetHeaders::Name(int index) const
{
    return index >= 0 && index < mPairs.size() ? QString::fromLatin1(mPairs.at(index).first) : QString();
}

QString InternetHeaders::ValueAt(int index) const
{
    return index >= 0 && index < mPairs.size() ? QString::fromLatin1(mPairs.at(index).second) : QString();
}

// ---------------------------------------------------------------------------------------------

namespace {

// Errors that Qt reports for an answer whose HTTP status is not a success; such an answer is
// still an answer, not a failure of the transport.
bool isStatusError(QNetworkReply::NetworkError code)
{
    // The comparisons rely on Qt numbering its content errors and its server errors as two
    // separate blocks.
    return (code >= QNetworkReply::ContentAccessDenied && code <= QNetworkReply::UnknownContentError)
        || (code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError);
}

// Folds Qt's transport errors into the few codes of this class; whatever is not listed becomes
// kErrorOther.
int transportErrorCode(QNetworkReply::NetworkError code)
{
    switch (code) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::UnknownNetworkError:
        return HTTPSocket::kErrorLostConnection;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError:
        return HTTPSocket::kErrorNameResolution;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return HTTPSocket::kErrorTimedOut;
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::InsecureRedirectError:
        return HTTPSocket::kErrorSecureConnection;
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
        return HTTPSocket::kErrorUnsupportedURL;
    default:
        return HTTPSocket::kErrorOther;
    }
}

} // namespace

bool HTTPSocket::IsWebURL(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

HTTPSocket::HTTPSocket(QObject *parent)
    : QObject(parent)
    , mManager(new QNetworkAccessManager(this))
{
    // endRequest deletes the replies itself; a reply deleted by the manager too would leave mReply
    // dangling.
    mManager->setAutoDeleteReplies(false);
    // A redirect is not followed: a 3xx answer reaches the handlers like any other, with its own
    // status and headers.
    mManager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    connect(mManager, &QNetworkAccessManager::authenticationRequired, this,
            &HTTPSocket::onAuthenticationRequired);
    // Proxy challenges are deliberately left unanswered: no proxy credentials are ever given.
    mTransferTimer.setSingleShot(true);
    connect(&mTransferTimer, &QTimer::timeout, this, [this] { finishWithError(kErrorTimedOut); });
}

HTTPSocket::~HTTPSocket()
{
    // Detaches and aborts a running reply without raising an event.
    endRequest();
}

void HTTPSocket::SetRequestHeader(const QString &name, const QString &value)
{
    const QByteArray key = name.toLatin1();
    for (qsizetype i = 0; i < mRequestHeaders.size(); ++i) {
        // A name already present keeps its place and its spelling and only gets the new value; an
        // empty value removes it.
        if (mRequestHeaders.at(i).first.compare(key, Qt::CaseInsensitive) == 0) {
            if (value.isEmpty())
                mRequestHeaders.removeAt(i);
            else
                mRequestHeaders[i].second = value.toUtf8();
            return;
        }
    }
    if (!value.isEmpty())
        mRequestHeaders.append({key, value.toUtf8()});
}

void HTTPSocket::ClearRequestHeaders()
{
    mRequestHeaders.clear();
}

void HTTPSocket::Get(const QString &url)
{
    start(url, Mode::Memory, {});
}

void HTTPSocket::Get(const QString &url, const QString &filePath)
{
    start(url, Mode::File, filePath);
}

void HTTPSocket::GetHeaders(const QString &url)
{
    start(url, Mode::Head, {});
}

void HTTPSocket::Disconnect()
{
    endRequest();
    // Makes callbacks still waiting from the old request, such as that of failLater, see a
    // different number and do nothing. No event is raised for a disconnect.
    ++mGeneration;
}

void HTTPSocket::Close()
{
    Disconnect();
}

bool HTTPSocket::IsConnected() const
{
    // mSent stays set after a request ends, so the reply has to be tested too.
    return mReply && mSent;
}

void HTTPSocket::start(const QString &url, Mode mode, const QString &filePath)
{
    // Must come before the state is reset, because it closes the old file and stops the old reply
    // from delivering into the new request.
    endRequest();
    ++mGeneration;
    mMode = mode;
    mBody.clear();
    mReceived = 0;
    mSent = false;
    mHeadersRaised = false;
    mRemoteAddress.clear();
    mFilePath = filePath;

    const QUrl target(url, QUrl::TolerantMode);
    if (!IsWebURL(target)) {
        failLater(kErrorUnsupportedURL);
        return;
    }
    if (mode == Mode::File) {
        mFile = std::make_unique<QFile>(filePath);
        // The target is emptied before the request goes out, so a transfer that fails later leaves
        // an empty or partial file.
        if (!mFile->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            mFile.reset();
            failLater(kErrorFile);
            return;
        }
    }

    QNetworkRequest request(target);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // The headers stay set for later requests until they are removed or cleared.
    for (const auto &header : std::as_const(mRequestHeaders))
        request.setRawHeader(header.first, header.second);

    mReply = mode == Mode::Head ? mManager->head(request) : mManager->get(request);
    connect(mReply, &QNetworkReply::requestSent, this, &HTTPSocket::onRequestSent);
    connect(mReply, &QNetworkReply::metaDataChanged, this, &HTTPSocket::onMetaDataChanged);
    connect(mReply, &QIODevice::readyRead, this, &HTTPSocket::onReadyRead);
    connect(mReply, &QNetworkReply::uploadProgress, this, &HTTPSocket::onUploadProgress);
    connect(mReply, &QNetworkReply::finished, this, &HTTPSocket::onFinished);
    resolveRemoteAddress(target.host());
    restartTransferTimer();
}

// A failure found before anything was sent still arrives as an event of the event loop, so a
// caller never meets it inside its own call.
void HTTPSocket::failLater(int code)
{
    mPendingFailure = true;
    const quint64 generation = mGeneration;
    QTimer::singleShot(0, this, [this, generation, code] {
        // Skips the event if the caller disconnected or began another request before the event
        // loop got here.
        if (generation != mGeneration || !mPendingFailure)
            return;
        mPendingFailure = false;
        if (PassEvent(Event::Error))
            Error(code);
    });
}

void HTTPSocket::finishWithError(int code)
{
    // Released first, so the Error handler can start a new request without having it torn down on
    // return.
    endRequest();
    ++mGeneration;
    if (PassEvent(Event::Error))
        Error(code);
}

void HTTPSocket::endRequest()
{
    mTransferTimer.stop();
    mPendingFailure = false;
    if (mLookupId >= 0) {
        QHostInfo::abortHostLookup(mLookupId);
        mLookupId = -1;
    }
    if (QNetworkReply *reply = mReply) {
        mReply = nullptr;
        // Disconnected before the abort, because abort emits finished at once and would lead back
        // into onFinished.
        disconnect(reply, nullptr, this, nullptr);
        if (!reply->isFinished())
            reply->abort();
        // Deletion is put off because this may be running inside one of the reply's own signals.
        reply->deleteLater();
    }
    if (mFile) {
        mFile->close();
        mFile.reset();
    }
}

void HTTPSocket::restartTransferTimer()
{
    // Restarted at each sign of activity, so the limit covers a silence, not the whole transfer;
    // zero or less switches it off.
    if (mTransferTimeoutMs > 0)
        mTransferTimer.start(mTransferTimeoutMs);
    else
        mTransferTimer.stop();
}

void HTTPSocket::resolveRemoteAddress(const QString &host)
{
    // A host given as a numeric address needs no lookup.
    const QHostAddress literal(host);
    if (!literal.isNull()) {
        mRemoteAddress = literal.toString();
        return;
    }
    const quint64 generation = mGeneration;
    // This lookup is separate from the transfer: the first address found need not be the one
    // connected to, and it may arrive after the answer or not at all.
    mLookupId = QHostInfo::lookupHost(host, this, [this, generation](const QHostInfo &info) {
        if (generation != mGeneration)
            return;
        mLookupId = -1;
        if (!info.addresses().isEmpty())
            mRemoteAddress = info.addresses().constFirst().toString();
    });
}

void HTTPSocket::onRequestSent()
{
    restartTransferTimer();
    if (mSent)
        return; // the same request repeated after an authentication challenge
    mSent = true;
    if (PassEvent(Event::Connected))
        Connected();
}

void HTTPSocket::onMetaDataChanged()
{
    restartTransferTimer();
    if (mHeadersRaised || !mReply)
        return;
    const QVariant status = mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without a status no HTTP answer has arrived yet, so a later signal or finishWithAnswer
    // raises the event.
    if (!status.isValid())
        return;
    // An authentication challenge that a handler will answer is not the answer yet.
    if (status.toInt() == 401 && !mReply->isFinished())
        return;
    // Set before the handler runs, so that further metadata signals cannot raise the event again.
    mHeadersRaised = true;
    const InternetHeaders headers(mReply->rawHeaderPairs());
    if (PassEvent(Event::HeadersReceived))
        HeadersReceived(headers, status.toInt());
}

void HTTPSocket::onReadyRead()
{
    if (!mReply)
        return;
    restartTransferTimer();
    const QByteArray data = mReply->readAll();
    if (data.isEmpty())
        return;
    mReceived += data.size();
    // A limit of 0 or less means no limit. The chunk that crosses it is already counted in
    // mReceived at this point.
    if (mMaxBodySize > 0 && mReceived > mMaxBodySize) {
        const bool answered = mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        if (mCutAtMaxBodySize && mMode == Mode::Memory && answered) {
            // Keeps only the part up to the limit: with a limit of 100, 80 bytes held and 50
            // arriving, mReceived is 130, the excess is 30 and 20 bytes are appended.
            mBody.append(data.first(data.size() - (mReceived - mMaxBodySize)));
            mReceived = mMaxBodySize;
            // The shortened body is delivered as a normal answer, and endRequest then aborts the
            // rest of the transfer.
            finishWithAnswer(mReply);
        } else {
            finishWithError(kErrorTooLarge);
        }
        return;
    }
    if (mMode == Mode::File) {
        // A short write counts as a failure too, since the file would lack part of the body.
        if (mFile->write(data) != data.size()) {
            finishWithError(kErrorFile);
            return;
        }
    } else {
        mBody.append(data);
    }
    const QVariant length = mReply->header(QNetworkRequest::ContentLengthHeader);
    // Raised last because the handler may end this request or start another; nothing after it
    // touches the state. The total is -1 when the answer gave no length.
    if (PassEvent(Event::ReceiveProgress))
        ReceiveProgress(mReceived, length.isValid() ? length.toLongLong() : -1, data);
}

void HTTPSocket::onUploadProgress(qint64 bytesSent, qint64 bytesTotal)
{
    if (bytesTotal <= 0 || !PassEvent(Event::SendProgress))
        return;
    const quint64 generation = mGeneration;
    // True from the handler asks to stop. The generation test keeps that from cutting off a new
    // request which the handler itself started.
    if (SendProgress(bytesSent, bytesTotal - bytesSent) && generation == mGeneration)
        Disconnect();
}

void HTTPSocket::onFinished()
{
    QNetworkReply *reply = mReply;
    if (!reply)
        return;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError failure = reply->error();
    // A 404 has a status and a status error, so it goes on as an answer. A connection lost halfway
    // through a 200 has a status too, but its error is one of transport and ends in Error.
    if (!status.isValid() || (failure != QNetworkReply::NoError && !isStatusError(failure))) {
        finishWithError(transportErrorCode(failure));
        return;
    }

    const quint64 generation = mGeneration;
    // Bytes may be left that no readyRead announced. Handling them can end the request, by the
    // size limit, a write error or the handler, and then the answer must not be raised as well.
    if (reply->bytesAvailable() > 0) {
        onReadyRead();
        if (generation != mGeneration)
            return;
    }
    finishWithAnswer(reply);
}

// Closes a request that got an answer. In Head mode no last event follows, as HeadersReceived has
// already told everything.
void HTTPSocket::finishWithAnswer(QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const quint64 generation = mGeneration;
    // Still unraised for a 401 that was held back as a possible challenge; now that the reply has
    // finished, it is passed on.
    if (!mHeadersRaised) {
        onMetaDataChanged();
        if (generation != mGeneration)
            return;
    }

    // Take everything out before raising the last event: its handler may start the next request.
    const InternetHeaders headers(reply->rawHeaderPairs());
    const QString url = reply->url().toString();
    const Mode mode = mMode;
    const QByteArray body = std::exchange(mBody, {});
    if (mFile)
        mFile->flush();
    endRequest();
    // Raised before the last event, so callbacks left from this request stay silent even if the
    // handler starts nothing new.
    ++mGeneration;

    if (mode == Mode::Memory && PassEvent(Event::PageReceived))
        PageReceived(url, status.toInt(), headers, body);
    else if (mode == Mode::File && PassEvent(Event::DownloadComplete))
        DownloadComplete(url, status.toInt(), headers, mFilePath);
}

void HTTPSocket::onAuthenticationRequired(QNetworkReply *reply, QAuthenticator *authenticator)
{
    // A challenge for a reply that is no longer the current one is ignored.
    if (reply != mReply || !PassEvent(Event::AuthenticationRequired))
        return;
    QString name;
    QString password;
    const InternetHeaders headers(reply->rawHeaderPairs());
    // On false the authenticator stays untouched, so Qt gives up and the 401 itself becomes the
    // answer.
    if (AuthenticationRequired(headers, authenticator->realm(), name, password)) {
        authenticator->setUser(name);
        authenticator->setPassword(password);
    }
}

// ---------------------------------------------------------------------------------------------
// Default event handlers: tell whoever connected.

void HTTPSocket::Connected()
{
    emit connected();
}

void HTTPSocket::Error(int code)
{
    emit error(code);
}

void HTTPSocket::HeadersReceived(const InternetHeaders &headers, int httpStatus)
{
    emit headersReceived(headers, httpStatus);
}

void HTTPSocket::PageReceived(const QString &url, int httpStatus, const InternetHeaders &headers,
                              const QByteArray &content)
{
    emit pageReceived(url, httpStatus, headers, content);
}

void HTTPSocket::DownloadComplete(const QString &url, int httpStatus, const InternetHeaders &headers,
                                  const QString &filePath)
{
    emit downloadComplete(url, httpStatus, headers, filePath);
}

void HTTPSocket::ReceiveProgress(qint64 bytesReceived, qint64 totalBytes, const QByteArray &newData)
{
    emit receiveProgress(bytesReceived, totalBytes, newData);
}

// Declines by default, so no credentials are sent unless a subclass supplies them.
bool HTTPSocket::AuthenticationRequired(const InternetHeaders &, const QString &, QString &, QString &)
{
    return false;
}

// Returning false lets the transfer go on.
bool HTTPSocket::SendProgress(qint64, qint64)
{
    return false;
}
