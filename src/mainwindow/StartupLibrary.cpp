// The start-up's opening of the library file: a file that cannot be used as it is gets one
// message in plain words, and the program either ends or goes on with a new library, never with
// a file it cannot read or would rewrite. A file another program holds is not offered to be set
// aside: it is opened again once the user has let the other program finish.

#include "mainwindow/Startup.h"

#include "app/AppInfo.h"
#include "app/Clock.h"
#include "app/Localizable.h"
#include "app/Presenter.h"
#include "app/SystemLog.h"
#include "database/DBGlobals.h"
#include "platform/SetAside.h"
#include "mainwindow/StartupTexts.h"

#include <QFile>

namespace Startup {

namespace {

using Problem = cDB::FileProblem;

Presenter::Button Ask(Presenter::Icon icon, const QString &headline, const QString &explanation,
                      const QString &alternate = {})
{
    Presenter::Message message;
    message.icon = icon;
    message.message = headline;
    message.explanation = explanation;
    message.actionCaption = StartupTexts::kQuit();
    message.alternateCaption = alternate;
    // Nothing would close a message shown after a quit was asked for.
    if (QuitRequested())
        return Presenter::Button::Action;
    const Presenter::Button answer = Presenter::instance().ShowMessage(message);
    // A quit that arrived while the message showed ended it; it counts as the answer.
    return QuitRequested() ? Presenter::Button::Action : answer;
}

// What is wrong with the file, in the words that follow its name.
QString ProblemWords(const cDB &library, const FolderItem &file)
{
    switch (library.OpenProblem()) {
    case Problem::NotADatabase: return StartupTexts::kFileNotADatabase();
    case Problem::Damaged: return StartupTexts::kFileDamaged();
    case Problem::Empty: return StartupTexts::kFileEmpty();
    case Problem::MissingTables:
        return Localizable::Filled(StartupTexts::kFileMissingTables(), {library.OpenProblemDetail()});
    case Problem::Unreadable: {
        // The system's reason says more than SQLite's "unable to open database file".
        QFile probe(file.NativePath());
        const QString reason = probe.open(QIODevice::ReadOnly) ? library.OpenProblemDetail() : probe.errorString();
        return Localizable::Filled(StartupTexts::kFileUnreadable(), {reason});
    }
    case Problem::None:
    case Problem::NewerVersion:
    case Problem::InUse: break;
    }
    return {};
}

// Answers whether to go on opening the library: a folder or file that cannot be written is said
// now, not at the first change that fails.
bool AcceptWritability(const FolderItem &folder, const FolderItem &file)
{
    const bool exists = file.Exists();
    if (folder.IsWriteable() && (!exists || file.IsWriteable()))
        return true;
    SystemLog::Write(QStringLiteral("The library folder %1 or its file cannot be written.").arg(folder.NativePath()));
    if (!exists) {
        Ask(Presenter::Icon::Stop, StartupTexts::kCannotMakeLibrary(),
            Localizable::Filled(StartupTexts::kCannotMakeLibraryExpl(), {folder.NativePath()}));
        return false;
    }
    const QString explanation = folder.IsWriteable()
        ? Localizable::Filled(StartupTexts::kFileReadOnlyExpl(), {file.NativePath()})
        : Localizable::Filled(StartupTexts::kFolderReadOnlyExpl(), {folder.NativePath()});
    return Ask(Presenter::Icon::Caution, StartupTexts::kLibraryReadOnly(), explanation, StartupTexts::kContinue())
        == Presenter::Button::Alternate;
}

void OpenLibraryFile(const QString &name, const FolderItem &folder, const FolderItem &file)
{
    // Going on with a library that cannot be written: the options are not written back at the end.
    DBGlobals::MyDB->PreventDBWriting = !folder.IsWriteable() || (file.Exists() && !file.IsWriteable());
    DBGlobals::MyDB->NewDB(name, folder);
}

// Answers whether to open the library again, now that another program holds it.
bool AskTryAgain(const cDB &library, const FolderItem &file)
{
    SystemLog::Write(QStringLiteral("The library %1 is held by another program (%2); it is left as it is.")
                         .arg(file.NativePath(), library.OpenProblemDetail()));
    return Ask(Presenter::Icon::Caution, StartupTexts::kLibraryInUse(),
               Localizable::Filled(StartupTexts::kLibraryInUseExpl(), {file.NativePath()}), StartupTexts::kTryAgain())
        == Presenter::Button::Alternate;
}

} // namespace

bool OpenLibrary(const FolderItem &folder)
{
    const QString name = QLatin1String(kDatabaseName);
    const FolderItem file = folder.Child(name);
    if (!AcceptWritability(folder, file) || QuitRequested())
        return false;
    OpenLibraryFile(name, folder, file);
    while (DBGlobals::MyDB->OpenProblem() == Problem::InUse) {
        if (!AskTryAgain(*DBGlobals::MyDB, file))
            return false;
        OpenLibraryFile(name, folder, file);
    }
    const DomainLibrary &library = *DBGlobals::MyDB;
    switch (library.OpenProblem()) {
    case Problem::None:
        // A new file that could not be made has been reported by the library.
        return library.LastErrorCode == 0;
    case Problem::NewerVersion:
        SystemLog::Write(QStringLiteral("The library %1 was written by version %2; it is left as it is.")
                             .arg(file.NativePath(), library.OpenProblemDetail()));
        Ask(Presenter::Icon::Stop, StartupTexts::kLibraryNewer(),
            Localizable::Filled(StartupTexts::kLibraryNewerExpl(),
                                {file.NativePath(), library.OpenProblemDetail(), AppInfo::LongVersion()}));
        return false;
    default:
        break;
    }

    const SetAside::Naming aside = SetAside::LibraryFile(Clock::Now().date());
    const QString words = ProblemWords(library, file);
    const QString detail = library.OpenProblemDetail();
    SystemLog::Write(QStringLiteral("The library %1 %2").arg(file.NativePath(), words)
                     + (detail.isEmpty() ? QString() : QStringLiteral(" (") + detail + QLatin1Char(')')));
    const QString explanation = Localizable::Filled(StartupTexts::kLibraryUnusableExpl(),
                                                    {file.NativePath(), words, SetAside::FreeName(file, aside)});
    if (Ask(Presenter::Icon::Stop, StartupTexts::kLibraryUnusable(), explanation, StartupTexts::kSetAsideAndStartNew())
        != Presenter::Button::Alternate)
        return false;

    QString error;
    const FolderItem moved = SetAside::Move(file, aside, error);
    if (moved.IsNull()) {
        Ask(Presenter::Icon::Stop, StartupTexts::kSetAsideFailed(),
            Localizable::Filled(StartupTexts::kSetAsideFailedExpl(), {file.NativePath(), error}));
        return false;
    }
    SystemLog::Write(QStringLiteral("The library was set aside as %1; a new one is made.").arg(moved.NativePath()));
    // The refused library keeps nothing worth writing; a fresh one makes the file anew.
    DBGlobals::MyDB = std::make_shared<DomainLibrary>();
    DBGlobals::MyDB->NewDB(name, folder);
    return DBGlobals::MyDB->LastErrorCode == 0 && DBGlobals::MyDB->OpenProblem() == Problem::None;
}

} // namespace Startup
