/*
 * Turns the answers fetched for a domain into three things: properties on its display object, a
 * note for the status line when an answer failed, and rows in the library. Showing and storing are
 * separate calls that apply the same rule, that a value which was not read leaves the earlier one
 * alone. Each store function first collects columns and values without touching the library, then
 * takes the lock, checks for a foreign transaction and for the domain itself, writes, and commits
 * once at the end. A failing statement rolls the whole result back, so a domain does not keep half
 * an answer.
 */
#include "mainwindow/ResultStorage.h"

#include "app/Localizable.h"
#include "app/SystemLog.h"
#include "database/DomainLibrary.h"
#include "database/cDB.h"
#include "mainwindow/DomainTile.h"
#include "platform/Basic.h"
#include "platform/HTTPSocket.h"

#include <QVariantList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ResultStorage {

namespace {

// The day form is for columns of the domains table and for shown dates; the form with the time is
// for the rows that record when something was retrieved.
const QString kDateForm = QStringLiteral("yyyy-MM-dd");
const QString kStampForm = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// How a blog figure is shown on the object.
enum class Shown { Text, Whole, Date };

// The blog figures used, by their name in the blog answer, with their column and object property.
struct BlogFigure {
    const char *key;
    // Serves both as the column in domains and as the property name on the object, so a change
    // here affects the store and the display together.
    const char *column;
    // Governs the display only; StoreStatistics writes the figure as the text that came.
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

// Points into the constant table, so the result stays valid and nobody has to free it. Null means
// the answer named a figure that is not used, and both callers pass over it.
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
    // The range is checked before the conversion because turning a double outside int's range into
    // an int is undefined. The test is symmetric: 2147483647 and -2147483647 pass, while
    // -2147483648 is refused. A fraction is dropped by the conversion.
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
    // Reached when the text as a whole is no ISO date and time. "2024-05-01 (approx.)" still gives
    // 1 May 2024 from its first ten characters, while "May 2024" gives an empty value.
    const QDate day = QDate::fromString(trimmed.left(10), kDateForm);
    return day.isValid() ? QVariant(day) : QVariant();
}

// A number or date that cannot be read becomes an empty value, which is still put on the object;
// text is shown just as it came.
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
    // Goes by way of the value's text, so a number and a text that holds one are read alike.
    const QByteArray utf8 = count.toString().trimmed().toUtf8();
    if (!Basic::ReadNumber(utf8, value) || !std::isfinite(value))
        return 0;
    return qint64(std::clamp(value, double(std::numeric_limits<qint64>::min()), double(std::numeric_limits<qint64>::max())));
}

// Why a home page could not be read, by the socket's error, as the status line says it.
struct PageFailure {
    int error;
    // The localisation key; the English default beside it is a clause without a full stop, since
    // PageNote puts it at the end of its own sentence.
    const char *name;
    const char *english;
};
// A timeout is not listed because PageNote handles it first, with the seconds. An error that is
// not listed is shown by its number.
constexpr PageFailure kPageFailures[] = {
    {HTTPSocket::kErrorNameResolution, "kPageNameNotFound", "its name was not found"},
    {HTTPSocket::kErrorLostConnection, "kPageConnectionLost", "the connection was refused or lost"},
    {HTTPSocket::kErrorSecureConnection, "kPageSecureConnection", "the secure connection failed"},
    {HTTPSocket::kErrorUnsupportedURL, "kPageNoWebAddress", "its address is no web address"},
};

// A result is stored only while the library is free (the window's queue waits until it is): one
// that finds another operation's transaction open neither joins, commits nor rolls it back.
bool anothersTransactionOpen(cDB &library)
{
    if (!library.TransactionHeld())
        return false;
    // The caller only gets Failed, which does not tell this case from a failed statement; the log
    // line does.
    SystemLog::Write(QStringLiteral("A result was not stored: another operation's transaction is open."));
    return true;
}

// Runs one statement of a result; false after a failure, which has been reported and rolled back.
bool run(cDB &library, const QString &sql, const QVariantList &values)
{
    library.SQLExecute(sql, values);
    if (library.LastErrorCode == 0)
        return true;
    // Takes back the earlier statements of the same result as well, so a caller must return at
    // once and not run any more of them.
    library.RollBackDB();
    return false;
}

