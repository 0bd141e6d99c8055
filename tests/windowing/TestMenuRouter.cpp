/*
 * Drives the menu router with a real window, a real focused widget and a menu bar built anew for
 * each test. Recording handlers stand in for the control, the window and the application and write
 * each question they get into one shared list, so comparing that list tells who was asked, in what
 * order, and who was spared. Commands go in through Dispatch or as key presses, and the enabling
 * pass runs through UpdateMenus or as part of a key press. The router is a single instance that
 * outlives the tests, so what a test installs on it has to be taken off again. Focus has to settle
 * before a test acts, because the chain of handlers starts at the focused widget.
 */
#include "app/MenuAccessors.h"
#include "app/MenuBar.h"
#include "app/MenuBuilding.h"
#include "app/MenuRouter.h"
#include "platform/RuntimeException.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTextEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Records which levels were asked for a command and answers as told.
struct Level : MenuHandler {
    // The list is borrowed, not owned, and every level of a test writes to the same one, so its
    // order is the order across levels.
    Level(QString levelName, QStringList *calls)
        : name(std::move(levelName))
        , log(calls)
    {
    }
    // Logs before answering, so a level that declines shows up as well: the window asked for
    // FileStatus leaves "window:FileStatus" whatever its answer.
    bool handleMenu(const QString &command) override
    {
        *log << name + QLatin1Char(':') + command;
        return answer;
    }
    // Logs under the fixed word "enable" in place of a command name, which lets tests filter
    // enabling entries apart from command entries.
    void EnableMenuItems() override
    {
        *log << name + QStringLiteral(":enable");
        // Calling an empty std::function throws, so a level without a hook takes part in the pass
        // and changes nothing.
        if (enabling)
            enabling();
    }
    // Can be changed after construction, so that two windows of the same class can be told apart
    // in the log.
    QString name;
    QStringList *log;
    // Declining is the default: unless a test says otherwise, a command travels on to the next
    // level.
    bool answer = false;
    // Stands for what a real handler would do in the enabling pass, that is, switch items on or
    // off.
    std::function<void()> enabling;
};

// Being line edit and handler in one object, it can hold the keyboard focus and answer commands
// itself.
class Control : public QLineEdit, public Level {
public:
    Control(QStringList *calls)
        : Level(QStringLiteral("control"), calls)
    {
    }
};

// Holds one field that is a handler and one that is not; moving the focus between them puts the
// control level into the chain or takes it out.
class Window : public QMainWindow, public Level {
public:
    Window(QStringList *calls)
        : Level(QStringLiteral("window"), calls)
    {
        // The layout makes both fields children of the central widget and setCentralWidget passes
        // that to the window, so deleting the window frees them all.
        auto *central = new QWidget;
        auto *layout = new QVBoxLayout(central);
        control = new Control(calls);
        plain = new QLineEdit;
        layout->addWidget(control);
        layout->addWidget(plain);
        setCentralWidget(central);
    }
    Control *control;
    QLineEdit *plain;
};

// An item that carries out its own command and decides its own enabled state, for testing that the
// router lets the item go first.
class SelfActing : public MenuItem {
public:
    // Returning true says the command is done, which ends the dispatch before a handler is asked.
    bool Action() override
    {
        ++actions;
        return true;
    }
    // Takes its result from a flag, so a test can make the item refuse where the pass would
    // otherwise leave it enabled.
    void EnableMenu() override { setEnabled(enableItself); }
    int actions = 0;
    bool enableItself = true;
};

} // namespace

// Qt Test runs init before and cleanup after each test function, and once for each row of a
// data-driven one, so rows cannot affect each other through the bar, the window or the handlers.
class TestMenuRouter : public QObject {
    Q_OBJECT
private:
    // Written by the levels through the pointer they were given, so it must outlive them; as a
    // member of the test object it does.
    QStringList calls;
    MenuBar *bar = nullptr;
    Window *window = nullptr;
    Level *application = nullptr;
    // Tests append their own items here, which puts them within reach of a lookup by name on the
    // bar.
    MenuItem *fileMenu = nullptr;

