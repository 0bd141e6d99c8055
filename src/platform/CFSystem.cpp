#include "platform/CFSystem.h"

#include "platform/FileManager.h"
#include "platform/RuntimeException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRecursiveMutex>
#include <QUrl>

#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

namespace CFSystem {

namespace {

enum : CFTypeID {
    kNullTypeID = 1,
    kStringTypeID = 7,
    kDictionaryTypeID = 18,
    kArrayTypeID = 19,
    kDataTypeID = 20,
    kBooleanTypeID = 21,
    kNumberTypeID = 22,
    kURLTypeID = 29,
    kBundleTypeID = 31,
    kDateTypeID = 42,
};

const QString kMainBundleIdentifier = QStringLiteral("com.velkweb.sitemarq");
const QString kInfoFileName = QStringLiteral("Info.json");

struct Object {
    explicit Object(CFTypeID type) : typeID(type) {}
    virtual ~Object() = default;
    virtual bool equals(const Object &other) const { return this == &other; }
    virtual CFHashCode hash() const { return CFHashCode(quintptr(this)); }
    virtual QString description() const = 0;

    CFTypeID typeID;
    CFIndex retainCount = 1;
    bool keptBySystem = false;
};

struct StringObject final : Object {
    StringObject(const QString &t, bool m) : Object(kStringTypeID), text(t), isMutable(m) {}
    bool equals(const Object &other) const override { return static_cast<const StringObject &>(other).text == text; }
    CFHashCode hash() const override { return CFHashCode(qHash(text)); }
    QString description() const override { return text; }
    QString text;
    bool isMutable;
};

struct NumberObject final : Object {
    NumberObject(double v, CFNumberType t) : Object(kNumberTypeID), value(v), type(t) {}
    bool equals(const Object &other) const override { return static_cast<const NumberObject &>(other).value == value; }
    CFHashCode hash() const override { return CFHashCode(qHash(value)); }
    QString description() const override { return QString::number(value); }
    double value;
    CFNumberType type;
};

struct DataObject final : Object {
    explicit DataObject(const QByteArray &b) : Object(kDataTypeID), bytes(b) {}
    bool equals(const Object &other) const override { return static_cast<const DataObject &>(other).bytes == bytes; }
    CFHashCode hash() const override { return CFHashCode(qHash(bytes)); }
    QString description() const override { return QString::fromLatin1(bytes.toHex()); }
    QByteArray bytes;
};

struct BooleanObject final : Object {
    explicit BooleanObject(bool v) : Object(kBooleanTypeID), value(v) {}
    QString description() const override { return value ? QStringLiteral("true") : QStringLiteral("false"); }
    bool value;
};

struct DateObject final : Object {
    explicit DateObject(double t) : Object(kDateTypeID), absoluteTime(t) {}
    bool equals(const Object &other) const override
    {
        return static_cast<const DateObject &>(other).absoluteTime == absoluteTime;
    }
    QString description() const override { return QString::number(absoluteTime); }
    double absoluteTime;
};

struct NullObject final : Object {
    NullObject() : Object(kNullTypeID) {}
    QString description() const override { return QStringLiteral("<null>"); }
};

// A collection's values with the callbacks it was made with.
struct ValueStore {
    CFArrayCallBacks callBacks;

