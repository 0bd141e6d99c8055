#pragma once

#include "platform/FolderItem.h"
#include "prefs/TransportableScalar.h"

// A file reference setting. Written as "file" holding the absolute path in Base64; a value
// without a file (a nil FolderItem) writes no element at all.
class TransportableFolderItem final
    : public TransportableScalar<FolderItem, TransportableItem::kFolderItemType> {
public:
    static constexpr char kElementName[] = "file";

    using TransportableScalar::TransportableScalar;
    TransportableFolderItem() = default;
    explicit TransportableFolderItem(const QDomNode &node);

    QDomElement AsXMLElement() const override;
};
