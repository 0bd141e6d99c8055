#pragma once

#include <QString>

// A site's title and description are stored as its page wrote them, character references and
// all ("Example Shop &amp; Co"); they are shown as the page reads in a browser.
namespace CharacterReferences {

// The text with its character references decoded: numeric ones ("&#39;", "&#x27;") and the
// common named ones ("&amp;", "&lt;", "&quot;", "&nbsp;", "&eacute;", "&mdash;", ...), each
// ended by ";" and named in its own letter case. Anything else stays as written: a reference
// to no character, an unknown name, a "&" alone. One pass: "&amp;lt;" gives "&lt;".
QString Decode(const QString &text);

// Whether a domain's property holds text as a page wrote it: its title and its description.
bool HoldsPageText(const QString &property);

// The property's value as it is shown: decoded for the page's texts, as it is for any other.
QString Shown(const QString &property, const QString &text);

} // namespace CharacterReferences
