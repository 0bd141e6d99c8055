#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <vector>

// A dictionary whose keys are texts compared ignoring letter case. Entries keep the order in
// which they were added, and a key keeps the spelling it was first stored with.
//
// One is made for every displayed domain, so it is kept small: each entry carries the hash of
// its folded key, a look-up compares hashes in a plain scan, and only a large dictionary builds
// a hash index.
class Dictionary {
public:
    int Count() const { return int(mEntries.size()); }
    bool HasKey(const QString &key) const;
    // The value under the key, or `fallback` when there is none.
    QVariant Value(const QString &key, const QVariant &fallback = {}) const;
    void SetValue(const QString &key, const QVariant &value);
    // Sets the value only where the key exists; answers whether it did.
    bool ReplaceValue(const QString &key, const QVariant &value);
    bool Remove(const QString &key);
    void Clear();
    void Reserve(int count) { mEntries.reserve(size_t(count)); }

    // Index access in insertion order; an index outside 0 to Count()-1 throws OutOfBoundsException.
    QString Key(int index) const;
    const QVariant &ValueAt(int index) const;
    QStringList Keys() const;

    // The hash of a key's case-folded characters, made without building the folded text.
    static size_t FoldedHash(const QString &key);

private:
    int find(const QString &key, size_t hash) const;
    void rebuildIndex();

    struct Entry {
        QString key;
        QVariant value;
        size_t hash;
    };
    // Past this many entries a hash index replaces the scan.
    static constexpr size_t kScanLimit = 48;

    std::vector<Entry> mEntries;
    QMultiHash<size_t, int> mIndex; // only for large dictionaries
};
