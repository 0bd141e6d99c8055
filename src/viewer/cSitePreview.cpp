/*
 * Shows one domain at a time in a small pane. GetDomainDetails() reads the domain through the
 * replaceable LookupDomain function, keeps the result in members and asks for a redraw; RedrawMe()
 * paints from those members without touching the database. The id steers both: a negative one
 * stands for a message or an empty pane, any other for a name and picture. A thumbnail is decoded
 * once, when its domain is read, but fitted, reflected and shadowed at each paint.
 */
#include "viewer/cSitePreview.h"

#include "app/MGlobals.h"
#include "app/PixelLines.h"
#include "app/Presenter.h"
#include "app/Resources.h"
#include "app/StoredPicture.h"
#include "app/SystemFonts.h"
#include "app/mLocalization.h"
#include "database/DBGlobals.h"
#include "platform/Base64.h"
#include "viewer/ImagePlayEffectsLibrary.h"
#include "viewer/mGraphics.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// Both the title band and the dark area below include this row. The dark area is painted later and
// wins, which leaves kBandLineRow as the last visible row of the band.
constexpr int kBandBottom = 18;
constexpr int kBandLineRow = 17;
constexpr int kThumbnailBox = 150;
constexpr float kReflectionRatio = 0.3f;
constexpr float kReflectionOpacity = 0.5f;
constexpr int kShadowRadius = 4;
constexpr int kMessageRise = 29;
constexpr int kNameTop = 29;
constexpr int kPictureGap = 29;

int channel(double value)
{
    return int(value);
}

void line(QPainter &g, int row, int right, const QColor &colour)
{
    PixelLines::Line(g, 0, row, right, row, colour);
}

// The text twice: black one pixel down and right, then white, as an engraved label.
void drawEngraved(QPainter &g, const QString &text, int x, int baseline)
{
    g.setPen(QColor(0x00, 0x00, 0x00));
    g.drawText(x + 1, baseline + 1, text);
    g.setPen(QColor(0xFF, 0xFF, 0xFF));
    g.drawText(x, baseline, text);
}

int textWidth(const QFontMetricsF &metrics, const QString &text)
{
    return int(metrics.horizontalAdvance(text));
}

// The domain's details in the open library.
cSitePreview::Lookup libraryLookup(int domainId, cSitePreview::Details &details)
{
    // A shared pointer of its own keeps the library alive during the query, even if MyDB is
    // replaced meanwhile.
    const std::shared_ptr<DomainLibrary> library = DBGlobals::MyDB;
    if (!library)
        return cSitePreview::Lookup::Failed;
    // The library reports a failed statement to the user itself.
    const RecordSetRef rows = library->SQLSelect(
        QStringLiteral("SELECT thumbnail,domainName,totalTags,totalLinks,currentPageRank FROM domains "
                       "WHERE domainId=? LIMIT 1"),
        {domainId});
    // No record set means that the statement failed, while an empty one means that there is no
    // such domain. GetDomainDetails() beeps only for the first.
    if (!rows)
        return cSitePreview::Lookup::Failed;
    if (rows->AtEnd())
        return cSitePreview::Lookup::Missing;
    details.thumbnail = rows->Field(QStringLiteral("thumbnail"));
    details.currentPageRank = rows->Field(QStringLiteral("currentPageRank"));
    details.domainName = rows->Field(QStringLiteral("domainName"));
    details.totalLinks = rows->Field(QStringLiteral("totalLinks")).toDouble();
    details.totalTags = rows->Field(QStringLiteral("totalTags")).toDouble();
    return cSitePreview::Lookup::Found;
}

} // namespace

cSitePreview::cSitePreview(QWidget *parent) : DoubleBufferCanvas(parent), LookupDomain(&libraryLookup)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void cSitePreview::clearShown(int newId)
{
    id = newId;
    BackPick = QImage();
    Domain.clear();
    PageRank.clear();
    TotalLinks = 0;
    TotalTags = 0;
}

void cSitePreview::GetDomainDetails(int domainId)
{
    // Holds for negative ids too: the pane starts with kSeveralSelected, so asking for that first
    // changes nothing.
    if (domainId == id)
        return;
    // Name and counts keep their old values here, but RedrawMe() uses neither for a negative id.
    if (domainId < 0) {
        id = domainId;
        BackPick = QImage();
        Redraw();
        return;
    }
    // Set before the lookup, so that a call for the same id arriving while it runs returns at
    // once.
    id = domainId;
    Details details;
    const Lookup found = LookupDomain ? LookupDomain(domainId, details) : Lookup::Missing;
    if (found != Lookup::Found) {
        // Never leave another domain on show as if it were the selected one.
        if (found == Lookup::Failed)
            Presenter::instance().Beep();
        clearShown(kNothingShown);
        Redraw();
        return;
    }
    BackPick = DecodeThumbnail(details.thumbnail);
    // A domain without a readable thumbnail gets the shared placeholder, so for a domain that was
    // found the picture is missing only if the placeholder is null too.
    if (BackPick.isNull())
        BackPick = MGlobals::NoThumbnailPic;
    PageRank = details.currentPageRank;
    Domain = details.domainName;
    TotalLinks = details.totalLinks;
    TotalTags = details.totalTags;
    Redraw();
}

