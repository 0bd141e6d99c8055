#pragma once

#include "app/MenuHandler.h"
#include "controls/TextUndoHistory.h"
#include "controls/undoMessenger.h"

#include <QLineEdit>
#include <QStringList>

#include <functional>

class QMenu;
class TMRUndoTimer;

// The one-line text field of the program's forms. It keeps its own history of whole-text
// snapshots (a snapshot is taken 500 ms after typing pauses), serves Undo and Redo from it,
// turns Return, Enter and a pasted trailing line end into Action, and shows its own
// contextual menu. A field shown as a password keeps no snapshots, so no typed password
// lingers in the history.
class TextFieldUndo : public QLineEdit, public undoMessenger, public MenuHandler {
    Q_OBJECT
public:
    explicit TextFieldUndo(QWidget *parent = nullptr);
    ~TextFieldUndo() override;

    bool HasFocus = false;

    void ResetHistory();
    void AddUndoAction();
    void StyleReplace(const QString &search, const QString &replacement);
    void StyleReplaceAll(const QString &search, const QString &replacement);
    void ShowPopup();
    bool sendMessage(const QString &name, const QVariant &value) override;

    // The snapshot history, oldest first, and what Redo brings back, the next one last.
    const QStringList &UndoHistory() const { return mHistory.UndoList(); }
    const QStringList &RedoHistory() const { return mHistory.RedoList(); }

    // The Edit-menu commands while the field has the focus; true when handled.
    bool handleMenu(const QString &name) override;
    // The field's own menu enabling, then its EnableMenuItems event.
    void enableMenuItems() override;

    // Events that answer the framework: true consumes the press or the key.
    std::function<bool(int x, int y)> MouseDown;
    std::function<bool(const QString &key)> KeyDown;

signals:
    void TextChange();
    void Open();
    void GotFocus();
    void LostFocus();
    void Action();

protected:
    // Pops the menu up at the pointer and answers the text of the chosen item, empty when none.
    virtual QString PopUpMenu(QMenu &menu);

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void UndoAction();
    void RedoAction();
    void HandleTextChange();
    void CarryOutMenuChoice(const QString &choice);
    bool IsPassword() const;
    bool SelectAllEnabled() const;
    void MoveInsertionPointToEnd();

    // The snapshots (undoString, redoString) and the text of the timer's last report (sLastText).
    TextUndoHistory mHistory;
    bool Undoing = false;
    TMRUndoTimer *myUndoTimer;
    bool mOpened = false;
};
