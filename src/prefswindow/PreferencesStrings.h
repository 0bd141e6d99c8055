#pragma once

#include <QString>

// The texts of the Preferences window's questions and refusals, looked up as
// "WNDPreferences.<name>" on each use (Localizable). Each is a headline and its explanation
// joined by two carriage returns, as the program's message box takes them.
namespace PreferencesStrings {

QString kConfirmDeleteField(const QString &language = {});
QString kFieldNameEmpty(const QString &language = {});
QString kFieldNameInUse(const QString &language = {});

} // namespace PreferencesStrings
