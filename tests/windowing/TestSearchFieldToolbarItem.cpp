/*
 * Tests a search field for a window's toolbar that reports typing, accepting, cancelling, focus
 * changes and menu choices through signals. The item itself is not the widget: its Field is, and
 * it enters the toolbar on Append or Insert. Tests drive the Field, or the item's setters, and
 * watch the signals with spies or connected lambdas. Those that depend on width or focus show the
 * window first and wait for the result.
 */
#include "windowing/MacMenu.h"
#include "windowing/SearchFieldToolbarItem.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QtTest>

class TestSearchFieldToolbarItem : public QObject {
    Q_OBJECT
private:
    QMainWindow *window = nullptr;
    QToolBar *toolbar = nullptr;
    SearchFieldToolbarItem *search = nullptr;

private slots:
    // Leaves the search item unplaced, so a test chooses the window and position itself. The line
    // edit in the centre gives the focus somewhere else to go.
    void init()
    {
        window = new QMainWindow;
        toolbar = window->addToolBar(QStringLiteral("Tools"));
        toolbar->addAction(QStringLiteral("Add"));
        toolbar->addAction(QStringLiteral("Delete"));
        window->setCentralWidget(new QLineEdit);
        search = new SearchFieldToolbarItem(window);
    }
    void cleanup() { delete window; }

    void newItem_hasItsStartingValues()
    {
        QCOMPARE(search->MinWidth(), 100);
        QCOMPARE(search->MaxWidth(), 100);
        QCOMPARE(search->Caption(), QStringLiteral(" "));
        QCOMPARE(search->Text(), QString());
        QVERIFY(!search->HasFocus);
        QVERIFY(!search->CancelButton());
        QVERIFY(!search->SearchIcon());
        // Left and Width describe the place in the toolbar and are zero until the field has one.
        QCOMPARE(search->Left(), 0);
        QCOMPARE(search->Width(), 0);
        QCOMPARE(search->Menu(), nullptr);
    }

    void searchIcon_isADrawnMagnifierAtEachRatio_data()
    {
        QTest::addColumn<int>("ratio");
        QTest::newRow("1x") << 1;
        QTest::newRow("2x") << 2;
    }
    void searchIcon_isADrawnMagnifierAtEachRatio()
    {
        QFETCH(int, ratio);
        // The icon's action exists in the field even while SearchIcon is false, so the picture can
        // be read without switching it on.
        const QList<QAction *> shown = search->Field()->actions();
        QVERIFY(!shown.isEmpty());
        // The size is in logical units, so at ratio 2 the image has 32 by 32 pixels.
        const QImage picture = shown.first()->icon().pixmap(QSize(16, 16), qreal(ratio)).toImage();
        QCOMPARE(picture.size(), QSize(16, 16) * ratio);
        // Points are given on the 16 by 16 grid and scaled to the picture: (6.5, 2.2) reads pixel
        // (6, 2) at ratio 1 and (13, 4) at ratio 2.
        const auto alpha = [&](double x, double y) { return qAlpha(picture.pixel(int(x * ratio), int(y * ratio))); };
        // Inked on the lens's rim and along the handle; clear inside the lens and in the corners
        // the handle does not reach, where a theme's page or document picture would be filled.
        QVERIFY(alpha(6.5, 2.2) > 100);
        QVERIFY(alpha(2.2, 6.5) > 100);
        QVERIFY(alpha(12.0, 12.0) > 100);
        QCOMPARE(alpha(6.5, 6.5), 0);
        QCOMPARE(alpha(14.5, 1.5), 0);
        QCOMPARE(alpha(1.5, 14.5), 0);
    }

    void placing_putsTheFieldAtItsPlaceInTheToolbar()
    {
        // Positions count from zero, so the field lands between Add and Delete.
        search->Insert(window, 1);
        QCOMPARE(toolbar->widgetForAction(toolbar->actions().at(1)), search->Field());
        search->setMaxWidth(175);
        window->show();
        // The width is known only after the toolbar has been laid out, hence the retry. The
        // minimum stays at its starting 100, and the new maximum allows up to 175.
        QTRY_VERIFY(search->Width() >= 100);
        QVERIFY(search->Width() <= 175);
        QVERIFY(search->Left() > 0);
    }

    // Without a toolbar, Append neither makes one nor takes the field, so the item can still be
    // placed elsewhere: the two actions of the other window become three.
    void placing_inAWindowWithoutToolbar_changesNothing()
    {
        QMainWindow plain;
        search->Append(&plain);
        QVERIFY(plain.findChildren<QToolBar *>().isEmpty());
        QCOMPARE(search->Field()->parentWidget(), nullptr);
        search->Append(window);
        QCOMPARE(toolbar->actions().size(), 3);
    }

