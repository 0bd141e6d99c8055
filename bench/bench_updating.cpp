// Measures how quickly the main thread answers while domains update: the main window on a library
// of N domains never updated, every one selected and Update Domain Details run with all three
// choices (WHOIS, statistics, thumbnails) against a web server on 127.0.0.1 (a thread of its own,
// so it answers whatever the main thread does) and a fake whois command. Another thread asks the
// main thread for an answer every 0.1 s, as a D-Bus caller would, and times each answer. Each
// view (icons, list, large list) and each size runs in a process of its own, under an X server of
// its own (xvfb-run, software OpenGL) with the openbox window manager, as on CI machines,
// virtual machines and remote desktops.
//
//   bench_updating                       icons, list and large list at 77 and 300 domains
//   bench_updating N...                  the three views at those sizes
//   bench_updating --run VIEW N [SECS]   one run on the display in DISPLAY (VIEW: icons, list,
//                                        large-list), measured for SECS seconds (default 120)
//
// With QT_SCALE_FACTOR set (2 for a screen of device pixel ratio 2), the X server's screen grows by
// that factor, so the window keeps its size in logical pixels.
// Needs xvfb-run and openbox on PATH for the runs it starts itself.

#include "BenchProcess.h"
#include "BenchWindow.h"
#include "FakeWhois.h"
#include "LoopbackHttpServer.h"
#include "app/SitemarqApplication.h"
#include "controls/txtCounter.h"
#include "database/DBGlobals.h"
#include "database/DomainLibrary.h"
#include "mainwindow/WNDMain.h"
#include "prefs/Preferences.h"
#include "viewer/TMRDomainAnimator.h"

#include <QAtomicInteger>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QMetaEnum>
#include <QMutex>
#include <QProcess>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <vector>

namespace {

using namespace BenchProcess;

QTextStream out(stdout);
constexpr int kProbeEveryMs = 100;
constexpr int kDefaultSeconds = 120;
constexpr int kThumbnailCountEveryMs = 10000;
constexpr QSize kWindowSize(1400, 900);
constexpr QSize kScreenSize(1600, 1000);

const QByteArray kWhoisAnswer = "Domain Name: EXAMPLE.COM\n"
                                "Registrar: Bench Registrar, Inc.\n"
                                "Registrar URL: http://www.registrar.example\n"
                                "Creation Date: 2001-02-03T04:05:06Z\n"
                                "Registry Expiry Date: 2031-02-03T04:05:06Z\n"
                                "Registrant Organization: Bench Owner\n"
                                "Name Server: NS1.HOST.EXAMPLE\n"
                                "Name Server: NS2.HOST.EXAMPLE\n";

// A home page with something to see in its thumbnail: a coloured band, a block and text.
QByteArray HomePage(const QByteArray &path)
{
    const int n = path.mid(2).toInt();
    const QByteArray hue = QByteArray::number((n * 47) % 360);
    QByteArray page = "<!DOCTYPE html><html><head><title>Home page " + path.mid(1)
                      + "</title><meta name=\"description\" content=\"A page for the benchmark\"></head>"
                        "<body style=\"margin:0;font-family:sans-serif\">"
                        "<div style=\"background:hsl(" + hue + ",60%,45%);color:white;padding:20px;font-size:28px\">"
                      + "Site " + path.mid(1) + "</div><div style=\"display:flex\">"
                        "<div style=\"width:300px;height:200px;margin:20px;background:hsl(" + hue
                      + ",40%,70%)\"></div><p style=\"margin:20px\">";
    for (int i = 0; i < 40; ++i)
        page += "Words of the page that fill its lines. ";
    page += "</p></div></body></html>";
    return page;
}

// The web server, living on a thread of its own.
class ServerThread {
public:
    ServerThread()
    {
        mThread.start();
        mContext.moveToThread(&mThread);
        onThread([this] {
            mServer = new LoopbackHttpServer;
            mServer->setFallback([](const LoopbackHttpServer::Request &request) {
                if (!request.path.startsWith("/d"))
                    return LoopbackHttpServer::Response{404, {}, {}};
                return LoopbackHttpServer::Response{200, {{"Content-Type", "text/html; charset=utf-8"}},
                                                    HomePage(request.path)};
            });
        });
    }
    ~ServerThread()
    {
        onThread([this] { delete mServer; });
        mThread.quit();
        mThread.wait();
    }
    quint16 port() const { return mServer->port(); }
    int requests()
    {
        int count = 0;
        onThread([&] { count = int(mServer->requests().size()); });
        return count;
    }

private:
    template <typename F>
    void onThread(F function)
    {
        QMetaObject::invokeMethod(&mContext, function, Qt::BlockingQueuedConnection);
    }

