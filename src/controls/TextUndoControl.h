#pragma once

#include "app/MenuAccessors.h"
#include "app/MenuHandler.h"
#include "app/MenuItem.h"
#include "controls/TMRUndoTimer.h"
#include "controls/TextEditing.h"
#include "controls/TextUndoHistory.h"
#include "controls/undoMessenger.h"
#include "platform/Basic.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QShowEvent>
#include <QStringList>

#include <functional>

// What the undoable text field and text area share over their editor (`Editor`, a QLineEdit or a
// QPlainTextEdit): the snapshot history fed by the pause timer, Undo (and Redo where the control
// offers it), the Edit menu's items while the control has the focus, its own contextual menu,
// StyleReplace, and the focus and mouse events. `Control` is the class built on it: it declares
// the signals (TextChange, Open, Action, GotFocus, LostFocus) this logic raises, and answers the
// few questions in which the field and the area differ.
template <class Control, class Editor>
class TextUndoControl : public Editor, public undoMessenger, public MenuHandler {
public:
    bool HasFocus = false;

    void ResetHistory();
    void StyleReplace(const QString &search, const QString &replacement);
    void StyleReplaceAll(const QString &search, const QString &replacement);
    void ShowPopup();
    bool sendMessage(const QString &name, const QVariant &value) override;

    // The snapshot history, oldest first.
    const QStringList &UndoHistory() const { return mHistory.UndoList(); }

    // The Edit-menu commands while the control has the focus; true when handled.
    bool handleMenu(const QString &name) override;
    // The control's own menu enabling, then its EnableMenuItems event.
    void enableMenuItems() override;

    // Events that answer the framework: true consumes the press or the key.
    std::function<bool(int x, int y)> MouseDown;
    std::function<bool(const QString &key)> KeyDown;

protected:
    explicit TextUndoControl(QWidget *parent);
    ~TextUndoControl() override;

    // Pops the menu up at the pointer and answers the text of the chosen item, empty when none.
    virtual QString PopUpMenu(QMenu &menu);

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

    // A password keeps no snapshots, and is never copied, cut or spoken.
    virtual bool IsPassword() const { return false; }

    // The snapshots (undoString, and redoString where Redo is offered) and the text of the timer's
    // last report (sLastText).
    TextUndoHistory mHistory;

private:
    // Whether an undone text can be brought back by Redo.
    virtual bool OffersRedo() const = 0;
    // Whether the contextual menu has an Undo item.
    virtual bool OffersUndoInPopup() const = 0;
    // Takes a trailing line end off the text just changed; answers whether it did, to raise Action.
    virtual bool TakeOffTrailingLineEnd() = 0;
    // Return or Enter pressed; true when the control has dealt with the key.
    virtual bool HandleLineEndKey(QKeyEvent *event) = 0;
    // The contextual menu's Cut.
    virtual void CutSelection() = 0;

    Control &self() { return static_cast<Control &>(*this); }
    QString CurrentText() const { return TextEditing::WholeText(*this); }
    bool CanUndo() const { return !this->isReadOnly() && mHistory.CanUndo(); }
    bool CanRedo() const { return !this->isReadOnly() && mHistory.CanRedo(); }
    bool SelectAllEnabled() const;
    void UndoAction();
    void RedoAction();
    void HandleTextChange();
    void CarryOutMenuChoice(const QString &choice);

    bool Undoing = false;
    TMRUndoTimer *myUndoTimer;
    bool mOpened = false;
};

template <class Control, class Editor>
TextUndoControl<Control, Editor>::TextUndoControl(QWidget *parent)
    : Editor(parent), myUndoTimer(new TMRUndoTimer(this, this))
{
    QObject::connect(this, &Editor::textChanged, this, &TextUndoControl::HandleTextChange);
}

template <class Control, class Editor>
TextUndoControl<Control, Editor>::~TextUndoControl()
{
    // The timer must not report to a control that is half destroyed.
    myUndoTimer->Release();
}

template <class Control, class Editor>
void TextUndoControl<Control, Editor>::ResetHistory()
{
    if (IsPassword())
        mHistory.Clear();
    else
        mHistory.Reset(CurrentText());
}

