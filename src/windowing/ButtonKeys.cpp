/*
 * Ties keys to a button through a window-wide shortcut that clicks it while it is visible and
 * enabled. The button must already be in its final window, since the shortcut is attached to the
 * window found at the call.
 */
#include "windowing/ButtonKeys.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

namespace ButtonKeys {

namespace {
QShortcut *bind(QPushButton *button, const QList<QKeySequence> &keys)
{
    auto *shortcut = new QShortcut(button->window());
    shortcut->setKeys(keys);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isVisible() && button->isEnabled())
            button->click();
    });
    return shortcut;
}
} // namespace

QShortcut *MakeDefault(QPushButton *button)
{
    button->setDefault(true);
    return bind(button, {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
}

QShortcut *MakeCancel(QPushButton *button)
{
    return bind(button, {QKeySequence(Qt::Key_Escape)});
}

} // namespace ButtonKeys
