#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class cDB;

// What a refresh of domain details decides for each domain, apart from the window: which domains
// take part, whether a domain's site statistics are due, and the work queued for it in order. The
// window only carries the steps out on its queues.
namespace DetailsRefresh {

// Site statistics are fetched again once they are more than a day and a second old.
constexpr double kDueAgeSeconds = 86401;

// The three choices of the Update Domain Details dialog.
struct Choices {
    bool siteDetails = true;
    bool whois = true;
    bool thumbnails = true;
};

// One step of the work for a domain.
enum class Work {
    // Drop its progress marks and its waiting statistics and WHOIS entries.
    Cancel,
    // Mark it and queue a WHOIS lookup.
    Whois,
    // The due path: the details page's fetch with refresh on, which queues the thumbnail and
    // then the statistics as chosen (when the name is a web address).
    FetchDue,
    // Mark it and ask for its thumbnail directly; its statistics stay as they are.
    Thumbnail,
};

// The indexes of the viewer's domains that take part: the selected ones in viewer order, or all
// of them when none is selected.
QList<int> Participants(const QList<bool> &selected);

// A stored LastUpdated value as a date and time (a day without a time counts from its start);
// nothing for an empty text or one that does not read as a date.
std::optional<QDateTime> ReadLastUpdated(const QString &stored);

// Whether the statistics are due at `now`: no last update, or one more than kDueAgeSeconds ago.
bool IsDue(const std::optional<QDateTime> &lastUpdated, const QDateTime &now);

// The steps for one domain, in order. `optionHeld` is asked only when the statistics are not due
// (the Option key then forces them).
QList<Work> Plan(const Choices &choices, bool due, const std::function<bool()> &optionHeld);

// The domain's LastUpdated from the library. A failed query counts as no date, so the domain is
// refreshed; `failed` tells the caller so that it can keep the next failures quiet.
struct LastUpdate {
    std::optional<QDateTime> when;
    bool failed = false;
};
LastUpdate QueryLastUpdated(cDB &library, qint64 id);

} // namespace DetailsRefresh
