/*
 * Answers questions about a path by asking the file system anew on each call; the object itself
 * stores nothing but the cleaned path. Parent, Child and Item derive new objects from that path,
 * and a nil object stands for a request that cannot be met.
 */
#include "platform/FolderItem.h"

#include <QDir>
#include <QFileInfo>

FolderItem::FolderItem(const QString &path)
    : mPath(path.isEmpty() ? QString() : QDir::cleanPath(path))
{
}

bool FolderItem::Exists() const
{
    // QFileInfo::exists follows links, so a link whose target is gone needs the second test to
    // count as existing.
    return !IsNull() && (QFileInfo::exists(mPath) || QFileInfo(mPath).isSymLink());
}

bool FolderItem::Directory() const { return !IsNull() && QFileInfo(mPath).isDir(); }
bool FolderItem::IsSymLink() const { return !IsNull() && QFileInfo(mPath).isSymLink(); }
bool FolderItem::IsReadable() const { return !IsNull() && QFileInfo(mPath).isReadable(); }
bool FolderItem::IsWriteable() const { return !IsNull() && QFileInfo(mPath).isWritable(); }
QString FolderItem::Name() const { return QFileInfo(mPath).fileName(); }
// Only the last extension is split off: "archive.tar.gz" gives "archive.tar" here and "gz" in
// Extension.
QString FolderItem::DisplayName() const { return QFileInfo(mPath).completeBaseName(); }
QString FolderItem::Extension() const { return QFileInfo(mPath).suffix(); }
qint64 FolderItem::Length() const { return IsNull() ? 0 : QFileInfo(mPath).size(); }
QDateTime FolderItem::ModificationDate() const { return QFileInfo(mPath).lastModified(); }

FolderItem FolderItem::Parent() const
{
    if (IsNull() || mPath == QStringLiteral("/"))
        return {};
    return FolderItem(QFileInfo(mPath).absolutePath());
}

FolderItem FolderItem::Child(const QString &name) const
{
    if (IsNull() || name.isEmpty() || name.contains(QChar('/')) || name == QStringLiteral(".")
        || name == QStringLiteral(".."))
        return {};
    // For the root this joins to "//name", which the constructor cleans to "/name".
    return FolderItem(mPath + QChar('/') + name);
}

int FolderItem::Count() const
{
    if (!Directory())
        return 0;
    return int(QDir(mPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).size());
}

FolderItem FolderItem::Item(int index) const
{
    if (!Directory())
        return {};
    // The filters must match those in Count, or indexes up to Count() would not all name an item.
    const QStringList names = QDir(mPath).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    if (index < 1 || index > names.size())
        return {};
    return Child(names.at(index - 1));
}

bool FolderItem::CreateAsFolder() const
{
    return !IsNull() && QDir().mkpath(mPath);
}

bool FolderItem::Delete() const
{
    if (IsNull())
        return false;
    QFileInfo info(mPath);
    // A link to a folder is removed as a file, so the link goes and its target stays.
    if (info.isDir() && !info.isSymLink())
        return QDir().rmdir(mPath);
    return QFile::remove(mPath);
}
