/*
 * Exercises a list box widget from three sides: its public calls, simulated Qt mouse and key
 * events, and, through ListProbe, direct calls to its click, key, drag and reorder handlers. A
 * typical test builds its own list, fills it with rows, installs lambdas for the hooks that may
 * steer the list, records signals with QSignalSpy, acts, and compares the result. Hooks answer
 * with a return value and so can change what the list does, while signals merely report. Lists are
 * local to a test, but the test clock and the menu router are shared by the whole process and have
 * to be put back.
 */
#include "ListProbe.h"

#include "FakePresenter.h"
#include "app/Clock.h"
#include "app/MenuBar.h"
#include "app/MenuRouter.h"

#include <QtTest>

#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QToolTip>

namespace {

QStringList column0(const MegaListbox &list)
{
    return list.GetColumnAsArray(0);
}

// The walk runs from row 0 upward, so the result is ascending whatever order the rows were
// selected in, and expected lists must be written that way.
QList<int> selectedRows(const MegaListbox &list)
{
    QList<int> rows;
    for (int r = 0; r < list.ListCount(); ++r) {
        if (list.Selected(r))
            rows << r;
    }
    return rows;
}

// The cell whose editor is open, or (-1, -1).
QPoint editedCell(MegaListbox &list)
{
    if (!list.CellEditorOpen())
        return {-1, -1};
    // Goes by visibility because Qt hides a closed editor first and deletes it later, so an old
    // one can still be a child of the viewport.
    for (QLineEdit *editor : list.viewport()->findChildren<QLineEdit *>()) {
        if (editor->isVisible()) {
            // Maps the middle of the editor back to a cell. The point holds the column as x and
            // the row as y, so QPoint(1, 0) in the tests means column 1 of row 0, the reverse of
            // the row-first order that Cell() takes.
            const QModelIndex index = list.indexAt(editor->geometry().center());
            return {index.column(), index.row()};
        }
    }
    return {-1, -1};
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data runs before the test of
// the same name and fills a table; the test then runs once per table row and fetches the values by
// column name, so the names in addColumn, QFETCH and QTEST must agree.
class TestMegaListbox : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test and after each data row, even when a failed check has left the test
    // early. Without it a fixed time set by one test would still be in force in the next.
    void cleanup() { Clock::SetTestTime({}); }

    // ---- Rows and columns ----

    void emptyList_lookupsFindNothingAndColumnOperationsChangeNothing()
    {
        MegaListbox list;
        QCOMPARE(list.IndexOf(QStringLiteral("a"), 0, 0), -1);
        QCOMPARE(list.getRowByText(QStringLiteral("a"), 0), -1);
        QVERIFY(!list.HasACheckedRow(0));
        QCOMPARE(list.GetNumberOfCheckedRows(0), 0);
        QVERIFY(list.GetColumnAsArray(0).isEmpty());
        QVERIFY(list.GetColumnTagsAsArray(0).isEmpty());
        QVERIFY(list.GetCheckedRowsAsText(0).isEmpty());
        // These three calls must cope with having no row to work on, and must not create one
        // either.
        list.RemoveSelectedRows();
        list.SelectAll(0, true);
        list.DeselectAllCheckedItems(0);
        QCOMPARE(list.ListCount(), 0);
        // With no columns there is no heading to compare with, so the lookup has to report -1.
        list.SetColumnCount(0);
        QCOMPARE(list.GetColumnFromHeader(QString()), -1);
    }

    void addRow_fillsCellsInOrder()
    {
        MegaListbox list;
        // fillList makes one column per width, here four. Later tests also pass it rows as texts
        // whose cells are separated by a bar, so "a|x" fills columns 0 and 1.
        fillList(list, {10, 10, 10, 10});
        list.AddRow(QStringLiteral("a"), QStringLiteral("b"), {QStringLiteral("c"), QStringLiteral("d")});
        list.AddRow(QStringLiteral("e"), QStringLiteral("f"));
        QCOMPARE(list.ListCount(), 2);
        QCOMPARE(list.Cell(0, 3), QStringLiteral("d"));
        QCOMPARE(list.Cell(1, 1), QStringLiteral("f"));
        // The second row was given two texts for four columns; a cell that got none reads as an
        // empty text.
        QCOMPARE(list.Cell(1, 2), QString());
        QCOMPARE(list.LastIndex(), 1);
    }

    void addArray_skipsTextsAlreadyThereIgnoringCase_data()
    {
        QTest::addColumn<bool>("unique");
        QTest::addColumn<QStringList>("expected");
        // The list starts empty, so "X" is dropped against the "x" that the same call has just
        // added. The spelling that comes first is the one that stays.
        QTest::newRow("unique") << true << QStringList{"x", "y"};
        QTest::newRow("all") << false << QStringList{"x", "X", "y"};
    }
    void addArray_skipsTextsAlreadyThereIgnoringCase()
    {
        QFETCH(bool, unique);
        MegaListbox list;
        list.AddArray({QStringLiteral("x"), QStringLiteral("X"), QStringLiteral("y")}, unique);
        QTEST(column0(list), "expected");
    }

    void removeSingleRow_movesTheSelection_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QList<int>>("selectedAfter");
        QTest::addColumn<QStringList>("textsAfter");
        // Row 4 goes and no row follows it, so the selection falls back to the new last row, 3.
        QTest::newRow("last of five") << 5 << QList<int>{4} << 4 << QList<int>{3}
                                      << QStringList{"r0", "r1", "r2", "r3"};
        // "r2" moves up into index 1 and becomes selected: the index stays the same while the row
        // behind it is a different one.
        QTest::newRow("middle row") << 5 << QList<int>{1} << 1 << QList<int>{1}
                                    << QStringList{"r0", "r2", "r3", "r4"};
        QTest::newRow("only row") << 1 << QList<int>{0} << 0 << QList<int>{} << QStringList{};
        // With a second row selected no replacement is chosen. Row 3 stays selected and merely
        // becomes row 2, because one row above it has gone.
        QTest::newRow("two selected: framework keeps the rest")
            << 5 << QList<int>{1, 3} << 1 << QList<int>{2} << QStringList{"r0", "r2", "r3", "r4"};
    }
    void removeSingleRow_movesTheSelection()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, selected);
        QFETCH(int, removed);
        MegaListbox list;
        // Type 1 allows several selected rows, which the case with rows 1 and 3 needs. The cases
        // with one selected row run in this mode too.
        list.SetSelectionType(1);
        for (int r = 0; r < rows; ++r)
            list.AddRow(QStringLiteral("r%1").arg(r));
        for (int r : selected)
            list.SetSelected(r, true);
        list.RemoveSingleRow(removed);
        QTEST(selectedRows(list), "selectedAfter");
        QTEST(column0(list), "textsAfter");
    }

    void removeSingleRow_clearsTheSelectionOnceBeforeSelectingTheNextRow()
    {
        MegaListbox list;
        for (int r = 0; r < 5; ++r)
            list.AddRow(QStringLiteral("r%1").arg(r));
        // Selects before the spy exists, so that only the signals raised by the removal are
        // recorded.
        list.SetListIndex(1);
        QSignalSpy changed(&list, &MegaListbox::SelectionChanged);
        list.RemoveSingleRow(1);
        QVERIFY(changed.count() >= 2);
        // Counts from the end because further signals may come first. The index is 1 before and
        // after the removal, so the -1 in between is what tells a listener that another row now
        // stands there.
        QCOMPARE(changed.at(changed.count() - 2).at(0).toInt(), -1);
        QCOMPARE(changed.last().at(0).toInt(), 1);
    }

    void removeSelectedRows_removesBottomUp()
    {
        MegaListbox list;
        list.SetSelectionType(1);
        for (int r = 0; r < 5; ++r)
            list.AddRow(QStringLiteral("r%1").arg(r));
        // Rows 1 and 3 show why the order matters. Taking 3 first leaves index 1 valid; taking 1
        // first would move "r4" to index 3, and it would be removed in place of "r3".
        list.SetSelected(1, true);
        list.SetSelected(3, true);
        list.RemoveSelectedRows();
        QCOMPARE(column0(list), (QStringList{"r0", "r2", "r4"}));
    }

    void getRowFromY_data()
    {
        QTest::addColumn<int>("scroll");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("row");
        // y is measured from the top of the control, whose heading takes 21 pixels, and rows are
        // 18 high. The expected rows follow (y - 21) / 18 plus the scroll position: 38 gives 17 /
        // 18 = 0 and 39 gives 18 / 18 = 1.
        QTest::newRow("top of first row") << 0 << 21 << 0;
        QTest::newRow("bottom of first row") << 0 << 38 << 0;
        QTest::newRow("second row") << 0 << 39 << 1;
        // (5 - 21) / 18 is -16 / 18, which integer division turns into 0. A point in the heading
        // can therefore come back as row 0, so a caller that cares must test for the heading
        // itself.
        QTest::newRow("heading truncates toward zero") << 0 << 5 << 0;
        // -19 / 18 truncates to -1, so the top few pixels of the heading differ from the rest of
        // it.
        QTest::newRow("heading top gives the row above") << 0 << 2 << -1;
        // The point lies in the second visible row, and ten rows are scrolled away above: 1 + 10 =
        // 11.
        QTest::newRow("scrolled") << 10 << 39 << 11;
        // The list has 30 rows, yet the answer is 40. Callers have to compare the result with
        // ListCount() before using it as an index.
        QTest::newRow("below the rows is not limited") << 0 << 21 + 18 * 40 << 40;
    }
    void getRowFromY()
    {
        QFETCH(int, scroll);
        QFETCH(int, y);
        MegaListbox list;
        list.SetRowHeight(18);
        for (int r = 0; r < 30; ++r)
            list.AddRow(QString::number(r));
        // Leaves room for the heading and five of the thirty rows, so there is enough to scroll
        // for position 10 to be reachable.
        list.resize(200, 21 + 18 * 5);
        list.show();
        list.SetScrollPosition(scroll);
        // Makes sure that the position was taken as given; otherwise a limited scroll would show
        // up below as a wrong row.
        QCOMPARE(list.ScrollPosition(), scroll);
        QTEST(list.GetRowFromY(y), "row");
    }

    void getRowFromY_withoutHeadingOrRowHeight()
    {
        MegaListbox list;
        // Without a heading nothing is subtracted, so rows begin at y 0 and the first one ends at
        // 19.
        list.SetHasHeading(false);
        list.DefaultRowHeight = 20;
        QCOMPARE(list.GetRowFromY(19), 0);
        QCOMPARE(list.GetRowFromY(20), 1);
        // A row height of zero must give row 0 instead of a division by zero.
        list.DefaultRowHeight = 0;
        QCOMPARE(list.GetRowFromY(500), 0);
    }

    void columnGeometry()
    {
        MegaListbox list;
        fillList(list, {100, 50, 80});
        QCOMPARE(list.ColumnLeft(0), 0);
        // The left edge is the sum of the widths before the column: 100 + 50 = 150.
        QCOMPARE(list.ColumnLeft(2), 150);
        // An index outside the columns gives 0, which is also the true left edge of column 0. The
        // result alone does not tell whether the column exists.
        QCOMPARE(list.ColumnLeft(3), 0);
        QCOMPARE(list.ColumnLeft(-1), 0);
        QCOMPARE(list.GetActualColumnWidths(), 230);
    }

    void isWithinColumn_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("leftHalf");
        QTest::addColumn<int>("column");
        // The widths are 100, 50 and 80, so column 0 spans 0 to 100 with its middle at 50, and
        // column 1 spans 100 to 150 with its middle at 125. The flag chooses which half of a
        // column counts as a hit.
        QTest::newRow("left half of 0") << 30 << true << 0;
        // The middle is outside the left half: 50 misses where 30 hits.
        QTest::newRow("middle of 0") << 50 << true << -1;
        QTest::newRow("right half of 0") << 60 << false << 0;
        // The shared edge at 100 is outside the right half of column 0, and the right half of
        // column 1 does not begin until 125.
        QTest::newRow("edge between 0 and 1") << 100 << false << -1;
        QTest::newRow("left half of 1") << 110 << true << 1;
        // The outer edge is left out as well, so even the first pixel of the list is no hit.
        QTest::newRow("left edge of 0") << 0 << true << -1;
        QTest::newRow("right of last column") << 400 << false << -1;
    }
    void isWithinColumn()
    {
        QFETCH(int, x);
        QFETCH(bool, leftHalf);
        MegaListbox list;
        fillList(list, {100, 50, 80});
        QTEST(list.isWithinColumn(x, 0, leftHalf), "column");
    }

    void findRowsAndColumns_ignoreCase()
    {
        MegaListbox list;
        fillList(list, {50, 50}, {"alpha|1", "Beta|2", "beta|3"});
        list.SetHeading(0, QStringLiteral("Name"));
        list.SetHeading(1, QStringLiteral("Count"));
        // A negative start row is taken as the top of the list. The search stops at the first
        // match, so "Beta" in row 1 wins over "beta" in row 2.
        QCOMPARE(list.IndexOf(QStringLiteral("BETA"), 0, -5), 1);
        // The start row itself is searched, which is why starting at 2 finds row 2.
        QCOMPARE(list.IndexOf(QStringLiteral("beta"), 0, 2), 2);
        // Row 3 is past the last row; starting there finds nothing and does not wrap round to the
        // top.
        QCOMPARE(list.IndexOf(QStringLiteral("beta"), 0, 3), -1);
        QCOMPARE(list.getRowByText(QStringLiteral("3"), 1), 2);
        QCOMPARE(list.GetColumnFromHeader(QStringLiteral("count")), 1);
        QCOMPARE(list.GetColumnFromHeader(QStringLiteral("size")), -1);
    }

    void checkBoxes_ofAColumn()
    {
        MegaListbox list;
        fillList(list, {50, 50}, {"a|A", "b|B", "c|C", "d|D"});
        list.SetCellState(0, 0, 1);
        // State 2 does not count as checked. Three cells get a state here, but only rows 0 and 3,
        // with state 1, are in the results below.
        list.SetCellState(1, 0, 2);
        list.SetCellState(3, 0, 1);
        // The argument is the column the texts come from, not the column of the ticks: the boxes
        // are in column 0 and the result holds the texts of column 1.
        QCOMPARE(list.GetCheckedRowsAsText(1), (QStringList{"A", "D"}));
        QVERIFY(list.HasACheckedRow(0));
        QCOMPARE(list.GetNumberOfCheckedRows(0), 2);
        list.SelectAll(1, true);
        QCOMPARE(list.GetNumberOfCheckedRows(1), 4);
        QCOMPARE(list.SelCount(), 0); // ticks, never selects
        list.DeselectAllCheckedItems(1);
        QVERIFY(!list.HasACheckedRow(1));
    }

    void getSelectedRows_appendsBottomUp()
    {
        MegaListbox list;
        list.SetSelectionType(1);
        for (int r = 0; r < 5; ++r)
            list.AddRow(QStringLiteral("r%1").arg(r));
        list.SetSelected(2, true);
        list.SetSelected(4, true);
        // Starts with an entry to show that the call appends and does not clear. A caller that
        // reuses a list keeps its old entries in front.
        QStringList texts{QStringLiteral("old")};
        list.GetSelectedRows(0, texts);
        QCOMPARE(texts, (QStringList{"old", "r4", "r2"}));
    }

    void columnTags_comeBackInRowOrder()
    {
        MegaListbox list;
        fillList(list, {50}, {"a", "b"});
        // Tags keep their own type, so a number and a text can stand in the same column and come
        // back unconverted.
        list.SetCellTag(0, 0, 7);
        list.SetCellTag(1, 0, QStringLiteral("x"));
        QCOMPARE(list.GetColumnTagsAsArray(0), (QVariantList{7, QStringLiteral("x")}));
    }

    // ---- Selection ----

    void selectionChange_sameRowAndCount_raisesChangeOnly()
    {
        MegaListbox list;
        list.SetSelectionType(1);
        for (int r = 0; r < 5; ++r)
            list.AddRow(QString::number(r));
        list.SetSelected(1, true);
        list.SetSelected(3, true);
        QSignalSpy changed(&list, &MegaListbox::SelectionChanged);
        QSignalSpy change(&list, &MegaListbox::Change);
        // With NoChange set, dropping row 3 goes by without a signal and the list still remembers
        // row 1 with two rows selected. Adding row 4 then gives rows 1 and 4: the same row and the
        // same count as remembered. SelectionChanged stays silent for that reason, although the
        // set differs, and Change reports it.
        list.NoChange = true;
        list.SetSelected(3, false);
        list.NoChange = false;
        list.SetSelected(4, true);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(change.count(), 1);
    }

    void lastSelectedRowVeto_suppressesEventsAndKeepsBookkeeping()
    {
        MegaListbox list;
        for (int r = 0; r < 5; ++r)
            list.AddRow(QString::number(r));
        // Selected before the hook is installed, so row 1 is the remembered row when the first
        // question is asked.
        list.SetListIndex(1);
        QList<int> asked;
        bool veto = true;
        // Receives the row remembered from the last accepted change. Returning true suppresses
        // both signals; veto is captured by reference, so clearing it below lets the next change
        // through.
        list.onLastSelectedRow = [&](int lastRow) {
            asked << lastRow;
            return veto;
        };
        QSignalSpy changed(&list, &MegaListbox::SelectionChanged);
        QSignalSpy change(&list, &MegaListbox::Change);
        list.SetListIndex(2);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(change.count(), 0);
        veto = false;
        list.SetListIndex(3);
        // The accepted change compares with the selection before the vetoed one.
        QCOMPARE(asked, (QList<int>{1, 1}));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(change.count(), 1);
        // An accepted change moves the remembered row on to the new one.
        QCOMPARE(list.LastRow, 3);
    }

    void setListIndex_firesChangeOnlyWhenTheChoiceChanges_data()
    {
        QTest::addColumn<int>("selectionType");
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("changes");
        QTest::newRow("the row already chosen") << 0 << QList<int>{2} << 2 << 0;
        QTest::newRow("another row") << 0 << QList<int>{2} << 3 << 1;
        QTest::newRow("a first row") << 0 << QList<int>{} << 1 << 1;
        // Going from no row to no row is no change, just like choosing the selected row again.
        QTest::newRow("none again") << 0 << QList<int>{} << -1 << 0;
        QTest::newRow("none after a row") << 0 << QList<int>{2} << -1 << 1;
        // Row 2 is already selected, but choosing it drops row 1 as well. The set changes from two
        // rows to one, so Change is raised.
        QTest::newRow("one of several chosen") << 1 << QList<int>{1, 2} << 2 << 1;
        QTest::newRow("the only one of several") << 1 << QList<int>{2} << 2 << 0;
    }
    void setListIndex_firesChangeOnlyWhenTheChoiceChanges()
    {
        QFETCH(int, selectionType);
        QFETCH(QList<int>, before);
        QFETCH(int, row);
        QFETCH(int, changes);
        MegaListbox list;
        // Must come before the rows are selected, because the case with rows 1 and 2 needs a list
        // that accepts both.
        list.SetSelectionType(selectionType);
        for (int r = 0; r < 5; ++r)
            list.AddRow(QString::number(r));
        for (const int chosen : before)
            list.SetSelected(chosen, true);
        // Created after the starting selection, so the count covers SetListIndex alone.
        QSignalSpy change(&list, &MegaListbox::Change);
        list.SetListIndex(row);
        QCOMPARE(change.count(), changes);
        // Choosing a row replaces the whole selection, and a negative row clears it.
        QCOMPARE(selectedRows(list), row < 0 ? QList<int>() : QList<int>{row});
    }

    void dontFireChange_stillReportsSelectionChanged()
    {
        MegaListbox list;
        list.AddRow(QStringLiteral("a"));
        // This flag holds back Change alone, so a listener on SelectionChanged is still told.
        list.DontFireChange = true;
        QSignalSpy changed(&list, &MegaListbox::SelectionChanged);
        QSignalSpy change(&list, &MegaListbox::Change);
        list.SetListIndex(0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(change.count(), 0);
    }

    void selectAllCommand_selectsEveryRowAndRaisesChangeOnce()
    {
        MegaListbox list;
        list.SetSelectionType(1);
        for (int r = 0; r < 6; ++r)
            list.AddRow(QString::number(r));
        QSignalSpy changed(&list, &MegaListbox::SelectionChanged);
        QSignalSpy change(&list, &MegaListbox::Change);
        // The command does its work and still returns false, so the result must not be read as
        // "nothing was done".
        QVERIFY(!list.handleMenu(QStringLiteral("EditSelectAll"))); // not marked handled
        QCOMPARE(list.SelCount(), 6);
        // Six rows become selected in one step, which raises one Change and not one per row.
        // SelectionChanged is not raised here, although the count goes from 0 to 6.
        QCOMPARE(change.count(), 1);
        QCOMPARE(changed.count(), 0);
    }

    void noSelection_givesMinusOne()
    {
        MegaListbox list;
        list.AddRow(QStringLiteral("a"));
        QCOMPARE(list.ListIndex(), -1);
        list.SetListIndex(0);
        list.SetListIndex(-1);
        QCOMPARE(list.ListIndex(), -1);
        QSignalSpy doubleClick(&list, &MegaListbox::DoubleClick);
        // Without a selected row there is no row number to report, so the call raises nothing.
        list.CallDoubleClick();
        QCOMPARE(doubleClick.count(), 0);
    }

    // ---- Pointer and clicks ----

    void pointer_raisesOverAndEnterOnlyOnNewCells()
    {
        MegaListbox list;
        fillList(list, {60, 60}, {"a|b", "c|d", "e|f"});
        list.SetRowHeight(20);
        list.resize(200, 200);
        list.show();
        QList<QPoint> entered;
        int over = 0;
        int moves = 0;
        connect(&list, &MegaListbox::CellMouseEnter, this, [&](int r, int c) { entered << QPoint(c, r); });
        connect(&list, &MegaListbox::CellMouseOver, this, [&] { ++over; });
        connect(&list, &MegaListbox::MouseMove, this, [&] { ++moves; });
        QWidget *viewport = list.viewport();
        // Viewport positions leave out the heading, unlike those given to GetRowFromY. At a row
        // height of 20, y 45 is row 2, and with columns 60 wide, x 10 is column 0 and x 70 is
        // column 1.
        QTest::mouseMove(viewport, QPoint(10, 45));
        QTest::mouseMove(viewport, QPoint(70, 45));
        // Still in the cell of the move before, so this raises CellMouseOver a third time but no
        // further CellMouseEnter.
        QTest::mouseMove(viewport, QPoint(80, 46));
        QCOMPARE(entered, (QList<QPoint>{{0, 2}, {1, 2}}));
        QCOMPARE(over, 3);
        // Leaving makes the list forget the current cell. The next move lands in the same cell as
        // before and still counts as entering it, which gives the third entry.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&list, &leave);
        QTest::mouseMove(viewport, QPoint(81, 47));
        QCOMPARE(entered.size(), 3);
        // Below the last row and right of the last column only MouseMove is raised.
        const int before = over;
        // Three rows of 20 end at y 60, and two columns of 60 end at x 120, so both of these
        // points are off the cells.
        QTest::mouseMove(viewport, QPoint(10, 150));
        QTest::mouseMove(viewport, QPoint(150, 5));
        QCOMPARE(over, before);
        // Four moves over cells and two beside them: MouseMove does not depend on there being a
        // cell.
        QCOMPARE(moves, 6);
    }

    void doubleClick_sameCellWithinInterval()
    {
        ListProbe list;
        fillList(list, {60, 60}, {"a|b", "c|d"});
        list.UseDoubleClick = true;
        QStringList events;
        list.onCellClick = [&](int r, int c, int, int) {
            events << QStringLiteral("click %1,%2").arg(r).arg(c);
            return false;
        };
        list.onCellDoubleClick = [&](int r, int c) {
            events << QStringLiteral("double %1,%2").arg(r).arg(c);
            return true;
        };
        // The calls follow each other at once, so the time between clicks is short throughout and
        // the cell alone decides. The second call repeats cell 0,0 and becomes a double click in
        // place of a click; the third and fourth each move to another cell and count as first
        // clicks.
        list.HandleCellClick(0, 0, 5, 5);
        list.HandleCellClick(0, 0, 5, 5);
        list.HandleCellClick(1, 1, 5, 5);
        list.HandleCellClick(0, 1, 5, 5);
        QCOMPARE(events, (QStringList{"click 0,0", "double 0,0", "click 1,1", "click 0,1"}));
    }

    // A real double click: Qt delivers the second press as a double-click event, and two quick
    // presses arrive as two presses; either way the second press is a click of its own.
    void doubleClick_realEventsRaiseClickThenDoubleClick_data()
    {
        QTest::addColumn<bool>("doubleClickEvent");
        QTest::addColumn<QStringList>("events");
        // The DoubleClick signal comes only with Qt's own double-click event. Two plain presses
        // still reach onCellDoubleClick, because the list compares cell and time itself.
        QTest::newRow("double-click event") << true
                                            << QStringList{"down", "click 1,0", "down", "double 1,0", "DoubleClick 1"};
        QTest::newRow("two presses") << false << QStringList{"down", "click 1,0", "down", "double 1,0"};
    }
    void doubleClick_realEventsRaiseClickThenDoubleClick()
    {
        QFETCH(bool, doubleClickEvent);
        // Holds the clock still, so both presses have the same time and a slow machine cannot push
        // them out of the double-click interval.
        Clock::SetTestTime(QDateTime(QDate(2024, 5, 1), QTime(12, 0)));
        MegaListbox list;
        fillList(list, {60, 60}, {"a|b", "c|d"});
        list.SetRowHeight(20);
        list.resize(200, 200);
        list.show();
        list.UseDoubleClick = true;
        QStringList events;
        list.onMouseDown = [&](int, int) {
            events << QStringLiteral("down");
            return false;
        };
        list.onCellClick = [&](int r, int c, int, int) {
            events << QStringLiteral("click %1,%2").arg(r).arg(c);
            return false;
        };
        list.onCellDoubleClick = [&](int r, int c) {
            events << QStringLiteral("double %1,%2").arg(r).arg(c);
            return false;
        };
        connect(&list, &MegaListbox::DoubleClick, this, [&](int row) { events << QStringLiteral("DoubleClick %1").arg(row); });
        QWidget *viewport = list.viewport();
        // Takes the position from the view's own layout, so the click lands in row 1, column 0
        // without fixed pixels.
        const QPoint cell = list.visualRect(list.model()->index(1, 0)).center();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, cell);
        if (doubleClickEvent) {
            QTest::mouseDClick(viewport, Qt::LeftButton, {}, cell);
            // mouseDClick delivers just the press half of the second click, as the single "down"
            // for it shows; the release completes it.
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, cell);
        } else {
            QTest::mouseClick(viewport, Qt::LeftButton, {}, cell);
        }
        QTEST(events, "events");
        QCOMPARE(list.ListIndex(), 1);
    }

    void doubleClick_secondPressReachesRowButtonsAndOptionPopups()
    {
        MegaListbox list;
        fillList(list, {200, 100}, {"a|x", "b|y"});
        list.SetRowHeight(20);
        list.resize(320, 120);
        auto button = std::make_shared<cListButton>();
        button->Caption = QStringLiteral("Go");
        list.AddButton(button);
        // Takes the place of a real menu, which would wait for a user. It counts how often it was
        // shown, keeps the texts it was offered and answers with a preset choice.
        ScriptedPopup popup;
        list.ActivePopupMenu = &popup;
        list.SetColumnOptions(1, std::make_shared<MegaListOptions>(QStringList{"one"}));
        list.show();
        QSignalSpy actions(&list, &MegaListbox::ListButtonAction);
        QSignalSpy doubleClicks(&list, &MegaListbox::DoubleClick);
        QWidget *viewport = list.viewport();
        // y 30 is row 1 at a row height of 20. x 190 lies near the right edge of column 0, where
        // the button sits, and x 250 further down lies in column 1, which holds the options.
        const QPoint onButton(190, 30);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, onButton);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, onButton);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, onButton);
        // The second press arrives as a double-click event but has to work the button like any
        // other press; otherwise quick repeated clicks would lose every second action.
        QCOMPARE(actions.count(), 2);
        QCOMPARE(doubleClicks.count(), 0); // the press went to the button
        const QPoint onOptions(250, 30);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, onOptions);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, onOptions);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, onOptions);
        QCOMPARE(popup.shown, 2);
    }

    void rowButtons_hitZones()
    {
        MegaListbox list;
        fillList(list, {200, 100}, {"a|x", "b|y"});
        list.SetRowHeight(20);
        list.ButtonColumn = 0;
        auto first = std::make_shared<cListButton>();
        auto second = std::make_shared<cListButton>();
        list.AddButton(first);
        list.AddButton(second);
        list.onGetButtonCaption = [](int) { return QStringLiteral("Go"); };
        // Measured for row 0 but used for row 1. That holds because the caption hook gives the
        // same text for both rows.
        const int w = list.getButtonWidthForRow(0);
        // InButton takes y with the heading included: 21 for the heading, then 25 pixels down at
        // 20 per row, which is row 1.
        const int y = 21 + 25; // row 1
        // Buttons are laid out from the column's right edge, at 200, towards the left, the first
        // one added being rightmost. Each takes its width plus a gap of 5, and the gap belongs to
        // the button's zone, so x 198 already hits the first.
        QCOMPARE(list.InButton(198, y), first);          // in the gap at the column's edge
        QCOMPARE(list.InButton(200 - w - 4, y), first);  // the first button's left part
        // The boundary between the zones is at 200 - w - 5. One pixel to the right of it is the
        // first button, one pixel to the left the second.
        QCOMPARE(list.InButton(200 - w - 6, y), second); // the second button's zone starts there
        // Two zones of w + 5 are used up here, so the point is one pixel beyond the last button.
        QCOMPARE(list.InButton(200 - 2 * (w + 5) - 1, y), nullptr);
        QCOMPARE(list.InButton(198, 10), nullptr);        // heading
        QCOMPARE(list.InButton(198, 21 + 20 * 5), nullptr); // below the rows
        QCOMPARE(list.InButton(200, y), nullptr);         // the column's edge itself
    }

    void rowButtons_noButtonCaptionTakesNoRoom()
    {
        MegaListbox list;
        fillList(list, {200}, {"a", "b"});
        list.SetRowHeight(20);
        auto hidden = std::make_shared<cListButton>();
        auto shown = std::make_shared<cListButton>();
        shown->Caption = QStringLiteral("Go");
        list.AddButton(hidden);
        list.AddButton(shown);
        // The hook supplies the caption for the button that has none of its own, and in row 0 it
        // takes that button away. The other button keeps its own "Go" in both rows.
        list.onGetButtonCaption = [](int row) { return row == 0 ? cListButton::kNoButton : QStringLiteral("Go"); };
        // The missing button leaves no hole, so the next one moves to the edge. In row 1 both
        // exist, and the same x hits the one added first.
        QCOMPARE(list.InButton(198, 21 + 5), shown);
        QCOMPARE(list.InButton(198, 21 + 25), hidden);
    }

    void rowButtons_pressAndReleaseWithinFivePixels()
    {
        MegaListbox list;
        fillList(list, {200}, {"a", "b", "c"});
        list.SetRowHeight(20);
        list.resize(220, 120);
        auto button = std::make_shared<cListButton>();
        button->Caption = QStringLiteral("Go");
        list.AddButton(button);
        list.show();
        QSignalSpy actions(&list, &MegaListbox::ListButtonAction);
        QSignalSpy ups(&list, &MegaListbox::MouseUp);
        QWidget *viewport = list.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(190, 30));
        // The release is 4 pixels across and 3 down from the press, within the limit of 5 each
        // way, so it still counts as a click on the button.
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(194, 33));
        QCOMPARE(actions.count(), 1);
        // The second argument of the signal is the row; y 30 is row 1.
        QCOMPARE(actions.at(0).at(1).toInt(), 1);
        QCOMPARE(list.SelCount(), 0); // the press on a button selects nothing
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(185, 30));
        // From 185 to 191 is 6 pixels, one too many, so the press is dropped and the action count
        // stays at 1.
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(191, 30));
        QCOMPARE(actions.count(), 1);
        // MouseUp is raised for both releases, whether or not the button acted.
        QCOMPARE(ups.count(), 2);
    }

    void sortColumn_disabledHeadersNeitherSortNorAsk()
    {
        MegaListbox list;
        fillList(list, {50}, {"b", "a"});
        int asked = 0;
        // Returning false leaves the sorting to the list. The counter shows whether the hook was
        // asked at all.
        list.onSortColumn = [&](int) {
            ++asked;
            return false;
        };
        list.disableHeaders = true;
        // Emits the header's own signal, which takes the same route as a click on the heading
        // without needing a position on it.
        emit list.horizontalHeader()->sectionClicked(0);
        QCOMPARE(asked, 0);
        QCOMPARE(column0(list), (QStringList{"b", "a"}));
        list.disableHeaders = false;
        emit list.horizontalHeader()->sectionClicked(0);
        QCOMPARE(asked, 1);
        QCOMPARE(column0(list), (QStringList{"a", "b"}));
    }

    void checkBoxCell_clickTogglesAndRaisesCellAction()
    {
        MegaListbox list;
        fillList(list, {80, 80}, {"a|x", "b|y"});
        list.SetColumnType(0, MegaListbox::TypeCheckBox);
        list.SetRowHeight(20);
        list.resize(200, 100);
        list.show();
        QSignalSpy actions(&list, &MegaListbox::CellAction);
        // x 8 is on the box at the left of the cell and y 30 is row 1. The signal then carries the
        // row before the column.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(8, 30));
        QVERIFY(list.CellCheck(1, 0));
        QCOMPARE(actions.count(), 1);
        QCOMPARE(actions.at(0), (QVariantList{1, 0}));
        // x 60 is still inside the column, which is 80 wide, but off the box, so the tick must
        // stay as it was.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(60, 30)); // on the text, not the box
        QVERIFY(list.CellCheck(1, 0));
    }

    void editableCell_clickEditsAndTheEndRaisesCellAction()
    {
        MegaListbox list;
        fillList(list, {80, 80}, {"a|x", "b|y"});
        list.SetColumnType(1, MegaListbox::TypeEditable);
        list.SetRowHeight(20);
        list.resize(200, 100);
        list.show();
        QSignalSpy actions(&list, &MegaListbox::CellAction);
        QSignalSpy lost(&list, &MegaListbox::CellLostFocus);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, 30));
        QVERIFY(!list.CellEditorOpen()); // column 0 is not editable
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(100, 30));
        QCOMPARE(editedCell(list), QPoint(1, 1));
        auto *editor = list.viewport()->findChild<QLineEdit *>();
        editor->setText(QStringLiteral("typed"));
        // Return stores the text and closes the editor. Qt does this by way of the event loop,
        // which is why the next check waits for it and the cell is read only afterwards.
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!list.CellEditorOpen());
        QCOMPARE(list.Cell(1, 1), QStringLiteral("typed"));
        // Both spies were created before the first click, so a count of one covers the whole edit,
        // from opening the editor to closing it.
        QCOMPARE(actions.count(), 1);
        QCOMPARE(lost.count(), 1);
        QCOMPARE(lost.at(0), (QVariantList{1, 1}));
    }

    void cursorOverText_reachesTenPixelsPastTheText()
    {
        MegaListbox list;
        fillList(list, {200}, {"abc"});
        list.SetRowHeight(20);
        list.resize(220, 100);
        list.show();
        // Measured with the list's own font, so the limits hold whatever font the platform
        // supplies. The limit is inclusive: 10 pixels past the text still hits and 11 misses.
        const int width = QFontMetrics(list.font()).horizontalAdvance(QStringLiteral("abc"));
        QVERIFY(list.CursorOverText(width + 10, 21 + 5));
        QVERIFY(!list.CursorOverText(width + 11, 21 + 5));
        QVERIFY(!list.CursorOverText(5, 21 + 60)); // below the rows
    }

    void selectAllItem_enabledForMultipleSelectionOrOpenEditor()
    {
        MenuBar bar;
        auto *edit = new MenuItem(QStringLiteral("EditMenu"), QStringLiteral("Edit"));
        bar.Append(edit);
        auto *selectAll = new MenuItem(QStringLiteral("EditSelectAll"), QStringLiteral("Select All"));
        edit->Append(selectAll);
        MenuRouter::instance().SetMenuBar(&bar);

        MegaListbox list;
        fillList(list, {80, 80}, {"a|x"});
        list.show();
        list.enableMenuItems();
        QVERIFY(!selectAll->isEnabled());
        // An open editor gives Select All something to act on, the text in the cell, even though
        // the list takes a single row.
        list.EditCell(0, 1);
        list.enableMenuItems();
        QVERIFY(selectAll->isEnabled());
        MegaListbox multiple;
        multiple.SetSelectionType(1);
        // Switched off again because the first list has just enabled it; otherwise the next check
        // would pass without the second list doing anything.
        selectAll->setEnabled(false);
        multiple.enableMenuItems();
        QVERIFY(selectAll->isEnabled());
        // The router outlives this function and the bar does not, so it must let go of the pointer
        // before the bar is destroyed.
        MenuRouter::instance().SetMenuBar(nullptr);
    }

    void focus_keptWhileTheListsOwnEditorHasIt()
    {
        QWidget window;
        // The window is the parent of both widgets and deletes them. The second widget is there so
        // that focus has somewhere to go outside the list.
        auto *list = new MegaListbox(&window);
        auto *other = new QLineEdit(&window);
        other->move(0, 150);
        fillList(*list, {80, 80}, {"a|x"});
        window.resize(200, 200);
        window.show();
        // Widgets receive focus only in an active window, so setFocus() has to wait for it.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        list->setFocus();
        QTRY_VERIFY(list->HasFocus);
        list->doEditCell(0, 1);
        QTRY_VERIFY(list->viewport()->findChild<QLineEdit *>()->hasFocus());
        // Qt's focus is now on the editor, a child of the viewport, and no longer on the list
        // itself. HasFocus treats the two as one, so opening an editor does not look like leaving
        // the list.
        QVERIFY(list->HasFocus);
        other->setFocus();
        QTRY_VERIFY(!list->HasFocus);
    }

    void helpTag_showsTheFullTextOfAClippedCell()
    {
        MegaListbox list;
        // Column 0 is 40 pixels wide, too narrow for its text, while "short" fits easily into 200.
        // The clipped cell shows a tip, and moving to the cell that fits takes it away.
        fillList(list, {40, 200}, {"a-rather-long-domain-name.com|short"});
        list.SetRowHeight(20);
        list.ShowHelpTag = true;
        list.resize(260, 100);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QTest::mouseMove(list.viewport(), QPoint(10, 5));
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("a-rather-long-domain-name.com"));
        QTest::mouseMove(list.viewport(), QPoint(100, 5));
        // Waits because Qt can hide a tooltip with a delay.
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    // ---- Keys ----

    void typeSelect_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("pauseBefore"); // index of the key after a pause of a second, -1 none
        QTest::addColumn<int>("selected");
        QTest::newRow("burst ab finds Abacus") << QStringList{"Alpha", "Beta", "Abacus"} << "ab" << -1 << 2;
        QTest::newRow("nothing sorts after zz") << QStringList{"Alpha", "Beta"} << "zz" << -1 << -1;
        // The pause comes before "e", so the search starts again with "e" alone and finds "Echo"
        // in row 3. Without the pause "be" would select "Beta" in row 1.
        QTest::newRow("pause starts a new burst")
            << QStringList{"Alpha", "Beta", "Delta", "Echo"} << "be" << 1 << 3;
        // No text starts with "b", so the nearest one in sort order is taken. That is "Charlie" in
        // row 2, although "Delta" stands above it in the list.
        QTest::newRow("first sorting after") << QStringList{"Alpha", "Delta", "Charlie"} << "b" << -1 << 2;
        QTest::newRow("letter case ignored") << QStringList{"alpha", "BETA"} << "B" << -1 << 1;
    }
    void typeSelect()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, typed);
        QFETCH(int, pauseBefore);
        ListProbe list;
        list.AddArray(texts, false);
        list.EnableTypeSelection = true;
        QDateTime now(QDate(2026, 1, 1), QTime(10, 0));
        for (int i = 0; i < typed.size(); ++i) {
            // Keys are 100 ms apart within a burst and 1000 ms after a pause; the time at which a
            // burst ends lies between the two.
            now = now.addMSecs(i == pauseBefore ? 1000 : 100);
            // The time must be set before the key is handed over, because the list reads the clock
            // to decide whether the key continues the burst.
            Clock::SetTestTime(now);
            QVERIFY(list.HandleKey(typed.mid(i, 1), false, false));
        }
        QTEST(list.ListIndex(), "selected");
    }

    void typeSelect_throughKeyEventsAndOffByDefault()
    {
        MegaListbox list;
        list.AddArray({QStringLiteral("Alpha"), QStringLiteral("Beta")}, false);
        QTest::keyClick(&list, Qt::Key_B);
        // Qt's item views have a keyboard search of their own; -1 shows that it does not select a
        // row here either.
        QCOMPARE(list.ListIndex(), -1);
        list.EnableTypeSelection = true;
        QTest::keyClick(&list, Qt::Key_B);
        QCOMPARE(list.ListIndex(), 1);
    }

    void deleteKey_andKeyDownHandlers()
    {
        ListProbe list;
        int deletes = 0;
        QStringList keys;
        // Returning true ends the handling of the key, so Backspace does not reach onKeyDown and
        // the key list holds just "x".
        list.onDeleteKey = [&] {
            ++deletes;
            return true;
        };
        list.onKeyDown = [&](const QString &key) {
            keys << key;
            return false;
        };
        QTest::keyClick(&list, Qt::Key_Backspace);
        QTest::keyClick(&list, Qt::Key_X);
        QCOMPARE(deletes, 1);
        QCOMPARE(keys, QStringList{QStringLiteral("x")});
    }

    void tabWalk_betweenEditableCells()
    {
        MegaListbox list;
        fillList(list, {80, 80}, {"a|b", "c|d"});
        list.SetColumnType(1, MegaListbox::TypeEditable);
        list.EnableTabColumns = true;
        list.resize(200, 100);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Row 1 is selected on purpose: Tab from the list goes to the first editable cell all the
        // same, which is column 1 of row 0.
        list.SetListIndex(1);

        QTest::keyClick(&list, Qt::Key_Tab);
        QCOMPARE(editedCell(list), QPoint(1, 0));
        QLineEdit *editor = list.viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        // The text is selected when the editor opens, so typing replaces it.
        QCOMPARE(editor->selectedText(), QStringLiteral("b"));

        // Sent to the editor, which has the focus during an edit. Column 0 is not editable, so the
        // walk skips it and goes on in the next row.
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(editedCell(list), QPoint(1, 1));

        // Looks up the visible editor afresh for each key, since moving to another cell can
        // replace the editor and leave an older pointer dangling.
        auto current = [&list] {
            for (QLineEdit *e : list.viewport()->findChildren<QLineEdit *>())
                if (e->isVisible())
                    return e;
            return static_cast<QLineEdit *>(nullptr);
        };
        QTest::keyClick(current(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(editedCell(list), QPoint(1, 0));

        QTest::keyClick(current(), Qt::Key_Tab);
        QCOMPARE(editedCell(list), QPoint(1, 1));
        // The walk does not wrap round to the first cell. The editor closes and the row selection
        // is cleared too.
        QTest::keyClick(current(), Qt::Key_Tab); // from the last editable cell
        QCOMPARE(editedCell(list), QPoint(-1, -1));
        QCOMPARE(list.ListIndex(), -1);
    }

    void tabWalk_backwardFromTheListStartsAtTheLastCell()
    {
        MegaListbox list;
        fillList(list, {80, 80}, {"a|b", "c|d"});
        list.SetColumnType(0, MegaListbox::TypeEditable);
        list.SetColumnType(1, MegaListbox::TypeEditable);
        list.EnableTabColumns = true;
        list.resize(200, 100);
        list.show();
        // With no editor open, walking backward enters from the end: row 1, column 1. Both columns
        // are editable here, so column 0 would show a walk in the wrong direction.
        QTest::keyClick(&list, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(editedCell(list), QPoint(1, 1));
    }

    // ---- Option popups ----

    void optionPopup_writesTheChosenOption()
    {
        ListProbe list;
        fillList(list, {100, 100}, {"a|", "b|"});
        ScriptedPopup popup;
        // A zero-based index into the options, so 2 stands for "three".
        popup.choice = 2;
        list.ActivePopupMenu = &popup;
        list.SetColumnOptions(1, std::make_shared<MegaListOptions>(QStringList{"one", "two", "three"}));
        QSignalSpy changes(&list, &MegaListbox::CellOptionChange);
        int clicks = 0;
        list.onCellClick = [&](int, int, int, int) {
            ++clicks;
            return false;
        };
        // This column is not editable, so a click anywhere in the cell opens the popup, even at x
        // 10. The click is then used up, which is why onCellClick is not called.
        QVERIFY(list.HandleCellClick(1, 1, 10, 5));
        QCOMPARE(popup.offered, (QStringList{"one", "two", "three"}));
        QCOMPARE(list.Cell(1, 1), QStringLiteral("three"));
        QCOMPARE(changes.count(), 1);
        // The signal carries row, column, the chosen text and its index.
        QCOMPARE(changes.at(0), (QVariantList{1, 1, QStringLiteral("three"), 2}));
        QCOMPARE(clicks, 0);
    }

    void optionPopup_editableCellOpensOnlyAtTheArrows_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("opened");
        // The cell is 100 wide and only its last 20 pixels open the popup, with 80 itself still
        // outside. The rest of an editable cell stays free for clicks meant for the text.
        QTest::newRow("x 81") << 81 << true;
        QTest::newRow("x 80") << 80 << false;
    }
    void optionPopup_editableCellOpensOnlyAtTheArrows()
    {
        QFETCH(int, x);
        QFETCH(bool, opened);
        ListProbe list;
        fillList(list, {100}, {"a"});
        list.SetColumnType(0, MegaListbox::TypeEditable);
        ScriptedPopup popup;
        list.ActivePopupMenu = &popup;
        list.SetColumnOptions(0, std::make_shared<MegaListOptions>(QStringList{"one"}));
        QCOMPARE(list.HandleCellClick(0, 0, x, 5), opened);
        QCOMPARE(popup.shown, opened ? 1 : 0);
    }

    void optionPopup_showMenuHereKeepsItClosed()
    {
        ListProbe list;
        fillList(list, {100}, {"a", "b"});
        ScriptedPopup popup;
        list.ActivePopupMenu = &popup;
        list.SetColumnOptions(0, std::make_shared<MegaListOptions>(QStringList{"one"}));
        // Returning true for a row keeps the popup closed there, and the click goes on to
        // onCellClick as an ordinary one.
        list.onShowMenuHere = [](int row, int, int, int) { return row == 0; };
        int clicks = 0;
        list.onCellClick = [&](int, int, int, int) {
            ++clicks;
            return false;
        };
        QVERIFY(!list.HandleCellClick(0, 0, 5, 5));
        QCOMPARE(clicks, 1);
        QCOMPARE(popup.shown, 0);
    }

    void optionPopup_withoutPopupBeepsAndNamesTheList()
    {
        // Collects the beeps and messages that the list produces, without being passed to it.
        FakePresenter presenter;
        ListProbe list;
        list.setObjectName(QStringLiteral("LSTMapping"));
        fillList(list, {100}, {"a"});
        list.SetColumnOptions(0, std::make_shared<MegaListOptions>(QStringList{"one"}));
        int clicks = 0;
        list.onCellClick = [&](int, int, int, int) {
            ++clicks;
            return false;
        };
        // The click counts as handled although no popup could open, so onCellClick does not run in
        // addition to the message.
        QVERIFY(list.HandleCellClick(0, 0, 5, 5));
        QCOMPARE(presenter.beeps, 1);
        QCOMPARE(presenter.messages.size(), 1);
        QVERIFY(presenter.messages.at(0).message.startsWith(QStringLiteral("No popupmenu was set for LSTMapping")));
        QCOMPARE(clicks, 0);
    }

    void optionPopup_emptyOptionListChangesNothing()
    {
        ListProbe list;
        fillList(list, {100}, {"a"});
        ScriptedPopup popup;
        // Answers with an index that an empty option list does not have. The popup is still shown,
        // but the choice must be discarded: no write to the cell and no signal.
        popup.choice = 0;
        list.ActivePopupMenu = &popup;
        list.SetColumnOptions(0, std::make_shared<MegaListOptions>());
        QSignalSpy changes(&list, &MegaListbox::CellOptionChange);
        QVERIFY(list.HandleCellClick(0, 0, 5, 5));
        QCOMPARE(popup.shown, 1);
        QVERIFY(popup.offered.isEmpty());
        QCOMPARE(changes.count(), 0);
        QCOMPARE(list.Cell(0, 0), QStringLiteral("a"));
    }

    void columnOptions_growTheTable()
    {
        MegaListbox list;
        auto options = std::make_shared<MegaListOptions>(QStringList{"x"});
        // Setting options for column 3 makes room for the columns before it. Those hold null until
        // they are set, and asking beyond the end gives null as well, so callers test the pointer
        // and not the column.
        list.SetColumnOptions(3, options);
        QCOMPARE(list.ColumnOptions(3), options);
        QCOMPARE(list.ColumnOptions(1), nullptr);
        QCOMPARE(list.ColumnOptions(5), nullptr);
        // Held by reference: a later change shows in the next popup.
        options->Options << QStringLiteral("y");
        QCOMPARE(list.ColumnOptions(3)->Options.size(), 2);
    }

    // ---- Drag feedback ----

    void dragOver_tracksTheRowAndScrollsInTheBottomBand()
    {
        ListProbe list;
        list.SetRowHeight(20);
        for (int r = 0; r < 40; ++r)
            list.AddRow(QString::number(r));
        // Shows five of the forty rows, which leaves room to scroll further down.
        list.resize(200, 21 + 20 * 5);
        list.show();
        list.EnableDragFeedback = true;
        QSignalSpy over(&list, &MegaListbox::DraggingOverRow);
        QMimeData item;
        // y 46 less the heading of 21 is 25, which is row 1 at a height of 20. False means that
        // the drag is not refused.
        QVERIFY(!list.HandleDragOver(10, 21 + 25, &item));
        QCOMPARE(list.dragOverRow, 1);
        QCOMPARE(list.droppedOnRow, 1);
        QCOMPARE(over.last().at(0).toInt(), 1);
        // 3 pixels inside the bottom row band scroll down by 3 rows.
        list.HandleDragOver(10, list.height() - 20 + 3, &item);
        QCOMPARE(list.ScrollPosition(), 3);
        QSignalSpy dropped(&list, &MegaListbox::DroppedOnRow);
        // The drop raises its signal and then sets both row fields to -1, so the next drag starts
        // without a leftover row.
        list.HandleDrop(&item);
        QCOMPARE(dropped.count(), 1);
        QCOMPARE(list.dragOverRow, -1);
        QCOMPARE(list.droppedOnRow, -1);
    }

    void dragOver_belowTheRowsReportsMinusOne()
    {
        ListProbe list;
        list.SetRowHeight(20);
        list.AddRow(QStringLiteral("a"));
        list.resize(200, 300);
        list.EnableDragFeedback = true;
        QSignalSpy over(&list, &MegaListbox::DraggingOverRow);
        QMimeData item;
        // By height alone this would be row 6, since (150 - 21) / 20 = 6, but the list has one
        // row. Unlike GetRowFromY, the drag code limits the result, and it still raises the signal
        // with -1.
        list.HandleDragOver(10, 150, &item);
        QCOMPARE(over.last().at(0).toInt(), -1);
        QCOMPARE(list.dragOverRow, -1);
    }

    void dragOver_preventHighlightRefusesTheRow()
    {
        ListProbe list;
        list.SetRowHeight(20);
        list.AddRow(QStringLiteral("a"));
        list.AddRow(QStringLiteral("b"));
        list.resize(200, 300);
        list.EnableDragFeedback = true;
        // Returning true refuses the row: the handler call returns true, no signal goes out and
        // both row fields stay at -1. Row 1 on the same list is then accepted, so a refusal does
        // not end the drag.
        list.onPreventHighlightOnDragOver = [](int row, const QMimeData *) { return row == 0; };
        QSignalSpy over(&list, &MegaListbox::DraggingOverRow);
        QMimeData item;
        QVERIFY(list.HandleDragOver(10, 21 + 5, &item));
        QCOMPARE(over.count(), 0);
        QCOMPARE(list.dragOverRow, -1);
        QCOMPARE(list.droppedOnRow, -1);
        QVERIFY(!list.HandleDragOver(10, 21 + 25, &item));
        QCOMPARE(list.dragOverRow, 1);
    }

    void dragOver_withoutFeedbackDoesNothing()
    {
        ListProbe list;
        list.AddRow(QStringLiteral("a"));
        QMimeData item;
        // False is also the answer when feedback is off, so it says that nothing was refused, not
        // that a row is being tracked.
        QVERIFY(!list.HandleDragOver(10, 25, &item));
        QCOMPARE(list.droppedOnRow, -1);
    }

    void reorder_movesTheSelectedRowUnlessRefused()
    {
        ListProbe list;
        fillList(list, {50}, {"a", "b", "c", "d"});
        list.SetListIndex(0);
        // The target is counted before the row is taken out. Row 0 goes in front of row 3, "d",
        // and with its old place gone it ends at index 2; the selection moves with it.
        QVERIFY(!list.HandleRowReorder(3));
        QCOMPARE(column0(list), (QStringList{"b", "c", "a", "d"}));
        QCOMPARE(list.ListIndex(), 2);
        // Returning true refuses the move. The call then returns true, and the order is left
        // untouched.
        list.onDragReorderRows = [](int) { return true; };
        QVERIFY(list.HandleRowReorder(0));
        QCOMPARE(column0(list), (QStringList{"b", "c", "a", "d"}));
    }
};

// Supplies the main function with the QApplication that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestMegaListbox)
#include "TestMegaListbox.moc"
