#include "mainwindow/ResultStorage.h"

#include "app/Localizable.h"
#include "database/DomainLibrary.h"
#include "database/cDB.h"
#include "mainwindow/DomainTile.h"
#include "platform/Basic.h"

#include <QVariantList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ResultStorage {

namespace {

const QString kDateForm = QStringLiteral("yyyy-MM-dd");
const QString kStampForm = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// How a blog figure is shown on the object.
enum class Shown { Text, Whole, Date };

// The blog figures used, by their name in the blog answer, with their column and object property.
struct BlogFigure {
    const char *key;
    const char *column;
    Shown shown;
};
constexpr BlogFigure kBlogFigures[] = {
    {"name", "blogName", Shown::Text},
    {"rssurl", "rssUrl", Shown::Text},
    {"atomurl", "atomUrl", Shown::Text},
    {"inboundlinks", "inBoundLinksBlog", Shown::Whole},
    {"lastupdate", "blogLastUpdate", Shown::Date},
    {"rank", "blogRank", Shown::Whole},
    {"fb_hits", "fb_hits", Shown::Whole},
    {"fb_circulation", "fb_circulation", Shown::Whole},
    {"fb_reach", "fb_reach", Shown::Whole},
};

const BlogFigure *blogFigure(const QString &key)
{
    for (const BlogFigure &figure : kBlogFigures)
        if (Basic::SameText(key, QLatin1String(figure.key)))
            return &figure;
    return nullptr;
}

// A whole number read from outside text; nothing unless the whole text is a number in range.
QVariant wholeNumber(const QString &text)
{
    double value = 0;
    const QByteArray utf8 = text.trimmed().toUtf8();
    if (utf8.isEmpty() || !Basic::ReadNumber(utf8, value) || !std::isfinite(value)
        || std::abs(value) > double(std::numeric_limits<int>::max()))
        return {};
    return int(value);
}

// A date read from outside text: an ISO date and time, or one that starts "YYYY-MM-DD".
QVariant dateOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    const QDateTime full = QDateTime::fromString(trimmed, Qt::ISODate);
    if (full.isValid())
        return full;
    const QDate day = QDate::fromString(trimmed.left(10), kDateForm);
    return day.isValid() ? QVariant(day) : QVariant();
}

QVariant shownBlogValue(const BlogFigure &figure, const QString &text)
{
    switch (figure.shown) {
    case Shown::Whole:
        return wholeNumber(text);
    case Shown::Date:
        return dateOf(text);
    case Shown::Text:
        break;
    }
    return text;
}

// A tag's count as stored: its number, or 0 when it is none.
qint64 tagCount(const QVariant &count)
{
    double value = 0;
    const QByteArray utf8 = count.toString().trimmed().toUtf8();
    if (!Basic::ReadNumber(utf8, value) || !std::isfinite(value))
        return 0;
    return qint64(std::clamp(value, double(std::numeric_limits<qint64>::min()), double(std::numeric_limits<qint64>::max())));
}

// Runs one statement of a result; false after a failure, which has been reported and rolled back.
bool run(cDB &library, const QString &sql, const QVariantList &values)
{
    library.SQLExecute(sql, values);
    if (library.LastErrorCode == 0)
        return true;
    library.RollBackDB();
    return false;
}

} // namespace

QString WithoutNul(const QString &text)
{
    QString clean = text;
    clean.remove(QChar(0));
    return clean;
}

bool DomainExists(cDB &library, qint64 domainId, bool &exists)
{
    auto lock = library.Lock();
    // One row at most, read with the query: a failure shows as no record set.
    RecordSetRef rows = library.SQLSelect(QStringLiteral("SELECT 1 FROM domains WHERE domainId=? LIMIT 1"), {domainId});
    exists = rows && !rows->AtEnd();
    return bool(rows);
}

// ---- WHOIS -------------------------------------------------------------------------------------

bool WhoisAnswer::IsEmpty() const
{
    return registrar.isEmpty() && registrarUrl.isEmpty() && owner.isEmpty() && !expiry.isValid() && !created.isValid()
           && nameServers.isEmpty();
}

