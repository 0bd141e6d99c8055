#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

// Certificates for https tests on 127.0.0.1, made with the openssl command at test time, so no
// key is kept in the repository.
namespace TestTls {

struct Identity {
    QSslCertificate certificate;
    QSslKey key;
    bool isNull() const { return certificate.isNull() || key.isNull(); }
};

// A fresh self-signed certificate for 127.0.0.1 with its key; null when openssl failed.
Identity MakeIdentity();
// The server side of LoopbackHttpServer for that identity.
QSslConfiguration ServerConfiguration(const Identity &identity);
// From now on this process's https clients trust that certificate and no other.
void TrustOnly(const QSslCertificate &certificate);

} // namespace TestTls
