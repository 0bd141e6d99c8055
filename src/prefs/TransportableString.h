#pragma once

#include "prefs/TransportableScalar.h"

#include <QString>

// A text setting. Written as "string" holding the text unchanged.
class TransportableString final : public TransportableScalar<QString, TransportableItem::kStringType> {
public:
    static constexpr char kElementName[] = "string";

    using TransportableScalar::TransportableScalar;
    TransportableString() = default;
    explicit TransportableString(const QDomNode &node);

    QDomElement AsXMLElement() const override;
};
