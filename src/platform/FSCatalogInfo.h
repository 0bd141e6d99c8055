#pragma once

#include <QByteArray>

#include <memory>

// One catalogue-information record: the node's parent, its own ID and its permissions (owner,
// group, access mode), laid out as the File Manager's 144-byte record.
class FSCatalogInfo {
public:
    static constexpr int kSize = 144;
    static constexpr int kParentDirIDOffset = 4;
    static constexpr int kNodeIDOffset = 8;
    static constexpr int kPermissionsOffset = 56;
    static constexpr int kPermissionsSize = 16;

    FSCatalogInfo();

    std::shared_ptr<QByteArray> GetFSCatalogInfoStruct() const { return pFSCatalogInfoStruct; }
    qint32 NodeID() const;
    void SetNodeID(qint32 nodeID);
    quint32 ParentDirID() const;
    // A copy of the 16 permission bytes: owner, group, a reserved and an access byte, the mode.
    QByteArray Permissions() const;
    // Takes the first 16 bytes of the block; a nil block raises NilObjectException.
    void SetPermissions(const QByteArray *block);

private:
    QByteArray &record() const;
    std::shared_ptr<QByteArray> pFSCatalogInfoStruct;
};
