#include "controls/TextAreaUndo.h"

#include "app/MenuAccessors.h"
#include "app/MenuItem.h"
#include "controls/TMRUndoTimer.h"
#include "controls/TextEditing.h"
#include "platform/Basic.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

using namespace TextEditing;

TextAreaUndo::TextAreaUndo(QWidget *parent)
    : QPlainTextEdit(parent), myUndoTimer(new TMRUndoTimer(this, this))
{
    // The area's own snapshots serve Undo; the editor's built-in history would disagree with them.
    setUndoRedoEnabled(false);
    connect(this, &QPlainTextEdit::textChanged, this, &TextAreaUndo::HandleTextChange);
    ResetHistory();
}

TextAreaUndo::~TextAreaUndo()
{
    // The timer must not report to an area that is half destroyed.
    myUndoTimer->Release();
}

void TextAreaUndo::ResetHistory()
{
    mHistory.Reset(Text());
}

bool TextAreaUndo::sendMessage(const QString &name, const QVariant &)
{
    if (Basic::SameText(name, QStringLiteral("undoAction")))
        mHistory.Report(Text());
    return false;
}

void TextAreaUndo::HandleTextChange()
{
    if (!Undoing)
        myUndoTimer->Restart();

    if (!MultiLine) {
        QString trimmed = Text();
        if (TextUndoHistory::RemoveTrailingLineEnd(trimmed)) {
            {
                // The shortened text is this same change, not another one.
                const QSignalBlocker quiet(this);
                setPlainText(trimmed);
            }
            MoveInsertionPointToEnd();
            verticalScrollBar()->setValue(0);
            emit Action();
        }
    }
    emit TextChange();
}

void TextAreaUndo::MoveInsertionPointToEnd()
{
    moveCursor(QTextCursor::End);
}

bool TextAreaUndo::CanUndo() const
{
    return !isReadOnly() && mHistory.CanUndo();
}

void TextAreaUndo::UndoAction()
{
    if (!CanUndo())
        return;
    Undoing = true;
    setPlainText(mHistory.Undo(Text(), false));
    MoveInsertionPointToEnd();
    Undoing = false;
}

QString TextAreaUndo::SelectedText() const
{
    // The editor hands a selection's line breaks over as paragraph separators.
    QString selected = textCursor().selectedText();
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return selected;
}

bool TextAreaUndo::SelectAllEnabled() const
{
    return SelectedText().size() != Text().size() && !Text().isEmpty();
}

void TextAreaUndo::Select(int start, int length)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void TextAreaUndo::enableMenuItems()
{
    if (MenuItem *undo = MenuAccessors::EditUndo(); undo && CanUndo())
        undo->setEnabled(true);
    if (MenuItem *selectAll = MenuAccessors::EditSelectAll())
        selectAll->setEnabled(SelectAllEnabled());
    if (MenuItem *speak = MenuAccessors::SpeechStartSpeaking())
        speak->setEnabled(!Text().isEmpty());
    if (MenuItem *stop = MenuAccessors::SpeechStopSpeaking())
        stop->setEnabled(true);
    EnableMenuItems();
}

bool TextAreaUndo::handleMenu(const QString &name)
{
    if (Basic::SameText(name, QStringLiteral("EditUndo")))
        UndoAction();
    else if (Basic::SameText(name, QStringLiteral("EditSelectAll")))
        selectAll();
    else if (Basic::SameText(name, QStringLiteral("SpeechStartSpeaking")))
        CarryOutMenuChoice(kStartSpeaking);
    else if (Basic::SameText(name, QStringLiteral("SpeechStopSpeaking")))
        CarryOutMenuChoice(kStopSpeaking);
    else
        return MenuHandler::handleMenu(name);
    return true;
}

void TextAreaUndo::StyleReplace(const QString &search, const QString &replacement)
{
    if (isReadOnly() || search.isEmpty())
        return;
    const int at = Text().indexOf(search, 0, Qt::CaseInsensitive);
    if (at < 0)
        return;
    Select(at, search.size());
    insertPlainText(replacement);
}

