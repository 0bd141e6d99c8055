// whois-read NAME FILE: reads a saved whois answer for the domain NAME with the shipped rule files,
// exactly as a lookup would, and prints the fields as one JSON object.
#include "whois/DomainQuery.h"
#include "whois/WhoisAnswerReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: whois-read NAME FILE\n";
        return 2;
    }
    QFile file(args.at(2));
    if (!file.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "cannot read " << args.at(2) << "\n";
        return 1;
    }
    const QString name = DomainQuery::NormalisedName(args.at(1));
    WhoisAnswerReader reader;
    reader.GetDetails(QString::fromUtf8(file.read(DomainQuery::kMaxAnswerBytes)), name,
                      DomainQuery::DefaultRulesFolder());
    QJsonObject result;
    result[QStringLiteral("registrar")] = reader.Registrar;
    result[QStringLiteral("registrarUrl")] = reader.ReferralUrl;
    result[QStringLiteral("created")] = reader.CreationDate.toString(Qt::ISODate);
    result[QStringLiteral("expires")] = reader.ExpiredDate.toString(Qt::ISODate);
    result[QStringLiteral("owner")] = reader.Owner;
    result[QStringLiteral("nameservers")] = QJsonArray::fromStringList(reader.nameServers);
    QTextStream(stdout) << QJsonDocument(result).toJson(QJsonDocument::Compact) << "\n";
    return reader.error().isEmpty() ? 0 : 1;
}
