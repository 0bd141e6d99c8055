#pragma once

#include <QString>
#include <QStringList>

// The headings the custom-field editor gives and accepts. Fields are found by their heading
// (letter case ignored) everywhere in the program, so no two columns may share one.
namespace CustomFieldNames {

// "New Custom Field " and the first number from `rowCount` on that no column's heading uses.
QString NewFieldHeading(int rowCount, const QStringList &columnHeadings);

enum class Rename {
    Allowed,
    Unchanged, // the text is the heading as stored: nothing to do
    Empty,     // blank text
    InUse,     // another column's heading, letter case ignored
};

// Whether the field stored as `oldHeading` may be renamed to `newText`, given every column's
// heading. A change of letter case only is allowed.
Rename CheckRename(const QString &oldHeading, const QString &newText, const QStringList &columnHeadings);

} // namespace CustomFieldNames
