/*
 * Compares the application's menu tree with a written description, then checks keys, handlers and
 * elements against the same live tree. Describe flattens the tree into lines that can be matched
 * with the file, and FrontWindow supplies the active window that the enabling pass needs. MenuBar1
 * and MenuRouter are single shared instances, so a change made by one test is visible to those
 * after it. The router is given the menu bar before the first test, and tests that alter shared
 * items put them back, except the last, which removes one for good.
 */
#include "app/MenuAccessors.h"
#include "app/MenuRouter.h"
#include "platform/RuntimeException.h"
#include "windowing/MenuBar1.h"
#include "windowing/SortBy.h"
#include "windowing/WindowMenuWindow.h"

#include <QFile>
#include <QMenuBar>
#include <QToolBar>
#include <QtTest>

#include <algorithm>

namespace {

// Other roles give an empty string, which leaves their column in the description blank.
QString RoleName(QAction::MenuRole role)
{
    switch (role) {
    case QAction::QuitRole:
        return QStringLiteral("quit");
    case QAction::PreferencesRole:
        return QStringLiteral("preferences");
    case QAction::AboutRole:
        return QStringLiteral("about");
    case QAction::ApplicationSpecificRole:
        return QStringLiteral("application");
    default:
        return {};
    }
}

// Appends one line per item, parent before children, indented two spaces per level, with the
// columns name, text, keys, class, role, auto or off, and index. An item at depth 2 starts with
// four spaces. A negative Index leaves the last column empty, while 0 is printed.
void Describe(const MenuItem *menu, int depth, QStringList &lines)
{
    for (int i = 0; i < menu->Count(); ++i) {
        const MenuItem *item = menu->Item(i);
        QStringList keys;
        // Portable text spells a key the same on every platform and in every language, so the
        // lines can be compared with a fixed file.
        for (const QKeySequence &key : item->shortcuts())
            keys << key.toString(QKeySequence::PortableText);
        lines << QString(depth * 2, QChar(' ')) +
                     QStringList{item->Name(), item->isSeparator() ? QStringLiteral("-") : item->text(),
                                 keys.join(QStringLiteral(", ")),
                                 QString::fromLatin1(item->metaObject()->className()), RoleName(item->menuRole()),
                                 item->AutoEnable ? QStringLiteral("auto") : QStringLiteral("off"),
                                 item->Index >= 0 ? QString::number(item->Index) : QString()}
                         .join(QStringLiteral(" | "));
        Describe(item, depth + 1, lines);
    }
}

// The lines of the written menus, comments left out.
QStringList WrittenMenus()
{
    QFile file(QStringLiteral(SITEMARQ_TEST_DATA "/MenuBar1.txt"));
    // An unreadable file gives an empty list, which the tree comparison then reports as a
    // difference in size.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QChar('\n'))) {
        // Lines are kept untrimmed, because the leading spaces record the depth of the item and
        // are part of the comparison.
        if (!line.isEmpty() && !line.startsWith(QChar('#')))
            lines << line;
    }
    return lines;
}

// A menu that tells how it would draw an item.
struct MenuProbe : QMenu {
    using QMenu::initStyleOption;
};

// Every item below `menu`, depth first.
void Collect(const MenuItem *menu, QList<const MenuItem *> &items)
{
    for (int i = 0; i < menu->Count(); ++i) {
        items << menu->Item(i);
        Collect(menu->Item(i), items);
    }
}

// The item's name and keys from one line of the description.
QString NameAndKeys(const QString &line)
{
    // For "  A | Text | Ctrl+N | ..." this gives "  A | Ctrl+N". The indentation stays in the
    // first field, so an item moved to another level no longer matches. Text and enabled state are
    // left out because the enabling pass may change them.
    const QStringList fields = line.split(QStringLiteral(" | "));
    return fields.value(0) + QStringLiteral(" | ") + fields.value(2);
}

// A window with a toolbar, in front, so that every item the menus can offer is offered.
class FrontWindow : public WindowMenuWindow {
public:
    FrontWindow()
    {
        addToolBar(QStringLiteral("Tools"));
        setMenuBar(MenuBar1::instance().CreateMenuBar(this));
        setWindowTitle(QStringLiteral("Library"));
    }

