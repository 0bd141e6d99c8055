// libFuzzer target: any bytes as a downloaded update archive, checked, and when taken unpacked in
// a scratch folder in the order the unpacking thread keeps (files, folders from the last, links).
// A refusal says why; a taken archive states sizes that add up within the cap, and what it
// unpacks stays inside the extraction folder: nothing appears beside it, every link there leads
// to a place inside the archive's top folder, and no file holds more than its entry states.
#include "update/ZipArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Archives that unpack to more are only checked: writing them would make the fuzzing slow.
constexpr qint64 kLargestUnpacked = qint64(4) << 20;

void require(bool holds)
{
    if (!holds)
        std::abort();
}

void unpack(ZipArchive &archive, const FolderItem &into)
{
    for (int i = 1; i <= archive.EntryCount(); ++i) {
        ZipEntry *entry = archive.Entry(i);
        if (!entry->IsDirectory() && !entry->IsSymbolicLink())
            entry->Extract(entry->MakeDestination(into, false), false);
    }
    for (int i = archive.EntryCount(); i >= 1; --i) {
        ZipEntry *entry = archive.Entry(i);
        if (entry->IsDirectory())
            entry->ExtractFolder(entry->MakeDestination(into, false));
    }
    for (int i = 1; i <= archive.EntryCount(); ++i) {
        ZipEntry *entry = archive.Entry(i);
        if (entry->IsSymbolicLink())
            entry->ExtractLink(entry->MakeDestination(into, false));
    }
}

// The text of a link, as it was written.
QString linkText(const QString &path)
{
    char target[8192];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    require(length >= 0 && size_t(length) < sizeof target);
    return QFile::decodeName(QByteArray(target, length));
}

// Every item below `root`, links not followed, lies inside it; a link leads inside its own top
// folder.
void checkInside(const QString &root, const ZipArchive &archive)
{
    const QString inside = QDir::cleanPath(root) + QLatin1Char('/');
    QDirIterator items(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (items.hasNext()) {
        const QString path = items.next();
        const QFileInfo item(path);
        require(QDir::cleanPath(path).startsWith(inside));
        const QString relative = path.mid(inside.size());
        if (item.isSymLink()) {
            const QString top = inside + relative.section(QLatin1Char('/'), 0, 0) + QLatin1Char('/');
            const QString target = QDir::cleanPath(item.absolutePath() + QLatin1Char('/') + linkText(path));
            require((target + QLatin1Char('/')).startsWith(top));
        } else if (item.isFile()) {
            const ZipEntry *entry = archive.Find(relative);
            require(entry && item.size() <= entry->UncompressedSize());
        }
    }
}

// Folders unpacked without the owner's read, write or search bit could be neither looked through
// nor removed with the scratch folder; links are not followed.
void makeRemovable(const QString &folder)
{
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    for (const QFileInfo &item : QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        if (!item.isSymLink())
            makeRemovable(item.filePath());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QTemporaryDir scratch;
    require(scratch.isValid());
    const QString file = scratch.filePath(QStringLiteral("update.zip"));
    {
        QFile out(file);
        require(out.open(QIODevice::WriteOnly)
                && out.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    }
    const QString into = scratch.filePath(QStringLiteral("unpacked"));
    require(QDir().mkpath(into));

    ZipArchive archive;
    if (!archive.Open(FolderItem(file))) {
        require(!archive.ErrorMessage().isEmpty() && archive.EntryCount() == 0);
        return 0;
    }
    qint64 total = 0;
    for (int i = 1; i <= archive.EntryCount(); ++i) {
        const ZipEntry *entry = archive.Entry(i);
        require(ZipArchive::IsAllowedName(entry->RawPath()));
        require(entry->UncompressedSize() >= 0 && entry->CompressedSize() >= 0);
        require(entry->UncompressedSize() <= ZipArchive::kMaxTotalSize - total);
        total += entry->UncompressedSize();
    }
    require(total == archive.TotalSize());
    if (archive.TotalSize() <= kLargestUnpacked)
        unpack(archive, FolderItem(into));
    archive.Close();

    const QStringList beside =
        QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    require(beside == (QStringList{QStringLiteral("unpacked"), QStringLiteral("update.zip")}));
    makeRemovable(into);
    checkInside(into, archive);
    return 0;
}
