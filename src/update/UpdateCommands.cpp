/*
 * Connects the update check to the menu and to the start-up, and starts both kinds of check. The
 * quiet and the manual check share startCheck and differ only in its flag, which silences messages
 * or offers skipped versions again. Without a usable address no check is created, and only the
 * manual command tells the user so.
 */
#include "update/UpdateCommands.h"

#include "app/MenuRouter.h"
#include "app/Presenter.h"
#include "app/StartupHooks.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"
#include "update/CheckVersionStrings.h"
#include "update/OnOpenVersionCheck.h"
#include "update/UpdateApplication.h"
#include "update/UpdateInstaller.h"
#include "update/UpdateKeys.h"

#include <QUrl>

namespace {

// The version file's address when it is a usable https address; empty otherwise.
QString versionFileURL()
{
    const QString url = Preferences::instance().Value(UpdateKeys::kVersionFileURL).trimmed();
    const QUrl address(url, QUrl::StrictMode);
    if (url.isEmpty() || !address.isValid() || address.host().isEmpty()
        || address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return {};
    return url;
}

// Each check looks after itself and goes once it has finished.
OnOpenVersionCheck *startCheck(bool quiet)
{
    const QString url = versionFileURL();
    if (url.isEmpty())
        return nullptr;
    auto *check = new OnOpenVersionCheck;
    check->SurpressMessages = quiet;
    check->AlwaysCheckForNewVersion = !quiet;
    // Connected before CheckVersion, which can finish before it returns, for instance when the
    // running version is empty. Deletion waits for the event loop, so the pointer returned below
    // is still valid then, but a caller must not keep it past the end of the check.
    QObject::connect(check, &MacPADVersionCheckSocket::finished, check, &QObject::deleteLater);
    check->CheckVersion(url, UpdateApplication::LongVersion());
    return check;
}

} // namespace

void MICheckForUpdate::EnableMenu()
{
    SetText(CheckVersionStrings::kCheckForUpdate());
}

namespace UpdateCommands {

void RegisterUpdateCommands()
{
    MenuItem::RegisterClass(QStringLiteral("MICheckForUpdate"), [] { return new MICheckForUpdate; });
    MenuRouter::instance().Application().AddMenuHandler(QStringLiteral("HelpCheckForUpdate"), [] {
        StartManualCheck();
        return true;
    });
    // The start-up decides when the quiet check is due.
    StartupHooks::SetQuietVersionCheck([] { StartQuietCheck(); });
}

void AtStartUp()
{
    // Works on the install folder, apart from any check.
    UpdateInstaller::RemoveLeftovers(UpdateInstaller::InstallFolder());
}

OnOpenVersionCheck *StartQuietCheck()
{
    return startCheck(true);
}

OnOpenVersionCheck *StartManualCheck()
{
    OnOpenVersionCheck *check = startCheck(false);
    // Null means that no check was started; a check that starts and fails reports through its own
    // Finished.
    if (!check) {
        Presenter::Tell(CheckVersionStrings::kNotConfigured(), CheckVersionStrings::kNotConfiguredMsg());
    }
    return check;
}

} // namespace UpdateCommands
