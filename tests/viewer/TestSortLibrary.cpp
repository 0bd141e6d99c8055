/*
 * Checks an introspective sort: its depth limit, its choice of pivot, and the switch between
 * insertion sort, partitioning and heap sort. Arrays are built from plain keys, and each element
 * remembers its starting position, so a test can see how equal keys were moved. The comparator can
 * also record what it compares or throw after a set number of calls. With these, the tests tell
 * which algorithm ran and whether a failed comparison loses elements.
 */
#include "viewer/SortLibrary.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <memory>

namespace {

// An element with a sort key and its original position, so order among equals is visible.
struct Element {
    int key = 0;
    int origin = 0;
};
using Ref = std::shared_ptr<Element>;

// Orders by key alone and ignores origin, so elements with the same key are equal to the sort. The
// counters are mutable because Compare is const.
class KeyComparator : public Comparator<Ref> {
public:
    mutable int calls = 0;
    mutable QList<int> seen; // origins of the first operand, when recording
    bool record = false;
    // A negative value turns the failure off. With 20, the first 20 calls succeed and the 21st
    // throws, as does any call after it.
    int throwAfter = -1;

    int Compare(const Ref &a, const Ref &b) const override
    {
        if (throwAfter >= 0 && calls >= throwAfter)
            throw std::runtime_error("comparison failed");
        ++calls;
        if (record) {
            // One call adds two neighbouring entries, the origins of both operands, and the
            // ninther test reads them back in pairs.
            seen << a->origin << b->origin;
        }
        return a->key < b->key ? -1 : (a->key > b->key ? 1 : 0);
    }
    int Compare(const Ref &, const QString &) const override { return 0; }
};

// The origin is the index in the list given, so an untouched array reads 0, 1, 2 and so on.
QList<Ref> makeArray(const QList<int> &keys)
{
    QList<Ref> array;
    for (int i = 0; i < keys.size(); ++i)
        array << std::make_shared<Element>(Element{keys[i], i});
    return array;
}

QList<int> keysOf(const QList<Ref> &array)
{
    QList<int> keys;
    for (const Ref &e : array)
        keys << e->key;
    return keys;
}

QList<int> originsOf(const QList<Ref> &array)
{
    QList<int> origins;
    for (const Ref &e : array)
        origins << e->origin;
    return origins;
}

// Equal neighbours are accepted. The keys are compared directly, so a check does not add to the
// comparator's calls or make it throw.
bool isSorted(const QList<Ref> &array)
{
    return std::is_sorted(array.begin(), array.end(), [](const Ref &a, const Ref &b) { return a->key < b->key; });
}

} // namespace

