/*
 * Makes and reads the numbers, data blocks, booleans and dates that the program holds as CFTypeRef
 * references into a shared table, and turns XML data into property lists. A creator stores an
 * object and returns its reference; an accessor looks the reference up with the expected type and
 * works on the object while a TableLock is held. Numbers are first reduced to six canonical types,
 * kept as a qint64 or a double, and converted again on reading. Changes that can lengthen a data
 * block pass one check of mutability, range and capacity before the bytes are touched.
 */
#include "platform/CFSystem.h"

#include "platform/CFSystemTable.h"
#include "platform/PropertyListReader.h"
#include "platform/RuntimeException.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace CFSystem {

namespace internal {

namespace {

// Folds the type names that share a width and kind into one, so the later switches need a case
// only for each of the six results. CFIndex and long count as 32 bits and CGFloat as a 32-bit
// float, whatever the processor.
CFNumberType canonicalType(CFIndex type)
{
    switch (type) {
    case kCFNumberSInt8Type:
    case kCFNumberCharType:
        return kCFNumberSInt8Type;
    case kCFNumberSInt16Type:
    case kCFNumberShortType:
        return kCFNumberSInt16Type;
    // The types whose width follows the processor are those of the 32-bit system.
    case kCFNumberSInt32Type:
    case kCFNumberIntType:
    case kCFNumberLongType:
    case kCFNumberCFIndexType:
    case kCFNumberNSIntegerType:
        return kCFNumberSInt32Type;
    case kCFNumberSInt64Type:
    case kCFNumberLongLongType:
        return kCFNumberSInt64Type;
    case kCFNumberFloat32Type:
    case kCFNumberFloatType:
    case kCFNumberCGFloatType:
        return kCFNumberFloat32Type;
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType:
        return kCFNumberFloat64Type;
    default:
        // 0 marks an unknown type. Callers must test for it before byteSize, which would answer 8.
        return CFNumberType(0);
    }
}

// Takes only a result of canonicalType: the default stands for the 64-bit integer and the double,
// so an alias such as kCFNumberCharType would wrongly count as 8 bytes.
int byteSize(CFNumberType canonical)
{
    switch (canonical) {
    case kCFNumberSInt8Type:
        return 1;
    case kCFNumberSInt16Type:
        return 2;
    case kCFNumberSInt32Type:
    case kCFNumberFloat32Type:
        return 4;
    default:
        return 8;
    }
}

// The copy avoids reading through a pointer that may not be aligned for T. The block must hold at
// least sizeof(T) bytes; CFNumberCreate checks that before it calls.
template <class T> T readAs(const QByteArray &block)
{
    T value;
    std::memcpy(&value, block.constData(), sizeof value);
    return value;
}

// Overwrites the first sizeof(T) bytes and leaves the rest and the block's size alone. The caller
// has checked that the block is long enough.
template <class T> void writeAs(QByteArray &block, T value) { std::memcpy(block.data(), &value, sizeof value); }

// An integer of the given range from a double: fractions cut, the ends held, NaN as 0; exact
// tells whether nothing was lost.
template <class T> T toInteger(double x, bool &exact)
{
    using Limits = std::numeric_limits<T>;
    // NaN has to go first: it fails both range tests below, and casting it to an integer is
    // undefined.
    if (std::isnan(x)) {
        exact = false;
        return 0;
    }
    // The ends are settled before the cast, which is undefined for a double outside T. For qint8,
    // -128.0 gives -128 exactly, while -128.5 gives -128 with exact false.
    if (x <= double(Limits::min())) {
        exact = x == double(Limits::min());
        return Limits::min();
    }
    if (x >= double(Limits::max())) {
        // The largest 64-bit integer is not a double; anything this far up is beyond it.
        exact = sizeof(T) < 8 && x == double(Limits::max());
        return Limits::max();
    }
    // The cast cuts toward zero, so 12.9 becomes 12 and comparing back shows the loss; -3.0
    // becomes -3 and is exact.
    const T value = T(x);
    exact = double(value) == x;
    return value;
}

// Holds an integer at the ends of T instead of letting it wrap: 300 as qint8 gives 127 with exact
// false, and 100 stays 100 with exact true.
template <class T> T narrowInteger(qint64 v, bool &exact)
{
    using Limits = std::numeric_limits<T>;
    const T value = T(std::clamp<qint64>(v, Limits::min(), Limits::max()));
    exact = qint64(value) == v;
    return value;
}

// A total order over numbers of any kind: whole numbers compare exactly with each other and
// with doubles, and NaN sorts below every other number and equals itself.
int compareNumbers(const NumberObject &a, const NumberObject &b)
{
    // Two integers never pass through floating point, where neighbours above 2^53 could fall
    // together.
    if (!a.isFloat && !b.isFloat)
        return a.integer < b.integer ? -1 : (a.integer > b.integer ? 1 : 0);
    // NaN is handled apart because every < and > with it is false, which would make it equal to
    // any number in the last line.
    const bool aNaN = a.isFloat && std::isnan(a.real);
    const bool bNaN = b.isFloat && std::isnan(b.real);
    if (aNaN || bNaN)
        return aNaN == bNaN ? 0 : (aNaN ? -1 : 1);
    // A double would round large integers: 2^53 + 1 would become 2^53 and tie with the double
    // 2^53. A long double with a 64-bit mantissa holds every qint64.
    const long double x = a.isFloat ? (long double)a.real : (long double)a.integer;
    const long double y = b.isFloat ? (long double)b.real : (long double)b.integer;
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace

// The cast is unchecked, so the caller must already know that other is a number. The kind doesn't
// matter: integer 3 equals 3.0.
bool NumberObject::equals(const Object &other) const
{
    return compareNumbers(*this, static_cast<const NumberObject &>(other)) == 0;
}

CFHashCode NumberObject::hash() const
{
    // Equal numbers of different kinds hash alike.
    if (!isFloat)
        return CFHashCode(qHash(integer));
    // A whole double is hashed as its integer, 3.0 like 3 and -0.0 like 0. The bound keeps the
    // cast within qint64, which ends near 9.22e18, and turns away infinity, which passes the trunc
    // test.
    if (std::trunc(real) == real && std::abs(real) < 9.0e18)
        return CFHashCode(qHash(qint64(real)));
    return CFHashCode(qHash(real));
}

} // namespace internal

using namespace internal;

// Numbers

CFTypeRef CFNumberCreate(CFAllocatorRef, CFIndex type, const QByteArray &value)
{
    const TableLock lock;
    const CFNumberType canonical = canonicalType(type);
    // An unknown type yields the null reference, whereas a block that is too short raises an
    // exception. Bytes beyond the type's width are ignored.
    if (canonical == 0)
        return 0;
    if (value.size() < byteSize(canonical))
        throw OutOfBoundsException(QStringLiteral("CFNumberCreate: a number of type %1 needs %2 bytes, not %3")
                                       .arg(type)
                                       .arg(byteSize(canonical))
                                       .arg(value.size()));
    // Integers are widened with their sign, so the single byte 0xFF is kept as -1, and a float is
    // widened to double without loss. The object gets the canonical type, not the alias that was
    // asked for.
    switch (canonical) {
    case kCFNumberSInt8Type:
        return store(std::make_unique<NumberObject>(canonical, qint64(readAs<qint8>(value))));
    case kCFNumberSInt16Type:
        return store(std::make_unique<NumberObject>(canonical, qint64(readAs<qint16>(value))));
    case kCFNumberSInt32Type:
        return store(std::make_unique<NumberObject>(canonical, qint64(readAs<qint32>(value))));
    case kCFNumberSInt64Type:
        return store(std::make_unique<NumberObject>(canonical, readAs<qint64>(value)));
    case kCFNumberFloat32Type:
        return store(std::make_unique<NumberObject>(canonical, double(readAs<float>(value))));
    default:
        return store(std::make_unique<NumberObject>(canonical, readAs<double>(value)));
    }
}

namespace {
// Callers here take a TableLock first and finish with the reference before the lock is released;
// keep to that in new ones. The function name is passed on to the look-up.
const NumberObject &numberOf(CFTypeRef number, const char *function)
{
    return lookUpAs<NumberObject>(number, kNumberTypeID, function);
}
} // namespace

CFNumberType CFNumberGetType(CFTypeRef number)
{
    const TableLock lock;
    return numberOf(number, "CFNumberGetType").type;
}

CFIndex CFNumberGetByteSize(CFTypeRef number)
{
    const TableLock lock;
    return byteSize(numberOf(number, "CFNumberGetByteSize").type);
}

bool CFNumberIsFloatType(CFTypeRef number)
{
    const TableLock lock;
    return numberOf(number, "CFNumberIsFloatType").isFloat;
}

// Writes the number in the requested type at the start of value and returns whether it survived
// unchanged. A false result still leaves the nearest cut or held value in the block: 300 read as
// an 8-bit integer writes 127.
bool CFNumberGetValue(CFTypeRef number, CFIndex type, QByteArray &value)
{
    const TableLock lock;
    const NumberObject &n = numberOf(number, "CFNumberGetValue");
    const CFNumberType canonical = canonicalType(type);
    if (canonical == 0)
        refuse("CFNumberGetValue", QStringLiteral("no number type %1").arg(type));
    if (value.size() < byteSize(canonical))
        throw OutOfBoundsException(QStringLiteral("CFNumberGetValue: a number of type %1 needs %2 bytes, not %3")
                                       .arg(type)
                                       .arg(byteSize(canonical))
                                       .arg(value.size()));
    // Stays true for a 64-bit integer read as one, the case that needs no conversion.
    bool exact = true;
    switch (canonical) {
    case kCFNumberSInt8Type:
        writeAs(value, n.isFloat ? toInteger<qint8>(n.real, exact) : narrowInteger<qint8>(n.integer, exact));
        break;
    case kCFNumberSInt16Type:
        writeAs(value, n.isFloat ? toInteger<qint16>(n.real, exact) : narrowInteger<qint16>(n.integer, exact));
        break;
    case kCFNumberSInt32Type:
        writeAs(value, n.isFloat ? toInteger<qint32>(n.real, exact) : narrowInteger<qint32>(n.integer, exact));
        break;
    case kCFNumberSInt64Type:
        writeAs(value, n.isFloat ? toInteger<qint64>(n.real, exact) : n.integer);
        break;
    case kCFNumberFloat32Type: {
        const float f = float(n.asDouble());
        // A float keeps about 24 bits, so the integer 16777217 is written as 16777216 and reported
        // inexact. The bound keeps the cast back within qint64. NaN never equals itself, so it is
        // accepted by name.
        exact = n.isFloat ? (double(f) == n.real || std::isnan(n.real))
                          : (std::abs(f) < 9.2e18f && qint64(f) == n.integer);
        writeAs(value, f);
        break;
    }
    default: {
        const double d = n.asDouble();
        // Stored reals are already doubles and lose nothing. An integer is converted back to see
        // whether it was rounded, as 2^53 + 1 is.
        exact = n.isFloat || (std::abs(d) < 9.2e18 && qint64(d) == n.integer);
        writeAs(value, d);
        break;
    }
    }
    return exact;
}

// Shares its order with NumberObject::equals, so NaN compares equal to NaN and less than any other
// number. The last argument is ignored.
CFComparisonResult CFNumberCompare(CFTypeRef number1, CFTypeRef number2, void *)
{
    const TableLock lock;
    const int c = compareNumbers(numberOf(number1, "CFNumberCompare"), numberOf(number2, "CFNumberCompare"));
    return c < 0 ? kCFCompareLessThan : (c > 0 ? kCFCompareGreaterThan : kCFCompareEqualTo);
}

double NumberValue(CFTypeRef number)
{
    const TableLock lock;
    return numberOf(number, "NumberValue").asDouble();
}

// Data

namespace {

const DataObject &dataOf(CFTypeRef data, const char *function)
{
    return lookUpAs<DataObject>(data, kDataTypeID, function);
}

// The data to be changed, when it may grow to newLength bytes.
DataObject &resizableData(CFTypeRef data, qint64 newLength, const char *function)
{
    // Mutability is checked before the length. The length comes as qint64 so that a caller's sum
    // is tested in full before it is narrowed to CFIndex.
    DataObject &d = mutableAs<DataObject>(data, kDataTypeID, function);
    if (newLength < 0 || newLength > std::numeric_limits<CFIndex>::max())
        throw OutOfBoundsException(QString::fromLatin1(function)
                                   + QStringLiteral(": a length of %1 bytes is out of range").arg(newLength));
    // A capacity of 0 means no limit. With a capacity of 10 and 8 bytes held, appending 3 asks for
    // 11 and is refused.
    if (d.capacity > 0 && newLength > d.capacity)
        refuse(function, QStringLiteral("the data holds at most %1 bytes").arg(d.capacity));
    return d;
}

// Lets a caller use fewer bytes than the block holds, but not more; 0 is allowed.
void checkCount(const QByteArray &bytes, CFIndex length, const char *function)
{
    if (length < 0 || length > bytes.size())
        throw OutOfBoundsException(
            QString::fromLatin1(function)
            + QStringLiteral(": %1 bytes asked of a block of %2").arg(length).arg(bytes.size()));
}

} // namespace

CFTypeRef CFDataCreate(CFAllocatorRef, const QByteArray &bytes)
{
    const TableLock lock;
    // Called only for its range check, since the result is dropped: the length must fit a CFIndex
    // for CFDataGetLength to report it.
    ToCFIndex(bytes.size(), "CFDataCreate");
    return store(std::make_unique<DataObject>(bytes, false, 0));
}

CFTypeRef CFDataCreate(CFAllocatorRef allocator, const QByteArray &bytes, CFIndex length)
{
    checkCount(bytes, length, "CFDataCreate");
    return CFDataCreate(allocator, bytes.left(length));
}

CFTypeRef CFDataCreateMutable(CFAllocatorRef, CFIndex capacity)
{
    const TableLock lock;
    checkCapacity(capacity, 0, "CFDataCreateMutable");
    return store(std::make_unique<DataObject>(QByteArray(), true, capacity));
}

CFTypeRef CFDataCreateMutableCopy(CFAllocatorRef, CFIndex capacity, CFTypeRef data)
{
    const TableLock lock;
    const DataObject &source = dataOf(data, "CFDataCreateMutableCopy");
    // The capacity is checked against the bytes already there, not just for its own range. The
    // source may be immutable, as it is only read.
    checkCapacity(capacity, source.bytes.size(), "CFDataCreateMutableCopy");
    return store(std::make_unique<DataObject>(source.bytes, true, capacity));
}

CFIndex CFDataGetLength(CFTypeRef data)
{
    const TableLock lock;
    return ToCFIndex(dataOf(data, "CFDataGetLength").bytes.size(), __func__);
}

void CFDataGetBytes(CFTypeRef data, CFRange range, QByteArray &buffer)
{
    const TableLock lock;
    const DataObject &d = dataOf(data, "CFDataGetBytes");
    // The range is checked against the data first, then its length against the buffer. The bytes
    // land at the buffer's start; the buffer is not resized and its remaining bytes stay.
    checkRange(range.location, range.length, ToCFIndex(d.bytes.size(), __func__), "CFDataGetBytes");
    if (range.length > buffer.size())
        throw OutOfBoundsException(
            QStringLiteral("CFDataGetBytes: %1 bytes do not fit a block of %2").arg(range.length).arg(buffer.size()));
    if (range.length > 0)
        std::memcpy(buffer.data(), d.bytes.constData() + range.location, size_t(range.length));
}

void CFDataAppendBytes(CFTypeRef data, const QByteArray &bytes, CFIndex length)
{
    const TableLock lock;
    checkCount(bytes, length, "CFDataAppendBytes");
    const DataObject &current = dataOf(data, "CFDataAppendBytes");
    // The sum is made in qint64: two CFIndex lengths added as CFIndex could overflow before
    // resizableData sees them.
    DataObject &d = resizableData(data, qint64(current.bytes.size()) + length, "CFDataAppendBytes");
    try {
        d.bytes.append(bytes.constData(), length);
    } catch (const std::bad_alloc &) {
        outOfMemory("CFDataAppendBytes");
    }
}

void CFDataDeleteBytes(CFTypeRef data, CFRange range)
{
    const TableLock lock;
    // Deleting can't exceed a capacity, so mutability and the range are the only checks.
    DataObject &d = mutableAs<DataObject>(data, kDataTypeID, "CFDataDeleteBytes");
    checkRange(range.location, range.length, ToCFIndex(d.bytes.size(), __func__), "CFDataDeleteBytes");
    d.bytes.remove(range.location, range.length);
}

void CFDataSetLength(CFTypeRef data, CFIndex length)
{
    const TableLock lock;
    DataObject &d = resizableData(data, length, "CFDataSetLength");
    // Read before the resize, because it marks where the new bytes begin.
    const qsizetype old = d.bytes.size();
    try {
        d.bytes.resize(length);
    } catch (const std::bad_alloc &) {
        outOfMemory("CFDataSetLength");
    }
    // Growing a QByteArray leaves the added bytes uninitialised, so they are cleared: from 4 to 10
    // bytes, offsets 4 to 9 become 0. Shrinking needs nothing.
    if (length > old)
        std::memset(d.bytes.data() + old, 0, size_t(length - old));
}

void CFDataIncreaseLength(CFTypeRef data, CFIndex extraLength)
{
    const TableLock lock;
    if (extraLength < 0)
        refuse("CFDataIncreaseLength", QStringLiteral("negative length"));
    const qint64 length = qint64(dataOf(data, "CFDataIncreaseLength").bytes.size()) + extraLength;
    // Checks under this function's own name, and before the cast below could cut the length.
    // CFDataSetLength then takes the TableLock again on the same thread, so the lock must allow
    // nesting.
    resizableData(data, length, "CFDataIncreaseLength");
    CFDataSetLength(data, CFIndex(length));
}

void CFDataReplaceBytes(CFTypeRef data, CFRange range, const QByteArray &newBytes, CFIndex newLength)
{
    const TableLock lock;
    checkCount(newBytes, newLength, "CFDataReplaceBytes");
    const DataObject &current = dataOf(data, "CFDataReplaceBytes");
    checkRange(range.location, range.length, ToCFIndex(current.bytes.size(), __func__), "CFDataReplaceBytes");
    // The range was checked against the old size, so this can't go below zero. Replacing 4 of 10
    // bytes by 7 asks for 13; an empty range inserts and a newLength of 0 deletes.
    DataObject &d = resizableData(data, qint64(current.bytes.size()) - range.length + newLength, "CFDataReplaceBytes");
    try {
        d.bytes.replace(range.location, range.length, newBytes.constData(), newLength);
    } catch (const std::bad_alloc &) {
        outOfMemory("CFDataReplaceBytes");
    }
}

// Booleans and dates

CFTypeRef kCFBooleanTrue()
{
    const TableLock lock;
    // Made on first use and remembered in the table, so later calls return the same reference. The
    // lock keeps two threads from each making one.
    if (!table().booleanTrue)
        table().booleanTrue = store(std::make_unique<BooleanObject>(true), true);
    return table().booleanTrue;
}

CFTypeRef kCFBooleanFalse()
{
    const TableLock lock;
    if (!table().booleanFalse)
        table().booleanFalse = store(std::make_unique<BooleanObject>(false), true);
    return table().booleanFalse;
}

bool CFBooleanGetValue(CFTypeRef boolean)
{
    const TableLock lock;
    return lookUpAs<BooleanObject>(boolean, kBooleanTypeID, "CFBooleanGetValue").value;
}

CFTypeRef CFDateCreate(CFAllocatorRef, double absoluteTime)
{
    const TableLock lock;
    return store(std::make_unique<DateObject>(absoluteTime));
}

double CFDateGetAbsoluteTime(CFTypeRef date)
{
    const TableLock lock;
    return lookUpAs<DateObject>(date, kDateTypeID, "CFDateGetAbsoluteTime").absoluteTime;
}

// Property lists

CFTypeRef CFPropertyListCreateFromXMLData(CFAllocatorRef, CFTypeRef xmlData, CFOptionFlags mutabilityOption,
                                          CFTypeRef *errorString)
{
    if (mutabilityOption != kCFPropertyListImmutable)
        refuse("CFPropertyListCreateFromXMLData", QStringLiteral("only immutable property lists are made"));
    // The bytes are taken under the lock but parsed after it is released, so a long document
    // doesn't hold up other users of the table.
    QByteArray bytes;
    {
        const TableLock lock;
        bytes = dataOf(xmlData, "CFPropertyListCreateFromXMLData").bytes;
    }
    QString error;
    const CFTypeRef root = PropertyListReader::Read(bytes, error);
    // The error string is made only on failure and only if the caller gave a place for it; on
    // success *errorString is left as it was.
    if (root == 0 && errorString)
        *errorString = newString(error);
    return root;
}

} // namespace CFSystem
