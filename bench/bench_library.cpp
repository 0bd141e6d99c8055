// Measures the library's everyday operations on libraries of 10,000 and 100,000 domains, beside
// the time the sqlite3 shell takes for the same SQL on a copy of the same file.
//
//   bench_library            runs both sizes, each in a process of its own (peak memory per size)
//   bench_library N [dir]    one size; the library is built in dir (a temporary folder by default)

#include "app/cDisplayObject.h"
#include "database/DomainLibrary.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

const QString kFile = QStringLiteral("Sitemarq Database");
constexpr int kBatch = 1000;
constexpr int kThumbnailChars = 20 * 1024;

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

struct ChildRun {
    double seconds = 0;
    long peakKb = 0;
};

// Runs a program (no shell) under /usr/bin/time, which reports the program's own peak memory,
// with its standard input from `inputFile` and its output discarded.
ChildRun runChild(const QStringList &arguments, const QString &inputFile, const QString &folder)
{
    const QString peakFile = folder + QStringLiteral("/peak.txt");
    QStringList timed{QStringLiteral("/usr/bin/time"), QStringLiteral("-o"), peakFile, QStringLiteral("-f"),
                      QStringLiteral("%M")};
    timed << arguments;
    std::vector<QByteArray> storage;
    std::vector<char *> argv;
    for (const QString &a : timed)
        storage.push_back(a.toLocal8Bit());
    for (QByteArray &a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray input = inputFile.toLocal8Bit();
    posix_spawn_file_actions_addopen(&actions, 0, input.constData(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    ChildRun run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.seconds = timer.nsecsElapsed() / 1e9;
        QFile peak(peakFile);
        if (peak.open(QIODevice::ReadOnly))
            run.peakKb = peak.readAll().trimmed().split('\n').last().toLong();
    }
    posix_spawn_file_actions_destroy(&actions);
    QFile::remove(peakFile);
    return run;
}

// The shell's time for a script on the file, less the time it takes to start and stop.
ChildRun shell(const QString &database, const QString &script, const QString &folder)
{
    const QString scriptFile = folder + QStringLiteral("/shell.sql");
    const auto runScript = [&](const QString &text) {
        QFile file(scriptFile);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text.toUtf8());
        file.close();
        return runChild({QStringLiteral("/usr/bin/sqlite3"), database}, scriptFile, folder);
    };
    const ChildRun empty = runScript(QStringLiteral("SELECT 1;\n"));
    ChildRun run = runScript(script);
    run.seconds = std::max(0.0, run.seconds - empty.seconds);
    return run;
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

const char *const kWords[] = {"alpine", "bright", "cedar", "delta", "ember", "fjord", "granite", "harbor",
                              "indigo", "juniper", "kestrel", "lumen", "meadow", "nimbus", "orchid", "prairie",
                              "quartz", "river", "summit", "timber", "umber", "violet", "willow", "zephyr"};
const char *const kEndings[] = {"com", "net", "org", "io", "de", "co.uk", "info"};

QString thumbnailText(QRandomGenerator &random)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QString text;
    text.reserve(kThumbnailChars + kThumbnailChars / 76);
    for (int i = 0; i < kThumbnailChars; ++i) {
        if (i > 0 && i % 76 == 0)
            text += QLatin1Char('\n');
        text += QLatin1Char(alphabet[random.bounded(64)]);
    }
    return text;
}

// Fills the library through its own operations: one transaction of inserted records.
void build(DomainLibrary &library, int count)
{
    QRandomGenerator random(20240310);
    const QDate base(2024, 3, 10);
    library.BeginTransaction();
    for (int i = 1; i <= count; ++i) {
        // One name in twenty repeats an earlier one with "www." in front, for the duplicate finder.
        const int n = (i % 20 == 0) ? i / 2 : i;
        QString name = QStringLiteral("http://%1%2%3.%4")
                           .arg(i % 20 == 0 ? QStringLiteral("www.") : QString())
                           .arg(QString::fromLatin1(kWords[n % 24]))
                           .arg(n)
                           .arg(QString::fromLatin1(kEndings[n % 7]));
        DatabaseRecord r;
        r.Column(QStringLiteral("domainName"), name);
        r.Column(QStringLiteral("registrar"), QStringLiteral("Registrar Number %1, Inc.").arg(n % 40));
        r.Column(QStringLiteral("registrarUrl"), QStringLiteral("http://www.registrar%1.com").arg(n % 40));
        r.Column(QStringLiteral("Owner"), QStringLiteral("Owner %1 Holdings").arg(n % 500));
        r.Column(QStringLiteral("Expiring"), base.addDays(random.bounded(-30, 700)));
        r.Column(QStringLiteral("Created"), base.addDays(-random.bounded(100, 6000)));
        r.Column(QStringLiteral("LastUpdated"), QDateTime(base.addDays(-random.bounded(0, 30)), QTime(10, 20, 30)));
        r.Column(QStringLiteral("totalTags"), random.bounded(0, 2000));
        r.Column(QStringLiteral("totalLinks"), random.bounded(0, 200000));
        r.Column(QStringLiteral("currentPageRank"), random.bounded(0, 10));
        r.Column(QStringLiteral("currentAlexaRank"), random.bounded(1, 5000000));
        r.Column(QStringLiteral("pageTitle"), QStringLiteral("Welcome to %1 - news, blog and forum").arg(name.mid(7)));
        r.Column(QStringLiteral("pageDescription"),
                 QStringLiteral("The home of %1 on the web, with articles and a shop.").arg(name.mid(7)));
        r.Column(QStringLiteral("nameservers"), QStringLiteral("ns1.host%1.net,ns2.host%1.net").arg(n % 90));
        r.Column(QStringLiteral("ip"), QStringLiteral("192.0.%1.%2").arg(n % 250).arg(i % 250));
        r.Column(QStringLiteral("label"), random.bounded(0, 8));
        if (i % 10 == 0)
            r.Column(QStringLiteral("thumbnail"), thumbnailText(random));
        library.InsertRecord(QStringLiteral("domains"), r);
    }
    library.CommitDB();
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
