/*
 * Writes each picture for the details page to its own PNG file and deletes them again. The folder
 * is looked up at the first write and remembered in mFolder, which RemoveAll later uses to find
 * the files.
 */
#include "mainwindow/DetailsScreenshots.h"

#include "app/FileCommands.h"
#include "app/SystemLog.h"
#include "platform/RuntimeException.h"

#include <QDir>
#include <QTemporaryFile>

DetailsScreenshots::DetailsScreenshots(std::function<FolderItem()> folder) : mFolderSource(std::move(folder))
{
    if (!mFolderSource)
        mFolderSource = [] { return FileCommands::GetApplicationTemporaryFolder(QStringLiteral("Sitemarq")); };
}

DetailsScreenshots::~DetailsScreenshots()
{
    RemoveAll();
}

FolderItem DetailsScreenshots::folder()
{
    // The remembered folder is checked each time; if it has been deleted meanwhile, the source is
    // asked again.
    if (!mFolder.IsNull() && mFolder.Exists())
        return mFolder;
    try {
        mFolder = mFolderSource();
    } catch (const RuntimeException &) {
        // The user has been told why the folder cannot be had; the page shows no picture.
        mFolder = FolderItem();
    }
    return mFolder;
}

FolderItem DetailsScreenshots::Write(const QImage &picture)
{
    const FolderItem where = folder();
    if (where.IsNull() || picture.isNull())
        return {};
    QTemporaryFile file(QDir(where.NativePath()).filePath(kPrefix + QStringLiteral("XXXXXX.png")));
    // Without this the file would vanish with the local object, before the page could load it.
    file.setAutoRemove(false);
    if (!file.open() || !picture.save(&file, "PNG")) {
        SystemLog::Write(QStringLiteral("The details page's picture could not be written: ") + file.errorString());
        // Automatic removal is off, so a partly written file must be deleted by hand.
        file.remove();
        return {};
    }
    return FolderItem(file.fileName());
}

void DetailsScreenshots::RemoveAll()
{
    // No folder was ever obtained, so there is nothing to remove and none is requested.
    if (mFolder.IsNull())
        return;
    QDir dir(mFolder.NativePath());
    for (const QString &name : dir.entryList({kPrefix + QStringLiteral("*.png")}, QDir::Files | QDir::Hidden))
        dir.remove(name);
}
