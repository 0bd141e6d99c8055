/*
 * Builds the dialog filter by placing Extensions, point included, right after "*".
 */
#include "app/FileType.h"

QString FileType::nameFilter() const
{
    return Name + QStringLiteral(" (*") + Extensions + QChar(')');
}
