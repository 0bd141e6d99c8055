/*
 * Wraps the file operations, size texts and error texts that the program shares. Errors travel in
 * two steps: FileErrorCodeForErrno maps an errno value to a framework code, and GetFileSystemError
 * maps that code to a text for the user. Most failures come back as false or an empty text; a nil
 * item to move and an unusable temporary folder raise NilObjectException instead. Revealing an
 * item finishes after the call has returned, when the file manager answers or the wait runs out.
 */
#include "app/FileCommands.h"

#include "app/Folders.h"
#include "app/Localizable.h"
#include "app/Presenter.h"
#include "app/SystemLog.h"
#include "platform/Basic.h"
#include "platform/RuntimeException.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace FileCommands {

namespace {

constexpr int kMaxExtensionLength = 9;
constexpr double kKilobyte = 1024.0;
// Sizes step by 1024, so this is 1024 * 1024 and the gigabyte is 1024 times that.
constexpr double kMegabyte = 1048576.0;
constexpr double kGigabyte = 1073741824.0;
// A file manager that has not answered by then is taken as absent.
constexpr int kRevealTimeoutMs = 5000;
constexpr mode_t kPrivateFolderMode = 0700;

QString text(const char *name, const char *builtIn, const QString &language = {})
{
    return Localizable::Lookup("FileCommands", name, QString::fromUtf8(builtIn), language);
}

// The texts are functions rather than constants, so each use looks them up again and follows the
// translators installed at that moment.
QString kTemporaryFolderError() { return text("kTemporaryFolderError", "Could not create Temporary folder."); }
QString kSystemReportedError() { return text("kSystemReportedError", "The system reported an error: "); }
QString kTemporaryFolderIsLink()
{
    return text("kTemporaryFolderIsLink",
                "The item ^0 is a link. Sitemarq keeps its temporary files only in a folder of its own; "
                "move the link away and try again.");
}
QString kTemporaryFolderNotFolder()
{
    return text("kTemporaryFolderNotFolder",
                "The item ^0 is not a folder. Sitemarq keeps its temporary files only in a folder of its own; "
                "move the item away and try again.");
}
QString kTemporaryFolderNotOwned()
{
    return text("kTemporaryFolderNotOwned",
                "The folder ^0 belongs to another user. Sitemarq keeps its temporary files only in a folder "
                "of its own; move the folder away and try again.");
}

// The fallback when no file manager can select the item. It may run long after RevealInFinder
// returned, so a failure goes to the log rather than to a caller.
void openFolder(const FolderItem &folder)
{
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder.NativePath())))
        SystemLog::Write(QStringLiteral("FileCommands.RevealInFinder: could not open ") + folder.NativePath());
}

// Tells the user that the temporary folder cannot be used and raises the nil-object error that
// the callers expect in place of a folder.
[[noreturn]] void refuseTemporaryFolder(const FolderItem &folder, const QString &explanation)
{
    Presenter::Tell(kTemporaryFolderError(), explanation, Presenter::Icon::Stop);
    throw NilObjectException(QStringLiteral("No temporary folder at ") + folder.NativePath());
}

// Takes the errno value as an argument, so it is read before the lookups here can overwrite it.
// EACCES becomes 102 and the permission text; ENOSPC has no code, gives 0 and an empty text, and
// so falls back to the system's own wording.
QString systemErrorText(int error)
{
    QString reason = GetFileSystemError(FileErrorCodeForErrno(error));
    if (reason.isEmpty())
        reason = QString::fromLocal8Bit(std::strerror(error));
    return kSystemReportedError() + reason;
}

} // namespace

QString kFileError_DestDoesNotExist(const QString &language)
{
    return text("kFileError_DestDoesNotExist", "The destination item could not be found", language);
}

QString kFileError_FileNotFound(const QString &language)
{
    return text("kFileError_FileNotFound", "The file or folder could not be found", language);
}

QString kFileError_AccessDenied(const QString &language)
{
    return text("kFileError_AccessDenied", "You do not have permission to perform this action on the current file", language);
}

QString kFileError_NotEnoughMemory(const QString &language)
{
    return text("kFileError_NotEnoughMemory", "The action could not be performed because there is not enough memory", language);
}

QString kFileError_FileInUse(const QString &language)
{
    return text("kFileError_FileInUse", "The file is currently in use by another process", language);
}

