#pragma once

#include "prefs/TransportableItem.h"

// A floating-point setting (also the program's times: seconds since 1904). Written as "double"
// in the shortest decimal form that reads back to the same number.
class TransportableDouble final : public TransportableItem {
public:
    static constexpr int kTypeCode = kDoubleType;
    static constexpr char kElementName[] = "double";

    TransportableDouble() = default;
    explicit TransportableDouble(double value) : Value(value) {}
    explicit TransportableDouble(const QDomNode &node);

    int Type() const override { return kTypeCode; }
    QDomElement AsXMLElement() const override;

    double Value = 0;
};