QString WhoisNote(const WhoisAnswer &answer, const QString &shownName)
{
    if (!answer.IsEmpty())
        return {};
    switch (answer.failure) {
    case DomainQuery::Failure::TimedOut:
        return Localizable::Filled(Localizable::Lookup("WNDMain", "kWhoisTimedOut",
                                                       QStringLiteral("no whois answer for ^0 within ^1 s")),
                                   {shownName, QString::number(DomainQuery::TimeoutSeconds(answer.timeoutMs))});
    case DomainQuery::Failure::CommandFailed:
        return Localizable::Filled(
            Localizable::Lookup("WNDMain", "kWhoisFailed", QStringLiteral("the whois command failed for ^0: ^1")),
            {shownName, answer.failureReason});
    case DomainQuery::Failure::NotADomainName:
        return Localizable::Filled(Localizable::Lookup("WNDMain", "kWhoisNotADomainName",
                                                       QStringLiteral("^0 is not a domain name whois can look up")),
                                   {shownName});
    case DomainQuery::Failure::None:
        break;
    }
    return Localizable::Filled(
        Localizable::Lookup("WNDMain", "kWhoisNoData", QStringLiteral("no registration data found for ^0")),
        {shownName});
}

QString NamesNotReadNote(int count)
{
    return count == 1 ? Localizable::Lookup("WNDMain", "kWhoisNameNotRead",
                                            QStringLiteral("no whois look-up for 1 domain: the library could not be read"))
                      : Localizable::Filled(Localizable::Lookup("WNDMain", "kWhoisNamesNotRead",
                                                                QStringLiteral("no whois look-up for ^0 domains: the "
                                                                               "library could not be read")),
                                            {QString::number(count)});
}

void ShowWhois(cDisplayObject &object, const WhoisAnswer &answer)
{
    if (!answer.registrar.isEmpty())
        object.AddProperty(QStringLiteral("registrar"), answer.registrar);
    // Dates as a load of the library shows them, so the domain reads and sorts like its neighbours.
    if (answer.expiry.isValid())
        object.AddProperty(QStringLiteral("Expiring"), answer.expiry.toString(kDateForm));
    if (answer.created.isValid())
        object.AddProperty(QStringLiteral("Created"), answer.created.toString(kDateForm));
    if (!answer.owner.isEmpty())
        object.AddProperty(QStringLiteral("owner"), answer.owner);
    if (!answer.nameServers.isEmpty())
        object.AddProperty(QStringLiteral("nameservers"), answer.nameServers.join(QLatin1Char(',')));
}

Outcome StoreWhois(cDB &library, qint64 domainId, const WhoisAnswer &answer)
{
    QStringList columns;
    QVariantList values;
    const auto set = [&](const char *column, const QVariant &value) {
        columns << QLatin1String(column) + QStringLiteral("=?");
        values << value;
    };
    if (!answer.registrar.isEmpty())
        set("registrar", WithoutNul(answer.registrar));
    if (!answer.registrarUrl.isEmpty())
        set("registrarUrl", WithoutNul(answer.registrarUrl));
    if (answer.expiry.isValid())
        set("Expiring", answer.expiry.toString(kDateForm));
    if (answer.created.isValid())
        set("Created", answer.created.toString(kDateForm));
    if (!answer.owner.isEmpty())
        set("Owner", WithoutNul(answer.owner));
    if (!answer.nameServers.isEmpty())
        set("nameservers", WithoutNul(answer.nameServers.join(QLatin1Char(','))));
    if (columns.isEmpty())
        return Outcome::NothingToWrite;

    auto lock = library.Lock();
    if (!library.CommitDB())
        return Outcome::Failed;
    bool exists = false;
    if (!DomainExists(library, domainId, exists))
        return Outcome::Failed;
    if (!exists)
        return Outcome::DomainGone;
    values << domainId;
    if (!run(library, QStringLiteral("UPDATE domains SET ") + columns.join(QLatin1Char(',')) + QStringLiteral(" WHERE domainId=?"),
             values))
        return Outcome::Failed;
    return library.CommitDB() ? Outcome::Written : Outcome::Failed;
}

// ---- Site statistics ---------------------------------------------------------------------------

void ShowStatistics(cDisplayObject &object, const Statistics &statistics)
{
    object.AddProperty(QStringLiteral("totalTags"), statistics.bookmarks);
    object.AddProperty(QStringLiteral("totalLinks"), statistics.incomingLinks);
    object.AddProperty(QStringLiteral("diggstories"), statistics.stories);
    object.AddProperty(QStringLiteral("currentPageRank"), statistics.pageRank);
    object.AddProperty(QStringLiteral("ip"), statistics.ip);
    object.AddProperty(QStringLiteral("pageTitle"), statistics.pageTitle);
    object.AddProperty(QStringLiteral("pageDescription"), statistics.pageDescription);
    if (!statistics.favicon.isNull()) {
        object.AddProperty(QStringLiteral("favicon"), statistics.favicon);
        object.EditProperty(DomainTile::kCacheWidth, 0);
    }
    if (statistics.alexaRank > 0)
        object.AddProperty(QStringLiteral("currentAlexaRank"), statistics.alexaRank);
    if (!statistics.blog)
        return;
    for (int i = 0; i < statistics.blog->Count(); ++i) {
        if (const BlogFigure *figure = blogFigure(statistics.blog->Key(i)))
            object.AddProperty(QLatin1String(figure->column),
                               shownBlogValue(*figure, statistics.blog->ValueAt(i).toString()));
    }
}

