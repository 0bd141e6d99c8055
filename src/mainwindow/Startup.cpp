#include "mainwindow/Startup.h"

#include "app/Clock.h"
#include "app/FileCommands.h"
#include "app/FileTypes1.h"
#include "app/Folders.h"
#include "app/GlobalMethods.h"
#include "app/Localizable.h"
#include "app/MGlobals.h"
#include "app/MenuAccessors.h"
#include "app/MenuItem.h"
#include "app/MenuRouter.h"
#include "app/Presenter.h"
#include "app/QuitSignals.h"
#include "app/SessionBusService.h"
#include "app/SitemarqApplication.h"
#include "app/StartupHooks.h"
#include "app/SystemLog.h"
#include "app/kCommonStrings.h"
#include "crash/CrashWindows.h"
#include "database/DBGlobals.h"
#include "mainwindow/StartupTexts.h"
#include "mainwindow/WNDMain.h"
#include "platform/RuntimeException.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"
#include "prefswindow/WNDPreferences.h"
#include "update/UpdateCommands.h"
#include "windowing/CocoaSpellChecker.h"
#include "windowing/MenuBar1.h"
#include "windowing/WindowMenuManager.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDialog>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace Startup {

const char *const kSupportFolderName = "Sitemarq";
const char *const kDatabaseName = "Sitemarq Database";

namespace {

bool gEventLoopRunning = false;
bool gQuitRequested = false;
// Whether the start-up got as far as a library; a run that ended before changed no settings.
bool gOpened = false;

// The library's folder cannot be had: the user is told, with the system's reason when there is one.
void ReportNoDataFolder(const QString &reason = {})
{
    Presenter::Message message;
    message.icon = Presenter::Icon::Stop;
    message.message = kCommonStrings::kUnableToCreateDatabase();
    message.explanation = kCommonStrings::kUnableToMakeDatabaseMSG();
    if (!reason.isEmpty())
        message.explanation += QStringLiteral("\r\r") + reason;
    Presenter::instance().ShowMessage(message);
}

QString FileSystemReason(int error)
{
    const QString text = FileCommands::GetFileSystemError(FileCommands::FileErrorCodeForErrno(error));
    return text.isEmpty() ? QString::fromLocal8Bit(std::strerror(error)) : text;
}

// The "Sitemarq" folder of the user's data folder, made when missing; a nil item when it cannot
// be had, after the user has been told.
FolderItem DataFolder()
{
    FolderItem support = Folders::ApplicationSupport();
    // A fresh account may have no data folder yet; the desktop's rules let programs make it.
    if (!support.IsNull() && !support.Exists())
        support.CreateAsFolder();
    if (!FileCommands::FileIsOK(support) || !support.Directory()) {
        ReportNoDataFolder();
        return {};
    }
    const FolderItem folder = support.Child(QLatin1String(kSupportFolderName));
    if (!folder.Exists() && ::mkdir(QFile::encodeName(folder.NativePath()).constData(), 0700) != 0) {
        ReportNoDataFolder(FileSystemReason(errno));
        return {};
    }
    if (!folder.Exists() || !folder.Directory()) {
        ReportNoDataFolder();
        return {};
    }
    return folder;
}

void StartVersionCheckWhenDue()
{
    using namespace PreferenceKeys;
    Preferences &preferences = Preferences::instance();
    const bool fileExists = FileCommands::FileIsOK(Preferences::GetPreferencesFile());
    if (StartupHooks::IsVersionCheckDue(fileExists, preferences.Value(kCheckVersion),
                                        preferences.Value(kLastUpdateCheck), Clock::TotalSecondsNow()))
        StartupHooks::StartQuietVersionCheck();
}

} // namespace

void _ApplicationAddMenuHandlers()
{
    MenuHandler &application = MenuRouter::instance().Application();
    application.AddMenuHandler(QStringLiteral("EditPreferences"), [] {
        // The open window comes to the front as it is; a new one loads the settings as it shows.
        WNDPreferences *window = WNDPreferences::instance();
        window->show();
        window->raise();
        window->activateWindow();
        return false;
    });
    application.AddMenuHandler(QStringLiteral("WindowBringAllToFront"), [] {
        WindowMenuManager::BringAllToFront();
        return false;
    });
    SitemarqApplication::AddMenuHandlers();
    RegisterCrashWindows();
}

