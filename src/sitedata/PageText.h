#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Turns the bytes of a downloaded page into text.
namespace PageText {

// How the bytes of a page end: whole, or cut at a size cap, maybe in the middle of a character.
enum class Ending { Whole, Cut };

// The bytes read in the named internet character set ("iso-8859-1", "Shift_JIS", ...), through
// Qt's own decoders or iconv; nothing when the name is not a character set either knows. A
// character cut in two at the end of the bytes is dropped.
std::optional<QString> Decode(const QByteArray &bytes, const QString &charset);

// The bytes as UTF-8 when they are valid UTF-8, otherwise as windows-1252. Bytes cut at a cap are
// read as what they were before the cut: a character cut in two at their end is dropped, not
// taken for a sign of another character set.
QString DecodeUnlabelled(const QByteArray &bytes, Ending ending = Ending::Whole);

} // namespace PageText
