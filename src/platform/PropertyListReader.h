#pragma once

#include "platform/CFSystem.h"

#include <QByteArray>
#include <QString>

// Reads a property list, XML or binary ("bplist00"), into Core Foundation objects with
// immutable containers. The bytes come from outside: the XML is read without its DTD and without
// entities, every offset, count and reference of the binary form is checked before it is used,
// and anything malformed answers 0 with the reason; nothing is read outside the bytes.
namespace PropertyListReader {

// Arrays and dictionaries nest at most this deep.
constexpr int kMaxDepth = 512;

// The root object, a new reference the caller owns; 0 with the reason in error when the bytes
// hold no property list.
CFTypeRef Read(const QByteArray &bytes, QString &error);

} // namespace PropertyListReader
