#pragma once

#include "prefs/PreferenceKey.h"

#include <QByteArray>
#include <QString>

// Every key the program reads or writes through the preferences store, with its type and the
// default its readers pass. Times are Doubles counting seconds since 1 January 1904; 0 means never.
namespace PreferenceKeys {

// Run the automatic version check at start-up.
inline const PreferenceKey<bool> kCheckVersion{QStringLiteral("Check_Version"), true};
// When the last version check finished.
inline const PreferenceKey<double> kLastUpdateCheck{QStringLiteral("Last_Update_Check"), 0.0};
// True when the user chose to skip that published version; only letters, digits, ".", "-" and
// "_" of the version make it into the key.
PreferenceKey<bool> SkipVersion(const QString &version);

// The maker's web site (products page, manual download, support page); empty: none is offered.
inline const PreferenceKey<QString> kMakerWebSite{QStringLiteral("Maker_Web_Site"), QString()};

// The domain viewer's mode: 0 icon tiles, 1 list.
inline const PreferenceKey<int> kViewMode{QStringLiteral("view_mode"), 1};
// The viewer's object height; in list mode 65 chooses the large list.
inline const PreferenceKey<int> kViewSize{QStringLiteral("view_size"), 65};
// The main window's frame; the stored frame applies only when neither left nor top is -1.
inline const PreferenceKey<int> kMainLeft{QStringLiteral("Main_Left"), -1};
inline const PreferenceKey<int> kMainTop{QStringLiteral("Main_Top"), -1};
inline const PreferenceKey<int> kMainWidth{QStringLiteral("Main_Width"), 632};
inline const PreferenceKey<int> kMainHeight{QStringLiteral("Main_Height"), 406};
// Top of the splitter between the viewer and the details pane; the default is where it is now.
PreferenceKey<int> SplitterPosition(int currentTop);

// The theme of the details page.
inline const PreferenceKey<QString> kSelectedTheme{
    QStringLiteral("Selected_Theme"), QStringLiteral("default")};
// The shown list columns: a TransportableArray of TransportableString headings, read with
// ObjectValue. Absent, or with no usable heading, the readers take kDefaultColumns.
inline const QString kColumns = QStringLiteral("Columns");
inline const QString kDefaultColumns
    = QStringLiteral("domainName,Created,Expiring,currentPageRank,currentAlexaRank,totalLinks,totalTags");
// A list column's width, under its display heading followed by "_width".
PreferenceKey<int> ColumnWidth(const QString &heading, bool firstColumn);

// Show domain names without their scheme and www prefix.
inline const PreferenceKey<bool> kDomainNameOnly{QStringLiteral("Domain_name_only"), true};
// Availability check interval: 0 twelve hours, 1 a day, 2 two days, 3 a week, 4 four weeks.
inline const PreferenceKey<int> kCheckStatusInterval{QStringLiteral("Check_Status_Interval"), 4};
// When the availability check last started.
inline const PreferenceKey<double> kLastCheckDate{QStringLiteral("Last_Check_Date"), 0.0};
// Seconds the main window waits for any result of the domains it marks as being updated (WHOIS,
// statistics, thumbnails) before it stops their progress wheels.
inline const PreferenceKey<int> kProgressTimeout{QStringLiteral("Progress_Timeout_Seconds"), 600};
// When the calendar was last synchronised; 0 is shown as "Never".
inline const PreferenceKey<double> kLastIcalSync{QStringLiteral("Last_Ical_Sync"), 0.0};

// The three choices of the update-details dialog.
inline const PreferenceKey<bool> kUpdateDomainDetails{QStringLiteral("Update_DomainDetails"), true};
inline const PreferenceKey<bool> kUpdateWhois{QStringLiteral("Update_Whois"), true};
inline const PreferenceKey<bool> kUpdateThumbnails{QStringLiteral("Update_Thumbnails"), true};

// The domain info window's position; each applies only when it is 0 or more.
inline const PreferenceKey<int> kDomainInfoLeft{QStringLiteral("DomainInfo_Left"), -1};
inline const PreferenceKey<int> kDomainInfoTop{QStringLiteral("DomainInfo_Top"), -1};
// Open state of the domain info window's five collapsible sections.
inline const PreferenceKey<bool> kSection1{QStringLiteral("Section1"), true};
inline const PreferenceKey<bool> kSection2{QStringLiteral("Section2"), false};
inline const PreferenceKey<bool> kSection3{QStringLiteral("Section3"), true};
inline const PreferenceKey<bool> kSection4{QStringLiteral("Section4"), false};
inline const PreferenceKey<bool> kSection5{QStringLiteral("Section5"), false};
// Keep FTP passwords in the keychain.
inline const PreferenceKey<bool> kStoreInKeyChain{QStringLiteral("Store_In_KeyChain"), false};

// Kept by the preferences window and used nowhere else.
inline const PreferenceKey<bool> kSynciCal{QStringLiteral("Sync_iCal"), false};
inline const PreferenceKey<int> kOnError{QStringLiteral("On_Error"), 0};
inline const PreferenceKey<QString> kErrorEmail{QStringLiteral("Error_Email"), QString()};

// The user's key for the Technorati blog-search service.
inline const PreferenceKey<QString> kAPITechnorati{QStringLiteral("API_Technorati"), QString()};

// The calendar that receives the expiry events. The one place where calendar synchronisation
// renames an existing calendar reads it with an empty default instead.
inline const PreferenceKey<QString> kCalendarName{QStringLiteral("CalendarName"), QStringLiteral("Sitemarq")};
// Alarm of each expiry event: 0 none, 1 message, 2 message with sound.
inline const PreferenceKey<int> kAlarmType{QStringLiteral("Alarm_Type"), 0};
// Identifier of the calendar the synchronisation created, as the bytes of its text.
inline const PreferenceKey<QByteArray> kUid{QStringLiteral("uid"), QByteArray()};

} // namespace PreferenceKeys
