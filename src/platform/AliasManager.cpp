/*
 * Writes a tagged binary record that identifies a file-system item by device, inode and path, and
 * finds the item again from it. newAlias checks the target and puts the encoded record into a new
 * handle, which then belongs to the caller. FSResolveAlias decodes the record, tries several
 * places in turn and rewrites the same handle when the item is no longer at its recorded path.
 * encode and decode must stay mirror images in field order, byte order and length prefixes.
 * Failures come back as error codes, with the resolved target and wasChanged left untouched.
 */
#include "platform/AliasManager.h"

#include "platform/FileManager.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QStringList>

#include <optional>

namespace AliasManager {

namespace {

// decode refuses bytes that do not start with this tag or carry another version, so changing
// either makes records already stored unreadable.
const QByteArray kTag = QByteArrayLiteral("SMQalias");
constexpr quint16 kVersion = 1;
constexpr quint16 kRelativeFlag = 1;
// Paths longer than this are no paths of this system.
constexpr quint32 kLongestPath = 1 << 16;

struct Record {
    quint64 device = 0;
    quint64 inode = 0;
    QString absolutePath;
    std::optional<QString> relativePath; // from the folder of the item it was made relative to
};

// The folder relative paths start from: the item itself when it is a folder, else its folder.
QString startFolder(const FSRefRecord &from)
{
    return QFileInfo(from.path).isDir() ? from.path : QFileInfo(from.path).absolutePath();
}

QByteArray encode(const Record &record)
{
    QByteArray bytes;
    // Only integers and raw bytes go through the stream, so the layout does not depend on
    // QDataStream's own format version.
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    out.writeRawData(kTag.constData(), int(kTag.size()));
    // Tag, version, flags, device and inode take 8 + 2 + 2 + 8 + 8 = 28 bytes. A path of 6 bytes
    // adds 4 for its length, so a minimal record of it has 38.
    out << kVersion << quint16(record.relativePath ? kRelativeFlag : 0) << record.device << record.inode;
    for (const QString *path : {&record.absolutePath, record.relativePath ? &*record.relativePath : nullptr}) {
        if (!path)
            continue;
        const QByteArray native = QFile::encodeName(*path);
        out << quint32(native.size());
        out.writeRawData(native.constData(), int(native.size()));
    }
    return bytes;
}

bool readPath(QDataStream &in, QString &path)
{
    quint32 length = 0;
    in >> length;
    // The length is checked before the buffer is allocated, so damaged bytes cannot ask for a huge
    // one.
    if (in.status() != QDataStream::Ok || length > kLongestPath)
        return false;
    QByteArray native(qsizetype(length), '\0');
    if (in.readRawData(native.data(), int(length)) != int(length))
        return false;
    path = QFile::decodeName(native);
    return true;
}

// Every byte must belong to a record of the known form.
std::optional<Record> decode(const QByteArray &bytes)
{
    if (!bytes.startsWith(kTag))
        return std::nullopt;
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::BigEndian);
    in.skipRawData(int(kTag.size()));
    quint16 version = 0, flags = 0;
    Record record;
    in >> version >> flags >> record.device >> record.inode;
    // Unknown flag bits are refused too: flags 3 leaves 2 after the mask.
    if (in.status() != QDataStream::Ok || version != kVersion || (flags & ~kRelativeFlag) != 0)
        return std::nullopt;
    // Requiring the leading slash also rules out an empty path.
    if (!readPath(in, record.absolutePath) || !record.absolutePath.startsWith(QChar('/')))
        return std::nullopt;
    if (flags & kRelativeFlag) {
        QString relative;
        if (!readPath(in, relative))
            return std::nullopt;
        record.relativePath = relative;
    }
    if (!in.atEnd())
        return std::nullopt;
    return record;
}

bool isItem(const QString &path, const Record &record, FSRefRecord &found)
{
    // A different file under the same name fails on its inode. found may then hold that other
    // file, so it counts only when this returns true.
    return FileManager::MakeRecord(path, found) == FileManager::noErr && found.device == record.device
        && found.inode == record.inode;
}

// The entry of the folder that is the recorded item under another name.
bool findByInode(const QString &folder, const Record &record, FSRefRecord &found)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // Hidden and system entries are listed as well, since the item may have been renamed to one.
    // Subfolders are not searched.
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        if (isItem(QDir(folder).filePath(name), record, found))
            return true;
    return false;
}

