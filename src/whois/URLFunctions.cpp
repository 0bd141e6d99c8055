#include "whois/URLFunctions.h"

namespace URLFunctions {

bool ValidURL(const QString &text)
{
    if (text.contains(QChar(' ')))
        return false;
    return text.contains(QChar('.'));
}

} // namespace URLFunctions
