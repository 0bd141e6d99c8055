#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QExplicitlySharedDataPointer>
#include <QImage>
#include <QSharedData>
#include <QSize>

#include <atomic>

class StoredPicture;
using StoredPictureRef = QExplicitlySharedDataPointer<StoredPicture>;

// A picture held as the bytes of its image file (the JPEG data a library stores for a thumbnail
// or favicon) and decoded only when it is drawn, through the shared PictureCache. A decoded
// 280 x 186 thumbnail takes 200 KB; its file, a tenth of that.
class StoredPicture : public QSharedData {
public:
    // Larger pictures are refused: a thumbnail or favicon is never one.
    static constexpr qint64 kLargestPixels = 4096 * 4096;

    // The picture whose file is the base64 text (line ends allowed), or nothing when the data is
    // not the start of a picture file of at most kLargestPixels pixels. Only the file's header is
    // read; a file that is damaged further on decodes to a null picture when drawn.
    static StoredPictureRef FromBase64(QByteArrayView text);
    static StoredPictureRef FromFileData(const QByteArray &data);

    ~StoredPicture();
    StoredPicture(const StoredPicture &) = delete;
    StoredPicture &operator=(const StoredPicture &) = delete;

    const QByteArray &FileData() const { return mData; }
    // The size the file's header gives.
    QSize Size() const { return mSize; }
    // The decoded picture, from the cache when it was drawn lately; a null picture when the file
    // does not decode.
    QImage Picture() const;

    // The picture in image file data, JPEG or any other format the system reads, decoded
    // without the cache; null when it does not decode or has more than kLargestPixels pixels.
    static QImage Decode(const QByteArray &data);
    // The same, decoded no larger than `fitIn` (device pixels, proportions kept, never enlarged):
    // a JPEG file is then decoded at a fraction of its size, several times quicker. A reduced
    // picture keeps its file's size as its logical size (a device pixel ratio below 1), so it is
    // laid out and drawn as the whole one would be.
    static QImage Decode(const QByteArray &data, QSize fitIn);
    // The size a picture file's header gives (read directly for JPEG and PNG); invalid when the
    // data is no picture.
    static QSize HeaderSize(const QByteArray &data);

private:
    StoredPicture(QByteArray data, QSize size);

    QByteArray mData;
    QSize mSize;
    quint64 mId;
    mutable std::atomic<bool> mUnreadable{false};
};
