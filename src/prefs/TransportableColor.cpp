/*
 * Reads and writes a colour as three comma-separated channels; alpha is not written.
 */
#include "prefs/TransportableColor.h"

#include "platform/Basic.h"
#include "platform/RuntimeException.h"
#include "prefs/TransportManager.h"

#include <cmath>

namespace {
// A channel out of 0 to 255 is held at the nearest end.
int channel(const QString &text)
{
    // Truncated before it is bounded: 127.9 becomes 127, and 300 becomes 255.
    return int(qBound(0.0, std::trunc(Basic::Val(text)), 255.0));
}
} // namespace

TransportableColor::TransportableColor(const QDomNode &node)
    : TransportableColor()
{
    const std::optional<QString> text = TransportManager::FirstChildText(node);
    // Without text the black set by the delegated constructor stays.
    if (!text)
        return;
    const QStringList parts = text->split(QChar(','));
    // Parts after the third are ignored.
    if (parts.size() < 3)
        throw OutOfBoundsException(QStringLiteral("A color needs red, green and blue: \"%1\"").arg(*text));
    Value = QColor(channel(parts.at(0)), channel(parts.at(1)), channel(parts.at(2)));
}

QDomElement TransportableColor::AsXMLElement() const
{
    const QString text = QStringLiteral("%1,%2,%3").arg(Value.red()).arg(Value.green()).arg(Value.blue());
    return TransportManager::NewXMLTextElement(QLatin1String(kElementName), text);
}
