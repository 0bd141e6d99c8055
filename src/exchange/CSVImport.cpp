#include "exchange/CSVImport.h"

#include "app/Presenter.h"
#include "exchange/ExchangeColumns.h"
#include "platform/Basic.h"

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

Choices Choices::ForTable(cDB &library, const QString &table)
{
    Choices choices;
    choices.Labels << kDoNotImport;
    choices.Columns << kDoNotImport;
    for (const ExchangeColumns::Column &column : ExchangeColumns::Listable(library, table)) {
        choices.Labels << column.Heading;
        choices.Columns << column.Name;
    }
    choices.Labels << kFTPPasswordLabel;
    choices.Columns << kFTPPasswordColumn;
    return choices;
}

int Choices::IndexOf(const QString &label) const
{
    for (int i = 0; i < Labels.size(); ++i)
        if (Basic::SameText(Labels.at(i), label))
            return i;
    return -1;
}

const Mapping::Field *Mapping::ForField(const QString &fieldName) const
{
    for (const Field &field : Fields)
        if (field.FieldName == fieldName)
            return &field;
    return nullptr;
}

std::unique_ptr<CSVParser> OpenReader(const FolderItem &file)
{
    auto reader = std::make_unique<CSVParser>(file);
    if (reader->ReadFailure() == CSVParser::Failure::TooLarge) {
        tell(QStringLiteral("The CSV file is larger than ") + QString::number(CSVParser::kMaxFileBytes / (1024 * 1024))
             + QStringLiteral(" MB. Split it into smaller files and import them one after another."));
        return nullptr;
    }
    if (reader->IsEOF()) {
        tell(QStringLiteral("The CSV file could not be opened or did not contain any data."));
        return nullptr;
    }
    return reader;
}

} // namespace CSVImport
