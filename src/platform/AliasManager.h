#pragma once

#include "platform/CFSystem.h"
#include "platform/MemoryManager.h"

#include <QByteArray>
#include <QString>

// Alias records: what is needed to find an item again after it was renamed or moved. The record
// is this program's own: a tag, the item's device and inode, its absolute path and, for an alias
// made relative to another item, its path from that item's folder. Records are held in Memory
// Manager handles and may be stored and read back as bytes; bytes of any other form answer
// paramErr.
namespace AliasManager {

// A new record of target in a new handle; with fromFile, the relative path is kept too.
int FSNewAlias(const FSRefRecord *fromFile, const FSRefRecord &target, MemoryManager::Handle &alias);
int FSNewAliasMinimal(const FSRefRecord &target, MemoryManager::Handle &alias);
// Finds the item: at its absolute path; through the relative path from fromFile's folder (an
// item that moved with its folder); by its inode in its old folder or in the folder the
// relative path leads to (an item renamed there); else whatever now lies at its absolute path.
// When the item was found anywhere but at its own path with its own inode, the record in the
// handle is brought up to date and wasChanged is set.
int FSResolveAlias(const FSRefRecord *fromFile, MemoryManager::Handle alias, FSRefRecord &target, bool &wasChanged);

} // namespace AliasManager
