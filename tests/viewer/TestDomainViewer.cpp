/*
 * Takes the domain viewer through opening, dragging, contextual menus, copying and lookups by id,
 * and checks the text form in which ids travel in a drag. Most tests open a probe viewer with a
 * few numbered domains, select some, act, and compare the outcome. A replaced drag hook records
 * what a drag would carry, so no real drag starts. Some tests also use the clipboard and the
 * single menu router, which are shared by the whole process.
 */
#include "ViewerTestSupport.h"

#include "app/MenuBar.h"
#include "app/MenuRouter.h"
#include "app/DomainDragData.h"
#include "viewer/cDomainViewer.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QtTest>

namespace {

// Opens the mouse handlers to the tests and fixes what would otherwise depend on the machine: the
// held keys and the width of text.
class ProbeViewer : public cDomainViewer {
public:
    using cDomainViewer::dragRectHeight;
    using cDomainViewer::MouseDown;
    using cDomainViewer::MouseDrag;
    using cDomainViewer::MouseDragEvent;
    // Starts empty, meaning no keys held, whatever the real keyboard is doing.
    Qt::KeyboardModifiers modifiers;

protected:
    Qt::KeyboardModifiers KeyModifiers() const override { return modifiers; }
    // Seven pixels a character make "d1.com" 42 wide on any system, so the points chosen on or
    // beside a name stay right.
    double TextWidth(const QString &text) const override { return 7.0 * text.size(); }
};

// What a drag handed to the window system would carry.
struct DragRecord {
    int drags = 0;
    QByteArray data;
    QStringList formats;
    QImage picture;
    QRect rect;
};

// Prepares a list whose names are d0.com, d1.com and so on, with the given ids. Names begin 30
// pixels in, so a six-character name covers 30 to 72. Resized runs last, once the objects and the
// row height are set. With a record given, drags are caught instead of started.
void setUp(ProbeViewer &viewer, const QList<int> &ids, DragRecord *record = nullptr)
{
    openDisplay(viewer, 800, 300);
    viewer.ListColumns[0].ColumnTag = QStringLiteral("domainName");
    viewer.ListColumns[0].WidthActual = 300;
    viewer.setColumnAlignmentOffset(0, 30);
    viewer.SetObjectHeight(24);
    for (int i = 0; i < ids.size(); ++i)
        viewer.AddObject(makeItem(QStringLiteral("d%1.com").arg(i), ids[i]));
    viewer.Resized();
    if (record) {
        // The hook keeps a pointer, so the record must outlive any drag the viewer may start.
        viewer.StartDrag = [record](QMimeData *data, const QImage &picture, const QRect &rect) {
            ++record->drags;
            record->formats = data->formats();
            record->data = data->data(DomainDragData::MimeType());
            record->picture = picture;
            record->rect = rect;
            // The hook owns the data it is given, so it is freed here, after the formats and bytes
            // have been copied out. Returning true reports the drag as carried out.
            delete data;
            return true;
        };
    }
}

// Adds the items one after another in the given order, which lets tests tell selection order from
// display order.
void select(cObjectDisplay &viewer, const QList<int> &indexes)
{
    for (int i : indexes)
        viewer.SelectObject(viewer.GetObject(i), true, true);
}

// Writes each separator as "-", so one comparison covers both the entries and their grouping.
QStringList entries(const QMenu &menu)
{
    QStringList texts;
    for (QAction *action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

} // namespace

class TestDomainViewer : public QObject {
    Q_OBJECT

private slots:
    void opensAsList()
    {
        ProbeViewer viewer;
        QSignalSpy opened(&viewer, &cObjectDisplay::Opened);
        QSignalSpy viewChanged(&viewer, &cObjectDisplay::ViewChanged);
        viewer.OpenCanvas();
        QCOMPARE(viewer.Mode(), 1);
        // Opening must announce itself and the view change once each, and must end with updates
        // allowed again.
        QCOMPARE(opened.count(), 1);
        QCOMPARE(viewChanged.count(), 1);
        QVERIFY(!viewer.NoUpdate);
    }

    void dragText_inSelectionOrder()
    {
        ProbeViewer viewer;
        setUp(viewer, {12, 3, 7});
        select(viewer, {2, 1, 0});
        // The ids follow the order of selecting, not the rows. Each one ends in a comma, the last
        // included, which is the form that decoding demands.
        QCOMPARE(viewer.DragText(), QByteArray("7,3,12,"));
        viewer.RemoveAllSelection();
        select(viewer, {0});
        QCOMPARE(viewer.DragText(), QByteArray("12,"));
    }

    void drag_iconModeSelection()
    {
        ProbeViewer viewer;
        DragRecord record;
        setUp(viewer, {12, 3, 7}, &record);
        viewer.setMode(0);
        select(viewer, {0});
        QVERIFY(viewer.MouseDragEvent(20, 20));
        QCOMPARE(record.drags, 1);
        // The ids travel in one format only, so the drag offers no plain text that another program
        // could take.
        QCOMPARE(record.formats, QStringList{DomainDragData::MimeType()});
        QCOMPARE(record.data, QByteArray("12,"));
        QCOMPARE(record.rect.size(), QSize(40, 40));
        // The count is drawn in white on the picture.
        const QPoint at = cDomainViewer::CountPosition(record.picture.size(), 1);
        bool white = false;
        for (int y = at.y() - 12; y < at.y(); ++y)
            for (int x = at.x(); x < at.x() + 10; ++x)
                white = white || record.picture.pixelColor(x, y) == QColor(Qt::white);
        QVERIFY(white);
    }

    // Each case lacks one thing a drag needs: a selection, a point within the control, or a point
    // on the name. At y 40 the pointer is on row 0, whose name ends at 72, so x 100 is past it.
    void drag_declined_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("nothing selected") << 0 << QList<int>{} << QPoint(20, 20);
        QTest::newRow("list, above the control") << 1 << QList<int>{0} << QPoint(40, -3);
        QTest::newRow("list, past the name") << 1 << QList<int>{0} << QPoint(100, 40);
        QTest::newRow("list, past the first column") << 1 << QList<int>{0} << QPoint(320, 40);
    }
    void drag_declined()
    {
        QFETCH(int, mode);
        QFETCH(QList<int>, selected);
        QFETCH(QPoint, at);
        ProbeViewer viewer;
        DragRecord record;
        setUp(viewer, {1, 2, 3}, &record);
        viewer.setMode(mode);
        select(viewer, selected);
        QVERIFY(!viewer.MouseDragEvent(at.x(), at.y()));
        QCOMPARE(record.drags, 0);
    }

    void drag_fromTheNameStartsInsteadOfRubberBand()
    {
        ProbeViewer viewer;
        DragRecord record;
        setUp(viewer, {5, 6, 7}, &record);
        // Press on row 1's name ("d1.com" ends at 30 + 42), then move more than 5 pixels.
        viewer.MouseDown(40, 22 + 24 + 5);
        viewer.MouseDrag(40, 22 + 24 * 2 + 5);
        QCOMPARE(record.drags, 1);
        // Nothing was selected beforehand, so the press itself must have selected row 1 for its id
        // to be carried.
        QCOMPARE(record.data, QByteArray("6,"));
        QCOMPARE(viewer.dragRectHeight, 0);

        // This press is on row 0 but well past its name, so the same movement opens a selection
        // rectangle and the drag count stays at 1.
        viewer.MouseDown(200, 22 + 5);
        viewer.MouseDrag(200, 22 + 24 * 2 + 5);
        QCOMPARE(record.drags, 1);
        QVERIFY(viewer.dragRectHeight > 0);
    }

    // The number stands 8 pixels above the bottom and 17 or 20 from the right. Three digits get no
    // more room than two.
    void countPosition_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QPoint>("position");
        QTest::newRow("one digit") << 3 << QPoint(40 - 17, 40 - 8);
        QTest::newRow("two digits") << 10 << QPoint(40 - 20, 40 - 8);
        QTest::newRow("three digits") << 250 << QPoint(40 - 20, 40 - 8);
    }
    void countPosition()
    {
        QFETCH(int, count);
        QFETCH(QPoint, position);
        QCOMPARE(cDomainViewer::CountPosition(QSize(40, 40), count), position);
    }

