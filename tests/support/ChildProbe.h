#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What the programs that the program under test starts inherit and leave running. A shell
// script writes the listing with kListDescriptors (redirected to a file); Descriptors reads it.
namespace ChildProbe {

// Lists the descriptors that a program started from the script holds.
inline constexpr char kListDescriptors[] = "ls -l /proc/self/fd";

// The descriptor numbers in such a listing, without the one through which ls read the list.
QList<int> Descriptors(const QByteArray &listing);

// Whether the process `pid` is still running (one that has ended and waits to be reaped holds
// nothing and counts as ended).
bool Runs(qint64 pid);

} // namespace ChildProbe
