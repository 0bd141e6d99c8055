/*
 * Checks how the array classes count references, treat indexes out of range and report errors. The
 * helpers build number objects whose value equals their index, so expected contents can be written
 * as short lists. Retain counts show who holds an element: its wrapper has one count and every
 * place in a normal array adds another. Ranges and insertions are clamped, removal outside the
 * array is ignored, and single reads and exchanges outside it throw.
 */
#include "platform/CFException.h"
#include "platform/CFMutableArray.h"
#include "platform/CFNumber.h"
#include "platform/CFString.h"
#include "platform/CoreFoundation.h"

#include "CFObjectCount.h"

#include <QtTest>

namespace {

CFObjectRef number(double value)
{
    // The wrapper takes over the count the new number was made with and adds none, so a fresh
    // number has a retain count of 1, on which the counts below rely.
    return std::make_shared<CFNumber>(NewNumber(value, kCFNumberFloat64Type),
                                      false);
}

QList<CFObjectRef> numbers(int count)
{
    QList<CFObjectRef> list;
    for (int i = 0; i < count; ++i)
        list << number(i);
    return list;
}

QList<double> valuesOf(const CFArray &array)
{
    QList<double> result;
    for (CFTypeRef ref : array.RawValues(0, array.Count()))
        result << CFSystem::NumberValue(ref);
    return result;
}

// Both ends are included, so a range of 0 to -1 gives an empty list; the tables below use it to
// mean nothing.
QList<CFTypeRef> handles(const QList<CFObjectRef> &objects, int from, int to)
{
    QList<CFTypeRef> result;
    for (int i = from; i <= to; ++i)
        result << objects[i]->Handle();
    return result;
}

} // namespace

