#pragma once

#include <QString>

// The validity test the WHOIS lookup applies to a name before running anything, and the web
// address of a stored domain name.
namespace URLFunctions {

// False when the text holds a blank; otherwise whether it holds a point.
bool ValidURL(const QString &text);

// The address at which a library domain's site is asked for, from its name in any stored form:
// the name without blanks around it, with "http://" in front unless it names its scheme ("://").
// "example.com", "example.com:8080/shop" and "http://example.com" all give a web address; so
// every request of a domain (its statistics, its thumbnail, its availability, the browser) starts
// from the same address, however the name was stored.
QString DomainAddress(const QString &storedName);

} // namespace URLFunctions
