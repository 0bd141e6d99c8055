#pragma once

#include <QByteArray>
#include <QString>

// The Ed25519 signature that makes a downloaded update installable. The publisher signs a short
// statement that names the archive's bytes (their SHA-512), the archive's published file name and
// the version it holds, so that neither a changed file nor a genuine archive offered under
// another name or version passes. The signature travels beside the archive, at the archive's
// address followed by ".sig", as base64 text.
//
// The public key is fixed when the program is built (SITEMARQ_UPDATE_PUBLIC_KEY, 64 hexadecimal
// digits); a program built without one installs no update by itself.
namespace UpdateSignature {

enum class Result {
    Valid,
    NoKey,      // the program has no key to check with
    Malformed,  // the signature text is not base64 of 64 bytes
    Mismatch,   // the signature does not fit the file, its name and its version
    Unreadable, // the file cannot be read
};

// A signature text is never longer than this.
constexpr qint64 kMaxSignatureText = 4096;

bool HasKey();

// "Sitemarq update\nname: <name>\nversion: <version>\nsha512: <hex digest>\n", the bytes that
// are signed; the version is lower-cased, as the version check reads it.
QByteArray Statement(const QString &publishedName, const QString &version, const QByteArray &sha512);

Result Verify(const QString &filePath, const QString &publishedName, const QString &version,
              const QByteArray &signatureText);

// Tests check with a key of their own: the 32 bytes of an Ed25519 public key; empty returns to
// the key the program was built with.
void SetPublicKeyForTesting(const QByteArray &rawKey);

} // namespace UpdateSignature
