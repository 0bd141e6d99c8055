// Measures the main window filling its viewer: choosing "Domains" (the whole library) with 10,000
// and 100,000 domains, split into the query with its typed objects, their placing in the viewer
// (sorted and laid out once) and the first paint; and switching between two plain groups of 10,000
// domains each; and Select All over the whole library, then selecting none. Beside it the sqlite3
// shell runs the same SELECT on the same file. Offscreen, each size in a process of its own; the
// median of three runs is reported.
//
//   bench_mainwindow                    both sizes
//   bench_mainwindow N                  one size
//   bench_mainwindow --screenshots DIR  a library of 300 domains shown in the list, the large list
//                                       and as icons, saved as PNG files in DIR to look at

#include "BenchProcess.h"
#include "BenchSupport.h"
#include "BenchWindow.h"
#include "app/MGlobals.h"
#include "app/PictureCache.h"
#include "app/SitemarqApplication.h"
#include "controls/txtCounter.h"
#include "database/DBGlobals.h"
#include "database/DomainLibrary.h"
#include "mainwindow/DomainLoading.h"
#include "mainwindow/DomainTile.h"
#include "mainwindow/WNDMain.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"
#include "viewer/TMRDomainAnimator.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <malloc.h>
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
constexpr int kGroupSize = 10000;
// A window that shows about 60 icon tiles.
constexpr QSize kTilesWindow(1410, 1190);

// Both groups hold domains even when the library has fewer than two groups' worth.
int GroupSize(int count)
{
    return std::min(kGroupSize, count / 2);
}

double HeapMb()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Two plain groups of the first and the next `size` domains, and an empty one.
void AddGroups(DomainLibrary &library, int size)
{
    library.BeginTransaction();
    library.SQLExecute(QStringLiteral("INSERT INTO groups (groupName, groupSql) VALUES ('Bench empty', NULL)"));
    for (int group = 0; group < 2; ++group) {
        library.SQLExecute(QStringLiteral("INSERT INTO groups (groupName, groupSql) VALUES (?, NULL)"),
                           {QStringLiteral("Bench %1").arg(group + 1)});
        const qint64 id = library.LastRowID();
        library.SQLExecute(QStringLiteral("INSERT INTO groupRelations (groupId, domainId) SELECT ?, domainId FROM "
                                          "domains WHERE domainId > ? AND domainId <= ?"),
                           {id, group * size, (group + 1) * size});
    }
    // The domains with a home-page picture, for screens of tiles that each draw one.
    library.SQLExecute(QStringLiteral("INSERT INTO groups (groupName, groupSql) VALUES ('Bench pictures', NULL)"));
    library.SQLExecute(QStringLiteral("INSERT INTO groupRelations (groupId, domainId) SELECT ?, domainId FROM domains "
                                      "WHERE thumbnail IS NOT NULL"),
                       {library.LastRowID()});
    library.CommitDB();
}


int RowOf(WNDMain *window, const QString &entry)
{
    return int(window->LSTLibrary()->GetColumnAsArray(0).indexOf(entry));
}

struct Load {
    double query = 0;   // the statement and its typed objects alone
    double handler = 0; // the whole load: the same, then the objects added, sorted and laid out
    double paint = 0;   // the first paint of the viewer
};

// Chooses an entry of the library list the way a click does, and times its parts.
Load Choose(WNDMain *window, const QString &entry)
{
    cLibraryListbox *list = window->LSTLibrary();
    // What a user's earlier choice left for the event loop (the domains it let go) is done, as
    // it is between two clicks.
    QTest::qWait(1);
    // Away first, without loading anything, so choosing the entry is a change of the selection.
    list->NoChange = true;
    list->SetListIndex(-1);
    list->NoChange = false;
    Load load;
    {
        QElapsedTimer timer;
        timer.start();
        const auto result = DomainLoading::Load(
            *DBGlobals::MyDB, DomainLoading::Statement(list->GetSQLForGroup(RowOf(window, entry)), window->GetColumnHeaders()));
        load.query = timer.nsecsElapsed() / 1e9;
    }
    malloc_trim(0);
    QElapsedTimer timer;
    timer.start();
    list->SetListIndex(RowOf(window, entry));
    load.handler = timer.nsecsElapsed() / 1e9;
    timer.restart();
    window->Displayer()->repaint();
    load.paint = timer.nsecsElapsed() / 1e9;
    return load;
}

