/*
 * Loads the icon when the widget is shown, turns the mask's grey level into alpha and paints the
 * result scaled to a fixed square; while no picture is found, each later show tries again.
 */
#include "controls/cAppIcon.h"

#include "app/Resources.h"

#include <QPainter>

cAppIcon::cAppIcon(QWidget *parent) : QWidget(parent) {}

QImage cAppIcon::ApplyMask(const QImage &picture, const QImage &mask)
{
    QImage masked = picture.convertToFormat(QImage::Format_ARGB32);
    if (mask.isNull())
        return masked;
    // Pixels beyond the mask's edges keep their own alpha; within it, grey 64 gives alpha 255 - 64
    // = 191.
    for (int y = 0; y < masked.height() && y < mask.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(masked.scanLine(y));
        for (int x = 0; x < masked.width() && x < mask.width(); ++x)
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), 255 - qGray(mask.pixel(x, y)));
    }
    return masked;
}

void cAppIcon::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!mIcon.isNull())
        return;
    const QImage icon = Resources::AppIcon();
    if (!icon.isNull())
        mIcon = ApplyMask(icon, Resources::AppIconMask());
}

void cAppIcon::paintEvent(QPaintEvent *)
{
    if (mIcon.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, kIconSize, kIconSize), mIcon, mIcon.rect());
}
