#pragma once

#include <QString>

// Every text that the software update shows, looked up as "CheckVersionStrings.<name>" on each use
// (Localizable). The markers "^0" and "^1" are left in place: the code that shows a text replaces the
// first occurrence of each.
namespace CheckVersionStrings {

// ^0: the application's display name.
QString kNewVersionAvailable(const QString &language = {});
QString kReleaseNotes(const QString &language = {});
QString kSkipThisVersion(const QString &language = {});
QString kRemindMeLater(const QString &language = {});
QString kSoftwareUpdate(const QString &language = {});
// ^0: display name, a space and the new version; ^1: the running version.
QString kWhichVersion(const QString &language = {});
QString kYourUpTodate(const QString &language = {});
// ^0: display name, a space and the running version.
QString kUsingLatestVersion(const QString &language = {});
QString kErrorCheckingForUpdate(const QString &language = {});
QString kErrorCheckingForUpdateMsg(const QString &language = {});
QString kCheckForUpdate(const QString &language = {});
// ^0: the product name "Sitemarq".
QString kUpdatingApp(const QString &language = {});
QString kDownloadingUpdate(const QString &language = {});
QString kcancel(const QString &language = {});
QString kOf(const QString &language = {});
// A headline and its explanation, joined by two carriage returns.
QString kTimoutWhileDownloading(const QString &language = {});
QString kInstallUpdate(const QString &language = {});
QString kDownload(const QString &language = {});
QString kExtractingUpdate(const QString &language = {});
QString kReleaseNotesUnavailable(const QString &language = {});
QString kReadytoInstall(const QString &language = {});
QString kinstallandRelaunch(const QString &language = {});
// Texts of the checks, refusals and failures around the windows.
// The manual check without a version file address.
QString kNotConfigured(const QString &language = {});
QString kNotConfiguredMsg(const QString &language = {});
// The offer of the web page when the update cannot go on.
QString kCantInstall(const QString &language = {});
QString kCantInstallMsg(const QString &language = {});
QString kOpenDownloadPage(const QString &language = {});
// ^0: the application's display name.
QString kCantUpdateHere(const QString &language = {});
QString kNoUpdateKey(const QString &language = {});
// ^0: the install folder.
QString kInstallNotWritable(const QString &language = {});
// ^0: the install folder.
QString kInstallNotOwnFolder(const QString &language = {});
QString kCouldNotMove(const QString &language = {});
// ^0: the HTTP status.
QString kServerError(const QString &language = {});
// ^0: the seconds.
QString kDownloadStalled(const QString &language = {});
QString kDownloadShort(const QString &language = {});
// ^0: the socket's error code.
QString kConnectionFailed(const QString &language = {});
QString kSecureConnectionFailed(const QString &language = {});
QString kDownloadTooLarge(const QString &language = {});
// ^0: the address.
QString kNotSecureAddress(const QString &language = {});
QString kTooManyRedirects(const QString &language = {});
QString kNoSignature(const QString &language = {});
QString kBadSignature(const QString &language = {});
QString kNotNewer(const QString &language = {});
// The download that is not an update archive: headline and explanation.
QString kDownloadedOther(const QString &language = {});
QString kDownloadedOtherMsg(const QString &language = {});
// ^0: the entry's stored path; ^1: the reason.
QString kExtractionFailed(const QString &language = {});
// ^0: the reason.
QString kArchiveUnreadable(const QString &language = {});
// ^0: the name.
QString kArchiveBadName(const QString &language = {});
QString kArchiveRepeatedName(const QString &language = {});
// ^0: the link's name.
QString kArchiveLinkOutside(const QString &language = {});
QString kArchiveTooDeep(const QString &language = {});
QString kArchiveTooManyEntries(const QString &language = {});
QString kArchiveTooLarge(const QString &language = {});
QString kArchiveRatio(const QString &language = {});
QString kArchiveNoProgram(const QString &language = {});
QString kArchiveNoSpace(const QString &language = {});
QString kArchiveEntryTooLarge(const QString &language = {});
QString kArchiveEntryShort(const QString &language = {});
QString kAborted(const QString &language = {});

} // namespace CheckVersionStrings
