#pragma once

#include "platform/CFObject.h"

#include <QByteArray>
#include <QString>

#include <memory>

class CFMutableData;

// A Core Foundation data object: a counted run of bytes, moved to and from QByteArray blocks and
// byte strings, and parsed as a property list. Ranges count bytes from 0; a range or a byte
// count that leaves the data or the block raises instead of reaching outside either.
class CFData : public CFObject, public CFPropertyList {
public:
    CFData(CFTypeRef reference, bool retain) : CFObject(reference, retain) {}
    // The first length bytes of the block; a nil block raises NilObjectException unless length is 0.
    CFData(const QByteArray *bytes, CFIndex length);
    // The bytes of the text as stored, with no conversion.
    explicit CFData(const QByteArray &text);
    explicit CFData(const QByteArray *bytes);
    // Empty.
    CFData();

    CFIndex Length() const;
    // Replaces the held data with the bytes of the text.
    CFData &operator=(const QByteArray &text);
    operator QByteArray() const { return GetBytesAsString(); }
    // Nil when no copy can be made.
    std::shared_ptr<CFMutableData> GetMutableCopy() const;
    // A new block of all the bytes, or of length bytes from start (0: all), never more than there are.
    QByteArray Value() const { return GetBytes(); }
    QByteArray Value(CFIndex start, CFIndex length) const { return GetBytes(start, length); }
    // The root object of the property list the bytes hold, or nil with the parser's reason in
    // errorText; raises nothing for bytes that are no property list.
    CFObjectRef CreateObjectFromPropertyList(QString &errorText) const;

protected:
    struct NoData {};
    explicit CFData(NoData) {}
    // The first length bytes of the block, checked; nothing for length 0.
    static QByteArray FirstBytes(const QByteArray *bytes, CFIndex length);
    // Stores a new object holding the bytes; a mutable subclass makes a mutable one.
    virtual void CreateWithBytes(const QByteArray &bytes);

private:
    QByteArray GetBytes(CFIndex start, CFIndex length) const;
    QByteArray GetBytes() const { return GetBytes(0, 0); }
    QByteArray GetBytesAsString() const { return GetBytes(); }
};