QString kFileError_InvalidName(const QString &language)
{
    return text("kFileError_InvalidName",
                "The name provided is invalid. The name may be in use by another file in the same directory or "
                "contain invalid characters. Please specify a different name.",
                language);
}

// The guard most functions here use before they touch a path. It asks only Exists, which therefore
// has to answer false for a nil item.
bool FileIsOK(const FolderItem &file)
{
    return file.Exists();
}

QString ExtractExtension(const QString &name)
{
    // Only the last point counts: "a.tar.gz" gives "gz", ".profile" gives "profile", and a name
    // ending in a point gives an empty text.
    const qsizetype dot = name.lastIndexOf(QChar('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString ExtractExtension(const FolderItem &file)
{
    if (!FileIsOK(file))
        return {};
    const QString extension = ExtractExtension(file.Name());
    // A longer tail is taken as part of the name: "notes.final version" has 13 characters after
    // its point and yields nothing.
    return Basic::Len(extension) <= kMaxExtensionLength ? extension : QString();
}

QString FormatFileSize(double bytes)
{
    // Each limit belongs to the larger unit, so exactly 1024 bytes is shown in K. Kilobytes lose
    // their fraction: 1536 bytes is 1.5 and shows as "1 K".
    if (bytes < kKilobyte)
        return Basic::Str(bytes) + QStringLiteral(" b");
    if (bytes < kMegabyte)
        return Trunc(bytes / kKilobyte, 0) + QStringLiteral(" K");
    if (bytes < kGigabyte)
        return Trunc(bytes / kMegabyte, 2) + QStringLiteral(" MB");
    return Trunc(bytes / kGigabyte, 2) + QStringLiteral(" GB");
}

QString Trunc(double value, int places)
{
    // The cut is made in the text, not in the number, so it relies on Basic::Str writing "." as
    // the decimal point.
    const QString number = Basic::Str(value);
    const qsizetype point = number.indexOf(QChar('.'));
    if (point < 0)
        return number;
    // Handled apart because the line below would keep the point itself and turn 3.5 into "3.".
    if (places <= 0)
        return number.left(point);
    // For 3.0678 and 2 places the point is at 1, so 4 characters remain: "3.06". A shorter number
    // comes back whole, without added zeros.
    return number.left(point + 1 + places);
}

QString GetFileSystemError(int code)
{
    switch (code) {
    case kErrDestDoesNotExist: return kFileError_DestDoesNotExist();
    case kErrFileNotFound:
    case -35: return kFileError_FileNotFound();
    case kErrAccessDenied: return kFileError_AccessDenied();
    case kErrNotEnoughMemory:
    case -41: return kFileError_NotEnoughMemory();
    case kErrFileInUse: return kFileError_FileInUse();
    case kErrInvalidName:
    case -37: return kFileError_InvalidName();
    case -10:
        return text("kFileError_DifferentVolume",
                    "Make sure the folder you are copying the files to is on the same volume as the source folder.");
    // An empty text is the signal for systemErrorText to use the system's wording; the 0 from
    // FileErrorCodeForErrno ends here too.
    default: return {};
    }
}

int FileErrorCodeForErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return kErrFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return kErrAccessDenied;
    case ENOMEM: return kErrNotEnoughMemory;
    case EBUSY:
    case ETXTBSY: return kErrFileInUse;
    // An existing item counts as an invalid name because that message also speaks of a name
    // already in use.
    case EEXIST:
    case EINVAL:
    case ENAMETOOLONG: return kErrInvalidName;
    default: return 0;
    }
}

bool IsInvisibleFile(const FolderItem &file, const QString &list)
{
    if (file.IsNull())
        return false;
    const QString name = file.Name();
    // The list is searched as plain text with case respected, so a name that is only part of a
    // longer entry matches too. The empty name is left out because every text contains it.
    return QFileInfo(file.NativePath()).isHidden() || name.startsWith(QChar('.'))
           || (!name.isEmpty() && list.contains(name, Qt::CaseSensitive));
}

void RevealInFinder(const FolderItem &file)
{
    if (!FileIsOK(file))
        return;
    const FolderItem folder = file.Parent();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems expects a list of URIs and then a startup id, which is left empty here.
    call << QStringList{QUrl::fromLocalFile(file.NativePath()).toString()} << QString();
    // Asynchronous, so a slow or missing file manager never holds up the window that asked.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kRevealTimeoutMs));
    // The folder is captured by value, since the answer arrives after this function has ended. An
    // error covers both a missing service and the timeout.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [folder](QDBusPendingCallWatcher *w) {
        if (w->isError())
            openFolder(folder);
        // The watcher has no parent and must free itself. It does so later because it is still
        // sending the signal being handled.
        w->deleteLater();
    });
}

