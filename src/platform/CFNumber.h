#pragma once

#include "platform/CFObject.h"

// A Core Foundation number, made from a double as one of Core Foundation's number types and
// read back as a double. Integer types take the double with its fraction cut and held within the
// 32-bit range (NaN as 0), then its low 8, 16 or 32 bits; types not listed, and the 64-bit
// integer types, are made as 64-bit floating point.
class CFNumber : public CFObject, public CFPropertyList {
public:
    CFNumber(CFTypeRef reference, bool retain) : CFObject(reference, retain) {}
    CFNumber(double value, CFIndex type);

    // The type Core Foundation keeps, which need not be the one asked for.
    CFIndex Type() const;
    CFIndex GetType() const { return Type(); }
    bool IsFloatType() const;
    // -1, 0 or 1; other may not be nil (NilObjectException).
    int Compare(const CFNumber *other) const;
    CFIndex ByteSize() const;

    double Value() const;
    double GetValue() const { return Value(); }
    operator double() const { return Value(); }
    // A new number of 64-bit floating point, whatever the type was.
    void SetValue(double value);
    void SetValue(double value, CFIndex type);
    CFNumber &operator=(double value);

    bool GreaterThan(const CFNumber *other) const { return Compare(other) == 1; }
    bool LessThan(const CFNumber *other) const { return Compare(other) == -1; }

    // The 32-bit integer an integer type is made from.
    static qint32 StagedInteger(double value);

private:
    void CreateNumberOfType(double value, CFIndex type);
};
