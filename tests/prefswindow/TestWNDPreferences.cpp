// The Preferences window against a library of its own and a preferences file written for each
// test: what it shows when it opens, what it stores when it closes, the column list's ticks and
// drag rules, the custom-field editor's changes in the library file, and the plain rules behind
// them.

#include "prefswindow/WNDPreferences.h"

#include "../database/LibraryFixture.h"
#include "../domaininfo/DomainInfoFixture.h"
#include "FailingLibrary.h"
#include "FakePresenter.h"
#include "TestHome.h"
#include "app/MGlobals.h"
#include "app/MainWindowAccess.h"
#include "domaininfo/FWListbox.h"
#include "lists/MegaListbox.h"
#include "prefs/Preferences.h"
#include "prefs/TransportableArray.h"
#include "prefs/TransportableString.h"
#include "prefswindow/ColumnChooser.h"
#include "prefswindow/AddRemoveButtons.h"
#include "prefswindow/CustomFieldNames.h"
#include "prefswindow/TBPrefs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDomDocument>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QtTest>

namespace {

// These have to be the complete default set. columns_noneTickedStoresAnEmptyList clicks the box of
// each heading here and then expects no tick left, so a default column absent from this list would
// keep its tick and fail that test.
const QStringList kDefaultHeadings = {"Domain Name",    "Creation Date",  "Expiration Date", "Page Rank",
                                      "Alexa Rank",     "Incoming Links", "Total Tags"};

// The main window as the Preferences window sees it: the shown columns it answers, and the calls
// it receives, in order.
class FakeMain : public MainWindowAccess {
public:
    // Holds database names joined by commas, such as "Expiring,domainName". Empty stands for "no
    // answer", on which the window ticks the default columns. A test sets it before openWindow(),
    // because the ticks are taken from it as the window opens.
    QString shownColumns;
    // Any row but -1 would do as a start. It lets the close test tell the selection being dropped
    // from the same row being selected again.
    int selectedRow = 3;
    QStringList calls;

    // No real window stands behind the fake, so both accessors answer null, and whatever the
    // Preferences window does with the main window has to work without a widget.
    QWidget *Window() override { return nullptr; }
    QWidget *Displayer() override { return nullptr; }
    QString GetColumnHeaders() override { return shownColumns; }
    void UpdateListHeaders(bool applyWidths) override
    {
        // Calls are kept as text with their argument, so one comparison of the whole list checks
        // which calls came, with what values and in which order.
        calls << QStringLiteral("UpdateListHeaders(%1)").arg(applyWidths ? "true" : "false");
    }
    int LibraryListIndex() override { return selectedRow; }
    void SetLibraryListIndex(int row) override
    {
        // The row is stored as well as logged, so LibraryListIndex() answers the last row set. A
        // caller that sets -1 and wants the old row back must therefore have read it beforehand;
        // otherwise it would get -1.
        calls << QStringLiteral("SetLibraryListIndex(%1)").arg(row);
        selectedRow = row;
    }
};

// Reaches the list's own handling of a dropped row, which a drag inside the list ends in.
struct ListDrop : MegaListbox {
    // True when the drop was refused.
    static bool At(MegaListbox &list, int newPosition) { return (list.*&ListDrop::HandleRowReorder)(newPosition); }
};

// Builds one entry of the preferences file, for example
// <item><key>Alarm_Type</key><integer>2</integer></item>. The element name is the value's type.
// The text goes in unescaped, so markup characters must be passed as entities: "key&lt;1&gt;" is
// read back as key<1>.
QString item(const QString &key, const QString &element, const QString &text)
{
    return QStringLiteral("<item><key>%1</key><%2>%3</%2></item>").arg(key, element, text);
}

// A list's cells of column 0, top to bottom.
QStringList rowTexts(const MegaListbox &list)
{
    return list.GetColumnAsArray(0);
}

// Collects headings in row order, not in the order they were ticked or are shown. That is why
// "Expiring,domainName" is expected back as "Domain Name", "Expiration Date".
QStringList tickedTexts(const MegaListbox &list)
{
    QStringList ticked;
    for (int row = 0; row < list.ListCount(); ++row)
        if (list.CellCheck(row, 0))
            ticked << list.Cell(row, 0);
    return ticked;
}

// The point is in viewport coordinates and follows scrolling, so the row must be in view for a
// click to reach it. The default x of 60 lies on the text, to the right of the tick box;
// clickBox() passes 8 to land on the box.
QPoint rowCentre(const MegaListbox &list, int row, int x = 60)
{
    return QPoint(x, list.rowViewportPosition(row) + list.GetRowHeight() / 2);
}

// Clicks the box of the row with this text, scrolling it into view first.
void clickBox(MegaListbox &list, const QString &text)
{
    // The row is looked up by its text because a row's number depends on the list's current order
    // and on the custom fields present.
    const int row = list.IndexOf(text, 0, 0);
    // A failed check in a helper marks the test as failed but returns from the helper only, so the
    // calling test still runs on to its own checks.
    QVERIFY2(row >= 0, qPrintable(text));
    list.scrollTo(list.model()->index(row, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rowCentre(list, row, 8));
}

// The "Columns" setting as the main window's View > Columns leaves it.
void storeColumns(const QStringList &headings)
{
    // The setting holds headings ("Registrar"), while GetColumnHeaders() answers database names
    // ("registrar"). A test that imitates the main window has to supply both forms of the same
    // columns.
    auto columns = std::make_shared<TransportableArray>();
    for (const QString &heading : headings)
        columns->Append(std::make_shared<TransportableString>(heading));
    Preferences::instance().SetObjectValue(QStringLiteral("Columns"), columns);
}

// Gives the text storedItems() returns for an array of strings, so the two can be compared
// directly: {"Domain Name", "Owner"} becomes "array:string:Domain Name|string:Owner", and an empty
// list becomes "array:".
QString storedForm(const QStringList &headings)
{
    QStringList items;
    for (const QString &heading : headings)
        items << QStringLiteral("string:") + heading;
    return QStringLiteral("array:") + items.join(QLatin1Char('|'));
}

} // namespace

// Each test runs on a fresh home directory, library directory and presenter. The preferences
// store, the Preferences window, the open library, the column tables and the main-window pointer
// are global and outlive a test, so init() sets them up again and cleanup() takes them down in a
// fixed order.
class TestWNDPreferences : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHome> mHome;
    // Holds the library file while the library is open, so it may be deleted only after the
    // library has been closed, as cleanup() does.
    std::unique_ptr<QTemporaryDir> mDir;
    // Records each message put to the user in messages and hands out the answers queued in
    // buttonAnswers, so a test can check the wording and choose the reply without a dialog.
    std::unique_ptr<FakePresenter> mPresenter;
    // A plain member and not rebuilt for each test: MainWindowAccess gets its address, so it has
    // to live longer than the registration. init() resets its fields instead.
    FakeMain mMain;

    // Asks the current TestHome at each call, so it can be used only between init() and cleanup(),
    // while mHome is set.
    QString preferencesPath() const { return mHome->configHome() + QStringLiteral("/com.velkweb.sitemarq.xml"); }
    QString libraryPath() const { return mDir->filePath(DomainInfoFixture::kFile); }

