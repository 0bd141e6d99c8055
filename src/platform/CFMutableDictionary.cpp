/*
 * Changes a Core Foundation dictionary through wrapper objects or raw references. Wrapper calls
 * unwrap their arguments and end in the raw ones, so SetRawValue and RemoveRaw are where the
 * CFSystem layer is reached for a single key.
 */
#include "platform/CFMutableDictionary.h"

#include "platform/CFException.h"
#include "platform/CoreFoundation.h"

namespace {
const QString kClass = QStringLiteral("CFMutableDictionary");
} // namespace

CFMutableDictionary::CFMutableDictionary() : CFDictionary(NoDictionary{})
{
    // The callbacks decide how keys and values are counted and compared, so they must be given at
    // creation.
    AdoptReference(CFSystem::CFDictionaryCreateMutable(kCFAllocatorDefault, 0,
                                                       CoreFoundation::DictionaryKeyCallbacks(),
                                                       CoreFoundation::DictionaryValueCallbacks()));
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

void CFMutableDictionary::SetValue(const CFObject *key, const CFObject *value)
{
    AssertValidObject(QStringLiteral("Value"), kClass);
    // The key is tested before the value, so a nil key raises even when the nil value would ask
    // for a removal.
    if (!key)
        throw CFNilObjectException(QStringLiteral("Value"), kClass);
    if (!value) {
        Remove(key);
        return;
    }
    // A value wrapper that holds reference 0 also ends as a removal, because SetRawValue treats 0
    // like nil.
    SetRawValue(key->GetReference(), value->GetReference());
}

void CFMutableDictionary::SetRawValue(CFTypeRef key, CFTypeRef value)
{
    const QString method = QStringLiteral("RawValue");
    AssertValidObject(method, kClass);
    if (key == 0)
        throw CFNilObjectException(method, kClass);
    if (value == 0) {
        RemoveRaw(key);
        return;
    }
    CFSystem::CFDictionarySetValue(pCFObjectRef, key, value);
}

void CFMutableDictionary::Remove(const CFObject *key)
{
    // This has to precede GetReference. A key object that exists but holds 0 gets past it and is
    // refused in RemoveRaw.
    if (!key)
        throw NilObjectException(QStringLiteral("CFMutableDictionary.Remove: nil key"));
    RemoveRaw(key->GetReference());
}

void CFMutableDictionary::RemoveRaw(CFTypeRef key)
{
    const QString method = QStringLiteral("Remove");
    AssertValidObject(method, kClass);
    if (key == 0)
        throw CFNilObjectException(method, kClass);
    CFSystem::CFDictionaryRemoveValue(pCFObjectRef, key);
}

void CFMutableDictionary::RemoveAll()
{
    AssertValidObject(QStringLiteral("RemoveAll"), kClass);
    CFSystem::CFDictionaryRemoveAllValues(pCFObjectRef);
}
