#pragma once

#include "prefs/TransportableItem.h"

#include <QByteArray>
#include <utility>

// A setting of raw bytes. Written as "binary" holding the bytes in Base64.
class TransportableBinary final : public TransportableItem {
public:
    static constexpr int kTypeCode = kBinaryType;
    static constexpr char kElementName[] = "binary";

    TransportableBinary() = default;
    explicit TransportableBinary(QByteArray value) : Value(std::move(value)) {}
    explicit TransportableBinary(const QDomNode &node);

    int Type() const override { return kTypeCode; }
    QDomElement AsXMLElement() const override;

    QByteArray Value;
};
