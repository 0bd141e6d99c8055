#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QSslConfiguration>
#include <QTcpServer>

#include <functional>
#include <memory>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for tests that talk to outside services. Answers are
// scripted per path; every request is recorded in arrival order. Each answer closes its
// connection, so every request is a new connection.
//
//     LoopbackHttpServer server;
//     server.route("/feed", {200, {{"Content-Type", "text/xml"}}, "<a/>"});
//     socket.Get(server.url("/feed?x=1"));
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    struct Response {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        int delayMs = 0;            // wait this long before answering
        bool neverAnswer = false;   // keep the connection open and say nothing
        bool closeAtOnce = false;   // close the connection without a word
        bool omitContentLength = false; // end the body by closing the connection
    };

    struct Request {
        QByteArray method;
        QByteArray target;  // path and query as sent
        QByteArray path;    // path only, percent-encoding kept
        QByteArray query;   // after "?", percent-encoding kept
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;    // as long as its Content-Length says
        QByteArray header(const QByteArray &name) const;
    };

    using Handler = std::function<Response(const Request &)>;

    explicit LoopbackHttpServer(QObject *parent = nullptr);
    // An https server with that certificate and key.
    explicit LoopbackHttpServer(const QSslConfiguration &tls, QObject *parent = nullptr);
    ~LoopbackHttpServer() override;

    quint16 port() const { return mServer->serverPort(); }
    // "http://127.0.0.1:<port>", or "https://..." for a TLS server
    QString baseUrl() const;
    // baseUrl() followed by pathAndQuery ("/x?y=1").
    QString url(const QString &pathAndQuery) const;

    // Answers requests whose target (path and query) equals `target` exactly, or, when no target
    // matches, whose path equals it.
    void route(const QString &target, const Response &response);
    void route(const QString &target, const Handler &handler);
    // The answer for anything not routed (404 with an empty body until set).
    void setFallback(const Handler &handler);
    void clearRoutes();

    const QList<Request> &requests() const { return mRequests; }
    QStringList requestedTargets() const;
    void clearRequests() { mRequests.clear(); }

    static Response redirect(int status, const QByteArray &location);

signals:
    void requestReceived(const LoopbackHttpServer::Request &request);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Request &request, const Response &response);
    Response responseFor(const Request &request) const;

    std::unique_ptr<QTcpServer> mServer;
    bool mTls = false;
    QHash<QString, Handler> mRoutes;
    Handler mFallback;
    QHash<QTcpSocket *, QByteArray> mPending;
    QList<Request> mRequests;
};

// A listening socket on 127.0.0.1 that never completes a connection: its accept queue is full,
// so the kernel drops further connection attempts and a client stays connecting until it gives
// up. For connect time-outs.
class StalledListener {
public:
    StalledListener();
    ~StalledListener();
    StalledListener(const StalledListener &) = delete;
    StalledListener &operator=(const StalledListener &) = delete;

    bool isValid() const { return mListenFd >= 0; }
    quint16 port() const { return mPort; }
    QString url(const QString &pathAndQuery) const;

private:
    int mListenFd = -1;
    QList<int> mFillers;
    quint16 mPort = 0;
};

// A host name that does not resolve, and fails at once without a network: it is longer than a DNS
// name may be (over 255 octets), so the system's resolver and the web engine's refuse it before
// sending a query, as they refuse a name no server knows. A web address takes it as a host.
QString UnresolvableHost();
// "http://", that host and pathAndQuery.
QString UnresolvableUrl(const QString &pathAndQuery = {});
