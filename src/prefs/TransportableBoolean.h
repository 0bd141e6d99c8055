#pragma once

#include "prefs/TransportableItem.h"

// A Boolean setting. Written as "boolean", "1" or "0"; only the text "1" reads back as true.
class TransportableBoolean final : public TransportableItem {
public:
    static constexpr int kTypeCode = kBooleanType;
    static constexpr char kElementName[] = "boolean";

    TransportableBoolean() = default;
    explicit TransportableBoolean(bool value) : Value(value) {}
    explicit TransportableBoolean(const QDomNode &node);

    int Type() const override { return kTypeCode; }
    QDomElement AsXMLElement() const override;

    bool Value = false;
};
