/*
 * Checks a downloaded file against a detached Ed25519 signature. Verify takes the key from
 * publicKey, decodes the signature text, hashes the file and has OpenSSL compare the signature
 * with the text that Statement builds from name, version and hash. The test key and the first
 * reading of the built-in key share one mutex.
 */
#include "update/UpdateSignature.h"

#include "app/SystemLog.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMutex>

#include <openssl/evp.h>

#include <memory>
#include <optional>

#ifndef SITEMARQ_UPDATE_PUBLIC_KEY
#define SITEMARQ_UPDATE_PUBLIC_KEY ""
#endif

namespace UpdateSignature {

namespace {

constexpr int kKeyLength = 32;
constexpr int kSignatureLength = 64;
constexpr qint64 kReadChunk = 1 << 20;

QMutex gKeyMutex;
QByteArray gTestKey;

QByteArray builtInKey()
{
    const QByteArray hex = QByteArrayLiteral(SITEMARQ_UPDATE_PUBLIC_KEY).trimmed();
    if (hex.isEmpty())
        return {};
    // fromHex skips characters that are not hexadecimal digits, so the length alone proves little.
    // Turning the key back into text and comparing catches a stray character among 64 good digits.
    const QByteArray key = QByteArray::fromHex(hex);
    if (key.size() != kKeyLength || key.toHex() != hex.toLower()) {
        SystemLog::Write(QStringLiteral("Software update: the built-in public key is not 64 hexadecimal digits"));
        return {};
    }
    return key;
}

QByteArray publicKey()
{
    QMutexLocker lock(&gKeyMutex);
    if (!gTestKey.isEmpty())
        return gTestKey;
    // Read once, at the first call without a test key, so a malformed key is logged a single time.
    static const QByteArray key = builtInKey();
    return key;
}

std::optional<QByteArray> fileDigest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha512);
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(kReadChunk);
        // An empty chunk alone is no failure; only together with a file error is the digest given
        // up, so a partly read file never yields one.
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError)
            return std::nullopt;
        hash.addData(chunk);
    }
    return hash.result();
}

bool verifyEd25519(const QByteArray &key, const QByteArray &signature, const QByteArray &message)
{
    using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
    using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
    const Key pkey(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                               reinterpret_cast<const unsigned char *>(key.constData()),
                                               size_t(key.size())),
                   &EVP_PKEY_free);
    const Context context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 does its own hashing, so no digest is named here and the whole message goes through
    // a single EVP_DigestVerify call.
    if (!pkey || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                            size_t(signature.size()), reinterpret_cast<const unsigned char *>(message.constData()),
                            size_t(message.size()))
           == 1;
}

} // namespace

bool HasKey()
{
    return !publicKey().isEmpty();
}

// The signature covers these exact bytes: changing a space, a line break or the order makes every
// signature issued so far fail.
QByteArray Statement(const QString &publishedName, const QString &version, const QByteArray &sha512)
{
    return QByteArrayLiteral("Sitemarq update\nname: ") + publishedName.toUtf8() + QByteArrayLiteral("\nversion: ")
           + version.toLower().toUtf8() + QByteArrayLiteral("\nsha512: ") + sha512.toHex() + '\n';
}

Result Verify(const QString &filePath, const QString &publishedName, const QString &version,
              const QByteArray &signatureText)
{
    const QByteArray key = publicKey();
    if (key.isEmpty())
        return Result::NoKey;
    // Surrounding white space such as a final line break is allowed, but a foreign character
    // inside is an error. The cheap checks of key and signature come before the whole file is
    // read.
    const auto decoded = QByteArray::fromBase64Encoding(signatureText.trimmed(),
                                                         QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != kSignatureLength)
        return Result::Malformed;
    const std::optional<QByteArray> digest = fileDigest(filePath);
    if (!digest)
        return Result::Unreadable;
    return verifyEd25519(key, decoded.decoded, Statement(publishedName, version, *digest)) ? Result::Valid
                                                                                          : Result::Mismatch;
}

void SetPublicKeyForTesting(const QByteArray &rawKey)
{
    QMutexLocker lock(&gKeyMutex);
    gTestKey = rawKey;
}

} // namespace UpdateSignature
