#include "viewer/cSitePreview.h"

#include "app/MGlobals.h"
#include "app/Presenter.h"
#include "app/mLocalization.h"
#include "database/DBGlobals.h"
#include "viewer/ImagePlayEffectsLibrary.h"
#include "viewer/mGraphics.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>

namespace {

constexpr int kBandBottom = 18;
constexpr int kBandLineRow = 17;
constexpr int kThumbnailBox = 150;
constexpr float kReflectionRatio = 0.3f;
constexpr float kReflectionOpacity = 0.5f;
constexpr int kShadowRadius = 4;
constexpr int kMessageRise = 29;
constexpr int kNameTop = 29;
constexpr int kPictureGap = 29;
// Thumbnails are small captures; anything beyond this many pixels is not one.
constexpr qint64 kLargestThumbnailPixels = 4096 * 4096;

QFont smallSystemBold()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
    font.setBold(true);
    return font;
}

int channel(double value)
{
    return int(value);
}

void line(QPainter &g, int row, int right, const QColor &colour)
{
    g.setPen(colour);
    g.drawLine(0, row, right, row);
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
    const std::shared_ptr<DomainLibrary> library = DBGlobals::MyDB;
    if (!library)
        return cSitePreview::Lookup::Failed;
    // The library reports a failed statement to the user itself.
    const RecordSetRef rows = library->SQLSelect(
        QStringLiteral("SELECT thumbnail,domainName,totalTags,totalLinks,currentPageRank FROM domains "
                       "WHERE domainId=? LIMIT 1"),
        {domainId});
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
    if (domainId == id)
        return;
    if (domainId < 0) {
        id = domainId;
        BackPick = QImage();
        Redraw();
        return;
    }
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
    const QByteArray bytes = QByteArray::fromBase64(base64.toLatin1());
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > kLargestThumbnailPixels)
        return {};
    return reader.read();
}

QImage cSitePreview::PreparedThumbnail(const QImage &thumbnail)
{
    QImage picture = mGraphics::ScaleAspectRatio(thumbnail, kThumbnailBox, kThumbnailBox);
    if (picture.isNull())
        return {};
    // Made opaque on a copy: the fitted picture may be the stored one or the shared placeholder.
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    picture.detach();
    for (int y = 0; y < picture.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] |= 0xFF000000u;
    }
    picture = mGraphics::Reflect(picture, kReflectionRatio, kReflectionOpacity);
    return ImagePlayEffectsLibrary::Shadow(picture, kShadowRadius, 0, 0, 0, 0, QColor(0x00, 0x00, 0x00));
}

void cSitePreview::RedrawMe(QPainter &g) const
{
    const int w = width();
    const int h = height();
    const int right = w;
    g.save();
    g.setRenderHint(QPainter::Antialiasing, false);

    for (int i = 0; i <= kBandBottom; ++i) {
        const int c = channel(255.0 * i / kBandBottom + 237.0 * (kBandBottom - i) / kBandBottom);
        line(g, i, right, QColor(c, c, c));
    }
    line(g, kBandLineRow, right, QColor(0xBC, 0xBC, 0xBC));
    line(g, 0, right, QColor(0xAD, 0xAD, 0xAD));

    g.setFont(smallSystemBold());
    const QFontMetricsF metrics(g.font());
    const int textHeight = int(metrics.height());
    const int ascent = int(metrics.ascent());
    const QString title = mLocalization::kPreview();
    g.setPen(QColor(0x20, 0x20, 0x20));
    g.drawText((w - textWidth(metrics, title)) / 2, (kBandBottom - textHeight) / 2 + ascent, title);
    g.setPen(QColor(0xAD, 0xAD, 0xAD));
    g.drawLine(right - 1, 0, right - 1, kBandBottom);

    for (int i = kBandBottom; i <= h; ++i) {
        const int c = h > 0 ? channel(84.0 * i / h + 34.0 * (h - i) / h) : 84;
        line(g, i, right, QColor(c, c, c));
    }
    line(g, h - 1, right, QColor(0x55, 0x55, 0x55));

    if (id < 0) {
        const QString message = id == kSeveralSelected ? mLocalization::kMultipleDomainsSelected()
                                : id == kNoneSelected  ? mLocalization::kNoDomainsSelected()
                                                       : QString();
        if (!message.isEmpty())
            drawEngraved(g, message, (w - textWidth(metrics, message)) / 2,
                         (h - textHeight) / 2 + ascent - kMessageRise);
    } else {
        drawEngraved(g, Domain, (w - textWidth(metrics, Domain)) / 2, ascent + kNameTop);
        const QImage picture = BackPick.isNull() ? QImage() : PreparedThumbnail(BackPick);
        if (!picture.isNull())
            g.drawImage((w - picture.width()) / 2, textHeight + ascent + kPictureGap, picture);
    }
    g.restore();
}
