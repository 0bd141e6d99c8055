// Measures the main window's CSV and search commands at 10,000 and 100,000 domains:
// - the CSV export of the whole library with the chooser's six first columns, beside the sqlite3
//   shell writing the same columns as CSV;
// - the CSV import of a file of that many lines (eight columns) into an empty library, the file
//   read and every line written in one transaction, beside the shell's .import of the same file
//   into a table of its own followed by the copy into the domains table;
// - one round of the search filter (the statement, its query and the viewer filled anew, then the
//   first paint) for a text most names hold, one a twenty-fourth of them hold and one none does,
//   beside the shell running the same statement;
// - deleting one domain in twenty of the whole library shown in the viewer (the confirmation
//   answered at once), from a fresh copy of the library each run.
// - File > Import CSV... of a file of 800,000 lines (about 50 MB, eight columns) into an empty
//   library through the main window, the mapping sheet answered at once: the time to the progress
//   window, the reading and storing of the lines, the commit, the viewer's reload and the end
//   message; the longest the window went without turning its event loop while the lines were
//   read (a 10 ms timer's longest gap); and the process's peak memory before and after the
//   reload. Beside it the shell's .import of the same file.
// Offscreen, each size in a process of its own; the median of three runs is reported (the
// 800,000-line import is run once).
//
//   bench_commands                  every size and the window's import
//   bench_commands N                one size
//   bench_commands window-import N  the window's import of a file of N lines

#include "BenchProcess.h"
#include "BenchSupport.h"
#include "BenchWindow.h"
#include "app/MGlobals.h"
#include "app/MenuItem.h"
#include "app/Presenter.h"
#include "app/SitemarqApplication.h"
#include "database/DBGlobals.h"
#include "database/DomainLibrary.h"
#include "exchange/CSVExport.h"
#include "exchange/CSVParser.h"
#include "exchange/WNDImportProgress.h"
#include "mainwindow/CSVDomainImport.h"
#include "mainwindow/DomainLoading.h"
#include "mainwindow/SearchFilter.h"
#include "mainwindow/WNDMain.h"
#include "prefs/Preferences.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using namespace BenchProcess;
using namespace BenchSupport;

QTextStream out(stdout);
const QString &kFile = kLibraryFile;
constexpr int kRuns = 3;

const QStringList kExportHeadings = {"Domain Name", "Registrar", "Registrar URL", "Owner", "Expiration Date",
                                     "Creation Date"};
const QStringList kExportColumns = {"domainName", "registrar", "registrarUrl", "Owner", "Expiring", "Created"};
const QStringList kImportColumns = {"domainName", "registrar", "registrarUrl", "Owner",
                                    "Expiring",   "Created",   "HostingCompany", "Notes"};

double Seconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

// The library's domains get the values the import file carries beside their names.
void AddImportValues(DomainLibrary &library)
{
    library.SQLExecute(QStringLiteral(
        "UPDATE domains SET HostingCompany = 'Hosting ' || (domainId % 40), Notes = 'Renew, \"maybe\" ' || domainId, "
        "Owner = 'Owner ' || (domainId % 300)"));
    library.CommitDB();
}

void ReportLine(const QString &what, double ours, double shellSeconds)
{
    out << QStringLiteral("  %1 %2 s | sqlite3 %3 s (%4x)\n")
               .arg(what, -52)
               .arg(ours, 7, 'f', 3)
               .arg(shellSeconds, 7, 'f', 3)
               .arg(shellSeconds > 0.0005 ? ours / shellSeconds : 0.0, 0, 'f', 1);
    out.flush();
}

void Export(const Home &home, int count)
{
    DomainLibrary &library = *DBGlobals::MyDB;
    CSVExport::Choice choice;
    choice.Export = true;
    choice.Headings = kExportHeadings;
    choice.Columns = kExportColumns;
    const QString path = home.dir.path() + QStringLiteral("/export.csv");
    std::vector<double> runs;
    for (int run = 0; run < kRuns; ++run)
        runs.push_back(Seconds([&] { CSVExport::Write(library, path, choice, cLibraryListbox::kWholeLibrarySQL); }));
    const QString shellOut = home.dir.path() + QStringLiteral("/shell-export.csv");
    const ChildRun shellRun = shell(home.database(),
                                    QStringLiteral(".headers on\n.mode csv\n.output ") + shellOut + QStringLiteral("\nSELECT ")
                                        + kExportColumns.join(QLatin1Char(',')) + QStringLiteral(" FROM Domains;\n"),
                                    home.dir.path());
    ReportLine(QStringLiteral("export %1 domains, six columns").arg(count), Median(runs), shellRun.seconds);
}

