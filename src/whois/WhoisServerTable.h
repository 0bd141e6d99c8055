#pragma once

#include "platform/Dictionary.h"

#include <QString>

// Which WHOIS server answers for a domain ending and which text its answer holds when a name
// is not registered, read from the resource file "whois-servers.xml".
class WhoisServerTable {
public:
    // Reads the table from `path`; an unreadable file gives an empty table (every look-up empty).
    explicit WhoisServerTable(const QString &path = DefaultPath());

    int Count() const { return mTable.Count(); }
    QStringList Endings() const { return mTable.Keys(); }
    // The ending of `domain` in the table: the most specific key that stands after a "." at the
    // end of the name ("co.uk" before "uk"), letter case ignored; empty when none does.
    QString EndingOf(const QString &domain) const;
    QString getWhoisServer(const QString &ending) const;
    QString getNotFoundStr(const QString &ending) const;

    static QString DefaultPath();

private:
    Dictionary mTable; // ending -> QStringList{host, marker}
};
