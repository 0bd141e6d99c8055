/*
 * Fills the placeholders of an HTML template with a domain's values. Fill builds a table of
 * replacements, walks the template once and lets Written escape each value according to its kind
 * and to whether it lands inside a tag. Values are therefore kept raw in the table, except Markup,
 * whose parts are escaped while it is put together. FillStatus serves the simpler page that has
 * just a headline and an explanation.
 */
#include "mainwindow/DetailsTemplate.h"

#include "app/StringFunctions.h"
#include "app/mLocalization.h"
#include "platform/Basic.h"
#include "whois/mURLs.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace DetailsTemplate {

namespace {

constexpr int kShownLinks = 10;
constexpr int kShownTags = 10;
constexpr int kTagNameLength = 40;

// The kind decides what Written does with a value. Text from outside must not be entered as
// Markup, which goes into the page unescaped.
enum class Kind {
    Text,    // escaped wherever it stands
    Address, // escaped text in the page, an http or https address (or "#") inside a tag
    Markup,  // made here from escaped parts
};

struct Replacement {
    QString text;
    Kind kind = Kind::Text;
    // When false, only the first placeholder of that name is filled.
    bool everyOccurrence = false;
};

// A count, a number below 0 as 0; unknown when it cannot be counted.
QString NumberOrZero(const Number &value)
{
    // So -5 shows as "0", 12345 as "12,345", and an empty value as the localized word for unknown.
    return value ? GroupedNumber(std::max<qint64>(*value, 0)) : mLocalization::kUnknown();
}

QString TrafficAddress(const Values &values)
{
    // "#" keeps the link in the page but leads nowhere when no host is set.
    if (values.trafficHost.trimmed().isEmpty())
        return QStringLiteral("#");
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    // The authority may include a port, as in "host:8080", which setHost would not accept.
    url.setAuthority(values.trafficHost.trimmed());
    url.setPath(QStringLiteral("/data/details/traffic_details"));
    QUrlQuery query;
    // Encoded beforehand because QUrlQuery leaves some characters, such as "+", as they stand.
    query.addQueryItem(QStringLiteral("url"),
                       QString::fromLatin1(QUrl::toPercentEncoding(mURLs::GetDomainName(values.domainUrl))));
    url.setQuery(query);
    return url.isValid() ? url.toString(QUrl::FullyEncoded) : QStringLiteral("#");
}

QString BlogAddress(const QString &blogUrl)
{
    if (blogUrl.left(5).compare(QLatin1String("http:"), Qt::CaseInsensitive) == 0)
        return blogUrl;
    return QStringLiteral("http://") + blogUrl;
}

// Names must be entered in upper case, as Fill looks them up that way.
QHash<QString, Replacement> Replacements(const Values &values)
{
    QHash<QString, Replacement> table;
    const auto put = [&table](const QString &name, const QString &text, Kind kind = Kind::Text, bool all = false) {
        table.insert(name, Replacement{text, kind, all});
    };
    // With no picture the name is left out of the table, so its placeholder stays in the page as
    // written.
    if (!values.screenshotUrl.isEmpty())
        put(QStringLiteral("SCREENSHOT"), values.screenshotUrl);
    put(QStringLiteral("TECHNORATI-RANK"), NumberOrZero(values.blogRank));
    put(QStringLiteral("BLOGURL"), BlogAddress(values.blogUrl), Kind::Address, true);
    put(QStringLiteral("BLOGUPDATED"), DateText(values.blogLastUpdate));
    put(QStringLiteral("BLOG-LINKS"), NumberOrZero(values.inBoundLinksBlog));
    // The RSS address wins when both feeds are known; Atom is used only without it.
    const QString feed = !values.rssUrl.isEmpty() ? values.rssUrl : values.atomUrl;
    // Inside a tag the word for unknown has no host, so SafeHref turns it into "#"; in the text it
    // shows as it is.
    put(QStringLiteral("BLOG-RSS"), feed.isEmpty() ? mLocalization::kUnknown() : feed, Kind::Address, true);
    put(QStringLiteral("FEED-HITS"), NumberOrZero(values.feedHits));
    put(QStringLiteral("FEED-REACH"), NumberOrZero(values.feedReach));
    put(QStringLiteral("FEED-CIRCULATION"), NumberOrZero(values.feedCirculation));
    put(QStringLiteral("DIGG-COUNT"), values.diggStories);
    put(QStringLiteral("EXPIRING"), DateText(values.expiring));
    put(QStringLiteral("CREATED"), DateText(values.created));
    put(QStringLiteral("REGISTRAR"), values.registrar.isEmpty() ? mLocalization::kUnknown() : values.registrar);
    put(QStringLiteral("OWNER"), values.owner.isEmpty() ? mLocalization::kUnknown() : values.owner);
    put(QStringLiteral("DESCRIPTION"), values.pageDescription.isEmpty() ? mLocalization::kNoDescriptionAvailable()
                                                                        : values.pageDescription);
    put(QStringLiteral("TITLE"), values.pageTitle);

    // Numbering starts at 0, giving TOPLINK0 to TOPLINK9. Places without a link get "N/A", so no
    // placeholder is left over.
    for (int k = 0; k < kShownLinks; ++k) {
        QString link = QStringLiteral("N/A");
        if (k < values.backLinks.size()) {
            const BackLink &backLink = values.backLinks.at(k);
            // The attribute stands in single quotes, which is why Escape must cover that character
            // as well. Both the address and the shown text are treated here, since Markup is not
            // escaped later.
            link = QStringLiteral("<a href='") + SafeHref(backLink.clickUrl) + QStringLiteral("'>")
                   + Escape(backLink.url) + QStringLiteral("</a>");
        }
        put(QStringLiteral("TOPLINK%1").arg(k), link, Kind::Markup);
    }
    // Tags past the tenth show only where a theme has room for them.
    const int tags = std::max<qsizetype>(values.tags.size(), kShownTags);
    for (int k = 0; k < tags; ++k) {
        QString tag = QStringLiteral("N/A");
        if (k < values.tags.size()) {
            const Tag &entry = values.tags.at(k);
            // Shortened before escaping, so the cut cannot fall inside an entity such as "&amp;".
            tag = Escape(StringFunctions::TruncString(entry.name, true, kTagNameLength))
                  + QStringLiteral("<div style='float:right;padding-right:5px'>(")
                  + (entry.count ? QString::number(*entry.count) : Escape(mLocalization::kUnknown()))
                  + QStringLiteral(")</div>");
        }
        put(QStringLiteral("TOPTAG%1").arg(k), tag, Kind::Markup);
    }

    // The page shows no server status.
    put(QStringLiteral("SERVERSTATUS"), QString());
    put(QStringLiteral("ALEXAURL"), TrafficAddress(values), Kind::Address);
    put(QStringLiteral("DOMAIN"), values.domainUrl, Kind::Address, true);
    put(QStringLiteral("ALEXARANK"), NumberOrZero(values.currentAlexaRank));
    // Unlike the other counts this one is not grouped, but a negative value is still shown as 0.
    put(QStringLiteral("PAGERANK"), values.currentPageRank ? QString::number(std::max<qint64>(*values.currentPageRank, 0))
                                                           : mLocalization::kUnknown());
    put(QStringLiteral("TOTALLINKS"), NumberOrZero(values.totalLinks));
    put(QStringLiteral("USERSTAGGED"), NumberOrZero(values.totalTags));
    return table;
}

// Whether `position` of the template lies inside a tag, where a value becomes an attribute.
bool InsideTag(const QString &templateText, qsizetype position)
{
    // Inside when the nearest bracket before the position opens a tag, as in <a
    // href="{%-DOMAIN-%}">. With no bracket before it both searches give -1 and the answer is
    // false. The template is searched, not the filled page, so inserted values have no influence.
    return templateText.lastIndexOf(QLatin1Char('<'), position) > templateText.lastIndexOf(QLatin1Char('>'), position);
}

QString Written(const Replacement &replacement, bool insideTag)
{
    switch (replacement.kind) {
    case Kind::Markup:
        return replacement.text;
    case Kind::Address:
        // One address can serve both as link target and as visible text, so the place decides
        // between a checked address and plain escaping.
        return insideTag ? SafeHref(replacement.text) : Escape(replacement.text);
    case Kind::Text:
        break;
    }
    return Escape(replacement.text);
}

} // namespace

