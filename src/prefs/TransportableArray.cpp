/*
 * Holds the entries in a vector and moves them to and from XML through TransportManager, one child
 * element per entry in order. Reading an entry out of range answers nothing, while changing or
 * removing one raises.
 */
#include "prefs/TransportableArray.h"

#include "platform/Basic.h"
#include "platform/RuntimeException.h"
#include "prefs/TransportManager.h"
#include "prefs/TransportableString.h"

// An unrecognised element is appended as nothing, so the entries after it keep their positions.
TransportableArray::TransportableArray(const QDomNode &node)
{
    for (QDomNode child = TransportManager::FirstContentChild(node); !child.isNull();
         child = TransportManager::NextContentSibling(child))
        Append(TransportManager::DecodeTransportableItem(child));
}

TransportableItemRef TransportableArray::Item(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    return Values[size_t(index)];
}

void TransportableArray::SetItem(int index, const TransportableItemRef &item)
{
    checkIndex(index);
    Values[size_t(index)] = item;
}

void TransportableArray::Append(const TransportableItemRef &item)
{
    Values.push_back(item);
}

void TransportableArray::Remove(int index)
{
    checkIndex(index);
    Values.erase(Values.begin() + index);
}

QDomElement TransportableArray::AsXMLElement() const
{
    QDomElement array = TransportManager::NewXMLElement(QLatin1String(kElementName));
    for (int i = 0; i < Count(); ++i) {
        if (!Values[size_t(i)])
            throw NilObjectException(QStringLiteral("Array entry %1 is nothing").arg(i));
        // A file value without a file has no element; leaving it out keeps the document sound.
        const QDomElement entry = Values[size_t(i)]->AsXMLElement();
        // Entries after one left out move down on reading back: if the second of three is omitted,
        // the third returns at index 1.
        if (!entry.isNull())
            array.appendChild(entry);
    }
    return array;
}

// Stops at the first match, so a nothing entry raises only when it comes before one.
bool TransportableArray::HasString(const QString &text) const
{
    for (int i = 0; i < Count(); ++i) {
        const TransportableItemRef &entry = Values[size_t(i)];
        if (!entry)
            throw NilObjectException(QStringLiteral("Array entry %1 is nothing").arg(i));
        if (entry->Type() == TransportableString::kTypeCode
            && Basic::SameText(static_cast<const TransportableString &>(*entry).Value, text))
            return true;
    }
    return false;
}

// For an empty array every index fails, and the message gives the range as 0 to -1.
void TransportableArray::checkIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw OutOfBoundsException(
            QStringLiteral("Array index %1 out of range 0 to %2").arg(index).arg(Count() - 1));
}
