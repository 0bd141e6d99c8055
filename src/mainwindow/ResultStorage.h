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
// domain that is no longer in the library writes nothing.
namespace ResultStorage {

enum class Outcome {
    Written,        // committed
    NothingToWrite, // the result held no value to store
    DomainGone,     // the domain's row no longer exists
    Failed,         // a statement, the commit or the read of the domain failed (the library has
                    // told the user); rolled back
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
// joined by ",") into the domain's row in one statement.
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
    return result;
}

// Only the first links are kept, newest result replacing the last.
constexpr int kBackLinksKept = 10;

// The shown object takes the figures; a favicon and a traffic rank only when there is one, as
// the library keeps the stored ones then. A new favicon makes the object's picture be drawn anew.
// Blog counts and dates that do not read as such are set to nothing.
void ShowStatistics(cDisplayObject &object, const Statistics &statistics);

// Writes the page rank history, the traffic rank history (when there is a rank), the domain's
// statistics columns and the blog columns of the figures present, and replaces its back links
// (the first ten) and bookmark tags; `stamp` dates every row. Statistics gathered without asking
// the site (its address was no web address) write nothing: the domain keeps what it has and its
// LastUpdated date, so the next update of its details asks again.
Outcome StoreStatistics(cDB &library, const Statistics &statistics, const QDateTime &stamp);

// ---- Shared ----

// Whether the library still holds the domain, in `exists`. False when that could not be read,
// which the library has told the user: the domain is then not taken for gone.
[[nodiscard]] bool DomainExists(cDB &library, qint64 domainId, bool &exists);

// A text from outside without NUL characters, which the library's texts never hold.
QString WithoutNul(const QString &text);

} // namespace ResultStorage
