#pragma once

#include "prefs/TransportableScalar.h"

// A floating-point setting (also the program's times: seconds since 1904). Written as "double"
// in the shortest decimal form that reads back to the same number.
class TransportableDouble final : public TransportableScalar<double, TransportableItem::kDoubleType> {
public:
    static constexpr char kElementName[] = "double";

    using TransportableScalar::TransportableScalar;
    TransportableDouble() = default;
    explicit TransportableDouble(const QDomNode &node);

    QDomElement AsXMLElement() const override;
};
