#pragma once

// What the benchmarks share: a library filled through the program's own operations with
// realistic domains, and the sqlite3 shell run on a file for comparison.

#include "database/DomainLibrary.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace BenchSupport {

// Different home-page captures among the domains that have one.
constexpr int kThumbnailKinds = 32;

struct ChildRun {
    double seconds = 0;
    long peakKb = 0;
};

// This process's peak memory so far, in KB (its VmHWM).
inline long PeakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Runs a program (no shell) under /usr/bin/time, which reports the program's own peak memory,
// with its standard input from `inputFile` and its output discarded.
inline ChildRun runChild(const QStringList &arguments, const QString &inputFile, const QString &folder)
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
inline ChildRun shell(const QString &database, const QString &script, const QString &folder)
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

inline const char *const kWords[] = {"alpine", "bright", "cedar", "delta", "ember", "fjord", "granite", "harbor",
                              "indigo", "juniper", "kestrel", "lumen", "meadow", "nimbus", "orchid", "prairie",
                              "quartz", "river", "summit", "timber", "umber", "violet", "willow", "zephyr"};
inline const char *const kEndings[] = {"com", "net", "org", "io", "de", "co.uk", "info"};

// A home-page capture as the thumbnail window makes one: 280 x 186, a coloured band, a photo,
// lines of text and the frame; about 15 KB as JPEG, 20 KB as the stored base64 text.
inline QString thumbnailText(QRandomGenerator &random)
{
    QImage page(280, 186, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.fillRect(0, 0, 280, 28, QColor::fromHsv(random.bounded(360), 160, 200));
    QLinearGradient photo(0, 40, 120, 150);
    photo.setColorAt(0, QColor::fromHsv(random.bounded(360), 120, 220));
    photo.setColorAt(1, QColor::fromHsv(random.bounded(360), 200, 90));
    painter.fillRect(10, 40, 120, 110, photo);
    painter.end();
    for (int y = 40; y < 150; ++y)
        for (int x = 10; x < 130; ++x) {
            const QRgb c = page.pixel(x, y);
            const int n = random.bounded(-10, 11);
            page.setPixel(x, y, qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255),
                                     qBound(0, qBlue(c) + n, 255)));
        }
    painter.begin(&page);
    const auto textLines = [&](int left, int top, int lines, int step, int height) {
        for (int line = 0; line < lines; ++line)
            for (int x = left; x < 270;) {
                const int width = random.bounded(6, 26);
                painter.fillRect(x, top + line * step, std::min(width, 270 - x), height, QColor(70, 70, 70));
                x += width + 4;
            }
    };
    textLines(140, 40, 14, 10, 5);
    textLines(10, 158, 3, 8, 4);
    painter.setPen(QColor(0x55, 0x55, 0x55));
    painter.drawRect(0, 0, 279, 185);
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    page.save(&buffer, "JPEG", 75);
    // Stored as AssignPictureToDomain stores it: base64 in lines of 76.
    const QByteArray base64 = jpeg.toBase64();
    QString text;
    for (qsizetype at = 0; at < base64.size(); at += 76) {
        if (at > 0)
            text += QLatin1Char('\n');
        text += QLatin1String(base64.mid(at, 76));
    }
    return text;
}

// Fills the library through its own operations: one transaction of inserted records.
inline void build(DomainLibrary &library, int count)
{
    QRandomGenerator random(20240310);
    QStringList thumbnails;
    for (int i = 0; i < kThumbnailKinds; ++i)
        thumbnails << thumbnailText(random);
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
            r.Column(QStringLiteral("thumbnail"), thumbnails.at(random.bounded(kThumbnailKinds)));
        library.InsertRecord(QStringLiteral("domains"), r);
    }
    library.CommitDB();
}

} // namespace BenchSupport
