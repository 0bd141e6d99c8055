/*
 * Tests CSV import and export around the parser: the choices of columns, the window that maps
 * fields to columns, the export chooser and the file written. Each test gets its own TestBed with
 * a new library and one custom column. Import tests build a CSVParser and a list of choices, hand
 * both to ImportCSVWindow and inspect the resulting mapping; export tests turn checked rows into a
 * Choice and pass it to CSVExport::Write. Modal windows are driven by timers queued before the
 * blocking call. Messages and beeps are read from the recording presenter.
 */
#include "ExchangeFixture.h"
#include "FailingLibrary.h"
#include "RenderProbe.h"
#include "TestFiles.h"

#include "exchange/CSVExport.h"
#include "exchange/CSVImport.h"
#include "exchange/CSVParser.h"
#include "exchange/ImportCSVWindow.h"
#include "exchange/WNDExport.h"
#include "lists/MegaListPopup.h"
#include "lists/MegaListbox.h"
#include "prefs/Preferences.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <optional>

using namespace ExchangeFixture;

namespace {

// The choices of a new library: the columns with a heading, in table order.
const QStringList kLibraryHeadings{"Domain Name", "Registrar", "Registrar URL", "Owner", "Expiration Date",
                                   "Creation Date", "FTP Server", "FTP Login", "Hosting Company",
                                   "Hosting Company URL", "Hosting Package", "Notes", "Total Tags", "Incoming Links",
                                   "Page Rank", "Alexa Rank", "Blog Name", "Blog URL", "RSS URL", "Atom URL",
                                   "Blog Rank", "Links To Blog", "Feed Hits", "Feed Reach", "Feed Circulation",
                                   "Digg Count", "Blog Last Updated", "Name Servers", "IP"};

// A popup that answers with a preset option instead of waiting for the user.
class ScriptedPopup : public MegaListPopup {
public:
    // An index into the popup's actions. The preset -1, like an index past the end, makes PopUp
    // return null, as if the user had closed the popup without choosing.
    int choice = -1;

protected:
    QAction *PopUp() override { return choice >= 0 && choice < actions().size() ? actions().at(choice) : nullptr; }
};

QStringList column(const MegaListbox *list, int c)
{
    return list->GetColumnAsArray(c);
}

using TestFiles::ReadFile;

// The file `name` in `dir` holding `bytes`; answers its path.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    TestFiles::WriteFile(path, bytes);
    return path;
}

} // namespace

class TestCSVWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<TestBed> mBed;
    // The database column created for the heading "Account". CustomFieldCreate picks its name and
    // init stores it here, so tests compare against this member instead of a literal.
    QString mCustomColumn;

    // Reads the choices anew from the current library at each call. A failed read only warns and
    // answers whatever was filled in, so the comparison in the calling test is what fails.
    CSVImport::Choices choices()
    {
        CSVImport::Choices offered;
        if (!CSVImport::Choices::ForTable(*DBGlobals::MyDB, QStringLiteral("domains"), offered))
            qWarning("the choices could not be read");
        return offered;
    }

