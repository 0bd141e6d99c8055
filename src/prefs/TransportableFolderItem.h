#pragma once

#include "prefs/TransportableItem.h"
#include "platform/FolderItem.h"

#include <utility>

// A file reference setting. Written as "file" holding the absolute path in Base64; a value
// without a file (a nil FolderItem) writes no element at all.
class TransportableFolderItem final : public TransportableItem {
public:
    static constexpr int kTypeCode = kFolderItemType;
    static constexpr char kElementName[] = "file";

    TransportableFolderItem() = default;
    explicit TransportableFolderItem(FolderItem value) : Value(std::move(value)) {}
    explicit TransportableFolderItem(const QDomNode &node);

    int Type() const override { return kTypeCode; }
    QDomElement AsXMLElement() const override;

    FolderItem Value;
};
