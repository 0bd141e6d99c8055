/*
 * Converts the number to and from text; 0.1 is written as "0.1", not with 17 digits, and an
 * element without text keeps the default.
 */
#include "prefs/TransportableDouble.h"

#include "platform/Basic.h"
#include "prefs/TransportManager.h"

#include <QLocale>

TransportableDouble::TransportableDouble(const QDomNode &node)
{
    if (const std::optional<QString> text = TransportManager::FirstChildText(node))
        Value = Basic::Val(*text);
}

QDomElement TransportableDouble::AsXMLElement() const
{
    return TransportManager::NewXMLTextElement(
        QLatin1String(kElementName), QString::number(Value, 'g', QLocale::FloatingPointShortest));
}