private slots:
    void init()
    {
        mBed = std::make_unique<TestBed>();
        QVERIFY(DBGlobals::MyDB->CustomFieldCreate(QStringLiteral("Account"), QString(), mCustomColumn));
    }
    void cleanup()
    {
        // The old bed must be gone before init builds the next. Assigning over a live one would
        // construct the new bed first, and the old one's destructor would then clear the library
        // and the main window instance that the new one had just set.
        mBed.reset();
    }

    // ---- The choices and the reader of an import ----

    void choices_areTheTablesHeadedColumns_betweenDoNotImportAndFTPPassword()
    {
        const CSVImport::Choices offered = choices();
        // Labels and Columns run in parallel, with "Do not Import" at index 0. The 29 library
        // headings take 1 to 29, Account is 30 and FTP Password is 31, which is also LastIndex.
        // Code that maps a row to a column relies on this order.
        QCOMPARE(offered.Labels, (QStringList{"Do not Import"} + kLibraryHeadings + QStringList{"Account", "FTP Password"}));
        QCOMPARE(offered.Columns.at(3), QString("registrarUrl"));
        QCOMPARE(offered.Columns.at(offered.LastIndex() - 1), mCustomColumn);
        QCOMPARE(offered.Columns.last(), QString("FTPPassword"));
        QCOMPARE(offered.LastIndex(), kLibraryHeadings.size() + 2);
    }

    void openReader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("tooLarge");
        QTest::addColumn<QString>("explanation");
        QTest::newRow("0-byte file") << QByteArray() << false
                                     << "The CSV file could not be opened or did not contain any data.";
        QTest::newRow("too large") << QByteArray("a,b\n") << true << "The CSV file is larger than 100 MB.";
    }

    void openReader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, tooLarge);
        QFETCH(QString, explanation);
        // The QFile serves as a handle by name and is never opened; resize works on the file
        // directly and grows it one byte past the limit.
        QFile file(writeFile(mBed->dir, QStringLiteral("in.csv"), bytes));
        if (tooLarge)
            QVERIFY(file.resize(CSVParser::kMaxFileBytes + 1));
        QVERIFY(!CSVImport::OpenReader(FolderItem(file.fileName())));
        // One beep and one message: a refusal is told once, and the caller simply gets no reader.
        // The explanation is compared by its beginning, since more text may follow it.
        QCOMPARE(mBed->presenter.beeps, 1);
        QCOMPARE(mBed->presenter.messages.size(), 1);
        QCOMPARE(mBed->presenter.messages.first().message, QString("Error importing CSV File "));
        QVERIFY2(mBed->presenter.messages.first().explanation.startsWith(explanation),
                 qPrintable(mBed->presenter.messages.first().explanation));
    }

    void openReader_withData_standsAtTheFirstLine()
    {
        const auto reader = CSVImport::OpenReader(FolderItem(writeFile(mBed->dir, QStringLiteral("in.csv"), "a,b\nc\n")));
        QVERIFY(reader);
        // The reader comes back standing at "a,b", so the caller must use that line before its
        // first MoveNext or lose it.
        QCOMPARE(reader->FieldCount(), 2);
        QVERIFY(mBed->presenter.messages.isEmpty());
    }

    // ---- The mapping window ----

    void mapping_presetsFollowTheTableColumns_upToTheLastChoice_data()
    {
        QTest::addColumn<int>("fields");
        QTest::addColumn<int>("rows");
        QTest::newRow("one field") << 1 << 1;
        QTest::newRow("three fields") << 3 << 3;
        // 34 fields meet 31 rows: the window shows no more rows than LastIndex, so the last three
        // fields cannot be mapped.
        QTest::newRow("more fields than choices") << kLibraryHeadings.size() + 5 << kLibraryHeadings.size() + 2;
    }

    void mapping_presetsFollowTheTableColumns_upToTheLastChoice()
    {
        QFETCH(int, fields);
        QFETCH(int, rows);
        QStringList line;
        // Builds v1,v2,... with as many values as the row asks for. The values play no part in the
        // presets, which go by position.
        for (int i = 1; i <= fields; ++i)
            line << QStringLiteral("v%1").arg(i);
        CSVParser reader = CSVParser::FromText(line.join(','));
        const CSVImport::Choices offered = choices();
        ImportCSVWindow window;
        window.FillMapping(&reader, offered);

        QCOMPARE(window.LBFieldMapping->ListCount(), rows);
        QCOMPARE(window.LBFieldMapping->Cell(0, 0), QString("field1"));
        QCOMPARE(window.LBFieldMapping->Cell(rows - 1, 0), QStringLiteral("field%1").arg(rows));
        QCOMPARE(window.LBFieldMapping->Cell(0, 1), QString("Domain Name"));
        // Row r is preset to label r + 1, because label 0 is "Do not Import". The 31st row would
        // thus land on FTP Password and is set to "Do not Import" instead: the password column is
        // offered in the options but never preset.
        if (rows == offered.LastIndex())
            QCOMPARE(window.LBFieldMapping->Cell(rows - 1, 1), QString("Do not Import"));
        else
            QCOMPARE(window.LBFieldMapping->Cell(rows - 1, 1), offered.Labels.at(rows));
        QVERIFY(!column(window.LBFieldMapping, 1).contains("FTP Password"));
        QCOMPARE(window.LBFieldMapping->ColumnOptions(1)->Options, offered.Labels);
    }

    void mapping_header_picksTheNamedColumns_andClearsTheOthers()
    {
        // Headings match without regard to case. "Expires On" is no known label, so its row loses
        // the preset "Registrar URL" and becomes "Do not Import". "ftp password" does select that
        // column, because here the file names it.
        CSVParser reader = CSVParser::FromText(QStringLiteral("domain name,OWNER,Expires On,ftp password\nx,y,z,w\n"));
        ImportCSVWindow window;
        window.FillMapping(&reader, choices());
        QCOMPARE(column(window.LBFieldMapping, 1),
                 (QStringList{"Domain Name", "Registrar", "Registrar URL", "Owner"}));

        // Changing the check box runs the window's handler at once, so the cells can be compared
        // without waiting for events.
        window.BtnUseFirstLine->setChecked(true);
        QCOMPARE(column(window.LBFieldMapping, 0), (QStringList{"domain name", "OWNER", "Expires On", "ftp password"}));
        QCOMPARE(column(window.LBFieldMapping, 1), (QStringList{"Domain Name", "Owner", "Do not Import", "FTP Password"}));

        // Unchecking relabels the rows and keeps what the header chose.
        window.BtnUseFirstLine->setChecked(false);
        QCOMPARE(column(window.LBFieldMapping, 0), (QStringList{"field1", "field2", "field3", "field4"}));
        QCOMPARE(column(window.LBFieldMapping, 1), (QStringList{"Domain Name", "Owner", "Do not Import", "FTP Password"}));
        // The window never moves the reader.
        QCOMPARE(reader.IdxField(1).Value, QString("domain name"));
    }

    void mapping_columnsComeFromTheChoices_neverFromTheCellText()
    {
        CSVParser reader = CSVParser::FromText(QStringLiteral("a,b,c,d,e\n"));
        ImportCSVWindow window;
        window.FillMapping(&reader, choices());
        // Cell text serves only to look up a choice, ignoring case. The mapping then carries the
        // label and column from the choices, so "registrar url" yields "Registrar URL" and
        // registrarUrl.
        window.LBFieldMapping->SetCell(0, 1, QStringLiteral("registrar url"));
        window.LBFieldMapping->SetCell(1, 1, QStringLiteral("Do Not Import"));
        // Text that matches no choice counts as not imported, so what stands in a cell can never
        // reach a statement as a column name. The fourth row is left alone and keeps its preset,
        // Owner.
        window.LBFieldMapping->SetCell(2, 1, QStringLiteral("Owner; DROP TABLE domains"));
        window.LBFieldMapping->SetCell(4, 1, QStringLiteral("Account"));
        window.BtnOK->click();

        const CSVImport::Mapping mapping = window.Mapping();
        QVERIFY(mapping.Import);
        QVERIFY(!mapping.FirstLineIsHeader);
        // Of five rows, the second declines and the third matches nothing. The remaining three
        // keep their original field names, field1, field4 and field5, so gaps do not shift later
        // fields.
        QCOMPARE(mapping.Fields.size(), 3);
        QCOMPARE(mapping.Fields.at(0).FieldName, QString("field1"));
        QCOMPARE(mapping.Fields.at(0).Label, QString("Registrar URL"));
        QCOMPARE(mapping.Fields.at(0).Column, QString("registrarUrl"));
        QCOMPARE(mapping.Fields.at(1).FieldName, QString("field4"));
        QCOMPARE(mapping.Fields.at(1).Column, QString("Owner"));
        QCOMPARE(mapping.Fields.at(2).Column, mCustomColumn);
        QVERIFY(!mapping.ForField(QStringLiteral("field2")));
        QVERIFY(!mapping.ForField(QStringLiteral("field3")));
    }

    void mapping_popupChoiceBecomesTheFieldsColumn()
    {
        CSVParser reader = CSVParser::FromText(QStringLiteral("a,b\n"));
        ImportCSVWindow window;
        window.FillMapping(&reader, choices());
        ScriptedPopup popup;
        // The list asks this popup instead of opening its own, so the click below returns at once
        // rather than waiting for a user.
        window.LBFieldMapping->ActivePopupMenu = &popup;
        window.resize(ImportCSVWindow::kSize);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // A choice's index doubles as the position of its action in the popup, so the list must
        // fill the popup in the order of the choices.
        popup.choice = choices().IndexOf(QStringLiteral("FTP Password"));
        // The window has to be exposed before this, since the cell's rectangle comes from the
        // finished layout.
        const QRect cell = window.LBFieldMapping->visualItemRect(window.LBFieldMapping->item(1, 1));
        QTest::mouseClick(window.LBFieldMapping->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(window.LBFieldMapping->Cell(1, 1), QString("FTP Password"));
        window.BtnOK->click();
        QCOMPARE(window.Mapping().ForField(QStringLiteral("field2"))->Column, QString("FTPPassword"));
        QVERIFY(!window.isVisible());
    }

    void askMapping_import_withHeader_movesTheReaderPastIt()
    {
        CSVParser reader = CSVParser::FromText(QStringLiteral("Domain Name,Notes\nexample.com,first\n"));
        // AskMapping blocks until the window closes. A timer of zero queued beforehand fires
        // inside the window's own event loop, where the window is the active modal widget.
        QTimer::singleShot(0, this, [] {
            auto *window = qobject_cast<ImportCSVWindow *>(QApplication::activeModalWidget());
            QVERIFY(window);
            QCOMPARE(window->windowModality(), Qt::WindowModal);
            window->BtnUseFirstLine->setChecked(true);
            // Return reaches the window's default button only through key handling, so the window
            // is activated first and the test waits for that.
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
            QTest::keyClick(window, Qt::Key_Return);
        });
        const CSVImport::Mapping mapping = ImportCSVWindow::AskMapping(reader, choices(), &mBed->main.window);
        QVERIFY(mapping.Import);
        QVERIFY(mapping.FirstLineIsHeader);
        QCOMPARE(mapping.ForField(QStringLiteral("field2"))->Column, QString("Notes"));
        // With the header box checked, AskMapping itself steps over the heading line. An importer
        // starts with the current line and must not skip another.
        QCOMPARE(reader.IdxField(1).Value, QString("example.com"));
        // Retried because the window may be destroyed only on a later pass of the event loop.
        QTRY_VERIFY(!findChildWindow());
    }

    void askMapping_cancel_importsNothing_andLeavesTheReader()
    {
        CSVParser reader = CSVParser::FromText(QStringLiteral("Domain Name\nexample.com\n"));
        QTimer::singleShot(0, this, [] {
            auto *window = qobject_cast<ImportCSVWindow *>(QApplication::activeModalWidget());
            QVERIFY(window);
            // The header box is checked before cancelling to show that it has no effect then: the
            // reader still stands at "Domain Name".
            window->BtnUseFirstLine->setChecked(true);
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
            QTest::keyClick(window, Qt::Key_Escape);
        });
        const CSVImport::Mapping mapping = ImportCSVWindow::AskMapping(reader, choices(), &mBed->main.window);
        QVERIFY(!mapping.Import);
        QCOMPARE(reader.IdxField(1).Value, QString("Domain Name"));
    }

    void askMapping_windowClosedOtherwise_isCancel()
    {
        CSVParser reader = CSVParser::FromText(QStringLiteral("a\n"));
        // Closing the window without a button must end the blocking call and leave Import false.
        QTimer::singleShot(0, this, [] { QApplication::activeModalWidget()->close(); });
        QVERIFY(!ImportCSVWindow::AskMapping(reader, choices(), &mBed->main.window).Import);
    }

    // ---- The export chooser ----

    void export_offersTheHeadedColumns_firstSixChecked()
    {
        WNDExport chooser;
        // The chooser lists the headed columns and the custom one. Unlike the import choices it
        // has no "Do not Import" and no FTP Password, so a password cannot be picked for export
        // here.
        QCOMPARE(column(chooser.LstColumns, 0), kLibraryHeadings + QStringList{"Account"});
        // The cell's tag holds the database column, since a heading does not reveal its spelling:
        // "Hosting Company URL" belongs to HostingcompanyURL.
        QCOMPARE(chooser.LstColumns->CellTag(2, 0).toString(), QString("registrarUrl"));
        QCOMPARE(chooser.LstColumns->CellTag(9, 0).toString(), QString("HostingcompanyURL"));
        QCOMPARE(chooser.LstColumns->CellTag(chooser.LstColumns->LastIndex(), 0).toString(), mCustomColumn);
        QCOMPARE(chooser.LstColumns->GetNumberOfCheckedRows(0), WNDExport::kCheckedAtStart);
        QVERIFY(!chooser.CheckBox1->isChecked());

        chooser.btnExport->click();
        const CSVExport::Choice choice = chooser.Choice();
        QVERIFY(choice.Export);
        // The first six rows are checked at the start, so exporting without touching the list
        // takes Domain Name to Creation Date. Headings and Columns have to stay in step, entry for
        // entry.
        QCOMPARE(choice.Headings, kLibraryHeadings.mid(0, 6));
        QCOMPARE(choice.Columns,
                 (QStringList{"domainName", "registrar", "registrarUrl", "Owner", "Expiring", "Created"}));
        QVERIFY(!chooser.isVisible());
    }

    // While another program holds the library, neither list of columns passes for an empty one:
    // the library says why, the export's chooser does not open and nothing is chosen.
    void columns_thatCannotBeRead_areNoList()
    {
        bool chooserShown = false;
        // Should the chooser open after all, this presses Cancel, so the test fails instead of
        // hanging. As a local object the timer dies with the test, and an unused click cannot
        // reach a window of a later one.
        QTimer answer;
        answer.setSingleShot(true);
        connect(&answer, &QTimer::timeout, this, [&chooserShown] {
            if (auto *chooser = qobject_cast<WNDExport *>(QApplication::activeModalWidget())) {
                chooserShown = true;
                chooser->btnCancel->click();
            }
        });
        CSVExport::Choice choice;
        CSVImport::Choices offered;
        bool choicesRead = true;
        {
            // The writer holds the library until the end of this block, covering both reads. The
            // results are checked after it has let go.
            FailingLibrary::OtherWriter writer(*DBGlobals::MyDB);
            choicesRead = CSVImport::Choices::ForTable(*DBGlobals::MyDB, QStringLiteral("domains"), offered);
            answer.start(0);
            choice = WNDExport::ChooseColumns(&mBed->main.window);
        }
        QVERIFY(!choicesRead);
        QVERIFY(offered.Labels.isEmpty());
        QVERIFY(!chooserShown);
        QVERIFY(!choice.Export);
        // One message for the import's choices and one for the export's columns. The false answer
        // and the empty labels let a caller stop instead of showing an empty list.
        QCOMPARE(mBed->presenter.messages.size(), 2);
        for (const Presenter::Message &message : std::as_const(mBed->presenter.messages))
            QCOMPARE(message.message, QString("The library could not be read: another program is using it."));
    }

    void export_cancel_choosesNothing()
    {
        WNDExport chooser;
        chooser.btnCancel->click();
        QCOMPARE(chooser.ButtonPressed, QString("Cancel"));
        QVERIFY(!chooser.Choice().Export);
        // Six rows are still checked in the list, yet a cancelled choice carries no columns.
        QVERIFY(chooser.Choice().Columns.isEmpty());
    }

    void export_selectAll_checksAndClearsEveryRow()
    {
        WNDExport chooser;
        chooser.CheckBox1->setChecked(true);
        QCOMPARE(chooser.LstColumns->GetNumberOfCheckedRows(0), chooser.LstColumns->ListCount());
        chooser.CheckBox1->setChecked(false);
        QCOMPARE(chooser.LstColumns->GetNumberOfCheckedRows(0), 0);
        // Exporting with nothing checked is accepted by the window. Write is the one to refuse
        // such a choice, as the row "no column chosen" further down shows.
        chooser.btnExport->click();
        QVERIFY(chooser.Choice().Export);
        QVERIFY(chooser.Choice().Columns.isEmpty());
    }

    void export_doubleClick_togglesTheSelectedRow()
    {
        WNDExport chooser;
        // -1 stands for no selected row and must leave the six checks alone. Row 7 starts
        // unchecked and gains its check; row 0 starts checked and loses it.
        chooser.LstColumns_DoubleClick(-1);
        QCOMPARE(chooser.LstColumns->GetNumberOfCheckedRows(0), 6);
        chooser.LstColumns_DoubleClick(7);
        QVERIFY(chooser.LstColumns->CellCheck(7, 0));
        chooser.LstColumns_DoubleClick(0);
        QVERIFY(!chooser.LstColumns->CellCheck(0, 0));
    }

    void chooseColumns_returnsTheCheckedRowsInListOrder()
    {
        QTimer::singleShot(0, this, [] {
            auto *chooser = qobject_cast<WNDExport *>(QApplication::activeModalWidget());
            QVERIFY(chooser);
            // Owner dragged to the top of the list.
            MegaListbox *list = chooser->LstColumns;
            // The drag is imitated by removing the row and inserting it at the top. The tag and
            // the check are set again on the new row: the column name comes from the tag, and an
            // unchecked row would not be exported.
            const QString owner = list->Cell(3, 0);
            const QVariant tag = list->CellTag(3, 0);
            list->RemoveRow(3);
            list->InsertRow(0, owner);
            list->SetCellTag(0, 0, tag);
            list->SetCellCheck(0, 0, true);
            chooser->btnExport->click();
        });
        const CSVExport::Choice choice = WNDExport::ChooseColumns(&mBed->main.window);
        QVERIFY(choice.Export);
        // Owner comes first because the choice follows the rows as they stand, not the order of
        // the table.
        QCOMPARE(choice.Columns, (QStringList{"Owner", "domainName", "registrar", "registrarUrl", "Expiring", "Created"}));
    }

    // ---- The written file ----

    void write_quotesEveryValue_andReadsBackWhole()
    {
        // The values cover what quoting must survive: quotes, a comma, both kinds of line break, a
        // NULL and an empty string. NULL and empty are both written as two quotes, so the file
        // does not tell them apart.
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName, Owner, Notes, %1) VALUES "
                               "(1, 'http://example.com', 'Ann \"The Owner\", Ltd', 'first line\nsecond\r\nthird', 'a,b'), "
                               "(2, 'http://other.org', NULL, '', 'x')")
                    .arg(mCustomColumn));
        CSVExport::Choice choice;
        choice.Export = true;
        // A heading is quoted only if it needs it: Domain Name stays bare, while Account, "main"
        // gets outer quotes with its own ones doubled. Values are quoted in each case.
        choice.Headings = QStringList{"Domain Name", "Owner", "Notes", "Account, \"main\""};
        choice.Columns = QStringList{"domainName", "Owner", "Notes", mCustomColumn};
        const QString path = mBed->dir.filePath(QStringLiteral("out.csv"));
        QString error;
        QVERIFY2(CSVExport::Write(*DBGlobals::MyDB, path, choice, QStringLiteral("SELECT * FROM Domains"), &error),
                 qPrintable(error));

        QCOMPARE(
            ReadFile(path),
            QByteArray("Domain Name,Owner,Notes,\"Account, \"\"main\"\"\"\n"
                       "\"http://example.com\",\"Ann \"\"The Owner\"\", Ltd\",\"first line\nsecond\r\nthird\",\"a,b\"\n"
                       "\"http://other.org\",\"\",\"\",\"x\"\n"));
        CSVParser reader{FolderItem(path)};
        // Steps over the heading line; the checks below then show that the parser undoes what
        // Write did, line breaks included.
        reader.MoveNext();
        QCOMPARE(reader.FieldCount(), 4);
        QCOMPARE(reader.IdxField(2).Value, QString("Ann \"The Owner\", Ltd"));
        QCOMPARE(reader.IdxField(3).Value, QString("first line\nsecond\r\nthird"));
        QCOMPARE(reader.IdxField(4).Value, QString("a,b"));
    }

    // A read of the library that fails, at once or after some rows, exports nothing: the file
    // chosen keeps every byte it had, and the caller learns why, to tell the user in one message.
    void write_whenTheLibraryCannotBeRead_leavesTheFileAsItWas_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("entryQuery");
        QTest::addColumn<QString>("headline");
        const QString library = QStringLiteral("SELECT * FROM Domains");
        QTest::newRow("another program holds the library")
            << "other writer" << library << "The library could not be read: another program is using it.";
        QTest::newRow("rows fail after five")
            << "unreadable rows" << library << "The library could not be read: the disk could not be read or written.";
        // RETURNING makes a statement that deletes look like one that yields rows, so having a
        // result is not enough to accept a query as a read.
        QTest::newRow("stored query that changes")
            << "" << "DELETE FROM domains RETURNING *" << "The library could not be read: the query does more than read.";
        QTest::newRow("stored query of two statements")
            << "" << "SELECT * FROM Domains; DELETE FROM domains" << "The library could not be read.";
    }
    void write_whenTheLibraryCannotBeRead_leavesTheFileAsItWas()
    {
        QFETCH(QString, fault);
        QFETCH(QString, entryQuery);
        QFETCH(QString, headline);
        // The recursive query counts from 1 to 200 and adds the names d001 to d200. The rows are
        // committed here, before a fault is set up, so they are the state that must still be there
        // at the end.
        execute(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 200) "
                               "INSERT INTO domains (domainName) SELECT printf('http://d%03d.example', x) FROM n"));
        // The existing file has 151 lines of its own, so even a partly overwritten one would
        // differ.
        QByteArray before = "Domain Name\n";
        for (int line = 1; line <= 150; ++line)
            before += "\"http://kept" + QByteArray::number(line) + ".example\"\n";
        const QString path = writeFile(mBed->dir, QStringLiteral("Domains.csv"), before);

        // At most one fault is set up, and it lasts until its reset. Both are lifted before the
        // checks, because the final count reads the same library file.
        std::optional<FailingLibrary::OtherWriter> writer;
        std::optional<FailingLibrary::UnreadableRows> unreadable;
        if (fault == "other writer")
            writer.emplace(*DBGlobals::MyDB);
        else if (fault == "unreadable rows")
            unreadable.emplace(*DBGlobals::MyDB, "domains", 5);
        CSVExport::Choice choice{true, {"Domain Name"}, {"domainName"}};
        QString error;
        QVERIFY(!CSVExport::Write(*DBGlobals::MyDB, path, choice, entryQuery, &error));
        writer.reset();
        unreadable.reset();

        QCOMPARE(ReadFile(path), before);
        // Hidden files are listed too, so a temporary file left beside the target would show up.
        // The library's own file does not have "Domains" in its name and drops out of the filter.
        QCOMPARE(QDir(mBed->dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("Domains")),
                 QStringList{"Domains.csv"});
        // The headline is followed by two CRs and then the details, so a caller can split the text
        // there.
        QVERIFY2(error.startsWith(headline + QStringLiteral("\r\r")), qPrintable(error));
        // The caller tells it: the library has shown nothing of its own.
        QVERIFY2(mBed->presenter.messages.isEmpty(), qPrintable(mBed->presenter.messages.value(0).message));
        // The queries containing DELETE were refused without removing a row.
        QCOMPARE(mBed->rows(QStringLiteral("SELECT count(*) FROM domains")), QStringList{"200"});
    }

    void write_failures_leaveNoFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("no column chosen") << "out.csv" << QStringList{};
        QTest::newRow("folder missing") << "missing/out.csv" << QStringList{"domainName"};
    }

    void write_failures_leaveNoFile()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, columns);
        // The same list serves as headings and columns, so in the first row both are empty.
        CSVExport::Choice choice{true, columns, columns};
        QString error;
        QVERIFY(!CSVExport::Write(*DBGlobals::MyDB, mBed->dir.filePath(path), choice, QStringLiteral("SELECT * FROM Domains"), &error));
        QVERIFY(!error.isEmpty());
        // A refused export must not leave an empty file behind, even where the folder itself is
        // there.
        QVERIFY(!QFile::exists(mBed->dir.filePath(path)));
    }

    void query_namesEachColumn_inPlaceOfTheFirstStar()
    {
        // Only the first star gives way to the column list; the one in the LIKE pattern stays.
        // Plain names go in bare, while odd"name is quoted with its quote doubled, so it remains a
        // single identifier.
        QCOMPARE(CSVExport::Query(QStringLiteral("SELECT * FROM Domains WHERE notes LIKE '*'"),
                                  {"domainName", "Owner", "odd\"name"}),
                 QString("SELECT domainName,Owner,\"odd\"\"name\" FROM Domains WHERE notes LIKE '*'"));
    }

    // The two columns fill the list at any size, so the option arrows at the right stay in view.
    void mappingWindow_columnsFillTheList_atAnySize()
    {
        CSVParser reader = CSVParser::FromText(QStringLiteral("Domain Name,Registrar,Expires,Notes\n"));
        ImportCSVWindow mapping;
        mapping.FillMapping(&reader, choices());
        mapping.BtnUseFirstLine->setChecked(true);
        mapping.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mapping));
        for (const QSize size : {ImportCSVWindow::kSize, QSize(560, 480)}) {
            mapping.resize(size);
            // The list keeps 20 pixels at each side, 58 above and 50 below: at 560 by 480 it
            // measures 520 by 372. The check is retried because the layout follows the resize
            // through later events.
            QTRY_COMPARE(mapping.LBFieldMapping->geometry(), QRect(20, 58, size.width() - 40, size.height() - 108));
            MegaListbox *list = mapping.LBFieldMapping;
            QTRY_COMPARE(list->ColumnWidthActual(0) + list->ColumnWidthActual(1), list->viewport()->width());
            // An odd width cannot be halved evenly, so a difference of up to two pixels is
            // allowed.
            QVERIFY(qAbs(list->ColumnWidthActual(0) - list->ColumnWidthActual(1)) <= 2);
            // QRect's bottom right lies at left + width - 1, so a margin of 20 pixels shows up as
            // 21.
            QCOMPARE(mapping.BtnOK->geometry().bottomRight(), QPoint(size.width() - 21, size.height() - 21));
            RenderProbe::Render(mapping, QStringLiteral("ImportCSVWindow-%1").arg(size.width()));
        }
    }

    void exportWindow_render()
    {
        WNDExport chooser;
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        // The one column takes the full width of the viewport, so long headings get all the room
        // there is.
        QCOMPARE(chooser.LstColumns->ColumnWidthActual(0), chooser.LstColumns->viewport()->width());
        RenderProbe::Render(chooser, QStringLiteral("WNDExport"));
    }

private:
    // Hidden windows are among the top-level widgets too, so null means that no mapping window or
    // chooser exists, not merely that none is visible.
    static QWidget *findChildWindow()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (qobject_cast<ImportCSVWindow *>(widget) || qobject_cast<WNDExport *>(widget))
                return widget;
        return nullptr;
    }
};

// Unlike the parser's tests these create widgets, so they need a full QApplication and a platform
// that can show windows.
QTEST_MAIN(TestCSVWindows)
#include "TestCSVWindows.moc"
