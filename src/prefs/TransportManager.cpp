/*
 * Turns value objects into XML text and back. On the way out, Save asks the value for its element,
 * which the value builds with NewXMLElement and its siblings in one shared factory document, and
 * copies that element into a fresh document. On the way in, ParseXML builds a node tree from
 * stream tokens, and DecodeTransportableItem picks a class by element name and lets its
 * constructor read the node; arrays and dictionaries call back into it for their nested values.
 * Node creation in the factory document goes through one mutex.
 */
#include "prefs/TransportManager.h"

#include "platform/Basic.h"
#include "platform/RuntimeException.h"
#include "prefs/TransportableArray.h"
#include "prefs/TransportableBinary.h"
#include "prefs/TransportableBoolean.h"
#include "prefs/TransportableColor.h"
#include "prefs/TransportableDictionary.h"
#include "prefs/TransportableDouble.h"
#include "prefs/TransportableFolderItem.h"
#include "prefs/TransportableInteger.h"
#include "prefs/TransportableString.h"

#include <QRecursiveMutex>
#include <QXmlStreamReader>
#include <algorithm>

namespace TransportManager {

namespace {

const QString kRootElement = QStringLiteral("TransportableItem");
constexpr int kBase64LineLength = 76;
// Far beyond any settings file; keeps a hostile file from exhausting the stack while decoding.
constexpr int kMaxElementDepth = 200;

// Guards the factory document, in which every value builds its element, on any thread.
QRecursiveMutex &factoryMutex()
{
    // Recursive because Save keeps the lock while the value's AsXMLElement calls NewXMLElement,
    // which locks again on the same thread; a plain mutex would deadlock there.
    static QRecursiveMutex mutex;
    return mutex;
}

// Callers hold factoryMutex() while they use the document.
QDomDocument &myXMLDoc()
{
    static QDomDocument document;
    return document;
}

bool isXMLChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// Control characters and broken surrogates would make the whole file unreadable; they go.
QString withoutNonXMLChars(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A complete pair encodes 0x10000 to 0x10FFFF, which XML allows throughout, so both halves
        // are copied unchecked and the low one is skipped. A lone half fails both branches and is
        // dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            result.append(c).append(text.at(i + 1));
            ++i;
        } else if (!c.isSurrogate() && isXMLChar(c.unicode())) {
            result.append(c);
        }
    }
    return result;
}

// Empty text counts as spacing too. A CDATA section also answers isText(), so it is ruled out
// first and stays content even when blank.
bool isSpacing(const QDomNode &node)
{
    if (!node.isText() || node.isCDATASection())
        return false;
    const QString text = node.nodeValue();
    return std::all_of(text.begin(), text.end(),
        [](QChar c) { return c == QChar(' ') || c == QChar('\t') || c == QChar('\n') || c == QChar('\r'); });
}

template <class Value>
TransportableItemRef make(const QDomNode &node)
{
    return std::make_shared<Value>(node);
}

struct ValueClass {
    const char *elementName;
    TransportableItemRef (*construct)(const QDomNode &);
};

// Decoding finds a class only through this table: an element name without a row here reads back as
// nothing.
const ValueClass kValueClasses[] = {
    {TransportableString::kElementName, make<TransportableString>},
    {TransportableBinary::kElementName, make<TransportableBinary>},
    {TransportableInteger::kElementName, make<TransportableInteger>},
    {TransportableDouble::kElementName, make<TransportableDouble>},
    {TransportableBoolean::kElementName, make<TransportableBoolean>},
    {TransportableColor::kElementName, make<TransportableColor>},
    {TransportableArray::kElementName, make<TransportableArray>},
    {TransportableDictionary::kElementName, make<TransportableDictionary>},
    {TransportableFolderItem::kElementName, make<TransportableFolderItem>},
};

QDomNode requiredContentChild(const QDomNode &node, const char *place)
{
    const QDomNode child = FirstContentChild(node);
    if (child.isNull())
        throw NilObjectException(QStringLiteral("%1 holds no value").arg(QLatin1String(place)));
    return child;
}

// Joins neighbouring runs into one node, because FirstChildText reads the first child alone. In
// "ab<!--x-->cd" the comment is dropped and the two runs become "abcd".
void appendText(QDomNode &parent, QDomDocument &document, const QString &text)
{
    QDomText last = parent.lastChild().toText();
    if (!last.isNull() && !last.isCDATASection())
        last.appendData(text);
    else
        parent.appendChild(document.createTextNode(text));
}

} // namespace

QDomElement NewXMLElement(const QString &name)
{
    QMutexLocker lock(&factoryMutex());
    return myXMLDoc().createElement(name);
}

QDomText NewXMLText(const QString &text)
{
    QMutexLocker lock(&factoryMutex());
    return myXMLDoc().createTextNode(withoutNonXMLChars(text));
}

