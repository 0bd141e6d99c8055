// Measures the library's everyday operations on libraries of 10,000 and 100,000 domains, beside
// the time the sqlite3 shell takes for the same SQL on a copy of the same file. Reads are timed
// three times (the median is shown); the domains read last stay held as display objects for the
// rest of the run, so the peak is that of a program showing the whole library.
//
//   bench_library            runs both sizes, each in a process of its own (peak memory per size)
//   bench_library N [dir]    one size; the library is built in dir (a temporary folder by default)

#include "app/PictureCache.h"
#include "app/cDisplayObject.h"
#include "BenchSupport.h"
#include "database/DisplayObjectReader.h"
#include "database/DomainLibrary.h"
#include "platform/Basic.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using namespace BenchSupport;

const QString kFile = QStringLiteral("Sitemarq Database");
constexpr int kBatch = 1000;
constexpr int kTilesOnScreen = 60;
constexpr int kScreensScrolled = 200;
// An icon tile's picture at the viewer's usual zoom.
constexpr QSize kTileBox(120, 120);
// The columns the viewer loads with its default list columns; a tile reads its thumbnail by id
// when it is first drawn.
const QString kViewerColumns = QStringLiteral(
    "domains.domainId,favicon,label,domainName,Created,Expiring,currentPageRank,currentAlexaRank,"
    "totalLinks,totalTags");

QTextStream out(stdout);

long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(strlen(field))).trimmed().split(' ').first().toLong();
    return 0;
}

// Bytes handed out by the allocator and not yet freed: what objects hold, whatever the allocator
// keeps in reserve.
qint64 heapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks) + qint64(info.hblkhd);
}

constexpr int kRuns = 3;

template <typename T>
T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A query that changes nothing, run by the shell kRuns times: the median time, the largest peak.
ChildRun shellRead(const QString &database, const QString &script, const QString &folder)
{
    std::vector<double> seconds;
    ChildRun run;
    for (int i = 0; i < kRuns; ++i) {
        const ChildRun one = shell(database, script, folder);
        seconds.push_back(one.seconds);
        run.peakKb = std::max(run.peakKb, one.peakKb);
    }
    run.seconds = median(seconds);
    return run;
}

// The median time of kRuns runs of `read`; before each, what the allocator keeps is given back to
// the system, so every run pays for new memory as the first load of a library does.
template <typename Read>
double timedReads(Read read)
{
    std::vector<double> seconds;
    for (int i = 0; i < kRuns; ++i) {
        malloc_trim(0);
        QElapsedTimer timer;
        timer.start();
        read();
        seconds.push_back(timer.nsecsElapsed() / 1e9);
    }
    return median(seconds);
}

// Callers take their time and peak before they run the shell for the comparison.
void report(const QString &what, double seconds, long peakKb, const ChildRun &shellRun)
{
    // Below a millisecond the shell's time is only the noise of starting it.
    const QString ratio = shellRun.seconds >= 0.001 ? QString::number(seconds / shellRun.seconds, 'f', 1) + 'x'
                                                    : QStringLiteral("-");
    out << QStringLiteral("  %1 %2 s   peak %3 MB   | sqlite3 %4 s, peak %5 MB   (%6)\n")
               .arg(what, -34)
               .arg(seconds, 8, 'f', 3)
               .arg(peakKb / 1024.0, 7, 'f', 1)
               .arg(shellRun.seconds, 7, 'f', 3)
               .arg(shellRun.peakKb / 1024.0, 6, 'f', 1)
               .arg(ratio);
    out.flush();
}