// The shell's import of a file with a heading line and the eight import columns: .import into a
// table of its own, then the copy into the domains table.
QString ShellImport(const QString &file)
{
    QStringList tableColumns;
    for (int i = 1; i <= kImportColumns.size(); ++i)
        tableColumns << QStringLiteral("c%1").arg(i);
    return QStringLiteral("CREATE TEMP TABLE t(") + tableColumns.join(QLatin1Char(',')) + QStringLiteral(");\n")
           + QStringLiteral(".import --csv --skip 1 ") + file + QStringLiteral(" t\n")
           + QStringLiteral("INSERT INTO domains (") + kImportColumns.join(QLatin1Char(','))
           + QStringLiteral(") SELECT * FROM t;\n");
}

void Import(const Home &home, int count)
{
    DomainLibrary &source = *DBGlobals::MyDB;
    CSVExport::Choice choice;
    choice.Export = true;
    choice.Columns = kImportColumns;
    for (const QString &column : kImportColumns)
        choice.Headings << MGlobals::GetDisplayColumnNameForDBName(column);
    const QString file = home.dir.path() + QStringLiteral("/import.csv");
    CSVExport::Write(source, file, choice, cLibraryListbox::kWholeLibrarySQL);

    QList<CSVDomainImport::Field> fields;
    for (int i = 0; i < kImportColumns.size(); ++i)
        fields.append({i + 1, kImportColumns.at(i)});

    std::vector<double> runs;
    QString emptyCopy;
    for (int run = 0; run < kRuns; ++run) {
        const QString folder = home.dir.path() + QStringLiteral("/import%1").arg(run);
        QDir().mkpath(folder);
        DomainLibrary target;
        target.NewDB(kFile, FolderItem(folder));
        if (run == 0) {
            emptyCopy = home.dir.path() + QStringLiteral("/shell-import.db");
            QFile::copy(folder + QLatin1Char('/') + kFile, emptyCopy);
        }
        CSVDomainImport::Result result;
        runs.push_back(Seconds([&] {
            CSVParser reader{FolderItem(file)};
            reader.MoveNext(); // the heading line
            CSVDomainImport import(target, QStringLiteral("domains"), fields);
            result = import.Run(
                [&reader](QStringList &line) {
                    if (reader.IsEOF())
                        return false;
                    line.clear();
                    for (int i = 1; i <= reader.FieldCount(); ++i)
                        line << reader.FieldValue(i);
                    reader.MoveNext();
                    return true;
                },
                {}, 2);
        }));
        if (!result.stored || result.inserted + result.alreadyPresent != count)
            out << QStringLiteral("  the import stored %1 of %2 lines\n").arg(result.inserted).arg(count);
    }
    // The reading of the file alone, for the share it has in the import.
    std::vector<double> reads;
    for (int run = 0; run < kRuns; ++run)
        reads.push_back(Seconds([&] {
            CSVParser reader{FolderItem(file)};
            QStringList line;
            for (; !reader.IsEOF(); reader.MoveNext()) {
                line.clear();
                for (int i = 1; i <= reader.FieldCount(); ++i)
                    line << reader.FieldValue(i);
            }
        }));
    const ChildRun shellRun = shell(emptyCopy, ShellImport(file), home.dir.path());
    ReportLine(QStringLiteral("import %1 lines, eight columns, one transaction").arg(count), Median(runs),
               shellRun.seconds);
    out << QStringLiteral("    of which reading the file %1 s\n").arg(Median(reads), 0, 'f', 3);
}

