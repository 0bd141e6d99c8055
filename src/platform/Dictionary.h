#pragma once

#include <QString>
#include <QVariant>
#include <QHash>
#include <vector>

// A dictionary whose keys are texts compared ignoring letter case. Entries keep the order in
// which they were added, and a key keeps the spelling it was first stored with.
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

    // Index access in insertion order; an index outside 0 to Count()-1 throws OutOfBoundsException.
    QString Key(int index) const;
    const QVariant &ValueAt(int index) const;
    QStringList Keys() const;

private:
    static QString fold(const QString &key) { return key.toCaseFolded(); }
    void reindexFrom(int index);

    struct Entry {
        QString key;
        QVariant value;
    };
    std::vector<Entry> mEntries;
    QHash<QString, int> mIndex;
};
