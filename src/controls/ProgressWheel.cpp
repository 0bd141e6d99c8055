/*
 * Draws a wheel whose whole state is one counter: the timer advances it and requests a repaint,
 * and paintEvent derives each spoke's opacity from it. Showing and hiding start and stop the timer
 * without resetting the counter, so a wheel shown again goes on from its last step.
 */
#include "controls/ProgressWheel.h"

#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

ProgressWheel::ProgressWheel(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    mTimer.setInterval(kStepMs);
    connect(&mTimer, &QTimer::timeout, this, [this] {
        mStep = (mStep + 1) % kSpokes;
        update();
    });
}

void ProgressWheel::SetSpokeColour(const QColor &colour)
{
    mSpokeColour = colour;
    update();
}

void ProgressWheel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    mTimer.start();
}

void ProgressWheel::hideEvent(QHideEvent *event)
{
    // A hidden wheel costs nothing: the timer runs only while it can be seen.
    mTimer.stop();
    QWidget::hideEvent(event);
}

void ProgressWheel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    QPen pen(mSpokeColour.isValid() ? mSpokeColour : palette().color(QPalette::WindowText));
    // A 32-pixel wheel gets a pen of 4; below 12 pixels the minimum of 1.5 applies.
    pen.setWidthF(std::max(1.5, side / 8));
    pen.setCapStyle(Qt::RoundCap);
    QColor colour = pen.color();
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke of the current step is the darkest; those behind it fade out.
        const int behind = (mStep - i + kSpokes) % kSpokes;
        // At step 2, spoke 2 is 0 behind and opaque, while spoke 3 is 11 behind and has alpha
        // 0.25.
        colour.setAlphaF(1.0 - 0.75 * behind / (kSpokes - 1));
        pen.setColor(colour);
        painter.setPen(pen);
        // The quarter turn subtracted puts spoke 0 at the top; as y grows downwards, the spokes
        // run clockwise and spoke 3 points right.
        const double angle = 2 * M_PI * i / kSpokes - M_PI / 2;
        const double inner = side * 0.22;
        const double outer = side * 0.44;
        painter.drawLine(QPointF(std::cos(angle) * inner, std::sin(angle) * inner),
                         QPointF(std::cos(angle) * outer, std::sin(angle) * outer));
    }
}
