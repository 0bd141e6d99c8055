#pragma once

#include <QString>

// The stored name of a library domain, or an empty text when there is no open library or no
// such row (a domain deleted while its id waited in a queue).
QString LibraryDomainName(qint64 id);
