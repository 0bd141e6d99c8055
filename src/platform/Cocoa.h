#pragma once

#include "platform/RuntimeException.h"

#include <QString>

#include <memory>

class AutoreleaseTimer;

// A class name the Objective-C run time does not know.
class CocoaUnregisteredClassException : public RuntimeException {
public:
    explicit CocoaUnregisteredClassException(const QString &name)
        : RuntimeException(QStringLiteral("The class ") + name
                           + QStringLiteral(" is not registered with the Cocoa runtime."))
    {
    }
    QString className() const override { return QStringLiteral("CocoaUnregisteredClassException"); }
};

// A selector name the Objective-C run time cannot give.
class CocoaUnregisteredSelectorException : public RuntimeException {
public:
    explicit CocoaUnregisteredSelectorException(const QString &name)
        : RuntimeException(QStringLiteral("The selector ") + name
                           + QStringLiteral(" is not registered with the Cocoa runtime."))
    {
    }
    QString className() const override { return QStringLiteral("CocoaUnregisteredSelectorException"); }
};

// Access to the Objective-C run time by name. Here it is the inert stand-in of ObjCRuntime:
// there is no Cocoa to load, so Initialize never starts the autorelease-pool timer.
namespace Cocoa {

// Loads Cocoa; on a system older than 10.4 it also keeps an autorelease pool on the main thread,
// replaced every second.
void Initialize();
// Never 0: an unknown name raises CocoaUnregisteredClassException.
quint32 ClassRef(const QString &name);
// Never 0: a name that cannot be had raises CocoaUnregisteredSelectorException.
quint32 Selector(const QString &name);
// The timer Initialize made, or nil.
AutoreleaseTimer *AutoreleasePool();
// Lets the timer and its last pool go (at the end of the program).
void ReleaseAutoreleasePool();

} // namespace Cocoa
