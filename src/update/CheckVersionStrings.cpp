/*
 * Supplies the wording for checking, downloading, unpacking and installing an update. Each
 * function hands its own name, its built-in English text and the caller's language to one helper,
 * which looks the text up under this module's name. Nothing is stored here, so a caller may ask
 * for different languages from one call to the next. Markers such as ^0 and ^1 come back unfilled,
 * and the caller has to put the values in.
 */
#include "update/CheckVersionStrings.h"

#include "app/Localizable.h"

namespace CheckVersionStrings {

namespace {
// The one place that names the module. The name passed in is the lookup key and has to match the
// translations letter for letter; the built-in text is read as UTF-8, so it may hold characters
// beyond ASCII.
QString text(const char *name, const char *builtIn, const QString &language)
{
    return Localizable::Lookup("CheckVersionStrings", name, QString::fromUtf8(builtIn), language);
}
} // namespace

QString kNewVersionAvailable(const QString &language)
{
    return text("kNewVersionAvailable", "A new version of ^0 is available", language);
}

QString kReleaseNotes(const QString &language)
{
    return text("kReleaseNotes", "Release Notes:", language);
}

QString kSkipThisVersion(const QString &language)
{
    return text("kSkipThisVersion", "Skip This Version", language);
}

QString kRemindMeLater(const QString &language)
{
    return text("kRemindMeLater", "Remind Me Later", language);
}

QString kSoftwareUpdate(const QString &language)
{
    return text("kSoftwareUpdate", "Software Update", language);
}

// ^0 is the version on offer and ^1 the one in use. A translation may move the markers within the
// sentence but must not swap their numbers.
QString kWhichVersion(const QString &language)
{
    return text("kWhichVersion", "^0 is now available (you have ^1). Would you like to download it now?", language);
}

QString kYourUpTodate(const QString &language)
{
    return text("kYourUpTodate", "Your copy is up to date!", language);
}

// ^0 is a version here, unlike in kNewVersionAvailable, where it names what has the new version.
QString kUsingLatestVersion(const QString &language)
{
    return text("kUsingLatestVersion", "^0 is currently the newest version available.", language);
}

QString kErrorCheckingForUpdate(const QString &language)
{
    return text("kErrorCheckingForUpdate", "An error occurred while trying to check for updates", language);
}

// The advice that goes with kErrorCheckingForUpdate, which only states that the check failed.
QString kErrorCheckingForUpdateMsg(const QString &language)
{
    return text("kErrorCheckingForUpdateMsg", "Check your internet connection and try again later", language);
}

QString kCheckForUpdate(const QString &language)
{
    return text("kCheckForUpdate", "Check For Update...", language);
}

QString kUpdatingApp(const QString &language)
{
    return text("kUpdatingApp", "Updating ^0", language);
}

QString kDownloadingUpdate(const QString &language)
{
    return text("kDownloadingUpdate", "Downloading Update...", language);
}

// The key starts with a small c after the k, and the lookup needs it in just that form.
QString kcancel(const QString &language)
{
    return text("kcancel", "Cancel", language);
}

QString kOf(const QString &language)
{
    return text("kOf", "Of", language);
}

// Two carriage returns, not line feeds, part the short statement from its explanation; code that
// splits or shows this text has to expect them.
QString kTimoutWhileDownloading(const QString &language)
{
    return text("kTimoutWhileDownloading", "The operation has timed out\r\rThe file could not be downloaded because the operation timed out. The file may have been moved or temporarily unavailable. Please try again later.", language);
}

QString kInstallUpdate(const QString &language)
{
    return text("kInstallUpdate", "Install Update", language);
}

QString kDownload(const QString &language)
{
    return text("kDownload", "Download", language);
}

QString kExtractingUpdate(const QString &language)
{
    return text("kExtractingUpdate", "Extracting Update", language);
}

QString kReleaseNotesUnavailable(const QString &language)
{
    return text("kReleaseNotesUnavailable", "Release notes unavailable", language);
}

QString kReadytoInstall(const QString &language)
{
    return text("kReadytoInstall", "Ready to Install", language);
}

// Another key with a small letter after the k; it must stay in step with the translations.
QString kinstallandRelaunch(const QString &language)
{
    return text("kinstallandRelaunch", "Install and Relaunch", language);
}

QString kNotConfigured(const QString &language)
{
    return text("kNotConfigured", "Update checking is not configured", language);
}

// The setting's name in quotes is what the user has to find in the preferences file, so a
// translation must leave it unchanged.
QString kNotConfiguredMsg(const QString &language)
{
    return text("kNotConfiguredMsg", "Sitemarq looks for new versions at the https address of its version file, the setting \"Update_Version_URL\" of the preferences file, which is empty or not an https address.", language);
}

// Worded as a question, so it needs a choice of answers beside it, not just a button to dismiss
// it.
QString kCantInstall(const QString &language)
{
    return text("kCantInstall", "The application can not be installed, would you like to download the update from our website?", language);
}

QString kCantInstallMsg(const QString &language)
{
    return text("kCantInstallMsg", "You can download the update from our website instead of updating from within the Application. None of your data will be overwritten.", language);
}

QString kOpenDownloadPage(const QString &language)
{
    return text("kOpenDownloadPage", "Open Download Page", language);
}

QString kCantUpdateHere(const QString &language)
{
    return text("kCantUpdateHere", "^0 cannot update itself here", language);
}

// Explains a copy that can download updates but not install them; kNoSignature and kBadSignature
// speak of the downloaded file instead.
QString kNoUpdateKey(const QString &language)
{
    return text("kNoUpdateKey", "This copy was built without the key that updates are checked with, so it does not install downloaded updates.", language);
}

// ^0 is the folder holding the running copy. The cause is a missing right to change it, while
// kInstallNotOwnFolder is about what the folder is.
QString kInstallNotWritable(const QString &language)
{
    return text("kInstallNotWritable", "You cannot change the folder ^0 that holds this copy, as for a copy installed by the package manager. Update it the way it was installed.", language);
}

// Here the folder is left alone because replacing it could take other things with it, even if it
// can be written to.
QString kInstallNotOwnFolder(const QString &language)
{
    return text("kInstallNotOwnFolder", "The folder ^0 that holds this copy is not a Sitemarq release folder of its own, so it is not replaced. Update it the way it was installed.", language);
}

QString kCouldNotMove(const QString &language)
{
    return text("kCouldNotMove", "Could not move application.", language);
}

// For a server that did answer, with ^0 as its error; kConnectionFailed is for a connection that
// failed, and its ^0 is the error of that connection.
QString kServerError(const QString &language)
{
    return text("kServerError", "The server answered with error ^0.", language);
}

// ^0 is a number of seconds. The wording is plural throughout; no separate form is chosen for 1.
QString kDownloadStalled(const QString &language)
{
    return text("kDownloadStalled", "Nothing arrived from the server for ^0 seconds.", language);
}

// Covers a transfer that ended early, as against kDownloadStalled, where it is still open but
// silent.
QString kDownloadShort(const QString &language)
{
    return text("kDownloadShort", "The download ended before the whole file had arrived.", language);
}

QString kConnectionFailed(const QString &language)
{
    return text("kConnectionFailed", "The connection to the server failed (error ^0).", language);
}

QString kSecureConnectionFailed(const QString &language)
{
    return text("kSecureConnectionFailed", "A secure connection to the server could not be made.", language);
}

QString kDownloadTooLarge(const QString &language)
{
    return text("kDownloadTooLarge", "The file is larger than an update can be.", language);
}

// ^0 is the address that was refused, shown so that the user can see which one it was.
QString kNotSecureAddress(const QString &language)
{
    return text("kNotSecureAddress", "The address ^0 is not a secure (https) address.", language);
}

QString kTooManyRedirects(const QString &language)
{
    return text("kTooManyRedirects", "The server sent the download to another address too many times.", language);
}

// For a signature that is absent; kBadSignature is for one that is present but does not match the
// file.
QString kNoSignature(const QString &language)
{
    return text("kNoSignature", "The update carries no signature.", language);
}

QString kBadSignature(const QString &language)
{
    return text("kBadSignature", "The update's signature does not match it; the file may have been damaged or changed on its way.", language);
}

// Speaks of the version found in the download itself, so it can apply even after a newer version
// was announced.
QString kNotNewer(const QString &language)
{
    return text("kNotNewer", "The downloaded update is not newer than the version you have.", language);
}

QString kDownloadedOther(const QString &language)
{
    return text("kDownloadedOther", "Please quit this version of Sitemarq before installing the update.", language);
}

QString kDownloadedOtherMsg(const QString &language)
{
    return text("kDownloadedOtherMsg", "Your update has been downloaded and is shown in your file manager. To install the update you must first quit this application and then install the new version from that file.", language);
}

// ^0 is the name set in quotes and ^1 the reason. With kArchiveEntryShort as the reason it reads:
// Extraction of "a.txt" failed: the entry holds less than its stated size.
QString kExtractionFailed(const QString &language)
{
    return text("kExtractionFailed", "Extraction of \"^0\" failed: ^1", language);
}

// ^0 is the reason and follows a colon, so a short phrase without a capital fits best.
QString kArchiveUnreadable(const QString &language)
{
    return text("kArchiveUnreadable", "The update archive cannot be read: ^0", language);
}

QString kArchiveBadName(const QString &language)
{
    return text("kArchiveBadName", "The archive holds an entry whose name is not allowed: \"^0\".", language);
}

// Has no marker, so the repeated name itself is not told, unlike in kArchiveBadName.
QString kArchiveRepeatedName(const QString &language)
{
    return text("kArchiveRepeatedName", "The archive holds the same name more than once.", language);
}

QString kArchiveLinkOutside(const QString &language)
{
    return text("kArchiveLinkOutside", "The archive holds a link that leads outside it: \"^0\".", language);
}

// ^0 is the deepest level still allowed: with 20, an entry at level 20 passes and one at level 21
// is refused.
QString kArchiveTooDeep(const QString &language)
{
    return text("kArchiveTooDeep", "The archive holds an entry nested deeper than an update can (more than ^0 levels).",
                language);
}

QString kArchiveTooManyEntries(const QString &language)
{
    return text("kArchiveTooManyEntries", "The archive holds more entries than an update can.", language);
}

// Concerns the total unpacked size, whatever the size of the archive; kArchiveRatio compares the
// two, so a small archive can fail there while staying below this bound.
QString kArchiveTooLarge(const QString &language)
{
    return text("kArchiveTooLarge", "The archive unpacks to more than an update can.", language);
}

QString kArchiveRatio(const QString &language)
{
    return text("kArchiveRatio", "The archive unpacks to far more than its own size.", language);
}

// Covers several cases in one wording: no folder, more than one, or a folder without the program.
QString kArchiveNoProgram(const QString &language)
{
    return text("kArchiveNoProgram", "The archive does not hold one folder with Sitemarq in it.", language);
}

QString kArchiveNoSpace(const QString &language)
{
    return text("kArchiveNoSpace", "There is not enough free space to unpack the update.", language);
}

// Begins with a small letter and has no full stop, because it is a fragment to be set into another
// message, as kArchiveEntryShort is.
QString kArchiveEntryTooLarge(const QString &language)
{
    return text("kArchiveEntryTooLarge", "the entry holds more than its stated size", language);
}

QString kArchiveEntryShort(const QString &language)
{
    return text("kArchiveEntryShort", "the entry holds less than its stated size", language);
}

QString kAborted(const QString &language)
{
    return text("kAborted", "Aborted", language);
}

} // namespace CheckVersionStrings
