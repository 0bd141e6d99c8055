#pragma once

#include "platform/Dictionary.h"
#include "prefs/TransportableItem.h"

#include <QString>

// Values under text keys compared without regard to letter case, written as "dictionary" with
// one "item" (a "key" and the value's element) per entry whose value is not nothing. A key may
// hold nothing: it then exists but reads as no value.
class TransportableDictionary final : public TransportableItem {
public:
    static constexpr int kTypeCode = kDictionaryType;
    static constexpr char kElementName[] = "dictionary";

    TransportableDictionary() = default;
    // Reads every child as an item; a child without a "key" raises NilObjectException, an item
    // with an empty key is skipped, and a later key replaces an earlier one of any letter case.
    explicit TransportableDictionary(const QDomNode &node);

    int Type() const override { return kTypeCode; }
    QDomElement AsXMLElement() const override;
    int Count() const { return pDict.Count(); }
    // The key at a 0-based position; outside 0 to Count()-1 raises OutOfBoundsException.
    QString Key(int index) const;
    // The stored value itself (not a copy), or nothing when the key is absent.
    TransportableItemRef Value(const QString &key) const;
    void SetValue(const QString &key, const TransportableItemRef &item);
    bool HasKey(const QString &key) const { return pDict.HasKey(key); }
    // The stored value when the key exists (even when it is nothing), else the fallback.
    TransportableItemRef LookUp(const QString &key, const TransportableItemRef &fallback) const;

private:
    Dictionary pDict;
};

using TransportableDictionaryRef = std::shared_ptr<TransportableDictionary>;
