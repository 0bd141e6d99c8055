// The smart group sheet as the user meets it: its rows, their popups and value fields, OK and
// Cancel, the keyboard, a stored group read back into rows, and the main window's New and Edit
// Smart Group commands on a library list.

#include "smartgroups/WNDFilterWindow.h"

#include "../database/LibraryCopies.h"
#include "FailingLibrary.h"
#include "FakePresenter.h"
#include "RenderProbe.h"
#include "app/MGlobals.h"
#include "app/MenuAccessors.h"
#include "app/MenuItem.h"
#include "app/MenuRouter.h"
#include "controls/TextFieldUndo.h"
#include "database/DBGlobals.h"
#include "lists/cLibraryListbox.h"
#include "smartgroups/EnhancedPopup.h"
#include "smartgroups/FocusField.h"
#include "smartgroups/SmartGroupCommands.h"
#include "windowing/MenuBar1.h"
#include "windowing/WindowList.h"
#include "windowing/WindowMenuItem.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// Spelled out here instead of taken from the builder, so that a change to the stored opening fails
// in these tests.
const QString kStart = QStringLiteral("SELECT * FROM Domains WHERE ");

// A control's frame in the sheet's coordinates, also for a control inside the well.
QRect frameOf(const WNDFilterWindow &sheet, const QWidget *control)
{
    // mapTo adds up the offsets of all parents on the way, so a control placed inside the well can
    // be compared with one that stands directly in the sheet.
    return QRect(control->mapTo(sheet.centralWidget(), QPoint(0, 0)), control->size());
}

// A separator in the popup counts as an item and gives an empty text.
QStringList items(const QComboBox *popup)
{
    QStringList texts;
    for (int i = 0; i < popup->count(); ++i)
        texts << popup->itemText(i);
    return texts;
}

// A row as the user reads it: criterion, operator and value.
QString rowText(const WNDFilterWindow &sheet, int index)
{
    return sheet.popCriteria(index)->currentText() + QLatin1Char('|') + sheet.popType(index)->currentText()
           + QLatin1Char('|') + sheet.txtContent(index)->text();
}

// RowsOnScreen goes from top to bottom, which is not the order of the indexes once a row has been
// added in the middle.
QStringList rowsOnScreen(const WNDFilterWindow &sheet)
{
    QStringList rows;
    for (const int index : sheet.RowsOnScreen())
        rows << rowText(sheet, index);
    return rows;
}

// The criterion has to come first: changing it refills the operator popup and puts it back to the
// first entry, which would undo an operator chosen earlier. The text goes in directly, past the
// mask that holds typing to digits.
void choose(WNDFilterWindow &sheet, int index, const QString &criterion, int op, const QString &value)
{
    sheet.popCriteria(index)->SelectText(criterion);
    sheet.popType(index)->setCurrentIndex(op);
    sheet.txtContent(index)->setText(value);
}

