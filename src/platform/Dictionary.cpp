/*
 * Keeps entries in a vector in insertion order and finds them by a case-folded hash, confirmed by
 * comparing the texts because different keys can share a hash. Up to 48 entries are scanned; from
 * the 49th on, mIndex maps hashes to vector positions. An empty mIndex means scanning, so code
 * that adds or removes entries must keep the two in step.
 */
#include "platform/Dictionary.h"

#include "platform/RuntimeException.h"

size_t Dictionary::FoldedHash(const QString &key)
{
    // FNV-1a over the folded UTF-16 units; QString::compare with Qt::CaseInsensitive folds the
    // same way, so equal keys always hash alike.
    size_t hash = 1469598103934665603ULL;
    for (QChar c : key) {
        hash ^= c.toCaseFolded().unicode();
        hash *= 1099511628211ULL;
    }
    return hash;
}

int Dictionary::find(const QString &key, size_t hash) const
{
    if (!mIndex.isEmpty()) {
        // A QMultiHash keeps entries of equal hash side by side, so the loop can stop at the first
        // different one.
        for (auto it = mIndex.constFind(hash); it != mIndex.constEnd() && it.key() == hash; ++it)
            if (mEntries[size_t(it.value())].key.compare(key, Qt::CaseInsensitive) == 0)
                return it.value();
        return -1;
    }
    for (size_t i = 0; i < mEntries.size(); ++i)
        if (mEntries[i].hash == hash && mEntries[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

bool Dictionary::HasKey(const QString &key) const
{
    return find(key, FoldedHash(key)) >= 0;
}

QVariant Dictionary::Value(const QString &key, const QVariant &fallback) const
{
    const int at = find(key, FoldedHash(key));
    return at < 0 ? fallback : mEntries[size_t(at)].value;
}

void Dictionary::SetValue(const QString &key, const QVariant &value)
{
    const size_t hash = FoldedHash(key);
    const int at = find(key, hash);
    if (at >= 0) {
        mEntries[size_t(at)].value = value;
        return;
    }
    mEntries.push_back({key, value, hash});
    // The position is taken after the push: with 49 entries already indexed, the new one gets
    // position 49. Going from 48 to 49 builds the whole index instead.
    if (!mIndex.isEmpty())
        mIndex.insert(hash, int(mEntries.size() - 1));
    else if (mEntries.size() > kScanLimit)
        rebuildIndex();
}

bool Dictionary::ReplaceValue(const QString &key, const QVariant &value)
{
    const int at = find(key, FoldedHash(key));
    if (at < 0)
        return false;
    mEntries[size_t(at)].value = value;
    return true;
}

bool Dictionary::Remove(const QString &key)
{
    const int at = find(key, FoldedHash(key));
    if (at < 0)
        return false;
    mEntries.erase(mEntries.begin() + at);
    // Entries after the removed one move down by one, so stored positions no longer hold. Going
    // from 49 to 48 drops the index and returns to scanning.
    rebuildIndex();
    return true;
}

void Dictionary::Clear()
{
    mEntries.clear();
    mIndex.clear();
}

QString Dictionary::Key(int index) const
{
    if (index < 0 || index >= Count())
        throw OutOfBoundsException(QStringLiteral("Dictionary index %1 out of range").arg(index));
    return mEntries[size_t(index)].key;
}

// The reference points into the vector, so it holds only until entries are added, removed or
// cleared.
const QVariant &Dictionary::ValueAt(int index) const
{
    if (index < 0 || index >= Count())
        throw OutOfBoundsException(QStringLiteral("Dictionary index %1 out of range").arg(index));
    return mEntries[size_t(index)].value;
}

QStringList Dictionary::Keys() const
{
    QStringList keys;
    keys.reserve(Count());
    for (const Entry &e : mEntries)
        keys << e.key;
    return keys;
}

void Dictionary::rebuildIndex()
{
    mIndex.clear();
    if (mEntries.size() <= kScanLimit)
        return;
    mIndex.reserve(qsizetype(mEntries.size()));
    for (size_t i = 0; i < mEntries.size(); ++i)
        mIndex.insert(mEntries[i].hash, int(i));
}
