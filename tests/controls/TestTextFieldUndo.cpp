/*
 * Checks a single-line field that keeps undo and redo snapshots of its text, and how its keys,
 * contextual menu, menu bar items, speech and focus depend on its state. Text set before show() is
 * the first snapshot; further ones are recorded when typing pauses, which reportPause() triggers
 * at once. Undo moves the current text to the redo list, and the next recording empties that list.
 * Password fields keep no snapshots and give nothing to the clipboard or the speech output.
 * Speaker, clipboard and MenuRouter are shared across tests, so the tests that depend on them set
 * them up first.
 */
#include "ScriptedPopUp.h"
#include "controls/TextEditing.h"
#include "controls/TextFieldUndo.h"

#include <QtTest>

#include "app/MenuBar.h"
#include "app/MenuRouter.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>

namespace {

using ScriptedField = ScriptedPopUp<TextFieldUndo>;

// Reports the end of a typing pause by message, so the current text is recorded without waiting
// for the timer.
void reportPause(TextFieldUndo &field)
{
    field.sendMessage(QStringLiteral("undoAction"), QVariant());
}

// Sets the text while the field is still hidden, so that showing it takes this text as the first
// snapshot. Modes that affect recording, such as the password echo mode, have to be set before
// this call.
void openWith(TextFieldUndo &field, const QString &text)
{
    field.setText(text);
    field.show();
}

} // namespace

class TestTextFieldUndo : public QObject {
    Q_OBJECT
private slots:
    // A speech output that says nothing, so the items that need one are offered.
    void init() { TextEditing::SetSpeaker([](const QString &) {}); }
    // Restores the speech output once all tests are done; init() replaces it before each single
    // test.
    void cleanupTestCase() { TextEditing::ResetSpeaker(); }

    void open_keepsTheInitialTextAsOnlySnapshot()
    {
        TextFieldUndo field;
        openWith(field, QStringLiteral("abc"));
        QCOMPARE(field.UndoHistory(), QStringList{QStringLiteral("abc")});
        // The command is reported as handled even though the only snapshot leaves nothing to undo.
        QVERIFY(field.handleMenu(QStringLiteral("EditUndo")));
        QCOMPARE(field.text(), QStringLiteral("abc"));
        // The text placed before opening is not recorded again when the pause timer would fire.
        reportPause(field);
        QCOMPARE(field.UndoHistory(), QStringList{QStringLiteral("abc")});
    }

    void typingThenPause_recordsOneSnapshot_undoAndRedoWalkIt()
    {
        TextFieldUndo field;
        openWith(field, QStringLiteral("abc"));
        field.setFocus();
        field.end(false);
        QTest::keyClicks(&field, QStringLiteral("de"));
        // Typing alone records nothing; the history grows only at the pause.
        QCOMPARE(field.UndoHistory().size(), 1);
        // The real pause timer records the typing once, 500 ms after the last key.
        QTRY_COMPARE(field.UndoHistory(), (QStringList{QStringLiteral("abc"), QStringLiteral("abcde")}));
        QVERIFY(field.RedoHistory().isEmpty());

        field.handleMenu(QStringLiteral("EditUndo"));
        QCOMPARE(field.text(), QStringLiteral("abc"));
        QCOMPARE(field.cursorPosition(), 3);
        // The redo entry is the text that was showing when undo ran, and the cursor goes to the
        // end of the restored text.
        QCOMPARE(field.RedoHistory(), QStringList{QStringLiteral("abcde")});

        field.handleMenu(QStringLiteral("EditRedo"));
        QCOMPARE(field.text(), QStringLiteral("abcde"));
        QCOMPARE(field.cursorPosition(), 5);
        // Redo puts the text back on the undo list, so both lists are as they were before the
        // undo.
        QCOMPARE(field.UndoHistory(), (QStringList{QStringLiteral("abc"), QStringLiteral("abcde")}));
        QVERIFY(field.RedoHistory().isEmpty());
    }

