/*
 * Copies the window's settings between the preferences store and a plain struct, so the window can
 * work on its own copy until it closes. Read and Write use the same keys, and a new setting has to
 * be added to both, or it would be either lost or overwritten with the struct's initial value.
 */
#include "prefswindow/PreferencesWindowSettings.h"

#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"

PreferencesWindowSettings PreferencesWindowSettings::Read(Preferences &preferences)
{
    using namespace PreferenceKeys;
    PreferencesWindowSettings settings;
    settings.SyncICal = preferences.Value(kSynciCal);
    settings.CalendarName = preferences.Value(kCalendarName);
    settings.AlarmType = preferences.Value(kAlarmType);
    settings.CheckStatusInterval = preferences.Value(kCheckStatusInterval);
    settings.OnError = preferences.Value(kOnError);
    settings.StoreInKeyChain = preferences.Value(kStoreInKeyChain);
    settings.ErrorEmail = preferences.Value(kErrorEmail);
    settings.APITechnorati = preferences.Value(kAPITechnorati);
    settings.DomainNameOnly = preferences.Value(kDomainNameOnly);
    settings.CheckVersion = preferences.Value(kCheckVersion);
    return settings;
}

void PreferencesWindowSettings::Write(Preferences &preferences, const TransportableItemRef &columns) const
{
    using namespace PreferenceKeys;
    preferences.SetValue(kCheckVersion, CheckVersion);
    preferences.SetValue(kSynciCal, SyncICal);
    preferences.SetValue(kCalendarName, CalendarName);
    preferences.SetValue(kAlarmType, AlarmType);
    preferences.SetValue(kCheckStatusInterval, CheckStatusInterval);
    preferences.SetValue(kOnError, OnError);
    preferences.SetValue(kErrorEmail, ErrorEmail);
    preferences.SetValue(kStoreInKeyChain, StoreInKeyChain);
    preferences.SetValue(kAPITechnorati, APITechnorati);
    // An empty reference leaves the stored "Columns" entry as it is, which keeps a column change
    // made elsewhere while the window was open.
    if (columns)
        preferences.SetObjectValue(kColumns, columns);
    preferences.SetValue(kDomainNameOnly, DomainNameOnly);
}

int PreferencesWindowSettings::AlarmIndex(int alarmType)
{
    // Types 0 to 2 are their own index; -1 or 3 gives 0, so the result is a valid position in the
    // alarm list.
    return alarmType >= 0 && alarmType < kAlarmChoices ? alarmType : 0;
}
