#pragma once

#include "database/DBGlobals.h"
#include "viewer/cSitePreview.h"

// The preview pane's lookup in the open library. Kept in this header so that the viewer library
// itself does not need the database; whoever connects the pane (the main window) links both.
namespace SitePreviewLibrary {

inline cSitePreview::Lookup Lookup(int domainId, cSitePreview::Details &details)
{
    const std::shared_ptr<DomainLibrary> library = DBGlobals::MyDB;
    if (!library)
        return cSitePreview::Lookup::Failed;
    // The library reports a failed statement to the user itself.
    const RecordSetRef rows = library->SQLSelect(
        QStringLiteral("SELECT thumbnail,domainName,totalTags,totalLinks,currentPageRank FROM domains "
                       "WHERE domainId=? LIMIT 1"),
        {domainId});
    if (!rows)
        return cSitePreview::Lookup::Failed;
    if (rows->AtEnd())
        return cSitePreview::Lookup::Missing;
    details.thumbnail = rows->Field(QStringLiteral("thumbnail"));
    details.currentPageRank = rows->Field(QStringLiteral("currentPageRank"));
    details.domainName = rows->Field(QStringLiteral("domainName"));
    details.totalLinks = rows->Field(QStringLiteral("totalLinks")).toDouble();
    details.totalTags = rows->Field(QStringLiteral("totalTags")).toDouble();
    return cSitePreview::Lookup::Found;
}

// Connects a pane to the library.
inline void Connect(cSitePreview &pane)
{
    pane.LookupDomain = &Lookup;
}

} // namespace SitePreviewLibrary