    // The store starts from a file holding exactly these items.
    void writePreferences(const QString &items)
    {
        // Truncating drops what an earlier call wrote. init() has already written an empty
        // dictionary, and a test that calls this again replaces it completely.
        QFile file(preferencesPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><TransportableItem><dictionary>");
        file.write(items.toUtf8());
        file.write("</dictionary></TransportableItem>");
        // Closing flushes the buffered text to disk. Load() opens the file by itself and could
        // otherwise find only part of it.
        file.close();
        // The store is one object for the whole run, so writing the file alone would not change
        // what the window reads from it.
        Preferences::instance().Load();
    }

    // Every item of the saved file: key -> "element:text", an array's entries joined by "|".
    QMap<QString, QString> storedItems() const
    {
        // Reads the file on disk and not the Preferences object, so a match proves that the value
        // was saved and not merely set in memory.
        QFile file(preferencesPath());
        QMap<QString, QString> items;
        QDomDocument document;
        // A file that is absent or is not well-formed XML gives an empty map, so a test that
        // expects certain values then fails on its comparison instead of stopping here.
        if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
            return items;
        const QDomNodeList entries = document.elementsByTagName(QStringLiteral("item"));
        for (int i = 0; i < entries.size(); ++i) {
            // An item's first child is its key and the second its value. The value's tag name is
            // the stored type and becomes the prefix, so a number saved as a string, "string:2",
            // does not pass for "integer:2".
            const QDomElement value = entries.at(i).firstChildElement().nextSiblingElement();
            QString text = value.text();
            if (value.tagName() == QLatin1String("array")) {
                QStringList values;
                // Each entry keeps its own tag, since an array can mix types. Two strings give
                // "string:A|string:B", and an array without entries gives an empty text.
                for (QDomElement e = value.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
                    values << e.tagName() + QLatin1Char(':') + e.text();
                text = values.join(QLatin1Char('|'));
            }
            // Should a key occur twice, the later item replaces the earlier one in the map.
            items.insert(entries.at(i).firstChildElement().text(), value.tagName() + QLatin1Char(':') + text);
        }
        return items;
    }

    // instance() makes the window but leaves it hidden; showing it for the first time is what
    // fills the controls. Preferences, shown columns and library changes that a test depends on
    // must therefore be in place before this call.
    WNDPreferences *openWindow()
    {
        WNDPreferences *window = WNDPreferences::instance();
        window->show();
        return window;
    }

    // Closing stores the settings, but the window object goes away only once the event loop has
    // run, hence the wait. After this call the passed pointer and every control taken from it are
    // dead; a test that goes on has to call openWindow() again.
    void closeWindow(WNDPreferences *window)
    {
        QVERIFY(window->close());
        QTRY_VERIFY(!WNDPreferences::Current());
    }

    // Each result row comes back as one string with its columns joined by "|", such as
    // "Account|0". A cleared first column leaves "|y".
    QStringList libraryRows(const QString &sql) const { return LibraryFixture::rows(libraryPath(), sql); }

    // Lists the custom-field columns really present in the domains table, each as name and type,
    // for example "ckcustomfield0|varchar". It complements a look at the customFields table, which
    // only describes them.
    QStringList domainsColumns() const
    {
        QStringList names;
        for (const QString &row : libraryRows(QStringLiteral("SELECT name, type FROM pragma_table_info('domains')")))
            if (row.startsWith(QLatin1String("ckcustomfield")))
                names << row;
        return names;
    }

    // Double-clicks the row, types the text into its editor and ends the edit with Return.
    void renameRow(WNDPreferences *window, int row, const QString &text)
    {
        // The Custom Fields page has to be in front before this helper is used, since it works
        // with real mouse and key events. The row number is the one in the editor's list, not in
        // the column list.
        MegaListbox *list = window->LSTCustomFields();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowCentre(*list, row));
        // The line editor is a child of the viewport only while a cell is being edited, so finding
        // one also proves that the double-click started an edit.
        auto *editor = list->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        // With the old heading selected, the typed text replaces it instead of being added to it.
        editor->selectAll();
        // Typing an empty string sends no key at all and would leave the old heading in place, so
        // the selected text is deleted with Backspace instead.
        if (text.isEmpty())
            QTest::keyClick(editor, Qt::Key_Backspace);
        else
            QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The finished editor disappears later, through the event loop. Without this wait a second
        // rename in the same test could find the old editor and type into it.
        QTRY_VERIFY(!list->viewport()->findChild<QLineEdit *>());
    }

    // Add and Remove share one control of 45 by 20 pixels. An x of 10 falls on the Add half, an x
    // of 33 on the Remove half.
    void clickAdd(WNDPreferences *window) { QTest::mouseClick(window->ARCustomField(), Qt::LeftButton, {}, QPoint(10, 10)); }
    // Needs a selected row, because Remove is enabled by the selection. The click also raises the
    // confirmation question, so a removal that is carried out leaves at least one message in the
    // presenter.
    void clickRemove(WNDPreferences *window)
    {
        QTest::mouseClick(window->ARCustomField(), Qt::LeftButton, {}, QPoint(33, 10));
    }
    // Selects by mouse and not through SetListIndex(), so the selection takes the same path as a
    // user's and enables the Remove button along the way.
    void selectField(WNDPreferences *window, int row)
    {
        MegaListbox *list = window->LSTCustomFields();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(*list, row));
    }

private slots:
    // The order matters: preferencesPath() comes from mHome, and the library is opened inside
    // mDir, so both must exist before they are used. No window is made here, which leaves each
    // test free to change the starting state first.
    void init()
    {
        mHome = std::make_unique<TestHome>();
        mDir = std::make_unique<QTemporaryDir>(LibraryFixture::scratchTemplate());
        mPresenter = std::make_unique<FakePresenter>();
        // An empty text writes a dictionary without items, so every setting starts out absent and
        // the window shows its defaults.
        writePreferences({});
        // Fields "Account" (ckcustomfield0) and "Renewal" (ckcustomfield1), and "Retired", removed.
        DomainInfoFixture::openLibrary(*mDir);
        QString column;
        // The created and then removed field leaves an inactive row and the column ckcustomfield2
        // in the file. The add tests rely on that row being taken over, and one rename test on its
        // heading "Retired" still being refused.
        QVERIFY(DBGlobals::MyDB->CustomFieldCreate(QStringLiteral("Retired"), QString(), column));
        QVERIFY(DBGlobals::MyDB->CustomFieldRemove(QStringLiteral("Retired")));
        // mMain is shared by all tests, so columns, row and recorded calls left by the one before
        // have to go.
        mMain.shownColumns.clear();
        mMain.selectedRow = 3;
        mMain.calls.clear();
        MainWindowAccess::setInstance(&mMain);
    }

    // Runs after a failed test too, so the window may still be open or may already be gone;
    // deleting a null pointer does nothing. The window goes first, while the main window and the
    // library it works with are still there.
    void cleanup()
    {
        delete WNDPreferences::Current();
        MainWindowAccess::setInstance(nullptr);
        DomainInfoFixture::closeLibrary();
        // The flag is global. Left true by the test that opens the Domain Info window, it would
        // tell the next test that such a window is showing.
        MGlobals::DomainInfoVisible = false;
        mPresenter.reset();
        // Comes after closeLibrary(), so the directory is not deleted from under an open database
        // file.
        mDir.reset();
        mHome.reset();
    }

    // ---- The window ------------------------------------------------------------------------------

    void layout_everyControlAtItsPlaceInAFixedWindow_data()
    {
        // Controls are found by object name. A frame is relative to the control's parent, so the y
        // values start again on each page: StaticText2 at 11 and StaticText7 at 7 are both the top
        // note of their own page.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("frame");
        QTest::newRow("page panel") << "PagePanel1" << QRect(0, 0, 392, 223);
        QTest::newRow("column list") << "LSTColumns" << QRect(20, 17, 352, 114);
        QTest::newRow("domain name only") << "chkDomainNameOnly" << QRect(20, 137, 260, 20);
        QTest::newRow("keychain") << "chkStoreInKeychain" << QRect(20, 162, 260, 20);
        QTest::newRow("update on open") << "chkUpdateOnOpen" << QRect(20, 190, 260, 20);
        QTest::newRow("iCal note") << "StaticText2" << QRect(20, 11, 352, 35);
        QTest::newRow("calendar label") << "lblCalendar" << QRect(20, 55, 69, 20);
        QTest::newRow("calendar") << "txtCalendar" << QRect(92, 55, 280, 22);
        QTest::newRow("alarm") << "popAlarm" << QRect(20, 89, 352, 23);
        QTest::newRow("custom fields note") << "StaticText7" << QRect(20, 7, 352, 35);
        QTest::newRow("custom fields") << "LSTCustomFields" << QRect(20, 46, 352, 124);
        QTest::newRow("add and remove, at its own size") << "ARCustomField" << QRect(311, 182, 45, 20);
    }
    void layout_everyControlAtItsPlaceInAFixedWindow()
    {
        QFETCH(QString, name);
        WNDPreferences *window = openWindow();
        // The search covers the pages of the stack that are not in front as well, so one freshly
        // opened window serves every row of the table.
        auto *control = window->findChild<QWidget *>(name);
        QVERIFY(control);
        QTEST(control->geometry(), "frame");
        QCOMPARE(window->centralWidget()->size(), QSize(WNDPreferences::kWidth, WNDPreferences::kHeight));
        // Equal minimum and maximum sizes are what keep the window from being resized.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QCOMPARE(window->windowTitle(), QStringLiteral("Preferences"));
        QVERIFY(!window->MinimizeButton());
        QVERIFY(!window->ZoomIcon());
    }

