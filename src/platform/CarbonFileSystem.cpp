/*
 * Returns FileManager's resource fork name and keeps a process-wide result code, which each
 * look-up sets to noErr.
 */
#include "platform/CarbonFileSystem.h"

#include "platform/FileManager.h"

namespace CarbonFileSystem {

namespace {
int &lastError()
{
    static int error = 0;
    return error;
}
} // namespace

QString GetResForkName()
{
    lastError() = FileManager::noErr;
    return FileManager::ResourceForkName();
}

int LastError() { return lastError(); }

} // namespace CarbonFileSystem
