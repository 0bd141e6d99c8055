#pragma once

#include <QByteArray>
#include <QtGlobal>

// The small part of an Objective-C run time this program asks for, as an inert stand-in: Linux
// has no Cocoa to load and no Objective-C classes. It knows one class, the autorelease pool,
// whose pools hold nothing since nothing here autoreleases; every selector name is registered
// on first use. Classes, selectors and objects are non-zero 32-bit ids. Main thread only.
namespace ObjCRuntime {

using id = quint32;

// There is no Cocoa environment to load: always false.
bool NSApplicationLoad();
// 0 for a class the run time does not know.
id objc_getClass(const QByteArray &name);
// The same id for the same name; never 0.
id sel_registerName(const QByteArray &name);
// The pool class answers "alloc" with a new pool, a pool answers "init" with itself and
// "release" by going away; any other message answers 0 (nil).
id objc_msgSend(id receiver, id selector);

// Pools made and not yet released, for tests.
int LivePoolCount();

} // namespace ObjCRuntime
