#pragma once

#include "database/DomainGroup.h"

#include <QString>
#include <QVariantList>

#include <memory>

// The statement that narrows a library entry to the domains whose name, as the lists show it,
// contains the search text. The text is bound to the statement's one parameter and matched
// literally: "%", "_" and "\" are the characters typed, never LIKE's wildcards.
namespace SearchFilter {

inline const QString kLibraryStatement = QStringLiteral("SELECT *  FROM domains");

struct Narrowed {
    QString statement;
    QVariantList values; // bound to the statement's parameters, in order
};

// The statement for `group` (nullptr for the whole library, the heading or no selected row);
// without text, the entry's own statement and no values. `domainNameOnly` is the lists' setting
// of showing names without their scheme and "www." (DomainTile::ShownText).
Narrowed Statement(const std::shared_ptr<DomainGroup> &group, const QString &text, bool domainNameOnly = true);

// The LIKE pattern, with "\" as its escape character, of a name containing `text` as typed.
QString ContainsPattern(const QString &text);

// The SQL expression of the name in `column` as the lists show it (DomainTile::ShownText).
QString ShownNameExpression(const QString &column, bool domainNameOnly);

} // namespace SearchFilter
