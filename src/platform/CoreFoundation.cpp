/*
 * Turns raw Core Foundation references into typed wrappers, supplies the callbacks by which
 * collections manage their elements, and routes dictionary walks to appliers.
 * CreateObjectFromReference looks the type up in a table built on first use and lets the matching
 * constructor make the wrapper. During a walk, DictionaryApplierFunction wraps the key and the
 * value through that same table before it passes them on. The table, the callback records and the
 * stack of walks share one ModuleState, which has no lock.
 */
#include "platform/CoreFoundation.h"

#include "platform/CFArray.h"
#include "platform/CFBoolean.h"
#include "platform/CFBundle.h"
#include "platform/CFData.h"
#include "platform/CFDate.h"
#include "platform/CFDictionary.h"
#include "platform/CFNumber.h"
#include "platform/CFString.h"
#include "platform/CFURL.h"
#include "platform/RuntimeException.h"

#include <QHash>

#include <cstring>
#include <vector>

// Defines both members of one constructor class. The false tells the wrapper not to take a count,
// so the count that came with the reference becomes the wrapper's.
#define SITEMARQ_CF_CONSTRUCTOR_BODY(Name)                                                                             \
    CFTypeID Name##Constructor::TypeID() { return CFSystem::Name##GetTypeID(); }                                       \
    CFObjectRef Name##Constructor::CreateObject(CFTypeRef reference)                                                   \
    {                                                                                                                  \
        return std::make_shared<Name>(reference, false);                                                               \
    }

SITEMARQ_CF_CONSTRUCTOR_BODY(CFString)
SITEMARQ_CF_CONSTRUCTOR_BODY(CFData)
SITEMARQ_CF_CONSTRUCTOR_BODY(CFBoolean)
SITEMARQ_CF_CONSTRUCTOR_BODY(CFURL)
SITEMARQ_CF_CONSTRUCTOR_BODY(CFBundle)
SITEMARQ_CF_CONSTRUCTOR_BODY(CFNumber)
SITEMARQ_CF_CONSTRUCTOR_BODY(CFDate)
SITEMARQ_CF_CONSTRUCTOR_BODY(CFArray)
SITEMARQ_CF_CONSTRUCTOR_BODY(CFDictionary)

