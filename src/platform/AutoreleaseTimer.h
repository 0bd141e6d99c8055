#pragma once

#include "platform/NSAutoreleasePool.h"

#include <QTimer>

#include <memory>

// Keeps an autorelease pool in place on the main thread and replaces it every second, the old
// one released before the new one is made, so at most one of its pools exists at a time.
class AutoreleaseTimer : public QTimer {
    Q_OBJECT

public:
    explicit AutoreleaseTimer(QObject *parent = nullptr);

    // The pool in place; nil between a release and a failed replacement, until the next tick.
    const NSAutoreleasePool *Pool() const { return mPool.get(); }
    // Each tick: the old pool goes, a new one takes its place.
    void Action();

private:
    std::unique_ptr<NSAutoreleasePool> mPool;
};
