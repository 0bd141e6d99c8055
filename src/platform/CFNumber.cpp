/*
 * Makes Core Foundation numbers from a double and reads them back as one. Construction, SetValue
 * and assignment all run CreateNumberOfType, which lets the old reference go, lays the value out
 * as bytes of the requested type and adopts the new number. The callers then assert the result
 * under their own method name.
 */
#include "platform/CFNumber.h"

#include "platform/CFException.h"

#include <QByteArray>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

const QString kClass = QStringLiteral("CFNumber");

// Copies the value's bytes as they lie in memory, so the block has exactly the size and byte order
// of T.
template <class T> QByteArray staged(T value)
{
    QByteArray block(sizeof value, '\0');
    std::memcpy(block.data(), &value, sizeof value);
    return block;
}

} // namespace

CFNumber::CFNumber(double value, CFIndex type)
{
    CreateNumberOfType(value, type);
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

// Converting a double outside the target range to an integer is undefined in C++, so both limits
// are handled before the cast. NaN needs its own test because it compares false with either limit.
// The cast cuts toward zero: -2.9 gives -2.
qint32 CFNumber::StagedInteger(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    if (value >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    return qint32(value);
}

void CFNumber::CreateNumberOfType(double value, CFIndex type)
{
    // AdoptReference overwrites the stored reference without releasing it, so the old one must go
    // first. In the constructor nothing is held yet and this does nothing.
    ReleaseReference();
    QByteArray block;
    switch (type) {
    case kCFNumberSInt8Type:
    case kCFNumberCharType:
        // Narrowing keeps the low 8 bits: 300 becomes 44 and 200 becomes -56.
        block = staged(qint8(StagedInteger(value)));
        break;
    case kCFNumberSInt16Type:
    case kCFNumberShortType:
        block = staged(qint16(StagedInteger(value)));
        break;
    case kCFNumberSInt32Type:
    case kCFNumberIntType:
    case kCFNumberLongType:
    case kCFNumberCFIndexType:
        // All four of these types are staged as 4 bytes, the long and CFIndex types included.
        block = staged(StagedInteger(value));
        break;
    case kCFNumberFloat32Type:
        block = staged(float(value));
        break;
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType:
        block = staged(value);
        break;
    default:
        // The type is changed along with the block, because the type passed to CFNumberCreate must
        // describe the 8 bytes staged here.
        type = kCFNumberFloat64Type;
        block = staged(value);
        break;
    }
    AdoptReference(CFSystem::CFNumberCreate(kCFAllocatorDefault, type, block));
}

CFIndex CFNumber::Type() const
{
    AssertValidObject(QStringLiteral("Type"), kClass);
    return CFSystem::CFNumberGetType(pCFObjectRef);
}

bool CFNumber::IsFloatType() const
{
    AssertValidObject(QStringLiteral("IsFloat"), kClass);
    return CFSystem::CFNumberIsFloatType(pCFObjectRef);
}

int CFNumber::Compare(const CFNumber *other) const
{
    AssertValidObject(QStringLiteral("Compare"), kClass);
    if (!other)
        throw NilObjectException(QStringLiteral("CFNumber.Compare: no number to compare with"));
    return CFSystem::CFNumberCompare(pCFObjectRef, other->GetReference(), nullptr);
}

CFIndex CFNumber::ByteSize() const
{
    AssertValidObject(QStringLiteral("ByteSize"), kClass);
    return CFSystem::CFNumberGetByteSize(pCFObjectRef);
}

double CFNumber::Value() const
{
    AssertValidObject(QStringLiteral("Value"), kClass);
    // The buffer has the 8 bytes a Float64 needs. They are copied into the double afterwards,
    // which avoids reading a byte buffer through a double pointer.
    QByteArray buffer(sizeof(double), '\0');
    // A value that does not convert exactly comes back as converted.
    CFSystem::CFNumberGetValue(pCFObjectRef, kCFNumberFloat64Type, buffer);
    double value;
    std::memcpy(&value, buffer.constData(), sizeof value);
    return value;
}

void CFNumber::SetValue(double value)
{
    CreateNumberOfType(value, kCFNumberFloat64Type);
    AssertValidObject(QStringLiteral("Value"), kClass);
}

void CFNumber::SetValue(double value, CFIndex type)
{
    CreateNumberOfType(value, type);
    AssertValidObject(QStringLiteral("SetValue"), kClass);
}

CFNumber &CFNumber::operator=(double value)
{
    CreateNumberOfType(value, kCFNumberFloat64Type);
    AssertValidObject(QStringLiteral("Operator_Convert"), kClass);
    return *this;
}
