/*
 * Makes an autorelease pool by sending alloc and then init, and sends release when the wrapper is
 * destroyed. The id that init answers replaces the one from alloc.
 */
#include "platform/NSAutoreleasePool.h"

#include "platform/Cocoa.h"
#include "platform/ObjCRuntime.h"

NSAutoreleasePool::NSAutoreleasePool()
{
    mObjCRef = ObjCRuntime::objc_msgSend(Cocoa::ClassRef(QStringLiteral("NSAutoreleasePool")),
                                         Cocoa::Selector(QStringLiteral("alloc")));
    if (mObjCRef == 0)
        throw RuntimeException();
    mObjCRef = ObjCRuntime::objc_msgSend(mObjCRef, Cocoa::Selector(QStringLiteral("init")));
    if (mObjCRef == 0)
        throw RuntimeException();
}

NSAutoreleasePool::~NSAutoreleasePool()
{
    if (mObjCRef == 0)
        return;
    // An exception leaving a destructor would end the program, so a failed release is only logged.
    try {
        ObjCRuntime::objc_msgSend(mObjCRef, Cocoa::Selector(QStringLiteral("release")));
    } catch (const RuntimeException &e) {
        qWarning("NSAutoreleasePool: the pool could not be released: %s", e.what());
    }
    mObjCRef = 0;
}
