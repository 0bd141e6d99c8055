/*
 * Reads a zip archive through libzip, refuses it as a whole if its list of entries breaks a rule,
 * and writes single entries below an extraction folder. Open() runs the checks in order: libzip's
 * own, the search for NUL in names, readEntries() for names, sizes and link targets, and
 * checkPlaces() for how the paths fit together. mEntries owns the entries, while mByPath and
 * mPlaces only point into it. For extraction, MakeDestination() has to come first, since it sets
 * the root from which openParent() walks down. Sizes are held to their limits twice, as stated
 * when opening and as really written in copyData().
 */
#include "update/ZipArchive.h"

#include "platform/Basic.h"
#include "update/CheckVersionStrings.h"
#include "update/FileDescriptor.h"

#include <QFile>
#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <zip.h>

namespace {

constexpr int kReadChunk = 64 * 1024;
// These modes stand in when the archive gives an entry no permission bits; the folder mode is also
// used for folders made on the way to an entry.
constexpr int kFileMode = 0644;
constexpr int kFolderMode = 0755;
// What an entry may keep of its own mode: the owner's bits, and reading and running for others.
constexpr int kAllowedModeBits = 0755;

QString withName(const QString &text, const QString &name)
{
    return Basic::Replace(text, QStringLiteral("^0"), name);
}

// Opens `name` below `parent` as a folder, making it when it is missing; a link is never
// followed. -1 with errno set on failure.
int openFolder(int parent, const QByteArray &name)
{
    // A name that exists already is no failure yet: openat() decides, and its flags make it fail
    // if a file or a link is there instead of a folder.
    if (::mkdirat(parent, name.constData(), kFolderMode) != 0 && errno != EEXIST)
        return -1;
    return ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// A size the archive states, which libzip hands over unsigned: -1 for one that no signed 64-bit
// count holds, which would otherwise turn negative and slip under every cap.
qint64 statedSize(zip_uint64_t size)
{
    // For example 2^63 - 1 is kept, while 2^63 would become negative in the cast and is given as
    // -1, which readEntries() refuses.
    return size > zip_uint64_t(std::numeric_limits<qint64>::max()) ? -1 : qint64(size);
}

quint64 little(const QByteArray &bytes, qsizetype at, int size)
{
    // Starts at the last byte, which weighs most in little-endian order: the bytes 34 12 (hex)
    // give 0x1234. The caller must have made sure that `size` bytes are there.
    quint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

// libzip hands names over as C strings, so a name with a NUL in it would arrive cut short: the
// central directory's own name fields are read here to find such names. A directory that does
// not read as expected is left to libzip, which has accepted the archive.
bool namesHoldNul(const QString &path)
{
    constexpr qint64 kEndRecord = 22;
    constexpr qint64 kLocator = 20;
    constexpr qint64 kMaxComment = 65535;
    constexpr qint64 kEntryHead = 46;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The end record sits at the end of the file, behind at most 65535 bytes of comment, so the
    // last 65535 + 22 + 20 = 65577 bytes are enough to find it together with the ZIP64 locator
    // before it.
    const qint64 tail = std::min(file.size(), kMaxComment + kEndRecord + kLocator);
    file.seek(file.size() - tail);
    const QByteArray end = file.read(tail);
    const qsizetype record = end.lastIndexOf("PK\x05\x06");
    if (record < 0 || record + kEndRecord > end.size())
        return false;
    quint64 count = little(end, record + 10, 2);
    quint64 offset = little(end, record + 16, 4);
    // These full values are the ZIP64 sign that the real numbers did not fit; they are then read
    // from the ZIP64 end record, to which the locator in front of the ordinary record points.
    if (count == 0xffff || offset == 0xffffffff) {
        const qsizetype locator = record - kLocator;
        if (locator < 0 || !end.mid(locator, 4).startsWith("PK\x06\x07"))
            return false;
        file.seek(qint64(little(end, locator + 8, 8)));
        const QByteArray record64 = file.read(56);
        if (record64.size() < 56 || !record64.startsWith("PK\x06\x06"))
            return false;
        count = little(record64, 32, 8);
        offset = little(record64, 48, 8);
    }
    if (!file.seek(qint64(offset)))
        return false;
    // The count comes from the archive, but a large one cannot keep the loop going past the data:
    // the first short or unexpected header ends it.
    for (quint64 i = 0; i < count; ++i) {
        const QByteArray head = file.read(kEntryHead);
        if (head.size() < kEntryHead || !head.startsWith("PK\x01\x02"))
            return false;
        const QByteArray name = file.read(qint64(little(head, 28, 2)));
        if (name.contains('\0'))
            return true;
        // The extra field and the comment follow the name and vary in length; both must be passed
        // over to land on the next header.
        file.skip(qint64(little(head, 30, 2) + little(head, 32, 2)));
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ZipArchive

ZipArchive::ZipArchive() = default;

ZipArchive::~ZipArchive()
{
    Close();
}

// The common exit for an archive that fails to open: it keeps the message, drops the libzip handle
// and empties the lists. mByPath and mPlaces point into mEntries, so they are cleared along with
// it. Callers build the message as the argument, so text taken from mArchive or from an entry is
// copied before either goes away. The result is false so that callers can return it directly.
bool ZipArchive::refuse(const QString &message)
{
    mErrorMessage = message;
    if (mArchive) {
        zip_discard(mArchive);
        mArchive = nullptr;
    }
    mEntries.clear();
    mByPath.clear();
    mPlaces.clear();
    mChildren.clear();
    return false;
}

bool ZipArchive::Open(const FolderItem &file)
{
    Close();
    mErrorMessage.clear();
    mTopFolder.clear();
    mTotalSize = 0;
    mWritten = 0;
    int error = 0;
    const QByteArray path = QFile::encodeName(file.NativePath());
    mArchive = zip_open(path.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!mArchive && error == ZIP_ER_EXISTS)
        return refuse(CheckVersionStrings::kArchiveRepeatedName());
    if (!mArchive) {
        // Without an archive handle there is only the error code to go by; a temporary zip_error_t
        // turns it into text, which is copied before the object is finished.
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        const QString text = QString::fromUtf8(zip_error_strerror(&reason));
        zip_error_fini(&reason);
        return refuse(withName(CheckVersionStrings::kArchiveUnreadable(), text));
    }
    if (namesHoldNul(file.NativePath()))
        return refuse(withName(CheckVersionStrings::kArchiveBadName(), QStringLiteral("\\0")));
    // The order matters: checkPlaces() works on the list that readEntries() has filled, and is
    // skipped if that failed.
    return readEntries() && checkPlaces();
}

bool ZipArchive::readEntries()
{
    const zip_int64_t count = zip_get_num_entries(mArchive, 0);
    if (count < 0)
        return refuse(withName(CheckVersionStrings::kArchiveUnreadable(), QString::fromUtf8(zip_strerror(mArchive))));
    if (count > kMaxEntries)
        return refuse(CheckVersionStrings::kArchiveTooManyEntries());
    qint64 packed = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t info;
        zip_stat_init(&info);
        if (zip_stat_index(mArchive, zip_uint64_t(i), 0, &info) != 0 || !(info.valid & ZIP_STAT_NAME))
            return refuse(withName(CheckVersionStrings::kArchiveUnreadable(), QString::fromUtf8(zip_strerror(mArchive))));
        std::unique_ptr<ZipEntry> entry(new ZipEntry(this, i));
        entry->mRawPath = QString::fromUtf8(info.name);
        if (!IsAllowedName(entry->mRawPath))
            return refuse(withName(CheckVersionStrings::kArchiveBadName(), entry->mRawPath));
        // Counts the slashes between parts, without a closing one. A path of exactly kMaxPathDepth
        // parts has one slash fewer than that and passes; one more part is refused.
        if (entry->mRawPath.chopped(entry->mRawPath.endsWith(QLatin1Char('/')) ? 1 : 0).count(QLatin1Char('/'))
            >= kMaxPathDepth)
            return refuse(withName(CheckVersionStrings::kArchiveTooDeep(), QString::number(kMaxPathDepth)));
        entry->mDirectory = entry->mRawPath.endsWith(QLatin1Char('/'));
        entry->mPath = entry->mDirectory ? entry->mRawPath.chopped(1) : entry->mRawPath;
        // A size the archive does not state counts as 0, so copyData() later refuses the entry as
        // soon as it yields a byte.
        entry->mSize = (info.valid & ZIP_STAT_SIZE) ? statedSize(info.size) : 0;
        entry->mCompressedSize = (info.valid & ZIP_STAT_COMP_SIZE) ? statedSize(info.comp_size) : 0;
        if (entry->mSize < 0 || entry->mCompressedSize < 0)
            return refuse(CheckVersionStrings::kArchiveTooLarge());

        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        mode_t mode = 0;
        // For entries made on Unix the upper 16 bits hold the file mode: 0x81A40000 gives 0x81A4,
        // which is octal 0100644, a plain file with mode 0644. For other systems the mode stays 0,
        // and the entry is neither a link nor, by its mode, a folder.
        if (zip_file_get_external_attributes(mArchive, zip_uint64_t(i), 0, &system, &attributes) == 0
            && system == ZIP_OPSYS_UNIX)
            mode = mode_t(attributes >> 16);
        // A closing slash outweighs the mode: such an entry stays a folder even when its mode says
        // link.
        entry->mLink = S_ISLNK(mode) && !entry->mDirectory;
        entry->mDirectory = entry->mDirectory || S_ISDIR(mode);
        const int ownBits = int(mode & 07777);
        // The mask removes the set-user-ID, set-group-ID and sticky bits and writing for others:
        // 04775 becomes 0755.
        entry->mMode = ownBits != 0 ? ownBits & kAllowedModeBits : (entry->mDirectory ? kFolderMode : kFileMode);

        // Paths are compared without the closing slash, so a file "a/b" and a folder "a/b/" count
        // as the same name.
        if (mByPath.contains(entry->mPath))
            return refuse(CheckVersionStrings::kArchiveRepeatedName());
        // Held against the room left under the cap before it is added, so the sum never passes it.
        if (entry->mSize > kMaxTotalSize - mTotalSize)
            return refuse(CheckVersionStrings::kArchiveTooLarge());
        // Every unpacked size is within the cap by now, so a packed size past it passes the ratio
        // test anyway; counted at most at the cap, the product and the packed sum cannot overflow.
        const qint64 entryPacked = std::min(entry->mCompressedSize, kMaxTotalSize);
        // Entries up to kRatioFloor may pack as tightly as they like; above it the unpacked size
        // may be at most kMaxRatio times the packed one. Taking at least 1 keeps a packed size of
        // 0 from making the limit 0.
        if (entry->mSize > kRatioFloor && entry->mSize > kMaxRatio * std::max<qint64>(entryPacked, 1))
            return refuse(CheckVersionStrings::kArchiveRatio());
        mTotalSize += entry->mSize;
        packed += entryPacked;
        // The pointer stays good after the move below, because the vector takes over the owner and
        // not the entry itself. The insertion has to come first, as `entry` is empty after the
        // move.
        mByPath.insert(entry->mPath, entry.get());
        mEntries.push_back(std::move(entry));
    }
    // A link's target is stored as the content of its entry. It is read only after the whole list
    // has passed its limits, and the cap on its length is checked before the buffer is made.
    for (auto &entry : mEntries) {
        if (!entry->mLink)
            continue;
        if (entry->mSize > kMaxLinkTarget)
            return refuse(withName(CheckVersionStrings::kArchiveLinkOutside(), entry->mPath));
        zip_file_t *data = zip_fopen_index(mArchive, zip_uint64_t(entry->mIndex), 0);
        if (!data)
            return refuse(withName(CheckVersionStrings::kArchiveUnreadable(), QString::fromUtf8(zip_strerror(mArchive))));
        QByteArray target(int(entry->mSize), '\0');
        const zip_int64_t read = zip_fread(data, target.data(), zip_uint64_t(target.size()));
        zip_fclose(data);
        if (read != entry->mSize)
            return refuse(withName(CheckVersionStrings::kArchiveUnreadable(), entry->mPath));
        entry->mLinkTarget = QString::fromUtf8(target);
    }
    return checkTotals(packed);
}

// The same ratio test on the sums, since many entries that each stay under the floor could still
// add up to a large expansion.
bool ZipArchive::checkTotals(qint64 packed)
{
    if (mTotalSize > kRatioFloor && mTotalSize > kMaxRatio * std::max<qint64>(packed, 1))
        return refuse(CheckVersionStrings::kArchiveRatio());
    return true;
}

// Builds a tree of the path parts, in which each place knows its parent and -1 stands above the
// top. "App/bin/run" makes place 0 for App, 1 for bin and 2 for run; a following "App/lib" finds 0
// again and adds 3. A place whose entry stays null is a folder that is only implied by longer
// paths. Links are checked last, when every name in the archive can be found in the tree.
bool ZipArchive::checkPlaces()
{
    mPlaces.clear();
    mChildren.clear();
    std::vector<int> placeOf;
    placeOf.reserve(mEntries.size());
    for (const auto &entry : mEntries) {
        int place = -1;
        for (const QString &part : entry->mPath.split(QLatin1Char('/'))) {
            const auto key = qMakePair(place, part);
            const auto found = mChildren.constFind(key);
            if (found != mChildren.constEnd()) {
                place = found.value();
            } else {
                mPlaces.push_back(Place{place, nullptr});
                place = int(mPlaces.size()) - 1;
                mChildren.insert(key, place);
            }
        }
        // Repeated paths were refused in readEntries(), so no place gets a second entry here.
        mPlaces[size_t(place)].entry = entry.get();
        placeOf.push_back(place);
    }
    bool first = true;
    // Needs the finished tree, as an archive may list "a/b" before the entry "a" that turns out to
    // be a file.
    for (size_t i = 0; i < mEntries.size(); ++i) {
        const ZipEntry &entry = *mEntries[i];
        // Nothing may lie below a file or a link: it would be written through it.
        for (int above = mPlaces[size_t(placeOf[i])].parent; above >= 0; above = mPlaces[size_t(above)].parent) {
            const ZipEntry *there = mPlaces[size_t(above)].entry;
            if (there && !there->mDirectory)
                return refuse(withName(CheckVersionStrings::kArchiveBadName(), entry.mRawPath));
        }
        // mTopFolder ends up as the first part shared by all entries, or empty. Once two differ it
        // stays empty, because a first part is never empty itself: "a/x", "b/y", "b/z" gives "a",
        // then empty, then empty.
        const QString top = entry.mPath.section(QLatin1Char('/'), 0, 0);
        if (first)
            mTopFolder = top;
        else if (mTopFolder != top)
            mTopFolder.clear();
        first = false;
    }
    for (size_t i = 0; i < mEntries.size(); ++i) {
        if (mEntries[i]->mLink && !checkLink(*mEntries[i], placeOf[i]))
            return refuse(withName(CheckVersionStrings::kArchiveLinkOutside(), mEntries[i]->mPath));
    }
    return true;
}

int ZipArchive::child(int parent, const QString &name) const
{
    // The -1 for a missing name is the same number that means the top level as a parent, so a
    // result must not be passed back in without a check.
    return mChildren.value(qMakePair(parent, name), -1);
}

// The target is followed part by part from the link's folder: it must stay inside the link's top
// folder, and it may not pass through another link, whose own target would take the walk
// elsewhere than the names say. The walk goes from place to place; -1 stands for a place that no
// entry's path names, below which there is none either.
bool ZipArchive::checkLink(const ZipEntry &link, int linkPlace)
{
    const QString target = link.mLinkTarget;
    if (target.isEmpty() || target.startsWith(QLatin1Char('/')) || target.contains(QLatin1Char('\\'))
        || target.contains(QChar(0)))
        return false;
    // Holds the folders from the top one down to the link's own. It is collected upwards and then
    // turned round; for a link at the top level it is empty.
    std::vector<int> place;
    for (int above = mPlaces[size_t(linkPlace)].parent; above >= 0; above = mPlaces[size_t(above)].parent)
        place.push_back(above);
    std::reverse(place.begin(), place.end());
    int top = linkPlace;
    while (mPlaces[size_t(top)].parent >= 0)
        top = mPlaces[size_t(top)].parent;
    const QStringList steps = target.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const QString &step = steps.at(i);
        if (step.isEmpty() || step == QLatin1String("."))
            continue;
        if (step == QLatin1String("..")) {
            // The top folder itself must stay in the list. For "App/lib/x" the walk starts as App,
            // lib: ".." leaves App, and a second ".." is refused.
            if (place.size() <= 1)
                return false;
            place.pop_back();
            continue;
        }
        // Only an empty list means the top level. A -1 at its end is an unknown place, below which
        // nothing is looked up, or the search would start again at the top.
        const int from = place.empty() ? -1 : place.back();
        const int next = (place.empty() || from >= 0) ? child(from, step) : -1;
        place.push_back(next);
        const ZipEntry *passed = next >= 0 ? mPlaces[size_t(next)].entry : nullptr;
        const bool last = i == steps.size() - 1;
        // Ending on another link is allowed, since checkPlaces() checks that one as well. A
        // closing slash, as in "b/", adds an empty last step, so a link b is then passed through
        // and refused.
        if (passed && passed->mLink && !last)
            return false;
    }
    // The walk must end below the top folder it began in. A top-level link "x" pointing to "y"
    // ends in another top place and is refused, as is one pointing to ".", which leaves the list
    // empty.
    return !place.empty() && place.front() == top;
}

bool ZipArchive::IsAllowedName(const QString &name)
{
    // Two dots are refused anywhere in the name, so "a..b" fails as well as "../a".
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1String(".."))
        || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return false;
    QStringList parts = name.split(QLatin1Char('/'));
    // One closing slash marks a folder and leaves an empty last part, which is dropped; "a//"
    // still has an empty part after that and is refused.
    if (name.endsWith(QLatin1Char('/')))
        parts.removeLast();
    for (const QString &part : std::as_const(parts)) {
        if (part.isEmpty() || part == QLatin1String("."))
            return false;
    }
    return true;
}

bool ZipArchive::Close()
{
    // Calling this again does no harm. Only the libzip handle goes; the entry list stays as it is.
    if (!mArchive)
        return true;
    // Opened read-only: there is nothing to write back, and discarding cannot fail.
    zip_discard(mArchive);
    mArchive = nullptr;
    return true;
}

ZipEntry *ZipArchive::Entry(int index) const
{
    // Indexes count from 1: Entry(1) is the first element of mEntries, and 0 or a number past the
    // count gives nullptr.
    return index >= 1 && index <= EntryCount() ? mEntries.at(size_t(index - 1)).get() : nullptr;
}

ZipEntry *ZipArchive::Find(const QString &path) const
{
    // The path is matched exactly and without a closing slash, also for folders: "App/lib", not
    // "App/lib/".
    return mByPath.value(path, nullptr);
}

// ---------------------------------------------------------------------------------------------
// ZipEntry

QString ZipEntry::Name() const
{
    return mPath.section(QLatin1Char('/'), -1);
}

FolderItem ZipEntry::MakeDestination(const FolderItem &folder, bool)
{
    // openParent() starts from mRoot, so this call has to precede the extraction of the entry. The
    // path returned here is used for reports to the notifier; the files themselves are opened
    // relative to their parent folder.
    mRoot = folder.NativePath();
    return FolderItem(mRoot + QLatin1Char('/') + mPath);
}

bool ZipEntry::fail(const QString &message)
{
    mErrorMessage = message;
    return false;
}

// The folder that holds the entry, opened (and made where missing) below the extraction folder
// without following a link; -1 with the error message set on failure.
int ZipEntry::openParent()
{
    // The extraction folder itself may be reached through a link; the folders below it may not, as
    // openFolder() refuses links.
    FileDescriptor current(::open(QFile::encodeName(mRoot).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!current.isOpen()) {
        fail(FileDescriptor::ErrorText(errno));
        return -1;
    }
    const QStringList parts = mPath.split(QLatin1Char('/'));
    // Stops before the last part, which is the entry's own name: for "App/bin/run" it opens App
    // and then bin. An entry with a single part gets the extraction folder itself.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const int next = openFolder(current.get(), QFile::encodeName(parts.at(i)));
        if (next < 0) {
            fail(FileDescriptor::ErrorText(errno));
            return -1;
        }
        current.reset(next);
    }
    // The open descriptor passes to the caller, which must see that it is closed.
    return current.release();
}

bool ZipEntry::Extract(const FolderItem &destination, bool)
{
    mErrorMessage.clear();
    if (mDirectory || mLink)
        return fail(CheckVersionStrings::kArchiveBadName());
    const FileDescriptor parent(openParent());
    if (!parent.isOpen())
        return false;
    ZipProgressNotifier *notifier = mArchive->ProgressMonitor();
    bool skip = false;
    if (notifier)
        notifier->ZipFileStarting(destination, skip);
    // O_EXCL makes the call fail if the name exists in any form, so nothing is overwritten. The
    // file stays at 0600 while it is being filled.
    const FileDescriptor file(::openat(parent.get(), QFile::encodeName(Name()).constData(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.get() < 0) {
        // Saved at once, because the notifier may make calls that change errno.
        const int error = errno;
        bool abort = true;
        if (notifier)
            notifier->ZipFileError(destination, error, FileDescriptor::ErrorText(error), abort);
        return fail(FileDescriptor::ErrorText(error));
    }
    if (!copyData(file.get(), destination))
        return false;
    // Set only after the content is complete, so a partly written file does not become executable.
    // fchmod() is not narrowed by the umask, unlike the mode given to openat().
    if (::fchmod(file.get(), mode_t(mMode)) != 0)
        return fail(FileDescriptor::ErrorText(errno));
    return true;
}

bool ZipEntry::copyData(int fd, const FolderItem &destination)
{
    ZipProgressNotifier *notifier = mArchive->ProgressMonitor();
    bool abort = false;
    // A first report with nothing written gives the notifier the chance to stop before the entry's
    // data is opened.
    if (notifier)
        notifier->ZipProgress(this, mSize, 0, abort);
    if (abort)
        return fail(CheckVersionStrings::kAborted());
    zip_file_t *data = zip_fopen_index(mArchive->mArchive, zip_uint64_t(mIndex), 0);
    if (!data)
        return fail(QString::fromUtf8(zip_strerror(mArchive->mArchive)));
    // Closes the entry's data on each of the returns below.
    const auto closeData = qScopeGuard([data] { zip_fclose(data); });
    QByteArray buffer(kReadChunk, Qt::Uninitialized);
    qint64 written = 0;
    for (;;) {
        const zip_int64_t read = zip_fread(data, buffer.data(), zip_uint64_t(buffer.size()));
        if (read < 0)
            return fail(QString::fromUtf8(zip_file_strerror(data)));
        // The loop runs until libzip reports the end and does not stop at mSize, so that an entry
        // with more data than it states is noticed.
        if (read == 0)
            break;
        // Both counts go up before the chunk is written, so a chunk that passes a limit is refused
        // with none of it on disk: with 100 bytes stated, a first read of 120 fails here. mWritten
        // adds up over all entries of the archive.
        written += read;
        mArchive->mWritten += read;
        if (written > mSize || mArchive->mWritten > ZipArchive::kMaxTotalSize)
            return fail(CheckVersionStrings::kArchiveEntryTooLarge());
        // write() may take only part of the chunk, so the rest is offered again from `offset`. An
        // interrupted call is repeated, and a result of 0 is treated as a full disk, which keeps
        // the loop from spinning.
        for (qint64 offset = 0; offset < read;) {
            const ssize_t put = ::write(fd, buffer.constData() + offset, size_t(read - offset));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                const int error = put < 0 ? errno : ENOSPC;
                bool stop = true;
                if (notifier)
                    notifier->ZipFileError(destination, error, FileDescriptor::ErrorText(error), stop);
                return fail(FileDescriptor::ErrorText(error));
            }
            offset += put;
        }
        // The chunk that completes the entry is not reported here; the report of the full size
        // follows after the loop, once the length has been confirmed.
        if (notifier && written < mSize) {
            notifier->ZipProgress(this, mSize, written, abort);
            if (abort)
                return fail(CheckVersionStrings::kAborted());
        }
    }
    if (written != mSize)
        return fail(CheckVersionStrings::kArchiveEntryShort());
    if (notifier)
        notifier->ZipProgress(this, mSize, mSize, abort);
    return true;
}

bool ZipEntry::ExtractFolder(const FolderItem &)
{
    mErrorMessage.clear();
    const FileDescriptor parent(openParent());
    if (!parent.isOpen())
        return false;
    // The folder may exist already, made by openParent() for an entry listed earlier; openFolder()
    // accepts that, and fchmod() then gives it the mode from the archive.
    const FileDescriptor folder(openFolder(parent.get(), QFile::encodeName(Name())));
    if (folder.get() < 0)
        return fail(FileDescriptor::ErrorText(errno));
    if (::fchmod(folder.get(), mode_t(mMode)) != 0)
        return fail(FileDescriptor::ErrorText(errno));
    return true;
}

bool ZipEntry::ExtractLink(const FolderItem &)
{
    mErrorMessage.clear();
    const FileDescriptor parent(openParent());
    if (!parent.isOpen())
        return false;
    // The target is written as the archive gives it, having passed checkLink() when the archive
    // was opened. symlinkat() fails if the name is taken, so it replaces nothing.
    if (::symlinkat(QFile::encodeName(mLinkTarget).constData(), parent.get(), QFile::encodeName(Name()).constData()) != 0)
        return fail(FileDescriptor::ErrorText(errno));
    return true;
}
