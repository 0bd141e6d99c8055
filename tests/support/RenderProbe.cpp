/*
 * Renders widgets to images and examines their pixels. Callers give and receive logical
 * coordinates, and the helpers scale by the image's own device pixel ratio, so the same check
 * works on screens of different density.
 */
#include "RenderProbe.h"

#include <QDir>
#include <QGuiApplication>
#include <QPalette>
#include <QPixmap>

#include <climits>
#include <cmath>

namespace RenderProbe {

int Ratio()
{
    return qRound(qApp->devicePixelRatio());
}

QImage Render(QWidget &widget, const QString &name)
{
    const QImage render = widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QString folder = qEnvironmentVariable("SITEMARQ_KEEP_RENDERS");
    if (!folder.isEmpty() && !name.isEmpty() && QDir().mkpath(folder))
        render.save(QDir(folder).filePath(QStringLiteral("%1@%2x.png").arg(name).arg(Ratio())));
    return render;
}

void FillBackground(QWidget &window, const QColor &colour)
{
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, colour);
    window.setPalette(palette);
}

// At a ratio of 2, the point (10, 5) reads device pixel (20, 10). The point must lie inside the
// image.
QRgb At(const QImage &render, int x, int y)
{
    const qreal ratio = render.devicePixelRatio();
    return render.pixel(int(x * ratio), int(y * ratio));
}

// An empty area means the whole image, and a larger one is clipped to it. At a ratio of 2, matches
// in device columns 20 to 31 give logical columns 10 to 15, both included.
QRect Bounds(const QImage &render, const std::function<bool(QRgb)> &match, const QRect &area)
{
    const qreal ratio = render.devicePixelRatio();
    const QRect logical = QRect(QPoint(0, 0), render.deviceIndependentSize().toSize());
    const QRect within = area.isEmpty() ? logical : area.intersected(logical);
    const QRect device(int(within.left() * ratio), int(within.top() * ratio), int(within.width() * ratio),
                       int(within.height() * ratio));
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x) {
            if (!match(render.pixel(x, y)))
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    // right starts at -1 and a match raises it to 0 or more, so a negative value means nothing
    // matched.
    if (right < 0)
        return {};
    return QRect(QPoint(int(left / ratio), int(top / ratio)), QPoint(int(right / ratio), int(bottom / ratio)));
}

bool Darker(QRgb colour, int level)
{
    return qRed(colour) < level && qGreen(colour) < level && qBlue(colour) < level;
}

// One channel beyond the tolerance is enough: with a tolerance of 10, a gap of 10 still counts as
// equal and 11 does not. Alpha is not compared.
bool Differs(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) > tolerance || std::abs(qGreen(a) - qGreen(b)) > tolerance
        || std::abs(qBlue(a) - qBlue(b)) > tolerance;
}

} // namespace RenderProbe
