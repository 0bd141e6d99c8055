#pragma once

#include <functional>

// The system alert sound. The program plays it through Qt; a test installs a counter.
namespace SystemBeep {

void Beep();
// nullptr restores the Qt beep.
void SetHandler(std::function<void()> handler);

} // namespace SystemBeep