    CFTypeRef take(CFTypeRef value) const { return callBacks.retain ? callBacks.retain(0, value) : value; }
    void drop(CFTypeRef value) const
    {
        if (callBacks.release)
            callBacks.release(0, value);
    }
    bool same(CFTypeRef a, CFTypeRef b) const { return a == b || (callBacks.equal && callBacks.equal(a, b)); }
    // For a collection going away: a value someone else released once too often is reported,
    // not thrown out of a destructor.
    void dropAll(const std::vector<CFTypeRef> &values) const noexcept;
};

struct ArrayObject final : Object {
    ArrayObject(const CFArrayCallBacks *cb, bool m, CFIndex cap)
        : Object(kArrayTypeID), store{cb ? *cb : CFArrayCallBacks()}, isMutable(m), capacity(cap)
    {
    }
    ~ArrayObject() override { store.dropAll(values); }
    bool equals(const Object &other) const override
    {
        const auto &o = static_cast<const ArrayObject &>(other);
        if (o.values.size() != values.size())
            return false;
        for (size_t i = 0; i < values.size(); ++i)
            if (!store.same(values[i], o.values[i]))
                return false;
        return true;
    }
    CFHashCode hash() const override { return CFHashCode(values.size()); }
    QString description() const override { return QStringLiteral("<array of %1>").arg(values.size()); }
    ValueStore store;
    std::vector<CFTypeRef> values;
    bool isMutable;
    CFIndex capacity; // 0: no limit
};

struct DictionaryObject final : Object {
    DictionaryObject(const CFDictionaryKeyCallBacks *kcb, const CFDictionaryValueCallBacks *vcb, bool m)
        : Object(kDictionaryTypeID), isMutable(m)
    {
        if (kcb) {
            keyStore.callBacks = {0, kcb->retain, kcb->release, kcb->copyDescription, kcb->equal};
            keyHash = kcb->hash;
        }
        if (vcb)
            valueStore.callBacks = *vcb;
    }
    ~DictionaryObject() override
    {
        std::vector<CFTypeRef> keys, values;
        for (const auto &[k, v] : pairs) {
            keys.push_back(k);
            values.push_back(v);
        }
        keyStore.dropAll(keys);
        valueStore.dropAll(values);
    }
    int indexOf(CFTypeRef key) const
    {
        for (size_t i = 0; i < pairs.size(); ++i)
            if (keyStore.same(pairs[i].first, key))
                return int(i);
        return -1;
    }
    QString description() const override { return QStringLiteral("<dictionary of %1>").arg(pairs.size()); }
    ValueStore keyStore{};
    ValueStore valueStore{};
    CFHashCallBack keyHash = nullptr;
    std::vector<std::pair<CFTypeRef, CFTypeRef>> pairs;
    bool isMutable;
};

struct URLObject final : Object {
    URLObject(const QString &p, bool dir) : Object(kURLTypeID), path(p), isDirectory(dir) {}
    ~URLObject() override;
    bool equals(const Object &other) const override { return static_cast<const URLObject &>(other).path == path; }
    CFHashCode hash() const override { return CFHashCode(qHash(path)); }
    QString description() const override
    {
        QString text = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
        if (isDirectory && !text.endsWith(QChar('/')))
            text += QChar('/');
        return text;
    }
    QString path;
    bool isDirectory;
    CFTypeRef string = 0; // made on first request, kept with the URL
};

struct BundleObject final : Object {
    BundleObject(const QString &r, const QString &id) : Object(kBundleTypeID), root(r), identifier(id) {}
    bool equals(const Object &other) const override { return static_cast<const BundleObject &>(other).root == root; }
    QString description() const override { return root; }
    QString root;
    QString identifier;
};

// The object table: references are handed out in rising order and never reused, so a released
// reference stays recognisably dead.
struct Table {
    std::unordered_map<CFTypeRef, std::unique_ptr<Object>> objects;
    CFTypeRef nextReference = 0x10;
    int systemKept = 0;
    CFTypeRef mainBundle = 0;
    QString mainBundleFolder; // empty: the one beside the running program
    CFTypeRef booleanTrue = 0;
    CFTypeRef booleanFalse = 0;
    CFTypeRef null = 0;
};

// One lock for the table: each call holds it, and calls made from inside a call (callbacks,
// objects releasing what they hold) take it again on the same thread.
QRecursiveMutex &tableMutex()
{
    static QRecursiveMutex mutex;
    return mutex;
}

struct TableLock {
    QMutexLocker<QRecursiveMutex> locker{&tableMutex()};
};

Table &table()
{
    static Table instance;
    return instance;
}

[[noreturn]] void refuse(const char *function, const QString &what)
{
    throw InvalidArgumentException(QString::fromLatin1(function) + QStringLiteral(": ") + what);
}

Object &lookUp(CFTypeRef ref, const char *function)
{
    if (ref == 0)
        throw NilObjectException(QString::fromLatin1(function) + QStringLiteral(": null reference"));
    auto it = table().objects.find(ref);
    if (it == table().objects.end())
        refuse(function, QStringLiteral("0x%1 is no live object").arg(ref, 0, 16));
    return *it->second;
}

template <class T> T &lookUpAs(CFTypeRef ref, CFTypeID type, const char *function)
{
    Object &object = lookUp(ref, function);
    if (object.typeID != type)
        throw TypeMismatchException(
            QString::fromLatin1(function)
            + QStringLiteral(": 0x%1 is of type %2, not %3").arg(ref, 0, 16).arg(object.typeID).arg(type));
    return static_cast<T &>(object);
}

template <class T> T &mutableAs(CFTypeRef ref, CFTypeID type, const char *function)
{
    T &object = lookUpAs<T>(ref, type, function);
    if (!object.isMutable)
        throw UnsupportedOperationException(QString::fromLatin1(function)
                                            + QStringLiteral(": the object is immutable"));
    return object;
}

CFTypeRef store(std::unique_ptr<Object> object, bool keptBySystem = false)
{
    Table &t = table();
    if (t.nextReference == std::numeric_limits<CFTypeRef>::max())
        throw RuntimeException(QStringLiteral("Core Foundation: out of references"));
    const CFTypeRef ref = t.nextReference++;
    object->keptBySystem = keptBySystem;
    if (keptBySystem)
        ++t.systemKept;
    t.objects.emplace(ref, std::move(object));
    return ref;
}

void checkRange(CFIndex location, CFIndex length, CFIndex size, const char *function)
{
    if (location < 0 || length < 0 || qint64(location) + length > size)
        throw OutOfBoundsException(QString::fromLatin1(function)
                                   + QStringLiteral(": range %1,%2 outside 0..%3").arg(location).arg(length).arg(size));
}

void checkIndex(CFIndex index, CFIndex size, const char *function)
{
    if (index < 0 || index >= size)
        throw OutOfBoundsException(QString::fromLatin1(function)
                                   + QStringLiteral(": index %1 outside 0..%2").arg(index).arg(size - 1));
}

// Reads count references from a block, refusing a count the block does not hold.
std::vector<CFTypeRef> readBlock(const QByteArray *block, CFIndex count, const char *function)
{
    if (count < 0)
        refuse(function, QStringLiteral("negative count"));
    if (count == 0)
        return {};
    if (!block)
        throw NilObjectException(QString::fromLatin1(function) + QStringLiteral(": null block"));
    if (qint64(count) * 4 > block->size())
        throw OutOfBoundsException(
            QString::fromLatin1(function)
            + QStringLiteral(": %1 references do not fit a block of %2 bytes").arg(count).arg(block->size()));
    std::vector<CFTypeRef> refs(static_cast<size_t>(count));
    std::memcpy(refs.data(), block->constData(), size_t(count) * 4);
    return refs;
}

QString &mutableText(CFTypeRef ref, const char *function)
{
    return mutableAs<StringObject>(ref, kStringTypeID, function).text;
}

const QString &text(CFTypeRef ref, const char *function)
{
    return lookUpAs<StringObject>(ref, kStringTypeID, function).text;
}

CFTypeRef newString(const QString &s, bool isMutable = false)
{
    return store(std::make_unique<StringObject>(s, isMutable));
}

CFTypeRef newURL(const QString &absolutePath, bool isDirectory)
{
    return store(std::make_unique<URLObject>(QDir::cleanPath(absolutePath), isDirectory));
}

CFTypeRef urlOfExisting(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() ? newURL(info.absoluteFilePath(), info.isDir()) : 0;
}

// A name that stays inside its folder: no separators leading out, no "." or "..".
bool isPlainPart(const QString &part)
{
    return part != QStringLiteral(".") && part != QStringLiteral("..") && !part.contains(QChar('/'));
}

// The entry of that name in the folder: the exact spelling first, else one differing only in
// letter case.
QString findEntry(const QString &folder, const QString &name)
{
    if (name.isEmpty() || !isPlainPart(name))
        return {};
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

// The folder a subfolder name leads to inside the resources, or empty when it leads nowhere.
QString subFolder(const QString &resources, CFTypeRef subDirName, const char *function)
{
    if (subDirName == 0)
        return resources;
    QString folder = resources;
    const QStringList parts = text(subDirName, function).split(QChar('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        folder = findEntry(folder, part);
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            return {};
    }
    return folder;
}

QString resourcesFolder(const BundleObject &bundle) { return findEntry(bundle.root, QStringLiteral("Resources")); }

QString readIdentifier(const QString &root)
{
    QFile info(QDir(root).filePath(kInfoFileName));
    if (!info.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(info.readAll()).object().value(QStringLiteral("CFBundleIdentifier")).toString();
}

QString fileSystemPath(const QString &path, CFIndex pathStyle)
{
    switch (pathStyle) {
    case kCFURLPOSIXPathStyle:
        return path;
    case kCFURLWindowsPathStyle:
        return QDir::fromNativeSeparators(QString(path).replace(QChar('\\'), QChar('/')));
    case kCFURLHFSPathStyle: {
        // "Volume:folder:file": the volume is the root of the one file system here.
        QStringList parts = path.split(QChar(':'));
        if (parts.size() > 1)
            parts.removeFirst();
        return QStringLiteral("/") + parts.join(QChar('/'));
    }
    default:
        return {};
    }
}

} // namespace

void ValueStore::dropAll(const std::vector<CFTypeRef> &values) const noexcept
{
    for (CFTypeRef v : values) {
        try {
            drop(v);
        } catch (const RuntimeException &e) {
            qWarning("Core Foundation: a collection could not give back a value: %s", e.what());
        }
    }
}

URLObject::~URLObject()
{
    if (!string)
        return;
    try {
        CFRelease(string);
    } catch (const RuntimeException &e) {
        qWarning("Core Foundation: a URL could not give back its string: %s", e.what());
    }
}

CFIndex ToCFIndex(qint64 value, const char *place)
{
    if (value < std::numeric_limits<CFIndex>::min() || value > std::numeric_limits<CFIndex>::max())
        throw OutOfBoundsException(QString::fromLatin1(place)
                                   + QStringLiteral(": %1 does not fit a CFIndex").arg(value));
    return CFIndex(value);
}

// Objects

CFTypeRef CFRetain(CFTypeRef object)
{
    const TableLock lock;
    Object &o = lookUp(object, "CFRetain");
    if (o.retainCount == std::numeric_limits<CFIndex>::max())
        refuse("CFRetain", QStringLiteral("retain count overflow"));
    ++o.retainCount;
    return object;
}

void CFRelease(CFTypeRef object)
{
    const TableLock lock;
    Object &o = lookUp(object, "CFRelease");
    // The system's own count on the objects it keeps is never given back.
    if (o.keptBySystem && o.retainCount == 1)
        refuse("CFRelease",
               QStringLiteral("0x%1 is kept by the system and was released once too often").arg(object, 0, 16));
    if (--o.retainCount > 0)
        return;
    // Take the object out first: its own destruction may release what it holds.
    auto node = table().objects.extract(object);
    node.mapped().reset();
}

CFIndex CFGetRetainCount(CFTypeRef object)
{
    const TableLock lock;
    return lookUp(object, "CFGetRetainCount").retainCount;
}

CFTypeID CFGetTypeID(CFTypeRef object)
{
    const TableLock lock;
    return lookUp(object, "CFGetTypeID").typeID;
}

bool CFEqual(CFTypeRef object1, CFTypeRef object2)
{
    const TableLock lock;
    const Object &a = lookUp(object1, "CFEqual");
    const Object &b = lookUp(object2, "CFEqual");
    return object1 == object2 || (a.typeID == b.typeID && a.equals(b));
}

CFHashCode CFHash(CFTypeRef object)
{
    const TableLock lock;
    return lookUp(object, "CFHash").hash();
}

CFTypeRef CFCopyDescription(CFTypeRef object)
{
    const TableLock lock;
    return newString(lookUp(object, "CFCopyDescription").description());
}

int LiveObjectCount()
{
    const TableLock lock;
    return int(table().objects.size()) - table().systemKept;
}

bool IsLive(CFTypeRef object)
{
    const TableLock lock;
    return object != 0 && table().objects.count(object) > 0;
}

CFTypeID CFStringGetTypeID() { return kStringTypeID; }
CFTypeID CFDataGetTypeID() { return kDataTypeID; }
CFTypeID CFBooleanGetTypeID() { return kBooleanTypeID; }
CFTypeID CFURLGetTypeID() { return kURLTypeID; }
CFTypeID CFBundleGetTypeID() { return kBundleTypeID; }
CFTypeID CFNumberGetTypeID() { return kNumberTypeID; }
CFTypeID CFDateGetTypeID() { return kDateTypeID; }
CFTypeID CFArrayGetTypeID() { return kArrayTypeID; }
CFTypeID CFDictionaryGetTypeID() { return kDictionaryTypeID; }
CFTypeID CFNullGetTypeID() { return kNullTypeID; }

CFTypeRef kCFNull()
{
    const TableLock lock;
    if (!table().null)
        table().null = store(std::make_unique<NullObject>(), true);
    return table().null;
}

// Strings

CFTypeRef CFStringCreateWithCharacters(CFAllocatorRef, const QByteArray &chars, CFIndex numChars)
{
    const TableLock lock;
    if (numChars < 0 || qint64(numChars) * 2 > chars.size())
        throw OutOfBoundsException(QStringLiteral("CFStringCreateWithCharacters: %1 characters do not fit %2 bytes")
                                       .arg(numChars)
                                       .arg(chars.size()));
    return newString(QString(reinterpret_cast<const QChar *>(chars.constData()), numChars));
}

CFTypeRef CFStringCreateCopy(CFAllocatorRef, CFTypeRef string)
{
    const TableLock lock;
    return newString(text(string, "CFStringCreateCopy"));
}

CFTypeRef CFStringCreateWithSubstring(CFAllocatorRef, CFTypeRef string, CFRange range)
{
    const TableLock lock;
    const QString &s = text(string, "CFStringCreateWithSubstring");
    checkRange(range.location, range.length, ToCFIndex(s.size(), __func__), "CFStringCreateWithSubstring");
    return newString(s.mid(range.location, range.length));
}

CFTypeRef CFStringCreateMutable(CFAllocatorRef, CFIndex)
{
    const TableLock lock;
    return newString(QString(), true);
}

CFTypeRef CFStringCreateMutableCopy(CFAllocatorRef, CFIndex, CFTypeRef string)
{
    const TableLock lock;
    return newString(text(string, "CFStringCreateMutableCopy"), true);
}

CFIndex CFStringGetLength(CFTypeRef string)
{
    const TableLock lock;
    return ToCFIndex(text(string, "CFStringGetLength").size(), __func__);
}

bool CFStringGetCString(CFTypeRef string, QByteArray &buffer, CFIndex bufferSize, CFStringEncoding encoding)
{
    const TableLock lock;
    const QString &s = text(string, "CFStringGetCString");
    if (bufferSize < 0 || bufferSize > buffer.size())
        throw OutOfBoundsException(QStringLiteral("CFStringGetCString: buffer size %1 exceeds the block of %2 bytes")
                                       .arg(bufferSize)
                                       .arg(buffer.size()));
    QByteArray bytes;
    int terminator = 1;
    switch (encoding) {
    case kCFStringEncodingUnicode:
        bytes = QByteArray(reinterpret_cast<const char *>(s.utf16()), s.size() * 2);
        terminator = 2;
        break;
    case kCFStringEncodingUTF8:
        bytes = s.toUtf8();
        break;
    case kCFStringEncodingASCII:
        for (QChar c : s)
            if (c.unicode() > 0x7F)
                return false;
        bytes = s.toLatin1();
        break;
    default:
        return false;
    }
    if (bytes.size() + terminator > bufferSize)
        return false;
    std::memcpy(buffer.data(), bytes.constData(), size_t(bytes.size()));
    std::memset(buffer.data() + bytes.size(), 0, size_t(terminator));
    return true;
}

CFComparisonResult CFStringCompare(CFTypeRef string1, CFTypeRef string2, CFOptionFlags options)
{
    const TableLock lock;
    const QString &a = text(string1, "CFStringCompare");
    const QString &b = text(string2, "CFStringCompare");
    const int c = a.compare(b, (options & kCFCompareCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return c < 0 ? kCFCompareLessThan : (c > 0 ? kCFCompareGreaterThan : kCFCompareEqualTo);
}

void CFStringAppend(CFTypeRef mutableString, CFTypeRef appended)
{
    const TableLock lock;
    const QString tail = text(appended, "CFStringAppend");
    mutableText(mutableString, "CFStringAppend") += tail;
}

void CFStringCapitalize(CFTypeRef mutableString, CFTypeRef)
{
    const TableLock lock;
    QString &s = mutableText(mutableString, "CFStringCapitalize");
    bool wordStart = true;
    for (QChar &c : s) {
        if (c.isLetterOrNumber()) {
            c = wordStart ? c.toUpper() : c.toLower();
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
}

void CFStringDelete(CFTypeRef mutableString, CFRange range)
{
    const TableLock lock;
    QString &s = mutableText(mutableString, "CFStringDelete");
    checkRange(range.location, range.length, ToCFIndex(s.size(), __func__), "CFStringDelete");
    s.remove(range.location, range.length);
}

void CFStringInsert(CFTypeRef mutableString, CFIndex index, CFTypeRef inserted)
{
    const TableLock lock;
    const QString piece = text(inserted, "CFStringInsert");
    QString &s = mutableText(mutableString, "CFStringInsert");
    checkRange(index, 0, ToCFIndex(s.size(), __func__), "CFStringInsert");
    s.insert(index, piece);
}

void CFStringLowercase(CFTypeRef mutableString, CFTypeRef)
{
    const TableLock lock;
    QString &s = mutableText(mutableString, "CFStringLowercase");
    s = s.toLower();
}

void CFStringUppercase(CFTypeRef mutableString, CFTypeRef)
{
    const TableLock lock;
    QString &s = mutableText(mutableString, "CFStringUppercase");
    s = s.toUpper();
}

void CFStringPad(CFTypeRef mutableString, CFTypeRef padString, CFIndex length, CFIndex indexIntoPad)
{
    const TableLock lock;
    QString &s = mutableText(mutableString, "CFStringPad");
    if (length < 0)
        refuse("CFStringPad", QStringLiteral("negative length"));
    if (length <= s.size()) {
        s.truncate(length);
        return;
    }
    const QString pad = text(padString, "CFStringPad");
    checkIndex(indexIntoPad, ToCFIndex(pad.size(), __func__), "CFStringPad");
    QString padded = s;
    for (CFIndex i = indexIntoPad; padded.size() < length; i = (i + 1) % ToCFIndex(pad.size(), __func__))
        padded += pad.at(i);
    s = padded;
}

void CFStringTrim(CFTypeRef mutableString, CFTypeRef trimString)
{
    const TableLock lock;
    const QString cut = text(trimString, "CFStringTrim");
    QString &s = mutableText(mutableString, "CFStringTrim");
    if (cut.isEmpty())
        return;
    while (s.startsWith(cut))
        s.remove(0, cut.size());
    while (s.endsWith(cut))
        s.chop(cut.size());
}

void CFStringTrimWhitespace(CFTypeRef mutableString)
{
    const TableLock lock;
    QString &s = mutableText(mutableString, "CFStringTrimWhitespace");
    s = s.trimmed();
}

QString StringText(CFTypeRef string)
{
    const TableLock lock;
    return text(string, "StringText");
}

// Arrays

CFTypeRef CFArrayCreate(CFAllocatorRef, const QByteArray *values, CFIndex numValues, const CFArrayCallBacks *callBacks)
{
    const TableLock lock;
    const std::vector<CFTypeRef> refs = readBlock(values, numValues, "CFArrayCreate");
    auto array = std::make_unique<ArrayObject>(callBacks, false, 0);
    for (CFTypeRef v : refs)
        array->values.push_back(array->store.take(v));
    return store(std::move(array));
}

CFTypeRef CFArrayCreateMutable(CFAllocatorRef, CFIndex capacity, const CFArrayCallBacks *callBacks)
{
    const TableLock lock;
    if (capacity < 0)
        refuse("CFArrayCreateMutable", QStringLiteral("negative capacity"));
    return store(std::make_unique<ArrayObject>(callBacks, true, capacity));
}

CFTypeRef CFArrayCreateMutableCopy(CFAllocatorRef, CFIndex capacity, CFTypeRef array)
{
    const TableLock lock;
    const ArrayObject &source = lookUpAs<ArrayObject>(array, kArrayTypeID, "CFArrayCreateMutableCopy");
    if (capacity < 0 || (capacity > 0 && capacity < ToCFIndex(source.values.size(), __func__)))
        refuse("CFArrayCreateMutableCopy", QStringLiteral("capacity %1 too small").arg(capacity));
    auto copy = std::make_unique<ArrayObject>(&source.store.callBacks, true, capacity);
    for (CFTypeRef v : source.values)
        copy->values.push_back(copy->store.take(v));
    return store(std::move(copy));
}

CFIndex CFArrayGetCount(CFTypeRef array)
{
    const TableLock lock;
    return ToCFIndex(lookUpAs<ArrayObject>(array, kArrayTypeID, "CFArrayGetCount").values.size(), __func__);
}

CFTypeRef CFArrayGetValueAtIndex(CFTypeRef array, CFIndex index)
{
    const TableLock lock;
    const ArrayObject &a = lookUpAs<ArrayObject>(array, kArrayTypeID, "CFArrayGetValueAtIndex");
    checkIndex(index, ToCFIndex(a.values.size(), __func__), "CFArrayGetValueAtIndex");
    return a.values[size_t(index)];
}

void CFArrayGetValues(CFTypeRef array, CFRange range, QByteArray &values)
{
    const TableLock lock;
    const ArrayObject &a = lookUpAs<ArrayObject>(array, kArrayTypeID, "CFArrayGetValues");
    checkRange(range.location, range.length, ToCFIndex(a.values.size(), __func__), "CFArrayGetValues");
    if (qint64(range.length) * 4 > values.size())
        throw OutOfBoundsException(QStringLiteral("CFArrayGetValues: %1 references do not fit a block of %2 bytes")
                                       .arg(range.length)
                                       .arg(values.size()));
    if (range.length > 0)
        std::memcpy(values.data(), a.values.data() + range.location, size_t(range.length) * 4);
}

namespace {
ArrayObject &editableArray(CFTypeRef array, const char *function, CFIndex growth)
{
    ArrayObject &a = mutableAs<ArrayObject>(array, kArrayTypeID, function);
    if (growth > 0 && a.capacity > 0 && ToCFIndex(a.values.size(), __func__) + growth > a.capacity)
        refuse(function, QStringLiteral("the array is full"));
    return a;
}
} // namespace

void CFArrayAppendValue(CFTypeRef array, CFTypeRef value)
{
    const TableLock lock;
    ArrayObject &a = editableArray(array, "CFArrayAppendValue", 1);
    a.values.push_back(a.store.take(value));
}

void CFArrayInsertValueAtIndex(CFTypeRef array, CFIndex index, CFTypeRef value)
{
    const TableLock lock;
    ArrayObject &a = editableArray(array, "CFArrayInsertValueAtIndex", 1);
    checkRange(index, 0, ToCFIndex(a.values.size(), __func__), "CFArrayInsertValueAtIndex");
    const CFTypeRef kept = a.store.take(value);
    a.values.insert(a.values.begin() + index, kept);
}

void CFArraySetValueAtIndex(CFTypeRef array, CFIndex index, CFTypeRef value)
{
    const TableLock lock;
    ArrayObject &a = editableArray(array, "CFArraySetValueAtIndex", 0);
    checkIndex(index, ToCFIndex(a.values.size(), __func__), "CFArraySetValueAtIndex");
    const CFTypeRef kept = a.store.take(value);
    const CFTypeRef old = std::exchange(a.values[size_t(index)], kept);
    a.store.drop(old);
}

void CFArrayRemoveValueAtIndex(CFTypeRef array, CFIndex index)
{
    const TableLock lock;
    ArrayObject &a = editableArray(array, "CFArrayRemoveValueAtIndex", 0);
    checkIndex(index, ToCFIndex(a.values.size(), __func__), "CFArrayRemoveValueAtIndex");
    const CFTypeRef old = a.values[size_t(index)];
    a.values.erase(a.values.begin() + index);
    a.store.drop(old);
}

void CFArrayRemoveAllValues(CFTypeRef array)
{
    const TableLock lock;
    ArrayObject &a = editableArray(array, "CFArrayRemoveAllValues", 0);
    const std::vector<CFTypeRef> old = std::exchange(a.values, {});
    const ValueStore valueStore = a.store;
    for (CFTypeRef v : old)
        valueStore.drop(v);
}

void CFArrayExchangeValuesAtIndices(CFTypeRef array, CFIndex index1, CFIndex index2)
{
    const TableLock lock;
    ArrayObject &a = editableArray(array, "CFArrayExchangeValuesAtIndices", 0);
    checkIndex(index1, ToCFIndex(a.values.size(), __func__), "CFArrayExchangeValuesAtIndices");
    checkIndex(index2, ToCFIndex(a.values.size(), __func__), "CFArrayExchangeValuesAtIndices");
    std::swap(a.values[size_t(index1)], a.values[size_t(index2)]);
}

// Dictionaries

CFTypeRef CFDictionaryCreate(CFAllocatorRef, const QByteArray *keys, const QByteArray *values, CFIndex numValues,
                             const CFDictionaryKeyCallBacks *keyCallBacks,
                             const CFDictionaryValueCallBacks *valueCallBacks)
{
    const TableLock lock;
    const std::vector<CFTypeRef> keyRefs = readBlock(keys, numValues, "CFDictionaryCreate");
    const std::vector<CFTypeRef> valueRefs = readBlock(values, numValues, "CFDictionaryCreate");
    const CFTypeRef dictionary = store(std::make_unique<DictionaryObject>(keyCallBacks, valueCallBacks, true));
    try {
        for (size_t i = 0; i < keyRefs.size(); ++i)
            CFDictionarySetValue(dictionary, keyRefs[i], valueRefs[i]);
    } catch (...) {
        CFRelease(dictionary);
        throw;
    }
    lookUpAs<DictionaryObject>(dictionary, kDictionaryTypeID, "CFDictionaryCreate").isMutable = false;
    return dictionary;
}

CFTypeRef CFDictionaryCreateMutable(CFAllocatorRef, CFIndex capacity, const CFDictionaryKeyCallBacks *keyCallBacks,
                                    const CFDictionaryValueCallBacks *valueCallBacks)
{
    const TableLock lock;
    if (capacity < 0)
        refuse("CFDictionaryCreateMutable", QStringLiteral("negative capacity"));
    return store(std::make_unique<DictionaryObject>(keyCallBacks, valueCallBacks, true));
}

CFIndex CFDictionaryGetCount(CFTypeRef dictionary)
{
    const TableLock lock;
    return ToCFIndex(lookUpAs<DictionaryObject>(dictionary, kDictionaryTypeID, "CFDictionaryGetCount").pairs.size(),
                     __func__);
}

CFTypeRef CFDictionaryGetValue(CFTypeRef dictionary, CFTypeRef key)
{
    const TableLock lock;
    const DictionaryObject &d = lookUpAs<DictionaryObject>(dictionary, kDictionaryTypeID, "CFDictionaryGetValue");
    const int i = d.indexOf(key);
    return i < 0 ? 0 : d.pairs[size_t(i)].second;
}

void CFDictionarySetValue(CFTypeRef dictionary, CFTypeRef key, CFTypeRef value)
{
    const TableLock lock;
    DictionaryObject &d = mutableAs<DictionaryObject>(dictionary, kDictionaryTypeID, "CFDictionarySetValue");
    const int i = d.indexOf(key);
    const CFTypeRef keptValue = d.valueStore.take(value);
    if (i >= 0) {
        const CFTypeRef old = std::exchange(d.pairs[size_t(i)].second, keptValue);
        d.valueStore.drop(old);
        return;
    }
    try {
        d.pairs.emplace_back(d.keyStore.take(key), keptValue);
    } catch (...) {
        d.valueStore.drop(keptValue);
        throw;
    }
}

void CFDictionaryApplyFunction(CFTypeRef dictionary, CFDictionaryApplierFunction applier, qintptr context)
{
    const TableLock lock;
    const DictionaryObject &d = lookUpAs<DictionaryObject>(dictionary, kDictionaryTypeID, "CFDictionaryApplyFunction");
    if (!applier)
        throw NilObjectException(QStringLiteral("CFDictionaryApplyFunction: null applier"));
    // The walk holds the dictionary, so an applier that lets it go cannot pull it away mid-walk;
    // an exception from the applier ends the walk and reaches the caller.
    CFRetain(dictionary);
    const auto pairs = d.pairs;
    struct Hold {
        CFTypeRef ref;
        ~Hold() { CFRelease(ref); }
    } hold{dictionary};
    for (const auto &[key, value] : pairs)
        applier(key, value, context);
}

// Numbers, data, booleans, dates

CFTypeRef CFNumberCreate(CFAllocatorRef, CFNumberType type, double value)
{
    const TableLock lock;
    return store(std::make_unique<NumberObject>(value, type));
}

double NumberValue(CFTypeRef number)
{
    const TableLock lock;
    return lookUpAs<NumberObject>(number, kNumberTypeID, "NumberValue").value;
}

CFTypeRef CFDataCreate(CFAllocatorRef, const QByteArray &bytes)
{
    const TableLock lock;
    return store(std::make_unique<DataObject>(bytes));
}

CFTypeRef kCFBooleanTrue()
{
    const TableLock lock;
    if (!table().booleanTrue)
        table().booleanTrue = store(std::make_unique<BooleanObject>(true), true);
    return table().booleanTrue;
}

CFTypeRef kCFBooleanFalse()
{
    const TableLock lock;
    if (!table().booleanFalse)
        table().booleanFalse = store(std::make_unique<BooleanObject>(false), true);
    return table().booleanFalse;
}

CFTypeRef CFDateCreate(CFAllocatorRef, double absoluteTime)
{
    const TableLock lock;
    return store(std::make_unique<DateObject>(absoluteTime));
}

// URLs

CFTypeRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFTypeRef filePath, CFIndex pathStyle, bool isDirectory)
{
    const TableLock lock;
    const QString path = fileSystemPath(text(filePath, "CFURLCreateWithFileSystemPath"), pathStyle);
    if (path.isEmpty())
        return 0;
    return newURL(QDir::current().absoluteFilePath(path), isDirectory);
}

CFTypeRef CFURLCreateFromFSRef(CFAllocatorRef, const FSRefRecord *fsRef)
{
    const TableLock lock;
    if (!fsRef)
        throw NilObjectException(QStringLiteral("CFURLCreateFromFSRef: null record"));
    if (FileManager::CheckRecord(*fsRef) != FileManager::noErr)
        return 0;
    return newURL(fsRef->path, QFileInfo(fsRef->path).isDir());
}

bool CFURLGetFSRef(CFTypeRef url, FSRefRecord *fsRef)
{
    const TableLock lock;
    const URLObject &u = lookUpAs<URLObject>(url, kURLTypeID, "CFURLGetFSRef");
    if (!fsRef)
        throw NilObjectException(QStringLiteral("CFURLGetFSRef: null record"));
    FSRefRecord record;
    if (FileManager::MakeRecord(u.path, record) != FileManager::noErr)
        return false;
    *fsRef = record;
    return true;
}

CFTypeRef CFURLGetString(CFTypeRef url)
{
    const TableLock lock;
    URLObject &u = lookUpAs<URLObject>(url, kURLTypeID, "CFURLGetString");
    if (!u.string)
        u.string = newString(u.description());
    return u.string;
}

QString URLPath(CFTypeRef url)
{
    const TableLock lock;
    return lookUpAs<URLObject>(url, kURLTypeID, "URLPath").path;
}

// Bundles

QString MainBundleFolderFor(const QString &executablePath)
{
    const QDir binFolder = QFileInfo(executablePath).absoluteDir();
    return QDir::cleanPath(binFolder.filePath(QStringLiteral("../share/sitemarq")));
}

CFTypeRef CFBundleGetMainBundle()
{
    const TableLock lock;
    Table &t = table();
    if (t.mainBundle)
        return t.mainBundle;
    QString root = t.mainBundleFolder;
    if (root.isEmpty()) {
        const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        root = executable.isEmpty() ? QString() : MainBundleFolderFor(executable);
    }
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return 0;
    QString identifier = readIdentifier(root);
    if (identifier.isEmpty())
        identifier = kMainBundleIdentifier;
    t.mainBundle = store(std::make_unique<BundleObject>(root, identifier), true);
    return t.mainBundle;
}

void SetMainBundleFolder(const QString &root)
{
    const TableLock lock;
    Table &t = table();
    t.mainBundleFolder = root;
    if (t.mainBundle) {
        auto &bundle = static_cast<BundleObject &>(*t.objects.at(t.mainBundle));
        bundle.root = root.isEmpty()
            ? MainBundleFolderFor(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath())
            : QDir::cleanPath(root);
    }
}

CFTypeRef CFBundleCreate(CFAllocatorRef, CFTypeRef bundleURL)
{
    const TableLock lock;
    const QString root = lookUpAs<URLObject>(bundleURL, kURLTypeID, "CFBundleCreate").path;
    if (!QFileInfo(root).isDir())
        return 0;
    return store(std::make_unique<BundleObject>(root, readIdentifier(root)));
}

CFTypeRef CFBundleGetBundleWithIdentifier(CFTypeRef bundleID)
{
    const TableLock lock;
    const QString wanted = text(bundleID, "CFBundleGetBundleWithIdentifier");
    CFBundleGetMainBundle();
    for (const auto &[ref, object] : table().objects)
        if (object->typeID == kBundleTypeID && !wanted.isEmpty()
            && static_cast<const BundleObject &>(*object).identifier == wanted)
            return ref;
    return 0;
}

CFTypeRef CFBundleCopyResourcesDirectoryURL(CFTypeRef bundle)
{
    const TableLock lock;
    const QString folder =
        resourcesFolder(lookUpAs<BundleObject>(bundle, kBundleTypeID, "CFBundleCopyResourcesDirectoryURL"));
    return folder.isEmpty() ? 0 : urlOfExisting(folder);
}

CFTypeRef CFBundleCopyBuiltInPlugInsURL(CFTypeRef bundle)
{
    const TableLock lock;
    const BundleObject &b = lookUpAs<BundleObject>(bundle, kBundleTypeID, "CFBundleCopyBuiltInPlugInsURL");
    const QString folder = findEntry(b.root, QStringLiteral("PlugIns"));
    return folder.isEmpty() ? 0 : urlOfExisting(folder);
}

CFTypeRef CFBundleCopyResourceURL(CFTypeRef bundle, CFTypeRef resourceName, CFTypeRef resourceType,
                                  CFTypeRef subDirName)
{
    const TableLock lock;
    const char *const function = "CFBundleCopyResourceURL";
    const BundleObject &b = lookUpAs<BundleObject>(bundle, kBundleTypeID, function);
    const QString name = text(resourceName, function);
    const QString type = resourceType ? text(resourceType, function) : QString();
    const QString folder = subFolder(resourcesFolder(b), subDirName, function);
    if (folder.isEmpty())
        return 0;
    const QString found = findEntry(folder, type.isEmpty() ? name : name + QChar('.') + type);
    return found.isEmpty() ? 0 : urlOfExisting(found);
}

CFTypeRef CFBundleCopyResourceURLsOfType(CFTypeRef bundle, CFTypeRef resourceType, CFTypeRef subDirName)
{
    const TableLock lock;
    const char *const function = "CFBundleCopyResourceURLsOfType";
    const BundleObject &b = lookUpAs<BundleObject>(bundle, kBundleTypeID, function);
    const QString type = resourceType ? text(resourceType, function) : QString();
    const QString folder = subFolder(resourcesFolder(b), subDirName, function);
    static const CFArrayCallBacks kOwning = {0, [](CFAllocatorRef, CFTypeRef v) { return CFRetain(v); },
                                             [](CFAllocatorRef, CFTypeRef v) { CFRelease(v); }, nullptr, &CFEqual};
    const CFTypeRef result = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kOwning);
    if (folder.isEmpty())
        return result;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (!type.isEmpty() && QFileInfo(entry).suffix().compare(type, Qt::CaseInsensitive) != 0)
            continue;
        const CFTypeRef url = urlOfExisting(QDir(folder).filePath(entry));
        if (!url)
            continue;
        CFArrayAppendValue(result, url);
        CFRelease(url);
    }
    return result;
}

} // namespace CFSystem
