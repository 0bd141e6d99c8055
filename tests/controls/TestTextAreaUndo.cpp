/*
 * Checks a text area that keeps its own undo snapshots, together with its Return handling,
 * contextual menu, speech and text replacement. Text set before show() becomes the first snapshot;
 * later changes are recorded only once a typing pause is reported, either by the real timer or at
 * once through reportPause(). Undo steps back through these snapshots and cannot be reversed. The
 * speech output is shared by all text controls, so init() installs a silent one before each test.
 * Two static helpers of TextUndoHistory are tested on plain strings, without a widget.
 */
#include "ScriptedPopUp.h"
#include "controls/TextAreaUndo.h"
#include "controls/TextEditing.h"
#include "controls/TextUndoHistory.h"

#include <QClipboard>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

using ScriptedArea = ScriptedPopUp<TextAreaUndo>;

// Sends the message that stands for the end of a typing pause, so a test can have the current text
// recorded without waiting for the timer.
void reportPause(TextAreaUndo &area)
{
    area.sendMessage(QStringLiteral("undoAction"), QVariant());
}

// The order matters: the text is set before the area is shown, which makes it the first snapshot
// and not a later change.
void openWith(TextAreaUndo &area, const QString &text)
{
    area.SetText(text);
    area.show();
}

// The cursor is moved first because keys are inserted where it stands. With empty keys this only
// gives focus and places the cursor, which the Return tests use.
void typeAtEnd(TextAreaUndo &area, const QString &keys)
{
    area.setFocus();
    area.moveCursor(QTextCursor::End);
    QTest::keyClicks(&area, keys);
}

} // namespace

class TestTextAreaUndo : public QObject {
    Q_OBJECT
private slots:
    // A speech output that says nothing, so the items that need one are offered.
    void init() { TextEditing::SetSpeaker([](const QString &) {}); }
    // Runs once after the last test, whereas init() runs before each test, so a speaker swapped in
    // or taken away by one test does not reach the next.
    void cleanupTestCase() { TextEditing::ResetSpeaker(); }

