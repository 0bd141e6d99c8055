#include "platform/CFDictionary.h"

#include "platform/CFException.h"
#include "platform/CoreFoundation.h"

namespace {
const QString kClass = QStringLiteral("CFDictionary");

} // namespace

CFDictionary::CFDictionary(const QByteArray *keys, const QByteArray *values, CFIndex count)
{
    if (!keys || !values)
        throw CFNilObjectException(QStringLiteral("Constructor"), kClass);
    AdoptReference(CFSystem::CFDictionaryCreate(kCFAllocatorDefault, keys, values, count,
                                                CoreFoundation::DictionaryKeyCallbacks(),
                                                CoreFoundation::DictionaryValueCallbacks()));
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

CFDictionary::CFDictionary(const QList<CFObjectRef> &keys, const QList<CFObjectRef> &values)
{
    if (keys.size() != values.size())
        throw OutOfBoundsException(
            QStringLiteral("CFDictionary.Constructor: %1 keys for %2 values").arg(keys.size()).arg(values.size()));
    const QByteArray keyBlock = CoreFoundation::ReferenceBlock(keys);
    const QByteArray valueBlock = CoreFoundation::ReferenceBlock(values);
    AdoptReference(CFSystem::CFDictionaryCreate(
        kCFAllocatorDefault, &keyBlock, &valueBlock, CFSystem::ToCFIndex(keys.size(), "CFDictionary.Constructor"),
        CoreFoundation::DictionaryKeyCallbacks(), CoreFoundation::DictionaryValueCallbacks()));
    AssertValidObject(QStringLiteral("Constructor"), kClass);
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
    return CoreFoundation::CreateObjectFromReference(RawValue(key->GetReference()), true);
}

CFTypeRef CFDictionary::RawValue(CFTypeRef key) const
{
    AssertValidObject(QStringLiteral("RawValue"), kClass);
    return CFSystem::CFDictionaryGetValue(pCFObjectRef, key);
}

void CFDictionary::ApplyFunction(std::shared_ptr<iCFDictionaryApplier> applier, qintptr context) const
{
    AssertValidObject(QStringLiteral("ApplyFunction"), kClass);
    if (!applier)
        throw CFNilObjectException(QStringLiteral("ApplyFunction"), kClass);
    CoreFoundation::SetCustomDictionaryApplier(std::move(applier));
    CFSystem::CFDictionaryApplyFunction(pCFObjectRef, CoreFoundation::GetDictionaryApplierFunction(), context);
}
