#include "sitedata/PageText.h"

#include <QStringDecoder>

#include <cerrno>
#include <iconv.h>

namespace PageText {

namespace {

std::optional<QString> decodeWithIconv(const QByteArray &bytes, const QByteArray &charset)
{
    iconv_t converter = iconv_open("UTF-8", charset.constData());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;

    QByteArray out;
    out.reserve(bytes.size() * 2 + 16);
    char buffer[4096];
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        char *outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t done = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, qsizetype(sizeof buffer - outLeft));
        if (done != size_t(-1) || errno == E2BIG)
            continue;
        // The bytes end in the middle of a character: the part of it there is dropped.
        if (errno == EINVAL)
            break;
        // A byte the character set does not allow: show it as a replacement character.
        out.append("\xEF\xBF\xBD");
        ++in;
        --inLeft;
    }
    char *outPtr = buffer;
    size_t outLeft = sizeof buffer;
    iconv(converter, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, qsizetype(sizeof buffer - outLeft));
    iconv_close(converter);
    return QString::fromUtf8(out);
}

} // namespace

std::optional<QString> Decode(const QByteArray &bytes, const QString &charset)
{
    const QByteArray name = charset.trimmed().toLatin1();
    if (name.isEmpty() || name.contains('/'))
        return std::nullopt;
    // Kept state drops a character cut in two at the end, as in a body cut at its cap.
    if (QStringDecoder decoder(name.constData()); decoder.isValid())
        return QString(decoder.decode(bytes));
    return decodeWithIconv(bytes, name);
}

QString DecodeUnlabelled(const QByteArray &bytes, Ending ending)
{
    // A decoder that keeps its state holds a character begun at the end for bytes that never
    // come, so it drops it without an error.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        ending == Ending::Cut ? QStringDecoder::Flag::Default : QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return Decode(bytes, QStringLiteral("windows-1252")).value_or(QString::fromLatin1(bytes));
}

} // namespace PageText
