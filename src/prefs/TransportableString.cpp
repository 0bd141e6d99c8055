/*
 * Carries text between Value and its XML element; an element that yields no text gives an empty
 * Value.
 */
#include "prefs/TransportableString.h"

#include "prefs/TransportManager.h"

TransportableString::TransportableString(const QDomNode &node)
{
    Value = TransportManager::FirstChildText(node).value_or(QString());
}

QDomElement TransportableString::AsXMLElement() const
{
    return TransportManager::NewXMLTextElement(QLatin1String(kElementName), Value);
}