    QThread mThread;
    QObject mContext;
    LoopbackHttpServer *mServer = nullptr;
};

struct Answer {
    double at = 0;      // seconds since the update began
    double seconds = 0; // how long the main thread took to answer
};

// Asks the main thread for an answer every 0.1 s after the last answer, and times each.
class Probe : public QThread {
public:
    Probe(QObject *mainThreadObject, const QElapsedTimer &clock) : mTarget(mainThreadObject), mClock(clock) {}
    void stop() { mStop = true; }
    std::vector<Answer> answers() const
    {
        QMutexLocker lock(&mMutex);
        return mAnswers;
    }

protected:
    void run() override
    {
        while (!mStop) {
            const qint64 sent = mClock.nsecsElapsed();
            QMetaObject::invokeMethod(mTarget, [] {}, Qt::BlockingQueuedConnection);
            const qint64 answered = mClock.nsecsElapsed();
            {
                QMutexLocker lock(&mMutex);
                mAnswers.push_back({sent / 1e9, (answered - sent) / 1e9});
            }
            QThread::msleep(kProbeEveryMs);
        }
    }

private:
    QObject *mTarget;
    const QElapsedTimer &mClock;
    std::atomic<bool> mStop{false};
    mutable QMutex mMutex;
    std::vector<Answer> mAnswers;
};

// Counts the window's flushes (its update requests) and the viewer's paints.
class Counter : public QObject {
public:
    int flushes = 0;
    int paints = 0;
    QObject *window = nullptr;
    QObject *viewer = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window && event->type() == QEvent::UpdateRequest)
            ++flushes;
        else if (watched == viewer && event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

QString EventName(QEvent::Type type)
{
    const char *key = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
    return key ? QString::fromLatin1(key) : QString::number(int(type));
}

// The application, timing each event the main thread delivers from its event loop (the outermost
// delivery, with whatever it sends on), to name what held the thread when an answer was slow.
class TimedApplication : public SitemarqApplication {
public:
    struct Delivery {
        double at = 0;      // seconds since the clock started
        double seconds = 0; // how long the delivery took
        QString what;
    };
    using SitemarqApplication::SitemarqApplication;

    void startTiming(const QElapsedTimer *clock) { mClock = clock; }
    void stopTiming() { mClock = nullptr; }
    // The longest deliveries, longest first.
    const std::vector<Delivery> &longest() const { return mLongest; }

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (!mClock || mDepth > 0 || QThread::currentThread() != thread())
            return SitemarqApplication::notify(receiver, event);
        ++mDepth;
        const qint64 start = mClock->nsecsElapsed();
        const QEvent::Type type = event->type();
        const bool result = SitemarqApplication::notify(receiver, event);
        --mDepth;
        const double seconds = (mClock->nsecsElapsed() - start) / 1e9;
        if (mLongest.size() < kKept || seconds > mLongest.back().seconds) {
            mLongest.push_back({start / 1e9, seconds, QStringLiteral("%1 to %2").arg(EventName(type), Named(receiver))});
            std::sort(mLongest.begin(), mLongest.end(),
                      [](const Delivery &a, const Delivery &b) { return a.seconds > b.seconds; });
            if (mLongest.size() > kKept)
                mLongest.pop_back();
        }
        return result;
    }

private:
    // The object's class and name, and for one without a name, its owner's.
    static QString Named(const QObject *object)
    {
        if (!object)
            return QStringLiteral("nothing");
        const QString name = QString::fromLatin1(object->metaObject()->className());
        if (!object->objectName().isEmpty())
            return name + QLatin1Char(' ') + object->objectName();
        return object->parent() ? name + QStringLiteral(" in ") + Named(object->parent()) : name;
    }

    static constexpr size_t kKept = 3;
    const QElapsedTimer *mClock = nullptr;
    int mDepth = 0;
    std::vector<Delivery> mLongest;
};

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

int StoredThumbnails()
{
    RecordSetRef rows = DBGlobals::MyDB->SQLSelect(QStringLiteral("SELECT count(*) FROM domains WHERE thumbnail IS NOT NULL"));
    return rows ? rows->IdxField(1).toInt() : -1;
}

void SetView(WNDMain *window, const QString &view)
{
    if (view == QLatin1String("icons"))
        window->SetViewToIcons();
    else if (view == QLatin1String("large-list"))
        window->SetViewToLargeList();
    else
        window->SetViewToList();
}

// Starts the window manager on the display in DISPLAY and waits until it has taken the screen.
std::unique_ptr<QProcess> StartWindowManager()
{
    auto manager = std::make_unique<QProcess>();
    manager->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    manager->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!manager->waitForStarted(5000)) {
        out << QStringLiteral("  (no openbox: measured without a window manager)\n");
        return nullptr;
    }
    QTest::qWait(1000);
    return manager;
}

