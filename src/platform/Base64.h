#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Base64 decoding for the large pictures the library stores as text. It gives exactly what
// QByteArray::fromBase64 gives (characters outside the alphabet, line ends and "=" are passed
// over), several times faster, since a whole library of thumbnails is decoded as it is read.
namespace Base64 {

QByteArray Decode(QByteArrayView text);

} // namespace Base64