QDomElement NewXMLTextElement(const QString &name, const QString &text)
{
    QDomElement element = NewXMLElement(name);
    element.appendChild(NewXMLText(text));
    return element;
}

QString Save(const TransportableItem &item)
{
    // Held until the import is done, as the value's element belongs to the factory document until
    // then.
    QMutexLocker lock(&factoryMutex());
    QDomDocument document;
    document.appendChild(document.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = document.createElement(kRootElement);
    const QDomElement element = item.AsXMLElement();
    // A value without an element leaves the root empty, and decoding such a document raises
    // NilObjectException. The import makes a deep copy, since the element belongs to another
    // document.
    if (!element.isNull())
        root.appendChild(document.importNode(element, true));
    document.appendChild(root);
    // An indent of -1 adds no whitespace between elements.
    return document.toString(-1) + QChar('\n');
}

QDomDocument ParseXML(const QByteArray &text)
{
    QDomDocument document;
    QXmlStreamReader reader(text);
    // Tracks the innermost open element: a start tag descends into the new child, an end tag
    // climbs to the parent.
    QDomNode current; // null at the document's own level
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // Counted before the element is made: level 200 is accepted, level 201 raises.
            if (++depth > kMaxElementDepth)
                throw UnsupportedFormatException(
                    QStringLiteral("The document is nested deeper than %1 elements").arg(kMaxElementDepth));
            const QDomElement element = document.createElement(reader.qualifiedName().toString());
            current = current.isNull() ? document.appendChild(element) : current.appendChild(element);
            break;
        }
        case QXmlStreamReader::EndElement:
            current = current.parentNode();
            --depth;
            break;
        case QXmlStreamReader::Characters:
            // Depth decides here, not current, which is null before the root but is the document
            // itself after the root has closed.
            if (depth > 0)
                appendText(current, document, reader.text().toString());
            break;
        default: // the declaration, comments, processing instructions, document type
            break;
        }
    }
    // The loop also ends on an error, so this check keeps a partly built tree from being returned.
    if (reader.hasError())
        throw UnsupportedFormatException(
            QStringLiteral("The document is not well-formed XML (line %1, column %2): %3")
                .arg(reader.lineNumber())
                .arg(reader.columnNumber())
                .arg(reader.errorString()));
    return document;
}

// Steps down at most twice, from document to root and from root to value, so each of the three
// starting points ends at the value's element.
TransportableItemRef DecodeTransportableItem(const QDomNode &node)
{
    if (node.isNull())
        return {};
    QDomNode current = node;
    if (current.isDocument())
        current = requiredContentChild(current, "The document");
    if (Basic::SameText(current.nodeName(), kRootElement))
        current = requiredContentChild(current, "TransportableItem");
    if (!current.isElement())
        return {};
    for (const ValueClass &valueClass : kValueClasses) {
        if (Basic::SameText(current.nodeName(), QLatin1String(valueClass.elementName)))
            return valueClass.construct(current);
    }
    return {};
}

QDomNode FirstContentChild(const QDomNode &node)
{
    QDomNode child = node.firstChild();
    while (!child.isNull() && !IsContent(child))
        child = child.nextSibling();
    return child;
}

QDomNode NextContentSibling(const QDomNode &node)
{
    QDomNode sibling = node.nextSibling();
    while (!sibling.isNull() && !IsContent(sibling))
        sibling = sibling.nextSibling();
    return sibling;
}

bool IsContent(const QDomNode &node)
{
    return !isSpacing(node) && !node.isComment() && !node.isProcessingInstruction();
}

// Spacing is not skipped here, so a string of spaces survives. An element without children gives
// nullopt, which lets the value constructors keep their defaults.
std::optional<QString> FirstChildText(const QDomNode &node)
{
    const QDomNode child = node.firstChild();
    if (child.isNull())
        return std::nullopt;
    return child.nodeValue();
}

// For example, 100 bytes give 136 Base64 characters, written as lines of 76 and 60 with one break
// between them. Empty input gives empty text.
QString EncodeBase64Lines(const QByteArray &bytes)
{
    const QByteArray base64 = bytes.toBase64();
    QString text;
    text.reserve(base64.size() + base64.size() / kBase64LineLength);
    for (qsizetype start = 0; start < base64.size(); start += kBase64LineLength) {
        if (start > 0)
            text.append(QChar('\n'));
        text.append(QLatin1String(base64.mid(start, kBase64LineLength)));
    }
    return text;
}

QByteArray DecodeBase64(const QString &text)
{
    // The default decoder skips every character outside the alphabet, line breaks included.
    return QByteArray::fromBase64(text.toLatin1());
}

} // namespace TransportManager
