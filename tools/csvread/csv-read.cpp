// csv-read FILE: reads a CSV file with the program's CSV reader, exactly as an import reads it,
// and prints the records as JSON: an array of records, each an array of strings.
#include "exchange/CSVParser.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: csv-read FILE\n";
        return 2;
    }
    CSVParser reader{FolderItem(args.at(1))};
    switch (reader.ReadFailure()) {
    case CSVParser::Failure::CannotOpen:
        QTextStream(stderr) << "cannot read " << args.at(1) << "\n";
        return 1;
    case CSVParser::Failure::TooLarge:
        QTextStream(stderr) << args.at(1) << " is larger than " << CSVParser::kMaxFileBytes << " bytes\n";
        return 1;
    case CSVParser::Failure::NotText:
        QTextStream(stderr) << args.at(1) << " is not text\n";
        return 1;
    case CSVParser::Failure::TooManyFields:
    case CSVParser::Failure::None:
        break;
    }
    QJsonArray records;
    for (; !reader.IsEOF(); reader.MoveNext()) {
        QJsonArray record;
        for (int i = 1; i <= reader.FieldCount(); ++i)
            record.append(reader.FieldValue(i));
        records.append(record);
    }
    if (reader.ReadFailure() == CSVParser::Failure::TooManyFields) {
        QTextStream(stderr) << "line " << reader.LineNumber() << " has more than " << CSVParser::kMaxFields
                            << " fields\n";
        return 1;
    }
    QTextStream(stdout) << QJsonDocument(records).toJson(QJsonDocument::Compact) << "\n";
    return 0;
}
