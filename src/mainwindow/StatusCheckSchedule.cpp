/*
 * Turns the chosen interval into seconds and compares it with the time since the last check,
 * keeping no state of its own.
 */
#include "mainwindow/StatusCheckSchedule.h"

namespace StatusCheckSchedule {

std::optional<qint64> IntervalSeconds(int choice)
{
    constexpr qint64 kHour = 3600;
    switch (choice) {
    case 0: return 12 * kHour;
    case 1: return 24 * kHour;
    case 2: return 2 * 24 * kHour;
    case 3: return 7 * 24 * kHour;
    case 4: return 4 * 7 * 24 * kHour;
    default: return std::nullopt;
    }
}

bool Due(double lastCheck, double now, int choice)
{
    const std::optional<qint64> interval = IntervalSeconds(choice);
    // Choice 0 is due from exactly 43200 seconds on; a last check later than `now` gives a
    // negative difference and is not due.
    return interval && now - lastCheck >= double(*interval);
}

} // namespace StatusCheckSchedule
