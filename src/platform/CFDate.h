#pragma once

#include "platform/CFObject.h"

#include <QDateTime>

// A Core Foundation date: seconds from 1 January 2001, 00:00 UTC. Both directions count from
// that moment in UTC, so a date comes back as the same instant in whatever time zone, to the
// millisecond a QDateTime holds.
class CFDate : public CFObject {
public:
    CFDate(CFTypeRef reference, bool retain) : CFObject(reference, retain) {}
    // An invalid date raises NilObjectException.
    explicit CFDate(const QDateTime &date);

    // The date in local time.
    operator QDateTime() const;
    QDateTime Value() const { return *this; }

    // The moment absolute times count from.
    static QDateTime ReferenceDate();
};
