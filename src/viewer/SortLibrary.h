#pragma once

#include <QList>
#include <QString>
#include <cmath>
#include <utility>

// The ordering a caller gives the sort library: negative when a sorts before b, 0 when they are
// equal for the sort, positive when a sorts after b. Only the sign is used.
template <typename T>
class Comparator {
public:
    virtual ~Comparator() = default;
    virtual int Compare(const T &a, const T &b) const = 0;
    // Comparison with a text; the sort library never calls it.
    virtual int Compare(const T &a, const QString &b) const = 0;
};

// An introspective sort of a range of an array in place: quicksort with three-way partitioning
// and sampled pivots, insertion sort for short ranges, heap sort once the recursion is too deep.
// It moves elements only and allocates nothing. Not stable beyond ranges of 11 elements.
namespace SortLibrary {

// Ranges of at most this many elements minus one (last - first) are left to insertion sort.
inline constexpr int kInsertionSortSpan = 10;
// Ranges wider than this (last - first) take their pivot from nine samples instead of three.
inline constexpr int kNintherSpan = 40;

template <typename T>
const T &MedianOf3(const T &a, const T &b, const T &c, const Comparator<T> &comparator)
{
    if (comparator.Compare(a, b) < 0) {
        if (comparator.Compare(b, c) < 0)
            return b;
        return comparator.Compare(a, c) < 0 ? c : a;
    }
    if (comparator.Compare(b, c) < 0)
        return comparator.Compare(a, c) < 0 ? a : c;
    return b;
}

template <typename T>
void InsertionSort(QList<T> &array, const Comparator<T> &comparator, int first, int last)
{
    for (int k = first + 1; k <= last; ++k) {
        T v = std::move(array[k]);
        int j = k - 1;
        try {
            while (j >= first && comparator.Compare(array[j], v) > 0) {
                array[j + 1] = std::move(array[j]);
                --j;
            }
        } catch (...) {
            // The element held aside goes back into the hole so none is lost.
            array[j + 1] = std::move(v);
            throw;
        }
        array[j + 1] = std::move(v);
    }
}

template <typename T>
void HeapSort(QList<T> &array, const Comparator<T> &comparator, int first, int last)
{
    if (last - first <= 0)
        return;
    auto child = [first](int w) { return 2 * w - first + 1; };
    auto parent = [first](int h) { return first + (h - first - 1) / 2; };

    for (int w0 = first + (last - first - 1) / 2; w0 >= first; --w0) {
        int w = w0;
        for (;;) {
            int c = child(w);
            if (c > last)
                break;
            if (c + 1 <= last && comparator.Compare(array[c], array[c + 1]) < 0)
                ++c;
            if (comparator.Compare(array[w], array[c]) >= 0)
                break;
            std::swap(array[w], array[c]);
            w = c;
        }
    }

    while (last >= first + 1) {
        T t = std::move(array[last]);
        array[last] = std::move(array[first]);
        const int end = last - 1;
        int h = first;
        try {
            for (;;) {
                int c = child(h);
                if (c > end)
                    break;
                if (c + 1 <= end && comparator.Compare(array[c], array[c + 1]) < 0)
                    ++c;
                array[h] = std::move(array[c]);
                h = c;
            }
            while (h != first) {
                const int r = parent(h);
                if (comparator.Compare(t, array[r]) <= 0)
                    break;
                array[h] = std::move(array[r]);
                h = r;
            }
        } catch (...) {
            // h is the one empty position; the held element fills it so none is lost.
            array[h] = std::move(t);
            throw;
        }
        array[h] = std::move(t);
        last = end;
    }
}

template <typename T>
void pIntroSort(QList<T> &array, const Comparator<T> &comparator, int first, int last, int depth)
{
    if (last - first <= kInsertionSortSpan) {
        InsertionSort(array, comparator, first, last);
        return;
    }
    if (depth <= 0) {
        HeapSort(array, comparator, first, last);
        return;
    }

    T pivot;
    if (last - first <= kNintherSpan) {
        pivot = MedianOf3(array[first], array[(first + last) / 2], array[last], comparator);
    } else {
        const int s = (last - first + 1) / 8;
        const T &m1 = MedianOf3(array[first], array[first + s], array[first + 2 * s], comparator);
        const T &m2 = MedianOf3(array[first + 3 * s], array[first + 4 * s], array[first + 5 * s], comparator);
        const T &m3 = MedianOf3(array[first + 6 * s], array[first + 7 * s], array[last], comparator);
        pivot = MedianOf3(m1, m2, m3, comparator);
    }

    int i = first, j = last, p = first - 1, q = last + 1;
    for (;;) {
        while (i <= j) {
            const int c = comparator.Compare(array[i], pivot);
            if (c > 0)
                break;
            if (c == 0 && ++p != i)
                std::swap(array[p], array[i]);
            ++i;
        }
        while (j >= i) {
            const int c = comparator.Compare(pivot, array[j]);
            if (c > 0)
                break;
            if (c == 0 && --q != j)
                std::swap(array[q], array[j]);
            --j;
        }
        if (j < i)
            break;
        std::swap(array[i], array[j]);
        ++i;
        --j;
    }

    int m = i - 1;
    for (int k = p; k >= first; --k)
        std::swap(array[k], array[m--]);
    for (int k = q; k <= last; ++k)
        std::swap(array[k], array[i++]);

    pIntroSort(array, comparator, first, m, depth - 1);
    pIntroSort(array, comparator, i, last, depth - 1);
}

// The depth limit for an array of n elements: the whole part of 2 log2 n.
inline int DepthLimit(qsizetype n)
{
    return n > 0 ? int(2.0 * std::log(double(n)) / std::log(2.0)) : 0;
}

// Sorts array[first..last] (both inclusive; last < first is an empty range).
template <typename T>
void Sort(QList<T> &array, const Comparator<T> &comparator, int first, int last)
{
    pIntroSort(array, comparator, first, last, DepthLimit(array.size()));
}

} // namespace SortLibrary
