#pragma once

#include "platform/CFSystem.h"

#include <QString>

#include <memory>

// Base of every Core Foundation wrapper: owns exactly one count on one reference and gives it
// back exactly once. Wrappers are held through CFObjectRef and go when the last holder lets go.
class CFObject {
public:
    // retain false adopts a count the caller hands over; retain true takes a count of its own.
    // A reference of 0 raises CFNilObjectException("Constructor", "CFObject").
    CFObject(CFTypeRef reference, bool retain);
    virtual ~CFObject();
    CFObject(const CFObject &) = delete;
    CFObject &operator=(const CFObject &) = delete;

    CFTypeRef Handle() const { return pCFObjectRef; }
    // Releases the reference; only the first run releases.
    void Destructor();
    void AssertValidObject(const QString &method, const QString &className) const;
    CFIndex GetRetainCount() const;
    CFTypeRef GetReference() const { return pCFObjectRef; }
    CFTypeID ID() const;
    // other may not be null (NilObjectException).
    bool Equals(const CFObject *other) const;

protected:
    // For subclasses that create their own reference and then call AssertValidObject.
    CFObject() = default;
    // Stores a newly created reference that the wrapper owns from now on.
    void AdoptReference(CFTypeRef reference);
    // Lets the held reference go before a new one is stored; the wrapper then holds none.
    void ReleaseReference();

    CFTypeRef pCFObjectRef = 0;

private:
    bool pAlreadyDestroyed = false;
};

using CFObjectRef = std::shared_ptr<CFObject>;

// Marker of the wrappers whose objects can be part of a property list.
class CFPropertyList {
public:
    virtual ~CFPropertyList() = default;
};
