#pragma once

#include "platform/CFObject.h"

#include <QByteArray>
#include <QList>

#include <memory>

class CFMutableArray;

// A block made from an address: where the system stores a pointer, the block's address itself
// is the reference that goes into the collection.
struct CFAddressBlock {
    CFTypeRef address = 0;
};

// A Core Foundation array. Elements come out either as wrappers of their own (made by the type
// factory, each holding a count) or as raw references borrowed from the array.
class CFArray : public CFObject, public CFPropertyList {
public:
    CFArray(CFTypeRef reference, bool retain) : CFObject(reference, retain) {}
    // An empty list makes an empty array without callbacks; a nil element raises.
    explicit CFArray(const QList<CFObjectRef> &elements);
    // count references from the block, reference i at byte offset 4 * i; a null block raises.
    CFArray(const QByteArray *references, CFIndex count);
    // An empty array that keeps no counts on what it holds.
    CFArray();

    CFIndex Count() const;
    // Nil for a 0 element.
    CFObjectRef Value(CFIndex index) const;
    // The wrappers of the range's non-zero elements, the range clamped to the array.
    QList<CFObjectRef> Values(CFIndex start, CFIndex count) const;
    CFTypeRef RawValue(CFIndex index) const;
    QList<CFTypeRef> RawValues(CFIndex start, CFIndex count) const;
    // Nil when no copy can be made.
    std::shared_ptr<CFMutableArray> GetMutableCopy() const;

protected:
    struct NoArray {};
    explicit CFArray(NoArray) {}
    void CreateFromBlock(const QByteArray *references, CFIndex count);
    void CreateEmpty();
};