    // Looks the item up anew on each call, so items appended during a test are found too.
    MenuItem *item(const char *name) { return bar->FindItem(QLatin1String(name)); }

private slots:
    void init()
    {
        // One test object serves all test functions, so entries of the previous test would still
        // be here.
        calls.clear();
        bar = new MenuBar;
        fileMenu = new MenuItem(QStringLiteral("FileMenu"), QStringLiteral("&File"));
        bar->Append(fileMenu);
        fileMenu->Append(new MenuItem(QStringLiteral("FileNewDomain"), QStringLiteral("New Domain")));
        auto *status = new MenuItem(QStringLiteral("FileStatus"), QStringLiteral("Status"));
        // Leaves the item out of the automatic enabling: it is enabled after a pass only if a
        // handler's hook enables it. FileNewDomain keeps the default and is enabled by the pass
        // itself.
        status->AutoEnable = false;
        // "Cmd" is read as Ctrl, so the tests press Ctrl+K for this item.
        status->SetKeyboardShortcut(QStringLiteral("Cmd+K"));
        fileMenu->Append(status);
        MenuRouter::instance().SetMenuBar(bar);
        application = new Level(QStringLiteral("application"), &calls);
        MenuRouter::instance().SetApplicationHandler(application);

        window = new Window(&calls);
        // The window owns the menu bar widget made here, while the bar and its items stay with the
        // test and have to outlive the window.
        window->setMenuBar(bar->CreateMenuBar(window));
        window->show();
        window->activateWindow();
        // Activation is carried out by the window system some time after the request, and the
        // application has no focus widget until the window is active.
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->control->setFocus();
        // Retries while events are processed, because the focus may arrive late; a dispatch before
        // that would start its chain at the wrong place.
        QTRY_COMPARE(QApplication::focusWidget(), window->control);
    }

    void cleanup()
    {
        // The router must let go of the handler and the bar before they are deleted, or it would
        // keep dangling pointers into the next test. The window goes before the bar because its
        // menu was made from the bar's items.
        MenuRouter::instance().SetApplicationHandler(nullptr);
        MenuRouter::instance().SetMenuBar(nullptr);
        delete window;
        delete application;
        delete bar;
    }

