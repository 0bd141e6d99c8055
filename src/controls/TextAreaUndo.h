#pragma once

#include "controls/TextUndoControl.h"

#include <QPlainTextEdit>

// The multi-line text control of the program's forms: whole-text snapshots taken 500 ms after
// typing pauses, Undo back through them (there is no Redo), its own contextual menu, and the Edit
// menu's Undo, Select All and speech items while it has the focus. With MultiLine off it acts as a
// one-line field: Return and a pasted trailing line end raise Action.
class TextAreaUndo : public TextUndoControl<TextAreaUndo, QPlainTextEdit> {
    Q_OBJECT
public:
    explicit TextAreaUndo(QWidget *parent = nullptr);

    // Off: Return raises Action instead of breaking the line, and line ends are not kept.
    bool MultiLine = true;

    QString Text() const { return toPlainText(); }
    void SetText(const QString &text) { setPlainText(text); }

signals:
    void TextChange();
    void Open();
    void Action();
    void GotFocus();
    void LostFocus();

private:
    // The area has no Redo: an undone text cannot be brought back.
    bool OffersRedo() const override { return false; }
    bool OffersUndoInPopup() const override { return true; }
    bool TakeOffTrailingLineEnd() override;
    bool HandleLineEndKey(QKeyEvent *event) override;
    void CutSelection() override;
};
