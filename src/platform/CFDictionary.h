#pragma once

#include "platform/CFObject.h"

#include <QByteArray>
#include <QList>

#include <memory>

class CFMutableDictionary;
class iCFDictionaryApplier;

// A Core Foundation dictionary. The ones made here keep a count of their own on every key and
// value and match keys by content. Keys and values come out either as wrappers of their own
// (made by the type factory, each holding a count) or as raw references borrowed from the
// dictionary, in blocks with reference i at byte offset 4 * i; key i belongs to value i.
class CFDictionary : public CFObject, public CFPropertyList {
public:
    CFDictionary(CFTypeRef reference, bool retain) : CFObject(reference, retain) {}
    // Blocks of count references; a nil block raises CFNilObjectException.
    CFDictionary(const QByteArray *keys, const QByteArray *values, CFIndex count);
    // Value i belongs to key i: fewer values than keys raises OutOfBoundsException, values
    // beyond the keys are left out; a nil element raises NilObjectException.
    CFDictionary(const QList<CFObjectRef> &keys, const QList<CFObjectRef> &values);

    // Nil when no copy can be made.
    std::shared_ptr<CFMutableDictionary> GetMutableCopy() const;
    CFIndex Count() const;
    // The value under the key as a wrapper of its own, or nil; a nil key raises NilObjectException.
    CFObjectRef Value(const CFObject *key) const;
    // 0 for a missing key.
    CFTypeRef RawValue(CFTypeRef key) const;
    bool HasKey(CFTypeRef key) const;
    // A nil key answers false at once.
    bool HasKey(const CFObject *key) const;
    // Hands each pair to the applier, which stays the current one afterwards. A walk started
    // inside another gets its own pairs, and the outer walk goes on with its own applier.
    void ApplyFunction(std::shared_ptr<iCFDictionaryApplier> applier, qintptr context) const;
    void GetRawKeysAndValues(QByteArray &keys, QByteArray &values) const;
    // Replaces both lists; a 0 key or value keeps its place as nil.
    void GetKeysAndValues(QList<CFObjectRef> &keys, QList<CFObjectRef> &values) const;
    QByteArray GetRawKeys() const;
    QList<CFObjectRef> GetKeys() const;
    QByteArray GetRawValues() const;
    QList<CFObjectRef> GetValues() const;

protected:
    struct NoDictionary {};
    explicit CFDictionary(NoDictionary) {}
};