int RunOne(int argc, char *argv[], const QString &view, int count, int seconds)
{
    if (qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    PrepareEnvironment();
    TimedApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("bench"));
    const std::unique_ptr<QProcess> manager =
        QGuiApplication::platformName() == QLatin1String("xcb") ? StartWindowManager() : nullptr;

    Home home;
    FakeWhois whois;
    whois.setAnswer(kWhoisAnswer);
    whois.setDelaySeconds(0.2);
    ServerThread server;
    {
        DomainLibrary library;
        library.NewDB(kLibraryFile, FolderItem(home.folder()));
        library.BeginTransaction();
        for (int i = 1; i <= count; ++i) {
            DatabaseRecord r;
            r.Column(QStringLiteral("domainName"), QStringLiteral("http://127.0.0.1:%1/d%2").arg(server.port()).arg(i));
            library.InsertRecord(QStringLiteral("domains"), r);
        }
        library.CommitDB();
    }
    WNDMain *window = BenchWindow::Open(home, out, QStringLiteral("  "));
    window->resize(kWindowSize);
    window->activateWindow();
    SetView(window, view);
    QTest::qWait(500);
    DomainViewer *viewer = window->Displayer();
    viewer->handleMenu(QStringLiteral("EditSelectAll"));
    QTest::qWait(500);

    Counter counter;
    counter.window = window;
    counter.viewer = viewer;
    window->installEventFilter(&counter);
    viewer->installEventFilter(&counter);

    QObject answering;
    QElapsedTimer clock;
    clock.start();
    Probe probe(&answering, clock);
    application.startTiming(&clock);
    probe.start();
    const double cpuBefore = ThreadCpuSeconds();
    window->UpdateSEODetails(true, true, true);

    QList<QPair<double, int>> thumbnails;
    double done = -1;
    QEventLoop running;
    QTimer counting;
    QObject::connect(&counting, &QTimer::timeout, [&] { thumbnails << qMakePair(clock.elapsed() / 1000.0, StoredThumbnails()); });
    counting.start(kThumbnailCountEveryMs);
    QTimer watching;
    QObject::connect(&watching, &QTimer::timeout, [&] {
        if (done < 0 && window->TMRAnimateDisplayer()->Count() == 0)
            done = clock.elapsed() / 1000.0;
        if (done >= 0 || clock.elapsed() > seconds * 1000)
            running.quit();
    });
    watching.start(50);
    running.exec();
    const double elapsed = clock.elapsed() / 1000.0;
    const double cpu = ThreadCpuSeconds() - cpuBefore;
    application.stopTiming();
    probe.stop();
    // The probe may be waiting for this thread's answer.
    while (!probe.wait(10))
        QCoreApplication::processEvents();
    // The count at the end, in place of one taken just before.
    if (!thumbnails.isEmpty() && thumbnails.last().first > elapsed - 1)
        thumbnails.removeLast();
    thumbnails << qMakePair(elapsed, StoredThumbnails());

    const std::vector<Answer> answers = probe.answers();
    std::vector<double> times;
    for (const Answer &a : answers)
        times.push_back(a.seconds);
    const double worst = times.empty() ? -1 : *std::max_element(times.begin(), times.end());
    double sum = 0;
    for (double t : times)
        sum += t;
    const long slow = std::count_if(times.begin(), times.end(), [](double t) { return t > 0.5; });
    out << QStringLiteral("%1, %2 domains at %12x: answers median %3 s, mean %4 s, worst %5 s, %6 of %7 over 0.5 s; "
                          "main thread busy %8 s of %9 s (%10 window flushes, %11 viewer paints a second); ")
               .arg(view)
               .arg(count)
               .arg(Median(times), 0, 'f', 3)
               .arg(times.empty() ? -1 : sum / double(times.size()), 0, 'f', 3)
               .arg(worst, 0, 'f', 3)
               .arg(slow)
               .arg(times.size())
               .arg(cpu, 0, 'f', 1)
               .arg(elapsed, 0, 'f', 1)
               .arg(counter.flushes / elapsed, 0, 'f', 1)
               .arg(counter.paints / elapsed, 0, 'f', 1)
               .arg(window->devicePixelRatioF());
    out << (done >= 0 ? QStringLiteral("every domain done after %1 s\n").arg(done, 0, 'f', 1)
                      : QStringLiteral("%1 domains still updating after %2 s\n")
                            .arg(window->TMRAnimateDisplayer()->Count())
                            .arg(elapsed, 0, 'f', 0));
    std::vector<Answer> slowest = answers;
    std::sort(slowest.begin(), slowest.end(), [](const Answer &a, const Answer &b) { return a.seconds > b.seconds; });
    slowest.resize(std::min<size_t>(slowest.size(), 3));
    out << QStringLiteral("  slowest answers:");
    for (const Answer &a : slowest)
        out << QStringLiteral(" %1 s (asked at %2 s),").arg(a.seconds, 0, 'f', 3).arg(a.at, 0, 'f', 1);
    out << QStringLiteral("\n  longest work of the main thread:");
    for (const TimedApplication::Delivery &d : application.longest())
        out << QStringLiteral(" %1 s at %2 s (%3),").arg(d.seconds, 0, 'f', 3).arg(d.at, 0, 'f', 1).arg(d.what);
    out << QStringLiteral("\n  thumbnails stored:");
    for (const auto &[at, stored] : std::as_const(thumbnails))
        out << QStringLiteral(" %1 at %2 s,").arg(stored).arg(at, 0, 'f', 0);
    out << QStringLiteral(" of %1; %2 requests to the web server\n").arg(count).arg(server.requests());
    out.flush();

    window->removeEventFilter(&counter);
    viewer->removeEventFilter(&counter);
    delete window;
    DBGlobals::MyDB.reset();
    if (manager) {
        manager->terminate();
        manager->waitForFinished(3000);
    }
    return 0;
}

