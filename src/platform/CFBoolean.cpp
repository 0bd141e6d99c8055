/*
 * Wraps a system boolean constant by looking up its exported symbol in the framework bundle.
 * Construction and assignment both go through WrapConstant, while Value asks the system what the
 * held constant means.
 */
#include "platform/CFBoolean.h"

#include "platform/CFBundle.h"
#include "platform/CFString.h"
#include "platform/CFURL.h"
#include "platform/CoreFoundation.h"

#include <cstring>

namespace {
const QString kClass = QStringLiteral("CFBoolean");
} // namespace

CFBoolean::CFBoolean(bool value) { WrapConstant(value); }

void CFBoolean::WrapConstant(bool value)
{
    // Looked up afresh each time; nothing is cached.
    const CFString path(CFSystem::FrameworkBundlePath());
    const CFURL url(&path, kCFURLPOSIXPathStyle, true);
    const CFBundle framework(&url);
    const CFString symbol(value ? QStringLiteral("kCFBooleanTrue") : QStringLiteral("kCFBooleanFalse"));
    const CFDataPointer data = framework.GetDataPointerForName(&symbol);
    // Stays 0 when the symbol is not found, so the validity check comes before Retain.
    CFTypeRef constant = 0;
    if (!data.IsNull())
        constant = CFTypeRef(data.Long(0));
    AdoptReference(constant);
    AssertValidObject(QStringLiteral("Constructor"), kClass);
    // The lookup gives no count, so one is added to balance the wrapper's later release.
    CoreFoundation::Retain(constant);
}

bool CFBoolean::Value() const
{
    AssertValidObject(QStringLiteral("Value"), kClass);
    return CFSystem::CFBooleanGetValue(pCFObjectRef);
}

CFBoolean &CFBoolean::operator=(bool value)
{
    ReleaseReference();
    WrapConstant(value);
    return *this;
}
