/*
 * Tests the Core Foundation layer and the wrapper classes above it, mostly by following retain
 * counts. Raw references are created with one count owned by the caller; a wrapper either adopts
 * that count or takes its own, and gives it back when destroyed. Collections keep a further count
 * on their contents through the callback records. The wrapper factory and the current dictionary
 * applier are process-wide state, so one test must run first and others clear the applier when
 * they finish.
 */
#include "platform/CFArray.h"
#include "platform/CFBoolean.h"
#include "platform/CFBundle.h"
#include "platform/CFData.h"
#include "platform/CFDate.h"
#include "platform/CFDictionary.h"
#include "platform/CFException.h"
#include "platform/CFMutableArray.h"
#include "platform/CFMutableString.h"
#include "platform/CFNumber.h"
#include "platform/CFString.h"
#include "platform/CFURL.h"
#include "platform/CoreFoundation.h"

#include "CFObjectCount.h"
#include "LogCapture.h"

#include <QtTest>

using namespace CFSystem;

namespace {

// Records every pair a dictionary walk hands over.
class RecordingApplier final : public iCFDictionaryApplier {
public:
    struct Pair {
        QString key;
        double value;
        qintptr context;
    };
    QList<Pair> pairs;
    bool keepWrappers = false;
    QList<CFObjectRef> kept;

    // Copies the contents out instead of keeping references, so the pairs can be checked after the
    // walk without changing any count. The key is cast without a check: this applier is for
    // dictionaries with string keys and numeric values only.
    void ApplyToPair(const CFObjectRef &key, const CFObjectRef &value, qintptr context) override
    {
        pairs.append({std::dynamic_pointer_cast<CFString>(key)->Value(), NumberValue(value->Handle()), context});
        if (keepWrappers)
            kept << key << value;
    }
};

// Stands for client code that fails in the middle of a walk.
class ThrowingApplier final : public iCFDictionaryApplier {
public:
    void ApplyToPair(const CFObjectRef &, const CFObjectRef &, qintptr) override
    {
        throw IOException(QStringLiteral("stop"));
    }
};

// Returns a reference with one count, which the caller must release or hand to an adopting
// wrapper. The byte block holds two bytes per UTF-16 unit, while the length passed is in units:
// "abc" gives 6 bytes and a length of 3.
CFTypeRef newString(const QString &text)
{
    const QByteArray units(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return CFStringCreateWithCharacters(kCFAllocatorDefault, units, CFIndex(text.size()));
}

// Packs references side by side, four bytes each, in the form CFArrayCreate reads. One reference
// therefore gives a block of 4 bytes.
QByteArray block(const QList<CFTypeRef> &refs)
{
    QByteArray b(refs.size() * 4, '\0');
    std::memcpy(b.data(), refs.constData(), size_t(b.size()));
    return b;
}

} // namespace

class TestCoreFoundation : public BalancedCFTest {
    Q_OBJECT

private slots:
    // Runs first: nothing before it has wrapped a bare reference.
    void createObjectFromReference_ofZeroIsNilAndBuildsNothing()
    {
        // The factory is built once per process and stays built, so this check holds only while no
        // earlier test has wrapped a non-zero reference. The second check shows that 0 is answered
        // before the factory is needed.
        QVERIFY(!CoreFoundation::FactoryBuilt());
        QVERIFY(!CoreFoundation::CreateObjectFromReference(0, true));
        QVERIFY(!CoreFoundation::FactoryBuilt());
        // Must return quietly, whereas the raw CFRetain throws NilObjectException for 0.
        CoreFoundation::Retain(0);
    }

    void createObjectFromReference_retainTakesOneCountAndGivesItBack()
    {
        const CFTypeRef s = newString(QStringLiteral("abc"));
        {
            // With retain set, the wrapper adds its own count to the caller's: 1 becomes 2, and
            // falls back to 1 when the wrapper goes. The caller still owes the final release.
            const CFObjectRef wrapper = CoreFoundation::CreateObjectFromReference(s, true);
            QCOMPARE(CFGetRetainCount(s), 2);
            QCOMPARE(wrapper->GetRetainCount(), 2);
            QCOMPARE(CFGetRetainCount(s), 2); // asking does not change it
        }
        QCOMPARE(CFGetRetainCount(s), 1);
        CFRelease(s);
        QVERIFY(!IsLive(s));
    }

