// Measures the library's everyday operations on libraries of 10,000 and 100,000 domains, beside
// the time the sqlite3 shell takes for the same SQL on a copy of the same file.
//
//   bench_library            runs both sizes, each in a process of its own (peak memory per size)
//   bench_library N [dir]    one size; the library is built in dir (a temporary folder by default)

#include "app/cDisplayObject.h"
#include "BenchSupport.h"
#include "database/DomainLibrary.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <unistd.h>
#include <vector>

using namespace BenchSupport;

namespace {

const QString kFile = QStringLiteral("Sitemarq Database");
constexpr int kBatch = 1000;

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
        out << QStringLiteral("N = %1: library built in %2 s, file %3 MB\n")
                   .arg(count)
                   .arg(timer.elapsed() / 1000.0, 0, 'f', 1)
                   .arg(QFileInfo(database).size() / 1048576.0, 0, 'f', 1);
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
    timer.restart();
    {
        qint64 characters = 0;
        RecordSetRef rs = library->SQLSelect(QStringLiteral("SELECT * FROM Domains"));
        for (; !rs->AtEnd(); rs->MoveNext())
            for (int i = 1; i <= rs->FieldCount(); ++i)
                characters += rs->IdxField(i).size();
    }
    const double textSeconds = timer.nsecsElapsed() / 1e9;
    report(QStringLiteral("read all rows as text, no objects"), textSeconds, statusKb("VmHWM:"),
           shell(shellCopy, QStringLiteral(".output /dev/null\nSELECT * FROM Domains;\n"), folder));

    // The whole-library entry, as the viewer fills itself: one object per row.
    const long before = statusKb("VmRSS:");
    timer.restart();
    std::vector<cDisplayObjectRef> objects;
    qint64 thumbnailBytes = 0;
    {
        RecordSetRef rs = library->SQLSelect(QStringLiteral("SELECT * FROM Domains"));
        QStringList names;
        for (int i = 1; i <= rs->FieldCount(); ++i)
            names << rs->FieldName(i);
        for (; !rs->AtEnd(); rs->MoveNext()) {
            auto object = std::make_shared<cDisplayObject>();
            for (int i = 1; i <= rs->FieldCount(); ++i) {
                const QString value = rs->IdxField(i);
                if (i == 22)
                    thumbnailBytes += value.size() * qint64(sizeof(QChar));
                object->AddProperty(names.at(i - 1), value);
            }
            objects.push_back(std::move(object));
        }
    }
    const double readSeconds = timer.nsecsElapsed() / 1e9;
    const long after = statusKb("VmRSS:");
    report(QStringLiteral("read all into cDisplayObjects"), readSeconds, statusKb("VmHWM:"),
           shell(shellCopy, QStringLiteral(".output /dev/null\nSELECT * FROM Domains;\n"), folder));
    out << QStringLiteral("    held: %1 objects, %2 bytes per domain beyond the thumbnail text\n")
               .arg(objects.size())
               .arg(((after - before) * 1024.0 - double(thumbnailBytes)) / double(objects.size()), 0, 'f', 0);

    timer.restart();
    QList<qint64> ids;
    QStringList names;
    library->GetDuplicateDomains(ids, names);
    const double duplicateSeconds = timer.nsecsElapsed() / 1e9;
    report(QStringLiteral("GetDuplicateDomains (%1 found)").arg(ids.size()), duplicateSeconds, statusKb("VmHWM:"),
           shell(shellCopy, QStringLiteral(".output /dev/null\nSELECT domainId,domainName,LastUpdated FROM domains;\n"),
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
            const QString key = object->GetKey(k);
            const QString text = object->GetPropertyById(k).toString();
            if (key.compare(QStringLiteral("domainId"), Qt::CaseInsensitive) == 0 || text == QStringLiteral("0") ||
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
        const qint64 id = objects[size_t(i) * objects.size() / kBatch + 1]->GetDomainId();
        library->DeleteDomain(id, false);
        for (const char *table : tables)
            deleteScript += QStringLiteral("DELETE FROM %1 WHERE domainId=%2;\n").arg(table).arg(id);
    }
    library->CommitDB();
    const double deleteSeconds = timer.nsecsElapsed() / 1e9;
    deleteScript += QStringLiteral("COMMIT;\n");
    report(QStringLiteral("DeleteDomain x1000, one transaction"), deleteSeconds, statusKb("VmHWM:"),
           shell(shellCopy, deleteScript, folder));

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
