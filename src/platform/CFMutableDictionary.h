#pragma once

#include "platform/CFDictionary.h"

// A Core Foundation dictionary that can be changed; setting nil or 0 as a value removes the key.
class CFMutableDictionary : public CFDictionary {
public:
    CFMutableDictionary(CFTypeRef reference, bool retain) : CFDictionary(reference, retain) {}
    CFMutableDictionary();

    // A nil key raises CFNilObjectException.
    void SetValue(const CFObject *key, const CFObject *value);
    void SetRawValue(CFTypeRef key, CFTypeRef value);
    // A missing key changes nothing; a nil key raises NilObjectException.
    void Remove(const CFObject *key);
    void RemoveRaw(CFTypeRef key);
    void RemoveAll();
};
