/*
 * Builds fixed name tables, each with a hash index over its names, and links them into chains as
 * names are added. Of and Empty start a chain; With looks among the longer tables already made
 * from this one before building another. A longer table holds its shorter one strongly and is
 * itself held weakly there, so unused chains free themselves.
 */
#include "app/PropertyNames.h"

#include "platform/Dictionary.h"

#include <QMutexLocker>

#include <algorithm>
#include <bit>

PropertyNames::PropertyNames(Private, std::vector<QString> names) : mNames(std::move(names))
{
    mHashes.reserve(mNames.size());
    for (const QString &name : mNames)
        mHashes.push_back(Dictionary::FoldedHash(name));
    // At most half full, so a look-up ends after a probe or two.
    const size_t places = std::bit_ceil(std::max<size_t>(8, mNames.size() * 2));
    // The size is a power of two, so the mask wraps a hash: 5 names give 16 places and mask 15.
    mMask = places - 1;
    mIndex.assign(places, -1);
    for (size_t i = 0; i < mNames.size(); ++i) {
        size_t at = mHashes[i] & mMask;
        while (mIndex[at] >= 0)
            at = (at + 1) & mMask;
        mIndex[at] = int(i);
    }
}

PropertyNames::Ref PropertyNames::Empty()
{
    static const Ref empty = std::make_shared<const PropertyNames>(Private{}, std::vector<QString>{});
    return empty;
}

PropertyNames::Ref PropertyNames::Of(const QStringList &names)
{
    std::vector<QString> kept;
    kept.reserve(size_t(names.size()));
    for (const QString &name : names) {
        bool seen = false;
        for (const QString &earlier : kept)
            seen = seen || earlier.compare(name, Qt::CaseInsensitive) == 0;
        if (!seen)
            kept.push_back(name);
    }
    return std::make_shared<const PropertyNames>(Private{}, std::move(kept));
}

int PropertyNames::find(const QString &name, size_t hash) const
{
    // The walk ends at a free place at the latest, and there is one because the index is at most
    // half full.
    for (size_t at = hash & mMask;; at = (at + 1) & mMask) {
        const int index = mIndex[at];
        if (index < 0)
            return -1;
        if (mHashes[size_t(index)] == hash && mNames[size_t(index)].compare(name, Qt::CaseInsensitive) == 0)
            return index;
    }
}

int PropertyNames::IndexOf(const QString &name) const
{
    return mNames.empty() ? -1 : find(name, Dictionary::FoldedHash(name));
}

PropertyNames::Ref PropertyNames::With(const QString &name) const
{
    QMutexLocker lock(&mMutex);
    for (auto it = mLonger.begin(); it != mLonger.end();) {
        Ref longer = it->second.lock();
        if (!longer) {
            it = mLonger.erase(it);
            continue;
        }
        // Letter case counts here, unlike in IndexOf: adding "Size" and "size" gives two tables,
        // so each keeps its own spelling.
        if (it->first == name)
            return longer;
        ++it;
    }
    std::vector<QString> names = mNames;
    names.push_back(name);
    auto longer = std::make_shared<PropertyNames>(Private{}, std::move(names));
    longer->mShorter = shared_from_this();
    mLonger.emplace_back(name, longer);
    return longer;
}
