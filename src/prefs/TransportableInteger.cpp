#include "prefs/TransportableInteger.h"

#include "platform/Basic.h"
#include "prefs/TransportManager.h"

#include <cmath>
#include <limits>

TransportableInteger::TransportableInteger(const QDomNode &node)
{
    const std::optional<QString> text = TransportManager::FirstChildText(node);
    if (!text)
        return;
    // Text beyond the 32-bit range is held at the nearest end rather than wrapped around.
    const double number = std::trunc(Basic::Val(*text));
    Value = int(
        qBound(double(std::numeric_limits<int>::min()), number, double(std::numeric_limits<int>::max())));
}

QDomElement TransportableInteger::AsXMLElement() const
{
    return TransportManager::NewXMLTextElement(QLatin1String(kElementName), QString::number(Value));
}