int RunOne(int count)
{
    Home home;
    {
        DomainLibrary library;
        library.NewDB(kFile, FolderItem(home.folder()));
        build(library, count);
        AddGroups(library, GroupSize(count));
    }
    ::sync();
    WNDMain *window = BenchWindow::Open(home, out);

    std::vector<double> query, handler, paint, total;
    for (int run = 0; run < kRuns; ++run) {
        const Load load = Choose(window, QStringLiteral("Domains"));
        query.push_back(load.query);
        handler.push_back(load.handler);
        paint.push_back(load.paint);
        total.push_back(load.handler + load.paint);
    }
    // The memory the shown domains hold: the library shown against an empty group.
    Choose(window, QStringLiteral("Bench empty"));
    QTest::qWait(1);
    PictureCache::instance().Clear();
    malloc_trim(0);
    const double heapEmpty = HeapMb();
    Choose(window, QStringLiteral("Domains"));
    const double heap = HeapMb() - heapEmpty;
    const int shown = window->Displayer()->ListCount();
    const QString statement = DomainLoading::Statement(cLibraryListbox::kWholeLibrarySQL, window->GetColumnHeaders());
    const ChildRun shellRun =
        shell(home.database(), QStringLiteral(".output /dev/null\n") + statement + QStringLiteral(";\n"), home.dir.path());

    // Select All over the whole library, as the Edit menu does it, and selecting none again, each
    // with the details pane's reaction and the repaint.
    std::vector<double> selectAll, selectNone;
    DomainViewer *viewer = window->Displayer();
    for (int run = 0; run < kRuns; ++run) {
        viewer->RemoveAllSelection();
        QElapsedTimer timer;
        timer.start();
        viewer->handleMenu(QStringLiteral("EditSelectAll"));
        viewer->repaint();
        selectAll.push_back(timer.nsecsElapsed() / 1e9);
        timer.restart();
        viewer->RemoveAllSelection();
        viewer->repaint();
        selectNone.push_back(timer.nsecsElapsed() / 1e9);
    }
    const int selected = [&] {
        viewer->handleMenu(QStringLiteral("EditSelectAll"));
        const int n = viewer->SelCount();
        viewer->RemoveAllSelection();
        return n;
    }();

    std::vector<double> switches;
    for (int run = 0; run < kRuns; ++run)
        for (const char *group : {"Bench 1", "Bench 2"}) {
            const Load load = Choose(window, QLatin1String(group));
            switches.push_back(load.handler + load.paint);
        }
    const QString groupStatement =
        DomainLoading::Statement(window->LSTLibrary()->GetSQLForGroup(RowOf(window, QStringLiteral("Bench 2"))),
                                 window->GetColumnHeaders());
    const ChildRun groupShell =
        shell(home.database(), QStringLiteral(".output /dev/null\n") + groupStatement + QStringLiteral(";\n"), home.dir.path());

    out << QStringLiteral("%1 domains (%2 shown): choosing \"Domains\" %3 s = the load %4 (its query with the typed "
                          "objects alone %5) + first paint %6 | sqlite3 %7 s; shown, they hold %8 MB\n")
               .arg(count)
               .arg(shown)
               .arg(Median(total), 0, 'f', 3)
               .arg(Median(handler), 0, 'f', 3)
               .arg(Median(query), 0, 'f', 3)
               .arg(Median(paint), 0, 'f', 3)
               .arg(shellRun.seconds, 0, 'f', 3)
               .arg(heap, 0, 'f', 1);
    // A screen of icon tiles, each with its home-page picture, drawn for the first time (each
    // picture read from the library, prepared and kept) and then again from the picture cache.
    window->resize(kTilesWindow);
    QTest::qWait(1);
    Choose(window, QStringLiteral("Bench pictures"));
    window->SetViewToIcons();
    viewer->Resized();
    int tiles = 0;
    const QMetaObject::Connection counting =
        QObject::connect(viewer, &cObjectDisplay::DrawObject, [&tiles] { ++tiles; });
    std::vector<double> firstDraw, againDraw;
    for (int run = 0; run < kRuns; ++run) {
        for (int i = 0; i < viewer->ListCount(); ++i)
            viewer->GetObject(i)->AddProperty(DomainTile::kCacheWidth, 0);
        PictureCache::instance().Clear();
        tiles = 0;
        QElapsedTimer timer;
        timer.start();
        viewer->RefreshDisplay();
        viewer->repaint();
        firstDraw.push_back(timer.nsecsElapsed() / 1e9);
        timer.restart();
        viewer->RefreshDisplay();
        viewer->repaint();
        againDraw.push_back(timer.nsecsElapsed() / 1e9);
    }
    QObject::disconnect(counting);

    out << QStringLiteral("%1 domains: a screen of %2 icon tiles with pictures, first drawn %3 s, again %4 s\n")
               .arg(count)
               .arg(tiles / 2)
               .arg(Median(firstDraw), 0, 'f', 3)
               .arg(Median(againDraw), 0, 'f', 3);
    out << QStringLiteral("%1 domains: Select All (%2 selected) %3 s, selecting none %4 s\n")
               .arg(count)
               .arg(selected)
               .arg(Median(selectAll), 0, 'f', 3)
               .arg(Median(selectNone), 0, 'f', 3);
    out << QStringLiteral("%1 domains: switching between two groups of %2: %3 s | sqlite3 %4 s\n")
               .arg(count)
               .arg(GroupSize(count))
               .arg(Median(switches), 0, 'f', 3)
               .arg(groupShell.seconds, 0, 'f', 3);
    out.flush();
    delete window;
    // The library goes before its folder does.
    DBGlobals::MyDB.reset();
    return 0;
}