QString FillStatus(const QString &page, const QString &headline, const QString &explanation)
{
    QString filled = Basic::ReplaceAll(page, QStringLiteral("{%-HEADLINE-%}"), Escape(headline));
    return Basic::ReplaceAll(filled, QStringLiteral("{%-EXPLANATION-%}"), Escape(explanation));
}

// Works through the text once, so the "&" of an entity it has just written is not escaped again.
// Both kinds of quote are covered, which lets the result stand in either kind of quoted attribute.
QString Escape(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': escaped += QLatin1String("&amp;"); break;
        case '<': escaped += QLatin1String("&lt;"); break;
        case '>': escaped += QLatin1String("&gt;"); break;
        case '"': escaped += QLatin1String("&quot;"); break;
        case '\'': escaped += QLatin1String("&#39;"); break;
        // A NUL character is dropped, not replaced.
        case 0: break;
        default: escaped += c;
        }
    }
    return escaped;
}

QString SafeHref(const QString &address)
{
    const QUrl url(address.trimmed());
    const QString scheme = url.scheme().toLower();
    // An address needs a host and one of the two schemes: "javascript:x" and a bare "example.com"
    // both become "#".
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QStringLiteral("#");
    // Percent-encoding comes first, then escaping, as a valid address can still hold "&".
    return Escape(url.toString(QUrl::FullyEncoded));
}