    void undoBeforeThePause_goesPastUnrecordedTyping_thenRecordsTheRestoredText()
    {
        TextFieldUndo field;
        openWith(field, QStringLiteral("a"));
        field.setText(QStringLiteral("ab"));
        reportPause(field);
        field.setText(QStringLiteral("abc")); // not yet recorded
        // The history is "a", "ab" while the field shows "abc". Undo drops the last snapshot,
        // "ab", and shows the one before it; the shown "abc" goes to the redo list. "ab" is then
        // in neither list.
        field.handleMenu(QStringLiteral("EditUndo"));
        QCOMPARE(field.text(), QStringLiteral("a"));
        QCOMPARE(field.RedoHistory(), QStringList{QStringLiteral("abc")});
        reportPause(field);
        // The pause after an undo records the restored text even though it equals the last
        // snapshot, and that recording clears the redo list. Redo is therefore possible only until
        // the next recorded pause.
        QCOMPARE(field.UndoHistory(), (QStringList{QStringLiteral("a"), QStringLiteral("a")}));
        QVERIFY(field.RedoHistory().isEmpty());
    }

    void letterCaseAloneIsNoSnapshot()
    {
        TextFieldUndo field;
        openWith(field, QStringLiteral("abc"));
        // The comparison with the last snapshot ignores letter case, so this change adds no entry.
        field.setText(QStringLiteral("ABC"));
        reportPause(field);
        QCOMPARE(field.UndoHistory().size(), 1);
    }

    void undoAndRedo_ignoredOnReadOnlyField()
    {
        TextFieldUndo field;
        openWith(field, QStringLiteral("a"));
        field.setText(QStringLiteral("ab"));
        reportPause(field);
        field.setReadOnly(true);
        field.handleMenu(QStringLiteral("EditUndo"));
        QCOMPARE(field.text(), QStringLiteral("ab"));
        // Undoing while editable fills the redo list, so the redo that follows fails only because
        // the field is read-only again.
        field.setReadOnly(false);
        field.handleMenu(QStringLiteral("EditUndo"));
        field.setReadOnly(true);
        field.handleMenu(QStringLiteral("EditRedo"));
        QCOMPARE(field.text(), QStringLiteral("a"));
    }

    void passwordField_keepsNoSnapshots()
    {
        TextFieldUndo field;
        // Set before opening, because opening is when the first snapshot would be taken.
        field.setEchoMode(QLineEdit::Password);
        openWith(field, QStringLiteral("secret"));
        field.setText(QStringLiteral("secret2"));
        reportPause(field);
        QVERIFY(field.UndoHistory().isEmpty());
        field.handleMenu(QStringLiteral("EditUndo"));
        QCOMPARE(field.text(), QStringLiteral("secret2"));
    }

