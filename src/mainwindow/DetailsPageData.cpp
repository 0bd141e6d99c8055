/*
 * Reads what the details page shows of one domain and prepares its picture. ReadDomain fills the
 * Domain from its row; ReadLinksAndTags then adds the lists and relies on the tag total that
 * ReadDomain put into the same values. ScreenshotPicture needs no library, only the thumbnail text
 * that was read. Both readers hold the library's lock until they return, so their queries and the
 * reading of the rows stay together.
 */
#include "mainwindow/DetailsPageData.h"

#include "app/CharacterReferences.h"
#include "app/StoredPicture.h"
#include "database/cDB.h"
#include "platform/Base64.h"
#include "viewer/ImagePlayEffectsLibrary.h"
#include "viewer/mGraphics.h"
#include "whois/URLFunctions.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <limits>

namespace DetailsPageData {

namespace {

constexpr int kLinksShown = 10;
constexpr int kScreenshotBox = 175;
// Passed to the shadow before the picture is scaled, so on a large thumbnail the shadow shrinks
// along with it.
constexpr int kShadowRadius = 3;

// A stored number as the page counts it, within a 32-bit integer: an empty or unreadable column
// is 0 and a fraction is dropped; a number that is no number ("nan"), infinite or out of that
// range is unknown, and never converted as it stands.
DetailsTemplate::Number StoredInteger(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Qt reads "nan" and "inf" as numbers, and a number too large for a double as infinite
    // without them.
    if (!ok && !std::isinf(value))
        return 0;
    constexpr double low = std::numeric_limits<qint32>::min();
    constexpr double high = std::numeric_limits<qint32>::max();
    // Written as "not inside the range" because every comparison with NaN is false, which sends
    // NaN here too. 3000000000 is also unknown.
    if (!(value >= low && value <= high))
        return std::nullopt;
    // The cast cuts towards zero: 12.9 becomes 12 and -2.9 becomes -2.
    return qint64(value);
}

} // namespace

QString DomainUrl(const QString &storedName)
{
    return URLFunctions::DomainAddress(storedName);
}

QDate StoredDate(const QString &text)
{
    // Only the first ten characters count, so "2031-03-05 14:20" reads as 5 March 2031.
    return QDate::fromString(text.trimmed().left(10), Qt::ISODate);
}

Result ReadDomain(cDB &library, qint64 id, Domain &domain)
{
    auto lock = library.Lock();
    const RecordSetRef row = library.SQLSelect(QStringLiteral("SELECT * FROM domains WHERE domainId=? LIMIT 1"), {id});
    // A null record set means the query failed; a set already at its end means it ran and found no
    // such id. `domain` is untouched in both cases.
    if (!row)
        return Result::Failed;
    if (row->AtEnd())
        return Result::Missing;

    domain.domainName = row->Field(QStringLiteral("domainName"));
    domain.domainUrl = DomainUrl(domain.domainName);
    domain.neverUpdated = !StoredDate(row->Field(QStringLiteral("LastUpdated"))).isValid();
    // Base64 is plain ASCII, so the narrowing to Latin-1 loses nothing.
    domain.thumbnail = row->Field(QStringLiteral("thumbnail")).toLatin1();

    DetailsTemplate::Values &values = domain.values;
    // These helpers refer to `row` and must not outlive this function.
    const auto number = [&row](const char *column) { return StoredInteger(row->Field(QLatin1String(column))); };
    const auto text = [&row](const char *column) { return row->Field(QLatin1String(column)); };
    const auto date = [&row](const char *column) { return StoredDate(row->Field(QLatin1String(column))); };
    values.domainUrl = domain.domainUrl;
    values.totalLinks = number("totalLinks");
    values.totalTags = number("totalTags");
    values.currentPageRank = number("currentPageRank");
    values.currentAlexaRank = number("currentAlexaRank");
    values.blogRank = number("blogRank");
    values.inBoundLinksBlog = number("inBoundLinksBlog");
    values.feedHits = number("fb_hits");
    values.feedReach = number("fb_reach");
    values.feedCirculation = number("fb_circulation");
    values.blogUrl = text("blogUrl");
    values.rssUrl = text("rssUrl");
    values.atomUrl = text("atomUrl");
    values.diggStories = text("diggStories");
    // Shown as the page reads; the template escapes the decoded text again.
    values.pageDescription = CharacterReferences::Decode(text("pageDescription"));
    values.pageTitle = CharacterReferences::Decode(text("pageTitle"));
    values.registrar = text("registrar");
    values.owner = text("Owner");
    values.blogLastUpdate = date("blogLastUpdate");
    values.expiring = date("Expiring");
    values.created = date("Created");
    return Result::Found;
}

// Call it after ReadDomain with the same values: with totalTags still unset the limit is 0 and no
// tags are read.
bool ReadLinksAndTags(cDB &library, qint64 id, DetailsTemplate::Values &values)
{
    auto lock = library.Lock();
    // Emptied first, so a second call replaces the lists instead of adding to them.
    values.backLinks.clear();
    values.tags.clear();
    const RecordSetRef links = library.SQLSelect(
        QStringLiteral("SELECT backClickLinkUrl, backLinkUrl FROM backLinks WHERE domainId=? LIMIT ?"), {id, kLinksShown});
    // IdxField counts columns from 1, in the order the SELECT names them.
    for (; links && !links->AtEnd(); links->MoveNext())
        values.backLinks.append({links->IdxField(1), links->IdxField(2)});
    // The loop also ends quietly on a null set, so it cannot tell a full list from a failed one;
    // this result does.
    bool read = library.ReadToEnd(links);
    // The tags are not queried once the links have failed, as both lists would be dropped anyway.
    if (read) {
        // A negative total would lift the limit altogether.
        const qint64 tagLimit = std::max<qint64>(values.totalTags.value_or(0), 0);
        const RecordSetRef tags = library.SQLSelect(
            QStringLiteral("SELECT tagName, count FROM tags WHERE domainId=? ORDER BY count DESC LIMIT ?"), {id, tagLimit});
        for (; tags && !tags->AtEnd(); tags->MoveNext())
            values.tags.append({tags->IdxField(1), StoredInteger(tags->IdxField(2))});
        read = library.ReadToEnd(tags);
    }
    if (!read) {
        values.backLinks.clear();
        values.tags.clear();
    }
    return read;
}

QImage ScreenshotPicture(const QByteArray &thumbnailBase64, const QImage &placeholder)
{
    QImage picture;
    if (!thumbnailBase64.trimmed().isEmpty()) {
        const QImage thumbnail = StoredPicture::Decode(Base64::Decode(thumbnailBase64));
        // The conversion gives the picture an alpha channel, which a JPEG lacks and a soft shadow
        // needs.
        if (!thumbnail.isNull())
            picture = ImagePlayEffectsLibrary::Shadow(thumbnail.convertToFormat(QImage::Format_ARGB32), kShadowRadius,
                                                      0, 0, 1, 1, QColor(0, 0, 0));
    }
    // One test covers an absent thumbnail, one that does not decode and a shadow that came back
    // null.
    if (picture.isNull())
        picture = placeholder;
    // The placeholder passes through the same scaling, so either picture fits the same box.
    return mGraphics::ScaleAspectRatio(picture, kScreenshotBox, kScreenshotBox);
}

} // namespace DetailsPageData
