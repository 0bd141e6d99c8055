#pragma once

#include "app/Presenter.h"
#include "platform/FolderItem.h"
#include "prefs/PreferenceKey.h"
#include "prefs/TransportableDictionary.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <optional>
#include <type_traits>

class RuntimeException;

// The settings store: every setting in memory under a text key (letter case ignored), read with
// a default and written to the XML preferences file by Save. The program uses the one store that
// instance() answers; every operation locks it, so a worker thread may use it too.
//
// A getter answers its default unless the key holds a value of the getter's own type; a value of
// another type is never converted. Setters change memory only; nothing reaches the file before
// the next Save. Keys of the program, with types and defaults, are in PreferenceKeys.h; a
// subsystem with settings of its own can declare `PreferenceKey`s beside its code and use Value
// and SetValue, or call the typed getters with a key text and a default.
class Preferences {
public:
    Preferences() = default;
    Preferences(const Preferences &) = delete;
    Preferences &operator=(const Preferences &) = delete;

    // The program's one store, alive for the whole run.
    static Preferences &instance();

    // Reads the preferences file, replacing the settings in memory. No file: nothing happens.
    // A file that cannot be opened is reported to the user and the settings stay. A file that
    // cannot be read as settings is moved aside as "<name>.damaged", the user is told once, and
    // the settings stay as they were (the defaults at start-up).
    void Load();
    // Writes the settings to the preferences file, which is put in place only when complete and
    // readable by the user alone. Without settings (nothing read, got or set yet) nothing is
    // written. Answers false only when the file could not be written (logged, not shown).
    // Errors in making the document (a nothing entry in an array) pass to the caller.
    bool Save();
    // Why the last Save that failed could not write the file: the system's words, or empty when
    // the last Save wrote it.
    QString SaveError();
    // "com.velkweb.sitemarq.xml".
    static QString FileName();
    // The preferences file, existing or not: the one in the configuration folder when it exists,
    // else the one in the "Sitemarq" data folder, which is made when missing.
    static FolderItem GetPreferencesFile();
    // Starts an empty set of settings when there is none.
    void TestSetup();

    [[nodiscard]] QString StringValue(const QString &key, const QString &defaultValue);
    [[nodiscard]] int IntegerValue(const QString &key, int defaultValue);
    [[nodiscard]] double DoubleValue(const QString &key, double defaultValue);
    [[nodiscard]] bool BooleanValue(const QString &key, bool defaultValue);
    [[nodiscard]] QByteArray BinaryValue(const QString &key, const QByteArray &defaultValue);
    // A text default would silently turn into `true`.
    bool BooleanValue(const QString &key, const char *defaultValue) = delete;
    // The stored value of any type, itself and not a copy; nothing when the key is absent. Changes
    // made to it are not guarded by the store: a thread other than the main one stores a new
    // object with SetObjectValue instead.
    [[nodiscard]] TransportableItemRef ObjectValue(const QString &key);

    // Each stores a new value of its type under the key, replacing whatever the key held.
    void SetStringValue(const QString &key, const QString &value);
    void SetIntegerValue(const QString &key, int value);
    void SetDoubleValue(const QString &key, double value);
    void SetBooleanValue(const QString &key, bool value);
    void SetBooleanValue(const QString &key, const char *value) = delete;
    void SetBinaryValue(const QString &key, const QByteArray &value);
    // Stores the value given itself, not a copy; nothing may be stored (it reads as absent).
    void SetObjectValue(const QString &key, const TransportableItemRef &item);

    template <typename T>
    [[nodiscard]] T Value(const PreferenceKey<T> &key);
    template <typename T>
    void SetValue(const PreferenceKey<T> &key, const std::type_identity_t<T> &value);

private:
    template <class Item, typename T>
    T typedValue(const QString &key, const T &defaultValue);
    template <class Item, typename T>
    void setTypedValue(const QString &key, const T &value);
    TransportableDictionary &dictionary();
    std::optional<Presenter::Message> loadFile();
    void decodeFile(const QByteArray &text);
    static Presenter::Message setAsideDamagedFile(const FolderItem &file, const RuntimeException &e);

    QMutex mMutex;
    TransportableDictionaryRef MyDict;
    QString mSaveError;
};

template <typename T>
T Preferences::Value(const PreferenceKey<T> &key)
{
    if constexpr (std::is_same_v<T, QString>)
        return StringValue(key.Name, key.Default);
    else if constexpr (std::is_same_v<T, int>)
        return IntegerValue(key.Name, key.Default);
    else if constexpr (std::is_same_v<T, double>)
        return DoubleValue(key.Name, key.Default);
    else if constexpr (std::is_same_v<T, bool>)
        return BooleanValue(key.Name, key.Default);
    else if constexpr (std::is_same_v<T, QByteArray>)
        return BinaryValue(key.Name, key.Default);
    else
        static_assert(!sizeof(T), "The store keeps QString, int, double, bool and QByteArray values");
}

template <typename T>
void Preferences::SetValue(const PreferenceKey<T> &key, const std::type_identity_t<T> &value)
{
    if constexpr (std::is_same_v<T, QString>)
        SetStringValue(key.Name, value);
    else if constexpr (std::is_same_v<T, int>)
        SetIntegerValue(key.Name, value);
    else if constexpr (std::is_same_v<T, double>)
        SetDoubleValue(key.Name, value);
    else if constexpr (std::is_same_v<T, bool>)
        SetBooleanValue(key.Name, value);
    else if constexpr (std::is_same_v<T, QByteArray>)
        SetBinaryValue(key.Name, value);
    else
        static_assert(!sizeof(T), "The store keeps QString, int, double, bool and QByteArray values");
}