namespace CoreFoundation {

namespace {

struct ModuleState {
    std::unique_ptr<QHash<CFTypeID, std::shared_ptr<iCFConstructor>>> factory;
    std::unique_ptr<CFArrayCallBacks> arrayCallbacks;
    std::unique_ptr<CFDictionaryKeyCallBacks> keyCallbacks;
    std::unique_ptr<CFDictionaryValueCallBacks> valueCallbacks;
    std::shared_ptr<iCFDictionaryApplier> currentApplier;
    std::vector<std::shared_ptr<iCFDictionaryApplier>> walks; // innermost last
};

ModuleState &state()
{
    static ModuleState instance;
    return instance;
}

} // namespace

CFObjectRef CreateObjectFromReference(CFTypeRef reference, bool retain)
{
    if (reference == 0)
        return nullptr;
    if (!state().factory)
        InitFactory();
    const CFTypeID typeID = GetTypeOfObject(reference);
    const auto found = state().factory->constFind(typeID);
    if (found == state().factory->cend())
        throw KeyNotFoundException(QStringLiteral("No wrapper class for Core Foundation type %1").arg(typeID));
    // Done after the look-up, so an unknown type raises without leaving an extra count behind. A
    // count of 1 becomes 2: the wrapper owns one and the caller keeps the other.
    if (retain)
        Retain(reference);
    return (*found)->CreateObject(reference);
}

CFTypeID GetTypeOfObject(CFTypeRef reference) { return CFSystem::CFGetTypeID(reference); }

void InitFactory()
{
    auto factory = std::make_unique<QHash<CFTypeID, std::shared_ptr<iCFConstructor>>>();
    const std::shared_ptr<iCFConstructor> constructors[] = {
        std::make_shared<CFStringConstructor>(),     std::make_shared<CFDataConstructor>(),
        std::make_shared<CFBooleanConstructor>(),    std::make_shared<CFURLConstructor>(),
        std::make_shared<CFBundleConstructor>(),     std::make_shared<CFNumberConstructor>(),
        std::make_shared<CFDateConstructor>(),       std::make_shared<CFArrayConstructor>(),
        std::make_shared<CFDictionaryConstructor>(),
    };
    for (const auto &constructor : constructors)
        factory->insert(constructor->TypeID(), constructor);
    // Installed only when complete: if a step above raises, no half-filled table is left for later
    // look-ups.
    state().factory = std::move(factory);
}

bool FactoryBuilt() { return state().factory != nullptr; }

void Retain(CFTypeRef reference)
{
    if (reference != 0)
        CFSystem::CFRetain(reference);
}

// Packs the references in host byte order: three objects give 12 bytes, with the last at offset 8.
// No counts are taken, so the objects must outlive the use of the block.
QByteArray ReferenceBlock(const QList<CFObjectRef> &objects)
{
    QByteArray block(objects.size() * 4, '\0');
    for (int i = 0; i < objects.size(); ++i) {
        if (!objects.at(i))
            throw NilObjectException(QStringLiteral("Element %1 of the list is nil").arg(i));
        const CFTypeRef ref = objects.at(i)->GetReference();
        std::memcpy(block.data() + 4 * i, &ref, sizeof ref);
    }
    return block;
}

QList<CFTypeRef> ReadReferenceBlock(const QByteArray &block)
{
    // Only whole references are read: a block of 10 bytes gives two, and its last 2 bytes are left
    // out.
    QList<CFTypeRef> refs(block.size() / 4);
    // An empty list has no storage to copy into.
    if (!refs.isEmpty())
        std::memcpy(refs.data(), block.constData(), size_t(refs.size()) * sizeof(CFTypeRef));
    return refs;
}

// A collection stores what this callback answers, so the value must come back unchanged.
// ReleaseCallback gives the count back when the element leaves.
CFTypeRef RetainCallback(CFAllocatorRef, CFTypeRef value)
{
    Retain(value);
    return value;
}

void ReleaseCallback(CFAllocatorRef, CFTypeRef value)
{
    if (value != 0)
        CFSystem::CFRelease(value);
}

CFTypeRef CopyDescriptionCallback(CFTypeRef value) { return value == 0 ? 0 : CFSystem::CFCopyDescription(value); }

bool EqualCallback(CFTypeRef value1, CFTypeRef value2)
{
    // Only the raw operations can bring a 0 here; it equals nothing but itself.
    if (value1 == 0 || value2 == 0)
        return value1 == value2;
    return CFSystem::CFEqual(value1, value2);
}

// Must agree with EqualCallback, since equal values need equal hashes; 0 equals only 0 and gets a
// fixed one.
CFHashCode HashCallback(CFTypeRef value) { return value == 0 ? 0 : CFSystem::CFHash(value); }

// Built on the first call and then kept, so the pointer stays valid for the collections that use
// it. The two functions after it work the same way.
const CFArrayCallBacks *ArrayCallbacks()
{
    if (!state().arrayCallbacks)
        state().arrayCallbacks = std::make_unique<CFArrayCallBacks>(
            CFArrayCallBacks{0, &RetainCallback, &ReleaseCallback, &CopyDescriptionCallback, &EqualCallback});
    return state().arrayCallbacks.get();
}

const CFDictionaryKeyCallBacks *DictionaryKeyCallbacks()
{
    if (!state().keyCallbacks)
        state().keyCallbacks = std::make_unique<CFDictionaryKeyCallBacks>(CFDictionaryKeyCallBacks{
            0, &RetainCallback, &ReleaseCallback, &CopyDescriptionCallback, &EqualCallback, &HashCallback});
    return state().keyCallbacks.get();
}

const CFDictionaryValueCallBacks *DictionaryValueCallbacks()
{
    if (!state().valueCallbacks)
        state().valueCallbacks = std::make_unique<CFDictionaryValueCallBacks>(
            CFDictionaryValueCallBacks{0, &RetainCallback, &ReleaseCallback, &CopyDescriptionCallback, &EqualCallback});
    return state().valueCallbacks.get();
}

void SetCustomDictionaryApplier(std::shared_ptr<iCFDictionaryApplier> applier)
{
    state().currentApplier = std::move(applier);
}

std::shared_ptr<iCFDictionaryApplier> CurrentDictionaryApplier() { return state().currentApplier; }

CFDictionaryApplierFunction GetDictionaryApplierFunction() { return &DictionaryApplierFunction; }

// If a walk with applier A starts a walk with B from inside a pair, the stack holds A, B and pairs
// go to B. When the inner walk ends, A is on top again and gets the rest.
void DictionaryApplierFunction(CFTypeRef key, CFTypeRef value, qintptr context)
{
    // Held for the call, so an applier that replaces itself is not pulled away under its feet.
    const std::shared_ptr<iCFDictionaryApplier> applier =
        state().walks.empty() ? state().currentApplier : state().walks.back();
    if (!applier)
        return;
    // The dictionary keeps its own counts, so each wrapper takes another and the applier may hold
    // on to it after the walk. A type without a constructor raises from here.
    const CFObjectRef keyObject = CreateObjectFromReference(key, true);
    const CFObjectRef valueObject = CreateObjectFromReference(value, true);
    applier->ApplyToPair(keyObject, valueObject, context);
}

DictionaryWalk::DictionaryWalk(std::shared_ptr<iCFDictionaryApplier> applier)
{
    state().walks.push_back(std::move(applier));
}

// Removes the innermost entry whichever object is destroyed, so walks must end in the reverse
// order of their start. Local variables ensure this, also when an applier raises.
DictionaryWalk::~DictionaryWalk() { state().walks.pop_back(); }

} // namespace CoreFoundation
