// Measures data exchange at 10,000 and 100,000 domains: reading an exported CSV file with the
// program's CSV reader, beside Python's csv module reading the same file in the same run (when
// python3 is there), and a calendar synchronisation of a whole library, first into a new
// calendar and then again with nothing to change.
//
//   bench_exchange            both sizes
//   bench_exchange N          one size

#include "BenchSupport.h"
#include "app/MGlobals.h"
#include "database/DBGlobals.h"
#include "database/DomainLibrary.h"
#include "exchange/CSVExport.h"
#include "exchange/CSVParser.h"
#include "exchange/ThreadSyncCal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Shared by the whole run and buffered, so measure flushes it after each stage to make finished
// figures appear before the next slow step.
QTextStream out(stdout);

// One exported line per domain, the values as the export writes them, some with commas, quotes
// and line ends inside.
void writeCsv(const QString &path, int count)
{
    // Closed by its destructor on return, which writes out what is still buffered, so the file is
    // complete when measure times the readers and asks for its size.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write("Domain Name,Registrar,Registrar URL,Owner,Expiration Date,Creation Date,Notes,Name Servers\n");
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        // The values must stay in the order of the header line above. Every tenth record, starting
        // with record 0, has a line end inside its notes, so 10,000 domains give 1,000 more text
        // lines than records and a reader that merely splits at line ends would miscount.
        const QStringList values{QStringLiteral("http://www.domain-") + n + QStringLiteral(".com"),
                                 QStringLiteral("Example Registrar, Inc."), QStringLiteral("http://registrar.example"),
                                 QStringLiteral("Owner \"") + n + QStringLiteral("\" Ltd"), QStringLiteral("2030-08-13"),
                                 QStringLiteral("2001-02-03"),
                                 i % 10 == 0 ? QStringLiteral("renew early\nask for the discount") : QString(),
                                 QStringLiteral("ns1.host.example,ns2.host.example")};
        file.write((CSVExport::Line(values) + QLatin1Char('\n')).toUtf8());
    }
}

// Returns the seconds taken and sets records to the number of records the parser stepped through.
// The timer starts before the parser is constructed, so whatever work its constructor does is
// counted too.
double readWithParser(const QString &path, qint64 &records)
{
    QElapsedTimer timer;
    timer.start();
    CSVParser reader{FolderItem(path)};
    records = 0;
    qint64 fields = 0;
    for (; !reader.IsEOF(); reader.MoveNext()) {
        ++records;
        // Fields are numbered from 1, so the last index is FieldCount itself. Fetching each value
        // puts the cost of producing it into the measured time.
        for (int i = 1; i <= reader.FieldCount(); ++i)
            fields += reader.FieldValue(i).size();
    }
    return timer.nsecsElapsed() / 1e9;
}

// Python's own time for reading the file, start-up left out; negative when there is no python3.
double readWithPython(const QString &path)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return -1;
    QProcess process;
    // The path travels as an argument of its own, sys.argv[1] in the script, so it needs no
    // quoting. newline='' leaves line ends inside quoted fields for the csv module to handle.
    process.start(python, {QStringLiteral("-c"),
                           QStringLiteral("import csv, sys, time\n"
                                          "t = time.perf_counter()\n"
                                          "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                          "    n = sum(1 for _ in csv.reader(f))\n"
                                          "print(time.perf_counter() - t)\n"),
                           path});
    // Waits up to ten minutes. A process that could not start, ran out of time or ended with an
    // error code gives the same -1 as a missing python3, which measure prints as "not run".
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return -1;
    return process.readAllStandardOutput().trimmed().toDouble();
}

void buildLibrary(const QTemporaryDir &dir, int count)
{
    MGlobals::SetColumnHeaders();
    DBGlobals::MyDB = std::make_shared<DomainLibrary>();
    DBGlobals::MyDB->NewDB(QStringLiteral("Sitemarq Database"), FolderItem(dir.path()));
    // One statement makes all the rows, with i running from 1 to count. Every twentieth domain
    // gets an empty Expiring, 500 of 10,000; the others get 2025-01-01 plus i % 1500 days, so
    // domain 1501 expires on 2025-01-02.
    DBGlobals::MyDB->SQLExecute(QStringLiteral(
                                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                    "INSERT INTO domains (domainName, Expiring) SELECT 'http://domain-' || i || '.com', "
                                    "CASE WHEN i % 20 = 0 THEN '' ELSE date('2025-01-01', '+' || (i % 1500) || ' days') END "
                                    "FROM n"),
                                {count});
    // The sync is given the library as a file path, so the rows are committed before it starts.
    DBGlobals::MyDB->CommitDB();
}

double sync(const CalendarSyncSettings &settings, CalendarSyncResult &result)
{
    ThreadSyncCal run(settings);
    QElapsedTimer timer;
    timer.start();
    // Called directly, so the work runs on this thread and has ended when the timer is read.
    result = run.SynciCal();
    return timer.nsecsElapsed() / 1e9;
}

void measure(int count)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("domains.csv"));
    writeCsv(csv, count);
    qint64 records = 0;
    const double ours = readWithParser(csv, records);
    const double python = readWithPython(csv);
    out << count << " domains\n";
    out << QStringLiteral("  read the CSV file (%1 MB, %2 records): %3 s; Python's csv module: %4\n")
               .arg(QFileInfo(csv).size() / 1e6, 0, 'f', 1)
               .arg(records)
               .arg(ours, 0, 'f', 3)
               .arg(python < 0 ? QStringLiteral("not run") : QString::number(python, 'f', 3) + QStringLiteral(" s"));
    out.flush();

    buildLibrary(dir, count);
    CalendarSyncSettings settings;
    settings.LibraryFile = DBGlobals::MyDB->DataBaseFile.NativePath();
    settings.CalendarsFolder = dir.filePath(QStringLiteral("Calendars"));
    settings.CalendarName = QStringLiteral("Sitemarq");
    settings.AlarmType = 1;
    // Taken once and used by both runs, so the passing of time between them cannot give the second
    // one something to change.
    settings.Now = QDateTime::currentDateTimeUtc();
    CalendarSyncResult first;
    const double firstSeconds = sync(settings, first);
    // Hands the second run the calendar the first one made; this has to come between the two
    // calls.
    settings.Identifier = first.Identifier;
    CalendarSyncResult second;
    const double secondSeconds = sync(settings, second);
    out << QStringLiteral("  calendar sync into a new calendar (%1 events, %2 MB): %3 s; again, nothing to change: %4 s\n")
               .arg(first.Added)
               .arg(QFileInfo(first.CalendarFile).size() / 1e6, 0, 'f', 1)
               .arg(firstSeconds, 0, 'f', 3)
               .arg(secondSeconds, 0, 'f', 3);
    out << QStringLiteral("  peak memory so far: %1 MB\n").arg(BenchSupport::PeakKb() / 1024);
    out.flush();
    // The library is let go before dir goes out of scope and deletes the folder that holds its
    // file.
    DBGlobals::MyDB.reset();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("2.0"));
    const QStringList args = app.arguments();
    if (args.size() > 1) {
        measure(args.at(1).toInt());
        return 0;
    }
    // Both sizes share one process and its peak memory never falls, so the smaller goes first and
    // its figure is not raised by the larger.
    for (const int count : {10000, 100000})
        measure(count);
    return 0;
}
