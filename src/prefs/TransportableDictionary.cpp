/*
 * Keeps value references wrapped in QVariant inside a Dictionary and converts the entries to and
 * from "item" elements. Nested values go through DecodeTransportableItem when read and their own
 * AsXMLElement when written.
 */
#include "prefs/TransportableDictionary.h"

#include "platform/Basic.h"
#include "platform/RuntimeException.h"
#include "prefs/TransportManager.h"

namespace {
const QString kItemElement = QStringLiteral("item");
const QString kKeyElement = QStringLiteral("key");
} // namespace

TransportableDictionary::TransportableDictionary(const QDomNode &node)
{
    for (QDomNode child = TransportManager::FirstContentChild(node); !child.isNull();
         child = TransportManager::NextContentSibling(child)) {
        QDomNode keyNode;
        QDomNode valueNode;
        // Key and value may come in either order. Whatever is not a key is taken as the value, and
        // the last of several wins.
        for (QDomNode part = TransportManager::FirstContentChild(child); !part.isNull();
             part = TransportManager::NextContentSibling(part)) {
            if (Basic::SameText(part.nodeName(), kKeyElement))
                keyNode = part;
            else
                valueNode = part;
        }
        if (keyNode.isNull())
            throw NilObjectException(
                QStringLiteral("A dictionary entry \"%1\" has no key").arg(child.nodeName()));
        const std::optional<QString> key = TransportManager::FirstChildText(keyNode);
        if (!key)
            continue;
        // An item without a value part passes a null node, which decodes to nothing, so the key is
        // still stored.
        SetValue(*key, TransportManager::DecodeTransportableItem(valueNode));
    }
}

QDomElement TransportableDictionary::AsXMLElement() const
{
    QDomElement dictionary = TransportManager::NewXMLElement(QLatin1String(kElementName));
    for (int i = 0; i < Count(); ++i) {
        // Entries holding nothing are skipped rather than raising as in an array, so their keys
        // are absent after a reload.
        const TransportableItemRef value = pDict.ValueAt(i).value<TransportableItemRef>();
        if (!value)
            continue;
        // A file value without a file has no element; an item without its value would read
        // back as nothing anyway.
        const QDomElement valueElement = value->AsXMLElement();
        if (valueElement.isNull())
            continue;
        QDomElement item = TransportManager::NewXMLElement(kItemElement);
        item.appendChild(TransportManager::NewXMLTextElement(kKeyElement, pDict.Key(i)));
        item.appendChild(valueElement);
        dictionary.appendChild(item);
    }
    return dictionary;
}

QString TransportableDictionary::Key(int index) const
{
    return pDict.Key(index);
}

TransportableItemRef TransportableDictionary::Value(const QString &key) const
{
    return pDict.Value(key).value<TransportableItemRef>();
}

// Wrapped as exactly TransportableItemRef, the type that Value and AsXMLElement ask for; a variant
// of another type would read as nothing.
void TransportableDictionary::SetValue(const QString &key, const TransportableItemRef &item)
{
    pDict.SetValue(key, QVariant::fromValue(item));
}

// Tests for the key, not the value, so a key that holds nothing answers nothing instead of the
// fallback.
TransportableItemRef TransportableDictionary::LookUp(
    const QString &key, const TransportableItemRef &fallback) const
{
    return HasKey(key) ? Value(key) : fallback;
}
