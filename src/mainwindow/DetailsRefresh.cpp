/*
 * Decides which domains a refresh covers and which steps each one gets, without carrying any out.
 * QueryLastUpdated supplies the date, IsDue judges its age, and Plan turns that answer and the
 * user's choices into an ordered list. A missing date runs through all three as "due".
 */
#include "mainwindow/DetailsRefresh.h"

#include "app/Clock.h"
#include "database/cDB.h"

namespace DetailsRefresh {

namespace {
// "yyyy-MM-dd" leads every stored form; a time of day may follow after a space or a "T".
constexpr int kDateLength = 10;
} // namespace

QList<int> Participants(const QList<bool> &selected)
{
    QList<int> indexes;
    // An empty list also counts as none selected, but then there is nothing to loop over and the
    // result is empty.
    const bool noneSelected = !selected.contains(true);
    for (int index = 0; index < selected.size(); ++index) {
        if (noneSelected || selected.at(index))
            indexes << index;
    }
    return indexes;
}

std::optional<QDateTime> ReadLastUpdated(const QString &stored)
{
    const QString text = stored.trimmed();
    const QDate day = QDate::fromString(text.left(kDateLength), Qt::ISODate);
    if (!day.isValid())
        return std::nullopt;
    // Skips the one separator after the date, whichever character it is.
    const QString rest = text.mid(kDateLength + 1);
    // Seconds are tried first, then hours and minutes; text after them is ignored, so "14:20:33.5"
    // reads as 14:20:33.
    QTime time = QTime::fromString(rest.left(8), QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(rest.left(5), QStringLiteral("HH:mm"));
    return QDateTime(day, time.isValid() ? time : QTime(0, 0), Qt::LocalTime);
}

bool IsDue(const std::optional<QDateTime> &lastUpdated, const QDateTime &now)
{
    if (!lastUpdated)
        return true;
    // The comparison is strict: an age of exactly 86401 seconds is not yet due.
    return Clock::TotalSeconds(now) - Clock::TotalSeconds(*lastUpdated) > kDueAgeSeconds;
}

QList<Work> Plan(const Choices &choices, bool due, const std::function<bool()> &optionHeld)
{
    // Cancel leads, since it drops waiting entries and would otherwise remove those the later
    // steps queue.
    QList<Work> steps{Work::Cancel};
    // WHOIS data is fetched whatever the age of the statistics.
    if (choices.whois)
        steps << Work::Whois;
    if (!due && optionHeld && optionHeld())
        due = true;
    // FetchDue already covers the thumbnail, so the two steps never appear together.
    if (due)
        steps << Work::FetchDue;
    else if (choices.thumbnails)
        steps << Work::Thumbnail;
    return steps;
}

LastUpdate QueryLastUpdated(cDB &library, qint64 id)
{
    auto lock = library.Lock();
    const RecordSetRef row =
        library.SQLSelect(QStringLiteral("SELECT LastUpdated FROM domains WHERE domainId=? LIMIT 1"), {id});
    LastUpdate answer;
    if (!row) {
        answer.failed = true;
        return answer;
    }
    // A domain without a row leaves `when` empty too, but `failed` stays false.
    if (!row->AtEnd())
        answer.when = ReadLastUpdated(row->IdxField(1));
    return answer;
}

} // namespace DetailsRefresh
