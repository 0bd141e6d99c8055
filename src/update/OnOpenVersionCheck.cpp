/*
 * Turns the result code of a version check into what the user sees. Finished offers a newer
 * version in its window or prepares a message, stores the time of the check, and only then lets
 * the base class emit its signal. The two public flags, set before the check starts, decide
 * whether messages appear and whether a skipped version is offered again.
 */
#include "update/OnOpenVersionCheck.h"

#include "app/Clock.h"
#include "app/Presenter.h"
#include "app/SystemLog.h"
#include "platform/Basic.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"
#include "update/CheckVersionStrings.h"
#include "update/UpdateApplication.h"
#include "update/WNDCheckNew.h"

OnOpenVersionCheck::OnOpenVersionCheck(QObject *parent)
    : MacPADVersionCheckSocket(parent)
{
}

QString OnOpenVersionCheck::ChooseDownloadURL(const QStringList &urls)
{
    // The ending is the outer loop, so a ".zip" late in the list still wins over a ".dmg" at its
    // start.
    for (const char *ending : {".zip", ".dmg"}) {
        for (const QString &url : urls) {
            if (url.right(4).compare(QLatin1String(ending), Qt::CaseInsensitive) == 0)
                return url;
        }
    }
    return {};
}

void OnOpenVersionCheck::Finished(int code)
{
    Presenter::Message message;
    switch (code) {
    case kNewVersionFound:
        // Offered even by the quiet check: that is what it is for.
        offerNewVersion();
        break;
    case kNoNewVersion:
        message.message = CheckVersionStrings::kYourUpTodate();
        message.explanation = Basic::Replace(CheckVersionStrings::kUsingLatestVersion(), QStringLiteral("^0"),
                                             UpdateApplication::NameAndVersion(UpdateApplication::LongVersion()));
        break;
    default:
        SystemLog::Write(QStringLiteral("Software update: the version check failed: ") + ErrorMessage());
        message.message = CheckVersionStrings::kErrorCheckingForUpdate();
        message.explanation = CheckVersionStrings::kErrorCheckingForUpdateMsg();
        message.icon = Presenter::Icon::Caution;
        break;
    }
    // The message is still empty after a new version, so nothing is shown besides the offer.
    if (!message.message.isEmpty() && !SurpressMessages)
        Presenter::instance().ShowMessage(message);
    if (code != kNoAnswer)
        Preferences::instance().SetValue(PreferenceKeys::kLastUpdateCheck, Clock::TotalSecondsNow());
    // Comes last because the signal may lead a listener to schedule this object's deletion.
    MacPADVersionCheckSocket::Finished(code);
}

void OnOpenVersionCheck::offerNewVersion()
{
    // The choice to skip is stored per version, so skipping one does not silence the next.
    const bool skipped = Preferences::instance().Value(PreferenceKeys::SkipVersion(NewVersion()));
    if (skipped && !AlwaysCheckForNewVersion)
        return;
    WNDCheckNew::instance()->NewVersion(NewVersion(), ReleaseNotes(), ProductPageURL(),
                                        ChooseDownloadURL(pDownloadURLs));
}
