#pragma once

#include "app/cDisplayObject.h"

#include <QVariant>

// What the main window decides about the messages other windows post to it as its Updater.
namespace DomainMessages {

enum class Kind { DomainChanged, DomainAdded, DomainThumbnail, CloseDomainThumbnail, Ignored };

// The message named by the text of `message`, letter case ignored; "DomainError" and every name
// the window does not know are Ignored.
Kind Parse(const QVariant &message);

// What a "domainadded" asks for: a new domain to be entered in the domain info window (the empty
// object of the add commands), a domain that window has stored (its object carries the "domainId"
// of the new row), or a domain to store under the name the object carries (another program's).
enum class Addition { EnterNew, Stored, Named };
Addition AdditionOf(const cDisplayObject &object);

// The display object a message carries, or nullptr for anything else.
cDisplayObjectRef DisplayObject(const QVariant &object);

// The name a new domain is stored under: the object's "domainName" as text, or the placeholder
// "Enter Domain Name" when it has none.
QString NewDomainName(const cDisplayObject *object);

// The saved name is the shown one, letter case aside.
bool SameName(const cDisplayObject &shown, const cDisplayObject &saved);

// The saved domain carries no registration data: registrar, its address, owner and both dates all
// show as empty.
bool HasNoRegistration(const cDisplayObject &saved);

} // namespace DomainMessages
