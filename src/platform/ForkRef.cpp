/*
 * Wraps a FileManager fork number in an owning object; its operations pass through to FileManager
 * and leave their outcome in pLastError. ReadData asks for the size first, while WriteData goes
 * straight to the fork's mark.
 */
#include "platform/ForkRef.h"

#include "platform/FileManager.h"

#include <cstring>

namespace {
enum : int { kRequiredObjectMissing = 2, kInnerFailure = 3 };
} // namespace

ForkRef::ForkRef(int forkRefNum) : pForkRefNum(forkRefNum) {}

ForkRef::~ForkRef()
{
    if (pForkRefNum != 0)
        pLastError = FileManager::CloseFork(qint16(pForkRefNum));
}

std::optional<QByteArray> ForkRef::GetSize()
{
    qint64 size = 0;
    pLastError = FileManager::GetForkSize(qint16(pForkRefNum), size);
    if (pLastError != FileManager::noErr)
        return std::nullopt;
    QByteArray block(sizeof size, '\0');
    std::memcpy(block.data(), &size, sizeof size);
    return block;
}

qint32 ForkRef::ReadData(qint32 position, QByteArray *buffer)
{
    const std::optional<QByteArray> sizeBlock = GetSize();
    if (pLastError != FileManager::noErr)
        return -1;
    qint64 size;
    std::memcpy(&size, sizeBlock->constData(), sizeof size);
    // Tested before the buffer, so a null buffer at or past the end yields 0, not an error.
    if (size <= position)
        return 0;
    if (!buffer) {
        pLastError = kInnerFailure;
        return -1;
    }
    // Asking only for what remains avoids eofErr on a short read: size 10, position 4 and a
    // 16-byte buffer give a count of 6.
    const qint32 count = qint32(qMin<qint64>(size - position, buffer->size()));
    qint32 actual = 0;
    pLastError = FileManager::ReadFork(qint16(pForkRefNum), position, *buffer, count, actual);
    return pLastError == FileManager::noErr ? actual : -1;
}

int ForkRef::WriteData(const QByteArray *buffer)
{
    if (!buffer) {
        pLastError = kRequiredObjectMissing;
        return pLastError;
    }
    qint32 actual = 0;
    pLastError = FileManager::WriteFork(qint16(pForkRefNum), *buffer, actual);
    return pLastError;
}