    void createObjectFromReference_withoutRetainAdoptsTheCount()
    {
        const CFTypeRef s = newString(QStringLiteral("abc"));
        // The extra count keeps the string alive after the wrapper has gone. Of the 2 counts the
        // wrapper adopts and releases one, leaving 1 to read; without it the string would be dead
        // and CFGetRetainCount would throw.
        CFRetain(s);
        CoreFoundation::CreateObjectFromReference(s, false).reset();
        QCOMPARE(CFGetRetainCount(s), 1);
        CFRelease(s);
    }

    void createObjectFromReference_givesTheWrapperOfEachType()
    {
        const CFString path(QStringLiteral("/tmp"));
        // The order here is matched by index in the objects array and in the checks below, so an
        // added type belongs at the same place in all of them.
        const CFTypeRef refs[] = {
            newString(QStringLiteral("x")),
            CFDataCreate(kCFAllocatorDefault, QByteArrayLiteral("\x01\x02")),
            kCFBooleanTrue(),
            CFURLCreateWithFileSystemPath(kCFAllocatorDefault, path.Handle(), kCFURLPOSIXPathStyle, true),
            NewNumber(1.5, kCFNumberFloat64Type),
            CFDateCreate(kCFAllocatorDefault, 1000),
            CFArrayCreateMutable(kCFAllocatorDefault, 0, CoreFoundation::ArrayCallbacks()),
            CFDictionaryCreateMutable(kCFAllocatorDefault, 0, CoreFoundation::DictionaryKeyCallbacks(),
                                      CoreFoundation::DictionaryValueCallbacks()),
            CFStringCreateMutable(kCFAllocatorDefault, 0),
        };
        // The created references are adopted, which leaves nothing to release by hand. The boolean
        // is a shared system object whose count was not given to this test, so its wrapper must
        // retain.
        const CFObjectRef objects[] = {
            CoreFoundation::CreateObjectFromReference(refs[0], false),
            CoreFoundation::CreateObjectFromReference(refs[1], false),
            CoreFoundation::CreateObjectFromReference(refs[2], true),
            CoreFoundation::CreateObjectFromReference(refs[3], false),
            CoreFoundation::CreateObjectFromReference(refs[4], false),
            CoreFoundation::CreateObjectFromReference(refs[5], false),
            CoreFoundation::CreateObjectFromReference(refs[6], false),
            CoreFoundation::CreateObjectFromReference(refs[7], false),
            CoreFoundation::CreateObjectFromReference(refs[8], false),
        };
        QVERIFY(std::dynamic_pointer_cast<CFString>(objects[0]));
        QVERIFY(std::dynamic_pointer_cast<CFData>(objects[1]));
        QVERIFY(std::dynamic_pointer_cast<CFBoolean>(objects[2]));
        QVERIFY(std::dynamic_pointer_cast<CFURL>(objects[3]));
        QVERIFY(std::dynamic_pointer_cast<CFNumber>(objects[4]));
        QVERIFY(std::dynamic_pointer_cast<CFDate>(objects[5]));
        // Mutable and immutable objects of one kind share a wrapper class.
        QVERIFY(std::dynamic_pointer_cast<CFArray>(objects[6]));
        QVERIFY(!std::dynamic_pointer_cast<CFMutableArray>(objects[6]));
        QVERIFY(std::dynamic_pointer_cast<CFDictionary>(objects[7]));
        QVERIFY(std::dynamic_pointer_cast<CFString>(objects[8]));
        QVERIFY(!std::dynamic_pointer_cast<CFMutableString>(objects[8]));
        // The ID comes from the object behind the wrapper and must agree with the type number its
        // constructor class reports.
        QCOMPARE(objects[0]->ID(), CFStringConstructor().TypeID());
        QCOMPARE(objects[3]->ID(), CFURLConstructor().TypeID());
        QCOMPARE(objects[7]->ID(), CFDictionaryConstructor().TypeID());
    }

    void createObjectFromReference_unknownTypeRaisesAndRetainsNothing()
    {
        // The null object is live but has no wrapper class. Although retain is asked for, the
        // failed call must not leave a count behind.
        const CFTypeRef null = kCFNull();
        const CFIndex before = CFGetRetainCount(null);
        QVERIFY_THROWS_EXCEPTION(KeyNotFoundException, CoreFoundation::CreateObjectFromReference(null, true));
        QCOMPARE(CFGetRetainCount(null), before);
    }