    void open_fillsEveryControlFromThePreferences()
    {
        // Each value differs from the default, so a control that ignored its setting would be
        // noticed: 2 against alarm 0, and unticked against boxes that default to ticked. The
        // spaces around the calendar name check that it is not trimmed.
        writePreferences(item("CalendarName", "string", "  Domains ") + item("Alarm_Type", "integer", "2") +
                         item("Domain_name_only", "boolean", "0") + item("Check_Version", "boolean", "0") +
                         item("Store_In_KeyChain", "boolean", "0"));
        WNDPreferences *window = openWindow();
        QCOMPARE(window->txtCalendar()->text(), QStringLiteral("  Domains "));
        QCOMPARE(window->popAlarm()->currentIndex(), 2);
        QCOMPARE(window->popAlarm()->currentText(), QStringLiteral("Message With Sound"));
        QVERIFY(!window->chkDomainNameOnly()->isChecked());
        QVERIFY(!window->chkUpdateOnOpen()->isChecked());
        // Passwords stay in the keyring whatever the setting says, and the box says so.
        QVERIFY(window->chkStoreInKeychain()->isChecked());
        QVERIFY(!window->chkStoreInKeychain()->isEnabled());
        QCOMPARE(window->chkStoreInKeychain()->text(), QStringLiteral("Store FTP passwords in keychain"));
        QCOMPARE(window->PagePanel1()->currentIndex(), int(WNDPreferences::GeneralPage));
        QVERIFY(window->TBPrefs1()->TBGeneral->isChecked());
    }

    void open_absentOrMistypedSettingsShowTheirDefaults_data()
    {
        // One column for the stored items and one for what each control must show. A setting
        // counts only when its type matches: an Alarm_Type of 2 stored as a string is treated like
        // an absent one and shows entry 0.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<int>("alarm");
        QTest::addColumn<bool>("nameOnly");
        QTest::addColumn<bool>("updateOnOpen");
        QTest::newRow("nothing stored") << QString() << "Sitemarq" << 0 << true << true;
        QTest::newRow("stored with other types")
            << item("CalendarName", "integer", "4") + item("Alarm_Type", "string", "2") +
                   item("Domain_name_only", "integer", "0") + item("Check_Version", "string", "0")
            << "Sitemarq" << 0 << true << true;
        // The type is right here but 7 is not accepted as an entry of the popup, so the first
        // entry is shown instead of no selection.
        QTest::newRow("alarm type the window never writes") << item("Alarm_Type", "integer", "7") << "Sitemarq" << 0
                                                            << true << true;
        // An empty name is still a stored name. It is shown as empty and not replaced by the
        // default, which is reserved for a missing or mistyped setting.
        QTest::newRow("an empty calendar name") << item("CalendarName", "string", "") << "" << 0 << true << true;
    }
    void open_absentOrMistypedSettingsShowTheirDefaults()
    {
        QFETCH(QString, stored);
        writePreferences(stored);
        WNDPreferences *window = openWindow();
        QTEST(window->txtCalendar()->text(), "calendar");
        QTEST(window->popAlarm()->currentIndex(), "alarm");
        QTEST(window->chkDomainNameOnly()->isChecked(), "nameOnly");
        QTEST(window->chkUpdateOnOpen()->isChecked(), "updateOnOpen");
    }

    void close_withoutChangesWritesEveryKeyButTheColumnsAndRefreshesTheMainWindow()
    {
        // Store_In_KeyChain is expected as 0 although its box is shown ticked: what is stored
        // comes from the setting, not from the disabled box.
        WNDPreferences *window = openWindow();
        closeWindow(window);
        // The columns are the main window's to keep while the user leaves them alone here.
        const QMap<QString, QString> expected = {
            {"Check_Version", "boolean:1"},       {"Sync_iCal", "boolean:0"},         {"CalendarName", "string:Sitemarq"},
            {"Alarm_Type", "integer:0"},          {"Check_Status_Interval", "integer:4"}, {"On_Error", "integer:0"},
            {"Error_Email", "string:"},           {"Store_In_KeyChain", "boolean:0"}, {"API_Technorati", "string:"},
            {"Domain_name_only", "boolean:1"}};
        // The whole map is compared, so an additional key fails as well. That is how the absence
        // of "Columns" is checked.
        QCOMPARE(storedItems(), expected);
        // The headers are refreshed without applying widths, then the library list's selection is
        // dropped and set again. The final 3 shows that the row was read before -1 was set.
        QCOMPARE(mMain.calls, (QStringList{"UpdateListHeaders(false)", "SetLibraryListIndex(-1)", "SetLibraryListIndex(3)"}));
    }

    void close_storesEditsAsTypedAndHiddenSettingsUnchanged()
    {
        // The settings without a control in the window get values other than their defaults, so
        // writing defaults over them would show: an interval of 1 where an untouched file gets 4.
        // Main_Width does not belong to this window and must survive the save too.
        writePreferences(item("Sync_iCal", "boolean", "1") + item("Check_Status_Interval", "integer", "1") +
                         item("On_Error", "integer", "2") + item("Error_Email", "string", "me@example.test") +
                         item("API_Technorati", "string", "key&lt;1&gt;") + item("Store_In_KeyChain", "boolean", "1") +
                         item("Main_Width", "integer", "900"));
        WNDPreferences *window = openWindow();
        window->txtCalendar()->setText(QStringLiteral(" Renewals  "));
        window->popAlarm()->setCurrentIndex(1);
        // Both boxes start ticked because nothing is stored for them, so one click each unticks
        // them and 0 is expected in the file.
        QTest::mouseClick(window->chkDomainNameOnly(), Qt::LeftButton);
        QTest::mouseClick(window->chkUpdateOnOpen(), Qt::LeftButton);
        closeWindow(window);
        const QMap<QString, QString> stored = storedItems();
        QCOMPARE(stored.value("CalendarName"), QStringLiteral("string: Renewals  "));
        QCOMPARE(stored.value("Alarm_Type"), QStringLiteral("integer:1"));
        QCOMPARE(stored.value("Domain_name_only"), QStringLiteral("boolean:0"));
        QCOMPARE(stored.value("Check_Version"), QStringLiteral("boolean:0"));
        QCOMPARE(stored.value("Sync_iCal"), QStringLiteral("boolean:1"));
        QCOMPARE(stored.value("Check_Status_Interval"), QStringLiteral("integer:1"));
        QCOMPARE(stored.value("On_Error"), QStringLiteral("integer:2"));
        QCOMPARE(stored.value("Error_Email"), QStringLiteral("string:me@example.test"));
        QCOMPARE(stored.value("API_Technorati"), QStringLiteral("string:key<1>"));
        QCOMPARE(stored.value("Store_In_KeyChain"), QStringLiteral("boolean:1"));
        QCOMPARE(stored.value("Main_Width"), QStringLiteral("integer:900"));
    }

    void close_withoutAMainWindowStillSaves()
    {
        // Taken away before the window is made, so opening and closing both run without a main
        // window to ask for columns or to refresh.
        MainWindowAccess::setInstance(nullptr);
        WNDPreferences *window = openWindow();
        closeWindow(window);
        QVERIFY(storedItems().contains(QStringLiteral("CalendarName")));
    }

