/*
 * Judges whether the running program may replace itself and carries the replacement out with Linux
 * file system calls. HoldsProgram looks at an archive's entries alone, IsProgramFolder at a folder
 * on disk, and CanUpdateInPlace at the install folder; none of them changes anything. Install then
 * measures, copies, checks the copy and exchanges two folder names, so each failure before the
 * exchange leaves the install folder untouched. RemoveLeftovers finds old folders purely by the
 * name prefixes that copyBeside and NewWorkFolder give them, which ties these functions together.
 * The only changeable shared state is the test folder, kept under a mutex.
 */
#include "update/UpdateInstaller.h"

#include "app/FileCommands.h"
#include "app/Folders.h"
#include "app/SystemLog.h"
#include "platform/Basic.h"
#include "update/CheckVersionStrings.h"
#include "update/FileDescriptor.h"
#include "update/UpdateSignature.h"
#include "update/ZipArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QScopeGuard>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace UpdateInstaller {

namespace {

constexpr int kCopyChunk = 256 * 1024;
// The write bits of group and others, masked out of the mode of each copied folder and file: 0775
// becomes 0755 and 0664 becomes 0644.
constexpr mode_t kOthersMayNotWrite = 022;
// Room kept free beside the copied bytes.
constexpr qint64 kSpareBytes = qint64(16) << 20;
// NewWorkFolder names its folders with this prefix and RemoveLeftovers deletes by it, so both must
// keep using the same one.
const QString kWorkFolderPrefix = QStringLiteral("update-");

// Guards gTestInstallFolder, which InstallFolder reads and SetInstallFolderForTesting writes.
QMutex gFolderMutex;
QString gTestInstallFolder;

// The result is usually a temporary, so a pointer from constData() is good only until the end of
// the full expression that made it. Code that needs the bytes longer keeps the QByteArray in a
// variable, as CanUpdateInPlace does.
QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Looks at the last name of the path itself: a link there is reported as a link, not as what it
// points to. The two checks below rest on this.
bool lstatPath(const QString &path, struct stat &info)
{
    return ::lstat(encoded(path).constData(), &info) == 0;
}

// False for a link to a folder, for a folder of another user and for a missing path.
// RemoveLeftovers relies on it before it deletes anything.
bool isOwnFolder(const QString &path)
{
    struct stat info {};
    return lstatPath(path, info) && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

bool isRegularFile(const QString &path)
{
    struct stat info {};
    return lstatPath(path, info) && S_ISREG(info.st_mode);
}

// For an install folder named "Sitemarq" this gives ".Sitemarq.update-". copyBeside adds the
// random part and RemoveLeftovers searches for the same beginning; the leading dot makes the
// folder a hidden one.
QString sideFolderPrefix(const FolderItem &installFolder)
{
    return QLatin1Char('.') + installFolder.Name() + QStringLiteral(".update-");
}

// Copies what the folder `from` holds into the folder `to`, never following a link: folders and
// files keep their modes (less group and other write), links are made anew with their targets.
// Counts the bytes in `size` when `to` is -1 (a dry run that only measures).
bool copyFolder(int from, int to, qint64 &size, QString &error)
{
    // closedir also closes the descriptor it was given, so the listing gets a duplicate and `from`
    // stays open for the openat calls and for a second pass.
    DIR *listing = ::fdopendir(::dup(from));
    if (!listing) {
        error = FileDescriptor::ErrorText(errno);
        return false;
    }
    const auto closeListing = qScopeGuard([listing] { ::closedir(listing); });
    // The duplicate shares its position with `from`, which an earlier listing may have moved.
    ::rewinddir(listing);
    while (dirent *item = ::readdir(listing)) {
        const char *name = item->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        struct stat info {};
        // AT_SYMLINK_NOFOLLOW makes a link show up as a link, so it reaches the S_ISLNK branch
        // instead of being copied as the file or folder it names.
        if (::fstatat(from, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            error = FileDescriptor::ErrorText(errno);
            return false;
        }
        // The 0777 mask also drops the set-user-ID, set-group-ID and sticky bits.
        const mode_t mode = info.st_mode & 0777 & ~kOthersMayNotWrite;
        if (S_ISDIR(info.st_mode)) {
            const FileDescriptor source(::openat(from, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (source.get() < 0) {
                error = FileDescriptor::ErrorText(errno);
                return false;
            }
            if (to < 0) {
                if (!copyFolder(source.get(), -1, size, error))
                    return false;
                continue;
            }
            // Starts as 0700 and gets its real mode only once it is filled: a folder with mode
            // 0555 could not take new files if the mode were set first.
            if (::mkdirat(to, name, 0700) != 0) {
                error = FileDescriptor::ErrorText(errno);
                return false;
            }
            const FileDescriptor target(::openat(to, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (target.get() < 0 || !copyFolder(source.get(), target.get(), size, error)
                || ::fchmod(target.get(), mode) != 0) {
                // The recursive call sets `error` itself. When it is still empty, openat or fchmod
                // failed and errno holds the reason, so callers must pass `error` in empty.
                if (error.isEmpty())
                    error = FileDescriptor::ErrorText(errno);
                return false;
            }
        } else if (S_ISREG(info.st_mode)) {
            // Only the contents of regular files are counted; folders and links add nothing to
            // `size`.
            size += info.st_size;
            if (to < 0)
                continue;
            const FileDescriptor source(::openat(from, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
            // O_EXCL makes an existing name an error instead of overwriting it, and 0600 keeps the
            // file private until fchmod gives it the final mode.
            const FileDescriptor target(::openat(to, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (source.get() < 0 || target.get() < 0) {
                error = FileDescriptor::ErrorText(errno);
                return false;
            }
            QByteArray buffer(kCopyChunk, Qt::Uninitialized);
            for (;;) {
                const ssize_t read = ::read(source.get(), buffer.data(), size_t(buffer.size()));
                if (read < 0 && errno == EINTR)
                    continue;
                if (read < 0) {
                    error = FileDescriptor::ErrorText(errno);
                    return false;
                }
                if (read == 0)
                    break;
                // write may take fewer bytes than offered, so the rest is offered again from
                // `offset`. If 262144 bytes were read and 100000 written, the next round offers
                // 162144.
                for (ssize_t offset = 0; offset < read;) {
                    const ssize_t put = ::write(target.get(), buffer.constData() + offset, size_t(read - offset));
                    if (put < 0 && errno == EINTR)
                        continue;
                    // A write of 0 bytes sets no errno and would repeat forever, so it counts as a
                    // full disk.
                    if (put <= 0) {
                        error = FileDescriptor::ErrorText(put < 0 ? errno : ENOSPC);
                        return false;
                    }
                    offset += put;
                }
            }
            if (::fchmod(target.get(), mode) != 0) {
                error = FileDescriptor::ErrorText(errno);
                return false;
            }
        } else if (S_ISLNK(info.st_mode)) {
            if (to < 0)
                continue;
            // One byte more than the link's reported length reveals a target that has grown since
            // fstatat. For a length of 10 the buffer holds 11: an answer of 10 is accepted, while
            // 11 fills the buffer, may be cut short and is refused. readlinkat writes no closing
            // zero, hence the truncate to the answered length.
            QByteArray target(int(info.st_size) + 1, '\0');
            const ssize_t length = ::readlinkat(from, name, target.data(), size_t(target.size()));
            if (length < 0 || length >= target.size()) {
                error = FileDescriptor::ErrorText(length < 0 ? errno : ENAMETOOLONG);
                return false;
            }
            target.truncate(int(length));
            if (::symlinkat(target.constData(), to, name) != 0) {
                error = FileDescriptor::ErrorText(errno);
                return false;
            }
        }
        // Anything else (a device, a pipe) was never unpacked from an archive and is left out.
    }
    return true;
}

// Counts the blocks open to ordinary users, without those reserved for the superuser. The answer
// -1 means unknown, and copyBeside then goes on without the space check.
qint64 freeBytes(const QString &folder)
{
    struct statvfs info {};
    if (::statvfs(encoded(folder).constData(), &info) != 0)
        return -1;
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}

// Copies the unpacked program into a new folder beside the install folder; nil with `error`
// set on failure, when nothing of the copy is left behind.
FolderItem copyBeside(const FolderItem &unpacked, const FolderItem &installFolder, QString &error)
{
    const FileDescriptor source(::open(encoded(unpacked.NativePath()).constData(),
                                   O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat topInfo {};
    if (source.get() < 0 || ::fstat(source.get(), &topInfo) != 0) {
        error = FileDescriptor::ErrorText(errno);
        return {};
    }
    qint64 size = 0;
    // First pass: nothing is written, `size` collects the bytes needed. The real copy below lists
    // the same `source` descriptor again.
    if (!copyFolder(source.get(), -1, size, error))
        return {};
    const FolderItem parent = installFolder.Parent();
    const qint64 room = freeBytes(parent.NativePath());
    // A program of 100 MiB needs 116 MiB free: with the 16 MiB of kSpareBytes added, less than
    // that is refused before a folder is made.
    if (room >= 0 && room < size + kSpareBytes) {
        error = CheckVersionStrings::kArchiveNoSpace();
        return {};
    }
    // The copy goes into the install folder's own parent because a rename cannot cross from one
    // file system to another. mkdtemp overwrites the six X in `pattern`, so only after that call
    // does it hold the real name, and the folder is created with mode 0700.
    QByteArray pattern = encoded(parent.NativePath() + QLatin1Char('/') + sideFolderPrefix(installFolder))
                         + QByteArrayLiteral("XXXXXX");
    if (!::mkdtemp(pattern.data())) {
        error = FileDescriptor::ErrorText(errno);
        return {};
    }
    const FolderItem side(QFile::decodeName(pattern));
    const FileDescriptor target(::open(pattern.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    qint64 copied = 0;
    // The order matters: the contents first, then the top folder's mode, which might forbid adding
    // files, and the flush to disk last so that it covers both.
    const bool done = target.get() >= 0 && copyFolder(source.get(), target.get(), copied, error)
                      && ::fchmod(target.get(), topInfo.st_mode & 0777 & ~kOthersMayNotWrite) == 0
                      // Everything on disk before the switch, so that no crash leaves half a program.
                      && ::syncfs(target.get()) == 0;
    if (!done) {
        if (error.isEmpty())
            error = FileDescriptor::ErrorText(errno);
        // The half-made copy goes at once; the install folder has not been touched yet.
        QDir(side.NativePath()).removeRecursively();
        return {};
    }
    return side;
}

} // namespace

// The test folder wins while it is set. Otherwise the answer follows from the running executable,
// two levels up.
FolderItem InstallFolder()
{
    {
        QMutexLocker lock(&gFolderMutex);
        if (!gTestInstallFolder.isEmpty())
            return FolderItem(gTestInstallFolder);
    }
    // The program runs as <install folder>/bin/sitemarq.
    return FileCommands::getAppFile().Parent().Parent();
}

void SetInstallFolderForTesting(const QString &path)
{
    QMutexLocker lock(&gFolderMutex);
    gTestInstallFolder = path;
}

// The first reason that applies is the one reported, with the missing key last. The parent must be
// writable too, because the side folder is created there and the two names are exchanged there. An
// install folder reached through a link as its last name also counts as not writable.
Refusal CanUpdateInPlace(const FolderItem &folder)
{
    const QByteArray path = encoded(folder.NativePath());
    const QByteArray parent = encoded(folder.Parent().NativePath());
    if (!isOwnFolder(folder.NativePath()) || ::access(path.constData(), W_OK) != 0
        || ::access(parent.constData(), W_OK) != 0)
        return Refusal::NotWritable;
    if (!isRegularFile(folder.NativePath() + QLatin1Char('/') + kBundleMarker))
        return Refusal::NotOwnFolder;
    if (!UpdateSignature::HasKey())
        return Refusal::NoKey;
    return Refusal::None;
}

QString RefusalText(Refusal refusal, const FolderItem &folder)
{
    const QString shown = QLatin1Char('"') + folder.NativePath() + QLatin1Char('"');
    switch (refusal) {
    case Refusal::NoKey: return CheckVersionStrings::kNoUpdateKey();
    case Refusal::NotWritable: return Basic::Replace(CheckVersionStrings::kInstallNotWritable(), QStringLiteral("^0"), shown);
    case Refusal::NotOwnFolder: return Basic::Replace(CheckVersionStrings::kInstallNotOwnFolder(), QStringLiteral("^0"), shown);
    case Refusal::None: break;
    }
    // Reached for None, which has no text.
    return {};
}

// Checks the kind of each item without following a link in its last name, so a link in place of
// the program, share/sitemarq or the marker fails. Install asks this twice, of the unpacked folder
// and of the copy.
bool IsProgramFolder(const FolderItem &folder)
{
    const QString top = folder.NativePath();
    struct stat program {};
    return isOwnFolder(top) && lstatPath(top + QStringLiteral("/bin/") + kProgramName, program)
           && S_ISREG(program.st_mode) && (program.st_mode & S_IXUSR)
           && isOwnFolder(top + QStringLiteral("/share/sitemarq"))
           && isRegularFile(top + QLatin1Char('/') + kBundleMarker);
}

bool HoldsProgram(const ZipArchive &archive)
{
    const QString top = archive.TopFolder();
    if (top.isEmpty())
        return false;
    // An archive need not list its top folder as an entry of its own; only an entry of that name
    // that is not a folder rules it out.
    if (const ZipEntry *folder = archive.Find(top); folder && !folder->IsDirectory())
        return false;
    const ZipEntry *program = archive.Find(top + QStringLiteral("/bin/") + kProgramName);
    const ZipEntry *marker = archive.Find(top + QLatin1Char('/') + kBundleMarker);
    if (!program || program->IsDirectory() || program->IsSymbolicLink() || !(program->Mode() & S_IXUSR)
        || !marker || marker->IsDirectory() || marker->IsSymbolicLink())
        return false;
    const QString share = top + QStringLiteral("/share/sitemarq/");
    // Entries count from 1. With the top folder "Sitemarq", the folder entry
    // "Sitemarq/share/sitemarq" matches once the slash is added, a file below it matches by its
    // beginning, and "Sitemarq/share/sitemarq2/x" does not match.
    for (int i = 1; i <= archive.EntryCount(); ++i) {
        const ZipEntry *entry = archive.Entry(i);
        if ((entry->IsDirectory() && entry->Path() + QLatin1Char('/') == share) || entry->Path().startsWith(share))
            return true;
    }
    return false;
}

bool Install(const FolderItem &unpacked, const FolderItem &installFolder, FolderItem &newProgram, QString &error)
{
    // Cleared first, so a caller never sees an earlier result after a failure, and the copy steps
    // find `error` empty as they need it.
    newProgram = FolderItem();
    error.clear();
    if (!IsProgramFolder(unpacked)) {
        error = CheckVersionStrings::kArchiveNoProgram();
        return false;
    }
    const FolderItem side = copyBeside(unpacked, installFolder, error);
    if (side.IsNull())
        return false;
    // The copy is what goes into place, not the folder checked above, so it has to pass the same
    // check itself.
    if (!IsProgramFolder(side)) {
        QDir(side.NativePath()).removeRecursively();
        error = CheckVersionStrings::kArchiveNoProgram();
        return false;
    }
    // The switch: one rename exchanges the two names, so the install folder always holds a
    // complete program, the old one before and the new one after.
    if (::renameat2(AT_FDCWD, encoded(side.NativePath()).constData(), AT_FDCWD,
                    encoded(installFolder.NativePath()).constData(), RENAME_EXCHANGE)
        != 0) {
        error = FileDescriptor::ErrorText(errno);
        // The exchange did not happen, so the side name still stands for the new copy and can be
        // deleted. After a successful exchange the same name holds the old program.
        QDir(side.NativePath()).removeRecursively();
        return false;
    }
    const FileDescriptor parent(::open(encoded(installFolder.Parent().NativePath()).constData(),
                                   O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Writes the exchanged names to disk. A failure here is not reported, since the new version is
    // already in place.
    if (parent.get() >= 0)
        ::fsync(parent.get());
    // Built from the install folder's name, which now leads to the new version; the side folder's
    // name leads to the old one.
    newProgram = FolderItem(installFolder.NativePath() + QStringLiteral("/bin/") + kProgramName);
    return true;
}

void RemoveLeftovers(const FolderItem &installFolder)
{
    const auto removeMatching = [](const FolderItem &folder, const QString &prefix) {
        const QDir listing(folder.NativePath());
        // QDir::Hidden is needed because the side folders' names begin with a dot; links are left
        // out of the listing.
        const QStringList names = listing.entryList({prefix + QLatin1Char('*')},
                                                    QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
        for (const QString &name : names) {
            const QString path = listing.filePath(name);
            // A folder of another user is passed over in silence. One that cannot be removed is
            // logged and the loop goes on, so it is tried again at the next call.
            if (isOwnFolder(path) && !QDir(path).removeRecursively())
                SystemLog::Write(QStringLiteral("Software update: could not remove ") + path);
        }
    };
    if (!installFolder.IsNull() && !installFolder.Name().isEmpty())
        removeMatching(installFolder.Parent(), sideFolderPrefix(installFolder));
    const FolderItem temporary = Folders::Cache().Child(QStringLiteral("Sitemarq"));
    if (isOwnFolder(temporary.NativePath()))
        removeMatching(temporary, kWorkFolderPrefix);
}

FolderItem NewWorkFolder()
{
    const FolderItem temporary = FileCommands::GetApplicationTemporaryFolder(QStringLiteral("Sitemarq"));
    QByteArray pattern = encoded(temporary.NativePath() + QLatin1Char('/') + kWorkFolderPrefix) + QByteArrayLiteral("XXXXXX");
    // mkdtemp creates the folder under an unused name with mode 0700, so two downloads never share
    // one. Failure is logged and answered with a nil item.
    if (!::mkdtemp(pattern.data())) {
        SystemLog::Write(QStringLiteral("Software update: no download folder: ") + FileDescriptor::ErrorText(errno));
        return {};
    }
    return FolderItem(QFile::decodeName(pattern));
}

} // namespace UpdateInstaller