// Outcome of looking for the result's domain before it is written: nothing while it is there.
std::optional<Outcome> missingDomain(cDB &library, qint64 domainId)
{
    // A failed look-up must not pass for a deleted domain, so the empty answer is tested before
    // the value in it is used.
    const std::optional<bool> exists = DomainExists(library, domainId);
    if (!exists)
        return Outcome::Failed;
    return *exists ? std::nullopt : std::optional<Outcome>(Outcome::DomainGone);
}

// The domain's incoming links become the first of `links`; false after a failure, rolled back.
bool replaceBackLinks(cDB &library, qint64 id, const QList<cBackLink> &links, const QString &when)
{
    // The old links go first, so an empty list leaves the domain with none. Nothing is committed
    // here; the delete and the inserts belong to the transaction StoreStatistics commits.
    if (!run(library, QStringLiteral("DELETE FROM backLinks WHERE domainId=?"), {id}))
        return false;
    // Links beyond kBackLinksKept are dropped in the order of the list, so the order in which they
    // arrive decides which are kept.
    for (int i = 0; i < links.size() && i < kBackLinksKept; ++i) {
        const cBackLink &link = links.at(i);
        if (!run(library,
                 QStringLiteral("INSERT INTO backLinks (domainId, dateRetrieved, backLinkUrl, backClickLinkUrl, "
                                "backLinkTitle) VALUES (?, ?, ?, ?, ?)"),
                 {id, when, WithoutNul(link.URL), WithoutNul(link.ClickedURL), WithoutNul(link.Title)}))
            return false;
    }
    return true;
}

// The domain's bookmark tags become `tags`; false after a failure, rolled back.
bool replaceTags(cDB &library, qint64 id, const Dictionary &tags)
{
    // As with the links, an empty dictionary clears the domain's tags, and the commit is left to
    // the caller.
    if (!run(library, QStringLiteral("DELETE FROM tags WHERE domainId=?"), {id}))
        return false;
    for (int i = 0; i < tags.Count(); ++i) {
        if (!run(library, QStringLiteral("INSERT INTO tags (domainId, tagName, count) VALUES (?, ?, ?)"),
                 {id, WithoutNul(tags.Key(i)), tagCount(tags.ValueAt(i))}))
            return false;
    }
    return true;
}

} // namespace

// Takes out the NUL characters and keeps what follows them: "ab", a NUL and "c" become "abc". Text
// from outside may hold one, and code that reads C strings would end the text there.
QString WithoutNul(const QString &text)
{
    QString clean = text;
    clean.remove(QChar(0));
    return clean;
}

// Has three answers: true, false, and nothing when the query itself failed. Test for the empty
// case first.
std::optional<bool> DomainExists(cDB &library, qint64 domainId)
{
    // The store functions already hold this lock when they get here through missingDomain, so it
    // must remain one that the same thread can take again.
    auto lock = library.Lock();
    RecordSetRef rows = library.SQLSelect(QStringLiteral("SELECT 1 FROM domains WHERE domainId=? LIMIT 1"), {domainId});
    if (!rows || library.LastErrorCode != 0)
        return std::nullopt;
    return !rows->AtEnd();
}


// ---- WHOIS -------------------------------------------------------------------------------------

bool WhoisAnswer::IsEmpty() const
{
    // The failure code does not count: an answer is empty only when every registration field is
    // missing. A single name server is enough to make it an answer.
    return registrar.isEmpty() && registrarUrl.isEmpty() && owner.isEmpty() && !expiry.isValid() && !created.isValid()
           && nameServers.isEmpty();
}

// Data outweighs a failure: an answer that timed out but still brought a registrar gives no note.
// Otherwise the note names the failure, or says that no data was found when the query ended
// without one.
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
    // The text for one domain has its own key and no marker; other counts, 0 included, use the
    // plural text with the number filled in.
    return count == 1 ? Localizable::Lookup("WNDMain", "kWhoisNameNotRead",
                                            QStringLiteral("no whois look-up for 1 domain: the library could not be read"))
                      : Localizable::Filled(Localizable::Lookup("WNDMain", "kWhoisNamesNotRead",
                                                                QStringLiteral("no whois look-up for ^0 domains: the "
                                                                               "library could not be read")),
                                            {QString::number(count)});
}