void cSitePreview::ResetPreview()
{
    id = kSeveralSelected;
    BackPick = QImage();
    Redraw();
}

QImage cSitePreview::DecodeThumbnail(const QString &base64)
{
    return StoredPicture::Decode(Base64::Decode(base64.toLatin1()));
}

QImage cSitePreview::PreparedThumbnail(const QImage &thumbnail, qreal ratio)
{
    // The thumbnail's pixels count as logical pixels for the fit; on a dense screen the fitted
    // size is then made again from the capture at that screen's ratio, with the effects scaled
    // alike, so the picture keeps its place and size and as much sharpness as the capture holds.
    QImage source = thumbnail;
    source.setDevicePixelRatio(1.0);
    QImage picture = mGraphics::ScaleAspectRatio(source, kThumbnailBox, kThumbnailBox);
    if (picture.isNull())
        return {};
    // At ratio 2, a 600 x 400 capture is fitted to 150 x 100 and then made again at 300 x 200 from
    // the capture itself, not enlarged from the small picture.
    if (ratio > 1.0)
        picture = source.scaled(picture.size() * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Made opaque on a copy: the fitted picture may be the stored one or the shared placeholder.
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    // convertToFormat() returns an image sharing its pixels when the format already matches; the
    // detach gives this one its own before they are written.
    picture.detach();
    for (int y = 0; y < picture.height(); ++y) {
        // A QRgb holds its alpha in the top byte, so setting those bits makes the pixel opaque and
        // leaves its colour alone.
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] |= 0xFF000000u;
    }
    // Comes after the pixels are made opaque, as the reflection fades through its alpha, which
    // that loop would wipe out. The shadow follows, so that it is made from picture and reflection
    // together.
    picture = mGraphics::Reflect(picture, kReflectionRatio, kReflectionOpacity);
    picture = ImagePlayEffectsLibrary::Shadow(picture, qRound(kShadowRadius * ratio), 0, 0, 0, 0,
                                              QColor(0x00, 0x00, 0x00));
    // Set last, because the steps before count in device pixels. From here on, 300 pixels at ratio
    // 2 are drawn 150 wide.
    picture.setDevicePixelRatio(ratio);
    return picture;
}

void cSitePreview::RedrawMe(QPainter &g) const
{
    const int w = width();
    const int h = height();
    const int right = w;
    g.save();
    // Without smoothing, the one pixel lines stay sharp instead of spreading over two rows.
    g.setRenderHint(QPainter::Antialiasing, false);

    for (int i = 0; i <= kBandBottom; ++i) {
        // The grey runs from 237 in row 0 to 255 in row 18; row 9, halfway, gets 246.
        const int c = channel(255.0 * i / kBandBottom + 237.0 * (kBandBottom - i) / kBandBottom);
        line(g, i, right, QColor(c, c, c));
    }
    // The border lines go over the gradient just painted, so they have to follow it.
    line(g, kBandLineRow, right, QColor(0xBC, 0xBC, 0xBC));
    line(g, 0, right, QColor(0xAD, 0xAD, 0xAD));

    g.setFont(SystemFonts::SmallSystem(true));
    const QFontMetricsF metrics(g.font());
    const int textHeight = int(metrics.height());
    const int ascent = int(metrics.ascent());
    const QString title = mLocalization::kPreview();
    g.setPen(QColor(0x20, 0x20, 0x20));
    // The baseline is the top of the centred text plus its ascent: a height of 14 and an ascent of
    // 11 give 2 + 11 = 13.
    g.drawText((w - textWidth(metrics, title)) / 2, (kBandBottom - textHeight) / 2 + ascent, title);
    PixelLines::Line(g, right - 1, 0, right - 1, kBandBottom, QColor(0xAD, 0xAD, 0xAD));

    for (int i = kBandBottom; i <= h; ++i) {
        // The weights count from the top of the pane, not from the band, so the first dark row is
        // already lighter than 34: in a pane 72 high, row 18 gets 21 + 25.5, cut to 46.
        const int c = h > 0 ? channel(84.0 * i / h + 34.0 * (h - i) / h) : 84;
        line(g, i, right, QColor(c, c, c));
    }
    line(g, h - 1, right, QColor(0x55, 0x55, 0x55));

    if (id < 0) {
        // Any other negative id, such as kNothingShown, yields an empty text and leaves the area
        // blank.
        const QString message = id == kSeveralSelected ? mLocalization::kMultipleDomainsSelected()
                                : id == kNoneSelected  ? mLocalization::kNoDomainsSelected()
                                                       : QString();
        if (!message.isEmpty())
            drawEngraved(g, message, (w - textWidth(metrics, message)) / 2,
                         (h - textHeight) / 2 + ascent - kMessageRise);
    } else {
        drawEngraved(g, Domain, (w - textWidth(metrics, Domain)) / 2, ascent + kNameTop);
        // Taken from the device being painted on, which may be a buffer with a ratio of its own.
        const qreal ratio = g.device() ? g.device()->devicePixelRatioF() : 1.0;
        const QImage picture = BackPick.isNull() ? QImage() : PreparedThumbnail(BackPick, ratio);
        if (!picture.isNull())
            g.drawImage((w - Resources::LogicalSize(picture).width()) / 2, textHeight + ascent + kPictureGap, picture);
    }
    g.restore();
}
