#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QNetworkReply>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <memory>

class QFile;
class QNetworkAccessManager;
class QAuthenticator;

// The header lines of an HTTP answer, read by header name (letter case ignored).
class InternetHeaders {
public:
    using Pair = QPair<QByteArray, QByteArray>;

    InternetHeaders() = default;
    explicit InternetHeaders(const QList<Pair> &pairs) : mPairs(pairs) {}

    // The value of the first header of that name, or an empty text when there is none.
    QString Value(const QString &name) const;
    int Count() const { return int(mPairs.size()); }
    QString Name(int index) const;
    QString ValueAt(int index) const;
    const QList<Pair> &pairs() const { return mPairs; }

private:
    QList<Pair> mPairs;
};
Q_DECLARE_METATYPE(InternetHeaders)

// An asynchronous HTTP client that sends one request at a time and reports what happens as
// events on the main event loop. Every answer that carries an HTTP status is an answer, whatever
// the status (redirects are not followed: the owner decides); only failures of the transport
// raise Error, with a code from the table below. A request is refused unless its URL is http or
// https; https certificates are always verified.
//
// Events are protected virtual methods named after the event. The defaults emit the signal of the
// same name in lower camel case, so an owner can either subclass or connect. Events that answer a
// value (AuthenticationRequired, SendProgress) answer False by default.
class HTTPSocket : public QObject {
    Q_OBJECT
public:
    // Error codes of transport failures.
    enum ErrorCode {
        kErrorOther = 100,            // any other failure of the transport
        kErrorLostConnection = 102,   // refused, reset, or closed before the answer was complete
        kErrorNameResolution = 103,   // the host name could not be resolved
        kErrorUnsupportedURL = 107,   // not an http or https URL, or not a valid URL
        kErrorTooLarge = 108,         // the answer's body is larger than MaxBodySize
        kErrorSecureConnection = 109, // the TLS handshake or the certificate check failed
        kErrorTimedOut = 110,         // nothing arrived within TransferTimeout
        kErrorFile = 111,             // the download file could not be written
    };

    static constexpr int kDefaultTransferTimeoutMs = 30000;

    explicit HTTPSocket(QObject *parent = nullptr);
    ~HTTPSocket() override;

    // Whether a request to the URL is sent: a valid http or https URL with a host. Any other
    // fails with kErrorUnsupportedURL before anything is sent.
    static bool IsWebURL(const QUrl &url);

    // Request headers sent with every request from now on; an empty value removes the header.
    void SetRequestHeader(const QString &name, const QString &value);
    void ClearRequestHeaders();

    // GET into memory: ends in PageReceived. Starting a request ends the one under way without
    // an event.
    void Get(const QString &url);
    // GET into a file (created or replaced): ends in DownloadComplete.
    void Get(const QString &url, const QString &filePath);
    // HEAD: ends in HeadersReceived.
    void GetHeaders(const QString &url);

    // Ends the request under way; no event is raised for it any more.
    void Disconnect();
    void Close();
    // A request has reached its server and has not ended yet.
    bool IsConnected() const;
    // A request is under way (connecting or connected).
    bool IsBusy() const { return mReply != nullptr || mPendingFailure; }

    // The address the current (or last) request's host resolved to, as text; empty while it is
    // not known.
    QString RemoteAddress() const { return mRemoteAddress; }

    // Milliseconds without any data before a request fails with kErrorTimedOut; 0 or less: none.
    int TransferTimeout() const { return mTransferTimeoutMs; }
    void SetTransferTimeout(int milliseconds) { mTransferTimeoutMs = milliseconds; }
    // Largest body accepted, in bytes; 0: no limit.
    qint64 MaxBodySize() const { return mMaxBodySize; }
    void SetMaxBodySize(qint64 bytes) { mMaxBodySize = bytes; }
    // True: a GET into memory whose body grows past MaxBodySize ends there, as an answer with the
    // body's first MaxBodySize bytes, its status and headers, rather than failing with
    // kErrorTooLarge. For answers whose beginning is worth reading on its own.
    bool CutsAtMaxBodySize() const { return mCutAtMaxBodySize; }
    void SetCutAtMaxBodySize(bool cut) { mCutAtMaxBodySize = cut; }

signals:
    void connected();
    void error(int code);
    void headersReceived(const InternetHeaders &headers, int httpStatus);
    void pageReceived(const QString &url, int httpStatus, const InternetHeaders &headers,
                      const QByteArray &content);
    void downloadComplete(const QString &url, int httpStatus, const InternetHeaders &headers,
                          const QString &filePath);
    void receiveProgress(qint64 bytesReceived, qint64 totalBytes, const QByteArray &newData);

protected:
    virtual void Connected();
    virtual void Error(int code);
    virtual void HeadersReceived(const InternetHeaders &headers, int httpStatus);
    virtual void PageReceived(const QString &url, int httpStatus, const InternetHeaders &headers,
                              const QByteArray &content);
    virtual void DownloadComplete(const QString &url, int httpStatus,
                                  const InternetHeaders &headers, const QString &filePath);
    virtual void ReceiveProgress(qint64 bytesReceived, qint64 totalBytes, const QByteArray &newData);
    // True: answer the server's challenge with `name` and `password` and repeat the request.
    virtual bool AuthenticationRequired(const InternetHeaders &headers, const QString &realm,
                                        QString &name, QString &password);
    // True: stop sending the rest of the request.
    virtual bool SendProgress(qint64 bytesSent, qint64 bytesLeft);

    enum class Event { Connected, Error, HeadersReceived, PageReceived, DownloadComplete,
                       ReceiveProgress, AuthenticationRequired, SendProgress };
    // Asked before each event is raised; False drops it (and answers False where an answer is
    // due). Subclasses that fall silent, or that act before an event, override it.
    virtual bool PassEvent(Event event) { return true; }

private:
    enum class Mode { Memory, File, Head };
    void start(const QString &url, Mode mode, const QString &filePath);
    void failLater(int code);
    void finishWithError(int code);
    // Ends the request with the answer as received so far.
    void finishWithAnswer(QNetworkReply *reply);
    void endRequest();
    void restartTransferTimer();
    void resolveRemoteAddress(const QString &host);

    void onRequestSent();
    void onMetaDataChanged();
    void onReadyRead();
    void onUploadProgress(qint64 bytesSent, qint64 bytesTotal);
    void onFinished();
    void onAuthenticationRequired(QNetworkReply *reply, QAuthenticator *authenticator);

    QNetworkAccessManager *mManager = nullptr;
    QPointer<QNetworkReply> mReply;
    QList<QPair<QByteArray, QByteArray>> mRequestHeaders;
    Mode mMode = Mode::Memory;
    std::unique_ptr<QFile> mFile;
    QString mFilePath;
    QByteArray mBody;
    qint64 mReceived = 0;
    bool mSent = false;
    bool mHeadersRaised = false;
    bool mPendingFailure = false;
    quint64 mGeneration = 0;
    int mLookupId = -1;
    QString mRemoteAddress;
    int mTransferTimeoutMs = kDefaultTransferTimeoutMs;
    qint64 mMaxBodySize = 0;
    bool mCutAtMaxBodySize = false;
    QTimer mTransferTimer;
};
