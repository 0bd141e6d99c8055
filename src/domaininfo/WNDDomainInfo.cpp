#include "domaininfo/WNDDomainInfo.h"

#include "domaininfo/FWDisclosure.h"
#include "whois/DomainQuery.h"

WNDDomainInfo *WNDDomainInfo::instance()
{
    if (!sOpen) {
        sOpen = new WNDDomainInfo;
        sOpen->show();
    }
    return sOpen;
}

WNDDomainInfo *WNDDomainInfo::Current()
{
    return sOpen;
}

WNDDomainInfo::WNDDomainInfo()
{
    Layout();
    CreateControls();
}

WNDDomainInfo::~WNDDomainInfo()
{
    // A query still running goes with the window; its answer reaches nothing.
    if (domaininfo)
        domaininfo->Stop();
    if (sOpen == this)
        sOpen = nullptr;
}

QList<WNDDomainInfo::Section> WNDDomainInfo::Sections() const
{
    return {{FWDisclosure3, xExpandingCanvas1, "Section3", true},
            {FWDisclosure1, xExpandingCanvas2, "Section1", true},
            {FWDisclosure2, xExpandingCanvas3, "Section2", false},
            {FWDisclosure4, xExpandingCanvas4, "Section4", false},
            {FWDisclosure5, xExpandingCanvas5, "Section5", false}};
}
