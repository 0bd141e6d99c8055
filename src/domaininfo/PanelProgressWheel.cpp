#include "domaininfo/PanelProgressWheel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>

PanelProgressWheel::PanelProgressWheel(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    mTimer.setInterval(kStepMs);
    connect(&mTimer, &QTimer::timeout, this, [this] {
        mStep = (mStep + 1) % kSpokes;
        update();
    });
}

void PanelProgressWheel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!mOpened && !event->spontaneous()) {
        mOpened = true;
        emit Open();
    }
    mTimer.start();
}

void PanelProgressWheel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    mTimer.stop();
}

void PanelProgressWheel::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    g.translate(width() / 2.0, height() / 2.0);
    const double outer = qMin(width(), height()) / 2.0;
    QPen pen;
    pen.setWidthF(qMax(1.5, outer / 4.0));
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke at the step is brightest; the ones behind it fade.
        const int age = (mStep - i + kSpokes) % kSpokes;
        pen.setColor(QColor(255, 255, 255, 255 - age * 200 / kSpokes));
        g.setPen(pen);
        g.save();
        g.rotate(i * 360.0 / kSpokes);
        g.drawLine(QPointF(0, -outer * 0.45), QPointF(0, -outer * 0.9));
        g.restore();
    }
}

void PanelProgressWheel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}
