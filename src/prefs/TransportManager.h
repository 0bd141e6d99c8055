#pragma once

#include "prefs/TransportableItem.h"

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <optional>

// Turns transportable values into the text of an XML document and documents back into values.
// The document: root "TransportableItem" holding the value's element; element names are read
// without regard to letter case. All of it may be called from any thread.
namespace TransportManager {

// A new element or text node in the shared factory document in which every value builds its
// element. Characters that XML 1.0 cannot carry are left out of the text, so a written file
// always reads back.
QDomElement NewXMLElement(const QString &name);
QDomText NewXMLText(const QString &text);
// An element of that name holding one text node with the text.
QDomElement NewXMLTextElement(const QString &name, const QString &text);

// The text of a complete document ("TransportableItem" holding the value's element), in UTF-8
// when written out. Errors of the value's writer (a nothing entry in an array) pass to the caller.
QString Save(const TransportableItem &item);

// Parses document text. Whitespace-only text is dropped between elements and kept inside an
// element that holds only text, so a string of spaces reads back as written; comments and
// processing instructions are dropped. Text that is not well-formed XML, or is nested deeper
// than any settings file needs, raises UnsupportedFormatException.
QDomDocument ParseXML(const QByteArray &text);

// The value that a document, a "TransportableItem" root or a bare value element stands for;
// nothing for a null node or an unrecognised name. A document or root without a child raises
// NilObjectException.
TransportableItemRef DecodeTransportableItem(const QDomNode &node);

// Whether a child node is part of a value: whitespace-only text between elements, comments and
// processing instructions are not, so an indented or commented file reads like a compact one.
bool IsContent(const QDomNode &node);
QDomNode FirstContentChild(const QDomNode &node);
QDomNode NextContentSibling(const QDomNode &node);

// The text of the node's first child, or nothing when the node has no child.
std::optional<QString> FirstChildText(const QDomNode &node);

// Base64 in lines of 76 characters, and its reverse, which skips line breaks and any other
// character outside the Base64 alphabet.
QString EncodeBase64Lines(const QByteArray &bytes);
QByteArray DecodeBase64(const QString &text);

} // namespace TransportManager
