/*
 * Serves scripted HTTP answers from the event loop of the thread that owns the server. A new
 * socket gets a buffer in mPending, onReadyRead() adds to it until the head and body are complete,
 * and the request is then recorded, announced by signal, matched to a handler and answered. An
 * entry in mPending means the request on that socket has not been taken yet. The file also holds a
 * listener that leaves clients stuck while connecting, and a host name that cannot be resolved.
 */
#include "LoopbackHttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QStringList>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr qsizetype kMaxRequestHead = 64 * 1024;
constexpr qsizetype kMaxRequestBody = 16 * 1024 * 1024;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

// Header names compare without regard to case, and the first match wins. A missing header gives an
// empty array, the same as a header with an empty value.
QByteArray LoopbackHttpServer::Request::header(const QByteArray &name) const
{
    for (const auto &pair : headers) {
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0)
            return pair.second;
    }
    return {};
}

LoopbackHttpServer::LoopbackHttpServer(QObject *parent)
    : QObject(parent)
    , mServer(std::make_unique<QTcpServer>())
{
    connect(mServer.get(), &QTcpServer::newConnection, this, &LoopbackHttpServer::onNewConnection);
    // Port 0 lets the system pick a free port, so several servers can run side by side; port() and
    // baseUrl() report the one chosen.
    mServer->listen(QHostAddress::LocalHost, 0);
    mFallback = [](const Request &) { return Response{404, {}, {}}; };
}

LoopbackHttpServer::LoopbackHttpServer(const QSslConfiguration &tls, QObject *parent)
    : QObject(parent)
    , mTls(true)
{
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(tls);
    // A connection joins the queue only once its handshake has succeeded.
    connect(server.get(), &QTcpServer::pendingConnectionAvailable, this, &LoopbackHttpServer::onNewConnection);
    mServer = std::move(server);
    mServer->listen(QHostAddress::LocalHost, 0);
    mFallback = [](const Request &) { return Response{404, {}, {}}; };
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    mServer->close();
}

QString LoopbackHttpServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(mTls ? QStringLiteral("https") : QStringLiteral("http")).arg(port());
}

QString LoopbackHttpServer::url(const QString &pathAndQuery) const
{
    return baseUrl() + pathAndQuery;
}

void LoopbackHttpServer::route(const QString &target, const Response &response)
{
    mRoutes.insert(target, [response](const Request &) { return response; });
}

void LoopbackHttpServer::route(const QString &target, const Handler &handler)
{
    mRoutes.insert(target, handler);
}

void LoopbackHttpServer::setFallback(const Handler &handler)
{
    mFallback = handler;
}

void LoopbackHttpServer::clearRoutes()
{
    mRoutes.clear();
}

QStringList LoopbackHttpServer::requestedTargets() const
{
    QStringList targets;
    for (const Request &request : mRequests)
        targets << QString::fromLatin1(request.target);
    return targets;
}

LoopbackHttpServer::Response LoopbackHttpServer::redirect(int status, const QByteArray &location)
{
    Response response;
    response.status = status;
    response.headers.append({"Location", location});
    return response;
}

