#pragma once

#include <QtGlobal>

// The pace of the progress wheels. A tick draws a frame only once the window has been idle for as
// long as its last paint took, so that however slow the window is to paint and show (a screen of
// twice the density, software OpenGL on a busy machine), the wheels take at most about half of the
// main thread, and what the user asks for is answered between their frames. Where painting is
// quick, every tick draws, as before. Times are milliseconds on one steady clock.
class FramePacing {
public:
    // A paint of the window from `startMs` to `endMs`.
    void Painted(qint64 startMs, qint64 endMs);
    // Whether a tick at `nowMs` may draw a frame.
    bool Due(qint64 nowMs) const;

    // However long a paint took, the wheels turn again after this much idle time at the latest.
    static constexpr qint64 kLongestPauseMs = 1000;

private:
    qint64 mLastEndMs = 0;
    qint64 mLastTookMs = 0;
};
