#pragma once

#include <QtGlobal>

// One autorelease pool of the Objective-C run time, released when the wrapper goes.
class NSAutoreleasePool {
public:
    // A pool the run time will not make raises RuntimeException.
    NSAutoreleasePool();
    ~NSAutoreleasePool();
    NSAutoreleasePool(const NSAutoreleasePool &) = delete;
    NSAutoreleasePool &operator=(const NSAutoreleasePool &) = delete;

    quint32 ObjCRef() const { return mObjCRef; }

private:
    quint32 mObjCRef = 0;
};
