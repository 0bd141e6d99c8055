/*
 * Keeps a resource fork as one extended attribute of its file and serves it through a process-wide
 * table of open forks. OpenFork checks the record, opens the file and stores a ForkEntry under a
 * 16-bit number; the read, write, size and close calls find that entry again by number. Fork
 * content is not cached: a read fetches the whole attribute, and a write stores the whole of it
 * back. DeleteFork starts from a record instead of a number and consults the table first.
 */
#include "platform/FileManager.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace FileManager {

namespace {

const char kResourceAttribute[] = "user.sitemarq.rsrc";

// The device and inode are copied from the open file so that DeleteFork can recognise it under
// another path, such as a hard link.
struct ForkEntry {
    int fd = -1;
    int permission = fsRdPerm;
    // Byte offset where the next WriteFork starts; ReadFork moves it as well.
    qint64 mark = 0;
    quint64 device = 0;
    quint64 inode = 0;
};

struct ForkTable {
    std::map<qint16, ForkEntry> forks;
    qint16 lastNumber = 0;

    // Numbers are handed out in turn, skipping those in use, and never 0.
    qint16 nextNumber()
    {
        // After 32767 the count wraps to 1, so the loop tries each possible number once. With all
        // of them taken the answer is 0, which OpenFork turns into tmfoErr.
        for (int tries = 0; tries < 0x7FFF; ++tries) {
            lastNumber = lastNumber >= 0x7FFF ? qint16(1) : qint16(lastNumber + 1);
            if (!forks.count(lastNumber))
                return lastNumber;
        }
        return 0;
    }
};

ForkTable &forkTable()
{
    static ForkTable table;
    return table;
}

int forkResult(int error)
{
    // Lack of room for an attribute shows up as several errno values; they are folded into
    // dskFulErr before the general table is asked.
    switch (error) {
    case E2BIG:
    case ENOSPC:
    case ERANGE:
    case EDQUOT:
        return dskFulErr;
    case ENOTSUP:
        return wrgVolTypErr;
    default:
        return ResultFromErrno(error);
    }
}

// Opens the item the record names, refusing one that was moved or replaced since.
int openItem(const FSRefRecord &record, int &fd, struct stat &info)
{
    if (const int result = CheckRecord(record); result != noErr)
        return result;
    const QByteArray native = QFile::encodeName(record.path);
    // A symbolic link as the last component is refused, not followed, and O_NONBLOCK keeps a FIFO
    // from stalling the open. Read mode is enough for writers too, because setting an attribute
    // does not need a descriptor opened for writing.
    fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return ResultFromErrno(errno);
    // The path may have passed to another item between CheckRecord and open, so the identity is
    // compared again on the descriptor itself.
    if (::fstat(fd, &info) != 0 || quint64(info.st_dev) != record.device || quint64(info.st_ino) != record.inode) {
        ::close(fd);
        fd = -1;
        return fnfErr;
    }
    return noErr;
}

// The fork's bytes; an attribute that is missing, or a file system without attributes, is an
// empty entry.
int readAttribute(int fd, QByteArray &bytes)
{
    for (;;) {
        // With no buffer the call only asks for the size; the second call below fetches the bytes.
        const ssize_t size = ::fgetxattr(fd, kResourceAttribute, nullptr, 0);
        if (size < 0) {
            bytes.clear();
            return errno == ENODATA || errno == ENOTSUP ? noErr : ResultFromErrno(errno);
        }
        bytes.resize(qsizetype(size));
        const ssize_t read = ::fgetxattr(fd, kResourceAttribute, bytes.data(), size_t(size));
        if (read >= 0) {
            // The attribute may have shrunk between the two calls, so the array is cut to what was
            // really read.
            bytes.resize(qsizetype(read));
            return noErr;
        }
        if (errno != ERANGE) // grown meanwhile: ask again
            return ResultFromErrno(errno);
    }
}

// The pointer survives the opening and closing of other forks, since map nodes do not move, but
// not the erasing of its own entry.
ForkEntry *findFork(qint16 forkRefNum)
{
    auto it = forkTable().forks.find(forkRefNum);
    return it == forkTable().forks.end() ? nullptr : &it->second;
}

} // namespace

QString ResourceForkName() { return QString::fromLatin1(kResourceAttribute); }

