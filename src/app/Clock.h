#pragma once

#include <QDateTime>

// The program's clock. The program reads the system time; a test sets a fixed time.
// Times stored as numbers keep the framework's count of seconds since 1 January 1904 00:00
// local time (TotalSeconds), so stored settings keep their meaning.
namespace Clock {

QDateTime Now();
// Seconds since 1904, as a Double; the framework's count for "now".
double TotalSecondsNow();

double TotalSeconds(const QDateTime &when);
QDateTime FromTotalSeconds(double seconds);

// Fixes the time that Now() answers (an invalid time returns to the system clock).
void SetTestTime(const QDateTime &when);

} // namespace Clock