// Sets only what the answer holds, so a look-up without an owner leaves the owner shown before.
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
    // Adds one column and one value per call, which keeps the question marks and the bound values
    // in the same order.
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
    // Decided before the lock is taken, so an answer without data never waits for the library.
    if (columns.isEmpty())
        return Outcome::NothingToWrite;

    // Held until the function returns, so the checks, the update and the commit run under one
    // lock.
    auto lock = library.Lock();
    if (anothersTransactionOpen(library))
        return Outcome::Failed;
    // An UPDATE that matches no row is not an error in SQL. Without this check, a domain deleted
    // while its answer was on the way would be reported as Written.
    if (const std::optional<Outcome> missing = missingDomain(library, domainId))
        return *missing;
    // Must be added last, since it is bound to the question mark of the WHERE clause.
    values << domainId;
    if (!run(library, QStringLiteral("UPDATE domains SET ") + columns.join(QLatin1Char(',')) + QStringLiteral(" WHERE domainId=?"),
             values))
        return Outcome::Failed;
    return library.CommitDB() ? Outcome::Written : Outcome::Failed;
}

// ---- Site statistics ---------------------------------------------------------------------------

QString PageNote(const Statistics &statistics, const QString &shownName)
{
    // The causes below are tried from the most exact to the least: timeout, other socket error,
    // redirects, server status, no answer at all. A status of 404 gives "the home page of
    // example.org could not be read: the server answered 404".
    if (statistics.read.page)
        return {};
    const auto text = [](const char *name, const char *english, const QStringList &values = {}) {
        return Localizable::Filled(Localizable::Lookup("WNDMain", name, QString::fromUtf8(english)), values);
    };
    QString why;
    if (statistics.pageError == HTTPSocket::kErrorTimedOut) {
        // Whole seconds, at least 1: 2500 ms is shown as 2, and 500 ms as 1 rather than 0.
        const int seconds = std::max(1, statistics.pageTimeoutMs / 1000);
        why = text("kPageTimedOut", "no answer within ^0 s", {QString::number(seconds)});
    } else if (statistics.pageError != 0) {
        const int error = statistics.pageError;
        const auto known = std::find_if(std::begin(kPageFailures), std::end(kPageFailures),
                                        [error](const PageFailure &failure) { return failure.error == error; });
        why = known != std::end(kPageFailures) ? text(known->name, known->english)
                                                : text("kPageFailed", "error ^0", {QString::number(error)});
    } else if (statistics.pageRedirectedTooOften) {
        why = text("kPageRedirectLoop", "a redirect loop (too many redirects)");
    } else if (statistics.pageStatus != 0) {
        why = text("kPageStatus", "the server answered ^0", {QString::number(statistics.pageStatus)});
    } else {
        why = text("kPageNoAnswer", "no answer came");
    }
    return text("kPageNotRead", "the home page of ^0 could not be read: ^1", {shownName, why});
}

