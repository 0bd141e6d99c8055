#pragma once

#include "prefs/TransportableItem.h"

// A 32-bit integer setting. Written as "integer" in plain decimal; read back from the number at
// the start of the text, any fraction dropped toward zero.
class TransportableInteger final : public TransportableItem {
public:
    static constexpr int kTypeCode = kIntegerType;
    static constexpr char kElementName[] = "integer";

    TransportableInteger() = default;
    explicit TransportableInteger(int value) : Value(value) {}
    explicit TransportableInteger(const QDomNode &node);

    int Type() const override { return kTypeCode; }
    QDomElement AsXMLElement() const override;

    int Value = 0;
};
