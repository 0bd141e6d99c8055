/*
 * Holds one replaceable callback for the version check, and the rule that tells when it is due.
 */
#include "app/StartupHooks.h"

namespace StartupHooks {

namespace {
std::function<void()> gQuietVersionCheck;
}

bool IsVersionCheckDue(bool preferencesFileExists, bool checkVersion, double lastCheck, double now)
{
    if (!preferencesFileExists || !checkVersion)
        return false;
    // After a check at 1000 the next is due past 519400, not at it.
    return lastCheck == 0 || lastCheck + kVersionCheckInterval < now;
}

void SetQuietVersionCheck(std::function<void()> check)
{
    gQuietVersionCheck = std::move(check);
}

void StartQuietVersionCheck()
{
    if (gQuietVersionCheck)
        gQuietVersionCheck();
}

} // namespace StartupHooks