    void typing_raisesTextChanged_butSettingTheTextDoesNot()
    {
        search->Append(window);
        window->show();
        QSignalSpy changed(search, &SearchFieldToolbarItem::TextChanged);
        QSignalSpy accepted(search, &SearchFieldToolbarItem::TextAccepted);
        search->SetFocus();
        QTest::keyClicks(search->Field(), QStringLiteral("exa"));
        // One signal for each typed letter. The count must still be 3 after setText, so code that
        // fills the field does not set off a search.
        QCOMPARE(changed.size(), 3);
        QCOMPARE(search->Text(), QStringLiteral("exa"));
        search->setText(QStringLiteral("example"));
        QCOMPARE(changed.size(), 3);
        QTest::keyClick(search->Field(), Qt::Key_Return);
        QCOMPARE(accepted.size(), 1);
    }

    void cancelButton_raisesCancel_andLeavesTheTextToTheWindow()
    {
        QSignalSpy cancelled(search, &SearchFieldToolbarItem::Cancel);
        search->setText(QStringLiteral("example"));
        search->setCancelButton(true);
        QVERIFY(search->CancelButton());
        const QList<QAction *> buttons = search->Field()->actions();
        // The field's actions include the search icon, which is hidden here, so the visible one is
        // the cancel button.
        auto cancel = std::find_if(buttons.begin(), buttons.end(), [](QAction *a) { return a->isVisible(); });
        QVERIFY(cancel != buttons.end());
        (*cancel)->trigger();
        QCOMPARE(cancelled.size(), 1);
        // Cancelling only raises the signal; emptying the field is left to whoever receives it.
        QCOMPARE(search->Text(), QStringLiteral("example"));
    }

    void focusEvents_seeHasFocusInTheRightOrder()
    {
        search->Append(window);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Each list keeps the value of HasFocus at the moment of the signal. It is already true
        // when GotFocus is raised and still true during LostFocus, and turns false only after
        // that.
        QList<bool> seenOnGot;
        QList<bool> seenOnLost;
        connect(search, &SearchFieldToolbarItem::GotFocus, this, [&] { seenOnGot << search->HasFocus; });
        connect(search, &SearchFieldToolbarItem::LostFocus, this, [&] { seenOnLost << search->HasFocus; });
        search->SetFocus();
        QTRY_COMPARE(seenOnGot, QList<bool>{true});
        window->centralWidget()->setFocus();
        QTRY_COMPARE(seenOnLost, QList<bool>{true});
        QVERIFY(!search->HasFocus);
    }

    void selection_movesAndResizesKeepingTheOtherPart()
    {
        search->setText(QStringLiteral("example.com"));
        // Selects "amp". Moving the start to 5 keeps the length of 3 and selects "le."; setting
        // the length to 0 then leaves a bare cursor at 5.
        search->Field()->setSelection(2, 3);
        QCOMPARE(search->SelStart(), 2);
        QCOMPARE(search->SelLength(), 3);
        search->setSelStart(5);
        QCOMPARE(search->SelStart(), 5);
        QCOMPARE(search->SelLength(), 3);
        search->setSelLength(0);
        QCOMPARE(search->SelStart(), 5);
        QCOMPARE(search->SelLength(), 0);
    }

    // The item is in no toolbar here, so its properties must hold their values without being
    // placed.
    void properties_readBackWhatWasSet()
    {
        search->setCaption(QStringLiteral("Search"));
        search->setHelpTag(QStringLiteral("Find domains"));
        search->setDescriptiveText(QStringLiteral("Domain name"));
        search->setSearchIcon(true);
        search->setEnabled(false);
        search->setOverflowMenuItemEnabled(true);
        QCOMPARE(search->Caption(), QStringLiteral("Search"));
        QCOMPARE(search->HelpTag(), QStringLiteral("Find domains"));
        QCOMPARE(search->DescriptiveText(), QStringLiteral("Domain name"));
        QVERIFY(search->SearchIcon());
        QVERIFY(!search->Enabled());
        QVERIFY(search->OverflowMenuItemEnabled());
    }

    void searchMenu_isReadAsFreshWrappers_andReportsChoices()
    {
        MacMenu menu;
        menu.Append(QStringLiteral("Names"));
        menu.Append(QStringLiteral("Registrars"));
        search->setMenu(&menu);
        // Each call gives a new wrapper around the same underlying menu, so compare Ref and not
        // the wrappers' addresses.
        const auto first = search->Menu();
        const auto second = search->Menu();
        QVERIFY(first && second);
        QVERIFY(first.get() != second.get());
        QCOMPARE(first->Ref(), menu.Ref());

        QList<int> chosen;
        connect(search, &SearchFieldToolbarItem::MenuItemSelected, this, [&](MacMenu *holder, int item) {
            QCOMPARE(holder->Ref(), menu.Ref());
            chosen << item;
        });
        // Qt's list counts from zero but the signal counts from one, so the action at index 1 is
        // reported as 2.
        menu.Ref()->actions().at(1)->trigger();
        QCOMPARE(chosen, QList<int>{2});

        search->setMenu(nullptr);
        QCOMPARE(search->Menu(), nullptr);
    }
};

QTEST_MAIN(TestSearchFieldToolbarItem)
#include "TestSearchFieldToolbarItem.moc"
