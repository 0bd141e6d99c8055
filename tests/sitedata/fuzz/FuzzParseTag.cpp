// libFuzzer target: any text read as one tag, then written back.
#include "sitedata/HTMLParse.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    HTMLParse parser;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const Dictionary attributes = parser.ParseTag(text);
    const QString written = parser.RecreateTag(attributes);
    Q_UNUSED(written);
    return 0;
}
