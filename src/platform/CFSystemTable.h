#pragma once

// The object table behind CFSystem, shared by the files that implement it; no other code
// includes this header.

#include "platform/CFSystem.h"
#include "platform/RuntimeException.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QMutex>
#include <QRecursiveMutex>
#include <QString>

#include <cmath>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace CFSystem::internal {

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

// A number keeps the canonical type it was made as: whole numbers as a 64-bit integer, the
// floating-point types as a double.
struct NumberObject final : Object {
    NumberObject(CFNumberType t, qint64 i) : Object(kNumberTypeID), type(t), isFloat(false), integer(i) {}
    NumberObject(CFNumberType t, double r) : Object(kNumberTypeID), type(t), isFloat(true), real(r) {}
    double asDouble() const { return isFloat ? real : double(integer); }
    bool equals(const Object &other) const override;
    CFHashCode hash() const override;
    QString description() const override
    {
        return isFloat ? QString::number(real, 'g', 17) : QString::number(integer);
    }
    CFNumberType type;
    bool isFloat;
    qint64 integer = 0;
    double real = 0;
};

struct DataObject final : Object {
    DataObject(const QByteArray &b, bool m, CFIndex cap) : Object(kDataTypeID), bytes(b), isMutable(m), capacity(cap)
    {
    }
    bool equals(const Object &other) const override { return static_cast<const DataObject &>(other).bytes == bytes; }
    CFHashCode hash() const override { return CFHashCode(qHash(bytes)); }
    QString description() const override { return QString::fromLatin1(bytes.toHex()); }
    QByteArray bytes;
    bool isMutable;
    CFIndex capacity; // 0: no limit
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
    CFHashCode hash() const override { return CFHashCode(qHash(absoluteTime)); }
    QString description() const override { return QString::number(absoluteTime, 'f', 3); }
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
    bool equals(const Object &other) const override;
    CFHashCode hash() const override { return CFHashCode(values.size()); }
    QString description() const override { return QStringLiteral("<array of %1>").arg(values.size()); }
    ValueStore store;
    std::vector<CFTypeRef> values;
    bool isMutable;
    CFIndex capacity; // 0: no limit
};

// Pairs in the order they were added, found through a hash of the key (the key callbacks' hash,
// or the reference itself when there is none).
struct DictionaryObject final : Object {
    DictionaryObject(const CFDictionaryKeyCallBacks *kcb, const CFDictionaryValueCallBacks *vcb, bool m);
    ~DictionaryObject() override;
    bool equals(const Object &other) const override;
    CFHashCode hash() const override { return CFHashCode(pairs.size()); }
    QString description() const override { return QStringLiteral("<dictionary of %1>").arg(pairs.size()); }

    CFHashCode hashOf(CFTypeRef key) const { return keyHash ? keyHash(key) : CFHashCode(key); }
    // The position of the key's pair, or -1.
    qsizetype indexOf(CFTypeRef key) const;
    void add(CFTypeRef key, CFTypeRef value);
    void removeAt(qsizetype i);
    void clear();

    ValueStore keyStore{};
    ValueStore valueStore{};
    CFHashCallBack keyHash = nullptr;
    std::vector<std::pair<CFTypeRef, CFTypeRef>> pairs;
    std::unordered_multimap<CFHashCode, qsizetype> index;
    bool isMutable;
};

struct URLObject final : Object {
    URLObject(const QString &p, bool dir) : Object(kURLTypeID), path(p), isDirectory(dir) {}
    ~URLObject() override;
    bool equals(const Object &other) const override { return static_cast<const URLObject &>(other).path == path; }
    CFHashCode hash() const override { return CFHashCode(qHash(path)); }
    QString description() const override;
    QString path;
    bool isDirectory;
    CFTypeRef string = 0; // made on first request, kept with the URL
};

struct BundleObject final : Object {
    BundleObject(const QString &r, const QJsonObject &i) : Object(kBundleTypeID), root(r), info(i) {}
    ~BundleObject() override;
    bool equals(const Object &other) const override { return static_cast<const BundleObject &>(other).root == root; }
    QString description() const override { return root; }
    QString root;
    QJsonObject info;        // the bundle's Info.json
    bool isMain = false;     // its executable is the running program
    bool isFramework = false; // this layer's own framework bundle, with exported data
    CFTypeRef identifier = 0; // strings made on first request, kept with the bundle
    CFTypeRef developmentRegion = 0;
};

// The object table: references are handed out in rising order and never reused, so a released
// reference stays recognisably dead.
struct Table {
    std::unordered_map<CFTypeRef, std::unique_ptr<Object>> objects;
    CFTypeRef nextReference = 0x10;
    int systemKept = 0;
    CFTypeRef mainBundle = 0;
    QString mainBundleFolder; // empty: the one beside the running program
    CFTypeRef frameworkBundle = 0;
    // The data the framework bundle exports: each cell holds one constant's reference.
    CFTypeRef booleanTrue = 0;
    CFTypeRef booleanFalse = 0;
    CFTypeRef null = 0;
};

Table &table();
QRecursiveMutex &tableMutex();

// One lock for the table: each call holds it, and calls made from inside a call (callbacks,
// objects releasing what they hold) take it again on the same thread.
struct TableLock {
    QMutexLocker<QRecursiveMutex> locker{&tableMutex()};
};

[[noreturn]] void refuse(const char *function, const QString &what);
[[noreturn]] void outOfMemory(const char *function);

Object &lookUp(CFTypeRef ref, const char *function);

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

CFTypeRef store(std::unique_ptr<Object> object, bool keptBySystem = false);

// A mutable object's capacity (0: no limit) must not be negative nor below what it holds.
void checkCapacity(CFIndex capacity, qint64 held, const char *function);
void checkRange(CFIndex location, CFIndex length, CFIndex size, const char *function);
void checkIndex(CFIndex index, CFIndex size, const char *function);
// Reads count references from a block, refusing a count the block does not hold.
std::vector<CFTypeRef> readBlock(const QByteArray *block, CFIndex count, const char *function);

const QString &text(CFTypeRef ref, const char *function);
QString &mutableText(CFTypeRef ref, const char *function);
CFTypeRef newString(const QString &s, bool isMutable = false);

} // namespace CFSystem::internal
