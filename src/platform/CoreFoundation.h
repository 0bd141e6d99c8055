#pragma once

#include "platform/CFObject.h"
#include "platform/CFSystem.h"

#include <QByteArray>
#include <QList>

#include <memory>

// Makes the wrapper of one Core Foundation type around a reference, adopting it.
class iCFConstructor {
public:
    virtual ~iCFConstructor() = default;
    virtual CFObjectRef CreateObject(CFTypeRef reference) = 0;
    virtual CFTypeID TypeID() = 0;
};

#define SITEMARQ_CF_CONSTRUCTOR(Name)                                                                                  \
    class Name##Constructor final : public iCFConstructor {                                                            \
    public:                                                                                                            \
        CFTypeID TypeID() override;                                                                                    \
        CFObjectRef CreateObject(CFTypeRef reference) override;                                                        \
    };

SITEMARQ_CF_CONSTRUCTOR(CFString)
SITEMARQ_CF_CONSTRUCTOR(CFData)
SITEMARQ_CF_CONSTRUCTOR(CFBoolean)
SITEMARQ_CF_CONSTRUCTOR(CFURL)
SITEMARQ_CF_CONSTRUCTOR(CFBundle)
SITEMARQ_CF_CONSTRUCTOR(CFNumber)
SITEMARQ_CF_CONSTRUCTOR(CFDate)
SITEMARQ_CF_CONSTRUCTOR(CFArray)
SITEMARQ_CF_CONSTRUCTOR(CFDictionary)

#undef SITEMARQ_CF_CONSTRUCTOR

// What a dictionary walk hands each key and value to.
class iCFDictionaryApplier {
public:
    virtual ~iCFDictionaryApplier() = default;
    virtual void ApplyToPair(const CFObjectRef &key, const CFObjectRef &value, qintptr context) = 0;
};

// The program-wide part of the Core Foundation layer: the type factory, the callback records of
// the collections and the dictionary walk. Main thread only.
namespace CoreFoundation {

// Nil for 0; otherwise the wrapper of the reference's type, adopting it (retain false) or
// taking a count of its own (retain true). An unknown type raises KeyNotFoundException.
CFObjectRef CreateObjectFromReference(CFTypeRef reference, bool retain);
CFTypeID GetTypeOfObject(CFTypeRef reference);
void InitFactory();
// Whether the factory has been built in this run.
bool FactoryBuilt();
// Takes one count; does nothing for 0.
void Retain(CFTypeRef reference);

// A block of the objects' references, reference i at byte offset 4 * i; a nil object raises
// NilObjectException.
QByteArray ReferenceBlock(const QList<CFObjectRef> &objects);
// The references of a block, in order.
QList<CFTypeRef> ReadReferenceBlock(const QByteArray &block);

CFTypeRef RetainCallback(CFAllocatorRef allocator, CFTypeRef value);
void ReleaseCallback(CFAllocatorRef allocator, CFTypeRef value);
CFTypeRef CopyDescriptionCallback(CFTypeRef value);
bool EqualCallback(CFTypeRef value1, CFTypeRef value2);
CFHashCode HashCallback(CFTypeRef value);

// The records are built once and shared by every collection made with them.
const CFArrayCallBacks *ArrayCallbacks();
const CFDictionaryKeyCallBacks *DictionaryKeyCallbacks();
const CFDictionaryValueCallBacks *DictionaryValueCallbacks();

// The applier the next dictionary walk delivers to; it stays current after the walk.
void SetCustomDictionaryApplier(std::shared_ptr<iCFDictionaryApplier> applier);
std::shared_ptr<iCFDictionaryApplier> CurrentDictionaryApplier();
CFDictionaryApplierFunction GetDictionaryApplierFunction();
// Hands the pair to the applier of the walk in progress, or else to the current applier.
void DictionaryApplierFunction(CFTypeRef key, CFTypeRef value, qintptr context);

// Holds one walk's applier in place while the walk runs, so a walk inside it cannot take over
// the pairs that remain of the outer one.
class DictionaryWalk {
public:
    explicit DictionaryWalk(std::shared_ptr<iCFDictionaryApplier> applier);
    ~DictionaryWalk();
    DictionaryWalk(const DictionaryWalk &) = delete;
    DictionaryWalk &operator=(const DictionaryWalk &) = delete;
};

} // namespace CoreFoundation
