/*
 * Builds a group from its parts, storing smart as 1 or 0 in Type.
 */
#include "database/DomainGroup.h"

DomainGroup::DomainGroup(const QString &name, bool smart, const QString &query)
    : Name(name), Type(smart ? 1 : 0), SQL(query)
{
}
