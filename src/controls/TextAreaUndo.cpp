#include "controls/TextAreaUndo.h"

#include <QScrollBar>

using namespace TextEditing;

TextAreaUndo::TextAreaUndo(QWidget *parent)
    : TextUndoControl(parent)
{
    // The area's own snapshots serve Undo; the editor's built-in history would disagree with them.
    setUndoRedoEnabled(false);
    ResetHistory();
}

bool TextAreaUndo::TakeOffTrailingLineEnd()
{
    if (MultiLine)
        return false;
    QString trimmed = Text();
    if (!TextUndoHistory::RemoveTrailingLineEnd(trimmed))
        return false;
    {
        // The shortened text is this same change, not another one.
        const QSignalBlocker quiet(this);
        setPlainText(trimmed);
    }
    MoveInsertionPointToEnd(*this);
    verticalScrollBar()->setValue(0);
    return true;
}

bool TextAreaUndo::HandleLineEndKey(QKeyEvent *event)
{
    if (MultiLine)
        return false;
    emit Action();
    // KeyDown still hears the key, but a one-line area never breaks its line.
    if (KeyDown)
        KeyDown(event->text());
    return true;
}

void TextAreaUndo::CutSelection()
{
    // A read-only area still copies what Cut would take.
    QApplication::clipboard()->setText(SelectedText(*this));
    if (!isReadOnly())
        insertPlainText(QString());
}
