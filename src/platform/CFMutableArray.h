#pragma once

#include "platform/CFArray.h"

// A Core Foundation array that keeps a count on everything it holds. Insertion positions are
// clamped into 0 to Count, replacement positions into 0 to Count - 1.
class CFMutableArray : public CFArray {
public:
    CFMutableArray(CFTypeRef reference, bool retain) : CFArray(reference, retain) {}
    CFMutableArray();

    void Append(const CFObject *element);
    void RawAppend(const CFAddressBlock *block);
    void RawAppend(CFTypeRef value);
    void Insert(CFIndex index, const CFObject *element);
    void RawInsert(CFIndex index, const CFAddressBlock *block);
    void RawInsert(CFIndex index, CFTypeRef value);
    void SetValue(CFIndex index, const CFObject *element);
    void SetRawValue(CFIndex index, const CFAddressBlock *block);
    void SetRawValue(CFIndex index, CFTypeRef value);
    // Outside 0 to Count - 1 nothing happens.
    void Remove(CFIndex index);
    void RemoveAll();
    void Exchange(CFIndex index1, CFIndex index2);

private:
    void insertAt(CFIndex index, CFTypeRef value);
    void replaceAt(CFIndex index, CFTypeRef value);
};
