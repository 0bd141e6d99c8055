// libFuzzer target: any bytes read as the blog service's answer and as the feed service's.
#include "sitedata/BlogAnswers.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto entries = BlogAnswers::ReadWeblog(body);
    const auto figures = BlogAnswers::ReadFeedFigures(body);
    Q_UNUSED(entries);
    Q_UNUSED(figures);
    return 0;
}
