#pragma once

#include "mainwindow/DetailsTemplate.h"

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QString>

class cDB;

// What the details page reads of one domain from the library: its row, then, for a domain that
// is shown, its first ten back links and its most counted tags. Every id is bound, never written
// into a statement.
namespace DetailsPageData {

struct Domain {
    QString domainName;
    // The stored name as a web address (URLFunctions::DomainAddress).
    QString domainUrl;
    // No LastUpdated date, or one that does not read as a date.
    bool neverUpdated = true;
    // The stored thumbnail: base64 text of a JPEG file.
    QByteArray thumbnail;
    DetailsTemplate::Values values;
};

enum class Result {
    Failed,  // the query failed; the library has reported why
    Missing, // no row of that id
    Found,
};

Result ReadDomain(cDB &library, qint64 id, Domain &domain);
// The back links in stored order (ten at most) and the tags, most counted first, as many as the
// domain's tag total says. False when they could not all be read, which the library has told the
// user: both lists are then empty, as those read are not all the domain has.
[[nodiscard]] bool ReadLinksAndTags(cDB &library, qint64 id, DetailsTemplate::Values &values);

QString DomainUrl(const QString &storedName);
// A stored date ("2031-03-05", or with a time after it); invalid for an empty or other text.
QDate StoredDate(const QString &text);

// The picture of the page: the stored thumbnail with a soft black shadow, or `placeholder` when
// there is none or it does not decode; fitted within 175 x 175 pixels, never enlarged.
QImage ScreenshotPicture(const QByteArray &thumbnailBase64, const QImage &placeholder);

} // namespace DetailsPageData
