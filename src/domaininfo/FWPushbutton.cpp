/*
 * Renders a capsule-shaped button face for each of three states and hands the images to the
 * picture button it derives from. Assigning a caption triggers the drawing: each state is painted
 * in colour, given its transparency by a separate grey mask, then stored through the base class
 * setters. Size, font and pixel ratio are read at that moment, so a later change to them needs
 * another SetCaption to be drawn in.
 */
#include "domaininfo/FWPushbutton.h"

#include "app/SystemFonts.h"
#include "app/StringFunctions.h"
#include "domaininfo/PanelPicture.h"
#include "viewer/mGraphics.h"

#include <QPainter>

namespace {

struct StateLook {
    QColor top;
    QColor bottom;
    QColor border;
    int maskGrey; // 0 opaque, 255 transparent
    int widthCut; // the caption's width limit is the width less this
};

StateLook lookOf(FWPushbutton::State state)
{
    switch (state) {
    case FWPushbutton::State::Normal:
        return {QColor(61, 61, 61), QColor(27, 27, 27), QColor(184, 187, 193), 17, 8};
    case FWPushbutton::State::Down:
        return {QColor(161, 163, 167), QColor(108, 110, 113), QColor(187, 188, 197), 0, 0};
    case FWPushbutton::State::Disabled:
        break;
    }
    // Disabled shares Down's colours but has mask grey 153, which leaves an alpha of 255 - 153 =
    // 102, or 40 percent.
    return {QColor(161, 163, 167), QColor(108, 110, 113), QColor(187, 188, 197), 153, 0};
}

} // namespace

FWPushbutton::FWPushbutton(QWidget *parent)
    : canvasbutton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    connect(this, &canvasbutton::Open, this, [this] { SetEnablePress(true); });
}

QImage FWPushbutton::DrawState(const QSize &size, const QString &caption, const QString &font, int fontSize,
                               State state, qreal ratio)
{
    const int w = size.width();
    const int h = size.height();
    if (w <= 0 || h <= 0)
        return {};
    const StateLook look = lookOf(state);
    QImage picture = PanelPicture::Blank(size, ratio, QImage::Format_RGB32);
    QImage mask = PanelPicture::Blank(size, ratio, QImage::Format_Grayscale8);
    if (picture.isNull() || mask.isNull())
        return {};
    const QRectF capsule(0, 0, w, h);
    const qreal radius = h / 2.0;
    {
        QPainter g(&picture);
        mGraphics::gradient(g, 0, h, look.top, look.bottom);
        QPen pen(look.border);
        pen.setWidth(2);
        g.setPen(pen);
        g.setBrush(Qt::NoBrush);
        g.setRenderHint(QPainter::Antialiasing);
        // The two-pixel pen straddles its path, so insetting by one pixel keeps the whole border
        // inside the picture.
        g.drawRoundedRect(capsule.adjusted(1, 1, -1, -1), radius - 1, radius - 1);

        QFont captionFace = SystemFonts::Named(font, fontSize);
        captionFace.setBold(true);
        g.setFont(captionFace);
        g.setPen(Qt::white);
        const QString shown = StringFunctions::TruncString(caption, w - look.widthCut, true, font, fontSize);
        const QFontMetrics metrics = g.fontMetrics();
        const int x = (w - metrics.horizontalAdvance(shown)) / 2;
        // drawText takes the baseline, not the top: with h 20, text height 14 and ascent 11, y is
        // 3 + 11 = 14.
        const int y = (h - metrics.height()) / 2 + metrics.ascent();
        g.drawText(x, y, shown);
    }
    {
        QPainter m(&mask);
        // White outside the capsule becomes alpha 0, which cuts the corners off the rectangular
        // picture; antialiasing gives the curved edge partial alpha.
        m.fillRect(0, 0, w, h, Qt::white);
        m.setRenderHint(QPainter::Antialiasing);
        m.setPen(Qt::NoPen);
        m.setBrush(QColor(look.maskGrey, look.maskGrey, look.maskGrey));
        m.drawRoundedRect(capsule, radius, radius);
    }
    return PanelPicture::WithMask(picture, mask);
}

void FWPushbutton::SetCaption(const QString &caption)
{
    mCaption = caption;
    DrawDown();
    DrawNormal();
    DrawDisabled();
    RefreshState(false);
}

void FWPushbutton::DrawNormal()
{
    const QImage picture = DrawState(size(), mCaption, TextFont, TextSize, State::Normal, devicePixelRatioF());
    // An empty size or a failed allocation yields a null image, and the previous picture then
    // stays in place.
    if (picture.isNull())
        return;
    SetStandbyPicture(picture);
    SetVStandbyPicture(picture);
}

void FWPushbutton::DrawDown()
{
    const QImage picture = DrawState(size(), mCaption, TextFont, TextSize, State::Down, devicePixelRatioF());
    if (picture.isNull())
        return;
    SetPressedPicture(picture);
    SetVPressedPicture(picture);
}

void FWPushbutton::DrawDisabled()
{
    const QImage picture = DrawState(size(), mCaption, TextFont, TextSize, State::Disabled, devicePixelRatioF());
    if (picture.isNull())
        return;
    SetDisabledPicture(picture);
}
