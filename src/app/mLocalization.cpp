/*
 * Supplies window texts through functions that each make a single Localizable lookup under the
 * group name mLocalization. The key is a string equal to the function's name, but the compiler
 * does not tie the two together: renaming a function leaves its key unchanged, and editing a key
 * changes what is looked up. The functions keep no state of their own and do not call one another.
 * None of the English texts has a ^0 mark, so there is nothing for a caller to fill in.
 */
#include "app/mLocalization.h"

#include "app/Localizable.h"

namespace mLocalization {

QString kConfirmDomainDelete(const QString &language)
{
    // The question gives no count and is worded in the plural, so a caller has no number to pass,
    // whether one domain or fifty are selected.
    return Localizable::Lookup("mLocalization", "kConfirmDomainDelete", QStringLiteral("Are you sure you want to delete the selected domains?"), language);
}

QString kConfirmDeleteGroup(const QString &language)
{
    return Localizable::Lookup("mLocalization", "kConfirmDeleteGroup", QStringLiteral("Are you sure you want to delete the selected group?"), language);
}

QString kConfirmDeleteExpl(const QString &language)
{
    return Localizable::Lookup("mLocalization", "kConfirmDeleteExpl", QStringLiteral("The action can not be undone"), language);
}

QString kConfirmRemoveFromGroup(const QString &language)
{
    // This asks about leaving the current group, not about deletion, so it must not be swapped
    // with kConfirmDomainDelete. The "(s)" lets one text serve one domain or several.
    return Localizable::Lookup("mLocalization", "kConfirmRemoveFromGroup", QStringLiteral("Are you sure you want to remove the selected domain(s) from the current group?"), language);
}

QString kSelectCSV(const QString &language)
{
    return Localizable::Lookup("mLocalization", "kSelectCSV", QStringLiteral("Select a CSV file to import domains"), language);
}

QString kCheckStatus(const QString &language)
{
    return Localizable::Lookup("mLocalization", "kCheckStatus", QStringLiteral("Check Status"), language);
}

QString kNewDomain(const QString &language)
{
    return Localizable::Lookup("mLocalization", "kNewDomain", QStringLiteral("New Domain"), language);
}

QString kPreferences(const QString &language)
{
    return Localizable::Lookup("mLocalization", "kPreferences", QStringLiteral("Preferences"), language);
}

QString kDeleteGroup(const QString &language)
{
    return Localizable::Lookup("mLocalization", "kDeleteGroup", QStringLiteral("Delete Group"), language);
}

QString kNewSmartGroup(const QString &language)
{
    return Localizable::Lookup("mLocalization", "kNewSmartGroup", QStringLiteral("New Smart Group"), language);
}

QString kEditSmartGroup(const QString &language)
{
    return Localizable::Lookup("mLocalization", "kEditSmartGroup", QStringLiteral("Edit Smart Group"), language);
}

QString kNewGroup(const QString &language)
{
    return Localizable::Lookup("mLocalization", "kNewGroup", QStringLiteral("New Group"), language);
}

QString kDeleteDomain(const QString &language)
{
    // The dots are three full stops inside the text, as in kUpdateDomainDetails and
    // kExportDomainReport. Code that compares such a text with the single ellipsis character would
    // find no match.
    return Localizable::Lookup("mLocalization", "kDeleteDomain", QStringLiteral("Delete Domain..."), language);
}

QString kEditDomain(const QString &language)
{
    return Localizable::Lookup("mLocalization", "kEditDomain", QStringLiteral("Edit Domain"), language);
}

QString kUpdateDomainDetails(const QString &language)
{
    return Localizable::Lookup("mLocalization", "kUpdateDomainDetails", QStringLiteral("Update Domain Details..."), language);
}

QString kEnterDomain(const QString &language)
{
    return Localizable::Lookup("mLocalization", "kEnterDomain", QStringLiteral("Please enter a domain name to add to your library."), language);
}

QString kToday(const QString &language)
{
    // cDisplayObject::DisplayText gives this for a date equal to the clock's current date,
    // whatever its time of day.
    return Localizable::Lookup("mLocalization", "kToday", QStringLiteral("Today"), language);
}

QString kYesterday(const QString &language)
{
    // Covers exactly one day back: when today is the 10th, the 9th shows this text and the 8th
    // shows as a written date.
    return Localizable::Lookup("mLocalization", "kYesterday", QStringLiteral("Yesterday"), language);
}

QString kNoDate(const QString &language)
{
    return Localizable::Lookup("mLocalization", "kNoDate", QStringLiteral("No Date"), language);
}

QString ktommorow(const QString &language)
{
    // The key is spelled like the function, not like the English text, so a lookup under
    // "kTomorrow" would ask for a different entry.
    return Localizable::Lookup("mLocalization", "ktommorow", QStringLiteral("Tomorrow"), language);
}

QString kNewDomainNameText(const QString &language)
{
    // A short prompt without a full stop; kEnterDomain is the full sentence asking for the same
    // thing.
    return Localizable::Lookup("mLocalization", "kNewDomainNameText", QStringLiteral("Enter Domain Name"), language);
}

QString kopenINBrowser(const QString &language)
{
    return Localizable::Lookup("mLocalization", "kopenINBrowser", QStringLiteral("Open In Web Browser"), language);
}

QString kMultipleDomainsSelected(const QString &language)
{
    // Together with kNoDomainsSelected this covers the selections that have no single domain to
    // describe; a selection of exactly one has no text here.
    return Localizable::Lookup("mLocalization", "kMultipleDomainsSelected", QStringLiteral("Multiple Domains Selected"), language);
}

QString kNoDomainsSelected(const QString &language)
{
    return Localizable::Lookup("mLocalization", "kNoDomainsSelected", QStringLiteral("No Domain Selected"), language);
}

QString kPreview(const QString &language)
{
    return Localizable::Lookup("mLocalization", "kPreview", QStringLiteral("Preview"), language);
}

QString kCantCreateiCalCalendar(const QString &language)
{
    // The adjoining literals are joined at compile time into one text. The two CRs leave a blank
    // line between the opening statement and the explanation; SystemLog::Write would turn them
    // into LF if the text were logged.
    return Localizable::Lookup("mLocalization", "kCantCreateiCalCalendar", QStringLiteral("iCal syncing could not be completed" "\r\r" "Sitemarq could not create a custom calendar in your iCal Calendar. Try syncing again later."), language);
}

QString kdomains(const QString &language)
{
    // Begins in lower case so that it can follow a count, as in "12 domains".
    return Localizable::Lookup("mLocalization", "kdomains", QStringLiteral("domains"), language);
}

QString kNoDescriptionAvailable(const QString &language)
{
    return Localizable::Lookup("mLocalization", "kNoDescriptionAvailable", QStringLiteral("No Description Available"), language);
}

QString kCantFindFeed(const QString &language)
{
    // Laid out like kCantCreateiCalCalendar, with what happened before the CR pair and what the
    // user can do after it. The advice names the Domain Information and Preferences windows in
    // plain words, so it has to be kept in step with their titles.
    return Localizable::Lookup("mLocalization", "kCantFindFeed", QStringLiteral("The web site's blog feed could not be found." "\r\r" "Enter the blog URL in the Domain Information window and update your domain details. Blog feeds can only be found if you have added a Technorati API key in the Preferences. Open the Preferences window for more details."), language);
}

QString kUnknown(const QString &language)
{
    // DisplayText falls back on this for numbers outside the 64-bit range, such as infinity. A
    // value of 0 is not unknown and gives an empty text there.
    return Localizable::Lookup("mLocalization", "kUnknown", QStringLiteral("Unknown"), language);
}

QString kExportDomainReport(const QString &language)
{
    return Localizable::Lookup("mLocalization", "kExportDomainReport", QStringLiteral("Export Domain Report..."), language);
}

QString kRename(const QString &language)
{
    return Localizable::Lookup("mLocalization", "kRename", QStringLiteral("Rename"), language);
}

} // namespace mLocalization