    void constructor_refusesZero_data()
    {
        QTest::addColumn<bool>("retain");
        QTest::newRow("adopt") << false;
        QTest::newRow("retain") << true;
    }
    void constructor_refusesZero()
    {
        QFETCH(bool, retain);
        try {
            CFString s(CFTypeRef(0), retain);
            QFAIL("made a wrapper of 0");
        } catch (const CFNilObjectException &e) {
            QCOMPARE(e.MethodName, QStringLiteral("Constructor"));
            // The refusal comes from the shared base class, so it names CFObject although a
            // CFString was being made. The details are in the two name fields and the message
            // stays empty.
            QCOMPARE(e.ClassName, QStringLiteral("CFObject"));
            QVERIFY(e.Message.isEmpty());
        }
    }

    void destructor_releasesOnceEvenWhenCalledDirectly()
    {
        const CFTypeRef s = newString(QStringLiteral("abc"));
        // Two counts are needed to tell one release from several. The first Destructor call takes
        // 2 to 1; the second call and the real destructor at the end of the scope must do nothing,
        // or the string would be dead before the last check.
        CFRetain(s);
        {
            CFString wrapper(s, false);
            wrapper.Destructor();
            QCOMPARE(CFGetRetainCount(s), 1);
            wrapper.Destructor();
        }
        QCOMPARE(CFGetRetainCount(s), 1);
        CFRelease(s);
    }

    void equals_comparesContent()
    {
        const CFString a(QStringLiteral("same")), b(QStringLiteral("same"));
        const CFNumber n(NewNumber(3, kCFNumberSInt32Type), false);
        QVERIFY(a.Equals(&b));
        // Different types compare as unequal without an error; only a null argument throws.
        QVERIFY(!a.Equals(&n));
        QVERIFY_THROWS_EXCEPTION(NilObjectException, a.Equals(nullptr));
    }

    // The layer itself: a dead, unknown or mistyped reference is refused, never followed.
    void layer_refusesDeadAndForeignReferences()
    {
        const CFTypeRef s = newString(QStringLiteral("gone"));
        CFRelease(s);
        QVERIFY_THROWS_EXCEPTION(InvalidArgumentException, CFGetRetainCount(s));
        QVERIFY_THROWS_EXCEPTION(InvalidArgumentException, CFRelease(s));
        // A number that was not handed out as a reference gets the same answer as a dead one.
        QVERIFY_THROWS_EXCEPTION(InvalidArgumentException, CFRetain(0x7FFFFFF0));
        QVERIFY_THROWS_EXCEPTION(NilObjectException, CFRetain(0));
        // This reference is live, so the refusal is about its type: a string function was given a
        // number.
        const CFTypeRef n = NewNumber(1, kCFNumberSInt32Type);
        QVERIFY_THROWS_EXCEPTION(TypeMismatchException, CFStringGetLength(n));
        CFRelease(n);
    }

    void layer_refusesBlocksShorterThanTheirCount()
    {
        const CFTypeRef s = newString(QStringLiteral("a"));
        const QByteArray oneReference = block({s});
        // Two references need 8 bytes and the block holds 4, so the call must stop before reading
        // past the end. A negative count is a different error and is refused as an invalid
        // argument.
        QVERIFY_THROWS_EXCEPTION(
            OutOfBoundsException,
            CFArrayCreate(kCFAllocatorDefault, &oneReference, 2, CoreFoundation::ArrayCallbacks()));
        QVERIFY_THROWS_EXCEPTION(
            InvalidArgumentException,
            CFArrayCreate(kCFAllocatorDefault, &oneReference, -1, CoreFoundation::ArrayCallbacks()));
        QByteArray small(4, '\0');
        // The buffer has 4 bytes but the call claims 8. The real size has to win over the stated
        // one.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, CFStringGetCString(s, small, 8, kCFStringEncodingUnicode));
        CFRelease(s);
    }

