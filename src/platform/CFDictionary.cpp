/*
 * Builds dictionaries from blocks or lists of references, looks up values, walks the pairs and
 * hands keys and values out. The raw methods deal in borrowed references, packed four bytes each,
 * and the methods that answer objects are built on them, adding a retained wrapper for each
 * reference. Constructors assert the new reference, so a failed creation raises.
 */
#include "platform/CFDictionary.h"

#include "platform/CFException.h"
#include "platform/CFMutableDictionary.h"
#include "platform/CoreFoundation.h"

namespace {

const QString kClass = QStringLiteral("CFDictionary");

// The references in the block are borrowed from the dictionary, so each wrapper retains its own;
// that lets the wrappers outlive the dictionary.
QList<CFObjectRef> wrappersOf(const QByteArray &block)
{
    QList<CFObjectRef> result;
    for (CFTypeRef ref : CoreFoundation::ReadReferenceBlock(block))
        result << CoreFoundation::CreateObjectFromReference(ref, true);
    return result;
}

// The block has its full size from the start, because the system call writes into it: 3 pairs need
// 12 bytes.
QByteArray newBlock(CFIndex count) { return QByteArray(qsizetype(count) * 4, '\0'); }

} // namespace

CFDictionary::CFDictionary(const QByteArray *keys, const QByteArray *values, CFIndex count)
{
    if (!keys || !values)
        throw CFNilObjectException(QStringLiteral("Constructor(MemoryBlocks)"), kClass);
    // The callbacks make the dictionary hold its own count on each key and value, so the caller
    // may release its references afterwards.
    AdoptReference(CFSystem::CFDictionaryCreate(kCFAllocatorDefault, keys, values, count,
                                                CoreFoundation::DictionaryKeyCallbacks(),
                                                CoreFoundation::DictionaryValueCallbacks()));
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

CFDictionary::CFDictionary(const QList<CFObjectRef> &keys, const QList<CFObjectRef> &values)
{
    // Checked before any block is built, since each key needs a value at the same index.
    if (values.size() < keys.size())
        throw OutOfBoundsException(
            QStringLiteral("CFDictionary.Constructor: %1 keys for %2 values").arg(keys.size()).arg(values.size()));
    const QByteArray keyBlock = CoreFoundation::ReferenceBlock(keys);
    // Cut to the number of keys so that both blocks match: with 2 keys and 3 values, the third
    // value is left out.
    const QByteArray valueBlock = CoreFoundation::ReferenceBlock(values.mid(0, keys.size()));
    AdoptReference(CFSystem::CFDictionaryCreate(
        kCFAllocatorDefault, &keyBlock, &valueBlock, CFSystem::ToCFIndex(keys.size(), "CFDictionary.Constructor"),
        CoreFoundation::DictionaryKeyCallbacks(), CoreFoundation::DictionaryValueCallbacks()));
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

std::shared_ptr<CFMutableDictionary> CFDictionary::GetMutableCopy() const
{
    AssertValidObject(QStringLiteral("GetMutableCopy"), kClass);
    // Capacity 0 puts no limit on the number of pairs in the copy.
    const CFTypeRef copy = CFSystem::CFDictionaryCreateMutableCopy(kCFAllocatorDefault, 0, pCFObjectRef);
    if (copy == 0)
        return nullptr;
    return std::make_shared<CFMutableDictionary>(copy, false);
}

CFIndex CFDictionary::Count() const
{
    AssertValidObject(QStringLiteral("Count"), kClass);
    return CFSystem::CFDictionaryGetCount(pCFObjectRef);
}

CFObjectRef CFDictionary::Value(const CFObject *key) const
{
    if (!key)
        throw NilObjectException(QStringLiteral("CFDictionary.Value: nil key"));
    // RawValue answers a borrowed reference, so the wrapper retains it. A missing key arrives here
    // as 0 and becomes nil.
    return CoreFoundation::CreateObjectFromReference(RawValue(key->GetReference()), true);
}

CFTypeRef CFDictionary::RawValue(CFTypeRef key) const
{
    AssertValidObject(QStringLiteral("RawValue"), kClass);
    // The reference stays the dictionary's own: a caller who keeps it beyond the dictionary, or
    // beyond the removal of the pair, must retain it.
    return CFSystem::CFDictionaryGetValue(pCFObjectRef, key);
}

bool CFDictionary::HasKey(CFTypeRef key) const
{
    AssertValidObject(QStringLiteral("HasKey"), kClass);
    // Key 0 answers false without asking the system, but only after the assertion, so a wrapper
    // without a reference still raises.
    return key != 0 && CFSystem::CFDictionaryContainsKey(pCFObjectRef, key);
}

// A nil key stops at the first test, so it answers false even when this wrapper holds no
// reference.
bool CFDictionary::HasKey(const CFObject *key) const { return key && HasKey(key->GetReference()); }

void CFDictionary::ApplyFunction(std::shared_ptr<iCFDictionaryApplier> applier, qintptr context) const
{
    AssertValidObject(QStringLiteral("ApplyFunction"), kClass);
    if (!applier)
        throw CFNilObjectException(QStringLiteral("ApplyFunction"), kClass);
    // Made current before the walk starts, because the system is given the one shared applier
    // function and not this object. A copy is passed, as the applier is needed twice more below.
    CoreFoundation::SetCustomDictionaryApplier(applier);
    {
        // The walk object lives only within these braces, so the walk has ended, by return or by
        // exception, before the applier is made current again.
        const CoreFoundation::DictionaryWalk walk(applier);
        CFSystem::CFDictionaryApplyFunction(pCFObjectRef, CoreFoundation::GetDictionaryApplierFunction(), context);
    }
    // A walk run inside this one made its own applier current; this one stays current after it.
    CoreFoundation::SetCustomDictionaryApplier(std::move(applier));
}

void CFDictionary::GetRawKeysAndValues(QByteArray &keys, QByteArray &values) const
{
    AssertValidObject(QStringLiteral("GetRawKeysAndValues"), kClass);
    QByteArray keyBlock = newBlock(CFSystem::CFDictionaryGetCount(pCFObjectRef));
    // There is one value for each key, so the zeroed key block serves as the pattern for the value
    // block.
    QByteArray valueBlock = keyBlock;
    CFSystem::CFDictionaryGetKeysAndValues(pCFObjectRef, &keyBlock, &valueBlock);
    // Assigned only after the call has returned, so an exception from it leaves the caller's
    // blocks as they were.
    keys = keyBlock;
    values = valueBlock;
}

void CFDictionary::GetKeysAndValues(QList<CFObjectRef> &keys, QList<CFObjectRef> &values) const
{
    QByteArray keyBlock, valueBlock;
    // Both blocks come from one call, which keeps key i and value i together through the two
    // conversions.
    GetRawKeysAndValues(keyBlock, valueBlock);
    // Both lists are made before either out-parameter changes, so a failure leaves them as they were.
    QList<CFObjectRef> newKeys = wrappersOf(keyBlock);
    QList<CFObjectRef> newValues = wrappersOf(valueBlock);
    keys = std::move(newKeys);
    values = std::move(newValues);
}

QByteArray CFDictionary::GetRawKeys() const
{
    AssertValidObject(QStringLiteral("GetRawKeys"), kClass);
    QByteArray block = newBlock(CFSystem::CFDictionaryGetCount(pCFObjectRef));
    // The null pointer tells the system to leave out the values; GetRawValues leaves out the keys
    // in the same way.
    CFSystem::CFDictionaryGetKeysAndValues(pCFObjectRef, &block, nullptr);
    return block;
}

QList<CFObjectRef> CFDictionary::GetKeys() const { return wrappersOf(GetRawKeys()); }

QByteArray CFDictionary::GetRawValues() const
{
    AssertValidObject(QStringLiteral("GetRawValues"), kClass);
    QByteArray block = newBlock(CFSystem::CFDictionaryGetCount(pCFObjectRef));
    CFSystem::CFDictionaryGetKeysAndValues(pCFObjectRef, nullptr, &block);
    return block;
}

QList<CFObjectRef> CFDictionary::GetValues() const { return wrappersOf(GetRawValues()); }