    void toolbar_eachButtonShowsItsPageAndStaysPushed()
    {
        WNDPreferences *window = openWindow();
        TBPrefs *toolbar = window->TBPrefs1();
        QCOMPARE(toolbar->Buttons().size(), 3);
        // Clicks the tool button that shows the action instead of triggering the action, so the
        // button's own pushed state takes part. It is bound to the first window's toolbar and must
        // not be used once that window has closed.
        const auto click = [toolbar](QAction *button) {
            QTest::mouseClick(toolbar->widgetForAction(button), Qt::LeftButton);
        };
        // Takes the toolbar as a parameter because it is used again at the end for a second
        // window. Returning all pushed names, and not just one, also shows that the other buttons
        // have come up.
        const auto pushed = [](TBPrefs *bar) {
            QStringList names;
            for (QAction *button : bar->Buttons())
                if (button->isChecked())
                    names << button->objectName();
            return names;
        };
        for (QAction *button : toolbar->Buttons())
            QVERIFY2(!button->icon().isNull(), qPrintable(button->text()));
        QCOMPARE(toolbar->TBCustomFields->text(), QStringLiteral("Custom Fields"));

        click(toolbar->TBiCal);
        QCOMPARE(window->PagePanel1()->currentIndex(), int(WNDPreferences::ICalPage));
        QCOMPARE(pushed(toolbar), QStringList{"TBiCal"});
        // A checkable button normally pops up when clicked a second time. Here the page's button
        // has to stay down, so that one button is pushed at all times.
        click(toolbar->TBiCal);
        QCOMPARE(window->PagePanel1()->currentIndex(), int(WNDPreferences::ICalPage));
        QCOMPARE(pushed(toolbar), QStringList{"TBiCal"});
        click(toolbar->TBCustomFields);
        QCOMPARE(window->PagePanel1()->currentIndex(), int(WNDPreferences::CustomFieldsPage));
        QCOMPARE(pushed(toolbar), QStringList{"TBCustomFields"});
        // Taken on one page and compared after switching to another: the window keeps its size
        // whatever page is in front.
        const QSize size = window->size();
        click(toolbar->TBGeneral);
        QCOMPARE(window->size(), size);

        // A window opened after one was closed on another page starts on General.
        click(toolbar->TBCustomFields);
        closeWindow(window);
        window = openWindow();
        QCOMPARE(window->PagePanel1()->currentIndex(), int(WNDPreferences::GeneralPage));
        QCOMPARE(pushed(window->TBPrefs1()), QStringList{"TBGeneral"});
    }

    // Covers the life of the single window: made hidden, the same object for repeated calls, and
    // gone after closing. Typed text and the page must survive a further show(), since filling the
    // controls again would discard what the user has not yet saved.
    void instance_isOneWindowUntilItCloses()
    {
        WNDPreferences *window = WNDPreferences::instance();
        QVERIFY(!window->isVisible());
        QCOMPARE(WNDPreferences::instance(), window);
        window->show();
        window->txtCalendar()->setText(QStringLiteral("typed"));
        window->TBPrefs1()->TBiCal->trigger();
        // Showing it again reloads nothing and keeps the page.
        WNDPreferences::instance()->show();
        QCOMPARE(window->txtCalendar()->text(), QStringLiteral("typed"));
        QCOMPARE(window->PagePanel1()->currentIndex(), int(WNDPreferences::ICalPage));
        // Closing through the menu command has to save just as the title bar's close does; the
        // stored calendar name below confirms it.
        QVERIFY(window->handleMenu(QStringLiteral("FileClose")));
        QTRY_VERIFY(!WNDPreferences::Current());
        QCOMPARE(storedItems().value("CalendarName"), QStringLiteral("string:typed"));
    }

    void windowNeverShown_writesNothingWhenClosed()
    {
        WNDPreferences *window = WNDPreferences::instance();
        // The controls of a window that was not shown have not been filled from the preferences,
        // so saving them would replace settings with blanks. init() wrote an empty dictionary,
        // which is why an empty map stands for an untouched file.
        window->close();
        QTRY_VERIFY(!WNDPreferences::Current());
        QVERIFY(storedItems().isEmpty());
        QVERIFY(mMain.calls.isEmpty());
    }

    // ---- The column list --------------------------------------------------------------------------

    void columns_listEveryColumnAndTickTheShownOnes_data()
    {
        // The shown columns are given as the main window answers them, by database name, and the
        // ticks are expected by heading: "Expiring" is the column headed "Expiration Date".
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("ticked");
        QTest::newRow("no answer: the default columns") << QString() << kDefaultHeadings;
        QTest::newRow("in the table's order, not the shown one")
            << "Expiring,domainName" << QStringList{"Domain Name", "Expiration Date"};
        QTest::newRow("letter case of the names ignored") << "OWNER" << QStringList{"Owner"};
        QTest::newRow("a name that is no column is skipped") << "nosuch,registrar" << QStringList{"Registrar"};
        QTest::newRow("a custom field") << "ckcustomfield1" << QStringList{"Renewal"};
    }
    void columns_listEveryColumnAndTickTheShownOnes()
    {
        QFETCH(QString, shown);
        mMain.shownColumns = shown;
        WNDPreferences *window = openWindow();
        // The list carries every column the program knows, custom fields after the built-in ones,
        // whether shown or not. Only the ticks depend on the main window's answer.
        QCOMPARE(rowTexts(*window->LSTColumns()), MGlobals::ColumnHeaders);
        QVERIFY(rowTexts(*window->LSTColumns()).endsWith(QStringLiteral("Renewal")));
        QTEST(tickedTexts(*window->LSTColumns()), "ticked");
    }

    void columns_aClickedBoxIsStoredInTheTablesOrder()
    {
        // Two columns start ticked. The first click ticks "Registrar" and the second unticks
        // "Domain Name" in row 0, which leaves "Expiration Date" and "Registrar". The given order,
        // with Expiring first, is not a sorted one, so the result also shows where a new tick is
        // inserted.
        mMain.shownColumns = QStringLiteral("Expiring,domainName");
        WNDPreferences *window = openWindow();
        MegaListbox *list = window->LSTColumns();
        // Row 3 is "Registrar"; its box lies at the row's left.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(*list, 3, 8));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(*list, 0, 8));
        closeWindow(window);
        QCOMPARE(storedItems().value("Columns"), QStringLiteral("array:string:Expiration Date|string:Registrar"));
    }

    void columns_noneTickedStoresAnEmptyList()
    {
        WNDPreferences *window = openWindow();
        for (const QString &heading : kDefaultHeadings)
            clickBox(*window->LSTColumns(), heading);
        QVERIFY(tickedTexts(*window->LSTColumns()).isEmpty());
        closeWindow(window);
        // An empty array is a stored choice. A missing key would give an empty text here, without
        // the "array:" prefix, and would mean that no choice was saved.
        QCOMPARE(storedItems().value("Columns"), QStringLiteral("array:"));
    }

    void columns_aPressNearTheTopNeverStartsADrag_data()
    {
        // scrolledTo is a row and y a pixel in the viewport. The limit lies between y 41 and 42
        // whatever rows are scrolled there, so the rule depends on the place of the press and not
        // on the row under it.
        QTest::addColumn<int>("scrolledTo");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("dragging");
        QTest::newRow("first row") << 0 << 5 << false;
        QTest::newRow("second row, last pixel of the margin") << 0 << 41 << false;
        QTest::newRow("second row, first pixel below the margin") << 0 << 42 << true;
        QTest::newRow("fourth row") << 0 << 70 << true;
        QTest::newRow("scrolled, the top rows are others") << 10 << 41 << false;
        QTest::newRow("scrolled, below the margin") << 10 << 42 << true;
    }
    void columns_aPressNearTheTopNeverStartsADrag()
    {
        QFETCH(int, scrolledTo);
        QFETCH(int, y);
        WNDPreferences *window = openWindow();
        MegaListbox *list = window->LSTColumns();
        QVERIFY(!list->EnableDragReorder());
        // Read back on the next line, because a list too short to scroll that far would make the
        // scrolled cases repeat the unscrolled ones.
        list->SetScrollPosition(scrolledTo);
        QCOMPARE(list->ScrollPosition(), scrolledTo);
        // A press below the margin turns dragging on, one above turns it off again.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(100, y < 42 ? 60 : 30));
        // The press before this one put dragging in the opposite state. For y 41 it was at 60 and
        // turned dragging on, so false now means this press turned it off; for y 42 it was at 30,
        // so true now comes from this press.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(100, y));
        QTEST(list->EnableDragReorder(), "dragging");
    }

