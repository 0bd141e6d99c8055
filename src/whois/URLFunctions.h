#pragma once

#include <QString>

// The validity test the WHOIS lookup applies to a name before running anything.
namespace URLFunctions {

// False when the text holds a blank; otherwise whether it holds a point.
bool ValidURL(const QString &text);

} // namespace URLFunctions
