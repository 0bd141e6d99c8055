/*
 * Converts border metrics to raw bytes and reverses their byte order, one float at a time, so the
 * order of the fields stays the same.
 */
#include "windowing/BorderWindowSupport.h"

#include <algorithm>
#include <cstring>

namespace BorderWindowSupport {

namespace {

void SwapField(char *field)
{
    std::reverse(field, field + sizeof(float));
}

} // namespace

QByteArray HIContentBorderMetrics::StringValue(bool littleEndian) const
{
    const float fields[4] = {top, left, bottom, right};
    QByteArray bytes(reinterpret_cast<const char *>(fields), sizeof(fields));
    // The copied bytes have the machine's own order; on a little-endian machine reversing each
    // float makes them big-endian.
    if (!littleEndian) {
        for (int i = 0; i < 4; ++i)
            SwapField(bytes.data() + i * int(sizeof(float)));
    }
    return bytes;
}

void HIContentBorderMetrics::EndianSwap()
{
    for (float *field : {&top, &left, &bottom, &right}) {
        char bytes[sizeof(float)];
        std::memcpy(bytes, field, sizeof(float));
        SwapField(bytes);
        std::memcpy(field, bytes, sizeof(float));
    }
}

} // namespace BorderWindowSupport
