// The domain viewer at 10,000 and 100,000 domains: sorting by a text and a number column in
// both directions, laying out both modes, painting one screen offscreen, a rubber band over
// every item, and selecting every item and none. Prints milliseconds per operation (the median
// of a few runs).
#include "viewer/cObjectDisplay.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextStream>
#include <QWindow>
#include <algorithm>
#include <functional>

namespace {

class BenchDisplay : public cObjectDisplay {
public:
    using cObjectDisplay::CheckifObjectInRect;
};

// Odd, so the sorted times have a single middle one: 5 / 2 = 2, with two times on either side.
constexpr int kRuns = 5;

// Starts the clock only after `prepare` has returned, so reshuffling or clearing a selection never
// counts towards the result. The median keeps one slow run from moving the figure: 3, 3, 4, 4 and
// 90 ms give 4.
double medianMs(const std::function<void()> &prepare, const std::function<void()> &run)
{
    QList<double> times;
    for (int k = 0; k < kRuns; ++k) {
        prepare();
        QElapsedTimer clock;
        clock.start();
        run();
        times << clock.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times[kRuns / 2];
}

QString randomName(QRandomGenerator &generator)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz";
    QString name;
    // bounded(12) yields 0 to 11, so a name has 4 to 15 letters before its ending.
    const int length = 4 + int(generator.bounded(12));
    for (int i = 0; i < length; ++i)
        name += QLatin1Char(letters[generator.bounded(26)]);
    return name + (generator.bounded(2) ? QStringLiteral(".com") : QStringLiteral(".Net"));
}

// Replaces the display's objects with `count` generated domains. The fixed seed gives the same
// names, ranks and dates for the same count, so timings of separate runs compare like with like.
void fill(BenchDisplay &display, int count)
{
    QRandomGenerator generator(2026);
    // Held true for the whole refill and cleared after the last AddObject, so the timed operations
    // all start with it false.
    display.NoUpdate = true;
    display.DeleteAllObjects();
    for (int i = 0; i < count; ++i) {
        auto item = std::make_shared<cDisplayObject>();
        item->AddProperty(QStringLiteral("domainId"), i + 1);
        item->AddProperty(QStringLiteral("domainName"), randomName(generator));
        item->AddProperty(QStringLiteral("label"), QStringLiteral("none"));
        // Only eleven ranks, 0 to 10, so at 10,000 domains about 900 share each one and the number
        // sort meets mostly ties.
        item->AddProperty(QStringLiteral("pagerank"), double(generator.bounded(11)));
        item->AddProperty(QStringLiteral("expires"), QDateTime(QDate(2020, 1, 1).addDays(generator.bounded(4000)), QTime()));
        display.AddObject(item);
    }
    display.NoUpdate = false;
}

// Undoes the previous sort; without it the later runs would time sorting a list already in order.
// The seed is the same at each call, so the same rearrangement is applied each time.
void shuffle(BenchDisplay &display)
{
    QRandomGenerator generator(7);
    std::shuffle(display.MyObjects.begin(), display.MyObjects.end(), generator);
}

} // namespace

