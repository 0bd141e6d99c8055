#pragma once

class QPushButton;
class QShortcut;

// The keys of a window's default and cancel buttons, which Qt gives only to dialogs: Return and
// Enter press the default button, Escape the cancel button, wherever the focus is in the window.
namespace ButtonKeys {

// Binds Return and Enter of the button's window to the button and draws it as the default.
QShortcut *MakeDefault(QPushButton *button);
// Binds Escape of the button's window to the button.
QShortcut *MakeCancel(QPushButton *button);

} // namespace ButtonKeys
