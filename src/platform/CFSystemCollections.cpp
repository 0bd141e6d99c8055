/*
 * Implements the array and dictionary collections, which hold 32-bit references rather than
 * pointers. A call takes the table lock, turns its reference into an ArrayObject or
 * DictionaryObject with a check of the type (and of mutability for edits), then works on the
 * vector inside. Values enter through a store's take and leave through its drop, so the callbacks
 * given at creation decide whether the collection owns what it holds. Those callbacks can call
 * back into this layer on the same thread, so edits bring the collection into a consistent state
 * before they drop anything. Dictionaries keep pairs in a vector and find them through a hash
 * index of positions, and the two must change together.
 */
#include "platform/CFSystem.h"

#include "platform/CFSystemTable.h"
#include "platform/RuntimeException.h"

#include <QByteArray>

#include <cstring>
#include <utility>

namespace CFSystem {

namespace internal {

// Compares position by position with this array's own equal callback; the other array's callbacks
// play no part. The cast relies on the caller having matched the type IDs first.
bool ArrayObject::equals(const Object &other) const
{
    const auto &o = static_cast<const ArrayObject &>(other);
    if (o.values.size() != values.size())
        return false;
    for (size_t i = 0; i < values.size(); ++i)
        if (!store.same(values[i], o.values[i]))
            return false;
    return true;
}

DictionaryObject::DictionaryObject(const CFDictionaryKeyCallBacks *kcb, const CFDictionaryValueCallBacks *vcb,
                                   bool m)
    : Object(kDictionaryTypeID), isMutable(m)
{
    // Null callbacks leave the store empty: keys are then neither retained nor released, match
    // only as identical references, and hash by the reference itself. ValueStore has no slot for a
    // hash, so that callback is kept beside it.
    if (kcb) {
        keyStore.callBacks = {0, kcb->retain, kcb->release, kcb->copyDescription, kcb->equal};
        keyHash = kcb->hash;
    }
    if (vcb)
        valueStore.callBacks = *vcb;
}

DictionaryObject::~DictionaryObject() { clear(); }

// Order does not matter: with equal counts and unique keys, finding every key of this dictionary
// in the other one is enough. Pairs added as 1, 2 therefore equal the same pairs added as 2, 1.
// Keys are looked up with the other dictionary's callbacks, values compared with this one's.
bool DictionaryObject::equals(const Object &other) const
{
    const auto &o = static_cast<const DictionaryObject &>(other);
    if (o.pairs.size() != pairs.size())
        return false;
    for (const auto &[key, value] : pairs) {
        const qsizetype i = o.indexOf(key);
        if (i < 0 || !valueStore.same(value, o.pairs[size_t(i)].second))
            return false;
    }
    return true;
}

// Different keys may share a hash, so each candidate under that hash is confirmed with the key's
// equal test. The position is good only until the next removal, which shifts later pairs.
qsizetype DictionaryObject::indexOf(CFTypeRef key) const
{
    const auto [first, last] = index.equal_range(hashOf(key));
    for (auto it = first; it != last; ++it)
        if (keyStore.same(pairs[size_t(it->second)].first, key))
            return it->second;
    return -1;
}

// Expects a key that indexOf did not find and references already taken, since it neither checks
// for duplicates nor retains.
void DictionaryObject::add(CFTypeRef key, CFTypeRef value)
{
    // Hashed before anything changes, so a hash callback that throws leaves pairs and index as
    // they were.
    const CFHashCode hash = hashOf(key);
    pairs.emplace_back(key, value);
    index.emplace(hash, qsizetype(pairs.size()) - 1);
}

void DictionaryObject::removeAt(qsizetype i)
{
    // Copied out, not referenced, because the erase below overwrites or destroys this slot while
    // both references are still needed for the drops.
    const auto [key, value] = pairs[size_t(i)];
    pairs.erase(pairs.begin() + i);
    // Later pairs moved up by one; removals are rare, so the index is simply made again.
    index.clear();
    for (size_t j = 0; j < pairs.size(); ++j)
        index.emplace(hashOf(pairs[j].first), qsizetype(j));
    // Dropped last: a release callback that looks at this dictionary finds the pair gone and the
    // index already matching. After removing position 1 of three, the former position 2 is indexed
    // as 1.
    keyStore.drop(key);
    valueStore.drop(value);
}

void DictionaryObject::clear()
{
    // The pairs are detached first, so release callbacks see an empty dictionary and cannot
    // disturb the lists being dropped. dropAll is noexcept, which lets the destructor share this
    // path.
    const auto old = std::exchange(pairs, {});
    index.clear();
    std::vector<CFTypeRef> keys, values;
    for (const auto &[k, v] : old) {
        keys.push_back(k);
        values.push_back(v);
    }
    keyStore.dropAll(keys);
    valueStore.dropAll(values);
}

} // namespace internal

using namespace internal;

namespace {
// Adapters that give CFRetain and CFRelease the callback signature; the allocator argument is
// ignored.
CFTypeRef retainValue(CFAllocatorRef, CFTypeRef value) { return CFRetain(value); }
void releaseValue(CFAllocatorRef, CFTypeRef value) { CFRelease(value); }
} // namespace

// The callbacks live in a function static, so the pointer stays valid after the call and is the
// same each time.
const CFArrayCallBacks *kCFTypeArrayCallBacks()
{
    static const CFArrayCallBacks callBacks{0, &retainValue, &releaseValue, &CFCopyDescription, &CFEqual};
    return &callBacks;
}

const CFDictionaryKeyCallBacks *kCFTypeDictionaryKeyCallBacks()
{
    static const CFDictionaryKeyCallBacks callBacks{0,        &retainValue, &releaseValue, &CFCopyDescription,
                                                    &CFEqual, &CFHash};
    return &callBacks;
}

const CFDictionaryValueCallBacks *kCFTypeDictionaryValueCallBacks() { return kCFTypeArrayCallBacks(); }

// Arrays

CFTypeRef CFArrayCreate(CFAllocatorRef, const QByteArray *values, CFIndex numValues, const CFArrayCallBacks *callBacks)
{
    const TableLock lock;
    const std::vector<CFTypeRef> refs = readBlock(values, numValues, "CFArrayCreate");
    // If a retain callback throws partway, the unfinished array's destructor drops the values
    // taken so far.
    auto array = std::make_unique<ArrayObject>(callBacks, false, 0);
    for (CFTypeRef v : refs)
        array->values.push_back(array->store.take(v));
    return store(std::move(array));
}

CFTypeRef CFArrayCreateMutable(CFAllocatorRef, CFIndex capacity, const CFArrayCallBacks *callBacks)
{
    const TableLock lock;
    checkCapacity(capacity, 0, "CFArrayCreateMutable");
    return store(std::make_unique<ArrayObject>(callBacks, true, capacity));
}

// Copies references, not the objects behind them: each one is taken again through the source's
// callbacks. The capacity must cover what is already there, so five values with a capacity of 3
// are refused, while 0 means no limit.
CFTypeRef CFArrayCreateMutableCopy(CFAllocatorRef, CFIndex capacity, CFTypeRef array)
{
    const TableLock lock;
    const ArrayObject &source = lookUpAs<ArrayObject>(array, kArrayTypeID, "CFArrayCreateMutableCopy");
    checkCapacity(capacity, qint64(source.values.size()), "CFArrayCreateMutableCopy");
    auto copy = std::make_unique<ArrayObject>(&source.store.callBacks, true, capacity);
    for (CFTypeRef v : source.values)
        copy->values.push_back(copy->store.take(v));
    return store(std::move(copy));
}

CFIndex CFArrayGetCount(CFTypeRef array)
{
    const TableLock lock;
    return ToCFIndex(lookUpAs<ArrayObject>(array, kArrayTypeID, "CFArrayGetCount").values.size(), __func__);
}

// The reference is returned without a retain, so a caller that needs it beyond the array's own
// hold must retain it.
CFTypeRef CFArrayGetValueAtIndex(CFTypeRef array, CFIndex index)
{
    const TableLock lock;
    const ArrayObject &a = lookUpAs<ArrayObject>(array, kArrayTypeID, "CFArrayGetValueAtIndex");
    checkIndex(index, ToCFIndex(a.values.size(), __func__), "CFArrayGetValueAtIndex");
    return a.values[size_t(index)];
}

void CFArrayGetValues(CFTypeRef array, CFRange range, QByteArray &values)
{
    const TableLock lock;
    const ArrayObject &a = lookUpAs<ArrayObject>(array, kArrayTypeID, "CFArrayGetValues");
    checkRange(range.location, range.length, ToCFIndex(a.values.size(), __func__), "CFArrayGetValues");
    // A reference takes 4 bytes, so three of them need 12. The length is widened before the
    // multiplication so that a large one cannot wrap and pass the test.
    if (qint64(range.length) * 4 > values.size())
        throw OutOfBoundsException(QStringLiteral("CFArrayGetValues: %1 references do not fit a block of %2 bytes")
                                       .arg(range.length)
                                       .arg(values.size()));
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (range.length > 0)
        std::memcpy(values.data(), a.values.data() + range.location, size_t(range.length) * 4);
}

namespace {
// Looks up an array for editing; growth is the number of values about to be added, and 0 skips the
// capacity test. With a capacity of 4, adding one to three values passes (4 > 4 is false), adding
// one to four is refused (5 > 4).
ArrayObject &editableArray(CFTypeRef array, const char *function, CFIndex growth)
{
    ArrayObject &a = mutableAs<ArrayObject>(array, kArrayTypeID, function);
    if (growth > 0 && a.capacity > 0 && ToCFIndex(a.values.size(), __func__) + growth > a.capacity)
        refuse(function, QStringLiteral("the array is full"));
    return a;
}
} // namespace

void CFArrayAppendValue(CFTypeRef array, CFTypeRef value)
{
    const TableLock lock;
    ArrayObject &a = editableArray(array, "CFArrayAppendValue", 1);
    a.values.push_back(a.store.take(value));
}

void CFArrayInsertValueAtIndex(CFTypeRef array, CFIndex index, CFTypeRef value)
{
    const TableLock lock;
    ArrayObject &a = editableArray(array, "CFArrayInsertValueAtIndex", 1);
    // Inserting at the count means appending, so the position is checked as an empty range, not as
    // the index of an existing value.
    checkRange(index, 0, ToCFIndex(a.values.size(), __func__), "CFArrayInsertValueAtIndex");
    const CFTypeRef kept = a.store.take(value);
    a.values.insert(a.values.begin() + index, kept);
}

void CFArraySetValueAtIndex(CFTypeRef array, CFIndex index, CFTypeRef value)
{
    const TableLock lock;
    ArrayObject &a = editableArray(array, "CFArraySetValueAtIndex", 0);
    checkIndex(index, ToCFIndex(a.values.size(), __func__), "CFArraySetValueAtIndex");
    // The new value is taken before the old one is dropped. When both are the same object and the
    // array has its only retain, the count goes 1, 2, 1; the other order would free it in between.
    const CFTypeRef kept = a.store.take(value);
    const CFTypeRef old = std::exchange(a.values[size_t(index)], kept);
    a.store.drop(old);
}

void CFArrayRemoveValueAtIndex(CFTypeRef array, CFIndex index)
{
    const TableLock lock;
    ArrayObject &a = editableArray(array, "CFArrayRemoveValueAtIndex", 0);
    checkIndex(index, ToCFIndex(a.values.size(), __func__), "CFArrayRemoveValueAtIndex");
    const CFTypeRef old = a.values[size_t(index)];
    a.values.erase(a.values.begin() + index);
    // The slot is already gone here, so a release callback does not find the outgoing value in the
    // array.
    a.store.drop(old);
}

void CFArrayRemoveAllValues(CFTypeRef array)
{
    const TableLock lock;
    ArrayObject &a = editableArray(array, "CFArrayRemoveAllValues", 0);
    const std::vector<CFTypeRef> old = std::exchange(a.values, {});
    // A copy of the callbacks, because releasing a value may end in the release of this array too,
    // and the loop must not depend on it.
    const ValueStore valueStore = a.store;
    for (CFTypeRef v : old)
        valueStore.drop(v);
}

void CFArrayExchangeValuesAtIndices(CFTypeRef array, CFIndex index1, CFIndex index2)
{
    const TableLock lock;
    ArrayObject &a = editableArray(array, "CFArrayExchangeValuesAtIndices", 0);
    checkIndex(index1, ToCFIndex(a.values.size(), __func__), "CFArrayExchangeValuesAtIndices");
    checkIndex(index2, ToCFIndex(a.values.size(), __func__), "CFArrayExchangeValuesAtIndices");
    // Both values stay in the array, so no retain or release is due; equal indices change nothing.
    std::swap(a.values[size_t(index1)], a.values[size_t(index2)]);
}

// Dictionaries

namespace {
const DictionaryObject &dictionaryOf(CFTypeRef dictionary, const char *function)
{
    return lookUpAs<DictionaryObject>(dictionary, kDictionaryTypeID, function);
}
} // namespace

CFTypeRef CFDictionaryCreate(CFAllocatorRef, const QByteArray *keys, const QByteArray *values, CFIndex numValues,
                             const CFDictionaryKeyCallBacks *keyCallBacks,
                             const CFDictionaryValueCallBacks *valueCallBacks)
{
    const TableLock lock;
    const std::vector<CFTypeRef> keyRefs = readBlock(keys, numValues, "CFDictionaryCreate");
    const std::vector<CFTypeRef> valueRefs = readBlock(values, numValues, "CFDictionaryCreate");
    // Stored first and made mutable, because CFDictionarySetValue works on a reference and refuses
    // an immutable dictionary. Filling through it also settles repeated keys: the first key stays
    // in its place with the last value given.
    const CFTypeRef dictionary = store(std::make_unique<DictionaryObject>(keyCallBacks, valueCallBacks, true));
    try {
        for (size_t i = 0; i < keyRefs.size(); ++i)
            CFDictionarySetValue(dictionary, keyRefs[i], valueRefs[i]);
    } catch (...) {
        // Gives up the only reference handed out for the new dictionary, so its destructor drops
        // the pairs added before the failure.
        CFRelease(dictionary);
        throw;
    }
    // Sealed only after the last pair is in.
    lookUpAs<DictionaryObject>(dictionary, kDictionaryTypeID, "CFDictionaryCreate").isMutable = false;
    return dictionary;
}

// The capacity is checked but not stored; DictionaryObject keeps no limit.
CFTypeRef CFDictionaryCreateMutable(CFAllocatorRef, CFIndex capacity, const CFDictionaryKeyCallBacks *keyCallBacks,
                                    const CFDictionaryValueCallBacks *valueCallBacks)
{
    const TableLock lock;
    checkCapacity(capacity, 0, "CFDictionaryCreateMutable");
    return store(std::make_unique<DictionaryObject>(keyCallBacks, valueCallBacks, true));
}

CFTypeRef CFDictionaryCreateMutableCopy(CFAllocatorRef, CFIndex capacity, CFTypeRef dictionary)
{
    const TableLock lock;
    const DictionaryObject &source = dictionaryOf(dictionary, "CFDictionaryCreateMutableCopy");
    checkCapacity(capacity, qint64(source.pairs.size()), "CFDictionaryCreateMutableCopy");
    // The source holds its key hash apart from the other key callbacks, so the full set is put
    // together again here. The constructor copies it, so a local is enough.
    const CFDictionaryKeyCallBacks keyCallBacks{0,
                                                source.keyStore.callBacks.retain,
                                                source.keyStore.callBacks.release,
                                                source.keyStore.callBacks.copyDescription,
                                                source.keyStore.callBacks.equal,
                                                source.keyHash};
    const CFTypeRef copy = store(std::make_unique<DictionaryObject>(&keyCallBacks, &source.valueStore.callBacks, true));
    try {
        for (const auto &[key, value] : dictionaryOf(dictionary, "CFDictionaryCreateMutableCopy").pairs)
            CFDictionarySetValue(copy, key, value);
    } catch (...) {
        CFRelease(copy);
        throw;
    }
    return copy;
}

CFIndex CFDictionaryGetCount(CFTypeRef dictionary)
{
    const TableLock lock;
    return ToCFIndex(dictionaryOf(dictionary, "CFDictionaryGetCount").pairs.size(), __func__);
}

CFTypeRef CFDictionaryGetValue(CFTypeRef dictionary, CFTypeRef key)
{
    const TableLock lock;
    const DictionaryObject &d = dictionaryOf(dictionary, "CFDictionaryGetValue");
    const qsizetype i = d.indexOf(key);
    // Returns 0 for a missing key, which looks the same as a stored 0; CFDictionaryContainsKey
    // tells them apart. A found value is not retained for the caller.
    return i < 0 ? 0 : d.pairs[size_t(i)].second;
}

bool CFDictionaryContainsKey(CFTypeRef dictionary, CFTypeRef key)
{
    const TableLock lock;
    return dictionaryOf(dictionary, "CFDictionaryContainsKey").indexOf(key) >= 0;
}

void CFDictionaryGetKeysAndValues(CFTypeRef dictionary, QByteArray *keys, QByteArray *values)
{
    const TableLock lock;
    const DictionaryObject &d = dictionaryOf(dictionary, "CFDictionaryGetKeysAndValues");
    const qint64 bytes = qint64(d.pairs.size()) * 4;
    // Either block may be null to skip it. Both sizes are tested before any write, so a short
    // second block leaves the first untouched.
    for (const QByteArray *buffer : {keys, values})
        if (buffer && buffer->size() < bytes)
            throw OutOfBoundsException(
                QStringLiteral("CFDictionaryGetKeysAndValues: %1 references do not fit a block of %2 bytes")
                    .arg(d.pairs.size())
                    .arg(buffer->size()));
    // Entry i of both blocks belongs to the same pair, in the order of pairs; pair 2 starts at
    // byte 8.
    for (size_t i = 0; i < d.pairs.size(); ++i) {
        if (keys)
            std::memcpy(keys->data() + 4 * i, &d.pairs[i].first, 4);
        if (values)
            std::memcpy(values->data() + 4 * i, &d.pairs[i].second, 4);
    }
}

void CFDictionarySetValue(CFTypeRef dictionary, CFTypeRef key, CFTypeRef value)
{
    const TableLock lock;
    DictionaryObject &d = mutableAs<DictionaryObject>(dictionary, kDictionaryTypeID, "CFDictionarySetValue");
    const qsizetype i = d.indexOf(key);
    // Taken before the old value is dropped, for the same reason as in CFArraySetValueAtIndex.
    const CFTypeRef keptValue = d.valueStore.take(value);
    // Only the value is replaced: the key already held stays, and the equal key passed in is not
    // taken.
    if (i >= 0) {
        const CFTypeRef old = std::exchange(d.pairs[size_t(i)].second, keptValue);
        d.valueStore.drop(old);
        return;
    }
    try {
        d.add(d.keyStore.take(key), keptValue);
    } catch (...) {
        // The pair did not go in, for instance because the key's retain callback threw, so the
        // value taken above is given back.
        d.valueStore.drop(keptValue);
        throw;
    }
}

void CFDictionaryRemoveValue(CFTypeRef dictionary, CFTypeRef key)
{
    const TableLock lock;
    DictionaryObject &d = mutableAs<DictionaryObject>(dictionary, kDictionaryTypeID, "CFDictionaryRemoveValue");
    const qsizetype i = d.indexOf(key);
    // A missing key is no error, but an immutable dictionary is refused even then.
    if (i >= 0)
        d.removeAt(i);
}

void CFDictionaryRemoveAllValues(CFTypeRef dictionary)
{
    const TableLock lock;
    mutableAs<DictionaryObject>(dictionary, kDictionaryTypeID, "CFDictionaryRemoveAllValues").clear();
}

void CFDictionaryApplyFunction(CFTypeRef dictionary, CFDictionaryApplierFunction applier, qintptr context)
{
    const TableLock lock;
    const DictionaryObject &d = dictionaryOf(dictionary, "CFDictionaryApplyFunction");
    if (!applier)
        throw NilObjectException(QStringLiteral("CFDictionaryApplyFunction: null applier"));
    // The walk holds the dictionary, so an applier that lets it go cannot pull it away mid-walk;
    // an exception from the applier ends the walk and reaches the caller.
    CFRetain(dictionary);
    // The walk uses a copy, so the applier may add or remove pairs without upsetting the loop. It
    // sees the pairs as they were at the start; the copy does not retain them, so one removed
    // during the walk is still passed on.
    const auto pairs = d.pairs;
    struct Hold {
        CFTypeRef ref;
        ~Hold() { CFRelease(ref); }
    } hold{dictionary};
    for (const auto &[key, value] : pairs)
        applier(key, value, context);
}

} // namespace CFSystem