int main(int argc, char *argv[])
{
    // Must precede the QApplication, which picks its platform plugin while it is constructed. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);

    BenchDisplay display;
    display.resize(1000, 700);
    display.OpenCanvas();
    display.setMode(1);
    display.setColumnCount(2);
    // The tags are property names that fill() gives each object, so column 0 sorts text and column
    // 1 sorts numbers.
    display.ListColumns[0].ColumnTag = QStringLiteral("domainName");
    display.ListColumns[0].WidthActual = 300;
    display.ListColumns[1].ColumnTag = QStringLiteral("pagerank");
    display.ListColumns[2].ColumnTag = QStringLiteral("expires");
    display.SetObjectHeight(24);
    // The owner's drawing: a cell with its name and a value, as a row of the list draws.
    QObject::connect(&display, &cObjectDisplay::DrawObject, &display,
                     [](QPainter *g, const cDisplayObjectRef &item, int x, int y, int w, int h, int, double, bool) {
                         g->fillRect(QRect(x, y, w, h), item->Selected ? QColor(0x38, 0x75, 0xD7) : Qt::white);
                         g->setPen(Qt::black);
                         g->drawText(x + 30, y + h - 7, item->GetPropertyAsString(QStringLiteral("domainName")));
                         g->drawText(x + 320, y + h - 7, item->GetPropertyAsString(QStringLiteral("expires")));
                     });
    display.show();
    // The native window exists and is exposed only after events have run, and the paint timings
    // below need a window that can be painted.
    while (!display.windowHandle() || !display.windowHandle()->isExposed())
        app.processEvents();

    out << "items\toperation\tms\n";
    for (int count : {10000, 100000}) {
        fill(display, count);
        auto row = [&](const QString &what, double ms) {
            out << count << '\t' << what << '\t' << QString::number(ms, 'f', 2) << '\n';
            // Flushed row by row, so finished figures show while the slower operations still run.
            out.flush();
        };
        for (int column : {0, 1}) {
            for (int direction : {1, -1}) {
                const QString what = QStringLiteral("sort by %1, %2")
                                         .arg(column == 0 ? "name (text)" : "rank (number)",
                                              direction == 1 ? "ascending" : "descending");
                row(what, medianMs(
                              [&] {
                                  shuffle(display);
                                  display.setHeadingIndex(column);
                                  display.setColumnSortDirection(column, direction);
                              },
                              [&] { display.Sort(); }));
            }
        }
        // The loop above ends on the rank column; going back to the name gives the layouts and
        // paints below one common order.
        display.setHeadingIndex(0);
        display.Sort();

        display.setMode(1);
        row(QStringLiteral("lay out list"), medianMs([] {}, [&] { display.Resized(); }));
        // Rows are 24 high, so this is half the list: 120,000 of 240,000 pixels at 10,000 domains.
        // The screen painted comes from the middle.
        display.ScrollY = count * 12;
        row(QStringLiteral("paint one screen, list"), medianMs([&] { display.RefreshDisplay(); }, [&] {
                // repaint() paints before it returns, whereas update() would only queue the work
                // and leave it outside the timing.
                display.repaint();
            }));
        row(QStringLiteral("rubber band over all, list"), medianMs([&] { display.RemoveAllSelection(); }, [&] {
                // The scrolled list begins at -ScrollY, above the window. At 10,000 domains that
                // is -120,000, so the band starts at -120,010, and its 240,100 carries it past the
                // last row.
                display.CheckifObjectInRect(10, -display.ScrollY - 10, 20, count * 24 + 100);
            }));
        display.RemoveAllSelection();
        // The Edit menu's Select All and then selecting none, each with its repaint; the owner
        // counts the Changes it hears, as the main window reacts to each.
        int changes = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&display, &cObjectDisplay::Change, [&changes](const cDisplayObjectRef &) { ++changes; });
        // The count is reset after the selection is cleared, so Changes from the clearing are left
        // out and the figure printed below belongs to the last run alone, not to all five.
        row(QStringLiteral("select all, list"), medianMs([&] { display.RemoveAllSelection(); changes = 0; }, [&] {
                display.handleMenu(QStringLiteral("EditSelectAll"));
                display.repaint();
            }));
        out << count << '\t' << "changes raised by select all" << '\t' << changes << '\n';
        // Everything is selected again before each run, since the run itself leaves nothing
        // selected to remove.
        row(QStringLiteral("select none, list"), medianMs([&] { display.SelectAll(); }, [&] {
                display.RemoveAllSelection();
                display.repaint();
            }));
        // `changes` lives only for this pass of the loop and the connected lambda refers to it, so
        // the connection must end here.
        QObject::disconnect(counting);

        display.setMode(0);
        display.AdjustObjectSize(120, 150);
        row(QStringLiteral("lay out icons"), medianMs([] {}, [&] { display.Resized(); }));
        // Computed after the layout because it depends on the column count: 8 columns at 10,000
        // domains give 1,250 * 80 = 100,000. The lower bound of 1 keeps the division defined.
        display.ScrollY = (count / std::max(1, display.IconColumns())) * 80;
        row(QStringLiteral("paint one screen, icons"), medianMs([&] { display.RefreshDisplay(); }, [&] {
                display.repaint();
            }));
        row(QStringLiteral("rubber band over all, icons"), medianMs([&] { display.RemoveAllSelection(); }, [&] {
                display.CheckifObjectInRect(-10, -display.ScrollY - 10, 1000, count * 200);
            }));
        display.RemoveAllSelection();
        // Back to the top and to the list, so the next count starts from the same state as the
        // first.
        display.ScrollY = 0;
        display.setMode(1);
    }
    return 0;
}
