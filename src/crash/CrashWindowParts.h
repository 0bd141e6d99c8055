#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;
class WindowMenuWindow;

// What the crash, after-crash and About windows are made of: the desktop's font at the pixel
// sizes their rectangles were drawn for, labels that show their text as plain text, and the
// movable modal dialog of the two crash windows.
namespace CrashWindowParts {

constexpr int kSystemFontPixels = 13;
constexpr int kSmallSystemFontPixels = 11;

constexpr int kSmallestFontPixels = 9;

QFont WindowFont(int pixelSize, bool bold);

// The font, made smaller where needed (not below kSmallestFontPixels) so that the text, wrapped
// at the box's width, fits its height: the desktop's font may be wider than the one the box was
// drawn for.
QFont FittingFont(const QFont &font, const QString &text, const QSize &box);

// A wrapping, top-aligned label in the window font, fitted to its frame; its text is never read
// as markup.
QLabel *MakeLabel(QWidget *parent, const QString &text, const QRect &frame, int pixelSize, bool bold);

// Makes the window a movable modal dialog of that fixed content size, without close, minimise
// and zoom buttons, and gives it its content widget, which it answers.
QWidget *MakeModalDialog(WindowMenuWindow *window, const QString &title, const QSize &size);

} // namespace CrashWindowParts