void TextAreaUndo::StyleReplaceAll(const QString &search, const QString &replacement)
{
    if (isReadOnly())
        return;
    for (int at : TextUndoHistory::ReplaceAllPositions(Text(), search, replacement)) {
        Select(at, search.size());
        insertPlainText(replacement);
    }
}

void TextAreaUndo::ShowPopup()
{
    const bool readOnly = isReadOnly();
    const bool hasSelection = textCursor().hasSelection();

    QMenu menu(this);
    auto add = [](QMenu &into, const QString &caption, bool enabled) {
        into.addAction(caption)->setEnabled(enabled);
    };
    add(menu, kUndo, CanUndo());
    menu.addSeparator();
    add(menu, kCut, !readOnly && hasSelection);
    add(menu, kCopy, hasSelection);
    add(menu, kPaste, !readOnly && ClipboardHoldsText());
    add(menu, kDelete, !readOnly && hasSelection);
    menu.addSeparator();
    add(menu, kSelectAll, SelectAllEnabled());
    menu.addSeparator();
    QMenu *speech = menu.addMenu(kSpeech);
    add(*speech, kStartSpeaking, !Text().isEmpty());
    add(*speech, kStopSpeaking, true);

    const QString choice = PopUpMenu(menu);
    if (!choice.isEmpty())
        CarryOutMenuChoice(choice);
}

QString TextAreaUndo::PopUpMenu(QMenu &menu)
{
    QAction *chosen = menu.exec(QCursor::pos());
    return chosen ? chosen->text() : QString();
}

void TextAreaUndo::CarryOutMenuChoice(const QString &choice)
{
    const bool readOnly = isReadOnly();
    if (choice == kUndo) {
        UndoAction();
    } else if (choice == kCut) {
        QApplication::clipboard()->setText(SelectedText());
        if (!readOnly)
            insertPlainText(QString());
    } else if (choice == kCopy) {
        QApplication::clipboard()->setText(SelectedText());
    } else if (choice == kPaste) {
        if (!readOnly)
            insertPlainText(QApplication::clipboard()->text());
    } else if (choice == kDelete) {
        if (!readOnly)
            insertPlainText(QString());
    } else if (choice == kSelectAll) {
        selectAll();
    } else if (choice == kStartSpeaking) {
        Speak(textCursor().hasSelection() ? SelectedText() : Text());
    } else if (choice == kStopSpeaking) {
        Speak(QStringLiteral(" "));
    }
}

void TextAreaUndo::showEvent(QShowEvent *event)
{
    QPlainTextEdit::showEvent(event);
    if (mOpened)
        return;
    mOpened = true;
    // The text the window placed before opening is the starting point, not an edit to record.
    myUndoTimer->stop();
    mHistory.SetLastReported(Text());
    ResetHistory();
    emit Open();
}

void TextAreaUndo::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Undo)) {
        UndoAction();
        return;
    }
    // The area has no Redo: an undone text cannot be brought back.
    if (event->matches(QKeySequence::Redo))
        return;
    const bool lineEnd = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!MultiLine && lineEnd)
        emit Action();
    if (KeyDown && KeyDown(event->text()))
        return;
    // A one-line area never breaks its line.
    if (!MultiLine && lineEnd)
        return;
    QPlainTextEdit::keyPressEvent(event);
}

void TextAreaUndo::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton && MouseDown
        && MouseDown(event->position().toPoint().x(), event->position().toPoint().y()))
        return;
    QPlainTextEdit::mousePressEvent(event);
}

void TextAreaUndo::contextMenuEvent(QContextMenuEvent *)
{
    ShowPopup();
}

void TextAreaUndo::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    // The area's own contextual menu takes the focus only while it is open.
    if (event->reason() == Qt::PopupFocusReason && HasFocus)
        return;
    HasFocus = true;
    emit GotFocus();
}

void TextAreaUndo::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    // A contextual menu keeps the selection it acts on.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    HasFocus = false;
    if (textCursor().hasSelection()) {
        QTextCursor cursor = textCursor();
        cursor.clearSelection();
        setTextCursor(cursor);
    }
    emit LostFocus();
}