    void columns_dropRefusedWhileTheFirstRowIsSelected()
    {
        WNDPreferences *window = openWindow();
        MegaListbox *list = window->LSTColumns();
        // Kept for two comparisons: the refused drop must leave this order as it is, and a later
        // opening must bring it back.
        const QStringList tableOrder = rowTexts(*list);
        // The selected row is the one being dragged, so the selection decides whether the drop is
        // refused; position 3 would be acceptable for another row.
        list->SetListIndex(0);
        QVERIFY(ListDrop::At(*list, 3));
        QCOMPARE(rowTexts(*list), tableOrder);

        // Any other row may go anywhere, above the first row included.
        list->SetListIndex(2);
        // Row 2, "Expiration Date", moves to the top and pushes the two rows above it down by one.
        // No box was clicked, so the columns stored below come from the drag alone.
        QVERIFY(!ListDrop::At(*list, 0));
        QCOMPARE(rowTexts(*list).mid(0, 3), (QStringList{"Expiration Date", "Domain Name", "Creation Date"}));
        closeWindow(window);
        // The seven default columns in the list's new order. Unticked rows in between, such as
        // "Registrar", are left out.
        QStringList expected{"Expiration Date", "Domain Name", "Creation Date", "Page Rank", "Alexa Rank",
                             "Incoming Links", "Total Tags"};
        for (QString &heading : expected)
            heading.prepend(QStringLiteral("string:"));
        QCOMPARE(storedItems().value("Columns"), QStringLiteral("array:") + expected.join('|'));

        // The next opening lists the table's order again.
        window = openWindow();
        QCOMPARE(rowTexts(*window->LSTColumns()), tableOrder);
    }

    // View > Columns while the window is open: the main window shows "Registrar" too and has
    // stored it. The window writes back only what the user changed in its list.
    void columns_aColumnChosenElsewhereWhileOpenStaysChosen_data()
    {
        // The window opens with two columns shown, and "Registrar" joins while it is open. In each
        // case "Registrar" must survive, although its box was not ticked when the window opened.
        QTest::addColumn<QStringList>("clicked");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("list untouched") << QStringList{} << QStringList{"Domain Name", "Creation Date", "Registrar"};
        QTest::newRow("another column ticked")
            << QStringList{"Owner"} << QStringList{"Domain Name", "Creation Date", "Registrar", "Owner"};
        QTest::newRow("a shown column unticked") << QStringList{"Creation Date"}
                                                 << QStringList{"Domain Name", "Registrar"};
        // Two clicks on one box cancel each other, so the result equals that of the untouched
        // list.
        QTest::newRow("ticked, then unticked again")
            << QStringList{"Owner", "Owner"} << QStringList{"Domain Name", "Creation Date", "Registrar"};
    }
    void columns_aColumnChosenElsewhereWhileOpenStaysChosen()
    {
        QFETCH(QStringList, clicked);
        // The change needs this order: first the columns the window opens with, then the new
        // answer, then the matching setting. Setting all of it before opening would test an
        // ordinary opening.
        mMain.shownColumns = QStringLiteral("domainName,Created");
        WNDPreferences *window = openWindow();
        mMain.shownColumns = QStringLiteral("domainName,Created,registrar");
        storeColumns({"Domain Name", "Creation Date", "Registrar"});
        // "Owner" goes in after the nearest row above it that is shown now, which is "Registrar"
        // and not one of the two columns known at opening.
        for (const QString &heading : clicked)
            clickBox(*window->LSTColumns(), heading);
        closeWindow(window);
        QFETCH(QStringList, stored);
        QCOMPARE(storedItems().value("Columns"), storedForm(stored));
    }

    void columns_theTicksFollowTheShownColumnsWhenTheWindowComesToTheFront()
    {
        mMain.shownColumns = QStringLiteral("domainName,Created");
        WNDPreferences *window = openWindow();
        window->activateWindow();
        // Activation is asynchronous. Going on before it has arrived would let this first
        // activation be confused with the later one that the test is about.
        QTRY_VERIFY(window->isActiveWindow());
        // A box the user clicked keeps their choice.
        clickBox(*window->LSTColumns(), QStringLiteral("Owner"));

        // A second top-level window takes the activation away, so that coming back to the
        // Preferences window is a real change of the active window.
        QWidget main;
        main.show();
        main.activateWindow();
        QTRY_VERIFY(main.isActiveWindow());
        mMain.shownColumns = QStringLiteral("domainName,registrar");
        // The new answer is not picked up while the window is in the background, so the ticks are
        // still the old ones plus the clicked "Owner".
        QCOMPARE(tickedTexts(*window->LSTColumns()), (QStringList{"Domain Name", "Creation Date", "Owner"}));

        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        // "Creation Date" and "Registrar" follow the new answer. "Owner" is not among the shown
        // columns but keeps its tick, because an edited box goes by the user's choice until the
        // window closes.
        QCOMPARE(tickedTexts(*window->LSTColumns()), (QStringList{"Domain Name", "Registrar", "Owner"}));
    }

    void columns_fieldsMadeWhileOpenShowAtOnceAsTheViewerShowsThem()
    {
        mMain.shownColumns = QStringLiteral("domainName,ckcustomfield1");
        WNDPreferences *window = openWindow();
        // The checks further down compare row rectangles with the viewport, which have their final
        // values only once the window is laid out on screen.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        MegaListbox *list = window->LSTColumns();
        window->TBPrefs1()->TBCustomFields->trigger();
        // With two fields present the first click makes "New Custom Field 2" and the second, with
        // three rows, "New Custom Field 3". Two additions also make sure that the list is
        // refreshed more than once.
        clickAdd(window);
        clickAdd(window);
        window->TBPrefs1()->TBGeneral->trigger();
        QCOMPARE(rowTexts(*list), MGlobals::ColumnHeaders);
        QCOMPARE(rowTexts(*list).mid(list->ListCount() - 2), (QStringList{"New Custom Field 2", "New Custom Field 3"}));
        // The new fields appear unticked, since the main window does not show them yet.
        QCOMPARE(tickedTexts(*list), (QStringList{"Domain Name", "Renewal"}));
        // The new rows are in view, and the scroll bar reaches the last one.
        const QRect lastRow = list->visualRect(list->model()->index(list->ListCount() - 1, 0));
        QVERIFY(list->viewport()->rect().contains(lastRow));
        QCOMPARE(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());

        // Shown in the viewer (by View > Columns), a new field is ticked at the next activation.
        mMain.shownColumns = QStringLiteral("domainName,ckcustomfield1,ckcustomfield3");
        // Needed to make the window inactive first; the changed answer is looked at when the
        // window is activated again.
        QWidget main;
        main.show();
        main.activateWindow();
        QTRY_VERIFY(main.isActiveWindow());
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        // The second added field is ckcustomfield3, because the first one took over ckcustomfield2
        // from the removed "Retired". The first stays unticked, as its column is not among those
        // shown.
        QCOMPARE(tickedTexts(*list), (QStringList{"Domain Name", "Renewal", "New Custom Field 3"}));

        // A removed field leaves the list.
        window->TBPrefs1()->TBCustomFields->trigger();
        // Row 2 of the editor's list follows "Account" and "Renewal", so it is "New Custom Field
        // 2". Its removal has to reach the column list on the other page without reopening the
        // window.
        selectField(window, 2);
        clickRemove(window);
        QVERIFY(!rowTexts(*list).contains(QStringLiteral("New Custom Field 2")));
        QCOMPARE(rowTexts(*list), MGlobals::ColumnHeaders);
    }

