/*
 * Tests the library list widget against a real library database: the rows it shows, the SQL it
 * hands on when an entry is chosen, the group changes it stores, and how it paints. A template
 * library is built once, and Qt Test then runs init and cleanup around each test and each data
 * row, so each one works on an opened copy with its own fake presenter. A typical test shows the
 * list, acts on it through its methods or through simulated input, and then compares the rows, the
 * database and the presenter's recorded messages. Write failures are provoked with SQL triggers
 * that abort, or with helpers that hold the library or make its rows unreadable. Row numbers run
 * through the tests: 0 is the heading, 1 the whole library, and 2 to 4 the groups Smart, Plain and
 * Empty.
 */
#include "lists/cLibraryListbox.h"

#include "../database/LibraryCopies.h"
#include "FailingLibrary.h"
#include "FakePresenter.h"
#include "RenderProbe.h"
#include "app/MenuBar.h"
#include "app/MenuRouter.h"
#include "app/Resources.h"
#include "app/mLocalization.h"
#include "database/DBGlobals.h"

#include <QtTest>

#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolTip>

#include <cmath>

namespace {

// The library list with its drop and reorder handlers reachable from the tests.
class LibraryProbe : public cLibraryListbox {
public:
    using cLibraryListbox::DroppedOnRowEvent;
    using cLibraryListbox::HandleRowReorder;
    using cLibraryListbox::PreventHighlightOnDragOverEvent;
};

// The comparison is by exact text, so the two spaces before WHERE and the missing space after the
// last equals sign matter. The group's id is appended directly: for id 7 the statement ends in
// "groups.groupID =7".
const QString kPlainJoin = QStringLiteral(
    "SELECT * from domains LEFT JOIN groupRelations ON domains.domainId = groupRelations.domainId JOIN groups ON "
    "groupRelations.groupId=groups.groupID  WHERE groups.groupID =");

// Reads the database directly, past the list, so that tests compare what is stored and not what is
// shown. Each record becomes one string with its fields joined by a bar, so a name and a query
// come back as "Smart|SELECT ...". The values are bound to the question marks in order.
QStringList query(const QString &sql, const QVariantList &values = {})
{
    QStringList rows;
    RecordSetRef rs = DBGlobals::MyDB->SQLSelect(sql, values);
    // A null record set ends the loop at once, so a failed SELECT looks the same as one that found
    // no rows: an empty list.
    for (; rs && !rs->AtEnd(); rs->MoveNext()) {
        QStringList fields;
        // Fields are counted from 1, so the last index is the field count itself.
        for (int i = 1; i <= rs->FieldCount(); ++i)
            fields << rs->IdxField(i);
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

// Builds what a drag of domains carries: ids in decimal, each followed by a comma, such as "1,2,".
// The caller owns the returned object; the tests put it in a unique_ptr.
QMimeData *domainDrag(const QByteArray &ids)
{
    auto *item = new QMimeData;
    item->setData(MegaListbox::MimeTypeFor(QStringLiteral("DOMN")), ids);
    return item;
}

// The texts of column 0 from the top, with the heading and the whole-library entry included, so
// groups begin at index 2.
QStringList rowTexts(const MegaListbox &list)
{
    return list.GetColumnAsArray(0);
}

} // namespace

class TestLibraryListbox : public QObject {
    Q_OBJECT

    LibraryCopies mLibrary;
    // Made anew for each test, so a check such as messages.size() == 1 counts only what that test
    // caused, and answers queued in one test cannot reach the next.
    std::unique_ptr<FakePresenter> mPresenter;

    // A library whose groups are a plain group "Plain", a smart group "Smart" and a group
    // "Empty" with an empty query, with three domains (ids 1 to 3).
    void buildTemplate()
    {
        mLibrary.Make([](DomainLibrary &library) {
            // Groups already present in a new library would shift the row numbers that the tests
            // use.
            library.SQLExecute(QStringLiteral("DELETE FROM groups"));
            // The sort order differs from the insertion order on purpose: Plain goes in first with
            // 2 and Smart second with 1, so a list that ignored sortOrder would show Plain at row
            // 2. The doubled quotes are SQL escapes; the stored query reads LIKE '%a%'. Plain has
            // a NULL query and Empty an empty text, and both must count as plain groups.
            library.SQLExecute(
                QStringLiteral("INSERT INTO groups (groupName, groupSql, sortOrder) VALUES ('Plain', NULL, 2), "
                               "('Smart', 'SELECT * FROM Domains WHERE domainName LIKE ''%a%''', 1), ('Empty', '', 3)"));
            for (const char *name : {"a.com", "b.com", "c.com"})
                library.SQLExecute(QStringLiteral("INSERT INTO domains (domainName) VALUES (?)"),
                                   {QString::fromLatin1(name)});
        });
    }

    // The tests rely on this size. Five rows of 20 pixels end at y 100, so y 300 lies below them,
    // and x 190 is still inside the list. The groups are read during this call and not in the
    // constructor, which the test of a partly failed reading depends on.
    void open(cLibraryListbox &list)
    {
        list.resize(200, 400);
        list.show();
    }

    // Looks the id up by name, so no test depends on the numbers the database gave out. An unknown
    // name gives 0, since the empty result converts to 0.
    qint64 groupId(const QString &name)
    {
        return query(QStringLiteral("SELECT groupid FROM groups WHERE groupName=?"), {name}).value(0).toLongLong();
    }

private slots:
    void initTestCase()
    {
        // The presenter made by init does not exist yet at this point, so building the template
        // gets one of its own.
        FakePresenter quiet;
        buildTemplate();
    }

    // The presenter comes first, so that it is in place for whatever opening the library reports.
    // Tests drop tables and add triggers, which is why each needs its own copy.
    void init()
    {
        mPresenter = std::make_unique<FakePresenter>();
        mLibrary.OpenCopy();
    }

    // The reverse of init: the library closes while the presenter still exists.
    void cleanup()
    {
        mLibrary.CloseCopy();
        mPresenter.reset();
    }

    // Also pins the text offsets, 0 for the heading and 37 for the entries, and that the two fixed
    // rows have no group object behind them.
    void open_listsTheFixedRowsThenGroupsInStoredOrder()
    {
        cLibraryListbox list;
        open(list);
        QCOMPARE(rowTexts(list), (QStringList{"LIBRARY", "Domains", "Smart", "Plain", "Empty"}));
        QCOMPARE(list.CellAlignmentOffset(0, 0), 0);
        QCOMPARE(list.CellAlignmentOffset(1, 0), 37);
        QCOMPARE(list.CellAlignmentOffset(3, 0), 37);
        QVERIFY(list.EnableDragFeedback);
        QVERIFY(!list.GetGroup(0));
        QVERIFY(!list.GetGroup(1));
        QCOMPARE(list.GetGroup(3)->ID, groupId(QStringLiteral("Plain")));
    }

    void open_withoutGroupsTableKeepsTheFixedRows()
    {
        // Dropped and committed before the list exists, so the list meets a library without the
        // table when it reads its groups.
        DBGlobals::MyDB->SQLExecute(QStringLiteral("DROP TABLE groups"));
        DBGlobals::MyDB->CommitDB();
        cLibraryListbox list;
        open(list);
        QCOMPARE(rowTexts(list), (QStringList{"LIBRARY", "Domains"}));
    }

    // The heading cannot stay selected: choosing row 0 ends on row 1, so both rows expect the SQL
    // of the whole library.
    void selection_handsOnTheEntrysSQL_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("kind");
        QTest::newRow("heading selects the whole library") << 0 << "library";
        QTest::newRow("whole library") << 1 << "library";
        QTest::newRow("smart group") << 2 << "smart";
        QTest::newRow("plain group") << 3 << "plain";
        QTest::newRow("empty query is plain") << 4 << "empty";
    }
    void selection_handsOnTheEntrysSQL()
    {
        QFETCH(int, row);
        QFETCH(QString, kind);
        cLibraryListbox list;
        open(list);
        QSignalSpy selected(&list, &cLibraryListbox::GroupSelected);
        list.SetListIndex(row);
        // The expected SQL depends on the kind of entry. A smart group hands on its own stored
        // query, while a plain group, or one whose query is empty, gets the join with its id
        // appended.
        QString expected = QStringLiteral("SELECT * FROM Domains");
        if (kind == QLatin1String("smart"))
            expected = QStringLiteral("SELECT * FROM Domains WHERE domainName LIKE '%a%'");
        else if (kind == QLatin1String("plain"))
            expected = kPlainJoin + QString::number(groupId(QStringLiteral("Plain")));
        else if (kind == QLatin1String("empty"))
            expected = kPlainJoin + QString::number(groupId(QStringLiteral("Empty")));
        // Only the last signal is compared, so a selection that passes through more than one step
        // still counts, as long as it ends on the right SQL.
        QVERIFY(!selected.isEmpty());
        QCOMPARE(selected.last().at(0).toString(), expected);
        QCOMPARE(list.ListIndex(), row == 0 ? 1 : row);
        QCOMPARE(list.LastRow, list.ListIndex());
    }

    // One row stays chosen: no click takes the selection away and reloads the library with
    // nothing highlighted.
    void clicks_neverLeaveTheListWithoutASelection_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("y");
        QTest::newRow("left click below the rows") << Qt::LeftButton << Qt::KeyboardModifiers() << 300;
        QTest::newRow("right click below the rows") << Qt::RightButton << Qt::KeyboardModifiers() << 300;
        // In an ordinary Qt list a ctrl-click on the selected row takes its selection away. With
        // rows 20 pixels high, y 70 is in row 3, the row selected just before.
        QTest::newRow("ctrl-click on the selected row")
            << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier) << 70;
    }
    void clicks_neverLeaveTheListWithoutASelection()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, y);
        cLibraryListbox list;
        open(list);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(100, 70)); // the plain group
        QCOMPARE(list.ListIndex(), 3);
        // The spy starts after the first click, so the selection of Plain is not counted and the
        // expected number for the second click is 0.
        QSignalSpy selected(&list, &cLibraryListbox::GroupSelected);
        QTest::mouseClick(list.viewport(), button, modifiers, QPoint(100, y));
        QCOMPARE(list.ListIndex(), 3);
        QCOMPARE(list.SelCount(), 1);
        QCOMPARE(selected.count(), 0);
        QCOMPARE(list.GetSelectedGroupID(), groupId(QStringLiteral("Plain")));
        // Another row can still be chosen.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(100, 50));
        QCOMPARE(list.ListIndex(), 2);
        QCOMPARE(selected.count(), 1);
    }

    // A row of -1 means no selection and is answered like the whole library. The group id is -1 in
    // both cases, with nothing selected and with row 1 selected, so -1 alone does not tell them
    // apart.
    void noSelection_givesTheWholeLibraryAndNoGroup()
    {
        cLibraryListbox list;
        open(list);
        QCOMPARE(list.GetSQLForGroup(-1), QStringLiteral("SELECT * FROM Domains"));
        QCOMPARE(list.GetSelectedGroupID(), -1);
        QVERIFY(!list.GetSelectedGroup());
        QVERIFY(!list.SmartGroupSelected());
        list.SetListIndex(1);
        QCOMPARE(list.GetSelectedGroupID(), -1);
        list.SetListIndex(2);
        QVERIFY(list.SmartGroupSelected());
    }

    void addGroup_storesItWithBoundTexts()
    {
        cLibraryListbox list;
        open(list);
        // Both kinds of quote and a complete statement are in the name. Pasted into the SQL text,
        // the single quote would end the literal early; as a bound value it is only text.
        const QString name = QStringLiteral("O'Brien \"quoted\"; DROP TABLE groups;--");
        // The two quotes after "it" are stored as two, because a bound value is not parsed as SQL.
        // The comparison below therefore expects them doubled as well.
        auto group = std::make_shared<DomainGroup>(name, true, QStringLiteral("SELECT * FROM Domains WHERE x = 'it''s'"));
        list.AddGroup(group, true);
        QCOMPARE(list.Cell(list.ListCount() - 1, 0), name);
        QVERIFY(group->ID > 0);
        QCOMPARE(query(QStringLiteral("SELECT groupName, groupSql FROM groups WHERE groupid=?"), {group->ID}),
                 QStringList{name + QStringLiteral("|SELECT * FROM Domains WHERE x = 'it''s'")});
        // Compares the pointers: the new row holds the very object that was passed in, which now
        // carries its database id.
        QCOMPARE(list.GetGroup(list.ListCount() - 1), group);
    }

    void addGroup_failingInsertAddsNoRowAndStoresNothing()
    {
        // The trigger aborts every insert into groups, so storing fails although the table is
        // intact and can still be read.
        DBGlobals::MyDB->SQLExecute(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON groups BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        DBGlobals::MyDB->CommitDB();
        cLibraryListbox list;
        open(list);
        const int before = list.ListCount();
        list.AddGroup(std::make_shared<DomainGroup>(QStringLiteral("New Group"), false, QString()), true);
        QCOMPARE(list.ListCount(), before);
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM groups")), QStringList{QStringLiteral("3")});
        QCOMPARE(mPresenter->messages.size(), 1); // the database error, shown once
    }

    // The first list lives in an inner scope and is gone before the second is made, so the name at
    // the end can only have come from the database.
    void rename_keepsQuotesAndComesBackAtTheNextStart()
    {
        const QString typed = QStringLiteral("It's \"mine\"; really");
        {
            cLibraryListbox list;
            open(list);
            list.SetListIndex(3);
            list.RenameRow(3);
            auto *editor = list.viewport()->findChild<QLineEdit *>();
            QVERIFY(editor);
            // The editor opens with the whole name selected, so typing replaces it.
            QCOMPARE(editor->selectedText(), QStringLiteral("Plain"));
            editor->setText(typed);
            QTest::keyClick(editor, Qt::Key_Return);
            // Closing the editor may take a turn of the event loop, so the test polls here before
            // it looks at the group.
            QTRY_VERIFY(!list.CellEditorOpen());
            QCOMPARE(list.GetGroup(3)->Name, typed);
        }
        cLibraryListbox again;
        open(again);
        QCOMPARE(again.Cell(3, 0), typed);
    }

    // SetCell puts the new text into the row as an edit would, and UpdateName then tries to store
    // it. When the update is refused the row must go back to the old name, with one message to the
    // user.
    void rename_failingUpdateRestoresTheOldName()
    {
        cLibraryListbox list;
        open(list);
        // Set up after the list has opened, so the groups are read normally and only the later
        // update fails.
        DBGlobals::MyDB->SQLExecute(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON groups BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        DBGlobals::MyDB->CommitDB();
        list.SetCell(3, 0, QStringLiteral("Other"));
        list.UpdateName(3);
        QCOMPARE(list.Cell(3, 0), QStringLiteral("Plain"));
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(query(QStringLiteral("SELECT groupName FROM groups WHERE groupid=?"), {list.GetGroup(3)->ID}),
                 QStringList{QStringLiteral("Plain")});
    }

    void rename_ofTheWholeLibraryRowStoresNothing()
    {
        cLibraryListbox list;
        open(list);
        // Row 1 has no group behind it, so UpdateName has nothing to store the text under. The
        // query confirms that no group row took the name.
        list.SetCell(1, 0, QStringLiteral("Everything"));
        list.UpdateName(1);
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM groups WHERE groupName='Everything'")),
                 QStringList{QStringLiteral("0")});
    }

    // Only a group's name is stored; the heading and the whole-library entry open no editor,
    // whichever way a rename is asked for (the main window's double click included, tested there).
    void rename_opensAnEditorOnlyOnAGroup_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("opens");
        // Four ways to ask for a rename on two fixed rows give eight cases that must open nothing.
        // The three rows after the loop show that the same requests do work on a group.
        for (const char *way : {"Return", "Enter", "RenameRow", "EditCell"}) {
            const QString name = QString::fromLatin1(way);
            QTest::addRow("whole library, %s", way) << 1 << name << false;
            QTest::addRow("heading, %s", way) << 0 << name << false;
        }
        QTest::newRow("smart group, Return") << 2 << "Return" << true;
        QTest::newRow("plain group, Enter") << 3 << "Enter" << true;
        QTest::newRow("plain group, RenameRow") << 3 << "RenameRow" << true;
    }
    void rename_opensAnEditorOnlyOnAGroup()
    {
        QFETCH(int, row);
        QFETCH(QString, way);
        QFETCH(bool, opens);
        cLibraryListbox list;
        open(list);
        list.SetListIndex(row);
        const QStringList rows = rowTexts(list);
        if (way == QLatin1String("Return"))
            QTest::keyClick(&list, Qt::Key_Return);
        else if (way == QLatin1String("Enter"))
            QTest::keyClick(&list, Qt::Key_Enter);
        else if (way == QLatin1String("RenameRow"))
            list.RenameRow(row);
        else
            list.EditCell(row, 0);
        QCOMPARE(list.CellEditorOpen(), opens);
        auto *editor = list.viewport()->findChild<QLineEdit *>();
        // No editor and a hidden editor both count as closed, so the check holds whether or not
        // the list keeps its editor widget after use.
        QCOMPARE(editor && editor->isVisible(), opens);
        if (!opens)
            return;
        editor->setText(QStringLiteral("Zzz"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!list.CellEditorOpen());
        QCOMPARE(list.Cell(row, 0), QStringLiteral("Zzz"));
        QCOMPARE(query(QStringLiteral("SELECT groupName FROM groups WHERE groupid=?"), {list.GetGroup(row)->ID}),
                 QStringList{QStringLiteral("Zzz")});
        // Renaming a group must leave the two fixed rows as they were.
        QCOMPARE(rowTexts(list).mid(0, 2), rows.mid(0, 2));
    }

    // A name the library does not take is not shown as if it had been: the row has its old name
    // again, and the library has said why.
    void rename_refusedByTheLibraryShowsTheOldNameAgain_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::newRow("update refused") << false;
        QTest::newRow("library held by another program") << true;
    }
    // Goes through the real editor, unlike the test that calls UpdateName directly. The two data
    // rows fail in different places: the trigger refuses the UPDATE statement itself, while the
    // other reader stands in the way of the commit.
    void rename_refusedByTheLibraryShowsTheOldNameAgain()
    {
        QFETCH(bool, busy);
        cLibraryListbox list;
        open(list);
        if (!busy) {
            DBGlobals::MyDB->SQLExecute(QStringLiteral(
                "CREATE TRIGGER refuse BEFORE UPDATE ON groups BEGIN SELECT RAISE(ABORT, 'refused'); END"));
            DBGlobals::MyDB->CommitDB();
        }
        list.SetListIndex(3);
        QTest::keyClick(&list, Qt::Key_Return);
        auto *editor = list.viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        {
            // The reader exists only in the busy case and only within this block. It is made once
            // the editor is open and lives until the editor has closed, so the storing falls
            // inside that time and the checks below run with the library free again.
            std::unique_ptr<FailingLibrary::OtherReader> reader;
            if (busy)
                reader = std::make_unique<FailingLibrary::OtherReader>(*DBGlobals::MyDB);
            QTest::keyClicks(editor, QStringLiteral("Zzz"));
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_VERIFY(!list.CellEditorOpen());
        }
        // The shown text, the group object and the stored row must agree on the old name. If the
        // object kept "Zzz", the list and the file would differ without showing it.
        QCOMPARE(list.Cell(3, 0), QStringLiteral("Plain"));
        QCOMPARE(list.GetGroup(3)->Name, QStringLiteral("Plain"));
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(query(QStringLiteral("SELECT groupName FROM groups WHERE groupid=?"), {list.GetGroup(3)->ID}),
                 QStringList{QStringLiteral("Plain")});
    }

    // The item's state is worked out when enableMenuItems runs, so the test calls it again after
    // each change: off with no editor, on while the editor is open, off once it has closed.
    void selectAllItem_enabledOnlyWhileRenaming()
    {
        MenuBar bar;
        auto *edit = new MenuItem(QStringLiteral("EditMenu"), QStringLiteral("Edit"));
        bar.Append(edit);
        auto *selectAll = new MenuItem(QStringLiteral("EditSelectAll"), QStringLiteral("Select All"));
        edit->Append(selectAll);
        MenuRouter::instance().SetMenuBar(&bar);
        cLibraryListbox list;
        open(list);
        list.enableMenuItems();
        QVERIFY(!selectAll->isEnabled());
        list.SetListIndex(3);
        list.RenameRow(3);
        list.enableMenuItems();
        QVERIFY(selectAll->isEnabled());
        QTest::keyClick(list.viewport()->findChild<QLineEdit *>(), Qt::Key_Return);
        QTRY_VERIFY(!list.CellEditorOpen());
        list.enableMenuItems();
        QVERIFY(!selectAll->isEnabled());
        // The menu bar is local to this test, so the router must let go of it before it is
        // destroyed.
        MenuRouter::instance().SetMenuBar(nullptr);
    }

    // EditCurrentGroupSQL acts on the selected row, hence the selection of row 2 first. The first
    // change is stored and the second is refused by the trigger, after which the list must still
    // give the first query, not the refused one.
    void editCurrentGroupSQL_storesOrKeepsTheOldQuery()
    {
        cLibraryListbox list;
        open(list);
        list.SetListIndex(2);
        const QString sql = QStringLiteral("SELECT * FROM Domains WHERE domainName = 'x''y'");
        list.EditCurrentGroupSQL(sql);
        QCOMPARE(list.GetSQLForGroup(2), sql);
        QCOMPARE(query(QStringLiteral("SELECT groupSql FROM groups WHERE groupName='Smart'")), QStringList{sql});

        DBGlobals::MyDB->SQLExecute(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON groups BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        DBGlobals::MyDB->CommitDB();
        list.EditCurrentGroupSQL(QStringLiteral("SELECT * FROM Domains"));
        QCOMPARE(list.GetSQLForGroup(2), sql);
    }

    void removeGroup_afterConfirmationDeletesGroupAndRelations()
    {
        // Gives Plain one member, so that the check for an empty groupRelations table at the end
        // proves something.
        DBGlobals::MyDB->SQLExecute(QStringLiteral("INSERT INTO groupRelations (groupId, domainId) VALUES (?, 1)"),
                                    {groupId(QStringLiteral("Plain"))});
        DBGlobals::MyDB->CommitDB();
        cLibraryListbox list;
        open(list);
        list.SetListIndex(3);
        QSignalSpy selected(&list, &cLibraryListbox::GroupSelected);
        // Only the first RemoveGroup meets a queued answer, Cancel, and changes nothing. The
        // second call finds the queue empty and is confirmed by the fake presenter's default. Each
        // call asks, hence two messages.
        mPresenter->buttonAnswers.enqueue(Presenter::Button::Cancel);
        list.RemoveGroup(3);
        QCOMPARE(list.ListCount(), 5);

        list.RemoveGroup(3);
        QCOMPARE(rowTexts(list), (QStringList{"LIBRARY", "Domains", "Smart", "Empty"}));
        // With Plain gone the rows below move up by one, so row 3 is now Empty. The selection
        // stays on that row number and the last signal carries the SQL of Empty.
        QCOMPARE(list.ListIndex(), 3);
        QCOMPARE(selected.last().at(0).toString(), kPlainJoin + QString::number(groupId(QStringLiteral("Empty"))));
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM groups WHERE groupName='Plain'")), QStringList{"0"});
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM groupRelations")), QStringList{"0"});
        QCOMPARE(mPresenter->messages.size(), 2);
        QCOMPARE(mPresenter->messages.at(0).message, mLocalization::kConfirmDeleteGroup());
        QCOMPARE(mPresenter->messages.at(0).explanation, mLocalization::kConfirmDeleteExpl());
    }

    // Each change of the groups, while another program holds the library against its commit:
    // the user is told once, and the list shows what the file holds.
    void writes_thatTheLibraryCannotStore_leaveTheListAsTheFileIs_data()
    {
        QTest::addColumn<QString>("change");
        for (const char *change : {"add", "rename", "edit query", "edit name and query", "remove", "drop"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }
    void writes_thatTheLibraryCannotStore_leaveTheListAsTheFileIs()
    {
        QFETCH(QString, change);
        LibraryProbe list;
        open(list);
        // The two edits act on the selected group, so Smart is selected; rename, remove and drop
        // name row 3, Plain, themselves.
        list.SetListIndex(2);
        // In SQLite, joining NULL to a text gives NULL. Without ifnull the whole line for Plain,
        // whose query is NULL, would be lost and changes to its name would go unnoticed.
        const QString groupsSql = QStringLiteral("SELECT groupid || '|' || groupName || '|' || ifnull(groupSql, '') "
                                                 "FROM groups ORDER BY groupid");
        const QStringList groups = query(groupsSql);
        const QStringList rows = rowTexts(list);
        const QString smartSql = list.GetSQLForGroup(2);
        auto added = std::make_shared<DomainGroup>(QStringLiteral("New Group"), false, QString());
        {
            // Held only while the change is tried. The block ends before the checks, so they read
            // the library without the other reader in the way.
            FailingLibrary::OtherReader reader(*DBGlobals::MyDB);
            if (change == QLatin1String("add")) {
                list.AddGroup(added, true);
            } else if (change == QLatin1String("rename")) {
                list.SetCell(3, 0, QStringLiteral("Other"));
                list.UpdateName(3);
            } else if (change == QLatin1String("edit query")) {
                list.EditCurrentGroupSQL(QStringLiteral("SELECT * FROM Domains"));
            } else if (change == QLatin1String("edit name and query")) {
                QVERIFY(!list.EditCurrentGroup(QStringLiteral("Other"), QStringLiteral("SELECT * FROM Domains")));
            } else if (change == QLatin1String("remove")) {
                list.RemoveGroup(3);
            } else {
                std::unique_ptr<QMimeData> item(domainDrag("1,2,"));
                list.DroppedOnRowEvent(3, item.get());
            }
        }
        const QString failure = QStringLiteral("The library could not be saved: another program is using it.");
        // Counts only this message instead of taking the size of the list, because removing a
        // group also records its confirmation question.
        QCOMPARE(std::count_if(mPresenter->messages.cbegin(), mPresenter->messages.cend(),
                               [&](const Presenter::Message &m) { return m.message == failure; }),
                 1);
        // A COMMIT that SQLite refuses as busy leaves the transaction open, so the change must
        // have been rolled back. Otherwise a later commit would store it after all.
        QVERIFY(!DBGlobals::MyDB->LinksDb->InTransaction());
        QCOMPARE(rowTexts(list), rows);
        QCOMPARE(list.GetGroup(3)->Name, QStringLiteral("Plain"));
        QCOMPARE(list.GetSQLForGroup(2), smartSql);
        // A group that was not stored must not keep an id, or it would pass for one that exists in
        // the file.
        QCOMPARE(added->ID, qint64(0));
        QCOMPARE(query(groupsSql), groups);
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM groupRelations")), QStringList{"0"});
    }

    // Backspace asks even on this row, but there is no group to delete, so one message is recorded
    // and all five rows stay.
    void backspaceOnTheWholeLibraryRow_asksAndChangesNothing()
    {
        cLibraryListbox list;
        open(list);
        list.SetListIndex(1);
        QTest::keyClick(&list, Qt::Key_Backspace);
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(list.ListCount(), 5);
    }

    void drop_addsExistingDomainsOnce()
    {
        LibraryProbe list;
        open(list);
        const qint64 plain = groupId(QStringLiteral("Plain"));
        std::unique_ptr<QMimeData> item(domainDrag("1,2,3,"));
        list.DroppedOnRowEvent(3, item.get());
        // The second, identical drop must not add the same domains to the group again.
        list.DroppedOnRowEvent(3, item.get());
        QCOMPARE(query(QStringLiteral("SELECT domainId FROM groupRelations WHERE groupId=? ORDER BY domainId"), {plain}),
                 (QStringList{"1", "2", "3"}));
        // An id that names no domain joins nothing; the rest of the drop still does.
        std::unique_ptr<QMimeData> unknown(domainDrag("99,2,"));
        // Row 4 is Empty, a group with no members so far. Of the payload "99,2," only 2 names a
        // domain, so exactly one relation is stored.
        list.DroppedOnRowEvent(4, unknown.get());
        QCOMPARE(query(QStringLiteral("SELECT domainId FROM groupRelations WHERE groupId=?"),
                       {groupId(QStringLiteral("Empty"))}),
                 QStringList{"2"});
    }

    // A payload counts as a whole: "1,x," holds the usable id 1, yet nothing of it may be stored.
    // The count of domains guards the row that carries an SQL statement.
    void drop_refusesMalformedPayloads_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("no trailing comma") << QByteArray("1,2");
        QTest::newRow("negative id") << QByteArray("-1,");
        QTest::newRow("zero") << QByteArray("0,");
        QTest::newRow("text") << QByteArray("1,x,");
        QTest::newRow("SQL") << QByteArray("1);DELETE FROM domains;--,");
        QTest::newRow("empty") << QByteArray();
    }
    void drop_refusesMalformedPayloads()
    {
        QFETCH(QByteArray, payload);
        LibraryProbe list;
        open(list);
        std::unique_ptr<QMimeData> item(domainDrag(payload));
        list.DroppedOnRowEvent(3, item.get());
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM groupRelations")), QStringList{"0"});
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM domains")), QStringList{"3"});
    }

    // Only plain groups have stored members. Row 1 is the whole library, row 2 the smart group,
    // and -1 means a drop that hit no row.
    void drop_onSmartGroupOrWholeLibraryStoresNothing()
    {
        LibraryProbe list;
        open(list);
        std::unique_ptr<QMimeData> item(domainDrag("1,"));
        list.DroppedOnRowEvent(1, item.get());
        list.DroppedOnRowEvent(2, item.get());
        list.DroppedOnRowEvent(-1, item.get());
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM groupRelations")), QStringList{"0"});
    }

    // Events built by hand have no source widget, which in Qt marks a drag from another program.
    // They go to the viewport, where a scrolling list receives its drags, and not to the handler
    // that the other drop tests call directly.
    void drop_fromOutsideTheProgramIsRefused()
    {
        cLibraryListbox list;
        open(list);
        std::unique_ptr<QMimeData> item(domainDrag("1,"));
        // Row 3 starts at y 60, so this point is inside the plain group, where the same payload
        // would be stored if it came from within the program.
        const QPointF onPlain(20, 3 * 20 + 5);
        QDragEnterEvent enter(onPlain.toPoint(), Qt::CopyAction, item.get(), Qt::LeftButton, {});
        QApplication::sendEvent(list.viewport(), &enter);
        QVERIFY(!enter.isAccepted());
        QDropEvent drop(onPlain, Qt::CopyAction, item.get(), Qt::LeftButton, {});
        QApplication::sendEvent(list.viewport(), &drop);
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM groupRelations")), QStringList{"0"});
    }

    // The flag is true where no highlight may appear. Row 1 does allow the highlight although a
    // drop there stores nothing, so highlighting and storing follow different rules.
    void dragHighlight_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("domains");
        QTest::addColumn<bool>("refused");
        QTest::newRow("heading") << 0 << true << true;
        QTest::newRow("whole library") << 1 << true << false;
        QTest::newRow("smart group") << 2 << true << true;
        QTest::newRow("plain group") << 3 << true << false;
        QTest::newRow("below the rows") << -1 << true << true;
        QTest::newRow("no domains") << 3 << false << true;
    }
    void dragHighlight()
    {
        QFETCH(int, row);
        QFETCH(bool, domains);
        LibraryProbe list;
        open(list);
        QMimeData other;
        // The same characters as a valid payload but as plain text, so the refusal rests on the
        // type of the data and not on its content.
        other.setText(QStringLiteral("1,"));
        std::unique_ptr<QMimeData> item(domainDrag("1,"));
        QTEST(list.PreventHighlightOnDragOverEvent(row, domains ? item.get() : &other), "refused");
    }

    // Groups that could not all be read as the list opened (told) are shown as far as they were
    // read, and their order is never written back: the groups not read keep their place. (An
    // index on the order lets the rows come one by one, so a read can fail after some of them.)
    void open_groupsReadPartWay_neverWritesTheOrderBack()
    {
        DBGlobals::MyDB->SQLExecute(QStringLiteral("CREATE INDEX groupsInOrder ON groups (sortOrder)"));
        QVERIFY(DBGlobals::MyDB->CommitDB());
        const QString order = QStringLiteral("SELECT groupName, sortOrder FROM groups ORDER BY groupid");
        const QStringList before = query(order);
        cLibraryListbox list;
        {
            FailingLibrary::UnreadableRows unreadable(*DBGlobals::MyDB, "groups", 2);
            // The rows are unreadable only while the list reads them. Afterwards the table can be
            // read again, so the query at the end sees all three groups.
            open(list);
        }
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(rowTexts(list), (QStringList{"LIBRARY", "Domains", "Smart", "Plain"}));
        QVERIFY(!list.GroupsReadWhole());
        // Asked for directly, the saving must still do nothing. Writing an order made from Smart
        // and Plain alone would take no account of Empty, which the list never read.
        list.SaveSortOrder();
        QCOMPARE(query(order), before);
    }

    void reorder_keptAtTheNextStart_headingPlaceRefused()
    {
        {
            LibraryProbe list;
            open(list);
            list.SetListIndex(4); // Empty
            // Row 0 is asked for, but the two fixed rows keep their places and Empty lands on row
            // 2, the first place below them. The following request for row 2 returns false and
            // leaves the order as it is.
            QVERIFY(list.HandleRowReorder(0));
            QVERIFY(!list.HandleRowReorder(2));
            QCOMPARE(rowTexts(list), (QStringList{"LIBRARY", "Domains", "Empty", "Smart", "Plain"}));
            list.SaveSortOrder();
        }
        cLibraryListbox again;
        open(again);
        QCOMPARE(rowTexts(again), (QStringList{"LIBRARY", "Domains", "Empty", "Smart", "Plain"}));
    }

    // With rows of 20 pixels the heights 5, 25, 45 and 65 fall into rows 0 to 3. The empty text
    // among the items is a separator, whose action has no text.
    void contextMenu_offersByRow_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("heading") << 5 << QStringList{};
        QTest::newRow("whole library") << 25 << QStringList{"Delete Group"};
        QTest::newRow("smart group") << 45 << QStringList{"Edit Smart Group", "Rename", "", "Delete Group"};
        QTest::newRow("plain group") << 65 << QStringList{"Delete Group"};
        QTest::newRow("below the rows") << 300 << QStringList{"New Group", "New Smart Group"};
    }
    void contextMenu_offersByRow()
    {
        QFETCH(int, y);
        cLibraryListbox list;
        open(list);
        QMenu menu;
        // The result is true even over the heading, where the menu stays empty.
        QVERIFY(list.ConstructContextualMenuEvent(menu, 10, y));
        QStringList items;
        for (QAction *action : menu.actions())
            items << action->text();
        QTEST(items, "items");
    }

    // A name too long for the column is shortened inside its row, and the help tag shows it
    // whole; a name that fits shows no tag.
    void render_longGroupNameIsShortenedAndTagged()
    {
        const QString longName = QStringLiteral("Domains kept for the spring campaign of the northern stores");
        DBGlobals::MyDB->SQLExecute(QStringLiteral("UPDATE groups SET groupName=? WHERE groupName='Plain'"), {longName});
        DBGlobals::MyDB->CommitDB();
        cLibraryListbox list;
        list.resize(180, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const int row = rowTexts(list).indexOf(longName);
        // A text that is not found gives -1, so this check covers both a lost name and one that
        // turns up among the fixed rows.
        QVERIFY(row > 1);
        const int rowHeight = list.GetRowHeight();
        const int width = list.viewport()->width();
        const QImage render = RenderProbe::Render(*list.viewport(), QStringLiteral("library-list-long-name"));
        // The search starts at the text offset, so the row's icon cannot be taken for text.
        const QRect text = RenderProbe::Bounds(render, [](QRgb p) { return RenderProbe::Darker(p, 0x50); },
                                               QRect(cLibraryListbox::kEntryOffset, row * rowHeight, width, rowHeight));
        QVERIFY(!text.isEmpty());
        // The shortened text must use the space but not touch the edge. In a viewport 180 wide its
        // last dark column has to lie from 151 to 177.
        QVERIFY2(text.right() < width - 2 && text.right() > width - 30, qPrintable(QString::number(text.right())));
        QVERIFY(text.top() >= row * rowHeight && text.bottom() < (row + 1) * rowHeight);

        QTest::mouseMove(list.viewport(), QPoint(60, row * rowHeight + rowHeight / 2));
        QTRY_COMPARE(QToolTip::text(), longName);
        // The row above holds a short name, so moving there must take the tag away.
        QTest::mouseMove(list.viewport(), QPoint(60, (row - 1) * rowHeight + rowHeight / 2));
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    // On a selected row the icon stands out from the selection's blue: some of it much lighter or
    // darker than the highlight right beside it, at the same height.
    void render_selectedRowIconStandsOutFromTheHighlight_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("focused");
        for (const bool focused : {false, true}) {
            const char *state = focused ? ", focused" : "";
            QTest::addRow("whole library%s", state) << QStringLiteral("Domains") << focused;
            QTest::addRow("smart group%s", state) << QStringLiteral("Smart") << focused;
            QTest::addRow("plain group%s", state) << QStringLiteral("Plain") << focused;
        }
    }

    void render_selectedRowIconStandsOutFromTheHighlight()
    {
        QFETCH(QString, name);
        QFETCH(bool, focused);
        cLibraryListbox list;
        open(list);
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const int row = rowTexts(list).indexOf(name);
        list.SetListIndex(row);
        if (focused) {
            list.activateWindow();
            list.setFocus();
        } else {
            list.clearFocus();
        }
        // Focus reaches a window through the event loop and may arrive late, so the test waits for
        // the list's own flag before it renders.
        QTRY_COMPARE(list.HasFocus, focused);
        const QImage render = RenderProbe::Render(*list.viewport(), QStringLiteral("library-list-selected-") + QTest::currentDataTag());
        const int rowHeight = list.GetRowHeight();
        // The icon is 16 pixels square, starts at x 15 and is centred in the row. For row 2 with a
        // height of 20 the margin is (20 - 16) / 2 = 2, so it covers y 42 to 57.
        const QRect icon(15, row * rowHeight + (rowHeight - 16) / 2, 16, 16);
        QVERIFY(!RenderProbe::Bounds(render, [](QRgb p) { return qAlpha(p) == 255; }, icon).isEmpty());
        const auto lightness = [](QRgb p) { return QColor(p).lightness(); };
        int standingOut = 0;
        for (int y = icon.top(); y <= icon.bottom(); ++y) {
            // The selection is a gradient from top to bottom, so each line is compared with its
            // own highlight, taken at x 10 to the left of the icon.
            const int highlight = lightness(RenderProbe::At(render, 10, y));
            for (int x = icon.left(); x <= icon.right(); ++x)
                if (qAbs(lightness(RenderProbe::At(render, x, y)) - highlight) > 70)
                    ++standingOut;
        }
        // At least 40 of the 256 pixels, about a sixth, must differ by more than 70 on the
        // lightness scale of 0 to 255. A few stray edge pixels are not enough.
        QVERIFY2(standingOut >= 40, qPrintable(QString::number(standingOut)));
    }

    // The text starts at the row's offset: the heading at 0, every entry at 37, selected or not.
    void painting_textStartsAtTheRowsOffset_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("bold");
        QTest::newRow("heading") << 0 << 0 << true;
        QTest::newRow("unselected entry") << 3 << 37 << false;
        QTest::newRow("selected entry") << 2 << 37 << true;
    }
    void painting_textStartsAtTheRowsOffset()
    {
        QFETCH(int, row);
        QFETCH(int, offset);
        QFETCH(bool, bold);
        cLibraryListbox list;
        open(list);
        // Row 2 is the selected entry in every case, so row 3 serves as the unselected one.
        list.SetListIndex(2);
        const QImage image = list.viewport()->grab().toImage();
        const QRect band = list.visualRect(list.model()->index(row, 0));

        // The same text drawn by hand at the offset, in the list's font.
        QImage expected(band.size(), QImage::Format_ARGB32);
        expected.fill(Qt::white);
        QPainter painter(&expected);
        QFont font = list.font();
        font.setBold(bold);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QFontMetrics metrics(font);
        // drawText takes the baseline, not the top, so the ascent is added to the margin that
        // centres the line. In a band 20 high, a font of height 14 and ascent 11 gives 3 + 11 =
        // 14.
        painter.drawText(offset, (band.height() - metrics.height()) / 2 + metrics.ascent(), list.Cell(row, 0));
        painter.end();

        // Left of the text only the row's picture (from x 15) and its background are drawn, and
        // the background is the same along each line; so the first column right of the picture
        // that differs from its line's background is the text's first inked column.
        const auto firstInk = [](const QImage &picture, const QRect &area, int from) {
            // The top and bottom lines are left out, and the column just inside the right edge
            // supplies each line's background. The result counts from the left of the area, so
            // positions in the grabbed list and in the hand-drawn picture can be compared. It is
            // -1 when nothing is inked.
            for (int x = from; x < area.right(); ++x) {
                for (int y = area.top() + 1; y < area.bottom(); ++y) {
                    if (picture.pixelColor(x, y) != picture.pixelColor(area.right() - 1, y))
                        return x - area.left();
                }
            }
            return -1;
        };
        // The widest of the three pictures decides where the search for text may begin, measured
        // in layout pixels and rounded up. A picture 16 wide gives 15 + 16 = 31, which leaves 6
        // columns before the text at 37. The heading has no picture and is searched from 0.
        int pictures = 0;
        for (const QImage &picture : {Resources::alllibrary(), Resources::smart_playlist(), Resources::regularfolder()})
            pictures = qMax(pictures, int(std::ceil(picture.deviceIndependentSize().width())));
        const int from = offset == 0 ? 0 : 15 + pictures;
        // If a picture reached the text offset, the search would begin inside the text and its
        // result would mean nothing.
        QVERIFY(offset == 0 || from < offset);
        const int drawn = firstInk(image, band, band.left() + from);
        QVERIFY(drawn >= 0);
        // Compared with the hand-drawn text and not with the offset itself, because a letter's
        // first inked column usually lies a little to the right of where drawing starts.
        QCOMPARE(drawn, firstInk(expected, expected.rect(), from));
    }

    void painting_headingAndSelectionLooks()
    {
        cLibraryListbox list;
        open(list);
        list.SetListIndex(3);
        const QImage image = list.viewport()->grab().toImage();
        // The list's background follows the window's active state, and whether the window becomes
        // active depends on the platform the test runs on, so the expected colour is chosen at run
        // time.
        const QColor background = list.isActiveWindow() ? QColor(0xC8, 0xD1, 0xDC) : QColor(0xE8, 0xE8, 0xE8);
        QCOMPARE(image.pixelColor(190, 5), background);
        QCOMPARE(image.pixelColor(190, 25), background);
        QCOMPARE(image.pixelColor(190, 300), background); // below the rows
        // The selected group shows the unfocused selection gradient's top line.
        QCOMPARE(image.pixelColor(190, 60), QColor(0x91, 0xA0, 0xC0));
    }
};

// Supplies main and runs the test slots. Because the Q_OBJECT class is defined in a .cpp file, its
// generated moc code has to be included after it.
QTEST_MAIN(TestLibraryListbox)
#include "TestLibraryListbox.moc"
