/*
 * Reads and writes single fields at fixed offsets in a shared byte block that starts zero-filled;
 * each field access passes through record, which checks the block first.
 */
#include "platform/FSCatalogInfo.h"

#include "platform/FSRefException.h"

#include <QtEndian>

FSCatalogInfo::FSCatalogInfo() : pFSCatalogInfoStruct(std::make_shared<QByteArray>(kSize, '\0')) {}

QByteArray &FSCatalogInfo::record() const
{
    // GetFSCatalogInfoStruct hands out this same block, so its holder can resize it; the check
    // keeps the offsets inside.
    if (!pFSCatalogInfoStruct || pFSCatalogInfoStruct->size() < kSize)
        throw FSRefException(4);
    return *pFSCatalogInfoStruct;
}

qint32 FSCatalogInfo::NodeID() const { return qFromUnaligned<qint32>(record().constData() + kNodeIDOffset); }

void FSCatalogInfo::SetNodeID(qint32 nodeID) { qToUnaligned(nodeID, record().data() + kNodeIDOffset); }

quint32 FSCatalogInfo::ParentDirID() const
{
    return qFromUnaligned<quint32>(record().constData() + kParentDirIDOffset);
}

QByteArray FSCatalogInfo::Permissions() const { return record().mid(kPermissionsOffset, kPermissionsSize); }

void FSCatalogInfo::SetPermissions(const QByteArray *block)
{
    QByteArray &r = record();
    if (!block)
        throw NilObjectException(QStringLiteral("FSCatalogInfo.Permissions: nil block"));
    if (block->size() < kPermissionsSize)
        throw OutOfBoundsException(
            QStringLiteral("FSCatalogInfo.Permissions: the block holds %1 of 16 bytes").arg(block->size()));
    // Sixteen bytes replace sixteen, so the record keeps its length and the fields stay in place.
    r.replace(kPermissionsOffset, kPermissionsSize, block->left(kPermissionsSize));
}
