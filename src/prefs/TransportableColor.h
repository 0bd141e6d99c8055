#pragma once

#include "prefs/TransportableItem.h"

#include <QColor>
#include <utility>

// A colour setting. Written as "color", red, green and blue joined by "," (255,128,0); reading
// text with fewer than three parts raises OutOfBoundsException.
class TransportableColor final : public TransportableItem {
public:
    static constexpr int kTypeCode = kColorType;
    static constexpr char kElementName[] = "color";

    TransportableColor() = default;
    explicit TransportableColor(QColor value) : Value(std::move(value)) {}
    explicit TransportableColor(const QDomNode &node);

    int Type() const override { return kTypeCode; }
    QDomElement AsXMLElement() const override;

    QColor Value = QColor(0, 0, 0);
};