// A library of a few hundred domains, each with a thumbnail and a favicon, some being updated.
int Screenshots(const QString &folder)
{
    Home home;
    {
        DomainLibrary library;
        library.NewDB(kFile, FolderItem(home.folder()));
        build(library, 300);
        QRandomGenerator random(7);
        library.BeginTransaction();
        for (int id = 1; id <= 300; ++id) {
            QImage icon(16, 16, QImage::Format_ARGB32);
            icon.fill(Qt::transparent);
            QPainter g(&icon);
            g.setRenderHint(QPainter::Antialiasing);
            g.setBrush(QColor::fromHsv(random.bounded(360), 180, 220));
            g.setPen(Qt::NoPen);
            g.drawEllipse(1, 1, 14, 14);
            g.end();
            library.SQLExecute(QStringLiteral("UPDATE domains SET favicon=?, thumbnail=COALESCE(thumbnail, ?) WHERE domainId=?"),
                               {DomainLibrary::PictureText(icon), thumbnailText(random), id});
        }
        library.CommitDB();
    }
    WNDMain *window = BenchWindow::Open(home, out);
    DomainViewer *viewer = window->Displayer();
    // The first and third domains shown are being updated, the second is selected.
    window->TMRAnimateDisplayer()->AddDomainId(int(viewer->GetDomainId(0)));
    window->TMRAnimateDisplayer()->AddDomainId(int(viewer->GetDomainId(2)));
    viewer->SelectObject(viewer->GetObject(1), false, true);
    const auto save = [&](const QString &name) {
        for (int i = 0; i < 5; ++i)
            QTest::qWait(60);
        window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        // The viewer's top-left corner three times as large, to look at the details.
        const QPixmap corner = viewer->grab(QRect(0, 0, 320, 170));
        corner.scaled(corner.size() * 3).save(folder + QLatin1Char('/') + name + QStringLiteral("-detail.png"));
    };
    const auto list = [&](int height) {
        viewer->setMode(1);
        viewer->RemoveAllCachedObjects();
        viewer->SetObjectHeight(height);
        viewer->setColumnAlignmentOffset(0, height > 60 ? height + 10 : 30);
        viewer->Resized();
    };
    list(24);
    save(QStringLiteral("list"));
    list(65);
    save(QStringLiteral("large-list"));
    // As the icon view command sets it: the tile size first, then the mode.
    viewer->ObjectWidth = 120;
    viewer->ObjectHeight = 130;
    viewer->setMode(0);
    viewer->Resized();
    save(QStringLiteral("icons"));
    out << QStringLiteral("saved list.png, large-list.png and icons.png in %1\n").arg(folder);
    viewer->RemoveAllSelection();
    delete window;
    // The library goes before its folder does.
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
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--screenshots"))
        return Screenshots(arguments.at(2));
    if (arguments.size() == 2)
        return RunOne(arguments.at(1).toInt());
    out << QStringLiteral("The main window filling its viewer, median of %1 loads, offscreen\n").arg(kRuns);
    out.flush();
    return RunSizesApart({"10000", "100000"}) ? 0 : 1;
}