// One run under an X server of its own with a window manager.
bool RunUnderXvfb(const QString &view, int count)
{
    bool named = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&named);
    const QSize screen = named && factor > 0 ? (QSizeF(kScreenSize) * factor).toSize() : kScreenSize;
    const QByteArray screenOption = "-screen 0 " + QByteArray::number(screen.width()) + 'x'
                                    + QByteArray::number(screen.height()) + "x24";
    return RunAndWait({"xvfb-run", "-a", "-s", screenOption, QCoreApplication::applicationFilePath().toLocal8Bit(), "--run",
                       view.toLocal8Bit(), QByteArray::number(count)});
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 4 && QByteArray(argv[1]) == "--run")
        return RunOne(argc, argv, QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(),
                      argc >= 5 ? QByteArray(argv[4]).toInt() : kDefaultSeconds);
    QCoreApplication application(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QByteArray(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {77, 300};
    out << QStringLiteral("The main thread's answer time while domains update (a call every 0.1 s), under Xvfb "
                          "with openbox\n");
    out.flush();
    for (const int count : std::as_const(sizes))
        for (const char *view : {"icons", "list", "large-list"})
            if (!RunUnderXvfb(QLatin1String(view), count)) {
                out << QStringLiteral("xvfb-run could not be started\n");
                return 1;
            }
    return 0;
}
