#pragma once

#include "prefs/TransportableScalar.h"

// A 32-bit integer setting. Written as "integer" in plain decimal; read back from the number at
// the start of the text, any fraction dropped toward zero.
class TransportableInteger final : public TransportableScalar<int, TransportableItem::kIntegerType> {
public:
    static constexpr char kElementName[] = "integer";

    using TransportableScalar::TransportableScalar;
    TransportableInteger() = default;
    explicit TransportableInteger(const QDomNode &node);

    QDomElement AsXMLElement() const override;
};
