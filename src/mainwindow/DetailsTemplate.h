#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// Fills a theme's "index.html" with one domain's stored data: every "{%-NAME-%}" placeholder the
// page knows (letter case ignored) becomes the domain's value, as escaped HTML text, so nothing a
// registry or a web site put into the library can add markup or script to the page. Addresses
// that a theme puts into an attribute (href, src) are written only when they are http or https
// addresses, "#" otherwise. The template is read once from start to end: a value that itself
// holds a placeholder's text stays that text.
namespace DetailsTemplate {

struct BackLink {
    QString clickUrl; // where the link goes
    QString url;      // what it shows
};

// A stored number as the page counts it: 0 when missing; nothing (shown as unknown) when the
// library holds one that cannot be counted (not a number, infinite, or out of range).
using Number = std::optional<qint64>;

struct Tag {
    QString name;
    Number count = 0;
};

// What the page shows of one domain. Numbers that are missing are 0; dates that are missing or
// do not read as a date are invalid.
struct Values {
    QString domainUrl;     // the stored name, "http://" put in front when it holds no "://"
    QString screenshotUrl; // the file URL of the shadowed thumbnail; empty leaves its placeholder
    Number blogRank = 0;
    QString blogUrl;
    QDate blogLastUpdate;
    Number inBoundLinksBlog = 0;
    QString rssUrl;
    QString atomUrl;
    Number feedHits = 0;
    Number feedReach = 0;
    Number feedCirculation = 0;
    QString diggStories;
    QDate expiring;
    QDate created;
    QString registrar; // "Unknown" when empty
    QString owner;     // "Unknown" when empty
    QString pageDescription;
    QString pageTitle;
    QList<BackLink> backLinks; // at most the first ten are shown
    QList<Tag> tags;           // the most counted first
    Number currentAlexaRank = 0;
    Number currentPageRank = 0;
    Number totalLinks = 0;
    Number totalTags = 0;
    // The traffic-rank service's host (and port); empty gives "#" for its link.
    QString trafficHost;
};

// The page for `values` from `templateText`.
QString Fill(const QString &templateText, const Values &values);

// The pane's own page ("default.html"), which stands in for a domain's page: its "{%-HEADLINE-%}"
// and "{%-EXPLANATION-%}" (letter case ignored) become the two texts, escaped.
QString FillStatus(const QString &page, const QString &headline, const QString &explanation);

// The text safe inside HTML text and inside attributes in either kind of quotes.
QString Escape(const QString &text);
// The address, escaped, when it is an http or https URL; "#" otherwise.
QString SafeHref(const QString &address);
// A whole number with a comma between groups of three digits ("1,234,567").
QString GroupedNumber(qint64 value);
// The date as the page shows it ("Mar 5, 2031"), or "Unknown".
QString DateText(const QDate &date);

} // namespace DetailsTemplate
