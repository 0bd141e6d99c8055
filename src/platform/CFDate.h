#pragma once

#include "platform/CFObject.h"

// A Core Foundation date; the type factory gives every date reference this wrapper.
class CFDate : public CFObject {
public:
    using CFObject::CFObject;
};
