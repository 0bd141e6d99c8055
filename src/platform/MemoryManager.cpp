/*
 * Keeps zero-filled byte blocks in one process-wide table and gives out numbers for them, so a
 * stale or made-up number is simply not found instead of being followed as a pointer. NewHandle
 * adds an entry and DisposeHandle erases it; the size, lock and byte calls go through find, which
 * decides whether a handle is live.
 */
#include "platform/MemoryManager.h"

#include <limits>
#include <new>
#include <unordered_map>

namespace MemoryManager {

namespace {

// Larger blocks are refused rather than tried.
constexpr qint64 kLargestBlock = qint64(1) << 30;

struct Block {
    QByteArray bytes;
    bool locked = false;
};

struct Table {
    std::unordered_map<Handle, Block> blocks;
    Handle next = 0x1000;
};

Table &table()
{
    static Table instance;
    return instance;
}

// The pointer stays good until that handle is disposed of, since adding other entries does not
// move a map's elements.
Block *find(Handle handle)
{
    auto it = table().blocks.find(handle);
    return it == table().blocks.end() ? nullptr : &it->second;
}

} // namespace

Handle NewHandle(qint64 size)
{
    // Refusing at the highest number keeps the count from wrapping round to 0, which means
    // failure, or to handles already given out.
    if (size < 0 || size > kLargestBlock || table().next == std::numeric_limits<Handle>::max())
        return 0;
    Block block;
    try {
        block.bytes = QByteArray(qsizetype(size), '\0');
    } catch (const std::bad_alloc &) {
        return 0;
    }
    const Handle handle = table().next++;
    table().blocks.emplace(handle, std::move(block));
    return handle;
}

int DisposeHandle(Handle handle) { return table().blocks.erase(handle) ? noErr : nilHandleErr; }

qint64 GetHandleSize(Handle handle)
{
    const Block *block = find(handle);
    return block ? block->bytes.size() : -1;
}

int HLock(Handle handle)
{
    Block *block = find(handle);
    if (!block)
        return nilHandleErr;
    block->locked = true;
    return noErr;
}

int HUnlock(Handle handle)
{
    Block *block = find(handle);
    if (!block)
        return nilHandleErr;
    block->locked = false;
    return noErr;
}

QByteArray HandleBytes(Handle handle)
{
    const Block *block = find(handle);
    return block ? block->bytes : QByteArray();
}

int SetHandleBytes(Handle handle, const QByteArray &bytes)
{
    Block *block = find(handle);
    if (!block)
        return nilHandleErr;
    // The lock fixes the size, not the contents: a locked block of 16 bytes takes 16 new ones but
    // refuses 17.
    if (block->locked && bytes.size() != block->bytes.size())
        return memLockedErr;
    if (bytes.size() > kLargestBlock)
        return memFullErr;
    block->bytes = bytes;
    return noErr;
}

int LiveHandleCount() { return int(table().blocks.size()); }

} // namespace MemoryManager