class TestSortLibrary : public QObject {
    Q_OBJECT

private slots:
    // The limits are twice the base-2 logarithm of n, cut only after doubling. For 12 that is 2 *
    // 3.58 = 7.17, so 7; cutting the logarithm first would give 6. For 1000 it is 19.93, so 19.
    void depthLimit_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("limit");
        QTest::newRow("12") << 12 << 7;
        QTest::newRow("100") << 100 << 13;
        QTest::newRow("1000") << 1000 << 19;
        QTest::newRow("10000") << 10000 << 26;
    }
    void depthLimit()
    {
        QFETCH(int, n);
        QFETCH(int, limit);
        QCOMPARE(SortLibrary::DepthLimit(n), limit);
    }

    void medianOf3_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("result"); // 0 a, 1 b, 2 c
        QTest::newRow("a<b<c") << 1 << 2 << 3 << 1;
        QTest::newRow("a<c<=b") << 1 << 3 << 2 << 2;
        QTest::newRow("c<=a<b") << 2 << 3 << 1 << 0;
        QTest::newRow("b<=a<c") << 2 << 1 << 3 << 0;
        QTest::newRow("b<c<=a") << 3 << 1 << 2 << 2;
        QTest::newRow("c<=b<=a") << 3 << 2 << 1 << 1;
        // With three equal keys the middle argument is the one returned.
        QTest::newRow("all equal") << 5 << 5 << 5 << 1;
    }
    void medianOf3()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, c);
        QFETCH(int, result);
        const QList<Ref> items = makeArray({a, b, c});
        KeyComparator comparator;
        const Ref &median = SortLibrary::MedianOf3(items[0], items[1], items[2], comparator);
        // Pointers are compared instead of keys, so the tests with equal keys also fix which of
        // the equal elements is returned.
        QCOMPARE(median.get(), items[result].get());
    }

    void sort_producesAscendingOrder_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QList<int> ascending, descending, constant, random, fewDistinct;
        // A fixed seed gives the same data in every run, so a failure can be repeated.
        QRandomGenerator generator(42);
        for (int i = 0; i < 3000; ++i) {
            ascending << i;
            descending << 3000 - i;
            constant << 7;
            random << int(generator.bounded(100000));
            fewDistinct << int(generator.bounded(3));
        }
        QTest::newRow("empty") << QList<int>();
        QTest::newRow("one") << QList<int>{4};
        QTest::newRow("ascending") << ascending;
        QTest::newRow("descending") << descending;
        QTest::newRow("constant") << constant;
        QTest::newRow("random") << random;
        QTest::newRow("few distinct keys") << fewDistinct;
        QTest::newRow("organ pipe") << QList<int>{1, 3, 5, 7, 9, 11, 13, 15, 14, 12, 10, 8, 6, 4, 2, 0};
    }
    void sort_producesAscendingOrder()
    {
        QFETCH(QList<int>, keys);
        QList<Ref> array = makeArray(keys);
        KeyComparator comparator;
        // Both bounds are inclusive. The empty array passes 0 and -1, which Sort has to accept as
        // nothing to do.
        SortLibrary::Sort(array, comparator, 0, int(array.size()) - 1);
        QVERIFY(isSorted(array));
        // Being in order is not enough, as an array with a lost or doubled element could pass too.
        // Comparing with the sorted input catches that.
        QList<int> expected = keys;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(keysOf(array), expected);
    }

    void sort_allEqualKeepsOrder()
    {
        // 500 elements are far beyond the 11 that insertion sort handles alone, so the order kept
        // here does not come from that step's stability.
        QList<Ref> array = makeArray(QList<int>(500, 3));
        KeyComparator comparator;
        SortLibrary::Sort(array, comparator, 0, 499);
        QList<int> identity;
        for (int i = 0; i < 500; ++i)
            identity << i;
        QCOMPARE(originsOf(array), identity);
    }

    void sort_elevenElementsIsStable()
    {
        // Insertion sort alone: equal keys keep their order.
        QList<Ref> array = makeArray({2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 0});
        KeyComparator comparator;
        SortLibrary::Sort(array, comparator, 0, 10);
        QCOMPARE(keysOf(array), (QList<int>{0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2}));
        // The 0 came from position 10, the ones from the odd positions and the twos from the even
        // ones, each group still in rising order.
        QCOMPARE(originsOf(array), (QList<int>{10, 1, 3, 5, 7, 9, 0, 2, 4, 6, 8}));
    }

    void sort_twelveElementsPartitions()
    {
        // Twelve elements go through a partition, which moves equal keys out of their order.
        QList<Ref> array = makeArray({2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 0, 1});
        KeyComparator comparator;
        SortLibrary::Sort(array, comparator, 0, 11);
        QVERIFY(isSorted(array));
        // The list is what a stable sort would give, so a difference shows that the partition ran.
        // One element fewer and the test above applies.
        QVERIFY(originsOf(array) != (QList<int>{10, 1, 3, 5, 7, 9, 11, 0, 2, 4, 6, 8}));
    }

    void sort_rangeInsideLargerArray()
    {
        QList<Ref> array = makeArray({9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1, -2, -3, -4, -5, -6, -7, -8, -9, -10});
        KeyComparator comparator;
        // The range 3 to 16 holds 14 elements, enough to be partitioned. The three elements in
        // front and the three behind must stay as they were, even though -8 to -10 are smaller
        // than all the keys in the range.
        SortLibrary::Sort(array, comparator, 3, 16);
        QCOMPARE(keysOf(array),
                 (QList<int>{9, 8, 7, -7, -6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, -8, -9, -10}));
    }

    void ninther_samplesEveryFifthElement()
    {
        // 42 elements: the pivot is chosen from offsets 0, 5, 10, ... 35 and the last.
        QList<int> keys;
        // 17 and 42 have no common factor, so each key from 0 to 41 occurs exactly once and no
        // ties disturb the medians.
        for (int i = 0; i < 42; ++i)
            keys << (i * 17) % 42;
        QList<Ref> array = makeArray(keys);
        KeyComparator comparator;
        comparator.record = true;
        // Called directly with a depth of 10, so that partitioning is allowed and the first
        // comparisons are those that choose the pivot.
        SortLibrary::pIntroSort(array, comparator, 0, 41, 10);
        // The medians compare sampled elements only; the partition then reaches element 1 or 40
        // first.
        QSet<int> sampled;
        for (int k = 0; k + 1 < comparator.seen.size(); k += 2) {
            const int a = comparator.seen[k], b = comparator.seen[k + 1];
            // Elements 1 and 40 are not among the samples, so the first comparison with either of
            // them marks the end of choosing the pivot.
            if (a == 1 || b == 1 || a == 40 || b == 40)
                break;
            sampled << a << b;
        }
        QCOMPARE(sampled, (QSet<int>{0, 5, 10, 15, 20, 25, 30, 35, 41}));
        QVERIFY(isSorted(array));
    }

    void depthZero_usesHeapSortOrInsertion()
    {
        QList<int> keys{5, 3, 9, 1, 1, 8, 2, 7, 0, 6, 4, 3};
        QList<Ref> array = makeArray(keys);
        KeyComparator comparator;
        // A depth of 0 allows no further partition, so 12 elements must go to heap sort.
        SortLibrary::pIntroSort(array, comparator, 0, 11, 0);
        QVERIFY(isSorted(array));
        QList<Ref> heap = makeArray(keys);
        SortLibrary::HeapSort(heap, comparator, 0, 11);
        // The keys 1 and 3 occur twice. Equal origins therefore mean that even ties came out as
        // HeapSort leaves them, which sorted keys alone would not show.
        QCOMPARE(originsOf(array), originsOf(heap));

        // Eleven elements with depth 0 are still sorted by (stable) insertion sort.
        QList<Ref> eleven = makeArray({1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1});
        SortLibrary::pIntroSort(eleven, comparator, 0, 10, 0);
        QCOMPARE(originsOf(eleven), (QList<int>{1, 3, 5, 7, 9, 0, 2, 4, 6, 8, 10}));
    }

    void heapSort_sortsLargeInput()
    {
        QList<int> keys;
        QRandomGenerator generator(7);
        // 2000 elements share only 50 keys, about 40 each, so the heap deals with many ties.
        for (int i = 0; i < 2000; ++i)
            keys << int(generator.bounded(50));
        QList<Ref> array = makeArray(keys);
        KeyComparator comparator;
        SortLibrary::HeapSort(array, comparator, 0, 1999);
        QVERIFY(isSorted(array));
    }

    void comparatorFailure_keepsEveryElementOnce_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("throwAfter");
        // The number of calls allowed has to stay below what the full sort needs, or nothing is
        // thrown. Insertion sort of 11 elements takes at most 11 * 10 / 2 = 55 comparisons, and
        // this one is stopped after 20.
        QTest::newRow("insertion") << 11 << 10 << 20;
        QTest::newRow("heap sort") << 200 << 0 << 900;
        QTest::newRow("partition") << 200 << 10 << 300;
    }
    void comparatorFailure_keepsEveryElementOnce()
    {
        QFETCH(int, size);
        QFETCH(int, depth);
        QFETCH(int, throwAfter);
        QList<int> keys;
        QRandomGenerator generator(3);
        for (int i = 0; i < size; ++i)
            keys << int(generator.bounded(1000));
        QList<Ref> array = makeArray(keys);
        KeyComparator comparator;
        comparator.throwAfter = throwAfter;
        // The depth picks the algorithm that gets interrupted: 200 elements at depth 0 go to heap
        // sort, at depth 10 to the partition.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, SortLibrary::pIntroSort(array, comparator, 0, size - 1, depth));
        // After the failure the array may be in any order, so the origins are sorted first. They
        // must then read 0 to size - 1: a sort that holds an element outside the array while
        // comparing has to put it back before the exception leaves.
        QList<int> origins = originsOf(array);
        std::sort(origins.begin(), origins.end());
        QList<int> identity;
        for (int i = 0; i < size; ++i)
            identity << i;
        QCOMPARE(origins, identity);
    }
};

// These tests need no windows, so they run without a GUI application.
QTEST_GUILESS_MAIN(TestSortLibrary)
#include "TestSortLibrary.moc"
