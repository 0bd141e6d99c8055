#pragma once

#include "controls/TextUndoControl.h"

#include <QLineEdit>
#include <QStringList>

// The one-line text field of the program's forms. It keeps its own history of whole-text
// snapshots (a snapshot is taken 500 ms after typing pauses), serves Undo and Redo from it,
// turns Return, Enter and a pasted trailing line end into Action, and shows its own
// contextual menu. A field shown as a password keeps no snapshots, so no typed password
// lingers in the history.
class TextFieldUndo : public TextUndoControl<TextFieldUndo, QLineEdit> {
    Q_OBJECT
public:
    explicit TextFieldUndo(QWidget *parent = nullptr);

    void AddUndoAction();

    // What Redo brings back, the next one last.
    const QStringList &RedoHistory() const { return mHistory.RedoList(); }

signals:
    void TextChange();
    void Open();
    void GotFocus();
    void LostFocus();
    void Action();

private:
    bool IsPassword() const override;
    bool OffersRedo() const override { return true; }
    // The field's contextual menu leaves Undo to the Edit menu.
    bool OffersUndoInPopup() const override { return false; }
    bool TakeOffTrailingLineEnd() override;
    bool HandleLineEndKey(QKeyEvent *event) override;
    void CutSelection() override;
};
