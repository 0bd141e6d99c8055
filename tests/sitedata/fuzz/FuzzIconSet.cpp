// libFuzzer target: any bytes handed to the favicon decoder, then the favicon choice.
#include "sitedata/IconSet.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const IconSet set(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QImage favicon = set.Favicon();
    Q_UNUSED(favicon);
    return 0;
}
