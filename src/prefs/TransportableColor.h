#pragma once

#include "prefs/TransportableScalar.h"

#include <QColor>

// A colour setting. Written as "color", red, green and blue joined by "," (255,128,0); reading
// text with fewer than three parts raises OutOfBoundsException.
class TransportableColor final : public TransportableScalar<QColor, TransportableItem::kColorType> {
public:
    static constexpr char kElementName[] = "color";

    using TransportableScalar::TransportableScalar;
    TransportableColor() { Value = QColor(0, 0, 0); }
    explicit TransportableColor(const QDomNode &node);

    QDomElement AsXMLElement() const override;
};
