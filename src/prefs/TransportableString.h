#pragma once

#include "prefs/TransportableItem.h"

#include <QString>
#include <utility>

// A text setting. Written as "string" holding the text unchanged.
class TransportableString final : public TransportableItem {
public:
    static constexpr int kTypeCode = kStringType;
    static constexpr char kElementName[] = "string";

    TransportableString() = default;
    explicit TransportableString(QString value) : Value(std::move(value)) {}
    explicit TransportableString(const QDomNode &node);

    int Type() const override { return kTypeCode; }
    QDomElement AsXMLElement() const override;

    QString Value;
};
