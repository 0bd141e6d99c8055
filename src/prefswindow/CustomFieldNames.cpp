/*
 * Picks free headings for new custom fields and judges renames, both through InUse, which compares
 * without regard to letter case.
 */
#include "prefswindow/CustomFieldNames.h"

#include "platform/Basic.h"

namespace CustomFieldNames {

namespace {

bool InUse(const QString &heading, const QStringList &columnHeadings, int except = -1)
{
    for (int i = 0; i < columnHeadings.size(); ++i) {
        if (i != except && Basic::SameText(columnHeadings.at(i), heading))
            return true;
    }
    return false;
}

} // namespace

QString NewFieldHeading(int rowCount, const QStringList &columnHeadings)
{
    // With rowCount 2 and "New Custom Field 2" taken, the answer ends in 3.
    for (int number = rowCount;; ++number) {
        const QString heading = QStringLiteral("New Custom Field ") + QString::number(number);
        if (!InUse(heading, columnHeadings))
            return heading;
    }
}

Rename CheckRename(const QString &oldHeading, const QString &newText, const QStringList &columnHeadings)
{
    if (newText == oldHeading)
        return Rename::Unchanged;
    if (newText.trimmed().isEmpty())
        return Rename::Empty;
    // The field's own column is left out of the search, so "Notes" may become "notes". If the old
    // heading is not found, -1 excludes no column.
    int own = -1;
    for (int i = 0; i < columnHeadings.size() && own < 0; ++i) {
        if (Basic::SameText(columnHeadings.at(i), oldHeading))
            own = i;
    }
    return InUse(newText, columnHeadings, own) ? Rename::InUse : Rename::Allowed;
}

} // namespace CustomFieldNames