void ShowStatistics(cDisplayObject &object, const Statistics &statistics)
{
    // The read flags tell a figure that is really 0 from one that did not come. The first replaces
    // what the object shows, the second leaves it alone.
    const Statistics::Read &read = statistics.read;
    if (read.bookmarks)
        object.AddProperty(QStringLiteral("totalTags"), statistics.bookmarks);
    if (read.traffic)
        object.AddProperty(QStringLiteral("totalLinks"), statistics.incomingLinks);
    if (read.stories)
        object.AddProperty(QStringLiteral("diggstories"), statistics.stories);
    if (read.pageRank)
        object.AddProperty(QStringLiteral("currentPageRank"), statistics.pageRank);
    if (read.page) {
        object.AddProperty(QStringLiteral("ip"), statistics.ip);
        object.AddProperty(QStringLiteral("pageTitle"), statistics.pageTitle);
        object.AddProperty(QStringLiteral("pageDescription"), statistics.pageDescription);
    }
    // A page that was read without bringing an icon keeps the icon the object already has.
    if (read.page && !statistics.favicon.isNull()) {
        object.AddProperty(QStringLiteral("favicon"), statistics.favicon);
        object.EditProperty(DomainTile::kCacheWidth, 0);
    }
    // The traffic answer may come without a usable rank. A rank of 0 or below is left out, though
    // the incoming links of the same answer are shown.
    if (read.traffic && statistics.alexaRank > 0)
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
    // One stamp is used for the whole result, so its rank rows and links carry the same time.
    const QString when = stamp.toString(kStampForm);

    // Comes before the read flags: when the site was not asked, nothing is written, whatever else
    // the result holds.
    if (!statistics.siteAsked)
        return Outcome::NothingToWrite;
    const Statistics::Read &read = statistics.read;

    QStringList columns;
    QVariantList values;
    // Keeps the bare column name, unlike the helper in StoreWhois, because the blog figures below
    // search this list by name. The "=?" is added when the statement is built.
    const auto set = [&](const char *column, const QVariant &value) {
        columns << QLatin1String(column);
        values << value;
    };
    // Only the page says the domain was brought up to date: without it the next update asks again.
    if (read.page) {
        set("LastUpdated", stamp.date().toString(kDateForm));
        set("ip", statistics.ip);
        set("pageTitle", WithoutNul(statistics.pageTitle));
        set("pageDescription", WithoutNul(statistics.pageDescription));
        if (!statistics.favicon.isNull())
            set("favicon", DomainLibrary::PictureText(statistics.favicon));
    }
    if (read.bookmarks)
        set("totalTags", statistics.bookmarks);
    if (read.traffic)
        set("totalLinks", statistics.incomingLinks);
    if (read.stories)
        set("diggStories", statistics.stories);
    if (read.pageRank)
        set("currentPageRank", statistics.pageRank);
    // Decides both the column in domains and the row in alexaRanks, so the current rank and its
    // history cannot disagree.
    const bool trafficRank = read.traffic && statistics.alexaRank > 0;
    if (trafficRank)
        set("currentAlexaRank", statistics.alexaRank);
    if (statistics.blog) {
        for (int i = 0; i < statistics.blog->Count(); ++i) {
            const BlogFigure *figure = blogFigure(statistics.blog->Key(i));
            if (!figure)
                continue;
            const QString column = QLatin1String(figure->column);
            // When two entries of the blog answer lead to the same column, the later value takes
            // the place of the earlier one. The column is thus named once in the UPDATE, and both
            // lists stay equally long.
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
    // Links have no column in domains, so they are asked about separately; even an empty list has
    // work to do, as it clears the old links. Tags need no such test, because read bookmarks have
    // already set totalTags.
    if (columns.isEmpty() && !read.backLinks)
        return Outcome::NothingToWrite;

    auto lock = library.Lock();
    if (anothersTransactionOpen(library))
        return Outcome::Failed;
    if (const std::optional<Outcome> missing = missingDomain(library, id))
        return *missing;

    // The rank tables gain a row with each stored result, while domains keeps only the latest
    // figure.
    if (read.pageRank
        && !run(library, QStringLiteral("INSERT INTO pageRanks (domainId, dateRetrieved, pageRank) VALUES (?, ?, ?)"),
                {id, when, statistics.pageRank}))
        return Outcome::Failed;
    if (trafficRank
        && !run(library, QStringLiteral("INSERT INTO alexaRanks (domainId, dateRetrieved, alexaRank) VALUES (?, ?, ?)"),
                {id, when, statistics.alexaRank}))
        return Outcome::Failed;

    // With only links to store there is no column to set, and an UPDATE with an empty SET list is
    // not valid SQL.
    if (!columns.isEmpty()) {
        QStringList assignments;
        for (const QString &column : std::as_const(columns))
            assignments << column + QStringLiteral("=?");
        // Added after the last column value, to match the WHERE clause at the end of the
        // statement.
        values << id;
        const QString update = QStringLiteral("UPDATE domains SET ") + assignments.join(QLatin1Char(','))
                               + QStringLiteral(" WHERE domainId=?");
        if (!run(library, update, values))
            return Outcome::Failed;
    }
    // After a failure here the rollback has already happened in run, and it took the rank rows and
    // the update with it.
    if (read.backLinks && !replaceBackLinks(library, id, statistics.backLinks, when))
        return Outcome::Failed;
    if (read.bookmarks && !replaceTags(library, id, statistics.tags))
        return Outcome::Failed;
    // The only commit of the function: ranks, columns, links and tags become permanent together.
    return library.CommitDB() ? Outcome::Written : Outcome::Failed;
}

} // namespace ResultStorage