void Filter(const Home &home, int count)
{
    Preferences::instance().Load();
    DBGlobals::MyDB->CustomFieldsLoad();
    WNDMain *window = BenchWindow::Show(out, QStringLiteral("  "));
    for (const char *text : {"e", "alpine", "no-such-name"}) {
        const SearchFilter::Narrowed narrowed = SearchFilter::Statement(nullptr, QLatin1String(text));
        const QString statement = DomainLoading::Statement(narrowed.statement, window->GetColumnHeaders());
        std::vector<double> runs;
        std::vector<double> queries;
        int shown = 0;
        for (int run = 0; run < kRuns; ++run) {
            queries.push_back(Seconds([&] { DomainLoading::Load(*DBGlobals::MyDB, statement, narrowed.values); }));
            runs.push_back(Seconds([&] {
                window->FilterDomains(QLatin1String(text));
                window->Displayer()->repaint();
            }));
            shown = window->Displayer()->ListCount();
            // Back to the whole library, as the cancel button does, outside the timing.
            window->FilterDomains(QString());
        }
        // The shell binds the same pattern (the bench's texts hold no quote).
        const QString bind = QStringLiteral(".parameter set ?1 '%1'\n").arg(narrowed.values.value(0).toString());
        const QString script = bind + QStringLiteral(".output /dev/null\n") + statement + QStringLiteral(";\n");
        const ChildRun shellRun = shell(home.database(), script, home.dir.path());
        ReportLine(QStringLiteral("search \"%1\" in %2 domains (%3 shown)").arg(QLatin1String(text)).arg(count).arg(shown),
                   Median(runs), shellRun.seconds);
        ReportLine(QStringLiteral("  its query and objects alone"), Median(queries), shellRun.seconds);
    }
    // Typing on: each key narrows what the key before showed.
    std::vector<double> typing;
    window->FilterDomains(QStringLiteral("a"));
    for (const char *text : {"al", "alp", "alpi", "alpin", "alpine"})
        typing.push_back(Seconds([&] {
            window->FilterDomains(QLatin1String(text));
            window->Displayer()->repaint();
        }));
    out << QStringLiteral("  typing \"a\" on to \"alpine\", each key: median %1 s, slowest %2 s\n")
               .arg(Median(typing), 0, 'f', 3)
               .arg(*std::max_element(typing.begin(), typing.end()), 0, 'f', 3);
    delete window;
}

// Answers the file dialog with the file to import, and notes when the end message is told.
class BenchPresenter : public Presenter {
public:
    QString path;
    QStringList told;
    QElapsedTimer *clock = nullptr;
    qint64 toldAtMs = -1;

    Button ShowMessage(const Message &message) override
    {
        if (toldAtMs < 0)
            toldAtMs = clock->elapsed();
        told << message.message + QStringLiteral(" ") + message.explanation;
        return Button::Action;
    }
    QString GetOpenFile(const FileRequest &) override { return path; }
    QString GetSaveFile(const FileRequest &) override { return {}; }
    QString GetFolder(const FileRequest &) override { return {}; }
    void Beep() override {}
};

// A file of `lines` domains as a spreadsheet might hold them: a heading line, then eight columns.
void WriteImportFile(const QString &path, int lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QByteArray text = "Domain Name,Registrar,Registrar URL,Owner,Expiration Date,Creation Date,Hosting Company,Notes\n";
    for (int i = 1; i <= lines; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "domain-" + n + ".com,Registrar " + QByteArray::number(i % 50) + ",,Owner "
                + QByteArray::number(i % 300) + "," + QByteArray::number(2026 + i % 5) + "-0"
                + QByteArray::number(1 + i % 9) + "-1" + QByteArray::number(i % 10) + ",,Host "
                + QByteArray::number(i % 40) + "," + (i % 10 == 0 ? "\"Renew, \"\"maybe\"\"\"" : "") + "\n";
        if (text.size() > (1 << 20)) {
            file.write(text);
            text.clear();
        }
    }
    file.write(text);
}