    // Each row gives the three answers, the levels expected in the log and the result of Dispatch.
    // The expected log stops at the level that takes the command: all.mid(0, 2) is the control's
    // entry and the window's.
    void dispatch_asksControlThenWindowThenApplication_data()
    {
        QTest::addColumn<bool>("controlAnswers");
        QTest::addColumn<bool>("windowAnswers");
        QTest::addColumn<bool>("applicationAnswers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("handled");
        const QStringList all{"control:FileNewDomain", "window:FileNewDomain", "application:FileNewDomain"};
        // All three would accept, so the single log entry proves both that the control comes first
        // and that a taken command goes no further.
        QTest::newRow("control takes it") << true << true << true << all.mid(0, 1) << true;
        QTest::newRow("window takes it") << false << true << true << all.mid(0, 2) << true;
        QTest::newRow("application takes it") << false << false << true << all << true;
        // When no level takes the command, all three have still been asked once and Dispatch
        // returns false.
        QTest::newRow("nobody") << false << false << false << all << false;
    }
    void dispatch_asksControlThenWindowThenApplication()
    {
        QFETCH(bool, controlAnswers);
        QFETCH(bool, windowAnswers);
        QFETCH(bool, applicationAnswers);
        QFETCH(QStringList, asked);
        QFETCH(bool, handled);
        window->control->answer = controlAnswers;
        window->answer = windowAnswers;
        application->answer = applicationAnswers;
        QCOMPARE(MenuRouter::instance().Dispatch(item("FileNewDomain")), handled);
        // Comparing the whole list also holds Dispatch to asking no level twice and to leaving no
        // enabling entries behind.
        QCOMPARE(calls, asked);
    }

    // The focused field is no handler, so the chain begins at the window around it. The handling
    // control next to it is not asked, since it does not have the focus.
    void dispatch_withoutHandlingControl_goesToTheWindow()
    {
        window->plain->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), window->plain);
        window->answer = true;
        QVERIFY(MenuRouter::instance().Dispatch(item("FileNewDomain")));
        QCOMPARE(calls, QStringList{"window:FileNewDomain"});
    }

    // A function bound by name answers at the application level, and "filenewdomain" is matched
    // with the item named "FileNewDomain".
    void dispatch_boundHandlers_ignoreLetterCase()
    {
        int runs = 0;
        MenuRouter::instance().Application().AddMenuHandler(QStringLiteral("filenewdomain"), [&] {
            ++runs;
            return true;
        });
        QVERIFY(MenuRouter::instance().Dispatch(item("FileNewDomain")));
        QCOMPARE(runs, 1);
        // A bound function that returns true spares the application handler the question.
        QVERIFY(!calls.contains(QStringLiteral("application:FileNewDomain")));
        // The binding lives in the router and outlasts this test, while the first function refers
        // to the local counter. The command is therefore bound again to a function that captures
        // nothing and declines.
        MenuRouter::instance().Application().AddMenuHandler(QStringLiteral("FileNewDomain"), [] { return false; });
    }

    // The item's own Action comes before the handlers: the control is ready to accept here, yet
    // the log stays empty.
    void dispatch_itemThatActsItself_reachesNoHandler()
    {
        auto *own = new SelfActing;
        own->setName(QStringLiteral("FileOwn"));
        fileMenu->Append(own);
        window->control->answer = true;
        QVERIFY(MenuRouter::instance().Dispatch(own));
        QCOMPARE(own->actions, 1);
        QVERIFY(calls.isEmpty());
    }

    // The pass goes from the general to the particular, so the last writer wins. FileStatus is set
    // to true by the application, false by the window and true by the control, and ends enabled.
    void enablingPass_mostParticularHasTheLastWord()
    {
        MenuItem *status = item("FileStatus");
        MenuItem *newDomain = item("FileNewDomain");
        // Switched off by hand, with no hook that touches it, so finding it enabled afterwards
        // shows that the pass itself did it.
        newDomain->setEnabled(false);
        application->enabling = [status] { status->setEnabled(true); };
        window->enabling = [status] { status->setEnabled(false); };
        window->control->enabling = [status] { status->setEnabled(true); };
        MenuRouter::instance().UpdateMenus();
        QCOMPARE(calls, (QStringList{"application:enable", "window:enable", "control:enable"}));
        QVERIFY(status->isEnabled());
        QVERIFY(newDomain->isEnabled());

        // Assigning nullptr empties the hook. With the control silent, the window writes last:
        // true from the application, then false from the window, which leaves the item disabled.
        window->control->enabling = nullptr;
        MenuRouter::instance().UpdateMenus();
        QVERIFY(!status->isEnabled());
    }

    // Nothing turns AutoEnable off here, so a pass that skipped EnableMenu, or enabled items after
    // it, would leave this item enabled.
    void enablingPass_runsTheItemsOwnStep()
    {
        auto *own = new SelfActing;
        own->enableItself = false;
        fileMenu->Append(own);
        MenuRouter::instance().UpdateMenus();
        QVERIFY(!own->isEnabled());
    }

    // The first press finds no hook that enables FileStatus, so the window is not asked. For the
    // second, only the hook changes and UpdateMenus is not called, which shows that the key press
    // runs the enabling pass before deciding.
    void shortcut_firesOnlyWhereTheEnablingPassEnablesIt()
    {
        item("FileStatus")->setEnabled(false);
        QTest::keyClick(window->control, Qt::Key_K, Qt::ControlModifier);
        QVERIFY(!calls.contains(QStringLiteral("window:FileStatus")));

        window->enabling = [this] { item("FileStatus")->setEnabled(true); };
        window->answer = true;
        // Drops the entries of the first press, so the list below belongs to the second alone.
        calls.clear();
        QTest::keyClick(window->control, Qt::Key_K, Qt::ControlModifier);
        // The filter leaves out the ":enable" entries that the pass adds. The focused control is
        // asked first and declines, then the window takes the command.
        QCOMPARE(calls.filter(QStringLiteral("FileStatus")), (QStringList{"control:FileStatus", "window:FileStatus"}));
    }

    // A floating panel with the keyboard leaves the commands it does not take to the window
    // behind it, which enables them as it does in front: the menu's shortcuts work there too.
    void shortcut_inAFloatingPanel_reachesTheWindowBehindIt()
    {
        // Of the same class as the main window and writing to the same list, so both windows'
        // entries come in one order; the new names tell them apart.
        Window panel(&calls);
        panel.name = QStringLiteral("panel");
        panel.control->name = QStringLiteral("panel control");
        panel.setWindowFlag(Qt::Tool);
        MenuRouter::instance().SetMainWindowProvider([this] { return window; });
        // A failed check returns from the function at once, so the provider, which captures this
        // test, is removed by a guard rather than by a last statement.
        const auto restore = qScopeGuard([] { MenuRouter::instance().SetMainWindowProvider({}); });
        panel.show();
        panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        // The plain field is no handler, so the chain here is the panel and then the window behind
        // it.
        panel.plain->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), panel.plain);
        window->enabling = [this] { item("FileStatus")->setEnabled(true); };
        window->answer = true;

        QTest::keyClick(panel.plain, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(calls.filter(QStringLiteral("FileStatus")), (QStringList{"panel:FileStatus", "window:FileStatus"}));
        // The panel has the last word on what is enabled, and the first on what it takes.
        QCOMPARE(calls.filter(QStringLiteral("enable")).mid(0, 3),
                 (QStringList{"application:enable", "window:enable", "panel:enable"}));
        // The same key once more, with the panel now accepting: the window behind must drop out of
        // the list.
        calls.clear();
        panel.answer = true;
        QTest::keyClick(panel.plain, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(calls.filter(QStringLiteral("FileStatus")), QStringList{"panel:FileStatus"});

        // In front, the window is not asked twice.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        MenuRouter::instance().SetMainWindowProvider([this] { return window; });
        calls.clear();
        MenuRouter::instance().UpdateMenus();
        // The active window and the provider's window are the same object here; counting its
        // enabling entries shows that it is visited once, not once for each role.
        QCOMPARE(calls.count(QStringLiteral("window:enable")), 1);
    }

    // No handler accepts anything in this test, and the focused field is an ordinary QLineEdit. A
    // true result therefore means that the router carried out the edit command on the field
    // itself.
    void textControl_takesTheEditCommands()
    {
        for (const char *name : {"EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll", "EditUndo"})
            fileMenu->Append(new MenuItem(QLatin1String(name), QLatin1String(name)));
        window->plain->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), window->plain);
        window->plain->setText(QStringLiteral("example.com"));
        QVERIFY(MenuRouter::instance().Dispatch(item("EditSelectAll")));
        QCOMPARE(window->plain->selectedText(), QStringLiteral("example.com"));
        QVERIFY(MenuRouter::instance().Dispatch(item("EditCut")));
        QCOMPARE(window->plain->text(), QString());
        QVERIFY(MenuRouter::instance().Dispatch(item("EditPaste")));
        // The cut left the field empty and each paste leaves the cursor behind the new text, so
        // two pastes put the two copies side by side.
        QVERIFY(MenuRouter::instance().Dispatch(item("EditPaste")));
        QCOMPARE(window->plain->text(), QStringLiteral("example.comexample.com"));
        // Selects the seven characters of "example", so clearing leaves ".comexample.com".
        window->plain->setSelection(0, 7);
        QVERIFY(MenuRouter::instance().Dispatch(item("EditClear")));
        QCOMPARE(window->plain->text(), QStringLiteral(".comexample.com"));
        // Without a selection the command still counts as handled but removes nothing. This
        // differs from the Delete key, which would take the character after the cursor, here the
        // leading dot.
        window->plain->setCursorPosition(0);
        QVERIFY(MenuRouter::instance().Dispatch(item("EditClear")));
        QCOMPARE(window->plain->text(), QStringLiteral(".comexample.com"));

        // A read-only field does not take the command even with all its text selected. Since
        // nobody else accepts it either, Dispatch returns false and the text stays.
        window->plain->selectAll();
        window->plain->setReadOnly(true);
        QVERIFY(!MenuRouter::instance().Dispatch(item("EditClear")));
        QCOMPARE(window->plain->text(), QStringLiteral(".comexample.com"));
    }

    // The Edit menu's text commands are offered only where the focused control can carry them out.
    void enablingPass_editCommandsFollowTheFocusedTextControl_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("select");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("enabled");
        // Paste is on because the test puts text on the clipboard; undo is off because nothing has
        // been typed.
        QTest::newRow("empty field") << "" << false << "plain" << QStringList{"EditPaste"};
        QTest::newRow("text, nothing selected")
            << "example.com" << false << "plain" << QStringList{"EditUndo", "EditPaste", "EditSelectAll"};
        QTest::newRow("text selected")
            << "example.com" << true << "plain"
            << QStringList{"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"};
        // Undo is off although text was typed earlier: only the commands that leave the text alone
        // remain.
        QTest::newRow("read-only, selected") << "example.com" << true << "read-only"
                                             << QStringList{"EditCopy", "EditSelectAll"};
        // Cut and copy would put the hidden text on the clipboard, so they stay off despite the
        // selection, and clear stays off with them.
        QTest::newRow("password selected") << "secret" << true << "password"
                                           << QStringList{"EditUndo", "EditPaste", "EditSelectAll"};
        // No text control has the focus, so none of the edit commands is enabled, paste included,
        // though the clipboard holds text.
        QTest::newRow("a control that is no text") << "" << false << "button" << QStringList{};
    }
    void enablingPass_editCommandsFollowTheFocusedTextControl()
    {
        QFETCH(QString, typed);
        QFETCH(bool, select);
        QFETCH(QString, kind);
        // EditRedo is in no expected list, as no row undoes anything. The order matters: the
        // result is gathered in it, so each row has to list its commands in the same order.
        const QStringList commands{"EditUndo",  "EditRedo",  "EditCut",      "EditCopy",
                                   "EditPaste", "EditClear", "EditSelectAll"};
        for (const QString &name : commands)
            fileMenu->Append(new MenuItem(name, name));
        // Sets a known clipboard, so that the state of paste does not depend on what was there
        // before the test.
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        // Adding the button to the layout gives it a parent, but it is destroyed at the end of
        // this function, before cleanup deletes the window, and a destroyed widget leaves its
        // parent. It is therefore not deleted twice.
        QPushButton button(QStringLiteral("Go"));
        window->centralWidget()->layout()->addWidget(&button);
        QWidget *focus = window->plain;
        if (kind == QLatin1String("password"))
            window->plain->setEchoMode(QLineEdit::Password);
        if (kind == QLatin1String("button"))
            focus = &button;
        focus->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), focus);
        // Typed as key events because setText would clear the undo history, and the rows with text
        // expect EditUndo.
        QTest::keyClicks(window->plain, typed);
        // The cursor stands at the end after typing, so Shift+Home selects the whole text.
        if (select)
            QTest::keyClick(window->plain, Qt::Key_Home, Qt::ShiftModifier);
        // Comes after the typing, since a read-only field would have ignored the keys.
        window->plain->setReadOnly(kind == QLatin1String("read-only"));

        MenuRouter::instance().UpdateMenus();
        QStringList enabled;
        for (const QString &name : commands)
            if (bar->FindItem(name)->isEnabled())
                enabled << name;
        QTEST(enabled, "enabled");
    }

    // A key of the menu runs the menu's command in a text control too, where the control has an
    // editing key of its own on it: undo, cut, paste and deleting a word everywhere; typing the
    // letter of Ctrl+Alt+N; and on X11 deleting the line (Ctrl+U), going to the end (Ctrl+E),
    // deleting a character (Ctrl+D) and the rest of the line (Ctrl+K). Enabled or not, the key
    // leaves the text, the selection and the cursor as they were.
    void menuKey_inATextControl_runsTheCommandAndLeavesTheText_data()
    {
        // Five kinds of control, nine keys and two states make 90 rows.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<bool>("enabled");
        const char *const keys[] = {"Ctrl+Z", "Ctrl+X", "Ctrl+V", "Ctrl+Backspace", "Ctrl+Alt+N",
                                    "Ctrl+U", "Ctrl+E", "Ctrl+D",  "Ctrl+K"};
        for (const char *kind : {"line edit", "text edit", "plain text edit", "spin box", "editable combo box"}) {
            for (const char *key : keys) {
                for (const bool enabled : {true, false}) {
                    // The row's name tells the case apart in the test output, for example "line
                    // edit, Ctrl+Z, disabled".
                    QTest::addRow("%s, %s%s", kind, key, enabled ? "" : ", disabled")
                        << QString::fromLatin1(kind) << QKeySequence(QLatin1String(key)) << enabled;
                }
            }
        }
    }
    void menuKey_inATextControl_runsTheCommandAndLeavesTheText()
    {
        QFETCH(QString, kind);
        QFETCH(QKeySequence, key);
        QFETCH(bool, enabled);
        auto *command = new MenuItem(QStringLiteral("FileCommand"), QStringLiteral("Command"));
        // On the Ctrl+K rows FileStatus has had the same key since init; the enabled row still
        // expects FileCommand to run, and just once.
        command->setShortcut(key);
        // With this off and no enabling hook set, nothing in the pass switches the command on,
        // which makes the disabled rows.
        command->AutoEnable = enabled;
        fileMenu->Append(command);
        // The controls made below are no handlers, so the window is the level that records and
        // takes the command.
        window->answer = true;
        // Gives Ctrl+V something to insert, so a paste by the control itself would show in the
        // text.
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));

        QWidget *control = nullptr;
        std::function<QString()> state;
        // Returns a function that reads the field again on each call; the pointer is captured by
        // value, so it stays usable after this lambda has returned.
        const auto lineState = [](QLineEdit *line) {
            return [line] {
                return QStringLiteral("%1|%2|%3").arg(line->text()).arg(line->selectedText()).arg(line->cursorPosition());
            };
        };
        // Generic because QTextEdit and QPlainTextEdit offer the same calls without sharing a base
        // class that declares them. Anchor and position together describe both the selection and
        // its direction.
        const auto documentState = [](auto *edit) {
            return [edit] {
                const QTextCursor cursor = edit->textCursor();
                return QStringLiteral("%1|%2|%3").arg(edit->toPlainText()).arg(cursor.anchor()).arg(cursor.position());
            };
        };
        QString typed = QStringLiteral("example.com");
        if (kind == QLatin1String("line edit")) {
            auto *line = new QLineEdit;
            control = line;
            state = lineState(line);
        } else if (kind == QLatin1String("text edit")) {
            auto *text = new QTextEdit;
            control = text;
            state = documentState(text);
        } else if (kind == QLatin1String("plain text edit")) {
            auto *plain = new QPlainTextEdit;
            control = plain;
            state = documentState(plain);
        } else if (kind == QLatin1String("spin box")) {
            auto *spin = new QSpinBox;
            // The default maximum of 99 would refuse the four digits typed below.
            spin->setRange(0, 999999);
            control = spin;
            // The spin box's own access to its line edit is protected, so the edit is found as a
            // child object.
            state = lineState(spin->findChild<QLineEdit *>());
            typed = QStringLiteral("4242");
        } else {
            auto *combo = new QComboBox;
            combo->setEditable(true);
            control = combo;
            state = lineState(combo->lineEdit());
        }
        window->centralWidget()->layout()->addWidget(control);
        control->setFocus();
        // Checked on the control itself, which holds for the compound controls as well; the keys
        // are then sent to whatever widget the application reports as focused.
        QTRY_VERIFY(control->hasFocus());
        QWidget *focus = QApplication::focusWidget();
        // Something to undo, a selection to cut, delete or type over, and text after the cursor.
        QTest::keyClicks(focus, typed);
        QTest::keyClick(focus, Qt::Key_Left);
        QTest::keyClick(focus, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(focus, Qt::Key_Left, Qt::ShiftModifier);
        // In "example.com" the cursor goes from 11 to 10 and, with Shift, on to 8, which selects
        // "co". A line edit then gives "example.com|co|8" and a text document "example.com|10|8".
        const QString before = state();
        calls.clear();

        // Each sequence holds a single combination, so key[0] is all of it. Ctrl+Alt+N, for
        // example, is sent as the key N with two modifiers.
        QTest::keyClick(focus, key[0].key(), key[0].keyboardModifiers());
        QCOMPARE(state(), before);
        // An exact count, so a command that ran twice for one press would fail as well.
        QCOMPARE(calls.count(QStringLiteral("window:FileCommand")), enabled ? 1 : 0);
    }

    // Where the menu has no command on a key, or its command is the control's own text command,
    // the control keeps the key: with the Edit menu on Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V and Ctrl+Z,
    // typing, moving, deleting, selecting, cutting, pasting and undoing in a field go as always.
    void textControl_keepsItsOwnKeys()
    {
        // These items share their keys with the field's own editing keys, and no handler accepts
        // commands here, so the results below must come from editing in the field.
        const std::pair<const char *, const char *> editItems[] = {
            {"EditUndo", "Cmd+Z"}, {"EditCut", "Cmd+X"}, {"EditCopy", "Cmd+C"}, {"EditPaste", "Cmd+V"},
            {"EditSelectAll", "Cmd+A"}};
        for (const auto &[name, shortcut] : editItems) {
            auto *edit = new MenuItem(QLatin1String(name), QLatin1String(name));
            edit->SetKeyboardShortcut(QLatin1String(shortcut));
            fileMenu->Append(edit);
        }
        QLineEdit *field = window->plain;
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QTest::keyClicks(field, QStringLiteral("example.com"));
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClick(field, Qt::Key_Right);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
        // Backspace makes "example.co"; Home, Right and Delete then take out the "x" at index 1,
        // giving "eample.co". End and Shift+Left select the last letter.
        QCOMPARE(field->text(), QStringLiteral("eample.co"));
        QCOMPARE(field->selectedText(), QStringLiteral("o"));
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("o"));
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(field->text(), QString());
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("eample.coeample.co"));
        // Takes back only the second paste; the first one stays.
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("eample.co"));
    }

    // Each row pairs a shortcut as written with its portable Qt form.
    void shortcutText_becomesCtrlAndAlt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("command") << "Cmd+N" << "Ctrl+N";
        QTest::newRow("shift") << "Cmd+Shift+N" << "Ctrl+Shift+N";
        QTest::newRow("option") << "Cmd+Option+N" << "Ctrl+Alt+N";
        // Whole words, small letters and dashes are read like the short names joined by plus
        // signs.
        QTest::newRow("words and dashes") << "command-option-T" << "Ctrl+Alt+T";
        // Qt uses the comma to separate the steps of a longer sequence, so this row makes sure
        // that a comma can also be the key itself.
        QTest::newRow("punctuation") << "Cmd+," << "Ctrl+,";
        QTest::newRow("none") << "" << "";
    }
    void shortcutText_becomesCtrlAndAlt()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The portable form does not vary with platform or language, unlike the native one.
        QCOMPARE(MenuItem::ShortcutFromText(text).toString(QKeySequence::PortableText), expected);
    }

    // Red and Blue get opposite flags, and one gets a null image while the other gets a filled
    // one, so an argument that was ignored in favour of a fixed default would show.
    void appendQPX_buildsTheItemAsAsked()
    {
        MenuItem popup;
        GlobalMethods::AppendQPX(&popup, QStringLiteral("Red"), 3, false, QImage(), true, QStringLiteral("LabelRed"), false);
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        GlobalMethods::AppendQPX(&popup, QStringLiteral("Blue"), QStringLiteral("b"), true, icon, false, QString(), true);
        // A separator counts as an item: it raises Count to 3 and is reached by index like the
        // others, but has no text and is disabled.
        GlobalMethods::AddSeparatorQPX(&popup);
        QCOMPARE(popup.Count(), 3);
        MenuItem *red = popup.Item(0);
        QCOMPARE(red->Name(), QStringLiteral("LabelRed"));
        QCOMPARE(red->Tag(), QVariant(3));
        QVERIFY(!red->isEnabled());
        QVERIFY(!red->AutoEnable);
        QVERIFY(red->isChecked());
        QVERIFY(red->icon().isNull());
        MenuItem *blue = popup.Item(1);
        QVERIFY(blue->isEnabled());
        QVERIFY(!blue->isChecked());
        QVERIFY(!blue->icon().isNull());
        MenuItem *separator = popup.Item(2);
        QVERIFY(separator->isSeparator());
        QCOMPARE(separator->text(), QString());
        QVERIFY(!separator->isEnabled());
    }

    // A null menu is reported with an exception of exactly this type, by the separator helper as
    // well as the item helper.
    void appendQPX_withoutMenu_raisesNilObject()
    {
        QVERIFY_THROWS_EXCEPTION(NilObjectException, GlobalMethods::AddSeparatorQPX(nullptr));
        QVERIFY_THROWS_EXCEPTION(NilObjectException, GlobalMethods::AppendQPX(nullptr, QStringLiteral("x"), {}, true,
                                                                             QImage(), false, QStringLiteral("x"), true));
    }

    // The accessors look an item up by name in the bar the router holds at that moment. Items
    // appended after init are therefore found, hidden ones too, while a name that was never added
    // gives null.
    void accessors_findItemsOfTheInstalledBarOnly()
    {
        // A menu item here; it hides the test's member of the same name for the rest of the
        // function.
        auto *window = new MenuItem(QStringLiteral("WindowMenu"), QStringLiteral("Window"));
        bar->Append(window);
        auto *zoom = new MenuItem(QStringLiteral("WindowZoom"), QStringLiteral("Zoom"));
        window->Append(zoom);
        zoom->setVisible(false);
        QCOMPARE(MenuAccessors::WindowMenu(), window);
        QCOMPARE(MenuAccessors::WindowZoom(), zoom);
        QCOMPARE(MenuAccessors::WindowMinimize(), nullptr);
        // Closing takes the item out of the lookup, and the pointer is not used again after this.
        zoom->Close();
        QCOMPARE(MenuAccessors::WindowZoom(), nullptr);
        // The menu item still exists in the bar, but without an installed bar there is nothing to
        // search.
        MenuRouter::instance().SetMenuBar(nullptr);
        QCOMPARE(MenuAccessors::WindowMenu(), nullptr);
    }
};

// Makes the application object that widgets need and runs the class. As the class is declared in a
// source file, its generated meta-object code has to be included after it.
QTEST_MAIN(TestMenuRouter)
#include "TestMenuRouter.moc"
