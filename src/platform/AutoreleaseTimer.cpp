/*
 * Makes the first pool before the timer starts, then swaps pools on a repeating one-second tick,
 * which needs a running event loop.
 */
#include "platform/AutoreleaseTimer.h"

AutoreleaseTimer::AutoreleaseTimer(QObject *parent) : QTimer(parent)
{
    constexpr int kPeriodMs = 1000;
    mPool = std::make_unique<NSAutoreleasePool>();
    setSingleShot(false);
    setInterval(kPeriodMs);
    connect(this, &QTimer::timeout, this, &AutoreleaseTimer::Action);
    start();
}

void AutoreleaseTimer::Action()
{
    // Assigning straight away would build the new pool while the old one still stood.
    mPool.reset();
    mPool = std::make_unique<NSAutoreleasePool>();
}
