#pragma once

#include "app/cDisplayObject.h"
#include "platform/Dictionary.h"
#include "sitedata/cBackLink.h"
#include "whois/DomainQuery.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class cDB;

// What the background workers found for one domain, stored in the library and shown on the
// domain's object in the viewer, apart from the window: the registration data of a WHOIS
// look-up and the site statistics.
//
// Each result is stored in a transaction of its own: work still pending on the library is
// committed first, so that a failing statement rolls back this result alone. A result for a
// domain that is no longer in the library writes nothing; one whose domain could not be looked
// for is a failure.
namespace ResultStorage {

enum class Outcome {
    Written,        // committed
    NothingToWrite, // the result held no value to store
    DomainGone,     // the domain's row no longer exists
    Failed,         // a statement or the commit failed (the library has told the user); rolled back
};

// ---- WHOIS ----

struct WhoisAnswer {
    QString registrar;
    QString registrarUrl;
    QString owner;
    QDate expiry;  // invalid when not found
    QDate created; // invalid when not found
    QStringList nameServers;
    // How the command ended, when it ran out of time or failed (the command's queue only).
    DomainQuery::Failure failure = DomainQuery::Failure::None;
    QString failureReason;
    int timeoutMs = 0;

    // No field was found (a redacted or empty answer).
    bool IsEmpty() const;
};

// The fields of a WHOIS worker (the command's queue or the port-43 client): both name them alike.
template <class Worker>
WhoisAnswer AnswerOf(const Worker &worker)
{
    WhoisAnswer answer;
    answer.registrar = worker.Registrar;
    answer.registrarUrl = worker.ReferralUrl;
    answer.owner = worker.Owner;
    answer.expiry = worker.ExpiredDate;
    answer.created = worker.CreationDate;
    answer.nameServers = worker.nameServers;
    if constexpr (requires { worker.LastFailure; }) {
        answer.failure = worker.LastFailure;
        answer.failureReason = worker.FailureReason;
        answer.timeoutMs = worker.TimeoutMs;
    }
    return answer;
}

// The status line's note after a look-up that found no field, naming the domain as shown: the
// command's time ran out, the command failed and how, or the registry gave no data. Empty when
// the answer holds a field.
QString WhoisNote(const WhoisAnswer &answer, const QString &shownName);

// The status line's note after look-ups of `count` domains were dropped because the library
// could not read their names.
QString NamesNotReadNote(int count);

// The shown object takes "registrar", "Expiring", "Created", "owner" and "nameservers" where they
// were found, as the domain's row does: a field the answer withholds keeps what is stored.
void ShowWhois(cDisplayObject &object, const WhoisAnswer &answer);

// Writes the fields found (texts without NUL characters, dates as "YYYY-MM-DD", name servers
// joined by ",") into the domain's row in one statement. Like StoreStatistics, it begins a
// transaction of its own and ends only that: called while another's is open, it touches nothing
// and fails (logged).
Outcome StoreWhois(cDB &library, qint64 domainId, const WhoisAnswer &answer);

// ---- Site statistics ----

struct Statistics {
    qint64 domainId = 0;
    int pageRank = 0;
    int alexaRank = 0;
    double bookmarks = 0;      // the bookmark count: totalTags
    double incomingLinks = 0;  // totalLinks
    int stories = 0;
    QString ip;
    QString pageTitle;
    QString pageDescription;
    QImage favicon;                 // null when none was found
    std::optional<Dictionary> blog; // nothing when no blog answer arrived
    QList<cBackLink> backLinks;
    Dictionary tags;                // tag name to count
    // False when the site's page could not even be asked for (its address was no web address).
    bool siteAsked = true;
    // Which answers arrived. A figure whose answer did not come says nothing of the site, and the
    // library keeps what it holds for it.
    struct Read {
        bool page = true;      // the home page, answered with 200: title, description, address, favicon
        bool bookmarks = true; // the bookmark tags and their total
        bool backLinks = true; // the listed incoming links
        bool pageRank = true;
        bool traffic = true;   // the traffic rank and the total of incoming links
        bool stories = true;
    } read;
    // How the request for the home page ended: the status of its last answer (0 when none came),
    // the socket's error (0 when none), how long it could go without an answer, and whether it
    // was redirected too often.
    int pageStatus = 0;
    int pageError = 0;
    int pageTimeoutMs = 0;
    bool pageRedirectedTooOften = false;
};

// The fields of the statistics client when it has finished a domain.
template <class Client>
Statistics StatisticsOf(const Client &client)
{
    Statistics result;
    result.domainId = client.domainId;
    result.pageRank = client.PageRANK;
    result.alexaRank = client.AlexaRank;
    result.bookmarks = client.Total;
    result.incomingLinks = client.backLinksTotal;
    result.stories = client.DiggCount;
    result.ip = client.DomainIp;
    result.pageTitle = client.PageTitle;
    result.pageDescription = client.PageDescription;
    result.favicon = client.FavIcon;
    result.blog = client.TechnoratiTags;
    result.backLinks = client.BackLinks;
    result.tags = client.Tags;
    result.siteAsked = client.SiteAsked();
    const auto read = [&client](const QString &label) { return client.AnswersRead.contains(label); };
    result.read = {read(Client::kSiteDetails), read(Client::kDeliciousTags), read(Client::kYahooLinks),
                   read(Client::kGoogleRank),  read(Client::kAlexaData),     read(Client::kDiggStories)};
    result.pageStatus = client.PageStatus;
    result.pageError = client.PageError;
    result.pageRedirectedTooOften = client.PageRedirectedTooOften;
    result.pageTimeoutMs = client.TransferTimeout();
    return result;
}

// The status line's note when the home page could not be read, naming the domain as shown and
// why; empty when it was read.
QString PageNote(const Statistics &statistics, const QString &shownName);

// Only the first links are kept, newest result replacing the last.
constexpr int kBackLinksKept = 10;

// The shown object takes the figures that arrived; a favicon and a traffic rank only when there is
// one, as the library keeps the stored ones then. A new favicon makes the object's picture be drawn
// anew. Blog counts and dates that do not read as such are set to nothing.
void ShowStatistics(cDisplayObject &object, const Statistics &statistics);

// Writes what arrived, in one transaction: the page's fields and the LastUpdated date, the page
// rank with its history row, the traffic rank (when there is one) with its history row and the
// link total, the bookmark total, the story count, the blog columns of the figures present, and
// the back links (the first ten) and bookmark tags in place of the stored ones; `stamp` dates
// every row. A figure whose answer did not arrive keeps what the library holds. Without the page
// the domain keeps its LastUpdated date, so the next update of its details asks again; statistics
// gathered without asking the site (its address was no web address) write nothing at all.
Outcome StoreStatistics(cDB &library, const Statistics &statistics, const QDateTime &stamp);

// ---- Shared ----

// Whether the library still holds the domain; nothing when it could not be read (the library has
// told the user).
std::optional<bool> DomainExists(cDB &library, qint64 domainId);

// A text from outside without NUL characters, which the library's texts never hold.
QString WithoutNul(const QString &text);

} // namespace ResultStorage