bool Open()
{
    gOpened = false;
    try {
        CocoaSpellChecker::CocoaSpellCheckerInitialize();
        MGlobals::LoadResources();
        MGlobals::SetColumnHeaders();

        Preferences::instance().Load();
        Localizable::SetMakerWebSite(Preferences::instance().Value(PreferenceKeys::kMakerWebSite));
        UpdateCommands::AtStartUp();
        StartVersionCheckWhenDue();

        if (MenuItem *toggle = MenuAccessors::ViewToggleDomainDetailsView())
            toggle->setVisible(false);

        // Asked to quit meanwhile (during a message about the settings, say): no library is opened.
        if (gQuitRequested)
            return false;
        DBGlobals::MyDB = std::make_shared<DomainLibrary>();
        const FolderItem folder = DataFolder();
        if (folder.IsNull() || !OpenLibrary(folder))
            return false;
        DBGlobals::MyDB->CustomFieldsLoad();
        gOpened = true;
        return true;
    } catch (RuntimeException &e) {
        Cascade(e, QStringLiteral("App.Open"));
    }
}

void CancelClose()
{
    // The last save of the run: the one failure the user hears of, however often it failed before.
    // A run that ended at its start changed nothing, and has said what stopped it.
    Preferences &preferences = Preferences::instance();
    if (preferences.Save() || !gOpened)
        return;
    Presenter::Message message;
    message.icon = Presenter::Icon::Caution;
    message.message = StartupTexts::kSettingsNotSaved();
    message.explanation = Localizable::Filled(StartupTexts::kSettingsNotSavedExpl(),
                                              {Preferences::GetPreferencesFile().NativePath(), preferences.SaveError()});
    Presenter::instance().ShowMessage(message);
}

void RequestQuit()
{
    if (gEventLoopRunning) {
        MenuRouter::instance().Quit();
        return;
    }
    // Starting the event loop would forget a quit asked for now, so the start-up keeps the request
    // and ends instead of starting it.
    gQuitRequested = true;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible())
            dialog->reject();
    }
}

bool QuitRequested()
{
    return gQuitRequested;
}

void ResetQuitRequest()
{
    gQuitRequested = false;
}

int Run(SitemarqApplication &application)
{
    auto *bus = new SessionBusService(&application);
    switch (bus->Register(QDBusConnection::sessionBus())) {
    case SessionBusService::Claim::AlreadyRunning:
        SessionBusService::ActivateRunningInstance(QDBusConnection::sessionBus());
        return 0;
    case SessionBusService::Claim::NoBus:
        SystemLog::Write(QStringLiteral("No session bus: other programs cannot add domains, and a second start is "
                                        "not sent to this one."));
        break;
    case SessionBusService::Claim::Owned:
        break;
    }

    FileTypes1::_Initialize();
    // Item classes of other folders are known before the menu bar builds its items.
    UpdateCommands::RegisterUpdateCommands();
    MenuRouter::instance().SetMenuBar(&MenuBar1::instance());
    _ApplicationAddMenuHandlers();
    WNDMain *main = WNDMain::instance();
    // Signals, the session's logout and a library that asks to end the program end it as the Quit
    // command does, whenever they come.
    QuitSignals::Install(&RequestQuit);
    cDB::SetQuitHandler(&RequestQuit);

    bool opened = false;
    try {
        opened = Open();
    } catch (const RuntimeException &error) {
        // Reported as any error that escapes; without a library there is nothing to keep open.
        GlobalMethods::HandleException(error);
    }
    // Without its data folder or its library the program ends at once, having said why; asked to
    // quit, it ends as after the Quit command.
    int code = gQuitRequested ? 0 : 1;
    if (opened && !gQuitRequested) {
        main->show();
        if (gQuitRequested) {
            // Asked while the window opened: it closes as at any quit, storing its state.
            MenuRouter::instance().Quit();
            code = 0;
        } else {
            gEventLoopRunning = true;
            code = application.exec();
            gEventLoopRunning = false;
        }
    }
    CancelClose();
    delete main;
    // Releasing the library writes its options and closes the file while messages still work.
    DBGlobals::MyDB.reset();
    return code;
}

} // namespace Startup