    void columns_aShownFieldRenamedWhileOpenStaysShown()
    {
        // "Renewal" is shown before "Account", the reverse of the table's order, so the test can
        // tell whether the renamed column kept its place among the shown ones.
        mMain.shownColumns = QStringLiteral("domainName,ckcustomfield1,ckcustomfield0");
        storeColumns({"Domain Name", "Renewal", "Account"});
        WNDPreferences *window = openWindow();
        window->TBPrefs1()->TBCustomFields->trigger();
        renameRow(window, 1, QStringLiteral("Renews On"));
        QCOMPARE(rowTexts(*window->LSTColumns()).mid(window->LSTColumns()->ListCount() - 2),
                 (QStringList{"Account", "Renews On"}));
        closeWindow(window);
        // The setting holds headings, so the old "Renewal" would no longer name a column after the
        // rename. The new heading has to take its place, between the same neighbours, though no
        // box was clicked.
        QCOMPARE(storedItems().value("Columns"), storedForm({"Domain Name", "Renews On", "Account"}));
    }

    // ---- The custom-field editor ------------------------------------------------------------------

    void fields_listTheLibrarysFieldsAndRemoveFollowsTheSelection()
    {
        WNDPreferences *window = openWindow();
        MegaListbox *list = window->LSTCustomFields();
        QCOMPARE(rowTexts(*list), (QStringList{"Account", "Renewal"}));
        // The tag keeps the heading as stored in the library, apart from the cell's text, which
        // the user can overtype. A rename needs it to know which field is meant and a refused one
        // to restore the text.
        QCOMPARE(list->CellTag(1, 0).toString(), QStringLiteral("Renewal"));
        QCOMPARE(list->ListIndex(), -1);
        // Without a selection there is nothing to remove, so only Add is available right after
        // opening.
        QVERIFY(!window->ARCustomField()->RemoveEnabled());
        QVERIFY(window->ARCustomField()->AddEnabled());
        window->TBPrefs1()->TBCustomFields->trigger();
        selectField(window, 1);
        QCOMPARE(list->ListIndex(), 1);
        QVERIFY(window->ARCustomField()->RemoveEnabled());
    }

    void fields_addCreatesTheFieldInTheLibrary()
    {
        WNDPreferences *window = openWindow();
        window->TBPrefs1()->TBCustomFields->trigger();
        clickAdd(window);
        MegaListbox *list = window->LSTCustomFields();
        QCOMPARE(rowTexts(*list), (QStringList{"Account", "Renewal", "New Custom Field 2"}));
        QCOMPARE(list->CellTag(2, 0).toString(), QStringLiteral("New Custom Field 2"));
        // Adding a field does not select its row, so a following Remove needs a selection of its
        // own.
        QCOMPARE(list->ListIndex(), -1);
        // The retired field's row and column are taken over.
        QCOMPARE(libraryRows("SELECT ColumnHeader, DBName, active FROM customFields ORDER BY _rowid"),
                 (QStringList{"Account|ckcustomfield0|1", "Renewal|ckcustomfield1|1", "New Custom Field 2|ckcustomfield2|1"}));
        // Still three columns, not four: the new field uses the column the retired one left
        // behind.
        QCOMPARE(domainsColumns(),
                 (QStringList{"ckcustomfield0|varchar", "ckcustomfield1|varchar", "ckcustomfield2|varchar"}));
        // The program's own table of headings must know the new field as well, since the shown
        // columns are looked up there.
        QCOMPARE(MGlobals::GetDBNameForDisplayColumnName(QStringLiteral("New Custom Field 2")),
                 QStringLiteral("ckcustomfield2"));
    }

    void fields_addNeverRepeatsAHeadingInUse()
    {
        WNDPreferences *window = openWindow();
        window->TBPrefs1()->TBCustomFields->trigger();
        // Two rows: the proposal "New Custom Field 2" is taken by a renamed field.
        renameRow(window, 0, QStringLiteral("New Custom Field 2"));
        // The proposal starts from the row count, 2. That heading now belongs to row 0, so the
        // number goes up by one and the field becomes "New Custom Field 3".
        clickAdd(window);
        QCOMPARE(rowTexts(*window->LSTCustomFields()), (QStringList{"New Custom Field 2", "Renewal", "New Custom Field 3"}));
        QCOMPARE(libraryRows("SELECT count(*) FROM customFields WHERE active=1 AND ColumnHeader='New Custom Field 2'"),
                 QStringList{"1"});
    }

    void fields_renameReachesTheLibrary()
    {
        WNDPreferences *window = openWindow();
        window->TBPrefs1()->TBCustomFields->trigger();
        renameRow(window, 1, QStringLiteral("Renewal Date"));
        // Twice in one opening: the second rename starts from the first one's heading.
        renameRow(window, 1, QStringLiteral("Renews On"));
        // Differs from the old heading in letter case alone. Headings are compared without regard
        // to case, so this passes only because a field is not held to clash with itself.
        renameRow(window, 0, QStringLiteral("ACCOUNT"));
        MegaListbox *list = window->LSTCustomFields();
        QCOMPARE(rowTexts(*list), (QStringList{"ACCOUNT", "Renews On"}));
        QCOMPARE(list->CellTag(1, 0).toString(), QStringLiteral("Renews On"));
        QCOMPARE(libraryRows("SELECT ColumnHeader FROM customFields WHERE active=1 ORDER BY _rowid"),
                 (QStringList{"ACCOUNT", "Renews On"}));
        QVERIFY(mPresenter->messages.isEmpty());
    }

