#pragma once

#include "app/MenuHandler.h"
#include "controls/TextUndoHistory.h"
#include "controls/undoMessenger.h"

#include <QPlainTextEdit>

#include <functional>

class QMenu;
class TMRUndoTimer;

// The multi-line text control of the program's forms: whole-text snapshots taken 500 ms after
// typing pauses, Undo back through them (there is no Redo), its own contextual menu, and the Edit
// menu's Undo, Select All and speech items while it has the focus. With MultiLine off it acts as a
// one-line field: Return and a pasted trailing line end raise Action.
class TextAreaUndo : public QPlainTextEdit, public undoMessenger, public MenuHandler {
    Q_OBJECT
public:
    explicit TextAreaUndo(QWidget *parent = nullptr);
    ~TextAreaUndo() override;

    bool HasFocus = false;
    // Off: Return raises Action instead of breaking the line, and line ends are not kept.
    bool MultiLine = true;

    QString Text() const { return toPlainText(); }
    void SetText(const QString &text) { setPlainText(text); }

    void ResetHistory();
    void StyleReplace(const QString &search, const QString &replacement);
    void StyleReplaceAll(const QString &search, const QString &replacement);
    void ShowPopup();
    bool sendMessage(const QString &name, const QVariant &value) override;

    // The snapshot history, oldest first.
    const QStringList &UndoHistory() const { return mHistory.UndoList(); }

    // The Edit-menu commands while the area has the focus; true when handled.
    bool handleMenu(const QString &name) override;
    // The area's own menu enabling, then its EnableMenuItems event.
    void enableMenuItems() override;

    // Events that answer the framework: true consumes the press or the key.
    std::function<bool(int x, int y)> MouseDown;
    std::function<bool(const QString &key)> KeyDown;

signals:
    void TextChange();
    void Open();
    void Action();
    void GotFocus();
    void LostFocus();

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
    bool CanUndo() const;
    void HandleTextChange();
    void CarryOutMenuChoice(const QString &choice);
    QString SelectedText() const;
    bool SelectAllEnabled() const;
    void Select(int start, int length);
    void MoveInsertionPointToEnd();

    TextUndoHistory mHistory;
    bool Undoing = false;
    TMRUndoTimer *myUndoTimer;
    bool mOpened = false;
};
