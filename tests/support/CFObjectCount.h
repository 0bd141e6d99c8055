#pragma once

#include "platform/CFSystem.h"
#include "platform/SystemBeep.h"

#include <optional>

// Watches one test of the Core Foundation layer: how many of its objects were alive when the
// test began, so the test can check that every count it took was given back, and how many
// system beeps sounded meanwhile.
class CFObjectCount {
public:
    CFObjectCount() : mStart(CFSystem::LiveObjectCount())
    {
        SystemBeep::SetHandler([this] { ++mBeeps; });
    }
    ~CFObjectCount() { SystemBeep::SetHandler(nullptr); }
    CFObjectCount(const CFObjectCount &) = delete;
    CFObjectCount &operator=(const CFObjectCount &) = delete;

    // Objects made during the test and still alive.
    int leaked() const { return CFSystem::LiveObjectCount() - mStart; }
    int beeps() const { return mBeeps; }

private:
    int mStart;
    int mBeeps = 0;
};
