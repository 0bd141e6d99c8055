#include "controls/TextFieldUndo.h"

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

using namespace TextEditing;

TextFieldUndo::TextFieldUndo(QWidget *parent)
    : QLineEdit(parent), myUndoTimer(new TMRUndoTimer(this, this))
{
    connect(this, &QLineEdit::textChanged, this, &TextFieldUndo::HandleTextChange);
    ResetHistory();
}

TextFieldUndo::~TextFieldUndo()
{
    // The timer must not report to a field that is half destroyed.
    myUndoTimer->Release();
}

bool TextFieldUndo::IsPassword() const
{
    return echoMode() != QLineEdit::Normal;
}

void TextFieldUndo::ResetHistory()
{
    if (IsPassword())
        mHistory.Clear();
    else
        mHistory.Reset(text());
}

void TextFieldUndo::AddUndoAction()
{
    if (IsPassword())
        mHistory.Clear();
    else
        mHistory.Add(text());
}

bool TextFieldUndo::sendMessage(const QString &name, const QVariant &)
{
    if (!Basic::SameText(name, QStringLiteral("undoAction")))
        return false;
    if (IsPassword()) {
        mHistory.Clear();
        mHistory.SetLastReported(QString());
    } else {
        mHistory.Report(text());
    }
    return false;
}

void TextFieldUndo::HandleTextChange()
{
    if (!Undoing)
        myUndoTimer->Restart();

    QString current = text();
    if (TextUndoHistory::RemoveTrailingLineEnd(current)) {
        setText(current);
        MoveInsertionPointToEnd();
        emit Action();
    }
    emit TextChange();
}

void TextFieldUndo::MoveInsertionPointToEnd()
{
    setCursorPosition(text().size());
}

void TextFieldUndo::UndoAction()
{
    if (!mHistory.CanUndo() || isReadOnly())
        return;
    Undoing = true;
    setText(mHistory.Undo(text(), true));
    MoveInsertionPointToEnd();
    Undoing = false;
}

void TextFieldUndo::RedoAction()
{
    if (!mHistory.CanRedo() || isReadOnly())
        return;
    Undoing = true;
    setText(mHistory.Redo());
    MoveInsertionPointToEnd();
    Undoing = false;
}

bool TextFieldUndo::SelectAllEnabled() const
{
    return selectedText().size() != text().size() && !text().isEmpty();
}

void TextFieldUndo::enableMenuItems()
{
    if (MenuItem *undo = MenuAccessors::EditUndo(); undo && !isReadOnly() && mHistory.CanUndo())
        undo->setEnabled(true);
    if (MenuItem *selectAll = MenuAccessors::EditSelectAll())
        selectAll->setEnabled(SelectAllEnabled());
    if (MenuItem *speak = MenuAccessors::SpeechStartSpeaking())
        speak->setEnabled(!text().isEmpty() && !IsPassword());
    if (MenuItem *stop = MenuAccessors::SpeechStopSpeaking())
        stop->setEnabled(true);
    EnableMenuItems();
}

bool TextFieldUndo::handleMenu(const QString &name)
{
    if (Basic::SameText(name, QStringLiteral("EditUndo")))
        UndoAction();
    else if (Basic::SameText(name, QStringLiteral("EditRedo")))
        RedoAction();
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

void TextFieldUndo::StyleReplace(const QString &search, const QString &replacement)
{
    if (isReadOnly() || search.isEmpty())
        return;
    const int at = text().indexOf(search, 0, Qt::CaseInsensitive);
    if (at < 0)
        return;
    setSelection(at, search.size());
    insert(replacement);
}

void TextFieldUndo::StyleReplaceAll(const QString &search, const QString &replacement)
{
    if (isReadOnly())
        return;
    const QList<int> positions = TextUndoHistory::ReplaceAllPositions(text(), search, replacement);
    for (const int at : positions) {
        setSelection(at, search.size());
        insert(replacement);
    }
}

void TextFieldUndo::ShowPopup()
{
    const bool readOnly = isReadOnly();
    const bool hasSelection = hasSelectedText();
    const bool password = IsPassword();

    QMenu menu(this);
    auto add = [](QMenu &into, const QString &caption, bool enabled) {
        into.addAction(caption)->setEnabled(enabled);
    };
    add(menu, kCut, !readOnly && hasSelection && !password);
    add(menu, kCopy, hasSelection && !password);
    add(menu, kPaste, !readOnly && ClipboardHoldsText());
    add(menu, kDelete, !readOnly && hasSelection);
    menu.addSeparator();
    add(menu, kSelectAll, SelectAllEnabled());
    menu.addSeparator();
    QMenu *speech = menu.addMenu(kSpeech);
    add(*speech, kStartSpeaking, !text().isEmpty() && !password);
    add(*speech, kStopSpeaking, true);

    const QString choice = PopUpMenu(menu);
    if (!choice.isEmpty())
        CarryOutMenuChoice(choice);
}

QString TextFieldUndo::PopUpMenu(QMenu &menu)
{
    QAction *chosen = menu.exec(QCursor::pos());
    return chosen ? chosen->text() : QString();
}

void TextFieldUndo::CarryOutMenuChoice(const QString &choice)
{
    const bool readOnly = isReadOnly();
    const bool password = IsPassword();
    if (choice == kCut) {
        if (readOnly || password)
            return;
        QApplication::clipboard()->setText(selectedText());
        insert(QString());
    } else if (choice == kCopy) {
        if (!password)
            QApplication::clipboard()->setText(selectedText());
    } else if (choice == kPaste) {
        if (!readOnly)
            insert(QApplication::clipboard()->text());
    } else if (choice == kDelete) {
        if (!readOnly)
            insert(QString());
    } else if (choice == kSelectAll) {
        selectAll();
    } else if (choice == kStartSpeaking) {
        if (!password)
            Speak(hasSelectedText() ? selectedText() : text());
    } else if (choice == kStopSpeaking) {
        Speak(QStringLiteral(" "));
    }
}

void TextFieldUndo::showEvent(QShowEvent *event)
{
    QLineEdit::showEvent(event);
    if (mOpened)
        return;
    mOpened = true;
    // The text the window placed before opening is the starting point, not an edit to record.
    myUndoTimer->stop();
    mHistory.SetLastReported(IsPassword() ? QString() : text());
    ResetHistory();
    emit Open();
}

void TextFieldUndo::keyPressEvent(QKeyEvent *event)
{
    // The field's own history serves Undo and Redo, never the line edit's built-in one.
    if (event->matches(QKeySequence::Undo)) {
        UndoAction();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        RedoAction();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit Action();
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (KeyDown && KeyDown(event->text()))
        return;
    QLineEdit::keyPressEvent(event);
}

void TextFieldUndo::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton && MouseDown
        && MouseDown(event->position().toPoint().x(), event->position().toPoint().y()))
        return;
    QLineEdit::mousePressEvent(event);
}

void TextFieldUndo::contextMenuEvent(QContextMenuEvent *)
{
    ShowPopup();
}

void TextFieldUndo::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // The field's own contextual menu takes the focus only while it is open.
    if (event->reason() == Qt::PopupFocusReason && HasFocus)
        return;
    HasFocus = true;
    emit GotFocus();
}

void TextFieldUndo::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A contextual menu keeps the selection it acts on.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    HasFocus = false;
    if (hasSelectedText())
        deselect();
    emit LostFocus();
}
