#pragma once

#include "prefs/PreferenceKey.h"

// Settings of the WHOIS look-ups: the command's are read at every look-up, the port-43 client's
// when a client object is made.
namespace WhoisSettings {

// Options put before "--" and the name on the whois command line, separated by blanks.
// Debian's whois has no -Q; its quick look-up that follows no referral is --no-recursion.
inline const PreferenceKey<QString> kCommandOptions{QStringLiteral("WHOIS_Command_Options"),
                                                     QStringLiteral("--no-recursion")};
// After this many milliseconds the command is ended and what it printed so far is read. Real
// registries often take several seconds, referrals more.
inline const PreferenceKey<int> kCommandTimeout{QStringLiteral("WHOIS_Command_Timeout"), 15000};
// The port-43 client: the port, a server that answers for every ending in place of the table's
// (empty: the table's), and how long a silent server is waited for.
inline const PreferenceKey<int> kPort{QStringLiteral("WHOIS_Port"), 43};
inline const PreferenceKey<QString> kServer{QStringLiteral("WHOIS_Server"), QString()};
inline const PreferenceKey<int> kServerTimeout{QStringLiteral("WHOIS_Server_Timeout"), 15000};

} // namespace WhoisSettings
