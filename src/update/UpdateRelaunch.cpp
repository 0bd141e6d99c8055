#include "update/UpdateRelaunch.h"

#include "app/MenuAccessors.h"
#include "app/MenuItem.h"
#include "app/MenuRouter.h"
#include "app/SessionBusService.h"
#include "app/SystemLog.h"
#include "platform/ChildProcess.h"

#include <QCoreApplication>

namespace UpdateRelaunch {

namespace {
FolderItem gUpdateFile;
std::function<void()> gQuitHandler;
bool gLaunchAtQuit = false;
} // namespace

void SetUpdateFile(const FolderItem &program)
{
    gUpdateFile = program;
    if (gLaunchAtQuit)
        return;
    gLaunchAtQuit = true;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { LaunchUpdate(); });
}

FolderItem UpdateFile()
{
    return gUpdateFile;
}

bool LaunchUpdate()
{
    if (gUpdateFile.IsNull() || !gUpdateFile.Exists())
        return false;
    // The new copy starts while this one still holds the session-bus name; the argument has it
    // wait for the name instead of handing over to this copy and ending.
    const bool started = ChildProcess::StartDetached(gUpdateFile.NativePath(),
                                                     {QLatin1String(SessionBusService::kAfterUpdateArgument)});
    if (!started)
        SystemLog::Write(QStringLiteral("Software update: could not start ") + gUpdateFile.NativePath());
    return started;
}

void QuitApplication()
{
    if (gQuitHandler) {
        gQuitHandler();
        return;
    }
    if (MenuItem *quit = MenuAccessors::Find("FileQuit")) {
        MenuRouter::instance().Dispatch(quit);
        return;
    }
    QCoreApplication::quit();
}

void SetQuitHandlerForTesting(std::function<void()> handler)
{
    gQuitHandler = std::move(handler);
}

} // namespace UpdateRelaunch
