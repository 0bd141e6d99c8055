// Reads every saved registry answer (the corpus and the samples beside the project) with the
// shipped rule files, as a lookup reads them, and reports answers per second. The first answer
// also parses the rule folder; the others reuse it until a file in the folder changes.
#include "whois/DomainQuery.h"
#include "whois/WhoisAnswerReader.h"
#include "whois/WhoisRuleSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QTextStream>

namespace {

using Answer = QPair<QString, QString>; // the domain looked up, the answer

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The corpus files are named "<ending>__<server>__<case>.txt"; the expectation beside each names
// the domain when the answer does.
QList<Answer> corpusAnswers(const QDir &folder)
{
    QList<Answer> answers;
    for (const QString &file : folder.entryList({QStringLiteral("*__*.txt")}, QDir::Files, QDir::Name)) {
        const QString base = folder.filePath(file.chopped(4));
        const QJsonObject expected = QJsonDocument::fromJson(fileBytes(base + ".expected.json")).object();
        const QString domain = expected.value(QStringLiteral("domain"))
                                   .toString(QStringLiteral("example.") + file.section(QStringLiteral("__"), 0, 0));
        answers.append({domain, QString::fromUtf8(fileBytes(base + ".txt"))});
    }
    return answers;
}

// The samples are named after their domain.
QList<Answer> sampleAnswers(const QDir &folder)
{
    QList<Answer> answers;
    for (const QString &file : folder.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        if (file != QLatin1String("LICENSE.txt"))
            answers.append({DomainQuery::NormalisedName(file.chopped(4)),
                            QString::fromUtf8(fileBytes(folder.filePath(file)))});
    return answers;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString shared = QStringLiteral(SITEMARQ_SHARED_DIR);
    const QList<Answer> answers = corpusAnswers(QDir(shared + "/whois-corpus")) + sampleAnswers(QDir(shared + "/whois-samples"));
    if (answers.isEmpty()) {
        QTextStream(stderr) << "no saved answers in " << shared << "\n";
        return 1;
    }
    const QString rules = DomainQuery::DefaultRulesFolder();
    const int rounds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20;
    QTextStream out(stdout);

    QElapsedTimer clock;
    clock.start();
    WhoisAnswerReader first;
    first.GetDetails(answers.first().second, answers.first().first, rules);
    out << "first answer, parsing " << WhoisRuleSet::ForFolder(rules)->files.size()
        << " rule files: " << clock.nsecsElapsed() / 1e6 << " ms\n";

    clock.restart();
    int read = 0;
    for (int round = 0; round < rounds; ++round)
        for (const auto &[name, answer] : answers) {
            WhoisAnswerReader reader;
            reader.GetDetails(answer, name, rules);
            ++read;
        }
    const double seconds = clock.nsecsElapsed() / 1e9;
    out << "whois answers read: " << read << " in " << seconds << " s = " << qRound(read / seconds)
        << " answers/s (" << answers.size() << " saved answers, " << rounds << " rounds)\n";
    return 0;
}
