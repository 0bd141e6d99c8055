#pragma once

#include "database/DomainGroup.h"

#include <QString>
#include <QVariantList>

#include <memory>

// The statement that narrows a library entry to the domains whose name contains the search
// text. The text is bound to the statement's one parameter, so whatever is typed stays part of
// the pattern; "%" and "_" keep their LIKE meaning.
namespace SearchFilter {

inline const QString kLibraryStatement = QStringLiteral("SELECT *  FROM domains");

struct Narrowed {
    QString statement;
    QVariantList values; // bound to the statement's parameters, in order
};

// The statement for `group` (nullptr for the whole library, the heading or no selected row);
// without text, the entry's own statement and no values.
Narrowed Statement(const std::shared_ptr<DomainGroup> &group, const QString &text);

} // namespace SearchFilter
