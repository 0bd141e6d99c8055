#pragma once

#include "platform/FolderItem.h"

#include <QImage>
#include <QString>

#include <functional>

// The picture files the details page shows: each page gets a PNG file of its own, with a name no
// other page has, in the program's private temporary folder. The files live only while a page
// may show them; whatever is left of them goes when the program ends.
class DetailsScreenshots {
public:
    // Where the files go; the program's private temporary folder "Sitemarq" unless a test says
    // otherwise. Asked only when the first file is written.
    explicit DetailsScreenshots(std::function<FolderItem()> folder = {});
    ~DetailsScreenshots();
    DetailsScreenshots(const DetailsScreenshots &) = delete;
    DetailsScreenshots &operator=(const DetailsScreenshots &) = delete;

    static inline const QString kPrefix = QStringLiteral("domainlibrarypic");

    // Writes the picture as a new PNG file; a nil item when no folder can be had or the file
    // cannot be written (a folder that cannot be made has been reported to the user).
    FolderItem Write(const QImage &picture);
    // Removes every screenshot file in the folder, those of earlier runs included.
    void RemoveAll();

private:
    FolderItem folder();

    std::function<FolderItem()> mFolderSource;
    FolderItem mFolder;
};
