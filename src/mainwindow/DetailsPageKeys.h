#pragma once

#include "prefs/PreferenceKey.h"

// Settings of the details page.
namespace DetailsPageKeys {

// The host (and port) of the traffic-rank service the page links each domain to; empty, the
// default, leaves the link going nowhere.
inline const PreferenceKey<QString> kTrafficDetailsHost{QStringLiteral("Traffic_Details_Host"), QString()};

} // namespace DetailsPageKeys
