/*
 * Sorts posted messages and answers questions about the domain objects they carry, reading
 * properties only and keeping no state between calls.
 */
#include "mainwindow/DomainMessages.h"

#include "app/mLocalization.h"

namespace DomainMessages {

Kind Parse(const QVariant &message)
{
    const QString name = message.toString();
    // The whole text must match, with no trimming, so "domainadded " is Ignored; a variant with no
    // text form gives an empty name and ends there too.
    const auto is = [&name](const char *text) { return name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0; };
    if (is("domainchanged"))
        return Kind::DomainChanged;
    if (is("domainadded"))
        return Kind::DomainAdded;
    if (is("DomainThumbnail"))
        return Kind::DomainThumbnail;
    if (is("CloseDomainThumbnail"))
        return Kind::CloseDomainThumbnail;
    return Kind::Ignored;
}

Addition AdditionOf(const cDisplayObject &object)
{
    // The id is tested before the name: an object with id 12 and the name "a.com" is Stored, not
    // Named.
    if (object.GetDomainId() > 0)
        return Addition::Stored;
    if (!object.GetPropertyAsString(QStringLiteral("domainName")).isEmpty())
        return Addition::Named;
    return Addition::EnterNew;
}

cDisplayObjectRef DisplayObject(const QVariant &object)
{
    return object.canConvert<cDisplayObjectRef>() ? object.value<cDisplayObjectRef>() : nullptr;
}

QString NewDomainName(const cDisplayObject *object)
{
    // A null object takes the same path as an empty name.
    const QString name = object ? object->GetPropertyAsString(QStringLiteral("domainName")) : QString();
    return name.isEmpty() ? mLocalization::kNewDomainNameText() : name;
}

bool SameName(const cDisplayObject &shown, const cDisplayObject &saved)
{
    // Two names that both read as empty text count as the same.
    return shown.GetProperty(QStringLiteral("DomainName"))
               .toString()
               .compare(saved.GetProperty(QStringLiteral("DomainName")).toString(), Qt::CaseInsensitive)
           == 0;
}

bool HasNoRegistration(const cDisplayObject &saved)
{
    // One non-empty value is enough to answer false.
    for (const char *key : {"registrar", "registrarUrl", "Owner", "Expiring", "Created"}) {
        if (!saved.GetPropertyAsString(QLatin1String(key)).isEmpty())
            return false;
    }
    return true;
}

} // namespace DomainMessages
