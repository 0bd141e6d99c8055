#pragma once

#include "platform/CFObject.h"

// A Core Foundation boolean; the type factory gives every boolean reference this wrapper.
class CFBoolean : public CFObject, public CFPropertyList {
public:
    using CFObject::CFObject;
};
