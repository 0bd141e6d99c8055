#include "app/StoredPicture.h"

#include "app/PictureCache.h"
#include "platform/Base64.h"

#include <QBuffer>
#include <QImageReader>

#include <cstring>
#include <utility>

namespace {

quint32 bigEndian16(const uchar *at)
{
    return (quint32(at[0]) << 8) | at[1];
}

quint32 bigEndian32(const uchar *at)
{
    return (quint32(at[0]) << 24) | (quint32(at[1]) << 16) | (quint32(at[2]) << 8) | at[3];
}

// The frame size of a JPEG file: the markers before the first scan are walked to the frame header.
QSize jpegSize(const uchar *data, qsizetype size)
{
    qsizetype at = 2; // after the start-of-image marker
    while (at < size) {
        if (data[at] != 0xFF)
            return {};
        while (at < size && data[at] == 0xFF)
            ++at;
        if (at >= size)
            return {};
        const uchar marker = data[at++];
        // Markers that stand alone: start of image, restart markers, TEM.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
            continue;
        // End of image or a scan before any frame header: no picture.
        if (marker == 0xD9 || marker == 0xDA || at + 2 > size)
            return {};
        const quint32 length = bigEndian16(data + at);
        if (length < 2)
            return {};
        const bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frameHeader) {
            if (length < 7 || at + 7 > size)
                return {};
            const int height = int(bigEndian16(data + at + 3));
            const int width = int(bigEndian16(data + at + 5));
            return width > 0 && height > 0 ? QSize(width, height) : QSize();
        }
        at += length;
    }
    return {};
}

QSize pngSize(const uchar *data, qsizetype size)
{
    if (size < 24 || memcmp(data + 12, "IHDR", 4) != 0)
        return {};
    const quint32 width = bigEndian32(data + 16);
    const quint32 height = bigEndian32(data + 20);
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return {};
    return QSize(int(width), int(height));
}

bool withinLimit(QSize size)
{
    return size.isValid() && qint64(size.width()) * size.height() <= StoredPicture::kLargestPixels;
}

} // namespace

StoredPicture::StoredPicture(QByteArray data, QSize size) : mData(std::move(data)), mSize(size), mId(PictureCache::NewId()) {}

StoredPicture::~StoredPicture()
{
    PictureCache::instance().Remove(mId);
}

StoredPictureRef StoredPicture::FromBase64(QByteArrayView text)
{
    if (text.isEmpty())
        return {};
    return FromFileData(Base64::Decode(text));
}

StoredPictureRef StoredPicture::FromFileData(const QByteArray &data)
{
    const QSize size = HeaderSize(data);
    if (!withinLimit(size))
        return {};
    return StoredPictureRef(new StoredPicture(data, size));
}

QImage StoredPicture::Picture() const
{
    if (mUnreadable.load(std::memory_order_relaxed))
        return {};
    QImage picture = PictureCache::instance().Find(mId);
    if (!picture.isNull())
        return picture;
    picture = Decode(mData);
    if (picture.isNull())
        mUnreadable.store(true, std::memory_order_relaxed);
    else
        PictureCache::instance().Insert(mId, picture);
    return picture;
}

QImage StoredPicture::Decode(const QByteArray &data)
{
    return Decode(data, QSize());
}

QImage StoredPicture::Decode(const QByteArray &data, QSize fitIn)
{
    if (data.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // A JPEG file (as the library stores its pictures) goes straight to the JPEG reader; anything
    // else is recognised by its content.
    const bool jpeg = data.startsWith("\xFF\xD8\xFF");
    QImageReader reader(&buffer, "jpeg");
    reader.setDecideFormatFromContent(!jpeg);
    const QSize size = reader.size();
    if (!withinLimit(size))
        return {};
    if (fitIn.isEmpty() || (size.width() <= fitIn.width() && size.height() <= fitIn.height()))
        return reader.read();
    // A JPEG file decodes at a half, a quarter or an eighth of its size in a fraction of the
    // time: the smallest of these that still covers the fitted size is read, and the caller's
    // own scaling does the rest.
    const QSize fitted = size.scaled(fitIn, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    const auto reducedBy = [size](int divisor) {
        return QSize((size.width() + divisor - 1) / divisor, (size.height() + divisor - 1) / divisor);
    };
    int divisor = 1;
    while (divisor < 8 && reducedBy(divisor * 2).width() >= fitted.width()
           && reducedBy(divisor * 2).height() >= fitted.height())
        divisor *= 2;
    if (divisor == 1)
        return reader.read();
    reader.setScaledSize(jpeg ? reducedBy(divisor) : fitted);
    QImage picture = reader.read();
    if (!picture.isNull())
        picture.setDevicePixelRatio(qreal(picture.width()) / size.width());
    return picture;
}

QSize StoredPicture::HeaderSize(const QByteArray &data)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const qsizetype size = data.size();
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return jpegSize(bytes, size);
    if (size >= 8 && memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) == 0)
        return pngSize(bytes, size);
    if (size == 0)
        return {};
    // Any other format: the system's reader reads its header.
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.size();
}
