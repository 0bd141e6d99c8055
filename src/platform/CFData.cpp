/*
 * Makes data objects from byte blocks, copies their bytes back out and parses them as property
 * lists. Every constructor here passes its bytes to CreateWithBytes, which stores the new
 * reference, and then asserts it, so a creation that failed raises instead of leaving an empty
 * wrapper. Reading goes through GetBytes, which returns a block of its own.
 */
#include "platform/CFData.h"

#include "platform/CFException.h"
#include "platform/CFMutableData.h"
#include "platform/CFString.h"
#include "platform/CoreFoundation.h"

namespace {
const QString kClass = QStringLiteral("CFData");
} // namespace

CFData::CFData(const QByteArray *bytes, CFIndex length)
{
    // Inside a constructor this virtual call runs CFData's own version, even for a subclass
    // object. A subclass that needs another kind of object starts from the NoData constructor and
    // creates it itself.
    CreateWithBytes(FirstBytes(bytes, length));
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

QByteArray CFData::FirstBytes(const QByteArray *bytes, CFIndex length)
{
    // Length 0 is settled first, which is why a nil block is allowed with it.
    if (length == 0)
        return {};
    if (!bytes)
        throw NilObjectException(QStringLiteral("CFData.Constructor: nil bytes"));
    // For a block of 5 bytes, length 5 passes while 6 and -1 raise. Without this test, left would
    // quietly answer the whole block for 6.
    if (length < 0 || length > bytes->size())
        throw OutOfBoundsException(
            QStringLiteral("CFData.Constructor: %1 bytes asked of a block of %2").arg(length).arg(bytes->size()));
    return bytes->left(length);
}

CFData::CFData(const QByteArray &text)
{
    CreateWithBytes(text);
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

CFData::CFData(const QByteArray *bytes)
{
    if (!bytes)
        throw NilObjectException(QStringLiteral("CFData.Constructor: nil bytes"));
    CreateWithBytes(*bytes);
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

CFData::CFData()
{
    CreateWithBytes(QByteArray());
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

void CFData::CreateWithBytes(const QByteArray &bytes)
{
    AdoptReference(CFSystem::CFDataCreate(kCFAllocatorDefault, bytes));
}

CFIndex CFData::Length() const
{
    AssertValidObject(QStringLiteral("Length"), kClass);
    return CFSystem::CFDataGetLength(pCFObjectRef);
}

CFData &CFData::operator=(const QByteArray &text)
{
    // The old reference is given up before CreateWithBytes stores the new one. Here the virtual
    // call does reach a subclass's version, so a mutable object stays mutable.
    ReleaseReference();
    CreateWithBytes(text);
    AssertValidObject(QStringLiteral("Constructor"), kClass);
    return *this;
}

std::shared_ptr<CFMutableData> CFData::GetMutableCopy() const
{
    AssertValidObject(QStringLiteral("GetMutableCopy"), kClass);
    // Capacity 0 sets no limit on how far the copy may grow.
    const CFTypeRef copy = CFSystem::CFDataCreateMutableCopy(kCFAllocatorDefault, 0, pCFObjectRef);
    if (copy == 0)
        return nullptr;
    return std::make_shared<CFMutableData>(copy, false);
}

QByteArray CFData::GetBytes(CFIndex start, CFIndex length) const
{
    AssertValidObject(QStringLiteral("GetBytes"), kClass);
    const CFIndex available = CFSystem::CFDataGetLength(pCFObjectRef);
    // With 10 bytes held, length 0 gives 10, 4 gives 4 and 50 gives 10. A negative length passes
    // through qMin unchanged and raises below.
    const CFIndex count = length == 0 ? available : qMin(length, available);
    if (count < 0)
        throw OutOfBoundsException(QStringLiteral("CFData.GetBytes: negative length %1").arg(length));
    QByteArray block(count, '\0');
    CFSystem::CFDataGetBytes(pCFObjectRef, CFRange{start, count}, block);
    return block;
}

CFObjectRef CFData::CreateObjectFromPropertyList(QString &errorText) const
{
    AssertValidObject(QStringLiteral("CreateObjectFromPropertyList"), kClass);
    // Cleared first, so that a reason left from an earlier call cannot be taken for this one's.
    errorText.clear();
    CFTypeRef error = 0;
    const CFTypeRef root =
        CFSystem::CFPropertyListCreateFromXMLData(kCFAllocatorDefault, pCFObjectRef, kCFPropertyListImmutable, &error);
    if (root != 0)
        return CoreFoundation::CreateObjectFromReference(root, false);
    // The error string is owned by this method, so the wrapper takes it over without a retain. Nil
    // with an empty text means that the parser gave no reason.
    if (error != 0)
        errorText = CFString(error, false).Value();
    return nullptr;
}
