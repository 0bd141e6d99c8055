#include "domaininfo/WNDDomainInfo.h"

#include "app/MGlobals.h"
#include "app/MainWindowAccess.h"
#include "domaininfo/FWDisclosure.h"
#include "domaininfo/TypeAhead.h"
#include "whois/DomainQuery.h"

WNDDomainInfo *WNDDomainInfo::instance()
{
    if (!sOpen) {
        // A tool window of the main window, so it stays above it while open.
        MainWindowAccess *main = MainWindowAccess::instance();
        sOpen = new WNDDomainInfo(main ? main->Window() : nullptr);
        sOpen->show();
    }
    return sOpen;
}

WNDDomainInfo *WNDDomainInfo::Current()
{
    return sOpen;
}

WNDDomainInfo::WNDDomainInfo(QWidget *parent)
    : WNDOSXFloatingWindow(parent), mTypeAhead(new TypeAhead(this))
{
    Layout();
    CreateControls();
}

WNDDomainInfo::~WNDDomainInfo()
{
    // A query still running goes with the window; its answer reaches nothing.
    if (domaininfo)
        domaininfo->Stop();
    // Gone with the main window, without a close of its own.
    if (sOpen == this) {
        sOpen = nullptr;
        MGlobals::DomainInfoVisible = false;
    }
}

QList<WNDDomainInfo::Section> WNDDomainInfo::Sections() const
{
    return {{FWDisclosure3, xExpandingCanvas1, "Section3", true},
            {FWDisclosure1, xExpandingCanvas2, "Section1", true},
            {FWDisclosure2, xExpandingCanvas3, "Section2", false},
            {FWDisclosure4, xExpandingCanvas4, "Section4", false},
            {FWDisclosure5, xExpandingCanvas5, "Section5", false}};
}
