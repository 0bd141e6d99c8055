#include "app/MenuRouter.h"

#include "app/MenuBar.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTextEdit>
#include <QTimer>

namespace {

// How often a quit held back by a modal window is tried again.
constexpr int kQuitRetryMs = 20;

void ForEachItem(MenuItem *menu, const std::function<void(MenuItem *)> &visit)
{
    QList<QPointer<MenuItem>> items;
    for (int i = 0; i < menu->Count(); ++i)
        items << menu->Item(i);
    for (const QPointer<MenuItem> &item : items) {
        if (!item)
            continue;
        visit(item);
        if (item)
            ForEachItem(item, visit);
    }
}

// The text controls' own editing commands, as the toolkit gives them to every text control.
template<typename Edit>
bool EditText(Edit *edit, const QString &name, bool readOnly)
{
    const auto is = [&](const char *command) { return name.compare(QLatin1String(command), Qt::CaseInsensitive) == 0; };
    if (is("EditCopy"))
        edit->copy();
    else if (is("EditSelectAll"))
        edit->selectAll();
    else if (readOnly)
        return false;
    else if (is("EditCut"))
        edit->cut();
    else if (is("EditPaste"))
        edit->paste();
    else if (is("EditUndo"))
        edit->undo();
    else if (is("EditRedo"))
        edit->redo();
    else
        return false;
    return true;
}

bool FrameworkTextCommand(QWidget *focus, const QString &name)
{
    const bool clear = name.compare(QLatin1String("EditClear"), Qt::CaseInsensitive) == 0;
    if (auto *line = qobject_cast<QLineEdit *>(focus)) {
        if (clear && !line->isReadOnly()) {
            // Delete removes the selection only; without one there is nothing to delete.
            if (line->hasSelectedText())
                line->del();
            return true;
        }
        return EditText(line, name, line->isReadOnly());
    }
    auto removeSelection = [](auto *edit) {
        QTextCursor cursor = edit->textCursor();
        cursor.removeSelectedText();
        edit->setTextCursor(cursor);
        return true;
    };
    if (auto *text = qobject_cast<QTextEdit *>(focus))
        return clear && !text->isReadOnly() ? removeSelection(text) : EditText(text, name, text->isReadOnly());
    if (auto *plain = qobject_cast<QPlainTextEdit *>(focus))
        return clear && !plain->isReadOnly() ? removeSelection(plain) : EditText(plain, name, plain->isReadOnly());
    return false;
}

// The text-editing commands: only the focused control can serve them, so each is enabled only
// where that control can act now.
const char *const kEditCommands[] = {"EditUndo",  "EditRedo",  "EditCut",      "EditCopy",
                                     "EditPaste", "EditClear", "EditSelectAll"};

bool ClipboardHoldsText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

// What the toolkit's own text control `focus` can do now, for each command above.
QSet<QString> FrameworkTextEnabled(QWidget *focus)
{
    QSet<QString> on;
    const auto add = [&on](const char *command, bool enabled) {
        if (enabled)
            on.insert(QLatin1String(command));
    };
    const auto addFor = [&](bool readOnly, bool selection, bool undo, bool redo, bool canPaste, bool empty) {
        add("EditCopy", selection);
        add("EditSelectAll", !empty);
        add("EditCut", selection && !readOnly);
        add("EditClear", selection && !readOnly);
        add("EditPaste", canPaste && !readOnly);
        add("EditUndo", undo && !readOnly);
        add("EditRedo", redo && !readOnly);
    };
    if (auto *line = qobject_cast<QLineEdit *>(focus)) {
        // A password is never copied out of its field.
        const bool shown = line->echoMode() == QLineEdit::Normal;
        addFor(line->isReadOnly(), line->hasSelectedText() && shown, line->isUndoAvailable(), line->isRedoAvailable(),
               ClipboardHoldsText(), line->text().isEmpty());
    } else if (auto *text = qobject_cast<QTextEdit *>(focus)) {
        addFor(text->isReadOnly(), text->textCursor().hasSelection(), text->document()->isUndoAvailable(),
               text->document()->isRedoAvailable(), text->canPaste(), text->document()->isEmpty());
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(focus)) {
        addFor(plain->isReadOnly(), plain->textCursor().hasSelection(), plain->document()->isUndoAvailable(),
               plain->document()->isRedoAvailable(), plain->canPaste(), plain->document()->isEmpty());
    }
    return on;
}

bool IsEditCommand(const QString &name)
{
    for (const char *command : kEditCommands) {
        if (name.compare(QLatin1String(command), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The toolkit's controls that edit text with keys of their own. A spin box and an editable combo
// box hand their keys straight to the line edit inside, past every event filter, so they count
// themselves.
bool IsTextControl(const QObject *object)
{
    if (qobject_cast<const QLineEdit *>(object) || qobject_cast<const QTextEdit *>(object)
        || qobject_cast<const QPlainTextEdit *>(object) || qobject_cast<const QAbstractSpinBox *>(object))
        return true;
    const auto *combo = qobject_cast<const QComboBox *>(object);
    return combo && combo->isEditable();
}

bool IsModifierKey(int key)
{
    return key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta
           || key == Qt::Key_AltGr || key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

// The shortcuts a key may stand for: as pressed, without the keypad's mark, and without the Shift
// that made a symbol ("Ctrl+?" is pressed as Ctrl+Shift+/ on most keyboards).
QList<QKeySequence> SequencesOf(const QKeyEvent &key)
{
    const auto pressed = Qt::Key(key.key());
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    QList<QKeySequence> sequences{QKeySequence(QKeyCombination(modifiers, pressed))};
    const Qt::KeyboardModifiers plain = modifiers & ~Qt::KeypadModifier;
    if (plain != modifiers)
        sequences << QKeySequence(QKeyCombination(plain, pressed));
    const bool letter = pressed >= Qt::Key_A && pressed <= Qt::Key_Z;
    if ((plain & Qt::ShiftModifier) && !letter)
        sequences << QKeySequence(QKeyCombination(plain & ~Qt::ShiftModifier, pressed));
    return sequences;
}

} // namespace

MenuRouter &MenuRouter::instance()
{
    static MenuRouter router;
    return router;
}

void MenuRouter::SetMenuBar(MenuBar *bar)
{
    // Only the bar's additions: its other connections keep the record of routed items right.
    if (mMenuBar)
        disconnect(mMenuBar, &MenuItem::ItemAdded, this, nullptr);
    mMenuBar = bar;
    if (!bar)
        return;
    route(bar);
    ForEachItem(bar, [this](MenuItem *item) { route(item); });
    connect(bar, &MenuItem::ItemAdded, this, [this](MenuItem *item) {
        route(item);
        ForEachItem(item, [this](MenuItem *below) { route(below); });
    });
    if (!mFilterInstalled && qApp) {
        qApp->installEventFilter(this);
        mFilterInstalled = true;
    }
}

void MenuRouter::route(MenuItem *item)
{
    // Every window's shortcut reaches the one menu bar, as on a desktop with one global menu.
    item->setShortcutContext(Qt::ApplicationShortcut);
    if (!mRouted.contains(item)) {
        mRouted.insert(item);
        connect(item, &QAction::triggered, this, [this, item] { Dispatch(item); });
        connect(item, &QObject::destroyed, this, [this, item] { mRouted.remove(item); });
    }
    if (QMenu *menu = item->Submenu())
        connect(menu, &QMenu::aboutToShow, this, &MenuRouter::UpdateMenus, Qt::UniqueConnection);
}

QWidget *MenuRouter::FrontWindow() const
{
    QWidget *active = QApplication::activeWindow();
    return active || !mFrontWindowProvider ? active : mFrontWindowProvider();
}

QWidget *MenuRouter::WindowBehindPanel() const
{
    QWidget *main = mMainWindowProvider ? mMainWindowProvider() : nullptr;
    return main != FrontWindow() ? main : nullptr;
}

MenuHandler *MenuRouter::FocusedControl() const
{
    QWidget *window = FrontWindow();
    for (QWidget *widget = QApplication::focusWidget(); widget && widget != window; widget = widget->parentWidget()) {
        if (auto *handler = dynamic_cast<MenuHandler *>(widget))
            return handler;
        if (widget->isWindow())
            break;
    }
    return nullptr;
}

void MenuRouter::UpdateMenus()
{
    if (!mMenuBar)
        return;
    ForEachItem(mMenuBar, [](MenuItem *item) { item->setEnabled(item->AutoEnable); });
    ForEachItem(mMenuBar, [](MenuItem *item) { item->EnableMenu(); });
    // The handlers below enable what their own controls can do beyond the toolkit's text controls.
    const QSet<QString> textCommands = FrameworkTextEnabled(QApplication::focusWidget());
    for (const char *command : kEditCommands) {
        if (MenuItem *item = mMenuBar->FindItem(QLatin1String(command)))
            item->setEnabled(textCommands.contains(QLatin1String(command)));
    }
    mApplication.enableMenuItems();
    if (mApplicationHandler)
        mApplicationHandler->enableMenuItems();
    if (auto *behind = dynamic_cast<MenuHandler *>(WindowBehindPanel()))
        behind->enableMenuItems();
    if (auto *window = dynamic_cast<MenuHandler *>(FrontWindow()))
        window->enableMenuItems();
    if (MenuHandler *control = FocusedControl())
        control->enableMenuItems();
}

bool MenuRouter::Dispatch(MenuItem *item)
{
    const QPointer<MenuItem> guard(item);
    if (item->Action())
        return true;
    if (!guard)
        return false;
    const QString name = item->Name();
    const int index = item->Index;
    const auto offer = [&](MenuHandler *handler) {
        return handler && (index >= 0 ? handler->handleMenuElement(name, index) : handler->handleMenu(name));
    };
    if (offer(FocusedControl()))
        return true;
    if (QWidget *focus = QApplication::focusWidget(); focus && FrameworkTextCommand(focus, name))
        return true;
    if (offer(dynamic_cast<MenuHandler *>(FrontWindow())))
        return true;
    if (offer(dynamic_cast<MenuHandler *>(WindowBehindPanel())))
        return true;
    if (offer(&mApplication) || offer(mApplicationHandler))
        return true;
    if (name.compare(QLatin1String("FileQuit"), Qt::CaseInsensitive) == 0) {
        Quit();
        return true;
    }
    return false;
}

void MenuRouter::Quit()
{
    // A second request (a signal during the quit) waits for the first.
    if (mQuitting)
        return;
    mQuitting = true;
    const auto done = qScopeGuard([this] { mQuitting = false; });
    // Each window may refuse to close; the application ends only when every window has gone.
    // A modal window that refuses is ending the work it watches (a load being stopped): the quit
    // waits for that work, then closes the rest, so that it is not lost.
    QApplication::closeAllWindows();
    if (QApplication::activeModalWidget()) {
        if (!mQuitWaiting) {
            mQuitWaiting = true;
            QTimer::singleShot(kQuitRetryMs, this, [this] {
                mQuitWaiting = false;
                Quit();
            });
        }
        return;
    }
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && !qobject_cast<QMenu *>(widget))
            return;
    }
    QCoreApplication::quit();
}

MenuItem *MenuRouter::itemForKey(const QKeyEvent &key) const
{
    if (!mMenuBar || key.key() == 0 || key.key() == Qt::Key_unknown || IsModifierKey(key.key()))
        return nullptr;
    const QList<QKeySequence> pressed = SequencesOf(key);
    MenuItem *found = nullptr;
    ForEachItem(mMenuBar.data(), [&](MenuItem *item) {
        if (!item->isVisible() || (found && found->isEnabled()))
            return;
        for (const QKeySequence &shortcut : item->shortcuts()) {
            if (pressed.contains(shortcut))
                found = item;
        }
    });
    return found;
}

bool MenuRouter::filterTextControlKey(QObject *watched, QKeyEvent *key)
{
    if (!IsTextControl(watched))
        return false;
    const MenuItem *item = itemForKey(*key);
    // The Edit menu's text commands are the control's own keys: it serves them either way.
    if (!item || IsEditCommand(item->Name()))
        return false;
    if (key->type() == QEvent::ShortcutOverride) {
        // Not taken by the control, the key goes on to the menu's shortcut.
        key->ignore();
        return true;
    }
    // A press that reaches the control is a menu key whose command cannot run now (disabled, or
    // behind a modal window); it changes nothing in the text either.
    return true;
}

bool MenuRouter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) || !mMenuBar)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (type == QEvent::ShortcutOverride) {
        // The override travels up from the focus object through its parents; one pass is enough.
        const bool atFocus = watched == QGuiApplication::focusObject() || watched->isWindowType();
        const bool commandKey = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        const bool functionKey = key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35;
        if (atFocus && (commandKey || functionKey))
            UpdateMenus();
    }
    return filterTextControlKey(watched, key) || QObject::eventFilter(watched, event);
}
