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
#include "exchange/WNDImportProgress.h"
#include "mainwindow/CSVDomainImport.h"
#include "mainwindow/CSVImportReport.h"
#include "mainwindow/MainWindowTexts.h"
#include "mainwindow/WNDLoadProgress.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QScopeGuard>

#include <optional>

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
    // A file without data, too large or no text has been reported.
    const std::unique_ptr<CSVParser> reader = CSVImport::OpenReader(file);
    if (!reader)
        return;
    // No mapping is asked for without the library's columns to map to; the library has said why.
    CSVImport::Choices choices;
    if (!CSVImport::Choices::ForTable(*library, table, choices))
        return;
    const CSVImport::Mapping mapping = ImportCSVWindow::AskMapping(*reader, choices, this);
    if (!mapping.Import)
        return;

    CSVDomainImport import(*library, table, MappedFields(mapping), mapping.FirstLineIsHeader ? 2 : 1);
    CSVDomainImport::Result result;
    std::optional<CSVImportReport::Told> told;
    std::unique_ptr<WNDImportProgress> progress;
    std::optional<BusyCursor> busy(std::in_place);
    switch (RunImportSteps(import, *reader, progress, file.Name())) {
    case ImportEnd::Closing:
        // The window has undone the import and stored what waited for it as it closed.
        return;
    case ImportEnd::Cancelled:
        result = import.Cancel();
        break;
    case ImportEnd::Read:
        // Nothing of a file that cannot be read to its end is kept; the untouched `result`
        // (nothing stored, nothing cancelled) makes the end beep.
        if (reader->ReadFailure() == CSVParser::Failure::TooManyFields) {
            import.Cancel();
            told = CSVImportReport::TooManyFields(reader->LineNumber());
            break;
        }
        // Saving a large import and showing its domains take a moment of their own, which the
        // progress window names while it stays.
        if (progress)
            progress->SetStage(WNDImportProgress::Stage::Saving);
        result = import.Finish([](const QString &server, const QString &login, const QString &password, QString *error) {
            return KeyChainManager::StoreFTPPassword(server, login, password, error);
        });
        break;
    }
    // What waited for the import is stored before its end is told, and before the entry is read
    // again, so both show it.
    mWaitingWrites->Release();

    if (!told)
        told = CSVImportReport::EndOf(result);
    if (result.stored) {
        // The entry shown is loaded again, with the new domains where it holds them, before the
        // user reads what was imported.
        if (progress)
            progress->SetStage(WNDImportProgress::Stage::Showing);
        UpdateListing();
    }
    if (progress)
        progress->Finished();
    progress.reset();
    busy.reset();
    if (!result.stored && !result.cancelled)
        Presenter::instance().Beep();
    Presenter::Tell(told->message, told->explanation, told->icon, this);
    if (result.passwordsNotStored > 0) {
        Presenter::Tell(MainWindowTexts::kImportPasswordsNotStored(),
                        Localizable::Filled(MainWindowTexts::kImportPasswordsNotStoredExpl(),
                                            {QString::number(result.passwordsNotStored), result.passwordError}),
                        Presenter::Icon::Caution, this);
    }
}

WNDMain::ImportEnd WNDMain::RunImportSteps(CSVDomainImport &import, CSVParser &reader,
                                           std::unique_ptr<WNDImportProgress> &progress, const QString &fileName)
{
    bool closing = false;
    mImport.stop = [&import, &closing] {
        closing = true;
        import.Cancel();
    };
    const auto done = qScopeGuard([this] { mImport.stop = nullptr; });
    const CSVDomainImport::LineSource lines = [&reader](QStringList &fields) {
        if (reader.IsEOF())
            return false;
        fields.clear();
        for (int i = 1; i <= reader.FieldCount(); ++i)
            fields << reader.FieldValue(i);
        reader.MoveNext();
        return true;
    };

    // The window is given back its look, the mapping sheet gone, between the steps; until the
    // progress window shows, what the user types waits.
    QElapsedTimer clock;
    clock.start();
    while (import.Continue(lines, mImport.stepLines, QDeadlineTimer(mImport.stepMs))) {
        if (!progress && clock.elapsed() >= mImport.progressAfterMs) {
            progress = std::make_unique<WNDImportProgress>(fileName);
            progress->setParent(this, progress->windowFlags());
            // Nothing else may write to the library while the import holds it.
            progress->setWindowModality(Qt::ApplicationModal);
            progress->show();
        }
        if (progress)
            progress->SetProgress(reader.BytesRead(), reader.TotalBytes(), import.Inserted());
        QCoreApplication::processEvents(progress ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        if (closing)
            return ImportEnd::Closing;
        if (progress && progress->Cancelled())
            return ImportEnd::Cancelled;
    }
    return ImportEnd::Read;
}

bool WNDMain::WaitForLibrary(std::function<void()> work, const QString &what)
{
    return mWaitingWrites->WaitIfHeld(std::move(work), what);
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
    bool stopped = false;
    {
        BusyCursor busy;
        stopped = ReadEntryWatched(WNDLoadProgress::kExportingExpl(), [&](const std::function<bool()> &stop) {
            written = CSVExport::Write(*library, path, choice, query, &error, stop);
        });
    }
    mWaitingWrites->Release();
    // A stopped export has written nothing, as the user asked.
    if (!written && !stopped)
        Presenter::Tell(MainWindowTexts::kExportFailed(),
                        Localizable::Filled(MainWindowTexts::kExportFailedExpl(), {error}), Presenter::Icon::Stop,
                        this);
    return false;
}
