/*
 * Stores or builds the pictures a button shows and takes its width from them. The shorter building
 * call only supplies the bar's backgrounds; the longer one checks its inputs before it changes a
 * member, so an exception leaves the button as it was. It then has buttonFace draw the same image
 * over each background. Building replaces the normal and down pictures only, so an over picture
 * set earlier stays.
 */
#include "controls/ActionButton.h"

#include "app/PixelLines.h"
#include "app/Resources.h"
#include "controls/ControlMath.h"
#include "platform/RuntimeException.h"

#include <QPainter>

namespace {

const QColor kBorder(0xCA, 0xCA, 0xCA);
constexpr int kImagePadding = 10;

// The bar's height is the normal background's, also for the down face. Sizes are logical; the
// face is made at the background's ratio, so a 2x background gives a 2x face.
QImage buttonFace(const QImage &background, const QImage &image, int width, int height)
{
    const qreal ratio = background.devicePixelRatio();
    // The pixel size is scaled here, and the ratio is set before the painter opens, so all drawing
    // below is in logical units: 30 x 20 on a 2x background gives 60 x 40 pixels.
    QImage face(qRound(width * ratio), qRound(height * ratio), QImage::Format_ARGB32);
    face.setDevicePixelRatio(ratio);
    face.fill(Qt::transparent);
    QPainter g(&face);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    // A background narrower than a pixel would never advance the tiling.
    const int tile = qMax(1, Resources::LogicalSize(background).width());
    // The last tile may run past the right edge, where the image cuts it off: width 25 with tiles
    // of 10 draws at 0, 10 and 20.
    for (int x = 0; x <= width; x += tile)
        g.drawImage(x, 0, background);
    if (!image.isNull()) {
        const QSize own = Resources::LogicalSize(image);
        // An image wider than the face gets a negative offset and loses the same amount on both
        // sides: 40 in 30 starts at -5.
        g.drawImage(ControlMath::ToInteger((width - own.width()) / 2.0),
                    ControlMath::ToInteger((height - own.height()) / 2.0), image);
    }
    PixelLines::Line(g, width - 1, 0, width - 1, height, kBorder);
    PixelLines::Line(g, 0, 0, 0, height, kBorder);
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
    pWidth = Resources::LogicalSize(normal).width();
}

void ActionButton::CreateStandardButtonWithImage(const QImage &image, int width)
{
    CreateStandardButtonWithImage(image, width, Resources::ActionBarPic(), Resources::actionbardown());
}

void ActionButton::CreateStandardButtonWithImage(const QImage &image, int width, const QImage &background,
                                                 const QImage &downBackground)
{
    // A null image is accepted when a width is given; the faces then show only background and
    // borders.
    if ((image.isNull() && width <= 0) || background.isNull() || downBackground.isNull())
        throw NilObjectException(QStringLiteral("ActionButton.CreateStandardButtonWithImage: a picture is missing for ")
                                 + Identifier);
    pWidth = width > 0 ? width : Resources::LogicalSize(image).width() + kImagePadding;
    const int height = Resources::LogicalSize(background).height();
    pPictureNormal = buttonFace(background, image, pWidth, height);
    pPictureDown = buttonFace(downBackground, image, pWidth, height);
}
