// Reads every saved whois answer with the shipped rule files, loaded from disk for each answer
// as a lookup loads them, and reports answers per second.
#include "whois/DomainQuery.h"
#include "whois/WhoisAnswerReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QDir samples(QStringLiteral(SITEMARQ_SHARED_DIR "/whois-samples"));
    QList<QPair<QString, QString>> answers;
    for (const QString &file : samples.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        if (file == QLatin1String("LICENSE.txt"))
            continue;
        QFile f(samples.filePath(file));
        if (f.open(QIODevice::ReadOnly))
            answers.append({DomainQuery::NormalisedName(file.chopped(4)), QString::fromUtf8(f.readAll())});
    }
    if (answers.isEmpty()) {
        QTextStream(stderr) << "no samples in " << samples.path() << "\n";
        return 1;
    }
    const QString rules = DomainQuery::DefaultRulesFolder();
    const int rounds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50;
    QElapsedTimer clock;
    clock.start();
    int read = 0;
    for (int round = 0; round < rounds; ++round)
        for (const auto &[name, answer] : answers) {
            WhoisAnswerReader reader;
            reader.GetDetails(answer, name, rules);
            ++read;
        }
    const double seconds = clock.nsecsElapsed() / 1e9;
    QTextStream(stdout) << "whois answers read: " << read << " in " << seconds << " s = "
                        << qRound(read / seconds) << " answers/s (" << answers.size() << " samples, "
                        << QDir(rules).entryList(QDir::Files).size() << " rule files)\n";
    return 0;
}