template <class Control, class Editor>
bool TextUndoControl<Control, Editor>::sendMessage(const QString &name, const QVariant &)
{
    if (!Basic::SameText(name, QStringLiteral("undoAction")))
        return false;
    if (IsPassword()) {
        mHistory.Clear();
        mHistory.SetLastReported(QString());
    } else {
        mHistory.Report(CurrentText());
    }
    return false;
}

template <class Control, class Editor>
void TextUndoControl<Control, Editor>::HandleTextChange()
{
    if (!Undoing)
        myUndoTimer->Restart();
    if (TakeOffTrailingLineEnd())
        emit self().Action();
    emit self().TextChange();
}

template <class Control, class Editor>
void TextUndoControl<Control, Editor>::UndoAction()
{
    if (!CanUndo())
        return;
    Undoing = true;
    TextEditing::SetWholeText(*this, mHistory.Undo(CurrentText(), OffersRedo()));
    TextEditing::MoveInsertionPointToEnd(*this);
    Undoing = false;
}

template <class Control, class Editor>
void TextUndoControl<Control, Editor>::RedoAction()
{
    if (!CanRedo())
        return;
    Undoing = true;
    TextEditing::SetWholeText(*this, mHistory.Redo());
    TextEditing::MoveInsertionPointToEnd(*this);
    Undoing = false;
}

template <class Control, class Editor>
bool TextUndoControl<Control, Editor>::SelectAllEnabled() const
{
    return TextEditing::SelectedText(*this).size() != CurrentText().size() && !CurrentText().isEmpty();
}

template <class Control, class Editor>
void TextUndoControl<Control, Editor>::enableMenuItems()
{
    // Undo and Redo follow the control's own history, not its editor's.
    if (MenuItem *undo = MenuAccessors::EditUndo())
        undo->setEnabled(CanUndo());
    if (MenuItem *redo = MenuAccessors::EditRedo(); redo && OffersRedo())
        redo->setEnabled(CanRedo());
    if (MenuItem *selectAll = MenuAccessors::EditSelectAll())
        selectAll->setEnabled(SelectAllEnabled());
    const bool speech = TextEditing::SpeechAvailable();
    if (MenuItem *speak = MenuAccessors::SpeechStartSpeaking())
        speak->setEnabled(speech && !CurrentText().isEmpty() && !IsPassword());
    if (MenuItem *stop = MenuAccessors::SpeechStopSpeaking())
        stop->setEnabled(speech);
    EnableMenuItems();
}

template <class Control, class Editor>
bool TextUndoControl<Control, Editor>::handleMenu(const QString &name)
{
    if (Basic::SameText(name, QStringLiteral("EditUndo")))
        UndoAction();
    else if (OffersRedo() && Basic::SameText(name, QStringLiteral("EditRedo")))
        RedoAction();
    else if (Basic::SameText(name, QStringLiteral("EditSelectAll")))
        this->selectAll();
    else if (Basic::SameText(name, QStringLiteral("SpeechStartSpeaking")))
        CarryOutMenuChoice(TextEditing::kStartSpeaking);
    else if (Basic::SameText(name, QStringLiteral("SpeechStopSpeaking")))
        CarryOutMenuChoice(TextEditing::kStopSpeaking);
    else
        return MenuHandler::handleMenu(name);
    return true;
}

template <class Control, class Editor>
void TextUndoControl<Control, Editor>::StyleReplace(const QString &search, const QString &replacement)
{
    if (this->isReadOnly() || search.isEmpty())
        return;
    const int at = CurrentText().indexOf(search, 0, Qt::CaseInsensitive);
    if (at < 0)
        return;
    TextEditing::Select(*this, at, search.size());
    TextEditing::Insert(*this, replacement);
}

template <class Control, class Editor>
void TextUndoControl<Control, Editor>::StyleReplaceAll(const QString &search, const QString &replacement)
{
    if (this->isReadOnly())
        return;
    for (const int at : TextUndoHistory::ReplaceAllPositions(CurrentText(), search, replacement)) {
        TextEditing::Select(*this, at, search.size());
        TextEditing::Insert(*this, replacement);
    }
}

