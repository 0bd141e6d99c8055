#pragma once

#include <QList>
#include <QStringView>

#include <optional>

// Finds tags in the text of a page as a browser's reader does: a ">" inside a quoted attribute
// value does not end a tag, a slash before the ">" closes nothing, and an end tag may hold blanks
// before its ">". Names are compared ignoring letter case.
namespace PageTags {

// The start tags of that name, each from its "<" to its ">", in the order of the page. The page
// is read once through: a tag that never ends ends the search.
QList<QStringView> StartTags(QStringView page, QStringView name);

// What the first element of that name holds, as written between its start tag and its end tag;
// nothing when that start tag does not end, or no end tag follows it.
std::optional<QStringView> FirstElementText(QStringView page, QStringView name);

} // namespace PageTags