    void replaceAllPositions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QList<int>>("positions");
        // Positions refer to the text as already changed. The letters stand at 1, 3 and 5, and
        // each earlier replacement adds one character, which gives 1, 4 and 7.
        QTest::newRow("inserted text not searched again") << "banana" << "a" << "aa" << QList<int>{1, 4, 7};
        QTest::newRow("letter case ignored") << "Banana" << "b" << "c" << QList<int>{0};
        // Removing the match at 0 leaves "aXa", which matches at 0 again and leaves "a". The
        // search must not step forward after an empty replacement.
        QTest::newRow("removal searches on at the same place") << "aXaXa" << "ax" << "" << QList<int>{0, 0};
        QTest::newRow("not found") << "banana" << "z" << "y" << QList<int>{};
        // An empty search would match at any position, so it has to end with no positions at all.
        QTest::newRow("empty search ends at once") << "banana" << "" << "x" << QList<int>{};
    }
    void replaceAllPositions()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(QList<int>, positions);
        QCOMPARE(TextUndoHistory::ReplaceAllPositions(text, search, replacement), positions);
    }

    void removeTrailingLineEnd_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("CR LF") << "abc\r\n" << "abc";
        QTest::newRow("CR") << "abc\r" << "abc";
        QTest::newRow("LF") << "abc\n" << "abc";
        QTest::newRow("only one") << "abc\n\n" << "abc\n";
        // Only CR followed by LF counts as a single line end. Here the CR alone is taken off and
        // the LF before it stays.
        QTest::newRow("LF CR is two ends") << "abc\n\r" << "abc\n";
        QTest::newRow("none") << "abc" << "abc";
    }
    void removeTrailingLineEnd()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QString working = text;
        // The string is changed in place, and the result tells whether anything was removed.
        QCOMPARE(TextUndoHistory::RemoveTrailingLineEnd(working), text != trimmed);
        QCOMPARE(working, trimmed);
    }

    void typingThenPause_recordsOneSnapshot_undoHasNoWayBack()
    {
        TextAreaUndo area;
        openWith(area, QStringLiteral("abc"));
        QCOMPARE(area.UndoHistory(), QStringList{QStringLiteral("abc")});
        // With a single snapshot there is nothing to go back to, yet the command still counts as
        // handled and the text stays.
        QVERIFY(area.handleMenu(QStringLiteral("EditUndo")));
        QCOMPARE(area.Text(), QStringLiteral("abc"));

        typeAtEnd(area, QStringLiteral("de"));
        QCOMPARE(area.UndoHistory().size(), 1);
        // Waits for the real timer. Both keys end up in one snapshot because nothing is recorded
        // between them.
        QTRY_COMPARE(area.UndoHistory(), (QStringList{QStringLiteral("abc"), QStringLiteral("abcde")}));

        area.handleMenu(QStringLiteral("EditUndo"));
        QCOMPARE(area.Text(), QStringLiteral("abc"));
        QCOMPARE(area.textCursor().position(), 3);
        QVERIFY(!area.handleMenu(QStringLiteral("EditRedo")));
        // The keyboard shortcut must not bring the text back either, for instance through the undo
        // stack built into the Qt editor.
        QTest::keySequence(&area, QKeySequence::Redo);
        QCOMPARE(area.Text(), QStringLiteral("abc"));

        // The next recorded change appends as usual.
        typeAtEnd(area, QStringLiteral("x"));
        reportPause(area);
        // "abcde" is gone from the history: the undo dropped it, and the new text follows directly
        // on "abc".
        QCOMPARE(area.UndoHistory(), (QStringList{QStringLiteral("abc"), QStringLiteral("abcx")}));
    }

    void letterCaseAlone_isNotRecorded()
    {
        TextAreaUndo area;
        openWith(area, QStringLiteral("abc"));
        // Snapshots are compared without regard to letter case, so "ABC" counts as the same text
        // as "abc".
        area.SetText(QStringLiteral("ABC"));
        reportPause(area);
        QCOMPARE(area.UndoHistory(), QStringList{QStringLiteral("abc")});
    }

    void multiLine_returnBreaksTheLine_keyDownAndNoAction()
    {
        TextAreaUndo area;
        openWith(area, QStringLiteral("abc"));
        QSignalSpy action(&area, &TextAreaUndo::Action);
        QStringList keys;
        // Answering false lets the key through to the area. The handler gets "\r" for Return
        // although the text receives "\n".
        area.KeyDown = [&](const QString &key) { keys << key; return false; };
        typeAtEnd(area, QString());
        QTest::keyClick(&area, Qt::Key_Return);
        QCOMPARE(area.Text(), QStringLiteral("abc\n"));
        QCOMPARE(keys, QStringList{QStringLiteral("\r")});
        QCOMPARE(action.count(), 0);
        area.SetText(QStringLiteral("pasted\r\n"));
        // Several lines are allowed, so the trailing line end stays; it is only turned into the
        // single "\n" that Qt documents use.
        QCOMPARE(area.Text(), QStringLiteral("pasted\n"));
    }

    void singleLine_returnRaisesActionThenKeyDown_trailingLineEndRemoved()
    {
        TextAreaUndo area;
        // Set before the text, so that opening already follows the single-line rules.
        area.MultiLine = false;
        openWith(area, QStringLiteral("abc"));
        QStringList order;
        connect(&area, &TextAreaUndo::Action, this, [&] { order << QStringLiteral("Action"); });
        area.KeyDown = [&](const QString &) { order << QStringLiteral("KeyDown"); return false; };
        typeAtEnd(area, QString());
        QTest::keyClick(&area, Qt::Key_Return);
        QCOMPARE(order, (QStringList{QStringLiteral("Action"), QStringLiteral("KeyDown")}));
        QCOMPARE(area.Text(), QStringLiteral("abc"));

        order.clear();
        QSignalSpy changed(&area, &TextAreaUndo::TextChange);
        // A line end arriving with set text acts like Return: it is cut off and raises Action, but
        // KeyDown stays silent because no key was pressed. The trimming causes no second
        // TextChange.
        area.SetText(QStringLiteral("line\r\n"));
        QCOMPARE(area.Text(), QStringLiteral("line"));
        QCOMPARE(area.textCursor().position(), 4);
        QCOMPARE(area.verticalScrollBar()->value(), 0);
        QCOMPARE(order, QStringList{QStringLiteral("Action")});
        QCOMPARE(changed.count(), 1);
    }

    void contextMenu_undoMatchesEditUndo()
    {
        ScriptedArea area;
        openWith(area, QStringLiteral("one"));
        area.ShowPopup();
        QVERIFY(!area.offered.value(QStringLiteral("Undo")));
        area.SetText(QStringLiteral("two"));
        reportPause(area);
        area.choice = QStringLiteral("Undo");
        area.ShowPopup();
        // The offered states date from when the menu opened, with two snapshots present. The
        // chosen Undo has since left just one.
        QVERIFY(area.offered.value(QStringLiteral("Undo")));
        QCOMPARE(area.Text(), QStringLiteral("one"));
        QCOMPARE(area.offered.size(), 8);
    }

    void contextMenu_cutCopyPasteDelete()
    {
        ScriptedArea area;
        openWith(area, QStringLiteral("hello\nworld"));
        area.selectAll();
        area.choice = QStringLiteral("Copy");
        area.ShowPopup();
        // The line break arrives as a plain "\n", not as the paragraph separator U+2029 that
        // QTextCursor::selectedText() returns.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("hello\nworld"));
        QVERIFY(!area.offered.value(QStringLiteral("Select All")));

        area.moveCursor(QTextCursor::Start);
        area.moveCursor(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
        area.choice = QStringLiteral("Cut");
        area.ShowPopup();
        QCOMPARE(area.Text(), QStringLiteral("\nworld"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("hello"));
        area.choice = QStringLiteral("Paste");
        // The cut left the cursor at the start, so pasting there restores the original text.
        area.ShowPopup();
        QCOMPARE(area.Text(), QStringLiteral("hello\nworld"));

        area.setReadOnly(true);
        area.selectAll();
        area.choice = QStringLiteral("Cut"); // copies, deletes nothing
        // Emptied first, so that the text found afterwards can only come from this Cut.
        QApplication::clipboard()->clear();
        area.ShowPopup();
        QCOMPARE(area.Text(), QStringLiteral("hello\nworld"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("hello\nworld"));
        QCOMPARE(area.offered.value(QStringLiteral("Cut")), false);
        QCOMPARE(area.offered.value(QStringLiteral("Copy")), true);
        QCOMPARE(area.offered.value(QStringLiteral("Paste")), false);
        QCOMPARE(area.offered.value(QStringLiteral("Delete")), false);
        QCOMPARE(area.offered.value(QStringLiteral("Start Speaking")), true);
    }

    void speech_speaksSelectionOrWholeText()
    {
        QStringList spoken;
        TextEditing::SetSpeaker([&](const QString &text) { spoken << text; });
        TextAreaUndo area;
        openWith(area, QStringLiteral("say this"));
        area.handleMenu(QStringLiteral("SpeechStartSpeaking"));
        area.moveCursor(QTextCursor::Start);
        area.moveCursor(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
        area.handleMenu(QStringLiteral("SpeechStartSpeaking"));
        area.handleMenu(QStringLiteral("SpeechStopSpeaking"));
        // The speaker holds a reference to the local list, so it is removed before the comparison,
        // which leaves the function early if it fails.
        TextEditing::SetSpeaker(nullptr);
        QCOMPARE(spoken, (QStringList{QStringLiteral("say this"), QStringLiteral("say"), QStringLiteral(" ")}));
    }

    void styleReplace()
    {
        TextAreaUndo area;
        openWith(area, QStringLiteral("banana"));
        area.StyleReplaceAll(QStringLiteral("a"), QStringLiteral("aa"));
        QCOMPARE(area.Text(), QStringLiteral("baanaanaa"));
        // Replaces the first match only, ignoring letter case: the "aa" at position 1 becomes "o".
        area.StyleReplace(QStringLiteral("AA"), QStringLiteral("o"));
        QCOMPARE(area.Text(), QStringLiteral("bonaanaa"));
        area.StyleReplaceAll(QString(), QStringLiteral("x"));
        QCOMPARE(area.Text(), QStringLiteral("bonaanaa"));
        area.setReadOnly(true);
        area.StyleReplaceAll(QStringLiteral("o"), QStringLiteral("u"));
        QCOMPARE(area.Text(), QStringLiteral("bonaanaa"));
    }

    void readOnly_undoDoesNothing()
    {
        TextAreaUndo area;
        openWith(area, QStringLiteral("a"));
        area.SetText(QStringLiteral("b"));
        reportPause(area);
        // Two snapshots exist, so an undo would be possible; only the read-only state holds it
        // back.
        area.setReadOnly(true);
        area.handleMenu(QStringLiteral("EditUndo"));
        QCOMPARE(area.Text(), QStringLiteral("b"));
    }
};

QTEST_MAIN(TestTextAreaUndo)
#include "TestTextAreaUndo.moc"
