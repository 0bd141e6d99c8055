#pragma once

#include <QByteArray>
#include <QtGlobal>

// Relocatable blocks reached through handles, as the Memory Manager gives them: 32-bit handles
// into a table of this layer, never reused, every one checked on use. Main thread only.
namespace MemoryManager {

using Handle = quint32;

enum ResultCode : int { noErr = 0, memFullErr = -108, nilHandleErr = -109, memLockedErr = -117 };

// A zero-filled block; 0 when no block of that size can be had.
Handle NewHandle(qint64 size);
// A handle of 0 or one that is not live answers nilHandleErr and changes nothing.
int DisposeHandle(Handle handle);
// The block's size; -1 for a handle that is not live.
qint64 GetHandleSize(Handle handle);
int HLock(Handle handle);
int HUnlock(Handle handle);
// The block's bytes, or an empty array for a handle that is not live.
QByteArray HandleBytes(Handle handle);
// Replaces the block's bytes (its size follows); a locked block answers memLockedErr.
int SetHandleBytes(Handle handle, const QByteArray &bytes);
// Handles made and not yet disposed of, for tests.
int LiveHandleCount();

} // namespace MemoryManager
