#pragma once

#include <QString>

// The one rule a domain name meets before it enters the library, whichever way it comes in (the
// domain info panel, the session bus, a CSV import): an optional "http://" or "https://" as names
// are stored, then a host name the DNS can hold. Internationalised names are checked in their
// encoded (IDNA) form but kept as they were typed. Names already in the library are not checked
// again.
namespace DomainNameRule {

// The longest host name the DNS holds, and the longest part between two dots, both in the encoded
// form.
inline constexpr int kMaxLength = 253;
inline constexpr int kMaxLabelLength = 63;

struct Verdict {
    // The name to store: trimmed, its scheme as typed, one closing "/" dropped. Empty when refused.
    QString name;
    // The name without its scheme, as the lists show it.
    QString host;
    // The host in the form the DNS and the whois command use ("xn--..." for internationalised parts).
    QString ace;
    // Why the name is refused, as a sentence for the user; empty when it is accepted.
    QString reason;

    bool Accepted() const { return reason.isEmpty(); }
};

Verdict Check(const QString &typed);

// The name as the library keeps a domain, a URL: "http://" in front when it names no scheme.
// New, edited, imported and other programs' domains all take it, so a domain is found, sorted and
// compared alike whichever way it came in.
QString LibraryForm(const QString &name);

} // namespace DomainNameRule
