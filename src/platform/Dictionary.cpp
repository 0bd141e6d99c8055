#include "platform/Dictionary.h"

#include "platform/RuntimeException.h"

bool Dictionary::HasKey(const QString &key) const
{
    return mIndex.contains(fold(key));
}

QVariant Dictionary::Value(const QString &key, const QVariant &fallback) const
{
    const auto it = mIndex.constFind(fold(key));
    return it == mIndex.constEnd() ? fallback : mEntries[size_t(*it)].value;
}

void Dictionary::SetValue(const QString &key, const QVariant &value)
{
    if (ReplaceValue(key, value))
        return;
    mIndex.insert(fold(key), int(mEntries.size()));
    mEntries.push_back({key, value});
}

bool Dictionary::ReplaceValue(const QString &key, const QVariant &value)
{
    const auto it = mIndex.constFind(fold(key));
    if (it == mIndex.constEnd())
        return false;
    mEntries[size_t(*it)].value = value;
    return true;
}

bool Dictionary::Remove(const QString &key)
{
    const auto it = mIndex.constFind(fold(key));
    if (it == mIndex.constEnd())
        return false;
    const int index = *it;
    mIndex.erase(it);
    mEntries.erase(mEntries.begin() + index);
    reindexFrom(index);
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

void Dictionary::reindexFrom(int index)
{
    for (int i = index; i < Count(); ++i)
        mIndex[fold(mEntries[size_t(i)].key)] = i;
}
