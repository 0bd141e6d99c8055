#pragma once

#include "prefs/TransportableItem.h"

#include <QString>
#include <vector>

// An ordered list of values, written as "array" holding one element per entry. An entry may be
// nothing (an unrecognised element read from a file leaves one); writing or searching such an
// entry raises NilObjectException.
class TransportableArray final : public TransportableItem {
public:
    static constexpr int kTypeCode = kArrayType;
    static constexpr char kElementName[] = "array";

    TransportableArray() = default;
    explicit TransportableArray(const QDomNode &node);

    int Type() const override { return kTypeCode; }
    // The entry itself (not a copy), or nothing for an index outside 0 to Count()-1.
    TransportableItemRef Item(int index) const;
    // Replaces an entry; an index outside 0 to Count()-1 raises OutOfBoundsException.
    void SetItem(int index, const TransportableItemRef &item);
    void Append(const TransportableItemRef &item);
    int Count() const { return int(Values.size()); }
    // Removes an entry and moves the later ones down; a bad index raises OutOfBoundsException.
    void Remove(int index);
    QDomElement AsXMLElement() const override;
    // Whether a text entry equals the text, ignoring letter case.
    bool HasString(const QString &text) const;

private:
    void checkIndex(int index) const;

    std::vector<TransportableItemRef> Values;
};
