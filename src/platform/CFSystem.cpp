/*
 * Implements Core Foundation object and string calls in process, over a table that maps reference
 * numbers to objects. A call that works on an object takes the table lock, looks the reference up
 * and then reads or changes the object behind it. New objects enter through store, and CFRelease
 * takes them out when their count reaches zero. Bad references and ranges raise exceptions. The
 * helpers in the internal namespace hand out C++ references into the table's objects, so these
 * must be used while the lock is held.
 */
#include "platform/CFSystem.h"

#include "platform/CFSystemTable.h"
#include "platform/RuntimeException.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstring>
#include <limits>
#include <new>

namespace CFSystem {

namespace internal {

Table &table()
{
    // Built on first use, which makes it available to callers that run during static
    // initialization.
    static Table instance;
    return instance;
}

// Recursive because calls nest on one thread: destroying a URL object inside CFRelease calls
// CFRelease again for the string it kept. A plain mutex would block there.
QRecursiveMutex &tableMutex()
{
    static QRecursiveMutex mutex;
    return mutex;
}

// Throws on every path. Callers depend on that and go on without a return, as lookUp does before
// it dereferences the iterator.
void refuse(const char *function, const QString &what)
{
    throw InvalidArgumentException(QString::fromLatin1(function) + QStringLiteral(": ") + what);
}

void outOfMemory(const char *function)
{
    throw RuntimeException(QString::fromLatin1(function) + QStringLiteral(": not enough memory"));
}

// Separates two errors: 0 raises NilObjectException, while a number that is not in the table is
// refused as an invalid argument. The result refers to the table's own object and lasts as long as
// that entry.
Object &lookUp(CFTypeRef ref, const char *function)
{
    if (ref == 0)
        throw NilObjectException(QString::fromLatin1(function) + QStringLiteral(": null reference"));
    auto it = table().objects.find(ref);
    if (it == table().objects.end())
        refuse(function, QStringLiteral("0x%1 is no live object").arg(ref, 0, 16));
    return *it->second;
}

CFTypeRef store(std::unique_ptr<Object> object, bool keptBySystem)
{
    Table &t = table();
    // Stops before the counter can wrap round to 0, which means null, or to numbers already handed
    // out. The highest number itself is not given out.
    if (t.nextReference == std::numeric_limits<CFTypeRef>::max())
        throw RuntimeException(QStringLiteral("Core Foundation: out of references"));
    const CFTypeRef ref = t.nextReference++;
    object->keptBySystem = keptBySystem;
    // Counted separately so that LiveObjectCount can leave these objects out of its result.
    if (keptBySystem)
        ++t.systemKept;
    t.objects.emplace(ref, std::move(object));
    return ref;
}

void checkCapacity(CFIndex capacity, qint64 held, const char *function)
{
    // A capacity of 0 means no limit and passes whatever is held. With 3 elements held, 2 is
    // refused, and 3 and 0 are accepted.
    if (capacity < 0 || (capacity > 0 && capacity < held))
        refuse(function, QStringLiteral("capacity %1 too small").arg(capacity));
}

void checkRange(CFIndex location, CFIndex length, CFIndex size, const char *function)
{
    // The sum is widened to 64 bits so that two large values cannot wrap to a small or negative
    // one. In a size of 5 the range 5,0 passes, which lets an insertion at the end use this check,
    // but 4,2 does not.
    if (location < 0 || length < 0 || qint64(location) + length > size)
        throw OutOfBoundsException(QString::fromLatin1(function)
                                   + QStringLiteral(": range %1,%2 outside 0..%3").arg(location).arg(length).arg(size));
}

void checkIndex(CFIndex index, CFIndex size, const char *function)
{
    // Unlike checkRange, this refuses an index equal to the size, so a size of 0 refuses every
    // index.
    if (index < 0 || index >= size)
        throw OutOfBoundsException(QString::fromLatin1(function)
                                   + QStringLiteral(": index %1 outside 0..%2").arg(index).arg(size - 1));
}

std::vector<CFTypeRef> readBlock(const QByteArray *block, CFIndex count, const char *function)
{
    if (count < 0)
        refuse(function, QStringLiteral("negative count"));
    // Returns before the block is looked at, so a null block is accepted when nothing is to be
    // read.
    if (count == 0)
        return {};
    if (!block)
        throw NilObjectException(QString::fromLatin1(function) + QStringLiteral(": null block"));
    // A reference takes 4 bytes in the block, so 3 references need 12. The product is widened to
    // keep a large count from overflowing.
    if (qint64(count) * 4 > block->size())
        throw OutOfBoundsException(
            QString::fromLatin1(function)
            + QStringLiteral(": %1 references do not fit a block of %2 bytes").arg(count).arg(block->size()));
    std::vector<CFTypeRef> refs(static_cast<size_t>(count));
    // Copied bytewise, because the block's data need not be aligned for a CFTypeRef.
    std::memcpy(refs.data(), block->constData(), size_t(count) * 4);
    return refs;
}

// Returns the object's own text, so writing to the result changes the string in the table.
QString &mutableText(CFTypeRef ref, const char *function)
{
    return mutableAs<StringObject>(ref, kStringTypeID, function).text;
}

const QString &text(CFTypeRef ref, const char *function)
{
    return lookUpAs<StringObject>(ref, kStringTypeID, function).text;
}

CFTypeRef newString(const QString &s, bool isMutable)
{
    return store(std::make_unique<StringObject>(s, isMutable));
}

void ValueStore::dropAll(const std::vector<CFTypeRef> &values) const noexcept
{
    for (CFTypeRef v : values) {
        // The try is inside the loop so that a value that fails does not keep the rest from being
        // given back. It also keeps the exception from leaving a noexcept function, which would
        // end the program.
        try {
            drop(v);
        } catch (const RuntimeException &e) {
            qWarning("Core Foundation: a collection could not give back a value: %s", e.what());
        }
    }
}

namespace {
// Gives back a count an object kept for itself; a destructor reports a failure instead of
// throwing it.
void releaseKept(CFTypeRef ref, const char *owner) noexcept
{
    // 0 marks something the owner did not keep, so there is no count to give back.
    if (!ref)
        return;
    try {
        CFRelease(ref);
    } catch (const RuntimeException &e) {
        qWarning("Core Foundation: %s could not give back what it kept: %s", owner, e.what());
    }
}
} // namespace

URLObject::~URLObject() { releaseKept(string, "a URL"); }

QString URLObject::description() const
{
    QString text = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    if (isDirectory && !text.endsWith(QChar('/')))
        text += QChar('/');
    return text;
}

BundleObject::~BundleObject()
{
    releaseKept(identifier, "a bundle");
    releaseKept(developmentRegion, "a bundle");
}

} // namespace internal

using namespace internal;

// Narrows a 64-bit size with a check, so an oversized value raises under the name of the place
// instead of being cut silently.
CFIndex ToCFIndex(qint64 value, const char *place)
{
    if (value < std::numeric_limits<CFIndex>::min() || value > std::numeric_limits<CFIndex>::max())
        throw OutOfBoundsException(QString::fromLatin1(place)
                                   + QStringLiteral(": %1 does not fit a CFIndex").arg(value));
    return CFIndex(value);
}

// Objects

CFTypeRef CFRetain(CFTypeRef object)
{
    const TableLock lock;
    Object &o = lookUp(object, "CFRetain");
    // Without this test the count could pass the largest CFIndex, and signed overflow is undefined
    // in C++.
    if (o.retainCount == std::numeric_limits<CFIndex>::max())
        refuse("CFRetain", QStringLiteral("retain count overflow"));
    ++o.retainCount;
    return object;
}

void CFRelease(CFTypeRef object)
{
    const TableLock lock;
    Object &o = lookUp(object, "CFRelease");
    // The system's own count on the objects it keeps is never given back.
    if (o.keptBySystem && o.retainCount == 1)
        refuse("CFRelease",
               QStringLiteral("0x%1 is kept by the system and was released once too often").arg(object, 0, 16));
    // From a count of 2 the object stays with 1; from 1 it reaches 0 and goes on to removal.
    if (--o.retainCount > 0)
        return;
    // Take the object out first: its own destruction may release what it holds.
    auto node = table().objects.extract(object);
    // The object is destroyed here, still under the lock, when its number can no longer be looked
    // up. Nested releases may then change the table freely.
    node.mapped().reset();
}

CFIndex CFGetRetainCount(CFTypeRef object)
{
    const TableLock lock;
    return lookUp(object, "CFGetRetainCount").retainCount;
}

CFTypeID CFGetTypeID(CFTypeRef object)
{
    const TableLock lock;
    return lookUp(object, "CFGetTypeID").typeID;
}

bool CFEqual(CFTypeRef object1, CFTypeRef object2)
{
    const TableLock lock;
    // Both references are looked up before they are compared, so a dead reference is refused even
    // when it is compared with itself.
    const Object &a = lookUp(object1, "CFEqual");
    const Object &b = lookUp(object2, "CFEqual");
    // One reference equals itself without a content check. Otherwise the types must match before
    // equals is asked, so it does not meet an object of another type.
    return object1 == object2 || (a.typeID == b.typeID && a.equals(b));
}

CFHashCode CFHash(CFTypeRef object)
{
    const TableLock lock;
    return lookUp(object, "CFHash").hash();
}

CFTypeRef CFCopyDescription(CFTypeRef object)
{
    const TableLock lock;
    // The description is a new string object with its own reference, which the caller has to
    // release.
    return newString(lookUp(object, "CFCopyDescription").description());
}

int LiveObjectCount()
{
    const TableLock lock;
    return int(table().objects.size()) - table().systemKept;
}

// Answers false for 0 or an unknown number, where lookUp would raise.
bool IsLive(CFTypeRef object)
{
    const TableLock lock;
    return object != 0 && table().objects.count(object) > 0;
}

CFTypeID CFStringGetTypeID() { return kStringTypeID; }
CFTypeID CFDataGetTypeID() { return kDataTypeID; }
CFTypeID CFBooleanGetTypeID() { return kBooleanTypeID; }
CFTypeID CFURLGetTypeID() { return kURLTypeID; }
CFTypeID CFBundleGetTypeID() { return kBundleTypeID; }
CFTypeID CFNumberGetTypeID() { return kNumberTypeID; }
CFTypeID CFDateGetTypeID() { return kDateTypeID; }
CFTypeID CFArrayGetTypeID() { return kArrayTypeID; }
CFTypeID CFDictionaryGetTypeID() { return kDictionaryTypeID; }
CFTypeID CFNullGetTypeID() { return kNullTypeID; }

CFTypeRef kCFNull()
{
    const TableLock lock;
    // Made at the first call and shared by later ones. It is stored as kept by the system, so
    // CFRelease refuses to take its last count.
    if (!table().null)
        table().null = store(std::make_unique<NullObject>(), true);
    return table().null;
}

// Strings

CFTypeRef CFStringCreateWithCharacters(CFAllocatorRef, const QByteArray &chars, CFIndex numChars)
{
    const TableLock lock;
    // The count is in UTF-16 units of two bytes, so 3 characters need at least 6 bytes. The
    // QString built below copies them, and the caller's block is not needed afterwards.
    if (numChars < 0 || qint64(numChars) * 2 > chars.size())
        throw OutOfBoundsException(QStringLiteral("CFStringCreateWithCharacters: %1 characters do not fit %2 bytes")
                                       .arg(numChars)
                                       .arg(chars.size()));
    return newString(QString(reinterpret_cast<const QChar *>(chars.constData()), numChars));
}

// Makes a separate object instead of retaining the source, so later edits to a mutable source do
// not show in the copy.
CFTypeRef CFStringCreateCopy(CFAllocatorRef, CFTypeRef string)
{
    const TableLock lock;
    return newString(text(string, "CFStringCreateCopy"));
}

CFTypeRef CFStringCreateWithSubstring(CFAllocatorRef, CFTypeRef string, CFRange range)
{
    const TableLock lock;
    const QString &s = text(string, "CFStringCreateWithSubstring");
    checkRange(range.location, range.length, ToCFIndex(s.size(), __func__), "CFStringCreateWithSubstring");
    return newString(s.mid(range.location, range.length));
}

// The maximum length is not used, so the string can grow past it.
CFTypeRef CFStringCreateMutable(CFAllocatorRef, CFIndex)
{
    const TableLock lock;
    return newString(QString(), true);
}

CFTypeRef CFStringCreateMutableCopy(CFAllocatorRef, CFIndex, CFTypeRef string)
{
    const TableLock lock;
    return newString(text(string, "CFStringCreateMutableCopy"), true);
}

CFIndex CFStringGetLength(CFTypeRef string)
{
    const TableLock lock;
    return ToCFIndex(text(string, "CFStringGetLength").size(), __func__);
}

bool CFStringGetCString(CFTypeRef string, QByteArray &buffer, CFIndex bufferSize, CFStringEncoding encoding)
{
    const TableLock lock;
    const QString &s = text(string, "CFStringGetCString");
    // The claimed size must fit the real block, because the copy below writes through a raw
    // pointer with this as its limit.
    if (bufferSize < 0 || bufferSize > buffer.size())
        throw OutOfBoundsException(QStringLiteral("CFStringGetCString: buffer size %1 exceeds the block of %2 bytes")
                                       .arg(bufferSize)
                                       .arg(buffer.size()));
    QByteArray bytes;
    int terminator = 1;
    switch (encoding) {
    case kCFStringEncodingUnicode:
        bytes = QByteArray(reinterpret_cast<const char *>(s.utf16()), s.size() * 2);
        terminator = 2;
        break;
    case kCFStringEncodingUTF8:
        bytes = s.toUtf8();
        break;
    case kCFStringEncodingASCII:
        // A character outside ASCII fails the whole call; it is not replaced by another one.
        for (QChar c : s)
            if (c.unicode() > 0x7F)
                return false;
        bytes = s.toLatin1();
        break;
    default:
        return false;
    }
    // The terminator has to fit as well: "abc" needs 4 bytes as UTF-8 and 8 as UTF-16. On failure
    // the buffer is left untouched.
    if (bytes.size() + terminator > bufferSize)
        return false;
    std::memcpy(buffer.data(), bytes.constData(), size_t(bytes.size()));
    std::memset(buffer.data() + bytes.size(), 0, size_t(terminator));
    return true;
}

CFComparisonResult CFStringCompare(CFTypeRef string1, CFTypeRef string2, CFOptionFlags options)
{
    const TableLock lock;
    const QString &a = text(string1, "CFStringCompare");
    const QString &b = text(string2, "CFStringCompare");
    // The case flag is the one option read here; other bits do not affect the result.
    const int c = a.compare(b, (options & kCFCompareCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return c < 0 ? kCFCompareLessThan : (c > 0 ? kCFCompareGreaterThan : kCFCompareEqualTo);
}

void CFStringAppend(CFTypeRef mutableString, CFTypeRef appended)
{
    const TableLock lock;
    // Held as a copy and not as a reference, because both arguments may name the same string,
    // which would then change while it is being read.
    const QString tail = text(appended, "CFStringAppend");
    mutableText(mutableString, "CFStringAppend") += tail;
}

void CFStringCapitalize(CFTypeRef mutableString, CFTypeRef)
{
    const TableLock lock;
    QString &s = mutableText(mutableString, "CFStringCapitalize");
    // A word is a run of letters and digits, and any other character ends it: "hello wORLD"
    // becomes "Hello World". A leading digit uses up the word start, so "3RD" becomes "3rd".
    bool wordStart = true;
    for (QChar &c : s) {
        if (c.isLetterOrNumber()) {
            c = wordStart ? c.toUpper() : c.toLower();
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
}

void CFStringDelete(CFTypeRef mutableString, CFRange range)
{
    const TableLock lock;
    QString &s = mutableText(mutableString, "CFStringDelete");
    checkRange(range.location, range.length, ToCFIndex(s.size(), __func__), "CFStringDelete");
    s.remove(range.location, range.length);
}

void CFStringInsert(CFTypeRef mutableString, CFIndex index, CFTypeRef inserted)
{
    const TableLock lock;
    const QString piece = text(inserted, "CFStringInsert");
    QString &s = mutableText(mutableString, "CFStringInsert");
    // A zero-length range allows an index equal to the length, which inserts at the end.
    checkRange(index, 0, ToCFIndex(s.size(), __func__), "CFStringInsert");
    s.insert(index, piece);
}

void CFStringLowercase(CFTypeRef mutableString, CFTypeRef)
{
    const TableLock lock;
    QString &s = mutableText(mutableString, "CFStringLowercase");
    s = s.toLower();
}

void CFStringUppercase(CFTypeRef mutableString, CFTypeRef)
{
    const TableLock lock;
    QString &s = mutableText(mutableString, "CFStringUppercase");
    // Converted as a whole and assigned back, since upper case can change the length: "straße" has
    // 6 units and "STRASSE" has 7.
    s = s.toUpper();
}

void CFStringPad(CFTypeRef mutableString, CFTypeRef padString, CFIndex length, CFIndex indexIntoPad)
{
    const TableLock lock;
    QString &s = mutableText(mutableString, "CFStringPad");
    if (length < 0)
        refuse("CFStringPad", QStringLiteral("negative length"));
    // Shortening returns before the pad string is looked up, so neither the pad nor its index is
    // checked on this path.
    if (length <= s.size()) {
        s.truncate(length);
        return;
    }
    const QString pad = text(padString, "CFStringPad");
    // An empty pad fails this check for any index, which also keeps the remainder below from
    // dividing by zero.
    checkIndex(indexIntoPad, ToCFIndex(pad.size(), __func__), "CFStringPad");
    QString padded = s;
    // The pad index wraps to 0 at the pad's end: "ab" padded to 7 with "xyz" from index 1 becomes
    // "abyzxyz".
    for (CFIndex i = indexIntoPad; padded.size() < length; i = (i + 1) % ToCFIndex(pad.size(), __func__))
        padded += pad.at(i);
    s = padded;
}

void CFStringTrim(CFTypeRef mutableString, CFTypeRef trimString)
{
    const TableLock lock;
    const QString cut = text(trimString, "CFStringTrim");
    QString &s = mutableText(mutableString, "CFStringTrim");
    // Any string starts with an empty one, so without this return the first loop would never end.
    if (cut.isEmpty())
        return;
    // Whole occurrences of the cut string are removed, not single characters out of it: cutting
    // "ab" from "ababxab" leaves "x".
    while (s.startsWith(cut))
        s.remove(0, cut.size());
    while (s.endsWith(cut))
        s.chop(cut.size());
}

void CFStringTrimWhitespace(CFTypeRef mutableString)
{
    const TableLock lock;
    QString &s = mutableText(mutableString, "CFStringTrimWhitespace");
    s = s.trimmed();
}

QString StringText(CFTypeRef string)
{
    const TableLock lock;
    // Returned by value, so the caller's text stays valid after the lock is gone and the string is
    // changed or released.
    return text(string, "StringText");
}

} // namespace CFSystem
