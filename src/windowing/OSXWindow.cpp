/*
 * Maps window attributes onto Qt's window flags, opacity and update switch, and keeps assigned
 * values for reading back. Operations that run through set LastErrorCode to 0, and GetWindowParent
 * alone can set a failure status. Sheets and drawers are recognised by the frame kind WindowList
 * gives for the window.
 */
#include "windowing/OSXWindow.h"

#include "windowing/WindowList.h"

OSXWindow::OSXWindow(QWidget *parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
}

void OSXWindow::setFlag(Qt::WindowType flag, bool on)
{
    // Changing window flags hides a shown window; it comes back at once.
    const bool visible = isVisible();
    setWindowFlag(flag, on);
    if (visible)
        show();
    LastErrorCode = 0;
}

void OSXWindow::setTransparency(float alpha)
{
    // Qt limits the opacity to 0.0 (invisible) to 1.0 (opaque), while the member keeps the number
    // as given: 1.5 shows as 1.0 and reads back as 1.5.
    setWindowOpacity(alpha);
    LastErrorCode = 0;
    mTransparency = alpha;
}

void OSXWindow::setHideTitleBar(bool hide)
{
    // The member holds the hide value itself, which HideTitleBar returns.
    mHasTitleBar = hide;
    setFlag(Qt::FramelessWindowHint, hide);
}

void OSXWindow::setIsMetalWindow(bool metal)
{
    // No metal look here: the value is kept for those who ask.
    mIsMetalWindow = metal;
    LastErrorCode = 0;
}

void OSXWindow::setIsUnified(bool unified)
{
    misUnified = unified;
    setUnifiedTitleAndToolBarOnMac(unified);
    LastErrorCode = 0;
}

void OSXWindow::setHasShadow(bool shadow)
{
    mHasShadow = shadow;
    setFlag(Qt::NoDropShadowWindowHint, !shadow);
}

void OSXWindow::setIncludeInWindowMenu(bool include)
{
    // Desktops list every ordinary window themselves; the value is kept for those who ask.
    mIncludeInWindowMenu = include;
    LastErrorCode = 0;
}

void OSXWindow::setAlternateTitle(const QString &text)
{
    setWindowIconText(text);
    LastErrorCode = 0;
}

QWidget *OSXWindow::GetWindowParent()
{
    const int frame = WindowList::Frame(this);
    if (frame != WindowList::kSheetFrame && frame != WindowList::kDrawerFrame)
        return nullptr;
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    // Only a sheet updates the status. A sheet whose owner exists but is hidden gets nullptr with
    // status 0.
    if (frame == WindowList::kSheetFrame)
        LastErrorCode = owner ? 0 : -5600; // errWindowNotFound
    return owner && owner->isVisible() ? owner : nullptr;
}

void OSXWindow::ShowDrawer(QWidget *drawer, int edge)
{
    if (!drawer)
        return;
    const QRect frame = frameGeometry();
    const QSize size = drawer->frameGeometry().size();
    QPoint at;
    switch (edge) {
    case FacingTop:
        at = QPoint(frame.left(), frame.top() - size.height());
        break;
    case FacingLeft:
        at = QPoint(frame.left() - size.width(), frame.top());
        break;
    case FacingBottom:
        at = QPoint(frame.left(), frame.bottom() + 1);
        break;
    // Covers FacingDefault, FacingRight and unknown values. QRect::right() is left + width - 1,
    // hence the + 1: a frame at 100, 300 wide, ends at 399 and the drawer starts at 400.
    default:
        at = QPoint(frame.right() + 1, frame.top());
        break;
    }
    if (WindowList::CanPlaceWindows())
        drawer->move(at);
    drawer->show();
    LastErrorCode = 0;
}

void OSXWindow::DisableScreenUpdates()
{
    // Not counted: one EnableScreenUpdates ends any number of these calls.
    setUpdatesEnabled(false);
    LastErrorCode = 0;
}

void OSXWindow::EnableScreenUpdates()
{
    setUpdatesEnabled(true);
    LastErrorCode = 0;
}

void OSXWindow::InvalidateShadow()
{
    update();
    LastErrorCode = 0;
}

void OSXWindow::ReshapeCustomWindow()
{
    update();
    LastErrorCode = 0;
}
