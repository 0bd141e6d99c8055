#pragma once

#include "prefs/PreferenceKey.h"

#include <QString>

// Settings of the software update. The other keys it reads and writes ("Check_Version",
// "Last_Update_Check", "SkipVersion-...") are in PreferenceKeys.h.
namespace UpdateKeys {

// The https address of the published version file. Empty turns the checks off: there is no
// update service at the maker's old address.
inline const PreferenceKey<QString> kVersionFileURL{QStringLiteral("Update_Version_URL"), QString()};
// Seconds without any data before the version check or a download is given up.
inline const PreferenceKey<int> kStallTimeout{QStringLiteral("Update_Timeout_Seconds"), 30};

} // namespace UpdateKeys
