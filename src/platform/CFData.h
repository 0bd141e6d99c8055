#pragma once

#include "platform/CFObject.h"

// A Core Foundation data object; the type factory gives every data reference this wrapper.
class CFData : public CFObject, public CFPropertyList {
public:
    using CFObject::CFObject;
};
