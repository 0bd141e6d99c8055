#pragma once

#include <QString>

// A setting's key with its type and default, so that every reader of the setting agrees on
// both: `Preferences::instance().Value(PreferenceKeys::kMainWidth)`. T is QString, int, double,
// bool or QByteArray, the types the store keeps.
template <typename T>
struct PreferenceKey {
    QString Name;
    T Default;
};
