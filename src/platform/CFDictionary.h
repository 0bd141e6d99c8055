#pragma once

#include "platform/CFObject.h"

#include <QByteArray>
#include <QList>

class iCFDictionaryApplier;

// A Core Foundation dictionary whose keys and values are kept with a count of its own and
// matched by content.
class CFDictionary : public CFObject, public CFPropertyList {
public:
    using CFObject::CFObject;
    // Blocks of count references, key i belonging to value i; a null block raises.
    CFDictionary(const QByteArray *keys, const QByteArray *values, CFIndex count);
    CFDictionary(const QList<CFObjectRef> &keys, const QList<CFObjectRef> &values);

    CFIndex Count() const;
    // The value under the key as a wrapper of its own, or nil.
    CFObjectRef Value(const CFObject *key) const;
    CFTypeRef RawValue(CFTypeRef key) const;
    // Hands each pair to the applier, which stays the current one afterwards.
    void ApplyFunction(std::shared_ptr<iCFDictionaryApplier> applier, qintptr context) const;
};
