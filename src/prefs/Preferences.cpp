/*
 * Keeps the program's settings in one dictionary in memory, reads them from an XML file and writes
 * them back. Load decodes the file into MyDict, the typed getters and setters work on MyDict
 * alone, and nothing reaches the disk until Save. mMutex guards MyDict and mSaveError: the public
 * methods that touch them take it, while loadFile, decodeFile and dictionary() rely on their
 * caller holding it. A file that cannot be decoded is set aside and the settings fall back to the
 * defaults the callers pass.
 */
#include "prefs/Preferences.h"

#include "app/FileCommands.h"
#include "app/Folders.h"
#include "app/Localizable.h"
#include "app/SystemLog.h"
#include "platform/Basic.h"
#include "platform/RuntimeException.h"
#include "platform/SetAside.h"
#include "prefs/TransportManager.h"
#include "prefs/TransportableBinary.h"
#include "prefs/TransportableBoolean.h"
#include "prefs/TransportableDouble.h"
#include "prefs/TransportableInteger.h"
#include "prefs/TransportableString.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>

namespace {

const QString kApplicationIdentifier = QStringLiteral("com.velkweb.sitemarq");
const QString kApplicationFolder = QStringLiteral("Sitemarq");
// Between paragraphs of a message's explanation, which the message box shows as it is.
const QString kParagraphBreak = QStringLiteral("\n\n");

QString kCouldNotReadPrefs()
{
    return Localizable::Lookup(
        "Preferences", "kCouldNotReadPrefs", QStringLiteral("Error: Could not read preferences file."));
}

QString kDamagedPrefsSetAside()
{
    return Localizable::Lookup("Preferences", "kDamagedPrefsSetAside",
        QStringLiteral(
            "The preferences file is damaged. It has been kept as \"^0\" and Sitemarq goes on with "
            "the default settings."));
}

// Here "^0" stands for the reason the rename failed, not for a file name.
QString kDamagedPrefsKept()
{
    return Localizable::Lookup("Preferences", "kDamagedPrefsKept",
        QStringLiteral(
            "The preferences file is damaged and could not be set aside (^0). Sitemarq goes on with "
            "the default settings, which replace the file when they are next saved."));
}

Presenter::Message stopMessage(const QString &explanation)
{
    Presenter::Message message;
    message.message = kCouldNotReadPrefs();
    message.explanation = explanation;
    message.icon = Presenter::Icon::Stop;
    return message;
}

// The program's text for the system's error, or the system's own where the program has none.
QString fileSystemError(int error, const QFile &file)
{
    const QString text = FileCommands::GetFileSystemError(FileCommands::FileErrorCodeForErrno(error));
    return text.isEmpty() ? file.errorString() : text;
}

// A damaged file is kept beside itself as "<name>.damaged"; further ones are numbered,
// "<name>.damaged-2" and on, rather than overwriting one the user may still want.
const SetAside::Naming kDamagedFile{[](const QString &name, int attempt) {
                                        return attempt == 1 ? name + QStringLiteral(".damaged")
                                                            : name + QStringLiteral(".damaged-%1").arg(attempt);
                                    },
                                    {}};

} // namespace

Preferences &Preferences::instance()
{
    // Built on the first call; the language makes that safe when several threads arrive at once.
    static Preferences store;
    return store;
}

void Preferences::Load()
{
    std::optional<Presenter::Message> problem;
    {
        QMutexLocker lock(&mMutex);
        problem = loadFile();
    }
    // Shown without holding the store, so a worker thread is not kept waiting on the user.
    if (problem)
        Presenter::instance().ShowMessage(*problem);
}