class TestCFArray : public BalancedCFTest {
    Q_OBJECT

private slots:
    void emptyList_makesAnEmptyArray()
    {
        const CFArray array(QList<CFObjectRef>{});
        QCOMPARE(array.Count(), 0);
        // Asking for a range is harmless on an empty array, while asking for a single element
        // throws.
        QVERIFY(array.RawValues(0, 5).isEmpty());
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, array.RawValue(0));
    }

    void nilElement_raisesBeforeAnyArrayExists()
    {
        const int live = CFSystem::LiveObjectCount();
        // The number in the list dies with the list as the exception leaves, so an unchanged count
        // of live objects shows that no array was left half made.
        QVERIFY_THROWS_EXCEPTION(NilObjectException, CFArray(QList<CFObjectRef>{number(1), nullptr}));
        QCOMPARE(CFSystem::LiveObjectCount(), live);
        // The cast selects the constructor that takes a block of references; a null block is
        // refused even with a count of 0.
        QVERIFY_THROWS_EXCEPTION(NilObjectException, CFArray(static_cast<const QByteArray *>(nullptr), 0));
    }

    void elements_keepACountWhileInTheArray()
    {
        const QList<CFObjectRef> elements = numbers(2);
        {
            const CFArray array(elements);
            // One count belongs to the wrapper in the list and one to the array.
            QCOMPARE(elements[0]->GetRetainCount(), 2);
        }
        QCOMPARE(elements[0]->GetRetainCount(), 1);
    }

    void valueWrapper_outlivesTheArray()
    {
        CFObjectRef kept;
        CFTypeRef raw = 0;
        {
            CFArray array(QList<CFObjectRef>{number(7)});
            // Value gives a wrapper with a count of its own, while RawValue only lends the
            // reference. At the end of the block the array is gone and the wrapper alone keeps the
            // number alive.
            kept = array.Value(0);
            raw = array.RawValue(0);
        }
        QCOMPARE(CFSystem::NumberValue(kept->Handle()), 7.0);
        QCOMPARE(kept->Handle(), raw);
        kept.reset();
        // The borrowed raw reference is gone with its last holder, and the layer says so.
        QVERIFY(!CFSystem::IsLive(raw));
        QVERIFY_THROWS_EXCEPTION(InvalidArgumentException, CFSystem::CFGetRetainCount(raw));
    }

    void nestedArray_comesBackAsCFArray()
    {
        CFMutableArray inner;
        inner.Append(number(1).get());
        // A second wrapper of the same array. It takes its own count, because inner still gives
        // back its one when it is destroyed.
        const auto innerShared = std::make_shared<CFMutableArray>(inner.Handle(), true);
        const CFArray outer(QList<CFObjectRef>{innerShared});
        const CFObjectRef back = outer.Value(0);
        QVERIFY(std::dynamic_pointer_cast<CFArray>(back));
        // An element that was put in as a mutable array comes back as a plain CFArray, so callers
        // cannot edit it through the wrapper they get.
        QVERIFY(!std::dynamic_pointer_cast<CFMutableArray>(back));
    }

    void zeroElement_isNilAndSkippedByValues()
    {
        const QByteArray refs(8, '\0');
        // Must outlive the array below, which keeps no counts and would otherwise hold a dead
        // reference.
        const QList<CFObjectRef> one = {number(5)};
        QByteArray block = CoreFoundation::ReferenceBlock(one);
        // A reference takes four bytes, so the four zero bytes add a second element with the value
        // 0.
        block += refs.left(4);
        // An array without callbacks may hold 0.
        const CFArray array(CFSystem::CFArrayCreate(kCFAllocatorDefault, &block, 2, nullptr), false);
        QVERIFY(!array.Value(1));
        // The zero is left out, so Values may return fewer objects than the range covers, and its
        // indexes need not match those of the array.
        QCOMPARE(array.Values(0, 2).size(), 1);
    }

    void rawValues_clampTheRange_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // The start is moved to 0 and the count stays 5, so elements 0 to 4 come back, not just
        // the two that a range from -3 would reach.
        QTest::newRow("before the start") << -3 << 5 << 0 << 4;
        // Only two elements are left from 8 on, so the count is cut from 5 to 2.
        QTest::newRow("past the end") << 8 << 5 << 8 << 9;
        QTest::newRow("at the end") << 10 << 1 << 0 << -1;
        QTest::newRow("nothing") << 0 << 0 << 0 << -1;
        QTest::newRow("more than all") << 0 << 50 << 0 << 9;
        QTest::newRow("negative count") << 2 << -4 << 0 << -1;
    }
    void rawValues_clampTheRange()
    {
        QFETCH(int, start);
        QFETCH(int, count);
        QFETCH(int, first);
        QFETCH(int, last);
        const QList<CFObjectRef> elements = numbers(10);
        const CFArray array(elements);
        QCOMPARE(array.RawValues(start, count), handles(elements, first, last));
        // For 8 to 9 this gives 2, and for the empty range 0 to -1 it gives 0.
        QCOMPARE(array.Values(start, count).size(), last - first + 1);
    }

    void insertion_clampsIntoTheArray_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<double>>("expected");
        QTest::newRow("negative goes first") << -1 << QList<double>{9, 0, 1, 2};
        // Insertion may go one place beyond the last element, so 8 becomes 3 in an array of three.
        QTest::newRow("past the end goes last") << 8 << QList<double>{0, 1, 2, 9};
        QTest::newRow("middle") << 1 << QList<double>{0, 9, 1, 2};
    }
    void insertion_clampsIntoTheArray()
    {
        QFETCH(int, index);
        QFETCH(QList<double>, expected);
        CFMutableArray array;
        for (const auto &n : numbers(3))
            array.Append(n.get());
        // The wrapper is destroyed at the end of this statement; the count taken by the array
        // keeps the number alive.
        array.Insert(index, number(9).get());
        QCOMPARE(valuesOf(array), expected);
    }

    void setter_clampsOntoAnElement_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<double>>("expected");
        // Setting needs an existing element, so the highest index is count - 1: here 3 becomes 2,
        // where insertion would have appended.
        QTest::newRow("at count replaces the last") << 3 << QList<double>{0, 1, 9};
        QTest::newRow("far past replaces the last") << 30 << QList<double>{0, 1, 9};
        QTest::newRow("negative replaces the first") << -2 << QList<double>{9, 1, 2};
    }
    void setter_clampsOntoAnElement()
    {
        QFETCH(int, index);
        QFETCH(QList<double>, expected);
        CFMutableArray array;
        const QList<CFObjectRef> elements = numbers(3);
        for (const auto &n : elements)
            array.Append(n.get());
        const CFObjectRef nine = number(9);
        array.SetValue(index, nine.get());
        QCOMPARE(valuesOf(array), expected);
        QCOMPARE(nine->GetRetainCount(), 2);
        int released = 0;
        for (const auto &n : elements)
            released += n->GetRetainCount() == 1;
        // Exactly one old element falls back to the count of its wrapper; the two still in the
        // array stay at 2.
        QCOMPARE(released, 1);
    }

    void setter_onAnEmptyArrayIsRefused()
    {
        CFMutableArray array;
        // With no element to clamp onto, the setter throws and does not append.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, array.SetValue(0, number(1).get()));
    }

    void remove_outsideChangesNothing()
    {
        CFMutableArray array;
        array.Append(number(1).get());
        // Indexes outside are ignored here, not clamped as in the setter; otherwise this call
        // would remove the only element.
        array.Remove(-1);
        array.Remove(1);
        QCOMPARE(array.Count(), 1);
        array.Remove(0);
        QCOMPARE(array.Count(), 0);
    }

    void rawForms_checkTheirArguments()
    {
        CFMutableArray array;
        const CFObjectRef n = number(4);
        try {
            array.RawAppend(CFTypeRef(0));
            // Reached only if nothing was thrown; QFAIL records the failure and leaves the test
            // function.
            QFAIL("appended 0");
        } catch (const CFNilObjectException &e) {
            // The reported name carries the parameter type, which tells this form from the one
            // taking a block; Append below is reported without one.
            QCOMPARE(e.MethodName, QStringLiteral("RawAppend:Integer"));
            QCOMPARE(e.ClassName, QStringLiteral("CFMutableArray"));
        }
        try {
            array.Append(nullptr);
            QFAIL("appended nil");
        } catch (const CFNilObjectException &e) {
            QCOMPARE(e.MethodName, QStringLiteral("Append"));
        }
        const CFAddressBlock block{n->Handle()};
        array.RawAppend(&block);
        array.RawInsert(0, n->Handle());
        // One count for the wrapper and one for each of the two places in the array, although both
        // hold the same number.
        QCOMPARE(n->GetRetainCount(), 3);
        // A number that is no live object never gets into an array that keeps counts.
        QVERIFY_THROWS_EXCEPTION(InvalidArgumentException, array.RawAppend(CFTypeRef(0x7FFFFF00)));
        // The refused reference left the array as it was.
        QCOMPARE(array.Count(), 2);
        array.Exchange(0, 1);
        // An index equal to the count is already outside, and Exchange does not clamp it.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, array.Exchange(0, 2));
        array.RemoveAll();
        QCOMPARE(n->GetRetainCount(), 1);
    }

    void editingWithoutAReference_reportsItsOwnNameFirst()
    {
        struct Hollow : CFMutableArray {
            // Gives up the reference at once, so the tests below have an array object with nothing
            // behind it.
            Hollow() { ReleaseReference(); }
        };
        Hollow array;
        try {
            array.RawAppend(CFTypeRef(0));
            QFAIL("no exception");
        } catch (const CFNilObjectException &e) {
            // The error must name the method that was called, not some inner one it uses on the
            // way.
            QCOMPARE(e.MethodName, QStringLiteral("RawAppend:Integer"));
        }
        try {
            array.Count();
            QFAIL("no exception");
        } catch (const CFNilObjectException &e) {
            QCOMPARE(e.MethodName, QStringLiteral("Count"));
            // Count is inherited, so the error names the class that defines it and not the mutable
            // class of the object.
            QCOMPARE(e.ClassName, QStringLiteral("CFArray"));
        }
    }

    void mutableCopy_isIndependent()
    {
        const CFArray source(numbers(2));
        const auto copy = source.GetMutableCopy();
        copy->Append(number(5).get());
        copy->Remove(0);
        // The copy went from 0, 1 to 0, 1, 5 and then to 1, 5; the source must show none of these
        // steps.
        QCOMPARE(valuesOf(source), (QList<double>{0, 1}));
        QCOMPARE(valuesOf(*copy), (QList<double>{1, 5}));
    }
};

QTEST_GUILESS_MAIN(TestCFArray)
#include "TestCFArray.moc"