    void ctrlZ_usesTheFieldsOwnHistory()
    {
        TextFieldUndo field;
        openWith(field, QStringLiteral("a"));
        field.setText(QStringLiteral("ab"));
        reportPause(field);
        field.setText(QStringLiteral("abc"));
        reportPause(field);
        // QLineEdit clears its built-in undo history on setText(), so its own Ctrl+Z would have
        // nothing to undo here. Getting "ab" back shows that the shortcut reaches the snapshots.
        QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field.text(), QStringLiteral("ab"));
    }

    void returnAndEnter_raiseActionNotKeyDown_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("enter") << int(Qt::Key_Enter);
    }
    void returnAndEnter_raiseActionNotKeyDown()
    {
        QFETCH(int, key);
        TextFieldUndo field;
        openWith(field, QString());
        QStringList keys;
        // Answering false leaves the key to the field. Only "x" may arrive here, since Return and
        // Enter end in Action instead.
        field.KeyDown = [&](const QString &k) { keys << k; return false; };
        QSignalSpy actions(&field, &TextFieldUndo::Action);
        QTest::keyClick(&field, Qt::Key(key));
        QTest::keyClick(&field, Qt::Key_X);
        QCOMPARE(actions.count(), 1);
        QCOMPARE(keys, QStringList{QStringLiteral("x")});
    }

    void keyDownAnsweringTrue_consumesTheKey()
    {
        TextFieldUndo field;
        openWith(field, QString());
        // Answering true for "q" keeps it out of the text, while the keys around it are still
        // inserted.
        field.KeyDown = [](const QString &k) { return k == QLatin1String("q"); };
        QTest::keyClicks(&field, QStringLiteral("aqb"));
        QCOMPARE(field.text(), QStringLiteral("ab"));
    }

    void trailingLineEnd_isRemovedAndRaisesAction_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::newRow("CR LF") << QStringLiteral("abc\r\n");
        QTest::newRow("CR") << QStringLiteral("abc\r");
        QTest::newRow("LF") << QStringLiteral("abc\n");
    }
    void trailingLineEnd_isRemovedAndRaisesAction()
    {
        QFETCH(QString, pasted);
        TextFieldUndo field;
        openWith(field, QString());
        QSignalSpy actions(&field, &TextFieldUndo::Action);
        QSignalSpy changes(&field, &TextFieldUndo::TextChange);
        // Setting the text directly takes the place of a paste. CR LF counts as one line end, so
        // Action is raised once for each row.
        field.setText(pasted);
        QCOMPARE(field.text(), QStringLiteral("abc"));
        QCOMPARE(field.cursorPosition(), 3);
        QCOMPARE(actions.count(), 1);
        // Only a lower bound is checked, which leaves open whether the trimming sends a TextChange
        // of its own.
        QVERIFY(changes.count() >= 1);
    }

    void contextMenu_offersByState_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("password");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<bool>("del");
        QTest::addColumn<bool>("speak");
        QTest::newRow("editable") << false << false << true << true << true << true << true;
        QTest::newRow("read-only") << true << false << false << true << false << false << true;
        // A password can be pasted over or deleted but not cut, copied or spoken, since those
        // three would give the text away.
        QTest::newRow("password") << false << true << false << false << true << true << false;
    }
    void contextMenu_offersByState()
    {
        QFETCH(bool, readOnly);
        QFETCH(bool, password);
        QFETCH(bool, cut);
        QFETCH(bool, copy);
        QFETCH(bool, paste);
        QFETCH(bool, del);
        QFETCH(bool, speak);
        // Text on the clipboard means that Paste depends on the state of the field alone.
        QApplication::clipboard()->setText(QStringLiteral("clip"));
        ScriptedField field;
        if (password)
            field.setEchoMode(QLineEdit::Password);
        openWith(field, QStringLiteral("hello"));
        field.setReadOnly(readOnly);
        // Two of the five characters are selected: enough for Cut, Copy and Delete to have
        // something to act on, and few enough for Select All to remain useful.
        field.setSelection(0, 2);
        field.ShowPopup();
        QCOMPARE(field.offered.value(QStringLiteral("Cut")), cut);
        QCOMPARE(field.offered.value(QStringLiteral("Copy")), copy);
        QCOMPARE(field.offered.value(QStringLiteral("Paste")), paste);
        QCOMPARE(field.offered.value(QStringLiteral("Delete")), del);
        QCOMPARE(field.offered.value(QStringLiteral("Select All")), true);
        QCOMPARE(field.offered.value(QStringLiteral("Start Speaking")), speak);
        QCOMPARE(field.offered.value(QStringLiteral("Stop Speaking")), true);
    }

    void contextMenu_cutCopyAndSpeechNeverRevealAPassword()
    {
        QStringList spoken;
        TextEditing::SetSpeaker([&](const QString &t) { spoken << t; });
        // A known text shows afterwards that neither Cut nor Copy wrote to the clipboard.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        ScriptedField field;
        field.setEchoMode(QLineEdit::Password);
        openWith(field, QStringLiteral("secret"));
        for (const char *item : {"Cut", "Copy", "Start Speaking"}) {
            // Everything is selected anew for each item, so a refusal comes from the password mode
            // and not from an empty selection.
            field.selectAll();
            field.choice = QString::fromLatin1(item);
            field.ShowPopup();
        }
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        // Cut must not delete either: text removed without reaching the clipboard would be lost.
        QCOMPARE(field.text(), QStringLiteral("secret"));
        QVERIFY(spoken.isEmpty());
        TextEditing::SetSpeaker({});
    }

    void contextMenu_cutPutsSelectionOnClipboardAndRemovesIt()
    {
        ScriptedField field;
        openWith(field, QStringLiteral("hello world"));
        // Starts at 5 and takes 6 characters, which is " world" with its leading blank.
        field.setSelection(5, 6);
        field.choice = QStringLiteral("Cut");
        field.ShowPopup();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral(" world"));
        QCOMPARE(field.text(), QStringLiteral("hello"));
        field.choice = QStringLiteral("Paste");
        // The cursor stands where the selection was, at the end of "hello", so the paste rebuilds
        // the text.
        field.ShowPopup();
        QCOMPARE(field.text(), QStringLiteral("hello world"));
    }

    void speech_speaksSelectionOrWholeText_stopSpeaksABlank()
    {
        QStringList spoken;
        TextEditing::SetSpeaker([&](const QString &t) { spoken << t; });
        TextFieldUndo field;
        openWith(field, QStringLiteral("hello world"));
        // With nothing selected the whole text is spoken; after the selection below only "hello"
        // is. Stopping is done by speaking a single blank.
        field.handleMenu(QStringLiteral("SpeechStartSpeaking"));
        field.setSelection(0, 5);
        field.handleMenu(QStringLiteral("SpeechStartSpeaking"));
        field.handleMenu(QStringLiteral("SpeechStopSpeaking"));
        QCOMPARE(spoken, (QStringList{QStringLiteral("hello world"), QStringLiteral("hello"), QStringLiteral(" ")}));
        TextEditing::SetSpeaker({});
    }

    // Without a speech engine Edit > Speech would do nothing, so its items are not offered.
    void noSpeechOutput_disablesTheSpeechItems()
    {
        MenuBar bar;
        auto *edit = new MenuItem(QStringLiteral("EditMenu"), QStringLiteral("Edit"));
        bar.Append(edit);
        auto *speak = new MenuItem(QStringLiteral("SpeechStartSpeaking"), QStringLiteral("Start Speaking"));
        auto *stop = new MenuItem(QStringLiteral("SpeechStopSpeaking"), QStringLiteral("Stop Speaking"));
        edit->Append(speak);
        edit->Append(stop);
        // enableMenuItems() changes the items of the installed bar, so the bar must be set before
        // the first call. It is a local object and is taken out again before the test ends.
        MenuRouter::instance().SetMenuBar(&bar);
        ScriptedField field;
        openWith(field, QStringLiteral("hello"));

        // An empty function stands for having no speech output, which SpeechAvailable() then
        // reports.
        TextEditing::SetSpeaker({});
        QVERIFY(!TextEditing::SpeechAvailable());
        field.enableMenuItems();
        QVERIFY(!speak->isEnabled());
        QVERIFY(!stop->isEnabled());
        field.ShowPopup();
        QCOMPARE(field.offered.value(QStringLiteral("Start Speaking")), false);
        QCOMPARE(field.offered.value(QStringLiteral("Stop Speaking")), false);

        QStringList spoken;
        TextEditing::SetSpeaker([&](const QString &t) { spoken << t; });
        // The items do not follow the speaker by themselves; it takes another enabling pass to
        // turn them on.
        field.enableMenuItems();
        QVERIFY(speak->isEnabled());
        QVERIFY(stop->isEnabled());
        field.handleMenu(QStringLiteral("SpeechStartSpeaking"));
        QCOMPARE(spoken, QStringList{QStringLiteral("hello")});
        MenuRouter::instance().SetMenuBar(nullptr);
    }

    void menuEnabling_followsHistoryAndSelection()
    {
        MenuBar bar;
        auto *edit = new MenuItem(QStringLiteral("EditMenu"), QStringLiteral("Edit"));
        bar.Append(edit);
        auto *undo = new MenuItem(QStringLiteral("EditUndo"), QStringLiteral("Undo"));
        auto *selectAll = new MenuItem(QStringLiteral("EditSelectAll"), QStringLiteral("Select All"));
        auto *speak = new MenuItem(QStringLiteral("SpeechStartSpeaking"), QStringLiteral("Start Speaking"));
        edit->Append(undo);
        edit->Append(selectAll);
        edit->Append(speak);
        MenuRouter::instance().SetMenuBar(&bar);
        // Starts disabled, so finding it enabled later proves that the pass for two snapshots
        // turned it on.
        undo->setEnabled(false);

        // Counts calls of the overridable EnableMenuItems(), which the field's own
        // enableMenuItems() runs as part of its pass. The two names differ only in their first
        // letter.
        struct CountingField : TextFieldUndo {
            int enablings = 0;
            void EnableMenuItems() override { ++enablings; }
        } field;
        openWith(field, QStringLiteral("abc"));

        field.enableMenuItems();
        // One snapshot gives nothing to undo. Nothing is selected yet, so Select All is on, and
        // the whole text could be spoken.
        QVERIFY(!undo->isEnabled());
        QVERIFY(selectAll->isEnabled());
        QVERIFY(speak->isEnabled());

        field.setText(QStringLiteral("abcd"));
        reportPause(field);
        field.selectAll();
        field.enableMenuItems();
        QVERIFY(undo->isEnabled());
        // With everything selected already, Select All has nothing left to do.
        QVERIFY(!selectAll->isEnabled());
        // Two passes so far, with one call of the hook in each.
        QCOMPARE(field.enablings, 2);

        field.setEchoMode(QLineEdit::Password);
        // The echo mode is read afresh in each pass, so the switch to password mode takes the
        // speech item away.
        field.enableMenuItems();
        QVERIFY(!speak->isEnabled());

        // Undone to its first snapshot, the field has nothing left to undo, whatever the pass
        // before it made of the item.
        field.handleMenu(QStringLiteral("EditUndo"));
        // Enabled by hand, so the pass has to switch the item off and cannot just leave it as it
        // was.
        undo->setEnabled(true);
        field.enableMenuItems();
        QVERIFY(!undo->isEnabled());
        MenuRouter::instance().SetMenuBar(nullptr);
    }

    void unknownCommand_goesToBoundHandlersOrPassesOn()
    {
        TextFieldUndo field;
        // A false answer means that the field does not know the command and leaves it to others.
        QVERIFY(!field.handleMenu(QStringLiteral("FileNew")));
        bool ran = false;
        // The lambda sets the flag and returns true in one expression; handleMenu() then reports
        // the command as handled.
        field.AddMenuHandler(QStringLiteral("FileNew"), [&] { return ran = true; });
        QVERIFY(field.handleMenu(QStringLiteral("FileNew")));
        QVERIFY(ran);
    }

    void styleReplace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all, inserted text not searched again")
            << "banana" << "a" << "aa" << true << "baanaanaa";
        // Only the first "an" changes, the one at position 1; the second stays in small letters.
        QTest::newRow("first only") << "banana" << "an" << "AN" << false << "bANana";
        QTest::newRow("letter case ignored") << "Banana" << "b" << "c" << true << "canana";
        QTest::newRow("absent") << "banana" << "x" << "y" << true << "banana";
        QTest::newRow("empty search ends") << "banana" << "" << "y" << true << "banana";
        // The search continues behind the inserted text: "aaa" becomes "baaa", "babaa" and then
        // "bababa". Searching the inserted "ba" again would find its "a" each time and never end.
        QTest::newRow("replacement contains search") << "aaa" << "a" << "ba" << true << "bababa";
    }
    void styleReplace()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(bool, all);
        TextFieldUndo field;
        openWith(field, text);
        if (all)
            field.StyleReplaceAll(search, replacement);
        else
            field.StyleReplace(search, replacement);
        // QTEST compares with the data column of that name, so the expected text needs no fetch of
        // its own.
        QTEST(field.text(), "expected");
    }

    void styleReplace_ignoredOnReadOnlyField()
    {
        TextFieldUndo field;
        openWith(field, QStringLiteral("banana"));
        field.setReadOnly(true);
        field.StyleReplaceAll(QStringLiteral("a"), QStringLiteral("o"));
        QCOMPARE(field.text(), QStringLiteral("banana"));
    }

    void focus_tracksHasFocusAndCollapsesSelection()
    {
        QWidget window;
        auto *field = new TextFieldUndo(&window);
        auto *other = new QLineEdit(&window);
        // Moved down so that the two fields do not lie on top of each other.
        other->move(0, 40);
        field->setText(QStringLiteral("hello"));
        window.show();
        // Keyboard focus is only given within an active window, so the test waits for that before
        // calling setFocus().
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        // HasFocus is the field's own flag, separate from hasFocus() of QWidget, and it is awaited
        // because focus may arrive late.
        QTRY_VERIFY(field->HasFocus);
        field->selectAll();
        // Created once the field has focus, so it counts only losses from here on.
        QSignalSpy lost(field, &TextFieldUndo::LostFocus);
        // The contextual menu popping up keeps the selection it will act on.
        QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
        QApplication::sendEvent(field, &popup);
        // A loss of focus to a popup is not treated as one: the flag stays, the selection stays
        // and LostFocus is not raised.
        QVERIFY(field->HasFocus);
        QCOMPARE(field->selectedText(), QStringLiteral("hello"));
        QCOMPARE(lost.count(), 0);
        // A real change to another widget raises LostFocus once, clears the flag and removes the
        // selection.
        other->setFocus();
        QTRY_COMPARE(lost.count(), 1);
        QVERIFY(!field->HasFocus);
        QVERIFY(!field->hasSelectedText());
    }
};

QTEST_MAIN(TestTextFieldUndo)
#include "TestTextFieldUndo.moc"