QString GroupedNumber(qint64 value)
{
    const bool negative = value < 0;
    // The lowest qint64 has no positive counterpart, so negating it directly would overflow.
    // Adding 1 before the negation and 1 as unsigned after it gives the right size: -5 becomes 4,
    // then 5.
    const QString digits = QString::number(negative ? -(value + 1) + 1ULL : quint64(value));
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one with 6
        // left and one with 3 left, giving "1,234,567". The test on i prevents a leading comma for
        // 123456.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += digits.at(i);
    }
    return negative ? QLatin1Char('-') + grouped : grouped;
}

QString DateText(const QDate &date)
{
    if (!date.isValid())
        return mLocalization::kUnknown();
    // The month's name follows the default locale, while the order of the parts is fixed by the
    // pattern.
    return QLocale().toString(date, QStringLiteral("MMM d, yyyy"));
}

// Matches are sought in the template only, never in text already inserted, so a page title that
// contains "{%-DOMAIN-%}" is shown literally.
QString Fill(const QString &templateText, const Values &values)
{
    static const QRegularExpression placeholder(QStringLiteral("\\{%-([A-Za-z0-9-]*?)-%\\}"));
    const QHash<QString, Replacement> table = Replacements(values);
    QHash<QString, bool> used;
    QString page;
    page.reserve(templateText.size() + 4096);
    // Position in the template up to which text has been handled; it moves only when a placeholder
    // is filled.
    qsizetype copied = 0;
    for (QRegularExpressionMatchIterator it = placeholder.globalMatch(templateText); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Placeholders may be written in any letter case, and `used` counts them as the same name.
        const QString name = match.captured(1).toUpper();
        const auto found = table.constFind(name);
        // Skipping without moving `copied` leaves an unknown placeholder in the stretch copied
        // next, so it reaches the page unchanged.
        if (found == table.constEnd())
            continue;
        // Most placeholders are filled at their first place only; a later one stays as written.
        if (!found->everyOccurrence && used.value(name))
            continue;
        used.insert(name, true);
        page += QStringView(templateText).mid(copied, match.capturedStart() - copied);
        page += Written(*found, InsideTag(templateText, match.capturedStart()));
        copied = match.capturedEnd();
    }
    // Adds what follows the last filled placeholder, or the whole template when none was filled.
    page += QStringView(templateText).mid(copied);
    return page;
}

} // namespace DetailsTemplate