// Answers the message to show, or nothing when the file was loaded or does not exist. A file that
// cannot be opened or read stays where it is; only one whose contents fail to decode is set aside.
std::optional<Presenter::Message> Preferences::loadFile()
{
    const FolderItem file = GetPreferencesFile();
    if (!file.Exists())
        return std::nullopt;
    QFile in(file.NativePath());
    // Cleared so that an error left by some earlier call is not reported as the reason for this
    // one.
    errno = 0;
    if (!in.open(QIODevice::ReadOnly))
        return stopMessage(fileSystemError(errno, in));
    const QByteArray text = in.readAll();
    // readAll() returns what it got even after an error, so without this check a partly read file
    // would be taken for a damaged one and moved away.
    if (in.error() != QFileDevice::NoError)
        return stopMessage(fileSystemError(errno, in));
    in.close();

    try {
        // Two levels are needed because Cascade throws again from inside the inner handler; the
        // outer one then catches the same exception with "Preferences.Load" already in its trail,
        // ready for the log.
        try {
            decodeFile(text);
            return std::nullopt;
        } catch (RuntimeException &e) {
            Cascade(e, QStringLiteral("Preferences.Load"));
        }
    } catch (RuntimeException &e) {
        return setAsideDamagedFile(file, e);
    }
    return std::nullopt;
}

// A damaged file would otherwise stop every start; it is kept for the user and the settings start
// again from their defaults.
Presenter::Message Preferences::setAsideDamagedFile(const FolderItem &file, const RuntimeException &e)
{
    // The trail follows the message without a separator because each place in it starts with a
    // carriage return. All four texts go into one arg() call, so a "%2" inside the path or the
    // message is not taken for a place marker.
    SystemLog::Write(QStringLiteral("Preferences file %1 is damaged: %2: %3%4")
                         .arg(file.NativePath(), e.className(), e.Message, e.stackTrace()));
    QString error;
    const FolderItem aside = SetAside::Move(file, kDamagedFile, error);
    // A null item means the move failed and `error` holds the reason; otherwise the user is told
    // the new name. The decoder's own message follows in either case.
    const QString explanation = aside.IsNull()
        ? Basic::ReplaceAll(kDamagedPrefsKept(), QStringLiteral("^0"), error)
        : Basic::ReplaceAll(kDamagedPrefsSetAside(), QStringLiteral("^0"), aside.Name());
    return stopMessage(explanation + kParagraphBreak + e.Message);
}

// MyDict is assigned last, so whichever step throws, the settings held before remain in place.
void Preferences::decodeFile(const QByteArray &text)
{
    const TransportableItemRef item
        = TransportManager::DecodeTransportableItem(TransportManager::ParseXML(text));
    if (!item)
        throw NilObjectException(QStringLiteral("The preferences file holds no settings"));
    // The cast below is unchecked, so the type code has to be verified first.
    if (item->Type() != TransportableDictionary::kTypeCode)
        throw TypeMismatchException(
            QStringLiteral("The preferences file holds a value of type %1, not settings").arg(item->Type()));
    MyDict = std::static_pointer_cast<TransportableDictionary>(item);
}

bool Preferences::Save()
{
    QMutexLocker lock(&mMutex);
    // With no dictionary there is nothing to save, and an existing file is left untouched. Since
    // dictionary() creates one on demand, even a single read of a setting is enough for the next
    // Save to write the file.
    if (!MyDict)
        return true;
    const FolderItem file = GetPreferencesFile();
    const QByteArray text = TransportManager::Save(*MyDict).toUtf8();

    // QSaveFile writes to a temporary file and replaces the real one only in commit(), so a
    // failure at any step leaves the previous settings intact. Permissions are narrowed to the
    // owner before the text is written, and a short write counts as a failure.
    QSaveFile out(file.NativePath());
    const bool written = out.open(QIODevice::WriteOnly)
        && out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        && out.write(text) == text.size() && out.commit();
    mSaveError = written ? QString() : out.errorString();
    if (!written)
        SystemLog::Write(QStringLiteral("Preferences.Save: could not write %1: %2").arg(file.NativePath(), mSaveError));
    return written;
}

QString Preferences::SaveError()
{
    QMutexLocker lock(&mMutex);
    return mSaveError;
}

QString Preferences::FileName()
{
    return kApplicationIdentifier + QStringLiteral(".xml");
}

