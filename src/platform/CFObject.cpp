/*
 * Manages the one reference count a wrapper owns. A reference comes in through the public
 * constructor or AdoptReference and goes out through Destructor, which the C++ destructor and
 * ReleaseReference both use. A flag beside the reference records that the count was given back.
 */
#include "platform/CFObject.h"

#include "platform/CFException.h"
#include "platform/CoreFoundation.h"
#include "platform/RuntimeException.h"

#include <QtGlobal>

CFObject::CFObject(CFTypeRef reference, bool retain) : pCFObjectRef(reference)
{
    // Checked before retaining: if this throws, the destructor does not run, so no count may have
    // been taken yet.
    AssertValidObject(QStringLiteral("Constructor"), QStringLiteral("CFObject"));
    if (retain)
        CoreFoundation::Retain(reference);
}

CFObject::~CFObject()
{
    try {
        Destructor();
    } catch (const RuntimeException &e) {
        // A destructor cannot pass the error on; the layer refused to touch a dead reference.
        qWarning("CFObject: releasing its reference failed: %s", e.what());
    }
}

void CFObject::Destructor()
{
    if (pAlreadyDestroyed || pCFObjectRef == 0)
        return;
    // Set before the release, so a release that throws is not tried again when the C++ destructor
    // runs.
    pAlreadyDestroyed = true;
    CFSystem::CFRelease(pCFObjectRef);
}

void CFObject::AssertValidObject(const QString &method, const QString &className) const
{
    if (pCFObjectRef == 0)
        throw CFNilObjectException(method, className);
}

CFIndex CFObject::GetRetainCount() const
{
    AssertValidObject(QStringLiteral("GetRetainCount"), QStringLiteral("CFObject"));
    return CFSystem::CFGetRetainCount(pCFObjectRef);
}

CFTypeID CFObject::ID() const { return CoreFoundation::GetTypeOfObject(pCFObjectRef); }

bool CFObject::Equals(const CFObject *other) const
{
    AssertValidObject(QStringLiteral("Equals"), QStringLiteral("CFObject"));
    if (!other)
        throw NilObjectException(QStringLiteral("CFObject.Equals: no object to compare with"));
    other->AssertValidObject(QStringLiteral("Equals"), QStringLiteral("CFObject"));
    return CFSystem::CFEqual(pCFObjectRef, other->GetReference());
}

void CFObject::AdoptReference(CFTypeRef reference)
{
    pCFObjectRef = reference;
    // Without this reset, a wrapper that released an earlier reference would never release the new
    // one.
    pAlreadyDestroyed = false;
}

void CFObject::ReleaseReference()
{
    if (pCFObjectRef == 0)
        return;
    Destructor();
    // Destructor leaves the number in place. Clearing it makes AssertValidObject raise until
    // another reference is adopted.
    pCFObjectRef = 0;
}