int runOne(int count, const QString &folder)
{
    const QString database = folder + QLatin1Char('/') + kFile;
    const QString shellCopy = folder + QStringLiteral("/shell.db");
    QFile::remove(database);
    {
        DomainLibrary library;
        library.NewDB(kFile, FolderItem(folder));
        if (library.LastErrorCode != 0) {
            out << "The library could not be made in " << folder << "\n";
            return 1;
        }
        QElapsedTimer timer;
        timer.start();
        build(library, count);
        out << QStringLiteral("N = %1 (%4 cores): library built in %2 s, file %3 MB\n")
                   .arg(count)
                   .arg(timer.elapsed() / 1000.0, 0, 'f', 1)
                   .arg(QFileInfo(database).size() / 1048576.0, 0, 'f', 1)
                   .arg(QThread::idealThreadCount());
    }
    QFile::remove(shellCopy);
    QFile::copy(database, shellCopy);
    // Both files on disk before anything is timed, so their write-back does not slow the reads.
    ::sync();

    QElapsedTimer timer;
    timer.start();
    auto library = std::make_unique<DomainLibrary>();
    library->NewDB(kFile, FolderItem(folder));
    const double openSeconds = timer.nsecsElapsed() / 1e9;
    report(QStringLiteral("open (NewDB)"), openSeconds, statusKb("VmHWM:"),
           shell(shellCopy, QStringLiteral("SELECT key,keyvalue FROM options;\n"), folder));

    // The same rows read as text only, to tell the database's share from the objects'.
    const double textSeconds = timedReads([&] {
        qint64 characters = 0;
        RecordSetRef rs = library->SQLSelect(QStringLiteral("SELECT * FROM Domains"));
        for (; !rs->AtEnd(); rs->MoveNext())
            for (int i = 1; i <= rs->FieldCount(); ++i)
                characters += rs->IdxField(i).size();
    });
    report(QStringLiteral("read all rows as text, no objects"), textSeconds, statusKb("VmHWM:"),
           shellRead(shellCopy, QStringLiteral(".output /dev/null\nSELECT * FROM Domains;\n"), folder));

    // The viewer's default columns, as choosing "Library" loads them; let go before the next.
    const QString shownSql = QStringLiteral("SELECT ") + kViewerColumns + QStringLiteral(" FROM Domains");
    const double shownSeconds = timedReads([&] {
        RecordSetRef rs = library->SQLSelect(shownSql);
        const QList<cDisplayObjectRef> shown = DisplayObjectReader::ReadAll(*rs);
    });
    report(QStringLiteral("the viewer's columns into objects"), shownSeconds, statusKb("VmHWM:"),
           shellRead(shellCopy, QStringLiteral(".output /dev/null\n") + shownSql + QStringLiteral(";\n"), folder));

    // Every column of every domain, held for the rest of the run.
    QList<cDisplayObjectRef> objects;
    qint64 before = 0;
    qint64 after = 0;
    const double readSeconds = timedReads([&] {
        objects.clear();
        malloc_trim(0);
        before = heapBytes();
        RecordSetRef rs = library->SQLSelect(QStringLiteral("SELECT * FROM Domains"));
        objects = DisplayObjectReader::ReadAll(*rs);
        rs.reset();
        after = heapBytes();
    });
    report(QStringLiteral("read all into cDisplayObjects"), readSeconds, statusKb("VmHWM:"),
           shellRead(shellCopy, QStringLiteral(".output /dev/null\nSELECT * FROM Domains;\n"), folder));
    QList<cDisplayObjectRef> withThumbnail;
    qint64 thumbnailFiles = 0;
    for (const cDisplayObjectRef &object : std::as_const(objects))
        if (const StoredPictureRef thumbnail = object->GetStoredPicture(QStringLiteral("thumbnail"))) {
            withThumbnail << object;
            thumbnailFiles += thumbnail->FileData().capacity();
        }
    out << QStringLiteral("    held: %1 objects, %2 bytes per domain beyond the thumbnail files (%3 of them, %4 MB)\n")
               .arg(objects.size())
               .arg(double(after - before - thumbnailFiles) / double(objects.size()), 0, 'f', 0)
               .arg(withThumbnail.size())
               .arg(thumbnailFiles / 1048576.0, 0, 'f', 1);

    // Scrolling through the tiles: each screen decodes the thumbnails it shows; the cache keeps
    // the latest few hundred, so memory stays bounded whatever the library's size.
    timer.restart();
    const int screens = std::min<int>(kScreensScrolled, int(withThumbnail.size()) / kTilesOnScreen);
    qint64 pixels = 0;
    for (int screen = 0; screen < screens; ++screen)
        for (int tile = 0; tile < kTilesOnScreen; ++tile)
            pixels += withThumbnail.at(screen * kTilesOnScreen + tile)->GetProperty(QStringLiteral("thumbnail")).value<QImage>().width();
    const double scrollSeconds = timer.nsecsElapsed() / 1e9;
    timer.restart();
    for (int tile = 0; tile < kTilesOnScreen && screens > 0; ++tile)
        pixels += withThumbnail.at((screens - 1) * kTilesOnScreen + tile)->GetProperty(QStringLiteral("thumbnail")).value<QImage>().width();
    const double redrawSeconds = timer.nsecsElapsed() / 1e9;
    out << QStringLiteral("    thumbnails drawn: %1 screens of %2, %3 ms a screen decoding, %4 ms from the cache; "
                          "cache %5 MB; peak %6 MB\n")
               .arg(screens)
               .arg(kTilesOnScreen)
               .arg(screens ? scrollSeconds * 1000 / screens : 0.0, 0, 'f', 1)
               .arg(redrawSeconds * 1000, 0, 'f', 2)
               .arg(PictureCache::instance().Bytes() / 1048576.0, 0, 'f', 1)
               .arg(statusKb("VmHWM:") / 1024.0, 0, 'f', 1);
    out.flush();

    // As the tiles of a loaded group read them: each screen's thumbnails by id from the library,
    // decoded for a tile of 120 pixels, one after the other.
    PictureCache::instance().Clear();
    timer.restart();
    for (int screen = 0; screen < screens; ++screen)
        for (int tile = 0; tile < kTilesOnScreen; ++tile)
            pixels += library->ReadThumbnail(withThumbnail.at(screen * kTilesOnScreen + tile)->GetDomainId(), kTileBox)
                          .width();
    const double byIdSeconds = timer.nsecsElapsed() / 1e9;
    out << QStringLiteral("    thumbnails read by id for their tiles: %1 ms a screen of %2, read and decoded\n")
               .arg(screens ? byIdSeconds * 1000 / screens : 0.0, 0, 'f', 1)
               .arg(kTilesOnScreen);
    out.flush();
    Q_UNUSED(pixels);

    QList<qint64> ids;
    QStringList names;
    const double duplicateSeconds = timedReads([&] {
        ids.clear();
        names.clear();
        // A failed read would time nothing worth reporting.
        if (!library->GetDuplicateDomains(ids, names))
            qFatal("the duplicates could not be read");
    });
    report(QStringLiteral("GetDuplicateDomains (%1 found)").arg(ids.size()), duplicateSeconds, statusKb("VmHWM:"),
           shellRead(shellCopy,
                     QStringLiteral(".output /dev/null\nSELECT domainId,domainName,LastUpdated FROM domains;\n"),
                     folder));

    // 1,000 domains written back in one transaction; the shell runs the same statements.
    QString updateScript = QStringLiteral("BEGIN;\n");
    timer.restart();
    library->BeginTransaction();
    for (int i = 0; i < kBatch; ++i) {
        cDisplayObjectRef object = objects[size_t(i) * objects.size() / kBatch];
        object->EditProperty(QStringLiteral("Notes"), QStringLiteral("Renewed by the bench, it's %1").arg(i));
        library->UpdateDomain(object, false);
    }
    library->CommitDB();
    const double updateSeconds = timer.nsecsElapsed() / 1e9;
    for (int i = 0; i < kBatch; ++i) {
        cDisplayObjectRef object = objects[size_t(i) * objects.size() / kBatch];
        QStringList sets;
        for (int k = 0; k < object->PropertyCount(); ++k) {
            // What UpdateDomain writes: no pictures, no password, numbers as the program writes them.
            const int type = object->GetPropertyType(k);
            const QString key = object->GetKey(k);
            if (type == Basic::TypeObject || Basic::SameText(key, QStringLiteral("FTPPassword")))
                continue;
            const QVariant value = object->GetPropertyById(k);
            const QString text = type == Basic::TypeDouble ? Basic::Str(value.toDouble()) : value.toString();
            if (Basic::SameText(key, QStringLiteral("domainId")) || text == QStringLiteral("0") ||
                text == QStringLiteral("0.0"))
                continue;
            sets << key + QStringLiteral("='") + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
                        QLatin1Char('\'');
        }
        updateScript += QStringLiteral("UPDATE domains SET ") + sets.join(QLatin1Char(',')) +
                        QStringLiteral(" WHERE domainId=") + QString::number(object->GetDomainId()) +
                        QStringLiteral(";\n");
    }
    updateScript += QStringLiteral("COMMIT;\n");
    report(QStringLiteral("UpdateDomain x1000, one transaction"), updateSeconds, statusKb("VmHWM:"),
           shell(shellCopy, updateScript, folder));

    QString deleteScript = QStringLiteral("BEGIN;\n");
    const char *const tables[] = {"domains", "groupRelations", "downTime", "nameServers",
                                  "tags",    "pageRanks",      "backLinks", "alexaRanks"};
    timer.restart();
    for (int i = 0; i < kBatch; ++i) {
        const qint64 id = objects[(size_t(i) * objects.size() / kBatch + 1) % objects.size()]->GetDomainId();
        library->DeleteDomain(id, false);
        for (const char *table : tables)
            deleteScript += QStringLiteral("DELETE FROM %1 WHERE domainId=%2;\n").arg(table).arg(id);
    }
    library->CommitDB();
    const double deleteSeconds = timer.nsecsElapsed() / 1e9;
    deleteScript += QStringLiteral("COMMIT;\n");
    report(QStringLiteral("DeleteDomain x1000, one transaction"), deleteSeconds, statusKb("VmHWM:"),
           shell(shellCopy, deleteScript, folder));

    out << QStringLiteral("  peak memory of the whole run: %1 MB\n").arg(statusKb("VmHWM:") / 1024.0, 0, 'f', 1);
    out.flush();

    library->PreventDBWriting = true;
    library.reset();
    QFile::remove(shellCopy);
    QFile::remove(folder + QStringLiteral("/shell.sql"));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("bench"));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() >= 2) {
        QTemporaryDir temporary;
        const QString folder = arguments.size() >= 3 ? arguments.at(2) : temporary.path();
        return runOne(arguments.at(1).toInt(), folder);
    }
    for (const char *size : {"10000", "100000"}) {
        QTemporaryDir temporary;
        std::vector<QByteArray> args{QCoreApplication::applicationFilePath().toLocal8Bit(), QByteArray(size),
                                     temporary.path().toLocal8Bit()};
        std::vector<char *> argv2{args[0].data(), args[1].data(), args[2].data(), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, argv2[0], nullptr, nullptr, argv2.data(), environ) != 0)
            return 1;
        int status = 0;
        waitpid(pid, &status, 0);
    }
    return 0;
}
