#pragma once

#include <QString>
#include <QVariant>

// The receiver of the unpacking thread's one result: "Uncompressed" or "Error", with the path of
// the unpacked top-level item as the value. Delivered on the main thread; the answer is not
// looked at.
class messenger {
public:
    virtual ~messenger() = default;
    virtual bool SendMessage(const QString &message, const QVariant &value) = 0;
};
