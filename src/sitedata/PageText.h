#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Turns the bytes of a downloaded page into text.
namespace PageText {

// The bytes read in the named internet character set ("iso-8859-1", "Shift_JIS", ...), through
// Qt's own decoders or iconv; nothing when the name is not a character set either knows.
std::optional<QString> Decode(const QByteArray &bytes, const QString &charset);

// The bytes as UTF-8 when they are valid UTF-8, otherwise as windows-1252.
QString DecodeUnlabelled(const QByteArray &bytes);

} // namespace PageText
