#include "controls/ActionButton.h"

#include "app/Resources.h"
#include "controls/ControlMath.h"
#include "platform/RuntimeException.h"

#include <QPainter>

namespace {

const QColor kBorder(0xCA, 0xCA, 0xCA);
constexpr int kImagePadding = 10;

// The bar's height is the normal background's, also for the down face.
QImage buttonFace(const QImage &background, const QImage &image, int width, int height)
{
    QImage face(width, height, QImage::Format_ARGB32);
    face.fill(Qt::transparent);
    QPainter g(&face);
    // A background narrower than a pixel would never advance the tiling.
    const int tile = qMax(1, background.width());
    for (int x = 0; x <= width; x += tile)
        g.drawImage(x, 0, background);
    if (!image.isNull())
        g.drawImage(ControlMath::ToInteger((width - image.width()) / 2.0),
                    ControlMath::ToInteger((height - image.height()) / 2.0), image);
    g.setPen(kBorder);
    g.drawLine(width - 1, 0, width - 1, height);
    g.drawLine(0, 0, 0, height);
    return face;
}

} // namespace

void ActionButton::SetPicture(const QImage &normal, const QImage &down, const QImage &over)
{
    if (normal.isNull())
        throw NilObjectException(QStringLiteral("ActionButton.SetPicture: no normal picture for ") + Identifier);
    pPictureNormal = normal;
    pPictureDown = down;
    pPictureOver = over;
    pWidth = normal.width();
}

void ActionButton::CreateStandardButtonWithImage(const QImage &image, int width)
{
    CreateStandardButtonWithImage(image, width, Resources::ActionBarPic(), Resources::actionbardown());
}

void ActionButton::CreateStandardButtonWithImage(const QImage &image, int width, const QImage &background,
                                                 const QImage &downBackground)
{
    if ((image.isNull() && width <= 0) || background.isNull() || downBackground.isNull())
        throw NilObjectException(QStringLiteral("ActionButton.CreateStandardButtonWithImage: a picture is missing for ")
                                 + Identifier);
    pWidth = width > 0 ? width : image.width() + kImagePadding;
    pPictureNormal = buttonFace(background, image, pWidth, background.height());
    pPictureDown = buttonFace(downBackground, image, pWidth, background.height());
}
