// Filling the library from a CSV file and writing the chosen entry's domains to one.

#include "mainwindow/WNDMain.h"

#include "app/FileTypes1.h"
#include "app/Localizable.h"
#include "app/Presenter.h"
#include "app/mLocalization.h"
#include "database/DBGlobals.h"
#include "domaininfo/KeyChainManager.h"
#include "exchange/CSVExport.h"
#include "exchange/CSVImport.h"
#include "exchange/ImportCSVWindow.h"
#include "exchange/WNDExport.h"
#include "mainwindow/CSVDomainImport.h"
#include "mainwindow/MainWindowTexts.h"

#include <QApplication>

namespace {

// The fields the user mapped, by their place in the line.
QList<CSVDomainImport::Field> MappedFields(const CSVImport::Mapping &mapping)
{
    QList<CSVDomainImport::Field> fields;
    for (const CSVImport::Mapping::Field &field : mapping.Fields) {
        bool ok = false;
        const int number = field.FieldName.mid(int(qstrlen("field"))).toInt(&ok);
        if (ok)
            fields.append({number, field.Column});
    }
    return fields;
}

// A wait cursor over the work of a command.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace

bool WNDMain::FileImportCSV()
{
    Presenter::FileRequest request;
    request.title = mLocalization::kSelectCSV();
    request.nameFilters = QStringList{FileTypes1::CSV().nameFilter()};
    request.parent = this;
    const QString path = Presenter::instance().GetOpenFile(request);
    if (!path.isEmpty())
        ImportCSV(FolderItem(path), QStringLiteral("domains"));
    return false;
}

void WNDMain::ImportCSV(const FolderItem &file, const QString &table)
{
    const auto library = DBGlobals::MyDB;
    if (!library)
        return;
    // A file without data, or too large, has been reported.
    const std::unique_ptr<CSVParser> reader = CSVImport::OpenReader(file);
    if (!reader)
        return;
    const CSVImport::Mapping mapping =
        ImportCSVWindow::AskMapping(*reader, CSVImport::Choices::ForTable(*library, table), this);
    if (!mapping.Import)
        return;

    CSVDomainImport::Result result;
    {
        BusyCursor busy;
        CSVDomainImport import(*library, table, MappedFields(mapping));
        result = import.Run(
            [&reader](QStringList &fields) {
                if (reader->IsEOF())
                    return false;
                fields.clear();
                for (int i = 1; i <= reader->FieldCount(); ++i)
                    fields << reader->FieldValue(i);
                reader->MoveNext();
                return true;
            },
            [](const QString &server, const QString &login, const QString &password, QString *error) {
                return KeyChainManager::StoreFTPPassword(server, login, password, error);
            },
            mapping.FirstLineIsHeader ? 2 : 1);
    }

    using namespace MainWindowTexts;
    if (!result.stored) {
        Presenter::instance().Beep();
        Presenter::Tell(kImportFailed(),
                        result.failedLine > 0 ? Localizable::Filled(kImportLineFailed(),
                                                                    {QString::number(result.failedLine), result.error})
                                              : Localizable::Filled(kImportNotStored(), {result.error}),
                        Presenter::Icon::Stop, this);
        return;
    }
    if (result.passwordsNotStored > 0) {
        Presenter::Tell(kImportPasswordsNotStored(),
                        Localizable::Filled(kImportPasswordsNotStoredExpl(),
                                            {QString::number(result.passwordsNotStored), result.passwordError}),
                        Presenter::Icon::Caution, this);
    }
    if (result.alreadyPresent + result.withoutName > 0) {
        Presenter::Tell(Localizable::Filled(kImportDone(), {QString::number(result.inserted)}),
                        Localizable::Filled(kImportLeftOut(), {QString::number(result.alreadyPresent),
                                                               QString::number(result.withoutName)}),
                        Presenter::Icon::Note, this);
    }
    // The entry shown is loaded again, with the new domains where it holds them.
    UpdateListing();
}

bool WNDMain::FileExportAsCSV()
{
    const auto library = DBGlobals::MyDB;
    if (!library)
        return false;
    const CSVExport::Choice choice = WNDExport::ChooseColumns(this);
    if (!choice.Export)
        return false;
    Presenter::FileRequest request;
    request.title = MainWindowTexts::kSaveCSVPrompt();
    request.suggestedName = QStringLiteral("Domains.csv");
    request.nameFilters = QStringList{FileTypes1::CSV().nameFilter()};
    request.parent = this;
    const QString path = Presenter::instance().GetSaveFile(request);
    if (path.isEmpty())
        return false;

    // The entry's own domains, whatever the search field narrows the viewer to.
    const QString query = LSTLibrary()->GetSQLForGroup(LSTLibrary()->ListIndex());
    QString error;
    bool written = false;
    {
        BusyCursor busy;
        written = CSVExport::Write(*library, path, choice, query, &error);
    }
    if (!written)
        Presenter::Tell(MainWindowTexts::kExportFailed(),
                        Localizable::Filled(MainWindowTexts::kExportFailedExpl(), {error}), Presenter::Icon::Stop,
                        this);
    return false;
}
