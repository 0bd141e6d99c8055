#pragma once

#include "prefs/TransportableItem.h"

#include <QString>

class Preferences;

// The settings the Preferences window shows or carries, read when it opens and written back,
// every one with its own type, when it closes; "Columns" comes from the column list, and only
// when the user changed it there.
struct PreferencesWindowSettings {
    bool SyncICal = false;
    QString CalendarName;
    int AlarmType = 0;
    int CheckStatusInterval = 0;
    int OnError = 0;
    bool StoreInKeyChain = false;
    QString ErrorEmail;
    QString APITechnorati;
    bool DomainNameOnly = false;
    bool CheckVersion = false;

    // Each setting through its typed getter with its default: absent, or stored with another
    // type, gives the default.
    static PreferencesWindowSettings Read(Preferences &preferences);
    // Stores every setting, and "Columns" unless `columns` is nothing (memory only; the caller saves).
    void Write(Preferences &preferences, const TransportableItemRef &columns) const;

    // The alarm choices: "No Alarm", "Message", "Message With Sound".
    static constexpr int kAlarmChoices = 3;
    // The choice shown for a stored alarm type; one the window never writes shows "No Alarm".
    static int AlarmIndex(int alarmType);
};
