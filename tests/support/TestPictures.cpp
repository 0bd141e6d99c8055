/*
 * Encodes pictures in memory and wraps the bytes as base64 text.
 */
#include "TestPictures.h"

#include <QBuffer>

namespace TestPictures {

QByteArray FileOf(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format, 90);
    return bytes;
}

QByteArray Jpeg(int width, int height, QRgb colour)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return FileOf(picture, "JPEG");
}

QByteArray StoredText(const QByteArray &file)
{
    const QByteArray base64 = file.toBase64();
    QByteArray text;
    // 100 bytes give 136 characters: a line of 76, a line break, then 60. The break goes before
    // each later line, so the text does not end with one.
    for (qsizetype at = 0; at < base64.size(); at += 76) {
        if (at > 0)
            text += '\n';
        text += base64.mid(at, 76);
    }
    return text;
}

} // namespace TestPictures
