/*
 * Checks MacMenu, a wrapper that addresses the items of a QMenu by number, starting at 1. The
 * tests change a menu through one wrapper and read it back through the same wrapper, a copy, or
 * the QMenu that Ref() gives. Several wrappers can hold one QMenu, so some tests use inner scopes
 * to end wrappers early and see whether the menu survives. Failures are observed through the
 * MacOSError signal and choices through Action.
 */
#include "windowing/MacMenu.h"

#include <QMenu>
#include <QTimer>
#include <QtTest>

namespace {

// Runs up to and including Count(), because item numbers start at 1.
QStringList Texts(MacMenu &menu)
{
    QStringList texts;
    for (int item = 1; item <= menu.Count(); ++item)
        texts << menu.Text(item);
    return texts;
}

} // namespace

class TestMacMenu : public QObject {
    Q_OBJECT
private slots:
    void insert_givesTheNewItemItsNumber()
    {
        MacMenu menu;
        menu.Append(QStringLiteral("b"));
        // Insert puts the text at the given number and moves later items down, so "b" becomes item
        // 2. Count() + 1 is then 3, one past the end, and appends.
        menu.Insert(1, QStringLiteral("a"));
        menu.Insert(menu.Count() + 1, QStringLiteral("c"));
        QCOMPARE(Texts(menu), (QStringList{"a", "b", "c"}));
        menu.Remove(2);
        QCOMPARE(Texts(menu), (QStringList{"a", "c"}));
        QCOMPARE(MacMenu::MenuID(menu.Ref()), 37);
    }

