#pragma once

#include <QByteArray>

// The thickness of a window's content border along each edge, in points.
namespace BorderWindowSupport {

struct HIContentBorderMetrics {
    float top = 0;
    float left = 0;
    float bottom = 0;
    float right = 0;

    // The 16 bytes of the four fields; big-endian fields unless `littleEndian`.
    QByteArray StringValue(bool littleEndian) const;
    // Reverses the byte order of each field in place.
    void EndianSwap();

    bool operator==(const HIContentBorderMetrics &) const = default;
};

} // namespace BorderWindowSupport
