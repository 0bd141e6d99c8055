#include "controls/SliderExtensions.h"

SliderExtensions::SliderExtensions(QWidget *parent) : QSlider(Qt::Horizontal, parent)
{
    connect(this, &QSlider::valueChanged, this, [this](int now) {
        emit ValueChanged();
        prevValue = now;
    });
}

void SliderExtensions::showEvent(QShowEvent *event)
{
    QSlider::showEvent(event);
    if (mOpened)
        return;
    mOpened = true;
    // The first change is measured from the bottom of the range, not from the starting value.
    prevValue = minimum();
}