bool MoveToTrash(const FolderItem &file)
{
    if (!FileIsOK(file))
        return false;
    return QFile::moveToTrash(file.NativePath());
}

// A nil item is a caller's mistake and raises; a missing item, an unsuitable destination or a
// taken name is an ordinary failure and returns false.
bool MoveObject(const FolderItem &file, const FolderItem &destination, const QString &newName,
                FolderItem &moved, int options)
{
    Q_UNUSED(options)
    if (file.IsNull())
        throw NilObjectException(QStringLiteral("FileCommands.MoveObject: no item to move"));
    // Cleared before the first return, so after a false result the caller holds a nil item and not
    // one left from an earlier move.
    moved = FolderItem();
    if (!FileIsOK(file) || !destination.Directory())
        return false;
    const FolderItem target = destination.Child(newName.isEmpty() ? file.Name() : newName);
    if (target.IsNull() || target.Exists())
        return false;
    // QFile::rename does not overwrite either, which covers a target that appears after the test
    // above. Where a plain rename fails it tries to copy the file and remove the original, so a
    // move to another volume can take as long as a copy.
    if (!QFile::rename(file.NativePath(), target.NativePath()))
        return false;
    moved = target;
    return true;
}

FolderItem GetApplicationTemporaryFolder(const QString &name)
{
    const FolderItem cache = Folders::Cache();
    // The result is not tested, because mkdir below fails without the parent folder and reports
    // the cause.
    QDir().mkpath(cache.NativePath());
    const FolderItem folder = cache.Child(name);
    // There is no folder path to show for a nil child, so the cache folder is named; EINVAL leads
    // to the text about invalid names.
    if (folder.IsNull())
        refuseTemporaryFolder(cache, systemErrorText(EINVAL));
    const QByteArray path = QFile::encodeName(folder.NativePath());
    // Made with its final mode at once, and checked afterwards, so that nothing another user
    // placed there beforehand is ever taken for the program's own folder.
    if (::mkdir(path.constData(), kPrivateFolderMode) != 0 && errno != EEXIST)
        refuseTemporaryFolder(folder, systemErrorText(errno));
    struct stat info {};
    // lstat looks at the item itself; stat would follow a link and the link test below could never
    // succeed.
    if (::lstat(path.constData(), &info) != 0)
        refuseTemporaryFolder(folder, systemErrorText(errno));
    const QString shownPath = QStringLiteral("\"") + folder.NativePath() + QStringLiteral("\"");
    // Comes before the folder test, as a link is not a folder by its own mode and would get the
    // wrong explanation.
    if (S_ISLNK(info.st_mode))
        refuseTemporaryFolder(folder, Basic::Replace(kTemporaryFolderIsLink(), QStringLiteral("^0"), shownPath));
    if (!S_ISDIR(info.st_mode))
        refuseTemporaryFolder(folder, Basic::Replace(kTemporaryFolderNotFolder(), QStringLiteral("^0"), shownPath));
    // Compared with the effective user, who becomes the owner of what this process creates.
    if (info.st_uid != ::geteuid())
        refuseTemporaryFolder(folder, Basic::Replace(kTemporaryFolderNotOwned(), QStringLiteral("^0"), shownPath));
    // An existing folder may have another mode, say 0755, and the umask can take bits from a new
    // one. The mask 07777 also compares the setuid, setgid and sticky bits.
    if ((info.st_mode & 07777) != kPrivateFolderMode && ::chmod(path.constData(), kPrivateFolderMode) != 0)
        refuseTemporaryFolder(folder, systemErrorText(errno));
    return folder;
}

FolderItem getAppFile()
{
    // Needs the application object to exist; before that Qt has no path to give.
    return FolderItem(QCoreApplication::applicationFilePath());
}

} // namespace FileCommands
