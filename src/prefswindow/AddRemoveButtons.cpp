#include "prefswindow/AddRemoveButtons.h"

#include "app/Resources.h"

#include <QMouseEvent>
#include <QPainter>

AddRemoveButtons::AddRemoveButtons(QWidget *parent) : QWidget(parent)
{
    // The pictures decide the size; a layout that asks for another one is overridden.
    setFixedSize(kWidth, kHeight);
    // The pair reacts to the mouse only: no key, no focus, no hovering, no drop.
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(false);
}

void AddRemoveButtons::SetAddEnabled(bool enabled)
{
    mAddEnabled = enabled;
    update();
}

void AddRemoveButtons::SetRemoveEnabled(bool enabled)
{
    mRemoveEnabled = enabled;
    update();
}

void AddRemoveButtons::PushAdd()
{
    emit Add();
}

void AddRemoveButtons::PushRemove()
{
    emit Remove();
}

AddRemoveButtons::Half AddRemoveButtons::HalfAt(int x) const
{
    if (x >= kAddLeft && x <= kAddRight && mAddEnabled)
        return AddHalf;
    if (x >= kRemoveLeft && x < width() && mRemoveEnabled)
        return RemoveHalf;
    return None;
}

void AddRemoveButtons::Update(QPainter &g) const
{
    const bool enabled = isEnabled();
    if (mButton != AddHalf)
        g.drawImage(0, 0, mAddEnabled && enabled ? Resources::PicAdd() : Resources::PicAddDisabled());
    if (mButton != RemoveHalf)
        g.drawImage(kRemoveLeft, 0, mRemoveEnabled && enabled ? Resources::PicRemove() : Resources::PicRemoveDisabled());
    if (mButton == AddHalf)
        g.drawImage(0, 0, Resources::PicAddPressed());
    if (mButton == RemoveHalf)
        g.drawImage(kRemoveLeft, 0, Resources::PicRemovePressed());
}

void AddRemoveButtons::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (mOpened)
        return;
    mOpened = true;
    emit Open();
}

void AddRemoveButtons::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    Update(g);
}

void AddRemoveButtons::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint();
    // The press takes the half under it whatever its height; the release decides on both.
    mButton = HalfAt(at.x());
    update();
    emit MouseDown(at.x(), at.y(), mButton);
    event->accept();
}

void AddRemoveButtons::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    mButton = WithinHeight(at.y()) ? HalfAt(at.x()) : None;
    update();
}

void AddRemoveButtons::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    // The half under the pointer at the release decides, whichever half was pressed.
    const Half half = WithinHeight(at.y()) ? HalfAt(at.x()) : None;
    mButton = None;
    update();
    if (half == AddHalf)
        emit Add();
    else if (half == RemoveHalf)
        emit Remove();
}
