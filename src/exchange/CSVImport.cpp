/*
 * Prepares a CSV import: it opens the file, telling the user why when it cannot be used, and
 * builds the choices that link a field to a library column. Labels and Columns are filled in step,
 * so an index from IndexOf fits both lists. The finished mapping is searched by the reader's field
 * names.
 */
#include "exchange/CSVImport.h"

#include "app/Localizable.h"
#include "app/Presenter.h"
#include "exchange/ExchangeColumns.h"
#include "platform/Basic.h"

#include <QLocale>

namespace CSVImport {

namespace {

const QString kErrorHeadline = QStringLiteral("Error importing CSV File ");

void tell(const QString &explanation)
{
    Presenter &presenter = Presenter::instance();
    presenter.Beep();
    Presenter::Message message;
    message.message = kErrorHeadline;
    message.explanation = explanation;
    message.icon = Presenter::Icon::Caution;
    presenter.ShowMessage(message);
}

} // namespace

bool Choices::ForTable(DomainLibrary &library, const QString &table, Choices &choices)
{
    // Emptied first, so a failed read leaves no choices from an earlier table and LastIndex gives
    // -1.
    choices = Choices();
    QList<ExchangeColumns::Column> columns;
    if (!ExchangeColumns::Listable(library, table, columns))
        return false;
    choices.Labels << kDoNotImport;
    choices.Columns << kDoNotImport;
    for (const ExchangeColumns::Column &column : std::as_const(columns)) {
        choices.Labels << column.Heading;
        choices.Columns << column.Name;
    }
    // With two listable columns the lists have four entries: 0 is no import, 1 and 2 are the
    // columns, 3 is this one.
    choices.Labels << kFTPPasswordLabel;
    choices.Columns << kFTPPasswordColumn;
    return true;
}

int Choices::IndexOf(const QString &label) const
{
    for (int i = 0; i < Labels.size(); ++i)
        if (Basic::SameText(Labels.at(i), label))
            return i;
    return -1;
}

// Letter case counts here, unlike in IndexOf. The pointer leads into Fields, so it holds only
// while that list is unchanged.
const Mapping::Field *Mapping::ForField(const QString &fieldName) const
{
    for (const Field &field : Fields)
        if (field.FieldName == fieldName)
            return &field;
    return nullptr;
}

QString TooManyFields(int line)
{
    return Localizable::Filled(
        Localizable::Lookup("CSVImport", "kTooManyFields",
                            QStringLiteral("Line ^0 of the file has more than ^1 fields, so nothing of the file was "
                                           "imported. A CSV file of domains has one field for each column.")),
        {QString::number(line), QLocale().toString(CSVParser::kMaxFields)});
}

std::unique_ptr<CSVParser> OpenReader(const FolderItem &file)
{
    // The constructor already checks the file and parses its first line, so the failures tested
    // below are known at once.
    auto reader = std::make_unique<CSVParser>(file);
    if (reader->ReadFailure() == CSVParser::Failure::TooLarge) {
        tell(QStringLiteral("The CSV file is larger than ") + QString::number(CSVParser::kMaxFileBytes / (1024 * 1024))
             + QStringLiteral(" MB. Split it into smaller files and import them one after another."));
        return nullptr;
    }
    if (reader->ReadFailure() == CSVParser::Failure::NotText) {
        tell(Localizable::Lookup(
            "CSVImport", "kNotText",
            QStringLiteral("The file is not a CSV text file: it holds NUL bytes, or characters that "
                           "cannot be read as text, so nothing of it was imported.")));
        return nullptr;
    }
    if (reader->ReadFailure() == CSVParser::Failure::TooManyFields) {
        tell(TooManyFields(reader->LineNumber()));
        return nullptr;
    }
    // Tested last because a refused line also ends the reader, and its own message would be lost.
    // A file that could not be opened ends up here with the empty ones.
    if (reader->IsEOF()) {
        tell(QStringLiteral("The CSV file could not be opened or did not contain any data."));
        return nullptr;
    }
    return reader;
}

} // namespace CSVImport
