/*
 * Answers from Linux's /proc which descriptors a started program held, by parsing an ls listing,
 * and whether a process still runs, by its state letter.
 */
#include "ChildProbe.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace ChildProbe {

QList<int> Descriptors(const QByteArray &listing)
{
    // "lr-x------ 1 user group 64 Dec 17 21:15 3 -> /proc/4242/fd"
    static const QRegularExpression entry(QStringLiteral(" (\\d+) -> (.*)$"));
    // ls opens the directory it lists, so "3 -> /proc/4242/fd" is its own descriptor and is
    // dropped.
    static const QRegularExpression ownListing(QStringLiteral("^/proc/\\d+/fd$"));
    QList<int> found;
    for (const QByteArray &line : listing.split('\n')) {
        const QRegularExpressionMatch match = entry.match(QString::fromUtf8(line));
        if (match.hasMatch() && !ownListing.match(match.captured(2)).hasMatch())
            found << match.captured(1).toInt();
    }
    // ls orders names as text, 10 before 2.
    std::sort(found.begin(), found.end());
    return found;
}

bool Runs(qint64 pid)
{
    // An ended and reaped process has no stat file, so a failed open counts as not running.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) state ...": the state follows the last parenthesis.
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    // For "7 (a) b) Z 1" the last parenthesis is at 7 and the state at 9, past one space; Z is a
    // zombie.
    return close >= 0 && text.size() > close + 2 && text.at(close + 2) != 'Z';
}

} // namespace ChildProbe
