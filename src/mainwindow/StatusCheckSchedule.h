#pragma once

#include <QtGlobal>

#include <optional>

// When the hourly timer of the availability check starts a check, apart from the window: the
// interval chosen in the preferences ("Check_Status_Interval") against the time of the last check
// ("Last_Check_Date"), both in seconds since 1904.
namespace StatusCheckSchedule {

// The seconds of a choice: 0 twelve hours, 1 a day, 2 two days, 3 a week, 4 four weeks; any other
// choice never starts a check.
std::optional<qint64> IntervalSeconds(int choice);

// A check is due once the whole interval has passed since the last one.
bool Due(double lastCheck, double now, int choice);

} // namespace StatusCheckSchedule