    void contextualMenu_entries_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("nothing selected") << QList<int>{} << QStringList{"New Domain"};
        // The report and browser entries appear for a single domain only; with two selected they
        // go, and Copy and Label share one group.
        QTest::newRow("one") << QList<int>{1}
                             << QStringList{"Edit Domain", "-", "Copy", "-", "Export Domain Report...",
                                            "Open In Web Browser", "-", "Label", "-", "Update Domain Details...",
                                            "-", "Delete Domain...", "-", "New Domain"};
        QTest::newRow("two") << QList<int>{0, 2}
                             << QStringList{"Edit Domain", "-", "Copy", "Label", "-", "Update Domain Details...",
                                            "-", "Delete Domain...", "-", "New Domain"};
    }
    void contextualMenu_entries()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QStringList, texts);
        ProbeViewer viewer;
        setUp(viewer, {1, 2, 3});
        QAction copy("Copy");
        QAction label("Label");
        viewer.EditCopy = &copy;
        viewer.ViewLabel = &label;
        select(viewer, selected);
        QMenu menu;
        QVERIFY(viewer.ConstructContextualMenu(&menu, 50, 100));
        QCOMPARE(entries(menu), texts);
        if (!selected.isEmpty()) {
            // The menu must hold the very actions it was given, not copies, so that their enabled
            // state and handlers carry over.
            QCOMPARE(menu.actions().at(2), &copy);
            QVERIFY(menu.actions().contains(&label));
        }
    }

    // With neither action set on the viewer, it finds them through the router's menu bar by the
    // names EditCopy and ViewLabel.
    void menuBarItems_areUsedWhenNotGiven()
    {
        MenuBar bar;
        auto *edit = new MenuItem(QStringLiteral("EditMenu"), QStringLiteral("Edit"));
        bar.Append(edit);
        auto *copy = new MenuItem(QStringLiteral("EditCopy"), QStringLiteral("Copy"));
        edit->Append(copy);
        auto *view = new MenuItem(QStringLiteral("ViewMenu"), QStringLiteral("View"));
        bar.Append(view);
        auto *label = new MenuItem(QStringLiteral("ViewLabel"), QStringLiteral("Label"));
        view->Append(label);
        MenuRouter::instance().SetMenuBar(&bar);

        ProbeViewer viewer;
        setUp(viewer, {1, 2});
        select(viewer, {0});
        QMenu menu;
        QVERIFY(viewer.ConstructContextualMenu(&menu, 50, 100));
        QVERIFY(menu.actions().contains(copy));
        QVERIFY(menu.actions().contains(label));

        // The router offers Copy to the focused viewer, which copies the selected names.
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        viewer.activateWindow();
        viewer.setFocus();
        // Focus arrives some time after it is asked for, and the router picks its target by focus,
        // so the test waits for it.
        QTRY_VERIFY(viewer.hasFocus());
        // Emptied first, so that text left from an earlier copy cannot pass for this one.
        QGuiApplication::clipboard()->clear();
        QVERIFY(MenuRouter::instance().Dispatch(copy));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("d0.com"));
        viewer.RemoveAllSelection();
        MenuRouter::instance().UpdateMenus();
        QVERIFY(!copy->isEnabled());
        // The bar is a local object, so the router has to let go of it before the test ends.
        MenuRouter::instance().SetMenuBar(nullptr);
    }

    void contextualMenu_headingBandAddsNothing()
    {
        ProbeViewer viewer;
        setUp(viewer, {1, 2});
        select(viewer, {0});
        QMenu menu;
        // A y of 10 lies above the first row, over the headings. Icon mode has no headings, so the
        // same point does get a menu there.
        QVERIFY(!viewer.ConstructContextualMenu(&menu, 50, 10));
        QVERIFY(menu.isEmpty());
        viewer.setMode(0);
        QVERIFY(viewer.ConstructContextualMenu(&menu, 50, 10));
    }

    void contextualMenu_actionReachesOwner()
    {
        ProbeViewer viewer;
        setUp(viewer, {1});
        // The entries live as long as the menu: the owner reads the choice while handling it.
        QStringList chosen;
        connect(&viewer, &cObjectDisplay::ContextualMenuAction, &viewer,
                [&chosen](QAction *entry) { chosen << entry->text(); });
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        // Choose the last entry once the menu is up; close any menu left open after a while.
        QTimer chooser;
        int waited = 0;
        connect(&chooser, &QTimer::timeout, &viewer, [&waited] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (menu && menu->isVisible()) {
                // The last entry is New Domain with or without a selection, so the result does not
                // depend on what the click selects.
                menu->setActiveAction(menu->actions().last());
                QTest::keyClick(menu, Qt::Key_Return);
            } else if (++waited > 100 && menu) {
                menu->close();
            }
        });
        chooser.start(10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(50, 100), viewer.mapToGlobal(QPoint(50, 100)));
        QApplication::sendEvent(&viewer, &event);
        QCOMPARE(chosen, QStringList{"New Domain"});
    }

    void copy_selectedNamesInDisplayOrder()
    {
        ProbeViewer viewer;
        setUp(viewer, {1, 2, 3, 4});
        viewer.GetObject(3)->AddProperty("DomainName", "http://shop.example");
        select(viewer, {3, 1});
        QVERIFY(viewer.handleMenu("EditCopy"));
        // Row 3 was selected first, yet row 1 comes first: copying follows the display, unlike
        // dragging. The new DomainName replaces d3.com, and the last name has no line break after
        // it.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("d1.com\nhttp://shop.example"));
        viewer.RemoveAllSelection();
        viewer.CopyItems();
        // Copying with nothing selected clears the earlier text instead of leaving it in place.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    }

    // The action is updated when EnableMenuItems runs, so the test calls it again after selecting.
    void copy_enabledOnlyWithSelection()
    {
        ProbeViewer viewer;
        setUp(viewer, {1, 2});
        QAction copy("Copy");
        viewer.EditCopy = &copy;
        viewer.EnableMenuItems();
        QVERIFY(!copy.isEnabled());
        select(viewer, {1});
        viewer.EnableMenuItems();
        QVERIFY(copy.isEnabled());
    }

    void lookups()
    {
        ProbeViewer viewer;
        setUp(viewer, {4, 9, 4});
        // An object without any properties: its id reads as 0, while an index outside the list,
        // such as -1 or 4 here, gives -1.
        viewer.AddObject(std::make_shared<cDisplayObject>());
        QCOMPARE(viewer.GetDomainId(-1), qint64(-1));
        QCOMPARE(viewer.GetDomainId(4), qint64(-1));
        QCOMPARE(viewer.GetDomainId(1), qint64(9));
        QCOMPARE(viewer.GetDomainId(3), qint64(0));
        // Two objects carry id 4, and the lookup returns the first.
        QCOMPARE(viewer.GetIndexForDomainId(4), 0);
        QCOMPARE(viewer.GetIndexForDomainId(77), -1);
        QCOMPARE(viewer.GetObjectForDomainID(4), viewer.GetObject(0));
        QCOMPARE(viewer.GetObjectForDomainID(77), nullptr);
        QCOMPARE(viewer.GetObjectForDomainIDIfInView(9), viewer.GetObject(1));
    }

    // Up to 21 objects the lookup searches them all, even row 20 at y 502, far below a view 300
    // high. With one more it returns null for an object that exists, so null does not mean the id
    // is absent.
    void lookupIfInView_onlyForSmallDisplays()
    {
        ProbeViewer viewer;
        QList<int> ids;
        for (int i = 1; i <= 21; ++i)
            ids << i;
        setUp(viewer, ids);
        QCOMPARE(viewer.GetObjectForDomainIDIfInView(21), viewer.GetObject(20));
        viewer.AddObject(makeItem("extra", 22));
        QCOMPARE(viewer.GetObjectForDomainIDIfInView(21), nullptr);
    }

    void removeAllCachedObjects_onlyWhereCached()
    {
        ProbeViewer viewer;
        setUp(viewer, {1, 2});
        viewer.GetObject(1)->AddProperty("cache-data", 200);
        viewer.RemoveAllCachedObjects();
        // Clearing the cache must not give the property to an object that lacked it. Where it
        // exists, its value becomes -1 and the property stays.
        QCOMPARE(viewer.GetObject(0)->GetPropertyType("cache-data"), 0);
        QCOMPARE(viewer.GetObject(1)->GetProperty("cache-data").toInt(), -1);
    }

    // One bad piece rejects the whole text, so "1,,2," yields no ids at all. An empty result may
    // therefore mean either no data or malformed data.
    void dragData_decodeStrictly_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("three ids") << QByteArray("7,3,12,") << QList<qint64>{7, 3, 12};
        QTest::newRow("one id") << QByteArray("12,") << QList<qint64>{12};
        QTest::newRow("empty") << QByteArray() << QList<qint64>{};
        QTest::newRow("no trailing comma") << QByteArray("7,3") << QList<qint64>{};
        QTest::newRow("negative") << QByteArray("-1,") << QList<qint64>{};
        QTest::newRow("plus sign") << QByteArray("+1,") << QList<qint64>{};
        QTest::newRow("zero") << QByteArray("0,") << QList<qint64>{};
        QTest::newRow("leading zero") << QByteArray("07,") << QList<qint64>{};
        QTest::newRow("empty piece") << QByteArray("1,,2,") << QList<qint64>{};
        QTest::newRow("space") << QByteArray(" 1,") << QList<qint64>{};
        QTest::newRow("letters") << QByteArray("1x,") << QList<qint64>{};
        // Twenty digits exceed the largest 64-bit signed number, 9223372036854775807, and must be
        // refused rather than wrapped round.
        QTest::newRow("too long") << QByteArray("12345678901234567890,") << QList<qint64>{};
        QTest::newRow("comma only") << QByteArray(",") << QList<qint64>{};
    }
    void dragData_decodeStrictly()
    {
        QFETCH(QByteArray, data);
        QFETCH(QList<qint64>, ids);
        QCOMPARE(DomainDragData::Decode(data), ids);
    }

    void dragData_onlyFromThisProgram()
    {
        QMimeData mime;
        mime.setData(DomainDragData::MimeType(), DomainDragData::Encode({5, 6}));
        QCOMPARE(DomainDragData::FromDrop(&mime, true), (QList<qint64>{5, 6}));
        // The flag says whether the drop began in this program; without it even well-formed ids
        // are ignored.
        QCOMPARE(DomainDragData::FromDrop(&mime, false), QList<qint64>{});
        QMimeData text;
        // The text has the right form but the wrong format, so it is not taken for ids.
        text.setText("5,6,");
        QCOMPARE(DomainDragData::FromDrop(&text, true), QList<qint64>{});
        QCOMPARE(DomainDragData::FromDrop(nullptr, true), QList<qint64>{});
    }
};

// Widgets, menus and the clipboard need a full application object, which this main creates before
// the tests run.
QTEST_MAIN(TestDomainViewer)
#include "TestDomainViewer.moc"