int newAlias(const FSRefRecord *fromFile, const FSRefRecord &target, MemoryManager::Handle &alias)
{
    // Cleared first, so that a failure leaves 0, which AliasData's constructor tests for.
    alias = 0;
    if (const int result = FileManager::CheckRecord(target); result != FileManager::noErr)
        return result;
    Record record{target.device, target.inode, target.path, std::nullopt};
    if (fromFile) {
        if (const int result = FileManager::CheckRecord(*fromFile); result != FileManager::noErr)
            return result;
        // From the file /a/b/f.txt to /a/c/g.txt this gives ../c/g.txt, counted from /a/b.
        record.relativePath = QDir(startFolder(*fromFile)).relativeFilePath(target.path);
    }
    const QByteArray bytes = encode(record);
    alias = MemoryManager::NewHandle(bytes.size());
    if (alias == 0)
        return FileManager::memFullErr;
    MemoryManager::SetHandleBytes(alias, bytes);
    return FileManager::noErr;
}

} // namespace

int FSNewAlias(const FSRefRecord *fromFile, const FSRefRecord &target, MemoryManager::Handle &alias)
{
    if (!fromFile)
        return FileManager::paramErr;
    return newAlias(fromFile, target, alias);
}

int FSNewAliasMinimal(const FSRefRecord &target, MemoryManager::Handle &alias)
{
    return newAlias(nullptr, target, alias);
}

int FSResolveAlias(const FSRefRecord *fromFile, MemoryManager::Handle alias, FSRefRecord &target, bool &wasChanged)
{
    if (MemoryManager::GetHandleSize(alias) < 0)
        return MemoryManager::nilHandleErr;
    std::optional<Record> record = decode(MemoryManager::HandleBytes(alias));
    if (!record)
        return FileManager::paramErr;
    const bool relative = fromFile && record->relativePath;
    // cleanPath folds the steps upwards: ../c/g.txt from /a/b becomes /a/c/g.txt.
    const QString relativePath =
        relative ? QDir::cleanPath(QDir(startFolder(*fromFile)).filePath(*record->relativePath)) : QString();
    FSRefRecord found;
    if (isItem(record->absolutePath, *record, found)) {
        wasChanged = false;
        target = found;
        return FileManager::noErr;
    }
    // The first three tries demand the same device and inode. The last accepts whatever now stands
    // at the recorded path, such as a file that replaced the old one, and must stay last, or it
    // would win over the original item renamed beside it.
    const bool located = (relative && isItem(relativePath, *record, found))
        || findByInode(QFileInfo(record->absolutePath).absolutePath(), *record, found)
        || (relative && findByInode(QFileInfo(relativePath).absolutePath(), *record, found))
        || FileManager::MakeRecord(record->absolutePath, found) == FileManager::noErr;
    if (!located)
        return FileManager::fnfErr;
    // The record takes on the identity and path of what was found, so the next resolve succeeds at
    // the first check if nothing moves. Without fromFile a stored relative path stays as it was.
    record->device = found.device;
    record->inode = found.inode;
    record->absolutePath = found.path;
    if (relative)
        record->relativePath = QDir(startFolder(*fromFile)).relativeFilePath(found.path);
    MemoryManager::SetHandleBytes(alias, encode(*record));
    wasChanged = true;
    target = found;
    return FileManager::noErr;
}

} // namespace AliasManager
