#pragma once

#include <QRect>

class QWidget;

// The application's open windows from the front to the back, as the window commands see them.
// Qt gives no stacking order, so the order is kept here from the moment windows are shown and
// activated; windows shown before anything asked are placed behind the known ones.
namespace WindowList {

// The window frame codes the windows carry (WindowMenuWindow::setFrame), and their meanings.
enum FrameCode {
    kDocumentFrame = 0,
    kMovableModalFrame = 1,
    kModalDialogFrame = 2,
    kFloatingFrame = 3,
    kPlainBoxFrame = 4,
    kShadowedBoxFrame = 5,
    kRoundedFrame = 6,
    kGlobalFloatingFrame = 7,
    kSheetFrame = 8,
    kMetalFrame = 9,
    kDrawerFrame = 10,
    kModelessDialogFrame = 11,
};

// Starts following the windows; every other call here starts it as well.
void StartTracking();

int WindowCount();
// The window at that place, 0 being the front one; nullptr outside the list.
QWidget *Window(int index);
// The front window that is no floating panel, sheet or drawer: the one that takes the commands
// its panels leave. nullptr when there is none.
QWidget *FrontMainWindow();
// Shows the window (restoring it when minimised), raises it and makes it the front one.
void Show(QWidget *window);

// The window's frame code: the one given with setFrame, else read from its Qt window type.
int Frame(const QWidget *window);
// Floating, global floating, sheet and drawer windows stay out of the Window menu.
bool IsAuxiliaryFrame(int frame);
// Whether the window shows that title-bar button (Qt::WindowMinimizeButtonHint, ...).
bool HasTitleBarButton(const QWidget *window, int buttonHint);

// True once the window has been closed (or deleted) and not shown again since.
bool IsClosed(const QWidget *window);

// False where a window cannot place itself (Wayland): positions are then left alone.
bool CanPlaceWindows();
// Gives the window the content rectangle, leaving its position alone where it cannot be set.
void SetContentGeometry(QWidget *window, const QRect &content);

} // namespace WindowList
