/*
 * Exercises the immutable and mutable dictionary wrappers through look-ups, construction,
 * replacement, removal, copies, bulk reads and walks. Small helpers build numbered input and turn
 * what comes back into plain values to compare. Retain counts and liveness checks show who still
 * holds an object, which content checks alone cannot tell. The walk test also touches an applier
 * kept outside the dictionaries and clears it when done.
 */
#include "platform/CFDictionary.h"
#include "platform/CFException.h"
#include "platform/CFMutableDictionary.h"
#include "platform/CFNumber.h"
#include "platform/CFString.h"
#include "platform/CoreFoundation.h"

#include "CFObjectCount.h"

#include <QtTest>

#include <functional>

namespace {

// Shared wrappers let a test hand an object to a dictionary and still read its retain count
// afterwards.
CFObjectRef text(const QString &s) { return std::make_shared<CFString>(s); }
CFObjectRef number(double v) { return std::make_shared<CFNumber>(v, kCFNumberFloat64Type); }

// The object must be a CFNumber: for another type the cast gives null, and the result is used
// without a check.
double valueOf(const CFObjectRef &object) { return std::dynamic_pointer_cast<CFNumber>(object)->Value(); }
QString textOf(const CFObjectRef &object) { return std::dynamic_pointer_cast<CFString>(object)->Value(); }

// A dictionary "a" -> 1, "b" -> 2, ... of count pairs.
CFDictionary letters(int count)
{
    // Both lists grow together because pairs are matched by position: i = 2 adds "c" and 3. Counts
    // above 26 would run past the letter z.
    QList<CFObjectRef> keys, values;
    for (int i = 0; i < count; ++i) {
        keys << text(QString(QChar('a' + i)));
        values << number(i + 1);
    }
    return CFDictionary(keys, values);
}

// Records the pairs it is handed, and may start a walk of its own on the first of them.
class Applier final : public iCFDictionaryApplier {
public:
    QStringList seen;
    // Emptied once it has been called; an applier without a walk to start leaves it empty.
    std::function<void()> onFirstPair;

    void ApplyToPair(const CFObjectRef &key, const CFObjectRef &value, qintptr context) override
    {
        // Key, value and context share one string, such as "a=1@1", so a pair delivered with
        // another walk's context fails the comparison.
        seen << QStringLiteral("%1=%2@%3").arg(textOf(key)).arg(valueOf(value)).arg(context);
        // The exchange empties the member before the call, so the callback runs once even if its
        // walk comes back to this applier.
        if (onFirstPair)
            std::exchange(onFirstPair, nullptr)();
    }
};


} // namespace

class TestCFDictionary : public BalancedCFTest {
    Q_OBJECT

private slots:
    void lookUps_findKeysByContent()
    {
        const CFDictionary dict = letters(3);
        QCOMPARE(dict.Count(), 3);
        // These keys are new objects, not the ones stored in the dictionary, so a hit proves that
        // keys match by content and not by reference.
        const CFString b(QStringLiteral("b")), z(QStringLiteral("z"));
        QCOMPARE(valueOf(dict.Value(&b)), 2.0);
        QVERIFY(dict.HasKey(&b));
        QVERIFY(dict.HasKey(b.Handle()));
        // A missing key is an ordinary answer: null from the wrapped look-up, 0 from the raw one,
        // and no exception.
        QVERIFY(!dict.Value(&z));
        QCOMPARE(dict.RawValue(z.Handle()), CFTypeRef(0));
        QVERIFY(!dict.HasKey(&z));
        // HasKey answers false for a nil key in either form, while Value raises for it.
        QVERIFY(!dict.HasKey(CFTypeRef(0)));
        QVERIFY(!dict.HasKey(static_cast<const CFObject *>(nullptr)));
        QVERIFY_THROWS_EXCEPTION(NilObjectException, dict.Value(nullptr));
    }

