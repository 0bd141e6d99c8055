/*
 * Asks a whois server directly over TCP. getInfo clears the last result, picks the server and
 * connects; Connected sends the query and DataAvailable gathers the answer. The server closing the
 * connection, an error, the time-out and a name with nothing to ask all end in Complete, which
 * reads the fields and calls HandleDone. IsRunning guards against finishing twice, and mLookup
 * tells a delayed ending which look-up it belongs to.
 */
#include "whois/Whois.h"

#include "platform/Basic.h"
#include "prefs/Preferences.h"
#include "whois/DomainQuery.h"
#include "whois/WhoisSettings.h"
#include "whois/WhoisAnswerReader.h"
#include "whois/mURLs.h"

#include <QTcpSocket>

Whois::Whois(QObject *parent)
    : QObject(parent)
    , RulesFolder(DomainQuery::DefaultRulesFolder())
{
    Preferences &settings = Preferences::instance();
    Port = quint16(settings.Value(WhoisSettings::kPort));
    ServerOverride = settings.Value(WhoisSettings::kServer);
    TimeoutMs = settings.Value(WhoisSettings::kServerTimeout);
    mTimeout.setSingleShot(true);
    connect(&mTimeout, &QTimer::timeout, this, &Whois::Complete);
}

Whois::~Whois()
{
    if (mSocket)
        mSocket->disconnect(this);
}

QString Whois::getTLD()
{
    // Worked out once per look-up; getInfo must clear it whenever `domain` changes, or the old
    // ending would stay.
    if (cTLD.isEmpty())
        cTLD = whoisServer.EndingOf(domain);
    return cTLD;
}

QString Whois::getDomain() const
{
    return Basic::NthField(domain, QStringLiteral("."), 1);
}

void Whois::getInfo(const QString &domainName)
{
    IsRunning = true;
    whoisResult.clear();
    mReceived.clear();
    Owner.clear();
    Registrar.clear();
    ReferralUrl.clear();
    CreationDate = QDate();
    ExpiredDate = QDate();
    nameServers.clear();
    // Only a host name ever reaches the server: a line end in the name would add a query.
    domain = DomainQuery::NormalisedName(domainName);
    cTLD.clear();

    // A look-up still under way is dropped without a HandleDone of its own.
    if (mSocket) {
        mSocket->disconnect(this);
        mSocket->abort();
        mSocket->deleteLater();
        mSocket = nullptr;
    }
    const quint64 lookup = ++mLookup;
    const QString host = ServerOverride.isEmpty() ? getWhoisServer(getTLD()) : ServerOverride;
    if (domain.isEmpty() || getTLD().isEmpty() || host.isEmpty()) {
        // Nothing to ask: the look-up still ends through the event loop, never inside this call.
        QTimer::singleShot(0, this, [this, lookup] {
            // A newer getInfo or a Stop has raised mLookup by then, so an outdated ending does
            // nothing.
            if (lookup == mLookup && IsRunning)
                Complete();
        });
        return;
    }
    mSocket = new QTcpSocket(this);
    connect(mSocket, &QTcpSocket::connected, this, &Whois::Connected);
    connect(mSocket, &QTcpSocket::readyRead, this, &Whois::DataAvailable);
    // The server closing the connection also arrives as an error, and that is the normal end of an
    // answer.
    connect(mSocket, &QTcpSocket::errorOccurred, this, &Whois::Complete);
    mTimeout.start(TimeoutMs);
    mSocket->connectToHost(host, Port);
}

void Whois::Connected()
{
    // One line ended by CR LF is the whole query: "example.com", or "-T dn example.de" for the
    // ending "de".
    QByteArray line = domain.toUtf8();
    if (getTLD() == QLatin1String("de"))
        line.prepend("-T dn ");
    mSocket->write(line + "\r\n");
}

void Whois::DataAvailable()
{
    const QByteArray chunk = mSocket->readAll();
    mReceived.append(chunk.left(kMaxAnswerBytes - mReceived.size()));
    // Decoded from all bytes so far, so a character split between two chunks still comes out
    // whole.
    whoisResult = QString::fromUtf8(mReceived);
    if (mReceived.size() >= kMaxAnswerBytes)
        Complete();
}

void Whois::Stop()
{
    if (!IsRunning)
        return;
    IsRunning = false;
    mTimeout.stop();
    ++mLookup;
    if (mSocket) {
        mSocket->disconnect(this);
        mSocket->abort();
        mSocket->deleteLater();
        mSocket = nullptr;
    }
}

void Whois::Complete()
{
    if (!IsRunning)
        return;
    mTimeout.stop();
    if (mSocket) {
        if (mSocket->bytesAvailable() > 0)
            DataAvailable();
        mSocket->disconnect(this);
        mSocket->abort();
        mSocket->deleteLater();
        mSocket = nullptr;
    }
    whoisResult = Basic::ReplaceLineEndings(QString::fromUtf8(mReceived), QStringLiteral("\r"));
    const QString marker = getNotFoundStr(getTLD());
    // An ending without a marker never counts as available.
    isAvailable = !marker.isEmpty() && whoisResult.contains(marker, Qt::CaseInsensitive);

    if (!getTLD().isEmpty()) {
        WhoisAnswerReader reader;
        reader.GetDetailsForEnding(whoisResult, domain, getTLD(), RulesFolder);
        reader.CopyFieldsTo(*this);
    }
    // Cleared before HandleDone: BatchWhois starts its next look-up from there and would stop
    // serving its queue if this still read true.
    IsRunning = false;
    HandleDone();
}