template <class Control, class Editor>
void TextUndoControl<Control, Editor>::ShowPopup()
{
    using namespace TextEditing;
    const bool readOnly = this->isReadOnly();
    const bool hasSelection = HasSelection(*this);
    const bool password = IsPassword();

    QMenu menu(this);
    auto add = [](QMenu &into, const QString &caption, bool enabled) {
        into.addAction(caption)->setEnabled(enabled);
    };
    if (OffersUndoInPopup()) {
        add(menu, kUndo, CanUndo());
        menu.addSeparator();
    }
    add(menu, kCut, !readOnly && hasSelection && !password);
    add(menu, kCopy, hasSelection && !password);
    add(menu, kPaste, !readOnly && ClipboardHoldsText());
    add(menu, kDelete, !readOnly && hasSelection);
    menu.addSeparator();
    add(menu, kSelectAll, SelectAllEnabled());
    menu.addSeparator();
    QMenu *speech = menu.addMenu(kSpeech);
    speech->setEnabled(SpeechAvailable());
    add(*speech, kStartSpeaking, SpeechAvailable() && !CurrentText().isEmpty() && !password);
    add(*speech, kStopSpeaking, SpeechAvailable());

    const QString choice = PopUpMenu(menu);
    if (!choice.isEmpty())
        CarryOutMenuChoice(choice);
}

template <class Control, class Editor>
QString TextUndoControl<Control, Editor>::PopUpMenu(QMenu &menu)
{
    QAction *chosen = menu.exec(QCursor::pos());
    return chosen ? chosen->text() : QString();
}

template <class Control, class Editor>
void TextUndoControl<Control, Editor>::CarryOutMenuChoice(const QString &choice)
{
    using namespace TextEditing;
    const bool readOnly = this->isReadOnly();
    const bool password = IsPassword();
    if (choice == kUndo) {
        if (OffersUndoInPopup())
            UndoAction();
    } else if (choice == kCut) {
        CutSelection();
    } else if (choice == kCopy) {
        if (!password)
            QApplication::clipboard()->setText(SelectedText(*this));
    } else if (choice == kPaste) {
        if (!readOnly)
            Insert(*this, QApplication::clipboard()->text());
    } else if (choice == kDelete) {
        if (!readOnly)
            Insert(*this, QString());
    } else if (choice == kSelectAll) {
        this->selectAll();
    } else if (choice == kStartSpeaking) {
        if (!password)
            Speak(HasSelection(*this) ? SelectedText(*this) : CurrentText());
    } else if (choice == kStopSpeaking) {
        Speak(QStringLiteral(" "));
    }
}

template <class Control, class Editor>
void TextUndoControl<Control, Editor>::showEvent(QShowEvent *event)
{
    Editor::showEvent(event);
    if (mOpened)
        return;
    mOpened = true;
    // The text the window placed before opening is the starting point, not an edit to record.
    myUndoTimer->stop();
    mHistory.SetLastReported(IsPassword() ? QString() : CurrentText());
    ResetHistory();
    emit self().Open();
}

template <class Control, class Editor>
void TextUndoControl<Control, Editor>::keyPressEvent(QKeyEvent *event)
{
    // The control's own history serves Undo and Redo, never the editor's built-in one.
    if (event->matches(QKeySequence::Undo)) {
        UndoAction();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        RedoAction();
        return;
    }
    const bool lineEnd = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (lineEnd && HandleLineEndKey(event))
        return;
    if (KeyDown && KeyDown(event->text()))
        return;
    Editor::keyPressEvent(event);
}

template <class Control, class Editor>
void TextUndoControl<Control, Editor>::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton && MouseDown
        && MouseDown(event->position().toPoint().x(), event->position().toPoint().y()))
        return;
    Editor::mousePressEvent(event);
}

template <class Control, class Editor>
void TextUndoControl<Control, Editor>::contextMenuEvent(QContextMenuEvent *)
{
    ShowPopup();
}

template <class Control, class Editor>
void TextUndoControl<Control, Editor>::focusInEvent(QFocusEvent *event)
{
    Editor::focusInEvent(event);
    // The control's own contextual menu takes the focus only while it is open.
    if (event->reason() == Qt::PopupFocusReason && HasFocus)
        return;
    HasFocus = true;
    emit self().GotFocus();
}

template <class Control, class Editor>
void TextUndoControl<Control, Editor>::focusOutEvent(QFocusEvent *event)
{
    Editor::focusOutEvent(event);
    // A contextual menu keeps the selection it acts on.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    HasFocus = false;
    TextEditing::ClearSelection(*this);
    emit self().LostFocus();
}
