/*
 * Builds and edits a Core Foundation data object in place. The three constructors all go through
 * CreateWithBytes, which makes an empty mutable object and appends the starting bytes. The editing
 * methods assert the held reference and pass ranges and lengths to the CFSystem layer unchanged.
 */
#include "platform/CFMutableData.h"

#include "platform/CFException.h"

namespace {

const QString kClass = QStringLiteral("CFMutableData");

const QByteArray &present(const QByteArray *bytes, const char *method)
{
    if (!bytes)
        throw NilObjectException(QStringLiteral("CFMutableData.%1: nil bytes").arg(QLatin1String(method)));
    return *bytes;
}

} // namespace

CFMutableData::CFMutableData() : CFData(NoData{})
{
    // A virtual call made in a constructor runs this class's own override, so the object created
    // is the mutable kind.
    CreateWithBytes(QByteArray());
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

CFMutableData::CFMutableData(const QByteArray *bytes, CFIndex length) : CFData(NoData{})
{
    CreateWithBytes(FirstBytes(bytes, length));
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

CFMutableData::CFMutableData(const QByteArray &text) : CFData(NoData{})
{
    CreateWithBytes(text);
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

void CFMutableData::CreateWithBytes(const QByteArray &bytes)
{
    AdoptReference(CFSystem::CFDataCreateMutable(kCFAllocatorDefault, 0));
    // When creation gives 0 nothing is appended, and the caller's AssertValidObject raises the
    // error. Empty input needs no append at all.
    if (pCFObjectRef != 0 && !bytes.isEmpty())
        CFSystem::CFDataAppendBytes(pCFObjectRef, bytes, CFSystem::ToCFIndex(bytes.size(), "CFMutableData"));
}

void CFMutableData::Append(const QByteArray *bytes)
{
    // The nil test has to come before size() is read for the length.
    const QByteArray &block = present(bytes, "Append");
    Append(&block, CFSystem::ToCFIndex(block.size(), "CFMutableData.Append"));
}

void CFMutableData::Append(const QByteArray *bytes, CFIndex length)
{
    AssertValidObject(QStringLiteral("Append"), kClass);
    // The length is the caller's and may be shorter than the block: 3 with a block of 8 bytes asks
    // for the first 3.
    CFSystem::CFDataAppendBytes(pCFObjectRef, present(bytes, "Append"), length);
}

void CFMutableData::Delete(CFIndex start, CFIndex length)
{
    AssertValidObject(QStringLiteral("Delete"), kClass);
    CFSystem::CFDataDeleteBytes(pCFObjectRef, CFRange{start, length});
}

void CFMutableData::SetLength(CFIndex length)
{
    AssertValidObject(QStringLiteral("Length"), kClass);
    CFSystem::CFDataSetLength(pCFObjectRef, length);
}

void CFMutableData::IncreaseLength(CFIndex extra)
{
    AssertValidObject(QStringLiteral("IncreaseLength"), kClass);
    CFSystem::CFDataIncreaseLength(pCFObjectRef, extra);
}

void CFMutableData::ReplaceBytes(CFIndex start, CFIndex length, const QByteArray *bytes)
{
    AssertValidObject(QStringLiteral("ReplaceBytes"), kClass);
    if (!bytes) {
        Delete(start, length);
        return;
    }
    // The range and the block may differ in size, so the data can grow or shrink: 5 bytes put over
    // a range of 3 add 2.
    CFSystem::CFDataReplaceBytes(pCFObjectRef, CFRange{start, length}, *bytes,
                                 CFSystem::ToCFIndex(bytes->size(), "CFMutableData.ReplaceBytes"));
}
