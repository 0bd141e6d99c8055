#pragma once

#include <QString>

// The system's name of the resource fork, with the result of the last look-up.
namespace CarbonFileSystem {

// Empty on failure; records the result either way.
QString GetResForkName();
int LastError();

} // namespace CarbonFileSystem
