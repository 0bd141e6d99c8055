#pragma once

#include <QString>

// The texts the main window's commands show the user, each a localisable constant of the
// "WNDMain" module with its English default. A message is a headline and an explanation.
namespace MainWindowTexts {

// Themes.
QString kNoPlugInsAtStart();
QString kNoPlugInsAtStartExpl();
QString kNoThemeFolderAtStart();
QString kNoThemeFolderAtStartExpl();
QString kNoTemplateAtStart();
QString kNoTemplateAtStartExpl();
QString kUnreadableTemplateAtStart();
QString kUnreadableTemplateAtStartExpl();
QString kNoPlugIns();
QString kNoPlugInsExpl();
QString kNoThemeFolder();
QString kNoThemeFolderExpl();
QString kNoTemplate();
QString kNoTemplateExpl();
QString kUnreadableTemplate();
QString kUnreadableTemplateExpl();

// The browser commands.
QString kNotAWebAddress();
QString kNotAWebAddressExpl();

// The toolbar's search field while it is empty.
QString kSearchPlaceholder();

// Deleting.
QString kDeleteButton();
QString kRemoveButton();

// CSV files.
QString kImportFailed();
QString kImportLineFailed();
QString kImportNotStored();
QString kImportDone();
QString kImportNothingLeftOut();
QString kImportLeftOutPresent();
QString kImportLeftOutWithoutName();
QString kImportLeftOutInvalidName();
QString kImportUnreadDates();
QString kImportLine();
QString kImportLines();
QString kImportMoreLines();
QString kImportCancelled();
QString kImportCancelledExpl();
QString kImportPasswordsNotStored();
QString kImportPasswordsNotStoredExpl();
QString kExportFailed();
QString kExportFailedExpl();
QString kSaveCSVPrompt();

// What waited for the library and was not stored: the kinds of results, a name another program
// added (^0); the message at close (^0 what was not stored) and after a failed store of added
// names (^0 the names, ^1 why).
QString kWaitingWhois();
QString kWaitingStatistics();
QString kWaitingThumbnail();
QString kWaitingVerdict();
QString kWaitingWindowChange();
QString kWaitingAddedName();
QString kNotStoredAtClose();
QString kNotStoredAtCloseExpl();
QString kAddedNamesNotStored();
QString kAddedNamesNotStoredExpl();

// The details pane's own page, in place of a domain's.
QString kNoDomainSelected();
QString kNoDomainSelectedExpl();
QString kDomainsSelected();
QString kDomainsSelectedExpl();
QString kFetchingDetailsExpl();
QString kDetailsNotReadExpl();
QString kUnnamedDomain();
QString kUnnamedDomainExpl();

// The domain report.
QString kSaveReportPrompt();
QString kReportFailed();
QString kReportFailedExpl();
QString kReportPageChanged();
QString kReportPageChangedExpl();

// The FTP passwords an older library kept: ^0 how many are left, ^1 why. When they could not be
// read: ^0 why.
QString kPasswordsLeftInLibrary();
QString kPasswordsLeftInLibraryExpl();
QString kPasswordsNotReadExpl();

} // namespace MainWindowTexts
