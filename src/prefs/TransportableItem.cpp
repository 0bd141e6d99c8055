/*
 * Forwards saving to TransportManager, so a value class need only build its own element.
 */
#include "prefs/TransportableItem.h"

#include "prefs/TransportManager.h"

QString TransportableItem::Save() const
{
    return TransportManager::Save(*this);
}