    // Shows the window in front and runs the menus' enabling pass for it.
    bool ShowInFront()
    {
        show();
        activateWindow();
        // The enabling pass must come after activation, since what it enables depends on the
        // window in front.
        if (!QTest::qWaitForWindowActive(this))
            return false;
        MenuRouter::instance().UpdateMenus();
        return true;
    }
};

} // namespace

class TestMenuBar1 : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before the other tests. Constructing a SortBy needs the router to have a
    // menu bar.
    void initTestCase() { MenuRouter::instance().SetMenuBar(&MenuBar1::instance()); }

    void menuTree_matchesTheWrittenMenus()
    {
        const QStringList expected = WrittenMenus();
        QStringList built;
        Describe(&MenuBar1::instance(), 0, built);
        // Comparing the common lines first makes a failure show the first line that differs; the
        // size check afterwards catches missing or surplus lines at the end.
        for (int i = 0; i < qMin(expected.size(), built.size()); ++i)
            QCOMPARE(built.at(i), expected.at(i));
        QCOMPARE(built.size(), expected.size());
    }

    // A style draws a separator's text beside its line, as a section title.
    void separators_drawAsALineAlone()
    {
        QList<const MenuItem *> items;
        Collect(&MenuBar1::instance(), items);
        int separators = 0;
        for (const MenuItem *item : std::as_const(items)) {
            if (!item->isSeparator())
                continue;
            ++separators;
            MenuProbe menu;
            // addAction does not take ownership, so the shared item outlives this temporary menu.
            // The cast is there because addAction takes a non-const pointer.
            menu.addAction(const_cast<MenuItem *>(item));
            QStyleOptionMenuItem option;
            menu.initStyleOption(&option, item);
            QCOMPARE(option.menuItemType, QStyleOptionMenuItem::Separator);
            QVERIFY2(option.text.isEmpty(), qPrintable(item->Name() + ": " + option.text));
        }
        // Without this the test would also pass if the tree held no separators.
        QVERIFY(separators > 0);
    }

    // The enabling pass renames and enables items but gives none a key the menus do not list
    // (Show/Hide Toolbar once took Ctrl+Alt+T, a desktop's terminal key).
    void enablingPass_keepsTheWrittenKeys()
    {
        FrontWindow window;
        QVERIFY(window.ShowInFront());
        // Shows that the pass really ran and reached the toolbar item before its keys are
        // compared.
        QVERIFY(MenuAccessors::Find("ViewShowToolbar")->isEnabled());
        QStringList built;
        Describe(&MenuBar1::instance(), 0, built);
        // The Window menu lists the open windows too; every written item must be there unchanged.
        for (const QString &line : WrittenMenus()) {
            const QString expected = NameAndKeys(line);
            // Searches the whole list rather than the same position, because added window entries
            // shift the lines that follow.
            const auto found = std::find_if(built.cbegin(), built.cend(), [&](const QString &b) {
                return NameAndKeys(b) == expected;
            });
            QVERIFY2(found != built.cend(), qPrintable(expected.trimmed() + " changed its keys"));
        }
    }

    void menuBar_isOneInstance_withTheMenusInOrder()
    {
        QCOMPARE(&MenuBar1::instance(), &MenuBar1::instance());
        FrontWindow window;
        QStringList titles;
        for (const QAction *action : window.menuBar()->actions())
            titles << action->text();
        QCOMPARE(titles, (QStringList{"&File", "&Edit", "&View", "Window", "Help"}));
    }

    void enabledItems_neverShareAKey()
    {
        FrontWindow window;
        QVERIFY(window.ShowInFront());
        QVERIFY(MenuAccessors::Find("ViewShowToolbar")->isEnabled());

        QHash<QKeySequence, QString> owners;
        // A std::function has a name the lambda can call, which it needs to descend into submenus.
        std::function<void(const MenuItem *)> collect = [&](const MenuItem *menu) {
            for (int i = 0; i < menu->Count(); ++i) {
                const MenuItem *item = menu->Item(i);
                // Disabled items may carry the same key as another, so their keys are not entered.
                // The descent below lies outside this condition, so children of a disabled item
                // are still visited.
                if (item->isEnabled()) {
                    for (const QKeySequence &key : item->shortcuts()) {
                        QVERIFY2(!owners.contains(key), qPrintable(key.toString() + " is carried by " + owners.value(key) +
                                                                    " and " + item->Name()));
                        owners.insert(key, item->Name());
                    }
                }
                collect(item);
            }
        };
        collect(&MenuBar1::instance());
        // Confirms that keys were gathered at all; an empty table would have no clashes to find.
        QVERIFY(owners.contains(QKeySequence(Qt::Key_F1)));
        // These two must be disabled in this state, which also keeps any keys they have out of the
        // table.
        QVERIFY(!MenuAccessors::Find("FileLastSyncNever")->isEnabled());
        QVERIFY(!MenuAccessors::Find("FindFindPrevious")->isEnabled());
    }

    void shortcut_reachesTheApplicationHandlerByName()
    {
        FrontWindow window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        int newDomains = 0;
        MenuRouter::instance().Application().AddMenuHandler(QStringLiteral("FileNewDomain"), [&] {
            ++newDomains;
            return true;
        });
        // The key press goes through the window's menu bar to the item and from there to the
        // handler registered under the item's name.
        QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(newDomains, 1);
        MenuRouter::instance().Application().AddMenuHandler(QStringLiteral("FileNewDomain"), [] { return false; });
    }

    void sortByElements_takeTheNextFreeIndex()
    {
        QList<int> chosen;
        MenuRouter::instance().Application().AddElementMenuHandler(QStringLiteral("SortBy"), [&](int index) {
            chosen << index;
            return false;
        });
        // Constructing a SortBy is enough to add it to the submenu. One entry is there already, so
        // two more make 3, and Item(2), counted from zero, is the second new one.
        auto *first = new SortBy;
        auto *second = new SortBy;
        QCOMPARE(first->Index, 1);
        QCOMPARE(second->Index, 2);
        QCOMPARE(first->text(), QStringLiteral("Untitled"));
        MenuItem *submenu = MenuAccessors::Find("ViewSortBy");
        QCOMPARE(submenu->Count(), 3);
        QCOMPARE(submenu->Item(2), second);

        first->Close();
        second->Close();
        QCOMPARE(submenu->Count(), 1);
        auto *again = new SortBy;
        // Closing both elements freed their numbers, so the next one gets 1 again, not 3.
        QCOMPARE(again->Index, 1);
        // The handler is registered once for the whole group and tells the elements apart by the
        // index it receives.
        again->trigger();
        QCOMPARE(chosen, QList<int>{1});
        again->Close();
    }

    void elements_withoutMenuBar_raiseNilObject()
    {
        // An element finds its submenu through the router's menu bar, so without one the
        // constructor throws. The bar is set again for the tests that follow.
        MenuRouter::instance().SetMenuBar(nullptr);
        QVERIFY_THROWS_EXCEPTION(NilObjectException, SortBy());
        MenuRouter::instance().SetMenuBar(&MenuBar1::instance());
    }

    void hiddenItem_isStillFound_andARemovedOneIsNot()
    {
        MenuItem *toggle = MenuAccessors::ViewToggleDomainDetailsView();
        QVERIFY(toggle);
        // Hiding leaves the item in the tree, so the lookup returns the same pointer. It is shown
        // again because the tree is shared.
        toggle->setVisible(false);
        QCOMPARE(MenuAccessors::ViewToggleDomainDetailsView(), toggle);
        toggle->setVisible(true);

        // Close takes the item out of the shared tree and nothing adds it back. Qt Test runs slots
        // in declaration order, so a test that compares the full tree has to stand before this
        // one.
        MenuAccessors::Find("FileCheckServerStatus")->Close();
        QCOMPARE(MenuAccessors::Find("FileCheckServerStatus"), nullptr);
    }
};

QTEST_MAIN(TestMenuBar1)
#include "TestMenuBar1.moc"
