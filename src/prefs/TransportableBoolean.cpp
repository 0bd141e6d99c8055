/*
 * Maps the flag to one digit; the comparison is exact, so "true", " 1" and an element without text
 * read as false.
 */
#include "prefs/TransportableBoolean.h"

#include "prefs/TransportManager.h"

TransportableBoolean::TransportableBoolean(const QDomNode &node)
{
    Value = TransportManager::FirstChildText(node) == QStringLiteral("1");
}

QDomElement TransportableBoolean::AsXMLElement() const
{
    return TransportManager::NewXMLTextElement(
        QLatin1String(kElementName), Value ? QStringLiteral("1") : QStringLiteral("0"));
}
