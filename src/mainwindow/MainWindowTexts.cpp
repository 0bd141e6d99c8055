/*
 * Supplies the texts the main window's commands show, each as a function that looks its text up
 * when it is called, so no lookup runs while static objects are being set up. They all go through
 * one helper, which fixes the module name and turns the English default into a QString. Texts with
 * markers such as ^0 are returned with the markers still in them; the caller has to fill them, in
 * the order each text gives them. The key string repeats the function's name, and the compiler
 * does not notice when the two drift apart.
 */
#include "mainwindow/MainWindowTexts.h"

#include "app/Localizable.h"

namespace MainWindowTexts {

namespace {

// The name is the lookup key within "WNDMain"; renaming it cuts the tie to translations stored
// under the old key. The English text is decoded as UTF-8, so a default may hold characters beyond
// ASCII.
QString Text(const char *name, const char *english)
{
    return Localizable::Lookup("WNDMain", name, QString::fromUtf8(english));
}

} // namespace

QString kNoPlugInsAtStart() { return Text("kNoPlugInsAtStart", "Cannot find plugins folder"); }
QString kNoPlugInsAtStartExpl()
{
    return Text("kNoPlugInsAtStartExpl", "A plugins folder could not be found. You should download Sitemarq again.");
}
QString kNoThemeFolderAtStart() { return Text("kNoThemeFolderAtStart", "Could not find a theme folder."); }
QString kNoThemeFolderAtStartExpl()
{
    return Text("kNoThemeFolderAtStartExpl",
                "A theme could not be found. Go to the View menu and select your Theme from the Theme submenu.");
}
// A missing index file and one that is there but cannot be read have separate texts, here and in
// the set without AtStart. A caller has to tell the two cases apart before it picks one.
QString kNoTemplateAtStart() { return Text("kNoTemplateAtStart", "Could not find the theme index file."); }
QString kNoTemplateAtStartExpl()
{
    return Text("kNoTemplateAtStartExpl",
                "The index.html file within the Plugins folder of the Sitemarq bundle could not be found.");
}
QString kUnreadableTemplateAtStart() { return Text("kUnreadableTemplateAtStart", "Could not read the theme index file."); }
QString kUnreadableTemplateAtStartExpl()
{
    return Text("kUnreadableTemplateAtStartExpl",
                "The index.html file within the Plugins folder of the Sitemarq bundle could not be read.");
}
// From here on come the same four theme problems under keys without AtStart. Their wording differs
// from the first set, so the two sets are translated separately.
QString kNoPlugIns() { return Text("kNoPlugIns", "Could not find Plugins folder."); }
QString kNoPlugInsExpl()
{
    return Text("kNoPlugInsExpl", "Your Plugins folder could not be found. It should be within the application bundle.");
}
QString kNoThemeFolder() { return Text("kNoThemeFolder", "Could not find theme folder."); }
QString kNoThemeFolderExpl()
{
    return Text("kNoThemeFolderExpl", "Your Theme folder could not be found. It should be within the Plugins folder in "
                                      "the application bundle.");
}
QString kNoTemplate() { return Text("kNoTemplate", "Could not find theme index file."); }
QString kNoTemplateExpl()
{
    return Text("kNoTemplateExpl", "Your Theme index file could not be found. It should be within the Plugins folder in "
                                   "the application bundle.");
}
QString kUnreadableTemplate() { return Text("kUnreadableTemplate", "Your Theme index file could not be read."); }
QString kUnreadableTemplateExpl()
{
    return Text("kUnreadableTemplateExpl", "Your theme index file could not be opened to be read.");
}

QString kNotAWebAddress() { return Text("kNotAWebAddress", "This address does not open in the web browser."); }
QString kNotAWebAddressExpl()
{
    // ^0 takes the stored address as it is, so the user can see what has to be corrected.
    return Text("kNotAWebAddressExpl", "Only web addresses beginning with http:// or https:// are opened. The stored "
                                       "address is: ^0");
}

QString kSearchPlaceholder() { return Text("kSearchPlaceholder", "Search"); }

QString kDeleteButton() { return Text("kDeleteButton", "Delete"); }
QString kRemoveButton() { return Text("kRemoveButton", "Remove"); }

QString kImportFailed() { return Text("kImportFailed", "Error importing CSV File "); }
QString kImportLineFailed()
{
    // ^0 is the line's number and ^1 the cause. The text says that one failed line undoes the
    // whole import, so it holds only while the import is stored as a whole or not at all.
    return Text("kImportLineFailed", "Line ^0 of the file could not be stored, so nothing of the file was imported.\r\r^1");
}
QString kImportNotStored()
{
    // ^0 is the cause here, not a number as in the text above; the two cannot share one list of
    // values.
    return Text("kImportNotStored", "Nothing of the file was imported; the library is as it was.\r\r^0");
}
QString kImportDone() { return Text("kImportDone", "^0 domains were imported."); }
QString kImportNothingLeftOut() { return Text("kImportNothingLeftOut", "Every line of the file was imported."); }
QString kImportLeftOutPresent()
{
    // One count covers both kinds of duplicate: a domain the library already had and one met
    // earlier in the same file.
    return Text("kImportLeftOutPresent",
                "^0 line(s) whose domain is already in the library, or earlier in the file, were left out.");
}
QString kImportLeftOutWithoutName()
{
    return Text("kImportLeftOutWithoutName", "^0 line(s) without a domain name were left out.");
}
QString kImportLeftOutInvalidName()
{
    // Takes four values in this order: the count, the places in the file, the first invalid name
    // and what is wrong with that name. Only the first name gets its reason, which keeps the
    // message short when many lines are bad.
    return Text("kImportLeftOutInvalidName",
                "^0 line(s) whose domain name is not valid were left out: ^1. The first, \"^2\": ^3");
}
QString kImportUnreadDates()
{
    // ^0 is the count, ^1 the column heading and ^2 the places. Only the date is left empty; this
    // text does not say that the line was left out.
    return Text("kImportUnreadDates", "^0 date(s) under \"^1\" could not be read and were left empty: ^2.");
}
QString kImportLine() { return Text("kImportLine", "line ^0"); }
QString kImportLines() { return Text("kImportLines", "lines ^0"); }
QString kImportMoreLines() { return Text("kImportMoreLines", "^0 and ^1 more"); }
QString kImportCancelled() { return Text("kImportCancelled", "The import was cancelled."); }
QString kImportCancelledExpl()
{
    return Text("kImportCancelledExpl", "Nothing of the file was imported; the library is as it was.");
}
QString kImportPasswordsNotStored() { return Text("kImportPasswordsNotStored", "Some FTP passwords were not stored."); }
QString kImportPasswordsNotStoredExpl()
{
    // The domains stay imported here, unlike in the failure texts above, so the user is sent to
    // enter the passwords and not to import again. ^0 is their count and ^1 the cause.
    return Text("kImportPasswordsNotStoredExpl",
                "The domains were imported, but ^0 FTP password(s) could not be stored in the keyring. Enter them in "
                "the Domain Information window.\r\r^1");
}
// The kWaiting texts are fragments without a capital or a full stop, because they go into the ^0
// of kNotStoredAtCloseExpl: "Not stored: a WHOIS answer."
QString kWaitingWhois() { return Text("kWaitingWhois", "a WHOIS answer"); }
QString kWaitingStatistics() { return Text("kWaitingStatistics", "the statistics of a site"); }
QString kWaitingThumbnail() { return Text("kWaitingThumbnail", "a thumbnail"); }
QString kWaitingVerdict() { return Text("kWaitingVerdict", "the result of an availability check"); }
QString kWaitingWindowChange() { return Text("kWaitingWindowChange", "a change made in another window"); }
// The only fragment with a marker of its own. It must be filled with the domain's name before it
// is put into another text.
QString kWaitingAddedName() { return Text("kWaitingAddedName", "the domain ^0, added by another program"); }
QString kNotStoredAtClose() { return Text("kNotStoredAtClose", "Some results could not be stored before Sitemarq closed."); }
QString kNotStoredAtCloseExpl()
{
    return Text("kNotStoredAtCloseExpl",
                "The library was still busy with another change when the window closed. Not stored: ^0.");
}
QString kAddedNamesNotStored()
{
    return Text("kAddedNamesNotStored", "The domains another program added could not all be stored.");
}
QString kAddedNamesNotStoredExpl() { return Text("kAddedNamesNotStoredExpl", "Not stored: ^0.\r\r^1"); }
QString kExportFailed() { return Text("kExportFailed", "The CSV file could not be written."); }
QString kExportFailedExpl()
{
    // Promises that an existing file is untouched, which is true only while a failed export leaves
    // the old file in place. ^0 is the cause.
    return Text("kExportFailedExpl", "Nothing was exported; an existing file of that name is unchanged.\r\r^0");
}
QString kSaveCSVPrompt() { return Text("kSaveCSVPrompt", "Save the CSV for domains to..."); }

QString kNoDomainSelected() { return Text("kNoDomainSelected", "No domain selected"); }
QString kNoDomainSelectedExpl()
{
    return Text("kNoDomainSelectedExpl", "Select a domain in the list to see its details here.");
}
QString kDomainsSelected() { return Text("kDomainsSelected", "^0 domains selected"); }
QString kDomainsSelectedExpl() { return Text("kDomainsSelectedExpl", "Select one of them to see its details here."); }
QString kFetchingDetailsExpl()
{
    return Text("kFetchingDetailsExpl", "Its details are being fetched; its page shows here once they are in.");
}
QString kDetailsNotReadExpl()
{
    return Text("kDetailsNotReadExpl", "Its details could not be read from the library; select it again to try again.");
}
QString kUnnamedDomain() { return Text("kUnnamedDomain", "A domain without a name"); }
QString kUnnamedDomainExpl()
{
    return Text("kUnnamedDomainExpl", "Give it a name in the domain info panel to see its details here.");
}

QString kSaveReportPrompt() { return Text("kSaveReportPrompt", "Save the domain report to..."); }
QString kReportFailed() { return Text("kReportFailed", "The domain report could not be saved."); }
QString kReportFailedExpl()
{
    // Takes the domain, the path of the file and the cause, in that order.
    return Text("kReportFailedExpl", "The report of ^0 was not written to \"^1\"; an existing file of that name is "
                                     "unchanged.\r\r^2");
}
QString kReportPageChanged() { return Text("kReportPageChanged", "The domain report was not saved."); }
QString kReportPageChangedExpl()
{
    // ^0 is the domain whose report was asked for, not the one the pane shows now. The menu
    // command is quoted by its wording, so renaming the command means changing this text and its
    // translations too.
    return Text("kReportPageChangedExpl", "The details pane turned to another domain before the report of ^0 was "
                                          "ready. Select the domain and choose Export Domain Report... again.");
}

QString kPasswordsLeftInLibrary()
{
    return Text("kPasswordsLeftInLibrary", "Some FTP passwords are still kept in the library file.");
}
QString kPasswordsLeftInLibraryExpl()
{
    return Text("kPasswordsLeftInLibraryExpl",
                "^0 FTP password(s) of this library could not be moved into the keyring and stay in the library "
                "file until they can.\r\r^1");
}
QString kPasswordsNotReadExpl()
{
    // ^0 is the cause and there is no count: when the passwords cannot all be read, none is moved.
    return Text("kPasswordsNotReadExpl",
                "The FTP passwords this library keeps could not all be read, so none was moved into the keyring. "
                "They stay in the library file and are moved when it can be read.\r\r^0");
}

} // namespace MainWindowTexts
