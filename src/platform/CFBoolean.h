#pragma once

#include "platform/CFObject.h"

// One of Core Foundation's two boolean constants, found as the data the Core Foundation
// framework bundle exports under "kCFBooleanTrue" and "kCFBooleanFalse". The constants live for
// the whole run; a wrapper still holds a count of its own on its constant and gives it back.
class CFBoolean : public CFObject, public CFPropertyList {
public:
    CFBoolean(CFTypeRef reference, bool retain) : CFObject(reference, retain) {}
    explicit CFBoolean(bool value);

    bool Value() const;
    operator bool() const { return Value(); }
    // Lets the held constant go and wraps the one of the value.
    CFBoolean &operator=(bool value);

private:
    void WrapConstant(bool value);
};
