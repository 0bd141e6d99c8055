#pragma once

#include <QCache>
#include <QImage>
#include <QMutex>

// Decoded pictures of the thumbnails and favicons a library holds compressed, kept while they are
// likely to be drawn again: once the pictures together pass the limit in bytes, the least
// recently used are dropped. So a library of any size holds decoded only about what is on screen.
// Each picture is known by the id of its stored data (StoredPicture), never reused in a run.
class PictureCache {
public:
    static PictureCache &instance();

    // An id no picture of this run has had: stored pictures take theirs from here, and so does
    // anyone keeping pictures of their own in the cache.
    static quint64 NewId();

    // Room for a few hundred 280 x 186 thumbnails: several screens of tiles, even at 2x.
    static constexpr qint64 kDefaultLimit = 64 * 1024 * 1024;

    // The picture, counted as used now; a null picture when it is not held.
    QImage Find(quint64 id) const;
    // A picture larger than the whole limit is not held.
    void Insert(quint64 id, const QImage &picture);
    void Remove(quint64 id);
    void Clear();

    void SetLimit(qint64 bytes);
    qint64 Limit() const;
    qint64 Bytes() const;
    int Count() const;

private:
    PictureCache();

    mutable QMutex mMutex;
    mutable QCache<quint64, QImage> mPictures;
};
