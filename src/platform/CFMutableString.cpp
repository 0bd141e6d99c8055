/*
 * Edits a Core Foundation string in place. The methods assert the wrapper's own reference, pass
 * string arguments through the argument helper, and leave the change and the range checks to the
 * CFSystem layer. Truncate is built on Length and Delete.
 */
#include "platform/CFMutableString.h"

#include "platform/CFException.h"

namespace {
const QString kClass = QStringLiteral("CFMutableString");

// An argument string: nil raises NilObjectException, one without a reference the wrapper's
// own exception under this class's name.
CFTypeRef argument(const CFString *s, const QString &method)
{
    if (!s)
        throw NilObjectException(QStringLiteral("CFMutableString.%1: nil string").arg(method));
    s->AssertValidObject(method, kClass);
    return s->GetReference();
}
} // namespace

CFMutableString::CFMutableString() : CFString(NoString{})
{
    AdoptReference(CFSystem::CFStringCreateMutable(kCFAllocatorDefault, 0));
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

// The delegated constructor makes the empty string first. Once it has finished, the destructor
// runs even if the append below throws, so the reference is given back.
CFMutableString::CFMutableString(const QString &text) : CFMutableString()
{
    // The temporary wrapper can go at the end of this constructor, because appending copies its
    // text.
    const CFString piece(text);
    Append(&piece);
}

void CFMutableString::Append(const CFString *s)
{
    AssertValidObject(QStringLiteral("Append"), kClass);
    CFSystem::CFStringAppend(pCFObjectRef, argument(s, QStringLiteral("Append")));
}

void CFMutableString::Capitalize()
{
    AssertValidObject(QStringLiteral("Capitalize"), kClass);
    // The 0 stands in the locale's place; the layer does not use that argument.
    CFSystem::CFStringCapitalize(pCFObjectRef, 0);
}

void CFMutableString::Delete(CFIndex start, CFIndex length)
{
    AssertValidObject(QStringLiteral("Delete"), kClass);
    CFSystem::CFStringDelete(pCFObjectRef, CFRange{start, length});
}

void CFMutableString::Insert(CFIndex index, const CFString *s)
{
    AssertValidObject(QStringLiteral("Insert"), kClass);
    CFSystem::CFStringInsert(pCFObjectRef, index, argument(s, QStringLiteral("Insert")));
}

void CFMutableString::ToLowercase()
{
    AssertValidObject(QStringLiteral("ToLowercase"), kClass);
    CFSystem::CFStringLowercase(pCFObjectRef, 0);
}

void CFMutableString::ToUppercase()
{
    AssertValidObject(QStringLiteral("ToUppercase"), kClass);
    CFSystem::CFStringUppercase(pCFObjectRef, 0);
}

void CFMutableString::Pad(CFIndex length, const CFString *pad, CFIndex indexIntoPad)
{
    AssertValidObject(QStringLiteral("Pad"), kClass);
    // The layer takes the pad string before the length, the reverse of this method. The pad is
    // checked even when the call will just shorten the string.
    CFSystem::CFStringPad(pCFObjectRef, argument(pad, QStringLiteral("Pad")), length, indexIntoPad);
}

void CFMutableString::Trim(const CFString *chars)
{
    AssertValidObject(QStringLiteral("Trim(CFString)"), kClass);
    CFSystem::CFStringTrim(pCFObjectRef, argument(chars, QStringLiteral("Trim(CFString)")));
}

void CFMutableString::Trim()
{
    AssertValidObject(QStringLiteral("Trim"), kClass);
    CFSystem::CFStringTrimWhitespace(pCFObjectRef);
}

// With 10 units and a length of 4 this deletes 6 units from position 4. A length of 12 gives a
// range of 12,-2, which the layer refuses with an exception.
void CFMutableString::Truncate(CFIndex length) { Delete(length, Length() - length); }
