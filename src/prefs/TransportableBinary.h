#pragma once

#include "prefs/TransportableScalar.h"

#include <QByteArray>

// A setting of raw bytes. Written as "binary" holding the bytes in Base64.
class TransportableBinary final : public TransportableScalar<QByteArray, TransportableItem::kBinaryType> {
public:
    static constexpr char kElementName[] = "binary";

    using TransportableScalar::TransportableScalar;
    TransportableBinary() = default;
    explicit TransportableBinary(const QDomNode &node);

    QDomElement AsXMLElement() const override;
};