int RunWindowImport(int lines)
{
    Home home;
    const QString path = home.dir.path() + QStringLiteral("/import.csv");
    WriteImportFile(path, lines);
    const qint64 bytes = QFileInfo(path).size();
    {
        DomainLibrary library;
        library.NewDB(kFile, FolderItem(home.folder()));
    }
    const QString emptyCopy = home.dir.path() + QStringLiteral("/shell-import.db");
    QFile::copy(home.database(), emptyCopy);
    ::sync();
    WNDMain *window = BenchWindow::Open(home, out, QStringLiteral("  "));

    QElapsedTimer clock;
    BenchPresenter presenter;
    presenter.path = path;
    presenter.clock = &clock;
    Presenter::setInstance(&presenter);

    // The mapping sheet is answered as soon as it shows, its first line taken as the headings.
    qint64 answeredMs = -1;
    qint64 progressShownMs = -1;
    qint64 progressGoneMs = -1;
    qint64 savingMs = -1;
    qint64 showingMs = -1;
    long peakBeforeShowingKb = 0;
    qint64 lastTickMs = -1;
    qint64 longestGapMs = 0;
    int progressTicks = 0;
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (lastTickMs >= 0 && answeredMs >= 0 && savingMs < 0)
            longestGapMs = std::max(longestGapMs, now - lastTickMs);
        lastTickMs = now;
        QWidget *modal = QApplication::activeModalWidget();
        const QByteArray kind = modal ? QByteArray(modal->metaObject()->className()) : QByteArray();
        if (kind == "ImportCSVWindow" && answeredMs < 0) {
            modal->findChild<QCheckBox *>(QStringLiteral("BtnUseFirstLine"))->setChecked(true);
            answeredMs = clock.elapsed();
            lastTickMs = answeredMs;
            modal->findChild<QPushButton *>(QStringLiteral("BtnOK"))->click();
        } else if (kind == "WNDImportProgress") {
            ++progressTicks;
            if (progressShownMs < 0) {
                progressShownMs = now;
                QObject::connect(modal, &QObject::destroyed, [&] { progressGoneMs = clock.elapsed(); });
                QObject::connect(qobject_cast<WNDImportProgress *>(modal), &WNDImportProgress::StageChanged,
                                 [&](WNDImportProgress::Stage stage) {
                                     qint64 &at = stage == WNDImportProgress::Stage::Saving ? savingMs : showingMs;
                                     at = clock.elapsed();
                                     if (stage == WNDImportProgress::Stage::Showing)
                                         peakBeforeShowingKb = PeakKb();
                                 });
            }
        }
    });
    probe.start();
    clock.start();
    window->MenuItemNamed(QStringLiteral("FileImportCSV"))->trigger();
    probe.stop();
    Presenter::setInstance(nullptr);

    const ChildRun shellRun = shell(emptyCopy, ShellImport(path), home.dir.path());

    const auto seconds = [](qint64 ms) { return QString::number(ms / 1000.0, 'f', 2); };
    out << QStringLiteral("window import of %1 lines (%2 MB)\n").arg(lines).arg(bytes / 1e6, 0, 'f', 1);
    out << QStringLiteral(
               "  from Import to the progress window %1 s; reading and storing the lines %2 s; the commit %3 s; "
               "the viewer's reload %4 s; from Import to the end message %5 s\n")
               .arg(seconds(progressShownMs - answeredMs), seconds(savingMs - answeredMs),
                    seconds(showingMs - savingMs), seconds(progressGoneMs - showingMs),
                    seconds(presenter.toldAtMs - answeredMs));
    out << QStringLiteral("  longest time without an event-loop turn while the lines were read and stored: %1 s "
                          "(%2 turns of a 10 ms timer)\n")
               .arg(seconds(longestGapMs))
               .arg(progressTicks);
    out << QStringLiteral("  sqlite3 shell, .import and INSERT ... SELECT: %1 s\n").arg(shellRun.seconds, 0, 'f', 2);
    out << QStringLiteral("  domains in the library: %1; peak memory before the reload %2 MB, after it %3 MB\n")
               .arg(DBGlobals::MyDB->SQLSelect(QStringLiteral("SELECT count(*) FROM domains"))->IdxField(1))
               .arg(peakBeforeShowingKb / 1024)
               .arg(PeakKb() / 1024);
    out << QStringLiteral("  told: %1\n").arg(presenter.told.join(QStringLiteral(" | ")).left(200));
    out.flush();
    delete window;
    DBGlobals::MyDB.reset();
    return 0;
}

