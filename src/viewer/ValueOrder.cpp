/*
 * Turns values into keys and compares the keys, so that a sort can convert each value once. KindOf
 * picks the kind, KeyOf fills the fields which that kind uses, and Compare looks at the kind first
 * and then at those fields. Text keys come from KeyOfText, which folds case and packs the leading
 * bytes through SetPrefixFrom.
 */
#include "viewer/ValueOrder.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ValueOrder {

namespace {

// Uses only <, so a NaN would come out equal to every number; Compare deals with NaN before it
// gets here.
template <typename T>
int sign(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

Kind KindOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return Nothing;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return Number;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return Date;
    case QMetaType::QString:
        return Text;
    default:
        return Other;
    }
}

Key KeyOf(const QVariant &value)
{
    Key key;
    key.kind = KindOf(value);
    switch (key.kind) {
    case Number:
        key.isDouble = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
        if (key.isDouble)
            key.number = value.toDouble();
        else
            key.whole = value.toLongLong();
        break;
    case Date:
        // A plain date counts as the start of its day in local time, so it comes before any later
        // time of that day.
        key.whole = value.typeId() == QMetaType::QDate ? value.toDate().startOfDay().toMSecsSinceEpoch()
                                                        : value.toDateTime().toMSecsSinceEpoch();
        break;
    case Text:
        return KeyOfText(value.toString().toUtf8());
    default:
        break;
    }
    return key;
}

Key KeyOfText(QByteArrayView utf8, bool pointIntoText)
{
    Key key;
    key.kind = Text;
    const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    const char *end = utf8.data() + utf8.size();
    // Finds the first byte that folding could change: "abC" stops at C, "abc" reaches the end.
    // What lies before it is ASCII, so the test for other bytes can start here.
    const char *change = std::find_if(utf8.data(), end, [&](char c) { return (c & 0x80) || upper(c); });
    if (change == end && pointIntoText) {
        key.text = QByteArray::fromRawData(utf8.data(), utf8.size());
    } else if (std::any_of(change, end, [](char c) { return c & 0x80; })) {
        key.text = QString::fromUtf8(utf8).toCaseFolded().toUtf8();
    } else {
        key.text = utf8.toByteArray();
        for (char &c : key.text)
            if (upper(c))
                c = char(c - 'A' + 'a');
    }
    SetPrefixFrom(key, 0);
    return key;
}

// Keys compared with each other need the same `start`, no larger than what their texts share, or
// Compare would miss a difference in the skipped bytes.
void SetPrefixFrom(Key &key, qsizetype start)
{
    const auto eightFrom = [&key](qsizetype from) {
        // The first byte lands highest and missing bytes count as 0, so number order is byte
        // order: "ab" gives 0x6162000000000000, below "abc" with 0x6162630000000000. The quint8
        // cast keeps a byte above 0x7F from setting the higher bits.
        quint64 bytes = 0;
        for (qsizetype i = from; i < from + 8; ++i)
            bytes = (bytes << 8) | (i < key.text.size() ? quint8(key.text.at(i)) : 0);
        return bytes;
    };
    key.prefix = eightFrom(start);
    key.prefix2 = eightFrom(start + 8);
}

qsizetype SharedStart(const Key &a, const Key &b)
{
    const qsizetype length = std::min(a.text.size(), b.text.size());
    const auto mismatch = std::mismatch(a.text.cbegin(), a.text.cbegin() + length, b.text.cbegin());
    return mismatch.first - a.text.cbegin();
}

int Compare(const Key &a, const Key &b)
{
    if (a.kind != b.kind)
        return sign(int(a.kind), int(b.kind));
    switch (a.kind) {
    case Number: {
        // A double that is no number has no place among numbers: it goes after all of them, so
        // the order stays one a sort can rely on.
        const bool aIsNaN = a.isDouble && std::isnan(a.number);
        const bool bIsNaN = b.isDouble && std::isnan(b.number);
        if (aIsNaN || bIsNaN)
            return sign(int(aIsNaN), int(bIsNaN));
        // Whole numbers compare exactly; a double on either side compares as doubles.
        if (!a.isDouble && !b.isDouble)
            return sign(a.whole, b.whole);
        return sign(a.isDouble ? a.number : double(a.whole), b.isDouble ? b.number : double(b.whole));
    }
    case Date:
        return sign(a.whole, b.whole);
    case Text: {
        // Texts that differ in their first sixteen bytes are ordered by them.
        if (a.prefix != b.prefix)
            return sign(a.prefix, b.prefix);
        if (a.prefix2 != b.prefix2)
            return sign(a.prefix2, b.prefix2);
        // Equal prefixes do not prove equal texts, as more bytes may follow. The whole texts
        // decide, and when one begins the other, the shorter goes first.
        const qsizetype common = std::min(a.text.size(), b.text.size());
        const int c = std::memcmp(a.text.constData(), b.text.constData(), size_t(common));
        return c != 0 ? (c < 0 ? -1 : 1) : sign(a.text.size(), b.text.size());
    }
    default:
        return 0;
    }
}

int Compare(const QVariant &a, const QVariant &b)
{
    return Compare(KeyOf(a), KeyOf(b));
}

} // namespace ValueOrder