void LoopbackHttpServer::onNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is drained until it
    // returns null.
    while (QTcpSocket *socket = mServer->nextPendingConnection()) {
        socket->setParent(this);
        mPending.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            mPending.remove(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackHttpServer::onReadyRead(QTcpSocket *socket)
{
    auto pending = mPending.find(socket);
    if (pending == mPending.end())
        return; // answered already; anything more is ignored
    pending->append(socket->readAll());
    // Not a request line (a TLS handshake, say): hang up as a plain HTTP server would.
    if (!pending->isEmpty() && (uchar(pending->at(0)) < 0x20 || uchar(pending->at(0)) >= 0x7f)) {
        // The entry is erased before abort(), because abort() emits disconnected and that handler
        // removes from mPending too, which would leave this iterator dangling.
        mPending.erase(pending);
        socket->abort();
        return;
    }
    // A head can arrive in several pieces. Until its blank line is there, the bytes stay in the
    // buffer and the next readyRead tries again.
    const qsizetype end = pending->indexOf("\r\n\r\n");
    if (end < 0) {
        if (pending->size() > kMaxRequestHead)
            socket->abort();
        return;
    }

    // Splitting at the line feed leaves a carriage return on each line, which trimmed() takes off.
    // "GET /feed?x=1 HTTP/1.1" gives the method GET, the target /feed?x=1, the path /feed and the
    // query x=1.
    const QList<QByteArray> lines = pending->left(end).split('\n');
    Request request;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    const qsizetype question = request.target.indexOf('?');
    request.path = question < 0 ? request.target : request.target.left(question);
    request.query = question < 0 ? QByteArray() : request.target.mid(question + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    // Without a Content-Length the header is empty and converts to 0, so the request counts as
    // complete right after its head.
    const qsizetype bodyLength = request.header("Content-Length").toLongLong();
    if (bodyLength > kMaxRequestBody) {
        mPending.erase(pending);
        socket->abort();
        return;
    }
    // The 4 is the length of the blank-line marker. With the marker at offset 100 and a
    // Content-Length of 20, the body starts at 104 and the buffer must hold 124 bytes.
    if (pending->size() - (end + 4) < bodyLength)
        return; // the body is still on its way
    request.body = pending->mid(end + 4, bodyLength);
    // From here on, further bytes on this socket are ignored at the top of this function, also
    // while a delayed answer is pending.
    mPending.erase(pending);
    mRequests.append(request);
    // The signal goes out before the handler is looked up, so a directly connected slot can still
    // change the route for this very request.
    emit requestReceived(request);

    const Response response = responseFor(request);
    if (response.neverAnswer)
        return;
    if (response.closeAtOnce) {
        socket->abort();
        return;
    }
    if (response.delayMs > 0) {
        // The client may hang up during the delay, and the disconnected handler then deletes the
        // socket. The guard turns null in that case and no answer is written.
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(response.delayMs, this, [this, guard, request, response] {
            if (guard)
                answer(guard, request, response);
        });
        return;
    }
    answer(socket, request, response);
}

LoopbackHttpServer::Response LoopbackHttpServer::responseFor(const Request &request) const
{
    // The exact target goes first, so with routes for both /feed?x=1 and /feed, a request for
    // /feed?x=2 gets the second one.
    if (const auto exact = mRoutes.constFind(QString::fromLatin1(request.target)); exact != mRoutes.cend())
        return (*exact)(request);
    if (const auto byPath = mRoutes.constFind(QString::fromLatin1(request.path)); byPath != mRoutes.cend())
        return (*byPath)(request);
    return mFallback(request);
}

void LoopbackHttpServer::answer(QTcpSocket *socket, const Request &request, const Response &response)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' '
                     + reasonPhrase(response.status) + "\r\n";
    for (const auto &header : response.headers)
        out += header.first + ": " + header.second + "\r\n";
    // A HEAD answer still announces the size of the body it leaves out.
    if (!response.omitContentLength)
        out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    if (request.method != "HEAD")
        out += response.body;
    socket->write(out);
    // The socket closes only after the bytes queued by write() have gone out; abort() would
    // discard them.
    socket->disconnectFromHost();
}

// ---------------------------------------------------------------------------------------------

StalledListener::StalledListener()
{
    // SOCK_CLOEXEC keeps the descriptor out of programs that this process starts.
    mListenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (mListenFd < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in the address is still 0, so bind() picks a free one, and getsockname() writes it
    // back for mPort and for the connects below.
    if (::bind(mListenFd, reinterpret_cast<sockaddr *>(&address), length) != 0
        || ::listen(mListenFd, 0) != 0
        || ::getsockname(mListenFd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(mListenFd);
        mListenFd = -1;
        return;
    }
    mPort = ntohs(address.sin_port);
    // Fill the accept queue; nothing ever accepts, so later attempts are dropped unanswered.
    for (int i = 0; i < 3; ++i) {
        // Non-blocking, because a connect that finds the queue full would otherwise hang this
        // constructor. The descriptors stay open until destruction so that they go on holding
        // their places.
        const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (filler < 0)
            continue;
        ::connect(filler, reinterpret_cast<sockaddr *>(&address), sizeof address);
        mFillers << filler;
    }
}

StalledListener::~StalledListener()
{
    for (int filler : std::as_const(mFillers))
        ::close(filler);
    if (mListenFd >= 0)
        ::close(mListenFd);
}

QString StalledListener::url(const QString &pathAndQuery) const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(mPort) + pathAndQuery;
}

QString UnresolvableHost()
{
    // Five labels of 60 letters: each label is as DNS allows, the whole is longer than a name may
    // be, so the query cannot even be written.
    QStringList labels(5, QString(60, QLatin1Char('n')));
    // The result is 300 letters, 5 dots and the 7 letters of "invalid", 312 characters in all.
    labels << QStringLiteral("invalid");
    return labels.join(QLatin1Char('.'));
}

QString UnresolvableUrl(const QString &pathAndQuery)
{
    return QStringLiteral("http://") + UnresolvableHost() + pathAndQuery;
}
