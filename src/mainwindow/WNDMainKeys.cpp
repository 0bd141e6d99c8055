// Keys that no control took, and clicks in the draggable bottom bar that must not move the window.

#include "mainwindow/WNDMain.h"

#include "controls/SuperSlider.h"
#include "mainwindow/MainWindowLayout.h"
#include "windowing/SearchFieldToolbarItem.h"

#include <QCoreApplication>
#include <QKeyEvent>

void WNDMain::keyPressEvent(QKeyEvent *event)
{
    KeyDown(event);
    AsyncDragWindow::keyPressEvent(event);
}

bool WNDMain::KeyDown(QKeyEvent *key)
{
    if (LSTLibrary()->HasFocus || Displayer()->HasFocus || SearchFieldToolbarItem1()->HasFocus)
        return false;
    // A modifier alone is no typing: the key it goes with decides.
    switch (key->key()) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        return false;
    default:
        break;
    }
    // Typing with the focus nowhere in particular goes to the domain viewer.
    Displayer()->setFocus(Qt::OtherFocusReason);
    QKeyEvent forwarded(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(Displayer(), &forwarded);
    return false;
}

bool WNDMain::PreventDrag(int x, int y)
{
    const QPoint at = centralWidget()->mapFrom(this, QPoint(x, y));
    return MainWindowLayout::OnZoomSlider(ZoomView()->geometry(), at.x(), at.y());
}
