/*
 * Puts one QCache, charged by the bytes of each picture, behind a mutex that every look-up and
 * change takes. Even Find locks, as a look-up reorders the cache's record of use.
 */
#include "app/PictureCache.h"

#include <QMutexLocker>

#include <algorithm>
#include <atomic>

namespace {
std::atomic<quint64> nextId{1};
} // namespace

quint64 PictureCache::NewId()
{
    return nextId++;
}

PictureCache &PictureCache::instance()
{
    // Never destroyed: stored pictures held in statics may still leave it at exit.
    static PictureCache *cache = new PictureCache;
    return *cache;
}

PictureCache::PictureCache()
{
    mPictures.setMaxCost(kDefaultLimit);
}

QImage PictureCache::Find(quint64 id) const
{
    QMutexLocker lock(&mMutex);
    // The pointer is good only under the lock, since a later insert may delete the picture; the
    // returned copy shares its pixels and outlives it.
    const QImage *picture = mPictures.object(id);
    return picture ? *picture : QImage();
}

void PictureCache::Insert(quint64 id, const QImage &picture)
{
    if (picture.isNull())
        return;
    QMutexLocker lock(&mMutex);
    // The cache owns the new copy. At four bytes a pixel a 280 x 186 picture costs 208,320, so the
    // default limit holds 322.
    mPictures.insert(id, new QImage(picture), qsizetype(std::max<qint64>(1, picture.sizeInBytes())));
}

void PictureCache::Remove(quint64 id)
{
    QMutexLocker lock(&mMutex);
    mPictures.remove(id);
}

void PictureCache::Clear()
{
    QMutexLocker lock(&mMutex);
    mPictures.clear();
}

void PictureCache::SetLimit(qint64 bytes)
{
    QMutexLocker lock(&mMutex);
    mPictures.setMaxCost(qsizetype(std::max<qint64>(0, bytes)));
}

qint64 PictureCache::Limit() const
{
    QMutexLocker lock(&mMutex);
    return mPictures.maxCost();
}

qint64 PictureCache::Bytes() const
{
    QMutexLocker lock(&mMutex);
    return mPictures.totalCost();
}

int PictureCache::Count() const
{
    QMutexLocker lock(&mMutex);
    return int(mPictures.count());
}
