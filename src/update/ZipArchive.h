#pragma once

#include "platform/FolderItem.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

class ZipEntry;
struct zip;

// Told by an archive while its entries are extracted, on the extracting thread.
class ZipProgressNotifier {
public:
    virtual ~ZipProgressNotifier() = default;
    // An item could not be written; setting `abort` ends the extraction of the entry.
    virtual void ZipFileError(const FolderItem &item, int code, const QString &message, bool &abort) = 0;
    // An item is about to be written.
    virtual void ZipFileStarting(const FolderItem &item, bool &skip) = 0;
    // `done` of the entry's `total` bytes are written: first 0, last `total`. Setting `abort`
    // stops the entry, whose extraction then fails with "Aborted".
    virtual void ZipProgress(const ZipEntry *entry, qint64 total, qint64 done, bool &abort) = 0;
};

// A Zip archive from the network, opened read-only and checked whole before anything is written:
// every name is relative and plain (no "..", no backslash, no NUL, no empty or "." part), at most
// kMaxPathDepth parts deep, and occurs once, no entry lies below a file or a link, a link leads to
// a place inside the archive's top folder without passing through another link, and the totals
// stay within the caps (count, size, and the ratio of unpacked to packed bytes that gives a bomb
// away). The check takes time in proportion to the archive's names and link targets. Extraction then
// creates files without following links and never over an existing item, with the setuid,
// setgid and group or other write bits dropped, and counts what it writes against the sizes the
// archive states.
class ZipArchive {
public:
    static constexpr int kMaxEntries = 20000;
    static constexpr qint64 kMaxTotalSize = qint64(1) << 30;
    static constexpr qint64 kMaxRatio = 200;
    // Below this many unpacked bytes the ratio is not looked at: small files of blanks pack well.
    static constexpr qint64 kRatioFloor = qint64(1) << 20;
    static constexpr qint64 kMaxLinkTarget = 4096;
    // The most parts a path may have; a release folder nests far less.
    static constexpr int kMaxPathDepth = 64;

    ZipArchive();
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    // Opens and checks the archive; false with ErrorMessage set when it cannot be read or is
    // refused.
    bool Open(const FolderItem &file);
    // Closes the archive; true when it was closed without error or was not open.
    bool Close();
    QString ErrorMessage() const { return mErrorMessage; }

    int EntryCount() const { return int(mEntries.size()); }
    // The entry at a 1-based place in archive order; nullptr outside 1 to EntryCount.
    ZipEntry *Entry(int index) const;
    void SetProgressMonitor(ZipProgressNotifier *notifier) { mNotifier = notifier; }
    ZipProgressNotifier *ProgressMonitor() const { return mNotifier; }

    // The unpacked size the archive states, summed over its entries.
    qint64 TotalSize() const { return mTotalSize; }
    // The first part shared by every entry's path; empty when the entries do not share one or
    // the archive is empty.
    QString TopFolder() const { return mTopFolder; }
    // The entry whose path (without a trailing "/") is `path`; nullptr when none.
    ZipEntry *Find(const QString &path) const;

    // A name as the archive may hold it.
    static bool IsAllowedName(const QString &name);

private:
    friend class ZipEntry;
    bool refuse(const QString &message);
    bool readEntries();
    bool checkTotals(qint64 packed);
    bool checkPlaces();
    bool checkLink(const ZipEntry &link, int linkNode);
    int child(int parent, const QString &name) const;

    // Every place a path names, each part once: its parent place and the entry there, if any.
    struct Place {
        int parent;
        ZipEntry *entry;
    };

    zip *mArchive = nullptr;
    std::vector<std::unique_ptr<ZipEntry>> mEntries;
    std::vector<Place> mPlaces;
    QHash<QPair<int, QString>, int> mChildren;
    QHash<QString, ZipEntry *> mByPath;
    ZipProgressNotifier *mNotifier = nullptr;
    QString mErrorMessage;
    QString mTopFolder;
    qint64 mTotalSize = 0;
    qint64 mWritten = 0;
};

// One entry of an open ZipArchive.
class ZipEntry {
public:
    qint64 CompressedSize() const { return mCompressedSize; }
    qint64 UncompressedSize() const { return mSize; }
    bool IsDirectory() const { return mDirectory; }
    bool IsSymbolicLink() const { return mLink; }
    // The path as the archive stores it.
    QString RawPath() const { return mRawPath; }
    // The path without a trailing "/".
    QString Path() const { return mPath; }
    // The last part of the path.
    QString Name() const;
    // The permission bits the entry is written with: its own, less setuid, setgid, sticky and
    // group or other write; 0644 for a file and 0755 for a folder that states none.
    int Mode() const { return mMode; }
    QString LinkTarget() const { return mLinkTarget; }
    QString ErrorMessage() const { return mErrorMessage; }

    // The item inside `folder` at which the entry is written; the folder becomes the one the
    // entry is extracted below.
    FolderItem MakeDestination(const FolderItem &folder, bool macBinary);
    // Writes a file entry at its destination. MacBinary decoding is a Mac matter and is never
    // applied here. False with ErrorMessage set when the entry could not be written whole.
    bool Extract(const FolderItem &destination, bool decodeMacBinary);
    // Makes a folder entry (and the folders above it) and gives it its mode.
    bool ExtractFolder(const FolderItem &destination);
    // Makes a link entry; links are made after everything else.
    bool ExtractLink(const FolderItem &destination);

private:
    friend class ZipArchive;
    ZipEntry(ZipArchive *archive, qint64 index) : mArchive(archive), mIndex(index) {}
    bool fail(const QString &message);
    int openParent();
    bool copyData(int fd, const FolderItem &destination);

    ZipArchive *mArchive;
    qint64 mIndex;
    QString mRawPath;
    QString mPath;
    qint64 mCompressedSize = 0;
    qint64 mSize = 0;
    bool mDirectory = false;
    bool mLink = false;
    int mMode = 0644;
    QString mLinkTarget;
    QString mErrorMessage;
    QString mRoot;
};