    void fields_aHeadingStillBeingTypedIsRenamedWhenTheWindowCloses()
    {
        WNDPreferences *window = openWindow();
        window->activateWindow();
        // The editor can get the keyboard focus only in the active window, and the test is about
        // an edit that has the focus when the window closes.
        QTRY_VERIFY(window->isActiveWindow());
        window->TBPrefs1()->TBCustomFields->trigger();
        MegaListbox *list = window->LSTCustomFields();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowCentre(*list, 1));
        auto *editor = list->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QTRY_VERIFY(editor->hasFocus());
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Renews On"));
        // No Return was sent, so the edit is still open at this point. Closing has to end it and
        // carry out the rename before the window goes.
        closeWindow(window);
        QCOMPARE(libraryRows("SELECT ColumnHeader FROM customFields WHERE active=1 ORDER BY _rowid"),
                 (QStringList{"Account", "Renews On"}));
    }

    void fields_aRefusedRenameKeepsTheStoredHeading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // An empty message stands for no message at all: ending the edit without a change is not
        // an error.
        QTest::newRow("unchanged: nothing to say") << "Account" << QString();
        QTest::newRow("empty") << "" << "A custom field needs a name.";
        QTest::newRow("blank") << "   " << "A custom field needs a name.";
        QTest::newRow("another field's heading") << "Renewal" << "A column with this name already exists.";
        QTest::newRow("another field's heading in other case") << "rEnEwAl" << "A column with this name already exists.";
        QTest::newRow("a built-in column's heading") << "domain name" << "A column with this name already exists.";
        // The wording tells who refused: the window speaks of a column, the library of a custom
        // field. The retired heading is not in the window's list of known columns, so this one
        // gets as far as the library.
        QTest::newRow("a retired field's heading, refused by the library")
            << "Retired" << "A custom field with this name already exists.";
    }
    void fields_aRefusedRenameKeepsTheStoredHeading()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        WNDPreferences *window = openWindow();
        window->TBPrefs1()->TBCustomFields->trigger();
        renameRow(window, 0, text);
        QCOMPARE(rowTexts(*window->LSTCustomFields()), (QStringList{"Account", "Renewal"}));
        QCOMPARE(window->LSTCustomFields()->CellTag(0, 0).toString(), QStringLiteral("Account"));
        QCOMPARE(libraryRows("SELECT ColumnHeader FROM customFields WHERE active=1 ORDER BY _rowid"),
                 (QStringList{"Account", "Renewal"}));
        // A refused rename must not touch the program's table of headings either; otherwise the
        // old heading would no longer lead to its column.
        QCOMPARE(MGlobals::GetDBNameForDisplayColumnName(QStringLiteral("Account")), QStringLiteral("ckcustomfield0"));
        if (message.isEmpty()) {
            QVERIFY(mPresenter->messages.isEmpty());
        } else {
            QCOMPARE(mPresenter->messages.size(), 1);
            QCOMPARE(mPresenter->messages.first().message, message);
        }
    }

    // Another program holds the library against the commit: the list, the library's tables and
    // the columns the program knows stay as the file holds them, with one message.
    void fields_thatTheLibraryCannotStore_leaveTheListAsTheFileIs_data()
    {
        QTest::addColumn<QString>("change");
        // The same checks apply to all three changes, so the table only names which one to
        // attempt.
        for (const char *change : {"add", "rename", "remove"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }
    void fields_thatTheLibraryCannotStore_leaveTheListAsTheFileIs()
    {
        QFETCH(QString, change);
        WNDPreferences *window = openWindow();
        window->TBPrefs1()->TBCustomFields->trigger();
        // Taken before the change, inactive rows included, so that a row half written by a failed
        // attempt would show in the comparison at the end.
        const QStringList stored = libraryRows("SELECT ColumnHeader, DBName, active FROM customFields ORDER BY _rowid");
        const QStringList headers = MGlobals::ColumnHeaders;
        {
            // The reader holds the library until the end of this block. The change is attempted
            // inside it, and the file is examined only after the library is free again.
            FailingLibrary::OtherReader reader(*DBGlobals::MyDB);
            if (change == QLatin1String("add")) {
                clickAdd(window);
            } else if (change == QLatin1String("rename")) {
                renameRow(window, 1, QStringLiteral("Renews On"));
            } else {
                selectField(window, 0);
                clickRemove(window);
            }
        }
        const QString failure = QStringLiteral("The library could not be saved: another program is using it.");
        // Only the failure message is counted, and not all messages, because a removal first puts
        // its confirmation question and so records one more.
        QCOMPARE(std::count_if(mPresenter->messages.cbegin(), mPresenter->messages.cend(),
                               [&](const Presenter::Message &m) { return m.message == failure; }),
                 1);
        QCOMPARE(rowTexts(*window->LSTCustomFields()), (QStringList{"Account", "Renewal"}));
        // The tag is checked besides the text, because a failed rename that changed it would make
        // the next rename start from a heading the library does not have.
        QCOMPARE(window->LSTCustomFields()->CellTag(1, 0).toString(), QStringLiteral("Renewal"));
        QCOMPARE(libraryRows("SELECT ColumnHeader, DBName, active FROM customFields ORDER BY _rowid"), stored);
        QCOMPARE(MGlobals::ColumnHeaders, headers);
    }

    // Fields that could not be read at the start (another program held the library) are read
    // again as the window opens and, should they still be unreadable then, before a field is
    // added: the list never shows part of them, nor a new field without the others.
    void fields_thatCouldNotBeReadAtTheStart_areReadBeforeTheyAreListedOrAdded()
    {
        // A new library object on the file that init() prepared is in the state of a program just
        // started: the fields are in the file but have not been read yet. The headers are then set
        // again, so they hold no custom fields.
        DBGlobals::MyDB = std::make_shared<DomainLibrary>();
        DBGlobals::MyDB->NewDB(DomainInfoFixture::kFile, FolderItem(mDir->path()));
        MGlobals::SetColumnHeaders();
        const QStringList builtIn = MGlobals::ColumnHeaders;
        WNDPreferences *window = nullptr;
        {
            // A writer keeps others from reading as well, which is needed here, unlike the reader
            // above, which only stands in the way of a commit. It covers both the load at the
            // start and the one the window makes on opening.
            FailingLibrary::OtherWriter writer(*DBGlobals::MyDB);
            QVERIFY(!DBGlobals::MyDB->CustomFieldsLoad());
            window = openWindow();
        }
        QVERIFY(rowTexts(*window->LSTCustomFields()).isEmpty());
        QCOMPARE(MGlobals::ColumnHeaders, builtIn);
        // One message for each failed attempt: the explicit load and the window's own.
        QCOMPARE(mPresenter->messages.size(), 2);
        window->TBPrefs1()->TBCustomFields->trigger();
        // The existing fields are read before the new one is named. Counting the empty list
        // instead would have proposed "New Custom Field 0"; with both fields read, the count gives
        // 2.
        clickAdd(window);
        QCOMPARE(rowTexts(*window->LSTCustomFields()), (QStringList{"Account", "Renewal", "New Custom Field 2"}));
        QCOMPARE(libraryRows("SELECT ColumnHeader FROM customFields WHERE active=1 ORDER BY _rowid"),
                 (QStringList{"Account", "Renewal", "New Custom Field 2"}));
        // Everything after the built-in headings is custom, so this shows that the earlier fields
        // and the new one were entered once each and in the file's order.
        QCOMPARE(MGlobals::ColumnHeaders.mid(builtIn.size()),
                 (QStringList{"Account", "Renewal", "New Custom Field 2"}));
        QCOMPARE(mPresenter->messages.size(), 2);

        // Opened again with the library readable, the window lists them at once.
        closeWindow(window);
        DBGlobals::MyDB = std::make_shared<DomainLibrary>();
        DBGlobals::MyDB->NewDB(DomainInfoFixture::kFile, FolderItem(mDir->path()));
        MGlobals::SetColumnHeaders();
        {
            // The writer is gone at the end of this block, before the window opens, so only the
            // explicit load fails. That accounts for a single further message, the third.
            FailingLibrary::OtherWriter writer(*DBGlobals::MyDB);
            QVERIFY(!DBGlobals::MyDB->CustomFieldsLoad());
        }
        window = openWindow();
        QCOMPARE(rowTexts(*window->LSTCustomFields()), (QStringList{"Account", "Renewal", "New Custom Field 2"}));
        QCOMPARE(mPresenter->messages.size(), 3);
    }

    void fields_removeAsksAndRetiresTheField()
    {
        // A domain with data in both fields, so the test can see that removing one field clears
        // its own values and leaves the other's.
        DBGlobals::MyDB->SQLExecute(
            QStringLiteral("INSERT INTO domains (domainName, ckcustomfield0, ckcustomfield1) VALUES ('a.test', 'x', 'y')"));
        // Committed so that the row is in the file, where libraryRows() looks, and is not part of
        // the change the window makes.
        DBGlobals::MyDB->CommitDB();
        WNDPreferences *window = openWindow();
        window->TBPrefs1()->TBCustomFields->trigger();
        selectField(window, 0);

        // Applies to the next question only. After the cancelled removal, row, field and data must
        // all be as before.
        mPresenter->buttonAnswers.enqueue(Presenter::Button::Cancel);
        clickRemove(window);
        QCOMPARE(mPresenter->messages.size(), 1);
        const Presenter::Message asked = mPresenter->messages.first();
        QCOMPARE(asked.message, QStringLiteral("Are you sure you want to delete the custom field?"));
        QCOMPARE(asked.explanation,
                 QStringLiteral("Any data you have set for this field will be deleted. This action can not be undone."));
        QVERIFY(!asked.cancelCaption.isEmpty());
        QCOMPARE(asked.parent, static_cast<QWidget *>(window));
        QCOMPARE(rowTexts(*window->LSTCustomFields()), (QStringList{"Account", "Renewal"}));
        QCOMPARE(libraryRows("SELECT ckcustomfield0 FROM domains"), QStringList{"x"});

        // The selection has survived the cancelled attempt, so Remove works again at once. No
        // answer is queued now, and the removal goes ahead.
        clickRemove(window);
        QCOMPARE(rowTexts(*window->LSTCustomFields()), QStringList{"Renewal"});
        // The row that took the removed one's place is selected.
        QCOMPARE(window->LSTCustomFields()->ListIndex(), 0);
        QVERIFY(window->ARCustomField()->RemoveEnabled());
        // The field's row stays in the table with active 0 and is not deleted, which lets a later
        // field take it over.
        QCOMPARE(libraryRows("SELECT ColumnHeader, active FROM customFields WHERE DBName='ckcustomfield0'"),
                 QStringList{"Account|0"});
        // The removed field's value is cleared although its column remains, so a field that takes
        // the column over does not inherit old data.
        QCOMPARE(libraryRows("SELECT ckcustomfield0, ckcustomfield1 FROM domains"), QStringList{"|y"});
        QVERIFY(!MGlobals::ColumnHeaders.contains(QStringLiteral("Account")));
    }

    void fields_removingTheOnlyRowLeavesNothingToRemove()
    {
        // Removed in the library before the window opens, so the list starts with "Renewal" as its
        // only row.
        QVERIFY(DBGlobals::MyDB->CustomFieldRemove(QStringLiteral("Account")));
        WNDPreferences *window = openWindow();
        window->TBPrefs1()->TBCustomFields->trigger();
        selectField(window, 0);
        clickRemove(window);
        QCOMPARE(window->LSTCustomFields()->ListCount(), 0);
        // There is no row left to take the removed one's place, so the selection has to go back to
        // -1 and Remove has to be disabled with it.
        QCOMPARE(window->LSTCustomFields()->ListIndex(), -1);
        QVERIFY(!window->ARCustomField()->RemoveEnabled());
        QCOMPARE(libraryRows("SELECT count(*) FROM customFields WHERE active=1"), QStringList{"0"});
    }

    void fields_aFailedRemovalKeepsTheRow()
    {
        WNDPreferences *window = openWindow();
        window->TBPrefs1()->TBCustomFields->trigger();
        selectField(window, 1);
        // The library no longer knows the heading: it refuses, and says so.
        const int index = MGlobals::ColumnHeaders.indexOf(QStringLiteral("Renewal"));
        // ColumnHeaders and DBNames belong together by position, so the entry is taken out of both
        // at the same index. Removing it from one alone would pair later headings with the wrong
        // columns.
        MGlobals::ColumnHeaders.removeAt(index);
        MGlobals::DBNames.removeAt(index);
        clickRemove(window);
        QCOMPARE(rowTexts(*window->LSTCustomFields()), (QStringList{"Account", "Renewal"}));
        // The confirmation question comes first and the library's error second, which is why the
        // last message is the one compared.
        QCOMPARE(mPresenter->messages.size(), 2);
        QCOMPARE(mPresenter->messages.last().message, QStringLiteral("Fatal error."));
        QCOMPARE(libraryRows("SELECT active FROM customFields WHERE DBName='ckcustomfield1'"), QStringList{"1"});
    }

    void fields_theShownDomainInfoWindowFollowsAddAndRemove()
    {
        WNDDomainInfo *info = WNDDomainInfo::instance();
        // The flag decides whether the Preferences window passes changes on, so the test waits for
        // it before making any.
        QTRY_VERIFY(MGlobals::DomainInfoVisible);
        FWListbox *infoList = info->LSTCustomfields;
        QCOMPARE(rowTexts(*infoList), (QStringList{"Account", "Renewal"}));

        WNDPreferences *window = openWindow();
        window->TBPrefs1()->TBCustomFields->trigger();
        clickAdd(window);
        QCOMPARE(rowTexts(*infoList), (QStringList{"Account", "Renewal", "New Custom Field 2"}));
        // This list tags its rows with the database name, whereas the Preferences list tags them
        // with the heading; the two tags cannot be exchanged.
        QCOMPARE(infoList->CellTag(2, 0).toString(), QStringLiteral("ckcustomfield2"));
        selectField(window, 0);
        clickRemove(window);
        QCOMPARE(rowTexts(*infoList), (QStringList{"Renewal", "New Custom Field 2"}));
    }

    void fields_aHiddenDomainInfoWindowIsLeftAlone()
    {
        WNDPreferences *window = openWindow();
        window->TBPrefs1()->TBCustomFields->trigger();
        clickAdd(window);
        selectField(window, 0);
        clickRemove(window);
        // Adding and removing must not bring a Domain Info window into being: instance() creates
        // one when none exists, while Current() only reports it.
        QVERIFY(!WNDDomainInfo::Current());
        QCOMPARE(rowTexts(*window->LSTCustomFields()), (QStringList{"Renewal", "New Custom Field 2"}));
    }

    // ---- The rules behind the lists -----------------------------------------------------------------

    void rule_columnsAfterEdits_data()
    {
        // shown holds the main window's columns, ticked the rows whose boxes are ticked, toggled
        // the rows the user clicked. Only toggled rows go by their box; the others go by shown.
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QStringList>("toggled");
        QTest::addColumn<bool>("reordered");
        QTest::addColumn<QStringList>("columns");
        const QStringList rows{"A", "B", "C", "D", "E"};
        QTest::newRow("nothing edited: the shown columns as they are")
            << QStringList{"C", "A"} << rows << QStringList{} << QStringList{} << false << QStringList{"C", "A"};
        // "B" is newly ticked. The nearest row above it that is shown is "A", so it goes in right
        // behind "A" and before "D".
        QTest::newRow("a tick goes after the nearest row above it that is shown")
            << QStringList{"A", "D"} << rows << QStringList{"B"} << QStringList{"B"} << false
            << QStringList{"A", "B", "D"};
        QTest::newRow("a tick with no shown row above it goes first")
            << QStringList{"C"} << rows << QStringList{"A"} << QStringList{"A"} << false << QStringList{"A", "C"};
        // The shown order D, A, C is not the list's order. Taking "A" out must leave D before C
        // and not sort them.
        QTest::newRow("an untick takes the column out, the order of the others stays")
            << QStringList{"D", "A", "C"} << rows << QStringList{} << QStringList{"A"} << false
            << QStringList{"D", "C"};
        // "C" is ticked but was not clicked, and "E" is shown but unticked. Both follow the shown
        // columns, so "C" stays out and "E" stays in; only the clicked "B" is added.
        QTest::newRow("untouched rows follow the shown columns, whatever their boxes say")
            << QStringList{"A", "E"} << rows << QStringList{"B", "C"} << QStringList{"B"} << false
            << QStringList{"A", "B", "E"};
        QTest::newRow("letter case ignored")
            << QStringList{"a", "d"} << rows << QStringList{} << QStringList{"D"} << false << QStringList{"a"};
        // After a drag the list's order replaces the shown one. "E" and "A" count as ticked
        // because they are shown and were not clicked, "B" because it was clicked on, which gives
        // E, B, A in row order.
        QTest::newRow("dragged: the ticked rows in the list's order")
            << QStringList{"A", "E"} << QStringList{"E", "B", "A", "C", "D"} << QStringList{"B"} << QStringList{"B"}
            << true << QStringList{"E", "B", "A"};
    }
    void rule_columnsAfterEdits()
    {
        QFETCH(QStringList, shown);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, ticked);
        QFETCH(QStringList, toggled);
        QFETCH(bool, reordered);
        ColumnChooser::Rows list;
        list.texts = rows;
        // ticked runs parallel to texts, one entry for each row in the same order.
        for (const QString &row : rows)
            list.ticked << ticked.contains(row);
        ColumnChooser::Edits edits;
        // Edits are entered through Toggled(), as a click on a box is. Entering a heading twice
        // would cancel it, so each one appears once in the table.
        for (const QString &heading : toggled)
            edits.Toggled(heading);
        edits.reordered = reordered;
        QTEST(ColumnChooser::ColumnsAfterEdits(shown, list, edits), "columns");
    }

    void rule_newFieldHeading_data()
    {
        // rows is the number the proposal starts from and headings those already in use; the two
        // are independent, so the rule can be tried without a library or a window.
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QString>("heading");
        QTest::newRow("empty list") << 0 << QStringList{"Domain Name"} << "New Custom Field 0";
        QTest::newRow("the row count") << 2 << QStringList{"A", "B"} << "New Custom Field 2";
        // Starts at 1, which is taken in another letter case, goes on to 2, which is taken as
        // well, and settles on 3.
        QTest::newRow("taken, letter case ignored") << 1 << QStringList{"new custom field 1", "New Custom Field 2"}
                                                    << "New Custom Field 3";
    }
    void rule_newFieldHeading()
    {
        QFETCH(int, rows);
        QFETCH(QStringList, headings);
        QTEST(CustomFieldNames::NewFieldHeading(rows, headings), "heading");
    }
};

// Supplies a main() with the QApplication that widgets need and runs the private slots, with
// init() and cleanup() around each data row. The moc output is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(TestWNDPreferences)
#include "TestWNDPreferences.moc"