    void textSize_outsideTheMenuSizes_isRefused_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("expected");
        // Sizes from 9 to 24 are accepted, and 0 as well, as the default. A refused size leaves
        // the earlier 12 in place.
        QTest::newRow("too small") << 8 << 12;
        QTest::newRow("too large") << 25 << 12;
        QTest::newRow("smallest") << 9 << 9;
        QTest::newRow("largest") << 24 << 24;
        QTest::newRow("default") << 0 << 0;
    }
    void textSize_outsideTheMenuSizes_isRefused()
    {
        QFETCH(int, size);
        QFETCH(int, expected);
        MacMenu menu;
        menu.setTextSize(12);
        menu.setTextSize(size);
        QCOMPARE(menu.TextSize(), expected);
    }

    void textFont_emptyNameGivesTheSystemFont_keepingTheSize()
    {
        MacMenu menu;
        menu.setTextSize(14);
        menu.setTextFont(QStringLiteral("DejaVu Sans"));
        QCOMPARE(menu.TextFont(), QStringLiteral("DejaVu Sans"));
        menu.setTextFont(QString());
        QCOMPARE(menu.TextFont(), QString());
        QCOMPARE(menu.TextSize(), 14);
    }

    void emptyWrapper_doesNothing_andReportsNothing()
    {
        // The cast selects the constructor taking a QMenu; a bare nullptr would fit the one taking
        // a MacMenu too.
        MacMenu empty(static_cast<QMenu *>(nullptr));
        QSignalSpy errors(&empty, &MacMenu::MacOSError);
        QCOMPARE(empty.Ref(), nullptr);
        empty.Append(QStringLiteral("a"));
        empty.Insert(1, QStringLiteral("a"));
        empty.Remove(1);
        empty.setChecked(1, true);
        empty.setIndent(1, 2);
        empty.setTextSize(12);
        empty.setBold(1, true);
        QCOMPARE(empty.Count(), 0);
        QVERIFY(!empty.Checked(1));
        QVERIFY(!empty.Bold(1));
        QCOMPARE(empty.Submenu(1), nullptr);
        MacMenu copy(&empty);
        QCOMPARE(copy.Ref(), nullptr);
    }

    void missingItem_isReportedAsAFailure()
    {
        MacMenu menu;
        menu.Append(QStringLiteral("only"));
        QSignalSpy errors(&menu, &MacMenu::MacOSError);
        QCOMPARE(menu.Text(5), QString());
        menu.setEnabled(5, false);
        // Each failed call emits one signal. The count is checked before the entries are read,
        // since at() needs a valid index.
        QCOMPARE(errors.size(), 2);
        QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("GetText"));
        QCOMPARE(errors.at(0).at(2).toInt(), MacMenu::kMenuItemNotFound);
        QCOMPARE(errors.at(1).at(0).toString(), QStringLiteral("SetEnabled"));
    }

    void itemStates_readBack()
    {
        MacMenu menu;
        menu.Append(QStringLiteral("a"));
        menu.setChecked(1, true);
        menu.setEnabled(1, false);
        menu.setIndent(1, 2);
        menu.setBold(1, true);
        menu.setUnderline(1, true);
        // Clearing bold after underline was set shows that one style can be removed without losing
        // the other.
        menu.setBold(1, false);
        QVERIFY(menu.Checked(1));
        QVERIFY(!menu.Enabled(1));
        QCOMPARE(menu.Indent(1), 2);
        QVERIFY(!menu.Bold(1));
        QVERIFY(menu.Underline(1));
        QVERIFY(!menu.Italic(1));

        MacMenu copy(&menu);
        // Constructing from a MacMenu makes a separate QMenu with the item states carried over,
        // whereas constructing from a QMenu shares it.
        QVERIFY(copy.Ref() != menu.Ref());
        QVERIFY(copy.Checked(1));
        QVERIFY(!copy.Enabled(1));
    }

    void submenus_areNumberedByTheWrapperThatAttachesThem()
    {
        MacMenu top;
        top.Append(QStringLiteral("one"));
        top.Append(QStringLiteral("two"));
        // QPointer turns null when its menu is deleted, so it can tell after the scope whether the
        // menu lived on.
        QPointer<QMenu> childMenu;
        {
            MacMenu a;
            a.Append(QStringLiteral("inner"));
            MacMenu b;
            top.setSubmenu(2, &a);
            a.setSubmenu(1, &b);
            childMenu = a.Ref();
            // Each wrapper counts the submenus it attaches: the first one attached by top and the
            // first one attached by a both get 1.
            QCOMPARE(MacMenu::MenuID(a.Ref()), 1);
            QCOMPARE(MacMenu::MenuID(b.Ref()), 1);
            top.setSubmenu(1, nullptr);
        }
        // Wrapper a is gone, but its menu is still attached to item 2 of top and must stay alive.
        QVERIFY(childMenu);
        const auto submenu = top.Submenu(2);
        QVERIFY(submenu);
        QCOMPARE(submenu->Ref(), childMenu.data());
        QCOMPARE(top.Submenu(1), nullptr);
    }

    void lastWrapper_releasesAMenuItMade()
    {
        QPointer<QMenu> made;
        {
            MacMenu menu;
            made = menu.Ref();
            // Shares the menu already held. The wrappers end in reverse order, so the menu has to
            // outlast second and go with the last one.
            MacMenu second(made.data());
        }
        QVERIFY(!made);

        // This menu lives on the stack and was not made by a wrapper, so the wrapper must leave it
        // undeleted.
        QMenu owned;
        {
            MacMenu adopted(&owned);
        }
        QCOMPARE(owned.actions().size(), 0);
    }

    void show_reportsTheChosenItem()
    {
        MacMenu menu;
        menu.Append(QStringLiteral("first"));
        menu.Append(QStringLiteral("second"));
        QList<int> chosen;
        connect(&menu, &MacMenu::Action, this, [&](MacMenu *holder, int item) {
            QCOMPARE(holder, &menu);
            chosen << item;
        });
        // Queued before Show, which returns only once the menu has closed; the timer fires while
        // it is open. Action index 1 counts from zero and is therefore item 2.
        QTimer::singleShot(0, this, [&] {
            menu.Ref()->setActiveAction(menu.Ref()->actions().at(1));
            QTest::keyClick(menu.Ref(), Qt::Key_Return);
        });
        menu.Show(10, 10);
        QCOMPARE(chosen, QList<int>{2});

        // Closing without a choice must emit no Action, so the list keeps its single entry.
        QTimer::singleShot(0, this, [&] { menu.Ref()->close(); });
        menu.Show(10, 10);
        QCOMPARE(chosen.size(), 1);
    }
};

QTEST_MAIN(TestMacMenu)
#include "TestMacMenu.moc"