int OpenFork(const FSRefRecord &record, const QString &forkName, int permission, qint16 &forkRefNum)
{
    if (forkName != ResourceForkName())
        return errFSForkNotFound;
    if (permission != fsRdPerm && permission != fsWrPerm)
        return paramErr;
    ForkEntry entry;
    struct stat info {};
    if (const int result = openItem(record, entry.fd, info); result != noErr)
        return result;
    const QByteArray native = QFile::encodeName(record.path);
    // The descriptor was opened for reading only, so write permission has to be tested separately,
    // with the effective user.
    if (permission == fsWrPerm && ::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(entry.fd);
        return ResultFromErrno(error);
    }
    const qint16 number = forkTable().nextNumber();
    if (number == 0) {
        ::close(entry.fd);
        return tmfoErr;
    }
    entry.permission = permission;
    entry.device = quint64(info.st_dev);
    entry.inode = quint64(info.st_ino);
    forkTable().forks.emplace(number, entry);
    forkRefNum = number;
    return noErr;
}

int CloseFork(qint16 forkRefNum)
{
    ForkEntry *entry = findFork(forkRefNum);
    if (!entry)
        return rfNumErr;
    const int result = ::close(entry->fd) == 0 ? noErr : ResultFromErrno(errno);
    // The entry goes even when close reports an error, so the number is not usable afterwards.
    forkTable().forks.erase(forkRefNum);
    return result;
}

int GetForkSize(qint16 forkRefNum, qint64 &size)
{
    const ForkEntry *entry = findFork(forkRefNum);
    if (!entry)
        return rfNumErr;
    QByteArray bytes;
    const int result = readAttribute(entry->fd, bytes);
    if (result == noErr)
        size = bytes.size();
    return result;
}

int ReadFork(qint16 forkRefNum, qint64 position, QByteArray &buffer, qint32 count, qint32 &actualCount)
{
    actualCount = 0;
    ForkEntry *entry = findFork(forkRefNum);
    if (!entry)
        return rfNumErr;
    if (position < 0)
        return posErr;
    if (count < 0 || count > buffer.size())
        return paramErr;
    QByteArray bytes;
    if (const int result = readAttribute(entry->fd, bytes); result != noErr)
        return result;
    // A position exactly at the end passes: it reads 0 bytes and gives eofErr unless count is 0
    // too.
    if (position > bytes.size())
        return eofErr;
    // With 100 bytes stored, position 90 and count 20, 10 bytes are copied, the mark becomes 100
    // and the result is eofErr although data was delivered.
    actualCount = qint32(qMin<qint64>(count, bytes.size() - position));
    std::copy_n(bytes.constData() + position, actualCount, buffer.data());
    entry->mark = position + actualCount;
    return actualCount < count ? eofErr : noErr;
}

int WriteFork(qint16 forkRefNum, const QByteArray &buffer, qint32 &actualCount)
{
    actualCount = 0;
    ForkEntry *entry = findFork(forkRefNum);
    if (!entry)
        return rfNumErr;
    if (entry->permission != fsWrPerm)
        return wrPermErr;
    if (buffer.isEmpty())
        return noErr;
    QByteArray bytes;
    if (const int result = readAttribute(entry->fd, bytes); result != noErr)
        return result;
    // With 6 bytes stored, the mark at 4 and 5 bytes to write, end is 9: three zeros are appended,
    // then bytes 4 to 8 are replaced. Bytes beyond end are kept.
    const qint64 end = entry->mark + buffer.size();
    if (end > bytes.size())
        bytes.append(QByteArray(qsizetype(end - bytes.size()), '\0'));
    bytes.replace(qsizetype(entry->mark), buffer.size(), buffer);
    if (::fsetxattr(entry->fd, kResourceAttribute, bytes.constData(), size_t(bytes.size()), 0) != 0)
        return forkResult(errno);
    // Moved only after the attribute was stored, so a failed write can be repeated at the same
    // place.
    entry->mark = end;
    actualCount = qint32(buffer.size());
    return noErr;
}

int DeleteFork(const FSRefRecord &record, const QString &forkName)
{
    if (forkName != ResourceForkName())
        return errFSForkNotFound;
    int fd = -1;
    struct stat info {};
    if (const int result = openItem(record, fd, info); result != noErr)
        return result;
    for (const auto &[number, entry] : forkTable().forks) {
        if (entry.device == quint64(info.st_dev) && entry.inode == quint64(info.st_ino)) {
            ::close(fd);
            return fBsyErr;
        }
    }
    int result = noErr;
    // ENODATA and ENOTSUP both mean there is no fork to remove, which counts as success.
    if (::fremovexattr(fd, kResourceAttribute) != 0 && errno != ENODATA && errno != ENOTSUP)
        result = forkResult(errno);
    ::close(fd);
    return result;
}

int OpenForkCount() { return int(forkTable().forks.size()); }

} // namespace FileManager
