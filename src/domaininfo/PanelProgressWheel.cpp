/*
 * Makes the busy wheel clickable and announces its first showing once, through Open.
 */
#include "domaininfo/PanelProgressWheel.h"

#include <QMouseEvent>
#include <QShowEvent>

PanelProgressWheel::PanelProgressWheel(QWidget *parent)
    : ProgressWheel(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    setCursor(Qt::PointingHandCursor);
    SetSpokeColour(Qt::white);
}

void PanelProgressWheel::showEvent(QShowEvent *event)
{
    ProgressWheel::showEvent(event);
    if (!mOpened && !event->spontaneous()) {
        mOpened = true;
        emit Open();
    }
}

void PanelProgressWheel::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that was pressed, so a drag off the wheel must be ruled
    // out here.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}
