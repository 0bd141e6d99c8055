#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The checksum that the toolbar page-rank service expects in its "ch" parameter. The service
// checks it, so the algorithm and its constants are fixed.
namespace URLHashing {

// Multiplicative hash of the bytes of text, modulo 2^32 throughout.
quint32 StrToNum(const QByteArray &text, double start, double factor);
// The 32-bit number of a URL (its UTF-8 bytes).
quint32 HashURL(const QString &url);
// The checksum text: "7", a check digit, then the hash in decimal.
QString CheckHash(quint32 hash);

} // namespace URLHashing
