/*
 * Runs the openssl command in a temporary folder, loads the resulting key and certificate into
 * memory and builds TLS configurations from them. The server side presents the identity, while the
 * client side replaces the trusted certificates of the process-wide default, so a connection
 * succeeds when both were given the same certificate.
 */
#include "TestTls.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace TestTls {

namespace {
constexpr int kOpensslTimeoutMs = 30000;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

Identity MakeIdentity()
{
    // The key files go with this folder on return; the identity keeps what was read from them.
    QTemporaryDir folder;
    if (!folder.isValid())
        return Identity();
    const QString key = folder.filePath(QStringLiteral("key.pem"));
    const QString certificate = folder.filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    // -nodes leaves the key without a passphrase, so QSslKey can read it. The address stands in
    // subjectAltName as an IP entry, which host checks compare for a numeric address.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate, QStringLiteral("-days"),
                   QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
    // waitForFinished is also false when openssl could not be started.
    if (!openssl.waitForFinished(kOpensslTimeoutMs) || openssl.exitStatus() != QProcess::NormalExit
        || openssl.exitCode() != 0)
        return Identity();
    Identity identity;
    identity.certificate = QSslCertificate(readAll(certificate), QSsl::Pem);
    identity.key = QSslKey(readAll(key), QSsl::Ec, QSsl::Pem);
    return identity;
}

QSslConfiguration ServerConfiguration(const Identity &identity)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(identity.certificate);
    configuration.setPrivateKey(identity.key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

void TrustOnly(const QSslCertificate &certificate)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates({certificate});
    QSslConfiguration::setDefaultConfiguration(configuration);
}

} // namespace TestTls
