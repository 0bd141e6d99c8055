/*
 * Edits a Core Foundation array in place by turning wrapper objects, memory blocks and plain
 * integers into one kind of value, a CFTypeRef, and passing it to the CFSystem layer. The editing
 * methods first assert that a reference is held, then check the argument, so an invalid wrapper is
 * reported before a nil argument. Insertions share insertAt and replacements share replaceAt,
 * where positions are clamped. Remove skips a position outside the array, while Exchange hands its
 * positions on unchanged.
 */
#include "platform/CFMutableArray.h"

#include "platform/CFException.h"
#include "platform/CoreFoundation.h"

namespace {
const QString kClass = QStringLiteral("CFMutableArray");

// Turns a pointer argument into a reference or raises under the calling method's name. It tests
// the pointer itself and not what the object holds.
template <class T> const T &present(const T *argument, const QString &method)
{
    if (!argument)
        throw CFNilObjectException(method, kClass);
    return *argument;
}

// Integer counterpart of present: 0 stands for nil here, so it raises the same exception instead
// of entering the array.
CFTypeRef nonZero(CFTypeRef value, const QString &method)
{
    if (value == 0)
        throw CFNilObjectException(method, kClass);
    return value;
}
} // namespace

CFMutableArray::CFMutableArray() : CFArray(NoArray{})
{
    // The base was built with the NoArray tag, so the reference is created and adopted here. The
    // callbacks make the array keep a count on what it holds.
    AdoptReference(CFSystem::CFArrayCreateMutable(kCFAllocatorDefault, 0, CoreFoundation::ArrayCallbacks()));
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

void CFMutableArray::Append(const CFObject *element)
{
    const QString method = QStringLiteral("Append");
    AssertValidObject(method, kClass);
    CFSystem::CFArrayAppendValue(pCFObjectRef, present(element, method).GetReference());
}

void CFMutableArray::RawAppend(const CFAddressBlock *block)
{
    const QString method = QStringLiteral("RawAppend:MemoryBlock");
    AssertValidObject(method, kClass);
    // The block's address itself becomes the element; its bytes are not read here.
    CFSystem::CFArrayAppendValue(pCFObjectRef, present(block, method).address);
}

void CFMutableArray::RawAppend(CFTypeRef value)
{
    const QString method = QStringLiteral("RawAppend:Integer");
    AssertValidObject(method, kClass);
    CFSystem::CFArrayAppendValue(pCFObjectRef, nonZero(value, method));
}

void CFMutableArray::Insert(CFIndex index, const CFObject *element)
{
    const QString method = QStringLiteral("Insert");
    AssertValidObject(method, kClass);
    insertAt(index, present(element, method).GetReference());
}

void CFMutableArray::RawInsert(CFIndex index, const CFAddressBlock *block)
{
    const QString method = QStringLiteral("RawInsert:MemoryBlock");
    AssertValidObject(method, kClass);
    insertAt(index, present(block, method).address);
}

void CFMutableArray::RawInsert(CFIndex index, CFTypeRef value)
{
    const QString method = QStringLiteral("RawInsert:Integer");
    AssertValidObject(method, kClass);
    insertAt(index, nonZero(value, method));
}

void CFMutableArray::SetValue(CFIndex index, const CFObject *element)
{
    const QString method = QStringLiteral("Value");
    AssertValidObject(method, kClass);
    replaceAt(index, present(element, method).GetReference());
}

void CFMutableArray::SetRawValue(CFIndex index, const CFAddressBlock *block)
{
    const QString method = QStringLiteral("RawValue:MemoryBlock");
    AssertValidObject(method, kClass);
    replaceAt(index, present(block, method).address);
}

void CFMutableArray::SetRawValue(CFIndex index, CFTypeRef value)
{
    const QString method = QStringLiteral("RawValue:Integer");
    AssertValidObject(method, kClass);
    replaceAt(index, nonZero(value, method));
}

void CFMutableArray::Remove(CFIndex index)
{
    AssertValidObject(QStringLiteral("Remove"), kClass);
    // The position is tested here because removal is not clamped: with three elements, 3 and -1
    // leave the array as it is.
    if (index >= 0 && index < CFSystem::CFArrayGetCount(pCFObjectRef))
        CFSystem::CFArrayRemoveValueAtIndex(pCFObjectRef, index);
}

void CFMutableArray::RemoveAll()
{
    AssertValidObject(QStringLiteral("RemoveAll"), kClass);
    CFSystem::CFArrayRemoveAllValues(pCFObjectRef);
}

void CFMutableArray::Exchange(CFIndex index1, CFIndex index2)
{
    AssertValidObject(QStringLiteral("Exchange"), kClass);
    CFSystem::CFArrayExchangeValuesAtIndices(pCFObjectRef, index1, index2);
}

void CFMutableArray::insertAt(CFIndex index, CFTypeRef value)
{
    const CFIndex count = CFSystem::CFArrayGetCount(pCFObjectRef);
    // The upper bound is the count itself, since inserting there appends. With three elements, -2
    // becomes 0 and 9 becomes 3.
    CFSystem::CFArrayInsertValueAtIndex(pCFObjectRef, qBound(CFIndex(0), index, count), value);
}

void CFMutableArray::replaceAt(CFIndex index, CFTypeRef value)
{
    // On an empty array there is nothing to replace; the layer refuses the index.
    const CFIndex last = CFSystem::CFArrayGetCount(pCFObjectRef) - 1;
    // With three elements last is 2, so 7 replaces the element at 2 and -4 the one at 0.
    CFSystem::CFArraySetValueAtIndex(pCFObjectRef, index < 0 ? 0 : qMin(index, last), value);
}
