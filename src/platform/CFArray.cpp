/*
 * Builds Core Foundation arrays from wrappers or from a packed block of references, and reads
 * elements back. A list of wrappers is first packed into a block, so both ways of filling an array
 * meet in CreateFromBlock. Value and Values are built on RawValue and RawValues, which check the
 * array and borrow its references.
 */
#include "platform/CFArray.h"

#include "platform/CFException.h"
#include "platform/CFMutableArray.h"
#include "platform/CoreFoundation.h"

namespace {
const QString kClass = QStringLiteral("CFArray");
} // namespace

CFArray::CFArray(const QList<CFObjectRef> &elements)
{
    if (elements.isEmpty()) {
        CreateEmpty();
        return;
    }
    const QByteArray block = CoreFoundation::ReferenceBlock(elements);
    CreateFromBlock(&block, CFSystem::ToCFIndex(elements.size(), "CFArray.Constructor"));
}

CFArray::CFArray(const QByteArray *references, CFIndex count) { CreateFromBlock(references, count); }

CFArray::CFArray() { CreateEmpty(); }

void CFArray::CreateFromBlock(const QByteArray *references, CFIndex count)
{
    if (!references)
        throw NilObjectException(QStringLiteral("CFArray.Constructor: no block of references"));
    AdoptReference(CFSystem::CFArrayCreate(kCFAllocatorDefault, references, count, CoreFoundation::ArrayCallbacks()));
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

void CFArray::CreateEmpty()
{
    AdoptReference(CFSystem::CFArrayCreate(kCFAllocatorDefault, nullptr, 0, nullptr));
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

CFIndex CFArray::Count() const
{
    AssertValidObject(QStringLiteral("Count"), kClass);
    return CFSystem::CFArrayGetCount(pCFObjectRef);
}

CFObjectRef CFArray::Value(CFIndex index) const
{
    // The array only lends its reference, so the wrapper is told to take a count of its own.
    return CoreFoundation::CreateObjectFromReference(RawValue(index), true);
}

QList<CFObjectRef> CFArray::Values(CFIndex start, CFIndex count) const
{
    QList<CFObjectRef> result;
    // Zero elements are left out, so the list can be shorter than count and its positions need not
    // match the array's.
    for (CFTypeRef ref : RawValues(start, count))
        if (ref != 0)
            result << CoreFoundation::CreateObjectFromReference(ref, true);
    return result;
}

CFTypeRef CFArray::RawValue(CFIndex index) const
{
    AssertValidObject(QStringLiteral("RawValue"), kClass);
    return CFSystem::CFArrayGetValueAtIndex(pCFObjectRef, index);
}

QList<CFTypeRef> CFArray::RawValues(CFIndex start, CFIndex count) const
{
    AssertValidObject(QStringLiteral("RawValues"), kClass);
    const CFIndex size = CFSystem::CFArrayGetCount(pCFObjectRef);
    // With five elements, start 3 and count 10, count becomes 5 here and 2 below. A negative start
    // moves to 0 without shortening count.
    count = qMin(count, size);
    start = qMax(start, CFIndex(0));
    if (start >= size || count <= 0)
        return {};
    count = qMin(count, size - start);
    QByteArray block(qsizetype(count) * 4, '\0');
    CFSystem::CFArrayGetValues(pCFObjectRef, CFRange{start, count}, block);
    return CoreFoundation::ReadReferenceBlock(block);
}

std::shared_ptr<CFMutableArray> CFArray::GetMutableCopy() const
{
    AssertValidObject(QStringLiteral("GetMutableCopy"), kClass);
    const CFTypeRef copy = CFSystem::CFArrayCreateMutableCopy(kCFAllocatorDefault, 0, pCFObjectRef);
    if (copy == 0)
        return nullptr;
    // The copy arrives with a count, which the wrapper takes over; retaining it again would leave
    // one too many.
    return std::make_shared<CFMutableArray>(copy, false);
}