// The library file as it was built, so each deletion starts from the same domains.
QString PristineCopy(const Home &home)
{
    const QString copy = home.dir.path() + QStringLiteral("/pristine.db");
    QFile::remove(copy);
    QFile::copy(home.database(), copy);
    return copy;
}

void ReopenLibrary(const Home &home, const QString &pristine)
{
    DBGlobals::MyDB.reset();
    QFile::remove(home.database());
    QFile::copy(pristine, home.database());
    DBGlobals::MyDB = std::make_shared<DomainLibrary>();
    DBGlobals::MyDB->NewDB(kFile, FolderItem(home.folder()));
    DBGlobals::MyDB->CustomFieldsLoad();
}

void Delete(const Home &home, int count)
{
    constexpr int kEvery = 20;
    DBGlobals::MyDB->CommitDB();
    const QString pristine = PristineCopy(home);
    WNDMain *window = BenchWindow::Show(out, QStringLiteral("  "));
    std::vector<double> runs;
    int selected = 0;
    int left = 0;
    for (int run = 0; run < kRuns; ++run) {
        ReopenLibrary(home, pristine);
        window->UpdateListing();
        DomainViewer *viewer = window->Displayer();
        viewer->RemoveAllSelection();
        selected = 0;
        for (int index = 0; index < viewer->ListCount(); index += kEvery, ++selected)
            viewer->SelectObject(viewer->GetObject(index), true, true);
        viewer->HasFocus = true;
        runs.push_back(Seconds([&] {
            window->FileDeleteDomain();
            viewer->repaint();
        }));
        left = viewer->ListCount();
    }
    // The shell takes the same share of rows out of every table of a domain, in one transaction.
    QString script = QStringLiteral("BEGIN;\n");
    for (const char *table : {"domains", "groupRelations", "downTime", "nameServers", "tags", "pageRanks", "backLinks",
                              "alexaRanks"})
        script += QStringLiteral("DELETE FROM %1 WHERE domainId % %2 = 1;\n").arg(QLatin1String(table)).arg(kEvery);
    script += QStringLiteral("COMMIT;\n");
    const ChildRun shellRun = shell(pristine, script, home.dir.path());
    ReportLine(QStringLiteral("delete %1 of %2 domains (%3 left)").arg(selected).arg(count).arg(left), Median(runs),
               shellRun.seconds);
    delete window;
}

int RunOne(int count)
{
    Home home;
    {
        DomainLibrary library;
        library.NewDB(kFile, FolderItem(home.folder()));
        build(library, count);
        AddImportValues(library);
    }
    ::sync();
    MGlobals::SetColumnHeaders();
    MGlobals::LoadResources();
    DBGlobals::MyDB = std::make_shared<DomainLibrary>();
    DBGlobals::MyDB->NewDB(kFile, FolderItem(home.folder()));
    out << QStringLiteral("%1 domains\n").arg(count);
    Export(home, count);
    Import(home, count);
    Filter(home, count);
    Delete(home, count);
    DBGlobals::MyDB.reset();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    PrepareEnvironment();
    SitemarqApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("bench"));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("window-import"))
        return RunWindowImport(arguments.at(2).toInt());
    if (arguments.size() == 2)
        return RunOne(arguments.at(1).toInt());
    out << QStringLiteral("The main window's CSV and search commands, median of %1 runs, offscreen\n").arg(kRuns);
    out.flush();
    if (!RunSizesApart({"10000", "100000"}))
        return 1;
    const QByteArray self = QCoreApplication::applicationFilePath().toLocal8Bit();
    std::vector<QByteArray> args{self, QByteArray("window-import"), QByteArray("800000")};
    std::vector<char *> childArguments{args[0].data(), args[1].data(), args[2].data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, childArguments[0], nullptr, nullptr, childArguments.data(), environ) != 0)
        return 1;
    int status = 0;
    waitpid(pid, &status, 0);
    return 0;
}
