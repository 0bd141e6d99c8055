#pragma once

#include "platform/CFObject.h"

// A Core Foundation number; the type factory gives every number reference this wrapper.
class CFNumber : public CFObject, public CFPropertyList {
public:
    using CFObject::CFObject;
};
