#pragma once

#include <QDateTime>
#include <QString>

// A place in the file system, as the framework's FolderItem: a value over a path that may or
// may not exist. A default-made FolderItem is "nil" (IsNull) and names no place.
class FolderItem {
public:
    FolderItem() = default;
    explicit FolderItem(const QString &path);

    bool IsNull() const { return mPath.isEmpty(); }
    QString NativePath() const { return mPath; }

    bool Exists() const;
    bool Directory() const;
    bool IsSymLink() const;
    bool IsReadable() const;
    bool IsWriteable() const;
    QString Name() const;
    // The name without its last extension ("report" for "report.csv").
    QString DisplayName() const;
    QString Extension() const;
    qint64 Length() const;
    QDateTime ModificationDate() const;

    FolderItem Parent() const;
    // The item of that name inside this folder; the name may not hold a path separator, so an
    // outside name can never lead out of the folder (a nil item is returned instead).
    FolderItem Child(const QString &name) const;
    int Count() const;
    // The index-th item of the folder, 1-based, in name order; nil outside 1 to Count().
    FolderItem Item(int index) const;

    bool CreateAsFolder() const;
    // Deletes a file or an empty folder; answers whether it is gone.
    bool Delete() const;

    bool operator==(const FolderItem &other) const { return mPath == other.mPath; }

private:
    QString mPath;
};
