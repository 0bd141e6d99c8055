#include "app/FileTypes1.h"

namespace FileTypes1 {

namespace {

// Made on first use, so that a caller running before start-up still finds the type.
const FileType &csvType()
{
    static const FileType type{QStringLiteral("CSV"), QStringLiteral(".csv"), QStringLiteral("TEXT"), QString()};
    return type;
}

} // namespace

void _Initialize()
{
    csvType();
}

const FileType &CSV()
{
    return csvType();
}

} // namespace FileTypes1
