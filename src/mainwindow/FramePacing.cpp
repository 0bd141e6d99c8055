/*
 * Keeps only the latest paint: after one of 40 ms, Due refuses for 40 ms.
 */
#include "mainwindow/FramePacing.h"

#include <algorithm>

void FramePacing::Painted(qint64 startMs, qint64 endMs)
{
    mLastEndMs = endMs;
    mLastTookMs = std::max<qint64>(0, endMs - startMs);
}

bool FramePacing::Due(qint64 nowMs) const
{
    return nowMs - mLastEndMs >= std::min(mLastTookMs, kLongestPauseMs);
}
