/*
 * Loads Cocoa and turns names into run-time references, raising an exception where a look-up
 * answers 0. The one piece of state is a timer that Initialize makes and the last two functions
 * hand out or let go.
 */
#include "platform/Cocoa.h"

#include "platform/AutoreleaseTimer.h"
#include "platform/CarbonDeclares.h"
#include "platform/ObjCRuntime.h"

namespace Cocoa {

namespace {
std::unique_ptr<AutoreleaseTimer> &poolTimer()
{
    static std::unique_ptr<AutoreleaseTimer> timer;
    return timer;
}
} // namespace

void Initialize()
{
    if (!ObjCRuntime::NSApplicationLoad())
        return;
    // Reached only after a successful load, so a failed one leaves AutoreleasePool nil.
    if (!CarbonDeclares::IsTiger())
        poolTimer() = std::make_unique<AutoreleaseTimer>();
}

quint32 ClassRef(const QString &name)
{
    const quint32 classRef = ObjCRuntime::objc_getClass(name.toUtf8());
    if (classRef == 0)
        throw CocoaUnregisteredClassException(name);
    return classRef;
}

quint32 Selector(const QString &name)
{
    const quint32 selector = ObjCRuntime::sel_registerName(name.toUtf8());
    if (selector == 0)
        throw CocoaUnregisteredSelectorException(name);
    return selector;
}

AutoreleaseTimer *AutoreleasePool() { return poolTimer().get(); }

void ReleaseAutoreleasePool() { poolTimer().reset(); }

} // namespace Cocoa