// A file directly in the preferences folder wins over the one in application support. The choice
// is made anew on each call: once a damaged file has been moved out of the preferences folder, the
// next Save goes to application support. Asking for the path also creates the application's folder
// there if it is absent, even when only loading.
FolderItem Preferences::GetPreferencesFile()
{
    const FolderItem configured = Folders::Preferences().Child(FileName());
    if (configured.Exists())
        return configured;
    const FolderItem folder = Folders::ApplicationSupport().Child(kApplicationFolder);
    if (!folder.Exists())
        folder.CreateAsFolder();
    return folder.Child(FileName());
}

void Preferences::TestSetup()
{
    QMutexLocker lock(&mMutex);
    // Called for its side effect: the dictionary exists afterwards, so Save writes a file even if
    // no setting was touched. Settings already present are kept.
    dictionary();
}

// Takes no lock itself. The reference is good only while the caller holds mMutex, since a load may
// replace the dictionary.
TransportableDictionary &Preferences::dictionary()
{
    if (!MyDict)
        MyDict = std::make_shared<TransportableDictionary>();
    return *MyDict;
}

template <class Item, typename T>
T Preferences::typedValue(const QString &key, const T &defaultValue)
{
    QMutexLocker lock(&mMutex);
    const TransportableItemRef stored = dictionary().Value(key);
    // The type code must match exactly: a value stored under another type is not converted, and
    // the caller gets the default as if the key were absent. The default is not stored either.
    if (stored && stored->Type() == Item::kTypeCode)
        return static_cast<const Item &>(*stored).Value;
    return defaultValue;
}

template <class Item, typename T>
void Preferences::setTypedValue(const QString &key, const T &value)
{
    QMutexLocker lock(&mMutex);
    // A new item is made each time instead of changing the stored one, so an item handed out
    // earlier by ObjectValue keeps its value.
    dictionary().SetValue(key, std::make_shared<Item>(value));
}

QString Preferences::StringValue(const QString &key, const QString &defaultValue)
{
    // Naming the item class fixes which type code is accepted; T is deduced from the default.
    return typedValue<TransportableString>(key, defaultValue);
}

int Preferences::IntegerValue(const QString &key, int defaultValue)
{
    return typedValue<TransportableInteger>(key, defaultValue);
}

double Preferences::DoubleValue(const QString &key, double defaultValue)
{
    return typedValue<TransportableDouble>(key, defaultValue);
}

bool Preferences::BooleanValue(const QString &key, bool defaultValue)
{
    return typedValue<TransportableBoolean>(key, defaultValue);
}

QByteArray Preferences::BinaryValue(const QString &key, const QByteArray &defaultValue)
{
    return typedValue<TransportableBinary>(key, defaultValue);
}

// The type is not checked, so the caller must look at Type() before casting. The lock covers the
// lookup only, not what the caller then does with the item.
TransportableItemRef Preferences::ObjectValue(const QString &key)
{
    QMutexLocker lock(&mMutex);
    return dictionary().Value(key);
}

void Preferences::SetStringValue(const QString &key, const QString &value)
{
    setTypedValue<TransportableString>(key, value);
}

void Preferences::SetIntegerValue(const QString &key, int value)
{
    setTypedValue<TransportableInteger>(key, value);
}

void Preferences::SetDoubleValue(const QString &key, double value)
{
    setTypedValue<TransportableDouble>(key, value);
}

void Preferences::SetBooleanValue(const QString &key, bool value)
{
    setTypedValue<TransportableBoolean>(key, value);
}

void Preferences::SetBinaryValue(const QString &key, const QByteArray &value)
{
    setTypedValue<TransportableBinary>(key, value);
}

// Takes an item of whatever type; a typed getter for the same key answers its default unless the
// type codes agree.
void Preferences::SetObjectValue(const QString &key, const TransportableItemRef &item)
{
    QMutexLocker lock(&mMutex);
    dictionary().SetValue(key, item);
}