Outcome StoreStatistics(cDB &library, const Statistics &statistics, const QDateTime &stamp)
{
    const qint64 id = statistics.domainId;
    const QString when = stamp.toString(kStampForm);

    if (!statistics.siteAsked)
        return Outcome::NothingToWrite;
    auto lock = library.Lock();
    if (!library.CommitDB())
        return Outcome::Failed;
    bool exists = false;
    if (!DomainExists(library, id, exists))
        return Outcome::Failed;
    if (!exists)
        return Outcome::DomainGone;

    if (!run(library, QStringLiteral("INSERT INTO pageRanks (domainId, dateRetrieved, pageRank) VALUES (?, ?, ?)"),
             {id, when, statistics.pageRank}))
        return Outcome::Failed;
    if (statistics.alexaRank > 0
        && !run(library, QStringLiteral("INSERT INTO alexaRanks (domainId, dateRetrieved, alexaRank) VALUES (?, ?, ?)"),
                {id, when, statistics.alexaRank}))
        return Outcome::Failed;

    QStringList columns{QStringLiteral("LastUpdated"), QStringLiteral("totalTags"), QStringLiteral("totalLinks"),
                        QStringLiteral("diggStories"), QStringLiteral("currentPageRank"), QStringLiteral("ip"),
                        QStringLiteral("pageTitle"), QStringLiteral("pageDescription")};
    QVariantList values{stamp.date().toString(kDateForm), statistics.bookmarks, statistics.incomingLinks,
                        statistics.stories, statistics.pageRank, statistics.ip, WithoutNul(statistics.pageTitle),
                        WithoutNul(statistics.pageDescription)};
    if (!statistics.favicon.isNull()) {
        columns << QStringLiteral("favicon");
        values << DomainLibrary::PictureText(statistics.favicon);
    }
    if (statistics.alexaRank > 0) {
        columns << QStringLiteral("currentAlexaRank");
        values << statistics.alexaRank;
    }
    if (statistics.blog) {
        for (int i = 0; i < statistics.blog->Count(); ++i) {
            const BlogFigure *figure = blogFigure(statistics.blog->Key(i));
            if (!figure)
                continue;
            const QString column = QLatin1String(figure->column);
            const qsizetype known = columns.indexOf(column);
            const QString text = statistics.blog->ValueAt(i).toString();
            const QVariant value = Basic::SameText(column, QStringLiteral("blogName")) ? WithoutNul(text) : text;
            if (known >= 0) {
                values[known] = value;
            } else {
                columns << column;
                values << value;
            }
        }
    }
    QStringList assignments;
    for (const QString &column : std::as_const(columns))
        assignments << column + QStringLiteral("=?");
    values << id;
    if (!run(library, QStringLiteral("UPDATE domains SET ") + assignments.join(QLatin1Char(',')) + QStringLiteral(" WHERE domainId=?"),
             values))
        return Outcome::Failed;

    if (!run(library, QStringLiteral("DELETE FROM backLinks WHERE domainId=?"), {id}))
        return Outcome::Failed;
    for (int i = 0; i < statistics.backLinks.size() && i < kBackLinksKept; ++i) {
        const cBackLink &link = statistics.backLinks.at(i);
        if (!run(library,
                 QStringLiteral("INSERT INTO backLinks (domainId, dateRetrieved, backLinkUrl, backClickLinkUrl, "
                                "backLinkTitle) VALUES (?, ?, ?, ?, ?)"),
                 {id, when, WithoutNul(link.URL), WithoutNul(link.ClickedURL), WithoutNul(link.Title)}))
            return Outcome::Failed;
    }

    if (!run(library, QStringLiteral("DELETE FROM tags WHERE domainId=?"), {id}))
        return Outcome::Failed;
    for (int i = 0; i < statistics.tags.Count(); ++i) {
        if (!run(library, QStringLiteral("INSERT INTO tags (domainId, tagName, count) VALUES (?, ?, ?)"),
                 {id, WithoutNul(statistics.tags.Key(i)), tagCount(statistics.tags.ValueAt(i))}))
            return Outcome::Failed;
    }
    return library.CommitDB() ? Outcome::Written : Outcome::Failed;
}

} // namespace ResultStorage
