/*
 * Offers each text as a function with an optional language, so a caller writes kToday() with
 * parentheses and gets the text made at that moment, not at program start.
 */
#pragma once

#include <QString>

// Localisable texts shared by several windows; each is looked up on every use (Localizable).
namespace mLocalization {

// The default argument stands only in these declarations; C++ does not allow the definitions to
// repeat it.
QString kConfirmDomainDelete(const QString &language = {});
QString kConfirmDeleteGroup(const QString &language = {});
// Mentions neither domains nor a group, so the same explanation can stand under either deletion
// question.
QString kConfirmDeleteExpl(const QString &language = {});
QString kConfirmRemoveFromGroup(const QString &language = {});
QString kSelectCSV(const QString &language = {});
QString kCheckStatus(const QString &language = {});
QString kNewDomain(const QString &language = {});
QString kPreferences(const QString &language = {});
QString kDeleteGroup(const QString &language = {});
QString kNewSmartGroup(const QString &language = {});
QString kEditSmartGroup(const QString &language = {});
QString kNewGroup(const QString &language = {});
QString kDeleteDomain(const QString &language = {});
QString kEditDomain(const QString &language = {});
QString kUpdateDomainDetails(const QString &language = {});
QString kEnterDomain(const QString &language = {});
// This, kYesterday and ktommorow replace the written date in cDisplayObject::DisplayText, which
// calls them without naming a language.
QString kToday(const QString &language = {});
QString kYesterday(const QString &language = {});
QString kNoDate(const QString &language = {});
QString ktommorow(const QString &language = {});
QString kNewDomainNameText(const QString &language = {});
QString kopenINBrowser(const QString &language = {});
QString kMultipleDomainsSelected(const QString &language = {});
QString kNoDomainsSelected(const QString &language = {});
QString kPreview(const QString &language = {});
QString kCantCreateiCalCalendar(const QString &language = {});
QString kdomains(const QString &language = {});
QString kNoDescriptionAvailable(const QString &language = {});
QString kCantFindFeed(const QString &language = {});
QString kUnknown(const QString &language = {});
QString kExportDomainReport(const QString &language = {});
QString kRename(const QString &language = {});

} // namespace mLocalization
