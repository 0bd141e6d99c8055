#pragma once

#include <QString>

// Conversions between a stored domain name (a URL such as http://www.shop.example.co.uk/a.html),
// the registrable domain the WHOIS lookup needs and the host name the statistics requests need.
// Searches for literals ignore letter case; positions count characters from 1.
namespace mURLs {

// The registrable domain: scheme, "www.", any path and at most one sub-domain label removed.
QString GetDomainNoSubDomain(const QString &text);
// The host name without "www." (an empty text for a local address).
QString GetDomainName(const QString &url);
// The root URL ("http://www.example.com/"), or an empty text for an address that is not remote.
QString GoToRoot(const QString &url);
// The URL one path level up.
QString GoUpDirectory(const QString &url, bool keepRoot);
// The text after the last "/", empty when the URL ends with "/".
QString GetCurrentDirectoryName(const QString &url);
bool IsRemoteAddress(const QString &text);

} // namespace mURLs
