#pragma once

#include "prefs/PreferenceKey.h"

// Settings of the thumbnail window and the availability tester, in milliseconds, so that no page
// or server can hold either of them up for good.
namespace MonitoringKeys {

// How long a home page may take to load before the thumbnail window gives up on it.
inline const PreferenceKey<int> kThumbnailLoadTimeout{QStringLiteral("Thumbnail_Load_Timeout_Ms"), 20000};
// How long an availability check may take to reach its server.
inline const PreferenceKey<int> kAvailabilityConnectTimeout{QStringLiteral("Availability_Connect_Timeout_Ms"),
                                                            10000};
// How long an availability check may go without hearing from its server once connected.
inline const PreferenceKey<int> kAvailabilityTransferTimeout{QStringLiteral("Availability_Transfer_Timeout_Ms"),
                                                             30000};

} // namespace MonitoringKeys
