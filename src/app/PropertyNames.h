#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

// The names of a display object's values, in order, matched ignoring letter case. A table never
// changes once made and is shared: every object read from one query holds the same table, and
// objects that add the same names in the same order share the longer tables too. So a name costs
// its object nothing, whatever the number of objects.
class PropertyNames : public std::enable_shared_from_this<PropertyNames> {
public:
    using Ref = std::shared_ptr<const PropertyNames>;

    static Ref Empty();
    // The names in order; a name met again (letter case ignored) is kept once, as first written.
    static Ref Of(const QStringList &names);

    int Count() const { return int(mNames.size()); }
    // The name at `index`, 0 to Count()-1.
    const QString &Name(int index) const { return mNames[size_t(index)]; }
    // The index of the name, letter case ignored; -1 when it is not in the table.
    int IndexOf(const QString &name) const;
    // This table with `name` (not in it yet) added at the end; the same table for every caller
    // that adds the same spelling to this one.
    Ref With(const QString &name) const;

private:
    struct Private {};

public:
    PropertyNames(Private, std::vector<QString> names);

private:
    int find(const QString &name, size_t hash) const;

    std::vector<QString> mNames;
    std::vector<size_t> mHashes;
    std::vector<int> mIndex; // open addressing on the hashes; -1 is a free place
    size_t mMask = 0;

    // The table this one was made longer from: kept while a longer one lives, so that objects
    // made later the same way find the same tables.
    Ref mShorter;
    mutable QMutex mMutex;
    mutable std::vector<std::pair<QString, std::weak_ptr<const PropertyNames>>> mLonger;
};
