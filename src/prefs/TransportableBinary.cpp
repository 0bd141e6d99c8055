/*
 * Passes the bytes through the Base64 helpers of TransportManager; an element without a child
 * leaves Value as it was default-made.
 */
#include "prefs/TransportableBinary.h"

#include "prefs/TransportManager.h"

TransportableBinary::TransportableBinary(const QDomNode &node)
{
    if (const std::optional<QString> text = TransportManager::FirstChildText(node))
        Value = TransportManager::DecodeBase64(*text);
}

QDomElement TransportableBinary::AsXMLElement() const
{
    return TransportManager::NewXMLTextElement(
        QLatin1String(kElementName), TransportManager::EncodeBase64Lines(Value));
}
