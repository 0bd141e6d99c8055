#pragma once

#include <QByteArray>
#include <QImage>

// Picture files made on the spot for tests that store or read pictures.
namespace TestPictures {

// The file of `picture` in `format` ("JPEG", "PNG", "BMP").
QByteArray FileOf(const QImage &picture, const char *format);
// A JPEG file of a plain picture.
QByteArray Jpeg(int width, int height, QRgb colour = qRgb(200, 40, 40));
// As the library stores a picture file: base64 in lines of 76 characters.
QByteArray StoredText(const QByteArray &file);

} // namespace TestPictures