// Each record becomes one line with its fields joined by "|"; IdxField counts from 1. A select
// that gives no record set looks the same as one without rows.
QStringList query(const QString &sql, const QVariantList &values = {})
{
    QStringList rows;
    RecordSetRef rs = DBGlobals::MyDB->SQLSelect(sql, values);
    for (; rs && !rs->AtEnd(); rs->MoveNext()) {
        QStringList fields;
        for (int i = 1; i <= rs->FieldCount(); ++i)
            fields << rs->IdxField(i);
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

// The window has to be active before its widgets can have the keyboard focus. A failed QVERIFY
// leaves only this helper: the failure is recorded, and the calling test goes on.
void show(QWidget &window)
{
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// Hidden windows are listed too, so an empty list means that the sheet is gone and not merely
// closed.
QList<WNDFilterWindow *> openSheets()
{
    QList<WNDFilterWindow *> sheets;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *sheet = qobject_cast<WNDFilterWindow *>(window))
            sheets << sheet;
    return sheets;
}

// Gives -1 for a name that is not in the list, which as a list index means no selection.
int rowOf(const cLibraryListbox &list, const QString &name)
{
    return int(list.GetColumnAsArray(0).indexOf(name));
}

} // namespace

// One template library is built for the whole run, and each test works on its own copy, so a test
// may change groups without affecting the next. Most tests drive the sheet directly; those for the
// commands go through the list and the library as well.
class TestWNDFilterWindow : public QObject {
    Q_OBJECT

    LibraryCopies mLibrary;
    // Made anew for each test, so the messages counted in it are those of that test alone.
    std::unique_ptr<FakePresenter> mPresenter;
    // The column names the library chose for "Account" and "Renewal", in that order. They are
    // filled in while the template is built, which comes before any data function that uses them.
    QStringList mCustomColumns;

    // A new library with its default groups, the custom fields "Account" and "Renewal", and a custom
    // field whose column is missing from the domains table.
    void buildTemplate()
    {
        // The column headers are in place before the library is made and its custom fields are
        // created.
        MGlobals::SetColumnHeaders();
        // The QVERIFY inside returns from this function only. The column name comes back through
        // the last argument of CustomFieldCreate and is kept, since the tests cannot know it
        // beforehand.
        mLibrary.Make([this](DomainLibrary &library) {
            for (const QString &heading : {QStringLiteral("Account"), QStringLiteral("Renewal")}) {
                QString column;
                QVERIFY(library.CustomFieldCreate(heading, QString(), column));
                mCustomColumns << column;
            }
            // Written straight into the table because CustomFieldCreate would also make the
            // column. The criteria popup has to leave this field out.
            library.SQLExecute(QStringLiteral("INSERT INTO customFields (ColumnHeader, DBName, defaultValue, active) "
                                              "VALUES ('Lost', 'ckcustomfield99', '', 1)"));
        });
    }

private slots:
    // This runs before the first init, when mPresenter does not exist yet, so the building gets a
    // presenter of its own.
    void initTestCase()
    {
        FakePresenter quiet;
        buildTemplate();
    }

    // The presenter is there before the library is opened. The headers live in MGlobals and
    // outlast a test, so they are set again before the custom fields of this copy are loaded.
    void init()
    {
        mPresenter = std::make_unique<FakePresenter>();
        mLibrary.OpenCopy();
        MGlobals::SetColumnHeaders();
        DBGlobals::MyDB->CustomFieldsLoad();
    }

    // The library is closed while the presenter still exists, the reverse of the order in init.
    void cleanup()
    {
        mLibrary.CloseCopy();
        mPresenter.reset();
    }

    // ---- The sheet and its rows --------------------------------------------------------------

    void creation_opensWithOneTextRow()
    {
        // The sheet is never shown here, so the checks use isHidden, which tells whether a control
        // was hidden itself; isVisible would be false for all of them.
        WNDFilterWindow sheet;
        QCOMPARE(sheet.size(), QSize(614, 222));
        QCOMPARE(sheet.Title(), QStringLiteral("Filter Window"));
        QCOMPARE(sheet.Frame(), int(WindowList::kSheetFrame));
        QCOMPARE(sheet.windowModality(), Qt::WindowModal);
        QVERIFY(sheet.ButtonPressed.isEmpty());
        QVERIFY(!sheet.isEditing);
        QCOMPARE(sheet.RowIndexes(), QList<int>{0});
        // An index without a row gives null instead of a control. Other tests use this to see
        // which rows exist.
        QVERIFY(!sheet.popCriteria(1));
        QCOMPARE(sheet.popCriteria(0)->currentText(), QStringLiteral("Domain Name"));
        QCOMPARE(items(sheet.popType(0)), (QStringList{"Is equal to", "Is not equal to", "Contains", "Does not contain",
                                                       "Begins with", "Ends with"}));
        QCOMPARE(sheet.popType(0)->currentIndex(), 0);
        QCOMPARE(sheet.txtContent(0)->width(), 137);
        QVERIFY(sheet.txtContent(0)->Mask().isEmpty());
        QVERIFY(sheet.lblDaysOld(0)->isHidden());
        // The only row cannot be removed, so its button starts disabled.
        QVERIFY(!sheet.BBRemove(0)->isEnabled());
        QCOMPARE(items(sheet.popAnyAll), (QStringList{"Any", "All"}));
        QCOMPARE(sheet.popAnyAll->currentIndex(), 0);
        // Within a row the buttons stand highest, at 140, the value field 3 and the popups 4 below
        // them. The same offsets hold for every row added later.
        QCOMPARE(frameOf(sheet, sheet.popCriteria(0)), QRect(37, 144, 180, 20));
        QCOMPARE(frameOf(sheet, sheet.popType(0)), QRect(229, 144, 134, 20));
        QCOMPARE(frameOf(sheet, sheet.txtContent(0)), QRect(376, 143, 137, 20));
        QCOMPARE(frameOf(sheet, sheet.BBRemove(0)), QRect(524, 140, 27, 26));
        QCOMPARE(frameOf(sheet, sheet.BBAdd(0)), QRect(551, 140, 27, 26));
        QCOMPARE(frameOf(sheet, sheet.ImageWellBack), QRect(20, 131, 574, 45));
        QCOMPARE(frameOf(sheet, sheet.PushButton2), QRect(406, 182, 80, 20));
        QCOMPARE(frameOf(sheet, sheet.PushButton1), QRect(498, 182, 80, 20));
        QVERIFY(sheet.txtGroupName->text().isEmpty());
    }

    void focus_startsInTheNameField()
    {
        // The sheet must be shown and active for this, and the focus may arrive a moment later, so
        // the check waits.
        WNDFilterWindow sheet;
        show(sheet);
        QTRY_VERIFY(sheet.txtGroupName->hasFocus());
        QVERIFY(!sheet.txtContent(0)->HasFocus);
    }

    void windowMenu_listsNoSheetAndOffersNeitherMinimizeNorZoom()
    {
        // The router needs its menu bar before UpdateMenus can fill the Window menu and set its
        // commands for the sheet in front.
        MenuRouter::instance().SetMenuBar(&MenuBar1::instance());
        WNDFilterWindow sheet;
        show(sheet);
        MenuRouter::instance().UpdateMenus();
        const MenuItem *menu = MenuAccessors::WindowMenu();
        for (int i = 0; i < menu->Count(); ++i)
            QVERIFY(!qobject_cast<WindowMenuItem *>(menu->Item(i)));
        QVERIFY(!MenuAccessors::WindowMinimize()->isEnabled());
        QVERIFY(!MenuAccessors::WindowZoom()->isEnabled());
    }

    // Each step presses "+" (a) or "-" (r) in the row of that index, on a shown sheet.
    void rows_addAndRemove_data()
    {
        // The order lists row indexes from top to bottom. An index is a row's lasting name, given
        // in the order of creation, and says nothing about its place.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<int>("height");
        QTest::newRow("add below the first row") << QStringList{"a0"} << QList<int>{0, 1} << 253;
        // A new row goes directly below the one whose "+" was pressed, so the second one, index 2,
        // pushes row 1 down.
        QTest::newRow("add below the first row again") << QStringList{"a0", "a0"} << QList<int>{0, 2, 1} << 284;
        QTest::newRow("remove the added row") << QStringList{"a0", "r1"} << QList<int>{0} << 222;
        QTest::newRow("remove the first row") << QStringList{"a0", "r0"} << QList<int>{1} << 222;
        QTest::newRow("remove a middle row") << QStringList{"a0", "a1", "r1"} << QList<int>{0, 2} << 253;
        // Index 1 is not used again after its row is gone; the next row gets 2.
        QTest::newRow("indexes are not given again") << QStringList{"a0", "r1", "a0"} << QList<int>{0, 2} << 253;
        QTest::newRow("the last row cannot go") << QStringList{"r0"} << QList<int>{0} << 222;
        // The order goes 0 1, then 0 2 1, then 0 2 3 1, and without row 1 it is 0 2 3. Three rows
        // give 222 + 2 * 31 = 284.
        QTest::newRow("add while a resize is under way, then remove")
            << QStringList{"a0", "a0", "a2", "r1"} << QList<int>{0, 2, 3} << 284;
    }
    void rows_addAndRemove()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, order);
        QFETCH(int, height);
        WNDFilterWindow sheet;
        show(sheet);
        for (const QString &step : steps) {
            // "a2" is taken apart into the button, "+", and the row index, 2. The clicks follow
            // each other without waiting for the sheet to finish growing.
            const int index = step.mid(1).toInt();
            QToolButton *button = step.startsWith(QLatin1Char('a')) ? sheet.BBAdd(index) : sheet.BBRemove(index);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QCOMPARE(sheet.RowsOnScreen(), order);
        // The height is waited for because the resize takes time, while the order above is right
        // as soon as the click returns.
        QTRY_COMPARE(sheet.height(), height);
        QCOMPARE(sheet.width(), 614);
        // Each row after the first adds 31 to the well and moves the buttons below it down by the
        // same amount.
        const int extra = 31 * (int(order.size()) - 1);
        QCOMPARE(frameOf(sheet, sheet.ImageWellBack), QRect(20, 131, 574, 45 + extra));
        QCOMPARE(frameOf(sheet, sheet.PushButton1).top(), 182 + extra);
        QCOMPARE(frameOf(sheet, sheet.PushButton2).top(), 182 + extra);
        // Controls are fetched by index but measured by place, so a row left at its old height
        // after another was added or removed shows up here.
        for (int place = 0; place < order.size(); ++place) {
            const int index = order.at(place);
            const int top = 140 + 31 * place;
            QCOMPARE(frameOf(sheet, sheet.BBAdd(index)).top(), top);
            QCOMPARE(frameOf(sheet, sheet.BBRemove(index)).top(), top);
            QCOMPARE(frameOf(sheet, sheet.popCriteria(index)).top(), top + 4);
            QCOMPARE(frameOf(sheet, sheet.txtContent(index)).top(), top + 3);
            // The remove buttons depend on the number of rows: with a second row they all work,
            // and when one row is left its button is disabled again.
            QCOMPARE(sheet.BBRemove(index)->isEnabled(), order.size() > 1);
            QVERIFY(sheet.txtContent(index)->isVisible());
        }
        // The cases use indexes up to 3, so 0 to 4 covers the removed rows and one that never
        // existed; both have to give null.
        for (int index = 0; index < 5; ++index)
            QCOMPARE(bool(sheet.txtContent(index)), order.contains(index));
    }

    void rows_addedRowStartsAsANewTextRow()
    {
        WNDFilterWindow sheet;
        show(sheet);
        // Row 0 gets the kind that differs most, with a narrow field and a days label, so anything
        // the new row copied from it would be seen.
        choose(sheet, 0, QStringLiteral("Expiration Date"), 1, QStringLiteral("30"));
        QTest::mouseClick(sheet.BBAdd(0), Qt::LeftButton);
        QCOMPARE(rowText(sheet, 1), QStringLiteral("Domain Name|Is equal to|"));
        QCOMPARE(sheet.popCriteria(1)->count(), sheet.popCriteria(0)->count());
        QCOMPARE(sheet.txtContent(1)->width(), 137);
        QVERIFY(sheet.lblDaysOld(1)->isHidden());
        QCOMPARE(rowText(sheet, 0), QStringLiteral("Expiration Date|Was in the last|30"));
    }

    void rows_twentyMoreRowsGrowTheSheetOnAndOn()
    {
        WNDFilterWindow sheet;
        show(sheet);
        // Pressing "+" in the bottom row each time keeps places and indexes the same. Twenty rows
        // add 620, which takes the height from 222 to 842.
        for (int i = 0; i < 20; ++i)
            QTest::mouseClick(sheet.BBAdd(sheet.RowsOnScreen().constLast()), Qt::LeftButton);
        QTRY_COMPARE(sheet.height(), 842);
        QCOMPARE(frameOf(sheet, sheet.PushButton1).top(), 182 + 620);
    }

    void criterion_changeSetsTheRowsKind_data()
    {
        // The width shows whether there is a days label: a date's field shrinks from 137 to 88 to
        // make room for it. The mask limits what can be typed, and a text field has none.
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QStringList>("operators");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("mask");
        QTest::newRow("date") << "Expiration Date" << QStringList{"Is in the next", "Was in the last"} << 88
                              << "###########";
        QTest::newRow("number") << "Page Rank" << QStringList{"Is equal to", "Is greater than", "Is less than"} << 137
                                << "################";
        QTest::newRow("text") << "Notes"
                              << QStringList{"Is equal to", "Is not equal to", "Contains", "Does not contain",
                                             "Begins with", "Ends with"}
                              << 137 << "";
        QTest::newRow("custom field") << "Renewal"
                                      << QStringList{"Is equal to", "Is not equal to", "Contains", "Does not contain",
                                                     "Begins with", "Ends with"}
                                      << 137 << "";
    }
    void criterion_changeSetsTheRowsKind()
    {
        QFETCH(QString, criterion);
        QFETCH(QStringList, operators);
        QFETCH(int, width);
        QFETCH(QString, mask);
        WNDFilterWindow sheet;
        show(sheet);
        // From each other kind, so every change is a real one.
        for (const QString &before : {QStringLiteral("Creation Date"), QStringLiteral("Feed Hits"), QStringLiteral("Owner")}) {
            // The second operator and a value are set first, so that a popup left alone or a value
            // cleared by the change can be told from the expected result.
            sheet.popCriteria(0)->SelectText(before);
            sheet.popType(0)->setCurrentIndex(1);
            sheet.txtContent(0)->setText(QStringLiteral("7"));
            sheet.popCriteria(0)->SelectText(criterion);
            QCOMPARE(items(sheet.popType(0)), operators);
            // One of the three starting criteria has the same kind as the new one, so the operator
            // goes back to the first entry even when its list stays the same.
            QCOMPARE(sheet.popType(0)->currentIndex(), 0);
            QCOMPARE(sheet.txtContent(0)->width(), width);
            QCOMPARE(sheet.txtContent(0)->Mask(), mask);
            QCOMPARE(sheet.lblDaysOld(0)->isVisible(), width == 88);
            // The value typed before stays.
            QCOMPARE(sheet.txtContent(0)->text(), QStringLiteral("7"));
        }
        // The label ends at 463 + 50 = 513, just where the wider field ends at 376 + 137, so the
        // row keeps its right edge.
        if (width == 88)
            QCOMPARE(frameOf(sheet, sheet.lblDaysOld(0)), QRect(463, 144, 50, 20));
    }

    void criterion_separatorChosenByCodeMakesATextRow()
    {
        WNDFilterWindow sheet;
        sheet.popCriteria(0)->SelectText(QStringLiteral("Page Rank"));
        // An empty tag matches the first separator, entry 10. Its empty column counts as text,
        // hence the six operators.
        sheet.popCriteria(0)->SelectRowTag(QString());
        QCOMPARE(sheet.popCriteria(0)->ListIndex(), 10);
        QCOMPARE(sheet.popType(0)->count(), 6);
    }

    void criterion_everyRowListsTheLibrarysCustomFields()
    {
        WNDFilterWindow sheet;
        // A row added later must offer the same criteria as the first one, so both are checked.
        sheet.AddControl(0);
        for (const int index : {0, 1}) {
            const QStringList criteria = items(sheet.popCriteria(index));
            // 28 built-in entries plus "Account" and "Renewal". The field "Lost" is missing
            // because the domains table has no column for it.
            QCOMPARE(criteria.size(), 30);
            QCOMPARE(criteria.mid(26), (QStringList{"IP", "", "Account", "Renewal"}));
            // The row tag holds the column written to the query, while the text is only the
            // heading the user sees.
            QCOMPARE(sheet.popCriteria(index)->RowTag(28).toString(), mCustomColumns.at(0));
            QCOMPARE(sheet.popCriteria(index)->currentIndex(), 0);
        }
    }

    // ---- OK and Cancel -----------------------------------------------------------------------

    void ok_withoutAValueSaysSoAndStaysOpen()
    {
        WNDFilterWindow sheet;
        show(sheet);
        // Two rows without a value, so the refusal covers the sheet as a whole and not just its
        // first row.
        sheet.AddControl(0);
        sheet.txtContent(1)->setText(QString());
        QTest::mouseClick(sheet.PushButton1, Qt::LeftButton);
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.at(0).message, QStringLiteral("The Smart Group could not be created."));
        QCOMPARE(mPresenter->messages.at(0).explanation,
                 QStringLiteral("Please set a condition that must be met for the Smart Group."));
        QVERIFY(sheet.isVisible());
        QVERIFY(sheet.ButtonPressed.isEmpty());
        QVERIFY(sheet.MySQL.isEmpty());

        // The same sheet goes on after the refusal. Row 0 is still empty and is simply left out,
        // so the query holds one condition.
        sheet.txtContent(1)->setText(QStringLiteral("shop"));
        sheet.popType(1)->setCurrentIndex(2);
        QTest::mouseClick(sheet.PushButton1, Qt::LeftButton);
        QCOMPARE(sheet.ButtonPressed, QStringLiteral("OK"));
        QCOMPARE(sheet.MySQL, kStart + "domainName  LIKE '%shop%'");
        QVERIFY(!sheet.isVisible());
    }

    void ok_refusesANumberThatIsNotDigits()
    {
        WNDFilterWindow sheet;
        show(sheet);
        sheet.AddControl(0);
        choose(sheet, 0, QStringLiteral("Owner"), 0, QStringLiteral("me"));
        // The value is left empty so that the keys below are the only source of what the field
        // contains.
        choose(sheet, 1, QStringLiteral("Incoming Links"), 1, QString());
        // Typing is held to digits; what the program puts there is checked on OK.
        QTest::keyClicks(sheet.txtContent(1), QStringLiteral("5x0"));
        QCOMPARE(sheet.txtContent(1)->text(), QStringLiteral("50"));
        // setText does not pass through the mask, so this value reaches the builder, which refuses
        // it.
        sheet.txtContent(1)->setText(QStringLiteral("50 OR 1=1"));
        QTest::mouseClick(sheet.PushButton1, Qt::LeftButton);
        QCOMPARE(mPresenter->messages.size(), 1);
        QVERIFY(mPresenter->messages.at(0).explanation.contains(QLatin1String("Incoming Links")));
        QVERIFY(mPresenter->messages.at(0).explanation.contains(QLatin1String("16 digits")));
        QVERIFY(sheet.ButtonPressed.isEmpty());
        QVERIFY(sheet.isVisible());
        // The focus moves to the row at fault, which is the second one, although the first row and
        // its value are fine.
        QTRY_VERIFY(sheet.txtContent(1)->hasFocus());
    }

    void ok_takesRowsByIndexNotByPlace()
    {
        // Places and indexes are made to differ: the additions give 0 3 2 1 from top to bottom,
        // and removing row 3 leaves 0 2 1.
        WNDFilterWindow sheet;
        sheet.AddControl(0);
        sheet.AddControl(0); // row 2 stands between rows 0 and 1
        sheet.AddControl(0); // row 3 stands under row 0
        sheet.BBRemove_Action(3);
        QCOMPARE(sheet.RowsOnScreen(), (QList<int>{0, 2, 1}));
        choose(sheet, 0, QStringLiteral("Owner"), 0, QStringLiteral("zero"));
        choose(sheet, 1, QStringLiteral("Owner"), 0, QStringLiteral("one"));
        choose(sheet, 2, QStringLiteral("Owner"), 0, QStringLiteral("two"));
        sheet.popAnyAll->setCurrentIndex(1);
        sheet.PushButton1_Action();
        // The query follows the indexes, zero, one, two, while the screen shows zero, two, one.
        QCOMPARE(sheet.MySQL, kStart + "Owner  = 'zero' AND Owner  = 'one' AND Owner  = 'two'");
    }

    void ok_writesTheLimit()
    {
        WNDFilterWindow sheet;
        show(sheet);
        choose(sheet, 0, QStringLiteral("Owner"), 0, QStringLiteral("me"));
        // The field can be used only while the box is ticked. Ticked but empty it counts as a
        // limit that is not a number, and OK refuses it.
        QVERIFY(!sheet.txtLimit->isEnabled());
        sheet.chkLimit->setChecked(true);
        QVERIFY(sheet.txtLimit->isEnabled());
        QTest::mouseClick(sheet.PushButton1, Qt::LeftButton);
        QCOMPARE(mPresenter->messages.size(), 1);
        QVERIFY(sheet.ButtonPressed.isEmpty());
        // The field drops the letter, so "2a5" arrives as 25.
        QTest::keyClicks(sheet.txtLimit, QStringLiteral("2a5"));
        QTest::mouseClick(sheet.PushButton1, Qt::LeftButton);
        QCOMPARE(sheet.MySQL, kStart + "Owner  = 'me' LIMIT 25");
    }

    void cancel_keepsTheQuery()
    {
        WNDFilterWindow sheet;
        show(sheet);
        // A query set beforehand shows that Cancel leaves MySQL alone; an empty one would not tell
        // "kept" from "cleared".
        sheet.MySQL = QStringLiteral("earlier");
        choose(sheet, 0, QStringLiteral("Owner"), 0, QStringLiteral("me"));
        QTest::mouseClick(sheet.PushButton2, Qt::LeftButton);
        QCOMPARE(sheet.ButtonPressed, QStringLiteral("Cancel"));
        QCOMPARE(sheet.MySQL, QStringLiteral("earlier"));
        QVERIFY(!sheet.isVisible());
    }

    void keys_returnPressesOKAndEscapeCancel_data()
    {
        // The focus is given as a word because a data row is made before the sheet exists; the
        // test turns it into the control.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("pressed");
        QTest::newRow("return in a value field") << int(Qt::Key_Return) << "value" << "OK";
        QTest::newRow("enter in the name field") << int(Qt::Key_Enter) << "name" << "OK";
        QTest::newRow("return on a popup") << int(Qt::Key_Return) << "popup" << "OK";
        QTest::newRow("escape") << int(Qt::Key_Escape) << "value" << "Cancel";
    }
    void keys_returnPressesOKAndEscapeCancel()
    {
        QFETCH(int, key);
        QFETCH(QString, focus);
        QFETCH(QString, pressed);
        WNDFilterWindow sheet;
        show(sheet);
        // Without a value OK would be refused and ButtonPressed would stay empty.
        sheet.txtContent(0)->setText(QStringLiteral("x"));
        QWidget *target = focus == QLatin1String("value")  ? static_cast<QWidget *>(sheet.txtContent(0))
                          : focus == QLatin1String("name") ? static_cast<QWidget *>(sheet.txtGroupName)
                                                           : static_cast<QWidget *>(sheet.popType(0));
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(sheet.ButtonPressed, pressed);
    }

    // ---- Keyboard focus ----------------------------------------------------------------------

    // Rows 0, 2, 1 from top to bottom; the focus starts in `from` ("name" or a row index).
    void tab_movesBetweenValueFieldsByPlace_data()
    {
        // With rows 0, 2, 1 on screen, going by place and going by index lead to different fields,
        // so a mix-up of the two fails.
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("to");
        QTest::newRow("top to the row below it") << "0" << false << 2;
        QTest::newRow("middle to the row below on screen") << "2" << false << 1;
        QTest::newRow("bottom back to the first row") << "1" << false << 0;
        QTest::newRow("shift from the bottom to the middle") << "1" << true << 2;
        // Backwards the movement stops at the first row, while forwards the bottom row leads round
        // to the top.
        QTest::newRow("shift from the first row stays there") << "0" << true << 0;
        QTest::newRow("from the name field to the first row") << "name" << false << 0;
    }
    void tab_movesBetweenValueFieldsByPlace()
    {
        QFETCH(QString, from);
        QFETCH(bool, shift);
        QFETCH(int, to);
        WNDFilterWindow sheet;
        // Adding twice below row 0 gives the order 0, 2, 1 that the cases expect.
        sheet.AddControl(0);
        sheet.AddControl(0);
        show(sheet);
        QWidget *start = from == QLatin1String("name") ? static_cast<QWidget *>(sheet.txtGroupName)
                                                      : sheet.txtContent(from.toInt());
        start->setFocus();
        QTRY_VERIFY(start->hasFocus());
        // Qt reports Shift+Tab as the key Backtab with the Shift modifier, so it is sent in that
        // form.
        QTest::keyClick(start, shift ? Qt::Key_Backtab : Qt::Key_Tab, shift ? Qt::ShiftModifier : Qt::NoModifier);
        QTRY_VERIFY(sheet.txtContent(to)->hasFocus());
        QVERIFY(sheet.txtContent(to)->HasFocus);
    }

    void tab_withoutTheFirstRowStaysPut()
    {
        WNDFilterWindow sheet;
        sheet.AddControl(0);
        // With row 0 gone only row 1 is left, so there is no first row to go back to.
        sheet.BBRemove_Action(0);
        show(sheet);
        sheet.txtContent(1)->setFocus();
        QTRY_VERIFY(sheet.txtContent(1)->hasFocus());
        // Character 9 is the tab. True means the key was taken although the focus did not move, so
        // Qt does not carry it on to another control; an ordinary letter gives false and reaches
        // the field.
        QVERIFY(sheet.Event_KeyDown(QString(QChar(9)), false));
        QVERIFY(sheet.txtContent(1)->hasFocus());
        QVERIFY(!sheet.Event_KeyDown(QStringLiteral("a"), false));
    }

    void activation_keepsTheFocusedValueField()
    {
        WNDFilterWindow sheet;
        sheet.AddControl(0);
        sheet.AddControl(1);
        show(sheet);
        sheet.txtContent(2)->setFocus();
        QTRY_VERIFY(sheet.txtContent(2)->HasFocus);
        // A second window takes the activation away. When the sheet comes back, the focus has to
        // return to row 2 and not to the name field, where a newly opened sheet starts.
        QWidget other;
        show(other);
        show(sheet);
        QTRY_VERIFY(sheet.txtContent(2)->hasFocus());
        QVERIFY(sheet.txtContent(2)->HasFocus);
    }

    // ---- A stored group read back ------------------------------------------------------------

    void edit_readsTheDefaultGroupsIntoRows_data()
    {
        // anyAll is the popup's index, 0 for Any and 1 for All. A group with a single condition
        // has no conjunction and shows Any.
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("anyAll");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("Expiring") << "Expiring" << 0 << QStringList{"Expiration Date|Is in the next|60"};
        QTest::newRow("Top Performing") << "Top Performing" << 1
                                        << QStringList{"Incoming Links|Is greater than|5000", "Page Rank|Is greater than|5"};
        QTest::newRow("Popular Blogs") << "Popular Blogs" << 1
                                       << QStringList{"Page Title|Contains|blog", "Incoming Links|Is greater than|10000"};
        QTest::newRow("Popular Forums") << "Popular Forums" << 1
                                        << QStringList{"Page Title|Contains|forum", "Incoming Links|Is greater than|10000"};
        QTest::newRow("High PageRank Sites") << "High PageRank Sites" << 0 << QStringList{"Page Rank|Is greater than|6"};
        QTest::newRow("Up And Comers") << "Up And Comers" << 1
                                       << QStringList{"Page Rank|Is less than|4", "Incoming Links|Is greater than|15000"};
    }
    void edit_readsTheDefaultGroupsIntoRows()
    {
        QFETCH(QString, group);
        QFETCH(int, anyAll);
        QFETCH(QStringList, rows);
        // The query is taken from the library's own table, so the text is exactly what a new
        // library stores. With one field selected, the line is the query itself.
        const QString sql = query(QStringLiteral("SELECT groupSql FROM groups WHERE groupName=?"), {group}).value(0);
        WNDFilterWindow sheet;
        sheet.EditSmartFolder(sql, group);
        QVERIFY(sheet.isEditing);
        QCOMPARE(sheet.txtGroupName->text(), group);
        QCOMPARE(sheet.popAnyAll->currentIndex(), anyAll);
        QCOMPARE(rowsOnScreen(sheet), rows);
        // Rows read from a query are added at the bottom one after the other. Places and indexes
        // agree, and OK, which goes by index, writes the conditions in their stored order.
        QCOMPARE(sheet.RowIndexes(), sheet.RowsOnScreen());
        // The sheet is not shown, and its height is right at once, without waiting.
        QCOMPARE(sheet.height(), 222 + 31 * (int(rows.size()) - 1));
        for (const int index : sheet.RowIndexes())
            QVERIFY(sheet.NoteMark(index)->isHidden());
        QVERIFY(sheet.lblUnread->isHidden());
        // Only "Expiring" starts with a date, the one kind that shows the days label.
        QCOMPARE(sheet.lblDaysOld(0)->isHidden(), group != QLatin1String("Expiring"));
        // A name moves the focus to the first row's value.
        QCOMPARE(sheet.focusWidget(), sheet.txtContent(0));
        // Accepted as it is, the sheet writes the same query again.
        sheet.PushButton1_Action();
        QCOMPARE(sheet.MySQL, sql);
    }

    void edit_writesBackWhatItRead_data()
    {
        // Each query is in the form the builder writes, so every row has to be read without a mark
        // and come out letter for letter the same.
        QTest::addColumn<QString>("sql");
        QTest::newRow("hostile values") << kStart + "Owner  = 'it''s OR x' OR notes  LIKE '% AND 50%%' OR ip  != ' LIMIT 1'";
        QTest::newRow("every text operator")
            << kStart + "registrar  LIKE 'a= b%' AND pageTitle  NOT LIKE '%\\%' AND notes  LIKE '%naïve'";
        // The custom column's name is known here because initTestCase runs before the data
        // functions.
        QTest::newRow("a custom field and a limit")
            << kStart + "\"" + mCustomColumns.at(1) + "\"  LIKE '%x%' LIMIT 10";
        QTest::newRow("was in the last") << kStart + "blogLastUpdate >= date( 'now', '-3 days' )AND blogLastUpdate<= date('now')";
    }
    void edit_writesBackWhatItRead()
    {
        QFETCH(QString, sql);
        WNDFilterWindow sheet;
        sheet.EditSmartFolder(sql, QString());
        for (const int index : sheet.RowIndexes())
            QVERIFY(sheet.NoteMark(index)->isHidden());
        sheet.PushButton1_Action();
        QCOMPARE(sheet.ButtonPressed, QStringLiteral("OK"));
        QCOMPARE(sheet.MySQL, sql);
    }

    void edit_marksWhatItCouldNotReadExactly()
    {
        WNDFilterWindow sheet;
        // Five pieces, three rows: the first is read loosely, the second names a column that is no
        // criterion, the third is exact. Reading stops at the bare "domainName", so the good piece
        // after it is left unread too.
        sheet.EditSmartFolder(kStart + "Owner LIKE 'abc' OR ckcustomfield99  = 'x' OR registrar  = 'r' OR domainName OR ip  = 'y'",
                              QString());
        QCOMPARE(rowsOnScreen(sheet), (QStringList{"Owner|Contains|abc", "Domain Name|Is equal to|x", "Registrar|Is equal to|r"}));
        QVERIFY(!sheet.NoteMark(0)->isHidden());
        QVERIFY(sheet.NoteMark(0)->toolTip().contains(QLatin1String("Owner LIKE 'abc'")));
        // A custom field the library lacks is no criterion here.
        QVERIFY(!sheet.NoteMark(1)->isHidden());
        // The row falls back to the first criterion, Domain Name, and keeps its value. The tooltip
        // has to name the stored column, because the row no longer shows it.
        QVERIFY(sheet.NoteMark(1)->toolTip().contains(QLatin1String("ckcustomfield99")));
        QVERIFY(sheet.NoteMark(2)->isHidden());
        QVERIFY(!sheet.lblUnread->isHidden());
        QVERIFY(sheet.lblUnread->toolTip().contains(QLatin1String("domainName OR ip  = 'y'")));
        // No name: the focus stays where it was.
        QVERIFY(sheet.focusWidget() != sheet.txtContent(0));

        // Changing a marked row takes its mark away.
        show(sheet);
        // One typed letter is enough: once changed, the row is the user's own and no longer a
        // doubtful reading of the stored text.
        QTest::keyClicks(sheet.txtContent(0), QStringLiteral("d"));
        QVERIFY(sheet.NoteMark(0)->isHidden());
    }

    void edit_readsTheLimit()
    {
        WNDFilterWindow sheet;
        // The limit goes to its own box and field and is not added to the last row's value.
        sheet.EditSmartFolder(kStart + "Owner  = 'x' LIMIT 7", QStringLiteral("Seven"));
        QVERIFY(sheet.chkLimit->isChecked());
        QCOMPARE(sheet.txtLimit->text(), QStringLiteral("7"));
    }

    // ---- The main window's commands ----------------------------------------------------------

    void commands_newGroupIsAddedUnselected_data()
    {
        // The second column is the name expected in the list: a new group left without a name gets
        // "New Smart Group".
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("named") << "Shops" << "Shops";
        QTest::newRow("unnamed") << "" << "New Smart Group";
    }
    void commands_newGroupIsAddedUnselected()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        cLibraryListbox list;
        list.show();
        // The whole library is selected beforehand, so a jump of the selection to the new group
        // would be seen.
        list.SetListIndex(cLibraryListbox::kLibraryRow);
        // The count before the addition is also the index of the row that will be added at the
        // end.
        const int rows = list.ListCount();
        QSignalSpy selected(&list, &cLibraryListbox::GroupSelected);
        // OpenSheet without a parent leaves the sheet to the caller, so the test owns it and can
        // press its buttons without a modal wait.
        std::unique_ptr<WNDFilterWindow> sheet(SmartGroupCommands::OpenSheet(list, false, nullptr));
        QVERIFY(sheet);
        QVERIFY(!sheet->isEditing);
        sheet->txtGroupName->setText(typed);
        choose(*sheet, 0, QStringLiteral("Domain Name"), 2, QStringLiteral("shop"));
        // OK has to come before ApplySheet, which works from the button and the query the sheet
        // has recorded.
        sheet->PushButton1_Action();
        SmartGroupCommands::ApplySheet(*sheet, list);
        QCOMPARE(list.ListCount(), rows + 1);
        QCOMPARE(list.Cell(rows, 0), stored);
        QCOMPARE(list.GetGroup(rows)->SQL, kStart + "domainName  LIKE '%shop%'");
        QCOMPARE(query(QStringLiteral("SELECT groupSql FROM groups WHERE groupid=?"), {list.GetGroup(rows)->ID}),
                 QStringList{kStart + "domainName  LIKE '%shop%'"});
        QCOMPARE(list.ListIndex(), int(cLibraryListbox::kLibraryRow));
        QVERIFY(selected.isEmpty());
    }

    void commands_editStoresTheQueryAndNameAndReloads_data()
    {
        // An emptied name is stored empty when editing; the default name is given only to new
        // groups.
        QTest::addColumn<QString>("typed");
        QTest::newRow("renamed") << "Risers";
        QTest::newRow("name left empty") << "";
    }
    void commands_editStoresTheQueryAndNameAndReloads()
    {
        QFETCH(QString, typed);
        cLibraryListbox list;
        list.show();
        const int row = rowOf(list, QStringLiteral("Up And Comers"));
        list.SetListIndex(row);
        const qint64 id = list.GetGroup(row)->ID;
        // The spy is made after the row is selected, so that selection is not counted and what
        // arrives later comes from the edit.
        QSignalSpy selected(&list, &cLibraryListbox::GroupSelected);
        std::unique_ptr<WNDFilterWindow> sheet(SmartGroupCommands::OpenSheet(list, true, nullptr));
        QVERIFY(sheet);
        QVERIFY(sheet->isEditing);
        QCOMPARE(rowsOnScreen(*sheet), (QStringList{"Page Rank|Is less than|4", "Incoming Links|Is greater than|15000"}));
        // Row 1 is the "Incoming Links" condition; row 0 is left alone to show that it survives
        // the edit.
        sheet->txtContent(1)->setText(QStringLiteral("20000"));
        sheet->txtGroupName->setText(typed);
        sheet->PushButton1_Action();
        SmartGroupCommands::ApplySheet(*sheet, list);
        const QString sql = kStart + "currentPageRank  < 4 AND totalLinks  > 20000";
        QCOMPARE(query(QStringLiteral("SELECT groupName, groupSql FROM groups WHERE groupid=?"), {id}),
                 QStringList{typed + QLatin1Char('|') + sql});
        QCOMPARE(list.Cell(row, 0), typed);
        QCOMPARE(list.GetGroup(row)->Name, typed);
        QCOMPARE(list.ListIndex(), row);
        // The selected row does not change, so the list would have no reason of its own to load
        // the group again. Exactly one signal, with the new query, shows that the edit did it.
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.at(0).at(0).toString(), sql);
    }

    void commands_editFindsNoSmartGroup_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::newRow("plain group My Domains") << "My Domains";
        QTest::newRow("plain group Watching") << "Watching";
        QTest::newRow("plain group Favorites") << "Favorites";
        QTest::newRow("whole library") << "Domains";
        QTest::newRow("nothing selected") << "";
    }
    void commands_editFindsNoSmartGroup()
    {
        QFETCH(QString, selected);
        cLibraryListbox list;
        list.show();
        // -1 clears the selection, for the case where nothing is selected.
        list.SetListIndex(selected.isEmpty() ? -1 : rowOf(list, selected));
        QVERIFY(!SmartGroupCommands::OpenSheet(list, true, nullptr));
        QVERIFY(openSheets().isEmpty());
        // The command itself returns at once, showing nothing.
        SmartGroupCommands::CreateGroup(list, true);
        QVERIFY(mPresenter->messages.isEmpty());
    }

    void commands_cancelChangesNothing()
    {
        cLibraryListbox list;
        list.show();
        // Query and name are both changed before Cancel, so a change that slipped through to the
        // library, the list or the selection would show.
        const int row = rowOf(list, QStringLiteral("Expiring"));
        list.SetListIndex(row);
        // The snapshot takes every column of every group, so a change to any of them counts.
        const QStringList before = query(QStringLiteral("SELECT * FROM groups"));
        QSignalSpy selected(&list, &cLibraryListbox::GroupSelected);
        std::unique_ptr<WNDFilterWindow> sheet(SmartGroupCommands::OpenSheet(list, true, nullptr));
        sheet->txtContent(0)->setText(QStringLiteral("90"));
        sheet->txtGroupName->setText(QStringLiteral("Soon"));
        sheet->PushButton2_Action();
        SmartGroupCommands::ApplySheet(*sheet, list);
        QCOMPARE(query(QStringLiteral("SELECT * FROM groups")), before);
        QCOMPARE(list.Cell(row, 0), QStringLiteral("Expiring"));
        QVERIFY(selected.isEmpty());
    }

    // The whole command: the sheet is shown modally, and the command goes on once OK has hidden it.
    void commands_createGroupWaitsForTheSheet()
    {
        // The list sits in a window because the sheet is expected to have that window as its
        // parent.
        QWidget window;
        cLibraryListbox list(&window);
        show(window);
        const int rows = list.ListCount();
        bool seen = false;
        // CreateGroup returns only after the sheet is closed, so the user's part is queued
        // beforehand and runs inside the command's own event loop. A failed check in here leaves
        // only the function; the flag tells the test whether it got as far as the click.
        QTimer::singleShot(0, this, [&seen, &window] {
            const auto sheets = openSheets();
            QCOMPARE(sheets.size(), 1);
            WNDFilterWindow *sheet = sheets.constFirst();
            QVERIFY(sheet->isVisible());
            QCOMPARE(sheet->parentWidget(), &window);
            sheet->txtGroupName->setText(QStringLiteral("Blogs"));
            choose(*sheet, 0, QStringLiteral("Page Title"), 2, QStringLiteral("blog"));
            seen = true;
            QTest::mouseClick(sheet->PushButton1, Qt::LeftButton);
        });
        SmartGroupCommands::CreateGroup(list, false);
        QVERIFY(seen);
        QCOMPARE(list.ListCount(), rows + 1);
        QCOMPARE(list.Cell(rows, 0), QStringLiteral("Blogs"));
        QCOMPARE(list.GetGroup(rows)->SQL, kStart + "pageTitle  LIKE '%blog%'");
        // The sheet may be deleted a little after the command returns, so its end is waited for.
        QTRY_VERIFY(openSheets().isEmpty());
    }

    // A query the library cannot store (another program holds it) is not lost: the sheet stays
    // open with what was typed, and OK stores it once the library can.
    void commands_aQueryTheLibraryCannotStore_keepsTheSheetOpen_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("new group") << false;
        QTest::newRow("edited group") << true;
    }
    void commands_aQueryTheLibraryCannotStore_keepsTheSheetOpen()
    {
        QFETCH(bool, edit);
        QWidget window;
        cLibraryListbox list(&window);
        show(window);
        // Editing starts from a group with two conditions joined by AND, while the new group
        // starts from an empty row. Both are brought to the same single condition, so one expected
        // query serves both cases.
        const int row = rowOf(list, QStringLiteral("Up And Comers"));
        if (edit)
            list.SetListIndex(row);
        const int rows = list.ListCount();
        const QStringList before = query(QStringLiteral("SELECT * FROM groups"));
        const QString sql = kStart + "pageTitle  LIKE '%blog%'";
        QStringList keptAfterFailure;
        QTimer::singleShot(0, this, [&] {
            WNDFilterWindow *sheet = openSheets().value(0);
            QVERIFY(sheet);
            sheet->txtGroupName->setText(QStringLiteral("Blogs"));
            // The indexes are taken as a copy before the first removal, so removing rows does not
            // disturb the loop. A new sheet has only one row and skips it.
            for (const int index : sheet->RowsOnScreen().mid(1))
                sheet->BBRemove_Action(index);
            choose(*sheet, sheet->RowsOnScreen().constFirst(), QStringLiteral("Page Title"), 2, QStringLiteral("blog"));
            {
                // Another reader holds the library only within this block. The first OK meets it,
                // and the second, after the block, finds the library free.
                FailingLibrary::OtherReader reader(*DBGlobals::MyDB);
                QTest::mouseClick(sheet->PushButton1, Qt::LeftButton);
            }
            // The row and name are noted only if the sheet is still open, so one that closed after
            // the failure leaves the list empty and the comparison below fails.
            if (sheet->isVisible())
                keptAfterFailure = rowsOnScreen(*sheet) << sheet->txtGroupName->text();
            QTest::mouseClick(sheet->PushButton1, Qt::LeftButton);
        });
        SmartGroupCommands::CreateGroup(list, edit);

        QCOMPARE(keptAfterFailure, (QStringList{"Page Title|Contains|blog", "Blogs"}));
        // One message for two clicks: the first reports the failure, the second succeeds without a
        // word.
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.at(0).message,
                 QStringLiteral("The library could not be saved: another program is using it."));
        // Stored by the second OK, as without the failure.
        QVERIFY(query(QStringLiteral("SELECT * FROM groups")) != before);
        // An edited group keeps its row; a new one stands at the end, at the index that was the
        // count before.
        const int stored = edit ? row : rows;
        QCOMPARE(list.ListCount(), edit ? rows : rows + 1);
        QCOMPARE(list.Cell(stored, 0), QStringLiteral("Blogs"));
        QCOMPARE(query(QStringLiteral("SELECT groupName, groupSql FROM groups WHERE groupid=?"),
                       {list.GetGroup(stored)->ID}),
                 QStringList{"Blogs|" + sql});
        QTRY_VERIFY(openSheets().isEmpty());
    }

    // While another program holds the library its columns cannot be read, and the sheet does not
    // open with criteria that leave out its custom fields: the library says why, nothing is stored.
    void commands_whenTheColumnsCannotBeRead_openNoSheet_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("new group") << false;
        QTest::newRow("edited group") << true;
    }
    void commands_whenTheColumnsCannotBeRead_openNoSheet()
    {
        QFETCH(bool, edit);
        QWidget window;
        cLibraryListbox list(&window);
        show(window);
        if (edit)
            list.SetListIndex(rowOf(list, QStringLiteral("Up And Comers")));
        const QStringList before = query(QStringLiteral("SELECT * FROM groups"));
        QStringList offered;
        // The timer is an object of the test because no sheet is expected: it may not have fired
        // when the command returns, and it then ends with the test. Declared after the list it
        // writes to, it is also destroyed before it.
        QTimer answer;
        answer.setSingleShot(true);
        connect(&answer, &QTimer::timeout, this, [&offered] {
            // If a sheet opens after all, its criteria are kept for the failure text and it is
            // cancelled; otherwise the command would wait for it without end.
            if (WNDFilterWindow *sheet = openSheets().value(0)) {
                offered = items(sheet->popCriteria(sheet->RowsOnScreen().constFirst()));
                QTest::mouseClick(sheet->PushButton2, Qt::LeftButton);
            }
        });
        {
            // A writer blocks even reading, unlike the reader in the test before, which only
            // prevents saving. The hold covers the whole command and ends before the groups are
            // queried again.
            FailingLibrary::OtherWriter writer(*DBGlobals::MyDB);
            answer.start(0);
            SmartGroupCommands::CreateGroup(list, edit);
        }
        QVERIFY2(offered.isEmpty(), qPrintable(offered.join(QLatin1Char(','))));
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.at(0).message,
                 QStringLiteral("The library could not be read: another program is using it."));
        QCOMPARE(query(QStringLiteral("SELECT * FROM groups")), before);
        QTRY_VERIFY(openSheets().isEmpty());
    }

    // An edit is stored whole or not at all: a name the library refuses after the query leaves the
    // file with the old name and query, the list as it was and the sheet open with what was typed;
    // the next OK stores both and loads the group once.
    void commands_anEditWhoseNameTheLibraryRefuses_storesNeither()
    {
        QWidget window;
        cLibraryListbox list(&window);
        show(window);
        const int row = rowOf(list, QStringLiteral("Up And Comers"));
        list.SetListIndex(row);
        // The list's own group object is kept, so its name and query can be checked after the
        // failure and again after the success.
        const DomainGroupRef group = list.GetGroup(row);
        const QString storedSql = QStringLiteral("SELECT groupName, groupSql FROM groups WHERE groupid=?");
        const QStringList before = query(storedSql, {group->ID});
        const QString oldSql = group->SQL;
        QSignalSpy selected(&list, &cLibraryListbox::GroupSelected);
        QStringList afterFailure;
        QStringList keptAfterFailure;
        QTimer::singleShot(0, this, [&] {
            WNDFilterWindow *sheet = openSheets().value(0);
            QVERIFY(sheet);
            sheet->txtGroupName->setText(QStringLiteral("Risers"));
            sheet->txtContent(1)->setText(QStringLiteral("20000"));
            {
                // The library refuses the name only inside this block. The query is written first
                // and would stay behind if the two were not stored as one.
                FailingLibrary::RefusedColumn refused(*DBGlobals::MyDB, "groups", "groupName");
                QTest::mouseClick(sheet->PushButton1, Qt::LeftButton);
            }
            // Five texts in order: the stored name and query as one line, the name in the list,
            // the group's name and query in memory, and the number of times it was loaded.
            afterFailure = query(storedSql, {group->ID})
                           << list.Cell(row, 0) << group->Name << group->SQL << QString::number(selected.size());
            if (sheet->isVisible())
                keptAfterFailure = rowsOnScreen(*sheet) << sheet->txtGroupName->text();
            QTest::mouseClick(sheet->PushButton1, Qt::LeftButton);
        });
        SmartGroupCommands::CreateGroup(list, true);

        QCOMPARE(afterFailure, before + QStringList({"Up And Comers", "Up And Comers", oldSql, "0"}));
        QCOMPARE(keptAfterFailure,
                 (QStringList{"Page Rank|Is less than|4", "Incoming Links|Is greater than|20000", "Risers"}));
        QCOMPARE(mPresenter->messages.size(), 1);
        const QString sql = kStart + "currentPageRank  < 4 AND totalLinks  > 20000";
        QCOMPARE(query(storedSql, {group->ID}), QStringList{"Risers|" + sql});
        QCOMPARE(list.Cell(row, 0), QStringLiteral("Risers"));
        QCOMPARE(group->Name, QStringLiteral("Risers"));
        QCOMPARE(group->SQL, sql);
        // Both clicks together load the group once, so the refused attempt gave no signal.
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.at(0).at(0).toString(), sql);
        QTRY_VERIFY(openSheets().isEmpty());
    }

    // ---- Drawing -----------------------------------------------------------------------------

    void render_rowsAndMarksStandInTheWell_data()
    {
        // One row has neither mark nor note, three rows have a mark on the second, and twelve have
        // the mark and the note on the unread piece.
        QTest::addColumn<int>("rows");
        QTest::newRow("one row") << 1;
        QTest::newRow("three rows") << 3;
        QTest::newRow("many rows") << 12;
    }
    void render_rowsAndMarksStandInTheWell()
    {
        QFETCH(int, rows);
        WNDFilterWindow sheet;
        // The first condition ends with a space, and each later one starts with " AND ", the
        // spacing the builder uses. The LIKE without a wildcard makes row 1 loose; the other added
        // rows are exact.
        QString sql = kStart + "Expiring <= date( 'now', '+60 days' )AND Expiring>= date('now') ";
        for (int i = 1; i < rows; ++i)
            sql += i == 1 ? QStringLiteral(" AND Owner LIKE 'x'") : QStringLiteral(" AND totalLinks  > %1").arg(i);
        if (rows > 3)
            sql += QStringLiteral(" AND domainName"); // a piece that cannot be read
        sheet.EditSmartFolder(sql, QStringLiteral("Rendered"));
        show(sheet);
        QTRY_COMPARE(sheet.height(), 222 + 31 * (rows - 1));
        const QImage render = RenderProbe::Render(sheet, QStringLiteral("smartgroup-sheet-%1").arg(rows));
        // A point near the corner, clear of all controls, gives the background colour. The picture
        // is then searched for pixels that differ from it, whatever the theme.
        const QRgb face = RenderProbe::At(render, 10, 10);
        // The folder picture at the top left.
        QVERIFY(!RenderProbe::Bounds(render, [face](QRgb c) { return RenderProbe::Differs(c, face, 24); },
                                     QRect(20, 14, 32, 32)).isEmpty());
        // Each row's buttons are drawn inside the well, the last one above OK and Cancel.
        const QRect well = frameOf(sheet, sheet.ImageWellBack);
        // The "+" of the bottom row is the lowest control in the well. With twelve rows it starts
        // at 140 + 11 * 31 = 481, so a well that did not grow along would no longer contain it.
        const QRect lastAdd = frameOf(sheet, sheet.BBAdd(sheet.RowsOnScreen().constLast()));
        QVERIFY(well.contains(lastAdd));
        QVERIFY(lastAdd.bottom() < frameOf(sheet, sheet.PushButton1).top());
        // The mark of the row read from another form shows beside it.
        if (rows > 1) {
            // The mark is looked for by colour, with much red and little blue, so a mark that has
            // its place but was not drawn fails too.
            const QRect mark = frameOf(sheet, sheet.NoteMark(1));
            QVERIFY(well.contains(mark));
            QVERIFY(!RenderProbe::Bounds(render, [](QRgb c) { return qRed(c) > 180 && qBlue(c) < 80; }, mark).isEmpty());
        }
        // The note on what could not be read stands whole on the line of "If Any".
        const QRect note = frameOf(sheet, sheet.lblUnread);
        // The note shows only when a piece was left unread, here the bare "domainName" added for
        // more than three rows. Its place and width are checked in every case.
        QCOMPARE(sheet.lblUnread->isVisible(), rows > 3);
        QVERIFY(note.left() > frameOf(sheet, sheet.StaticText2).right());
        QVERIFY(sheet.lblUnread->fontMetrics().horizontalAdvance(sheet.lblUnread->text()) <= note.width());
        QVERIFY(sheet.StaticText2->fontMetrics().horizontalAdvance(sheet.StaticText2->text())
                <= sheet.StaticText2->width());
    }
};

QTEST_MAIN(TestWNDFilterWindow)
#include "TestWNDFilterWindow.moc"
