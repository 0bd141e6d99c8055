#pragma once

#include "database/DomainGroup.h"

#include <QString>

#include <memory>

// The statement that narrows a library entry to the domains whose name contains the search
// text. The statement reaches the group loader as text, so the search text stands in it as one
// single-quoted literal: its quotes doubled and any NUL left out, so whatever is typed stays part
// of the pattern. "%" and "_" keep their LIKE meaning.
namespace SearchFilter {

inline const QString kLibraryStatement = QStringLiteral("SELECT *  FROM domains");

// The statement for `group` (nullptr for the whole library, the heading or no selected row);
// without text, the entry's own statement.
QString Statement(const std::shared_ptr<DomainGroup> &group, const QString &text);

// The search text as the body of a LIKE pattern literal: "'%" + text + "%'" with the text made safe.
QString PatternLiteral(const QString &text);

} // namespace SearchFilter