    // The key list sets the number of pairs. Values may be longer, with the surplus ignored, but
    // not shorter.
    void constructor_readsValuesByTheKeysPositions()
    {
        const QList<CFObjectRef> two = {text(QStringLiteral("a")), text(QStringLiteral("b"))};
        const QList<CFObjectRef> three = {number(1), number(2), number(3)};
        // Three keys against two values: the third key has no value at its position.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException,
                                 CFDictionary(two + QList<CFObjectRef>{text(QStringLiteral("c"))}, two));
        const CFDictionary dict(two, three);
        QCOMPARE(dict.Count(), 2);
        // The third value has no key, so the dictionary took no hold on it and the list's wrapper
        // is its sole owner.
        QCOMPARE(three[2]->GetRetainCount(), 1);
        QVERIFY_THROWS_EXCEPTION(NilObjectException, CFDictionary(two, QList<CFObjectRef>{number(1), nullptr}));
        const CFDictionary empty(QList<CFObjectRef>{}, QList<CFObjectRef>{});
        QCOMPARE(empty.Count(), 0);
    }

    // A nil block raises even for a count of 0, while an empty block with the same count makes an
    // empty dictionary.
    void blockConstructor_refusesANilBlock()
    {
        const QByteArray block;
        QCOMPARE(NilExceptionPlace([&] { CFDictionary(&block, nullptr, 0); }),
                 QStringLiteral("CFDictionary.Constructor(MemoryBlocks)"));
        QCOMPARE(CFDictionary(&block, &block, 0).Count(), 0);
    }

    void mutable_setsReplacesAndRemoves()
    {
        CFMutableDictionary dict;
        const CFObjectRef key = text(QStringLiteral("k"));
        const CFObjectRef one = number(1), two = number(2);
        dict.SetValue(key.get(), one.get());
        // The key is a second object with equal text, so this must replace the first value and not
        // add a pair.
        dict.SetValue(text(QStringLiteral("k")).get(), two.get());
        QCOMPARE(dict.Count(), 1);
        QCOMPARE(valueOf(dict.Value(key.get())), 2.0);
        // The replaced value is back to its wrapper's hold alone; the current one has the
        // wrapper's and the dictionary's, hence 2.
        QCOMPARE(one->GetRetainCount(), 1);
        QCOMPARE(two->GetRetainCount(), 2);

        // Removing a key that is not there changes nothing and raises nothing.
        dict.Remove(text(QStringLiteral("missing")).get());
        QCOMPARE(dict.Count(), 1);
        // Setting a nil value removes the pair and releases the old value. The raw call below does
        // the same with 0.
        dict.SetValue(key.get(), nullptr);
        QCOMPARE(dict.Count(), 0);
        QCOMPARE(two->GetRetainCount(), 1);

        dict.SetRawValue(key->Handle(), one->Handle());
        dict.SetRawValue(key->Handle(), 0);
        QCOMPARE(dict.Count(), 0);
        dict.SetValue(key.get(), one.get());
        dict.RemoveAll();
        QCOMPARE(dict.Count(), 0);
        // The key went in and out several times; a count of 1 shows that each hold taken on it was
        // given back.
        QCOMPARE(key->GetRetainCount(), 1);
    }

    void mutable_refusesNilKeysUnderItsOwnNames()
    {
        CFMutableDictionary dict;
        const CFObjectRef one = number(1);
        // The setters report themselves by the property name, "Value" or "RawValue", without
        // "Set".
        QCOMPARE(NilExceptionPlace([&] { dict.SetValue(nullptr, one.get()); }), QStringLiteral("CFMutableDictionary.Value"));
        QCOMPARE(NilExceptionPlace([&] { dict.SetRawValue(0, one->Handle()); }),
                 QStringLiteral("CFMutableDictionary.RawValue"));
        // The raw removal reports the same name as the wrapped one.
        QCOMPARE(NilExceptionPlace([&] { dict.RemoveRaw(0); }), QStringLiteral("CFMutableDictionary.Remove"));
        QVERIFY_THROWS_EXCEPTION(NilObjectException, dict.Remove(nullptr));
    }

    // Tells which is tested first, the argument or the dictionary's own reference, by calling
    // methods on a wrapper that has none.
    void withoutAReference_theCheckComesFirst()
    {
        struct Hollow : CFMutableDictionary {
            Hollow() { ReleaseReference(); }
        };
        Hollow dict;
        // The nil wrapper is answered before the reference is looked at; the raw overload below
        // tests the reference first and raises.
        QVERIFY(!dict.HasKey(static_cast<const CFObject *>(nullptr)));
        QCOMPARE(NilExceptionPlace([&] { dict.HasKey(CFTypeRef(0)); }), QStringLiteral("CFDictionary.HasKey"));
        QCOMPARE(NilExceptionPlace([&] { dict.SetValue(nullptr, nullptr); }), QStringLiteral("CFMutableDictionary.Value"));
        // GetKeys reads through GetRawKeys, so the exception carries the inner method's name.
        QCOMPARE(NilExceptionPlace([&] { dict.GetKeys(); }), QStringLiteral("CFDictionary.GetRawKeys"));
        QCOMPARE(NilExceptionPlace([&] { dict.RemoveAll(); }), QStringLiteral("CFMutableDictionary.RemoveAll"));
    }

    void keysAndValues_comeInPairs()
    {
        const CFDictionary dict = letters(4);
        // The leftover item must be replaced, not appended to: the size afterwards is 4, not 5.
        QList<CFObjectRef> keys = {number(9)}, values;
        dict.GetKeysAndValues(keys, values);
        QCOMPARE(keys.size(), 4);
        QCOMPARE(values.size(), 4);
        QByteArray rawKeys, rawValues;
        dict.GetRawKeysAndValues(rawKeys, rawValues);
        // The combined read must give the same order as the two separate ones, since callers match
        // keys to values by index.
        QCOMPARE(rawKeys, dict.GetRawKeys());
        QCOMPARE(rawValues, dict.GetRawValues());
        const QList<CFTypeRef> keyRefs = CoreFoundation::ReadReferenceBlock(rawKeys);
        for (int i = 0; i < keys.size(); ++i) {
            QCOMPARE(keys[i]->Handle(), keyRefs[i]);
            // The expected value comes from the key itself, "c" giving 3, so the test does not
            // depend on the order of the pairs.
            QCOMPARE(valueOf(values[i]), double(textOf(keys[i]).at(0).unicode() - 'a' + 1));
            QVERIFY(values[i]->Equals(dict.Value(keys[i].get()).get()));
        }
        QCOMPARE(dict.GetKeys().size(), 4);
        QCOMPARE(dict.GetValues().size(), 4);
    }

    // Wrappers hold counts of their own; raw references are only borrowed.
    void wrappersOutliveTheDictionary()
    {
        QList<CFObjectRef> keys, values;
        // Borrowed without a retain, so it serves below as a mark to ask about and not as an
        // object to use.
        CFTypeRef rawValue = 0;
        {
            const CFDictionary dict(QList<CFObjectRef>{text(QStringLiteral("only"))},
                                    QList<CFObjectRef>{number(5)});
            dict.GetKeysAndValues(keys, values);
            rawValue = CoreFoundation::ReadReferenceBlock(dict.GetRawValues()).at(0);
        }
        QCOMPARE(textOf(keys[0]), QStringLiteral("only"));
        QCOMPARE(valueOf(values[0]), 5.0);
        // With the dictionary gone these wrappers are the last holders, so clearing them must end
        // the number's life.
        keys.clear();
        values.clear();
        QVERIFY(!CFSystem::IsLive(rawValue));
    }

    void keysAndValues_anUnknownTypeLeavesTheListsAsTheyWere()
    {
        CFMutableDictionary dict;
        const CFObjectRef key = text(QStringLiteral("null"));
        // The null object goes in raw because the wrapped read has no wrapper type for it; the key
        // alone would convert.
        dict.SetRawValue(key->Handle(), CFSystem::kCFNull());
        QList<CFObjectRef> keys = {number(1)}, values = {number(2)};
        QVERIFY_THROWS_EXCEPTION(KeyNotFoundException, dict.GetKeysAndValues(keys, values));
        // Both lists keep their old items, so results may be handed over only after every pair has
        // converted.
        QCOMPARE(valueOf(keys[0]), 1.0);
        QCOMPARE(valueOf(values[0]), 2.0);
        dict.RemoveAll();
    }

    void mutableCopy_isIndependent()
    {
        const CFDictionary source = letters(2);
        const auto copy = source.GetMutableCopy();
        copy->SetValue(text(QStringLiteral("c")).get(), number(3).get());
        copy->Remove(text(QStringLiteral("a")).get());
        // One pair was added and one removed, so both dictionaries count 2; the key checks are
        // what tell them apart.
        QCOMPARE(source.Count(), 2);
        QVERIFY(source.HasKey(text(QStringLiteral("a")).get()));
        QCOMPARE(copy->Count(), 2);
        QCOMPARE(valueOf(copy->Value(text(QStringLiteral("c")).get())), 3.0);
    }

    // Removing a pair moves the later ones up; every key must still be found afterwards.
    void manyKeys_stayFoundAfterRemovals()
    {
        CFMutableDictionary dict;
        for (int i = 0; i < 500; ++i)
            dict.SetValue(text(QString::number(i)).get(), number(i).get());
        // Removes 0, 7, 14 and so on up to 497, which is 72 keys and leaves 428.
        for (int i = 0; i < 500; i += 7)
            dict.Remove(text(QString::number(i)).get());
        for (int i = 0; i < 500; ++i) {
            const CFObjectRef found = dict.Value(text(QString::number(i)).get());
            QCOMPARE(bool(found), i % 7 != 0);
            if (found)
                QCOMPARE(valueOf(found), double(i));
        }
        QCOMPARE(dict.Count(), 500 - 72);
    }

    // The inner walk starts while the outer one is at its first pair. Contexts 1 and 2 mark which
    // walk delivered a pair.
    void applyFunction_aWalkInsideAWalkKeepsEachToItsOwnPairs()
    {
        const CFDictionary outer = letters(3);
        const CFDictionary inner(QList<CFObjectRef>{text(QStringLiteral("x")), text(QStringLiteral("y"))},
                                 QList<CFObjectRef>{number(10), number(20)});
        auto innerApplier = std::make_shared<Applier>();
        auto outerApplier = std::make_shared<Applier>();
        outerApplier->onFirstPair = [&] { inner.ApplyFunction(innerApplier, 2); };
        outer.ApplyFunction(outerApplier, 1);
        QCOMPARE(outerApplier->seen, (QStringList{"a=1@1", "b=2@1", "c=3@1"}));
        QCOMPARE(innerApplier->seen, (QStringList{"x=10@2", "y=20@2"}));
        // The outer applier is current again after the nested walk and stays so when its own walk
        // ends, hence the reset.
        QCOMPARE(CoreFoundation::CurrentDictionaryApplier(), std::shared_ptr<iCFDictionaryApplier>(outerApplier));
        CoreFoundation::SetCustomDictionaryApplier(nullptr);
    }

    void equals_comparesPairs()
    {
        const CFDictionary a = letters(3);
        // Built from separate objects, so equality with the first must come from the contents.
        const CFDictionary b = letters(3);
        const CFDictionary c = letters(2);
        QVERIFY(a.Equals(&b));
        QVERIFY(!a.Equals(&c));
    }
};

QTEST_GUILESS_MAIN(TestCFDictionary)
#include "TestCFDictionary.moc"
