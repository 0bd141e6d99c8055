#pragma once

#include "prefs/PreferenceKey.h"

#include <QString>

// Settings of the site statistics client. Each service host is a base URL that may carry a
// scheme, a port and a path ("http://127.0.0.1:8080/alexa"); without a scheme http is meant
// (https for the feed service). An empty host leaves that service's request out.
namespace SiteDataKeys {

// The services these hosts once named closed long ago, and their names now belong to whoever
// holds them; a request there would hand a stranger the user's domain names (and the blog
// service's key). So no host is set until the user points a service at one that speaks its
// protocol; the site's own page and favicon are asked for whatever these hold.
inline const PreferenceKey<QString> kDeliciousFeedHost{QStringLiteral("Stats_Host_Delicious"), QString()};
inline const PreferenceKey<QString> kAlexaSiteHost{QStringLiteral("Stats_Host_AlexaSite"), QString()};
inline const PreferenceKey<QString> kToolbarQueryHost{QStringLiteral("Stats_Host_GoogleToolbar"), QString()};
inline const PreferenceKey<QString> kAlexaDataHost{QStringLiteral("Stats_Host_AlexaData"), QString()};
inline const PreferenceKey<QString> kDiggServicesHost{QStringLiteral("Stats_Host_Digg"), QString()};
inline const PreferenceKey<QString> kFacebookGraphHost{QStringLiteral("Stats_Host_Facebook"), QString()};
inline const PreferenceKey<QString> kTechnoratiHost{QStringLiteral("Stats_Host_Technorati"), QString()};
inline const PreferenceKey<QString> kFeedBurnerHost{QStringLiteral("Stats_Host_FeedBurner"), QString()};
// The address sent in the toolbar query's "googleip" value.
inline const PreferenceKey<QString> kToolbarQueryIp{QStringLiteral("Stats_GoogleIP"),
                                                    QStringLiteral("64.233.187.99")};
// The maker's web address, which names the program to the story service.
inline const PreferenceKey<QString> kMakerAddress{QStringLiteral("Stats_AppKey"),
                                                  QStringLiteral("http://www.velkweb.com")};
inline const PreferenceKey<QString> kUserAgent{
    QStringLiteral("Stats_UserAgent"),
    QStringLiteral("Mozilla/5.0 (Macintosh; U; Intel Mac OS X; en) AppleWebKit/XX (KHTML, like Gecko) Safari/YY")};
// Seconds without any data before a request is given up.
inline const PreferenceKey<int> kTransferTimeout{QStringLiteral("Stats_Timeout_Seconds"), 30};

} // namespace SiteDataKeys