    void toCFIndex_refusesWhatDoesNotFit_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<bool>("fits");
        QTest::newRow("zero") << qint64(0) << true;
        QTest::newRow("largest") << qint64(0x7FFFFFFF) << true;
        // 0x7FFFFFFF is 2147483647, the largest value a signed 32-bit index holds; one more would
        // wrap to a negative number if it were simply cut down. The last row, -2147483649, lies
        // just below the smallest.
        QTest::newRow("one past") << qint64(0x80000000) << false;
        QTest::newRow("far below") << qint64(-0x80000001LL) << false;
    }
    void toCFIndex_refusesWhatDoesNotFit()
    {
        QFETCH(qint64, value);
        QFETCH(bool, fits);
        if (fits)
            QCOMPARE(qint64(ToCFIndex(value, "test")), value);
        else
            QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, ToCFIndex(value, "test"));
    }

    void layer_aCollectionSurvivesAnOverReleasedValue()
    {
        // Set up before any of the calls below so that the warning from the array's release is
        // captured.
        LogCapture log;
        const CFTypeRef s = newString(QStringLiteral("element"));
        const CFTypeRef array = CFArrayCreateMutable(kCFAllocatorDefault, 0, CoreFoundation::ArrayCallbacks());
        CFArrayAppendValue(array, s);
        CFRelease(s);
        // The count runs 1 at creation, 2 in the array, 1 after the first release and 0 after this
        // one. The array now holds a dead reference.
        CFRelease(s); // once too often: the array's count is gone
        QVERIFY(!IsLive(s));
        QVERIFY_THROWS_EXCEPTION(InvalidArgumentException, CFArrayAppendValue(array, s));
        // Releasing the array tries to give back the dead string. That has to end in a log entry
        // and not in an exception, so that the array itself is still freed.
        CFRelease(array);
        QVERIFY(log.contains(QStringLiteral("could not give back a value")));
    }

    void layer_systemObjectsCannotBeOverReleased()
    {
        const CFTypeRef yes = kCFBooleanTrue();
        QVERIFY_THROWS_EXCEPTION(InvalidArgumentException, CFRelease(yes));
        QVERIFY(IsLive(yes));
    }

    void callbackRecords_areBuiltOnceWithTheirEntries()
    {
        // Compares pointers, not contents: each call must hand out the same record.
        QCOMPARE(CoreFoundation::ArrayCallbacks(), CoreFoundation::ArrayCallbacks());
        QCOMPARE(CoreFoundation::ArrayCallbacks()->version, 0);
        QVERIFY(CoreFoundation::ArrayCallbacks()->retain == &CoreFoundation::RetainCallback);
        QVERIFY(CoreFoundation::DictionaryKeyCallbacks()->hash == &CoreFoundation::HashCallback);
        QVERIFY(CoreFoundation::DictionaryValueCallbacks()->equal == &CoreFoundation::EqualCallback);
        // The callbacks accept 0 and answer 0 or do nothing, although the raw functions refuse a
        // nil reference.
        QCOMPARE(CoreFoundation::HashCallback(0), CFHashCode(0));
        QCOMPARE(CoreFoundation::CopyDescriptionCallback(0), CFTypeRef(0));
        CoreFoundation::ReleaseCallback(0, 0);
    }

    void arrayRecord_keepsACountOnEachValue()
    {
        const CFTypeRef s = newString(QStringLiteral("element"));
        const CFTypeRef array = CFArrayCreateMutable(kCFAllocatorDefault, 0, CoreFoundation::ArrayCallbacks());
        CFArrayAppendValue(array, s);
        // One count belongs to the test and one to the array. Removing the value gives the array's
        // count back, and so does releasing the array while it still holds the value.
        QCOMPARE(CFGetRetainCount(s), 2);
        CFArrayRemoveValueAtIndex(array, 0);
        QCOMPARE(CFGetRetainCount(s), 1);
        CFArrayAppendValue(array, s);
        CFRelease(array);
        QCOMPARE(CFGetRetainCount(s), 1);
        CFRelease(s);
    }

    void keyRecord_matchesKeysByContent()
    {
        const CFString key1(QStringLiteral("name")), key2(QStringLiteral("name"));
        // The handles must differ, or matching by identity would pass this test as well as
        // matching by content.
        QVERIFY(key1.Handle() != key2.Handle());
        const CFTypeRef dict =
            CFDictionaryCreateMutable(kCFAllocatorDefault, 0, CoreFoundation::DictionaryKeyCallbacks(),
                                      CoreFoundation::DictionaryValueCallbacks());
        const CFNumber one(NewNumber(1, kCFNumberSInt32Type), false);
        const CFNumber two(NewNumber(2, kCFNumberSInt32Type), false);
        CFDictionarySetValue(dict, key1.Handle(), one.Handle());
        CFDictionarySetValue(dict, key2.Handle(), two.Handle());
        QCOMPARE(CFDictionaryGetCount(dict), 1);
        QCOMPARE(CFDictionaryGetValue(dict, key1.Handle()), two.Handle());
        // Replacing the value released the dictionary's count on the first number, which leaves
        // only the count of its wrapper.
        QCOMPARE(one.GetRetainCount(), 1);
        CFRelease(dict);
    }

    void applyFunction_deliversEveryPairWithTheContextAndBalances()
    {
        const QList<CFObjectRef> keys = {std::make_shared<CFString>(QStringLiteral("a")),
                                         std::make_shared<CFString>(QStringLiteral("b"))};
        const QList<CFObjectRef> values = {
            std::make_shared<CFNumber>(NewNumber(1, kCFNumberSInt32Type), false),
            std::make_shared<CFNumber>(NewNumber(2, kCFNumberSInt32Type), false)};
        const CFDictionary dict(keys, values);
        // One count is the wrapper's and one the dictionary's. The walk may take more while it
        // runs, but the same 2 must remain afterwards.
        QCOMPARE(keys[0]->GetRetainCount(), 2);
        auto applier = std::make_shared<RecordingApplier>();
        dict.ApplyFunction(applier, 42);
        QCOMPARE(applier->pairs.size(), 2);
        for (const auto &pair : applier->pairs)
            QCOMPARE(pair.context, qintptr(42));
        QCOMPARE(applier->pairs[0].key, QStringLiteral("a"));
        QCOMPARE(applier->pairs[1].value, 2.0);
        QCOMPARE(keys[0]->GetRetainCount(), 2);
        QCOMPARE(values[1]->GetRetainCount(), 2);
        // The applier stays current after the walk ends, so the process-wide slot keeps it alive
        // until it is replaced or cleared.
        QCOMPARE(CoreFoundation::CurrentDictionaryApplier(), std::shared_ptr<iCFDictionaryApplier>(applier));
        CoreFoundation::SetCustomDictionaryApplier(nullptr);
    }

    void applyFunction_onAnEmptyDictionaryCallsNothingButKeepsTheApplier()
    {
        const CFDictionary dict(QList<CFObjectRef>{}, QList<CFObjectRef>{});
        auto applier = std::make_shared<RecordingApplier>();
        dict.ApplyFunction(applier, 0);
        QVERIFY(applier->pairs.isEmpty());
        QCOMPARE(CoreFoundation::CurrentDictionaryApplier(), std::shared_ptr<iCFDictionaryApplier>(applier));
        try {
            dict.ApplyFunction(nullptr, 0);
            QFAIL("walked without an applier");
        } catch (const CFNilObjectException &e) {
            QCOMPARE(e.MethodName, QStringLiteral("ApplyFunction"));
            QCOMPARE(e.ClassName, QStringLiteral("CFDictionary"));
        }
        // The refused call must leave the current applier untouched, so the null check has to come
        // before the slot is set.
        QCOMPARE(CoreFoundation::CurrentDictionaryApplier(), std::shared_ptr<iCFDictionaryApplier>(applier));
        CoreFoundation::SetCustomDictionaryApplier(nullptr);
    }

    void applyFunction_anExceptionInsideEndsTheWalkWithoutLeaks()
    {
        const QList<CFObjectRef> keys = {std::make_shared<CFString>(QStringLiteral("a"))};
        const QList<CFObjectRef> values = {std::make_shared<CFString>(QStringLiteral("b"))};
        const CFDictionary dict(keys, values);
        QVERIFY_THROWS_EXCEPTION(IOException, dict.ApplyFunction(std::make_shared<ThrowingApplier>(), 0));
        // The exception reaches the caller, and the wrappers made for the interrupted pair must
        // still have returned their counts: 2 for the key, 1 for the dictionary.
        QCOMPARE(keys[0]->GetRetainCount(), 2);
        QCOMPARE(dict.GetRetainCount(), 1);
        CoreFoundation::SetCustomDictionaryApplier(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestCoreFoundation)
#include "TestCoreFoundation.moc"
