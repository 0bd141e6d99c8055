/*
 * Supplies what sets the one-line field apart: an echo mode other than Normal counts as a
 * password, which empties the history and blocks Cut, and a line end, typed or pasted, leads to
 * Action.
 */
#include "controls/TextFieldUndo.h"

TextFieldUndo::TextFieldUndo(QWidget *parent)
    : TextUndoControl(parent)
{
    ResetHistory();
}

bool TextFieldUndo::IsPassword() const
{
    return echoMode() != QLineEdit::Normal;
}

void TextFieldUndo::AddUndoAction()
{
    if (IsPassword())
        mHistory.Clear();
    else
        mHistory.Add(text());
}

bool TextFieldUndo::TakeOffTrailingLineEnd()
{
    QString current = text();
    if (!TextUndoHistory::RemoveTrailingLineEnd(current))
        return false;
    // Raises textChanged again, so HandleTextChange runs a second time, nested in the first,
    // before this returns.
    setText(current);
    TextEditing::MoveInsertionPointToEnd(*this);
    return true;
}

bool TextFieldUndo::HandleLineEndKey(QKeyEvent *event)
{
    // Return and Enter raise Action and never reach KeyDown.
    emit Action();
    // The editor still gets the key, so its own returnPressed can go out after Action.
    QLineEdit::keyPressEvent(event);
    return true;
}

void TextFieldUndo::CutSelection()
{
    if (isReadOnly() || IsPassword())
        return;
    QApplication::clipboard()->setText(selectedText());
    insert(QString());
}
