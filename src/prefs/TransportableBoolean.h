#pragma once

#include "prefs/TransportableScalar.h"

// A Boolean setting. Written as "boolean", "1" or "0"; only the text "1" reads back as true.
class TransportableBoolean final : public TransportableScalar<bool, TransportableItem::kBooleanType> {
public:
    static constexpr char kElementName[] = "boolean";

    using TransportableScalar::TransportableScalar;
    TransportableBoolean() = default;
    explicit TransportableBoolean(const QDomNode &node);

    QDomElement AsXMLElement() const override;
};
