// libFuzzer target: any bytes read as a property list, every object of the result visited, and
// every count the reader took given back.
#include "platform/CFData.h"
#include "platform/CFSystem.h"
#include "platform/CoreFoundation.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Each object once: objects shared by many containers would otherwise be visited once per path.
void visit(CFTypeRef ref, QSet<CFTypeRef> &seen)
{
    using namespace CFSystem;
    if (seen.contains(ref))
        return;
    seen.insert(ref);
    const CFTypeID type = CFGetTypeID(ref);
    CFHash(ref);
    if (!CFEqual(ref, ref))
        std::abort();
    if (type == CFStringGetTypeID()) {
        StringText(ref);
    } else if (type == CFDataGetTypeID()) {
        QByteArray bytes(CFDataGetLength(ref), '\0');
        CFDataGetBytes(ref, CFRange{0, CFIndex(bytes.size())}, bytes);
    } else if (type == CFArrayGetTypeID()) {
        for (CFIndex i = 0; i < CFArrayGetCount(ref); ++i)
            visit(CFArrayGetValueAtIndex(ref, i), seen);
    } else if (type == CFDictionaryGetTypeID()) {
        const CFIndex count = CFDictionaryGetCount(ref);
        QByteArray keyBlock(count * 4, '\0'), valueBlock(count * 4, '\0');
        CFDictionaryGetKeysAndValues(ref, &keyBlock, &valueBlock);
        const QList<CFTypeRef> keys = CoreFoundation::ReadReferenceBlock(keyBlock);
        const QList<CFTypeRef> values = CoreFoundation::ReadReferenceBlock(valueBlock);
        for (CFIndex i = 0; i < count; ++i) {
            if (CFDictionaryGetValue(ref, keys[i]) != values[i])
                std::abort();
            visit(keys[i], seen);
            visit(values[i], seen);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const int before = CFSystem::LiveObjectCount();
    {
        const CFData bytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        QString error;
        const CFObjectRef root = bytes.CreateObjectFromPropertyList(error);
        QSet<CFTypeRef> seen;
        if (root)
            visit(root->Handle(), seen);
        else if (error.isEmpty())
            std::abort(); // a refusal always says why
    }
    if (CFSystem::LiveObjectCount() != before)
        std::abort(); // a count was kept or given back twice
    return 0;
}
