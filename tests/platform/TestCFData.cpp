/*
 * Tests the immutable CFData and the editable CFMutableData by comparing their bytes with
 * QByteArray values. The cases cover copying on the way in and out, the limits of ranges and
 * lengths, and edits that keep the same underlying object. Refused calls must raise a particular
 * exception type, and the last test checks which method an exception names when the object has no
 * reference.
 */
#include "platform/CFData.h"
#include "platform/CFException.h"
#include "platform/CFMutableData.h"

#include "CFObjectCount.h"

#include <QtTest>

#include <functional>

namespace {

// The length is given because the text holds zero bytes, at which a plain C string would end. The
// literal is split before byte because a hexadecimal escape takes in as many hex digits as follow,
// so the b would become part of it. The parts have 7 and 5 bytes, 12 in total.
const QByteArray kBytes("\x00\x01zero\x00"
                        "byte\xff",
                        12);


} // namespace

class TestCFData : public BalancedCFTest {
    Q_OBJECT

private slots:
    void constructors_copyTheBytesWhole()
    {
        QByteArray block = kBytes;
        const CFData fromBlock(&block, CFIndex(block.size()));
        const CFData fromText(kBytes);
        const CFData firstFour(&block, 4);
        // Changes the source block after the objects were made. They must still show the old
        // bytes, so the constructors have to copy them and not keep a pointer to the block. kBytes
        // is not affected, since QByteArray separates shared copies on writing.
        block[2] = 'Z';
        QCOMPARE(fromBlock.Length(), 12);
        QCOMPARE(fromBlock.Value(), kBytes);
        QCOMPARE(QByteArray(fromText), kBytes);
        QCOMPARE(firstFour.Value(), kBytes.left(4));
        QVERIFY(fromBlock.Equals(&fromText));
    }

    void constructors_emptyAndRefused()
    {
        // A null block is accepted as long as the length is 0. With length 3 below it raises,
        // because there is nothing to read from.
        QCOMPARE(CFData(nullptr, 0).Length(), 0);
        QCOMPARE(CFData(QByteArray()).Length(), 0);
        QCOMPARE(CFData().Length(), 0);
        const QByteArray block("abc");
        QVERIFY_THROWS_EXCEPTION(NilObjectException, CFData(nullptr, 3));
        QVERIFY_THROWS_EXCEPTION(NilObjectException, CFData(static_cast<const QByteArray *>(nullptr)));
        // The block has 3 bytes, so a length of 4 would read past its end.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, CFData(&block, 4));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, CFData(&block, -1));
    }

    void value_isACopyOfTheAskedRange_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("bytes");
        // A length of 0 means the whole data, not an empty result.
        QTest::newRow("all") << 0 << 0 << kBytes;
        // From the start, a length beyond the end is cut to the 12 bytes there are. With a later
        // start this does not hold: value_outsideTheDataRaises expects 10 and 5 to raise, as they
        // would reach 15.
        QTest::newRow("more than there is") << 0 << 100 << kBytes;
        QTest::newRow("fewer") << 0 << 3 << kBytes.left(3);
        QTest::newRow("from the middle") << 2 << 4 << kBytes.mid(2, 4);
    }
    void value_isACopyOfTheAskedRange()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QByteArray, bytes);
        const CFData data(kBytes);
        QByteArray copy = data.Value(start, length);
        QCOMPARE(copy, bytes);
        // Overwrites the returned bytes to show that they are separate from the data's own.
        copy.fill('!');
        QCOMPARE(data.Value(), kBytes);
    }

    void value_outsideTheDataRaises()
    {
        const CFData data(kBytes);
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, data.Value(10, 5));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, data.Value(-1, 2));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, data.Value(0, -2));
    }

    void assignment_replacesTheData()
    {
        CFData data(QByteArray("old"));
        const CFTypeRef old = data.Handle();
        data = QByteArray("new bytes");
        // The wrapper held the sole reference to the old object, so the assignment must release it
        // and end its life. The new object then starts with a count of 1.
        QVERIFY(!CFSystem::IsLive(old));
        QCOMPARE(data.Value(), QByteArray("new bytes"));
        QCOMPARE(data.GetRetainCount(), 1);
    }

    void mutable_editsInPlace()
    {
        CFMutableData data(QByteArray("hello"));
        const CFTypeRef ref = data.Handle();
        const QByteArray world(" world!!");
        // Takes 6 of the block's 8 bytes, a space and world, and leaves out the exclamation marks.
        data.Append(&world, 6);
        QCOMPARE(data.Value(), QByteArray("hello world"));
        data.Delete(0, 6);
        QCOMPARE(data.Value(), QByteArray("world"));
        const QByteArray longer("WORLD, again");
        // Replaces 5 bytes with 12, so the data grows. The next replacement swaps the 7 bytes up
        // to and including the space for a single w, so it shrinks to wagain.
        data.ReplaceBytes(0, 5, &longer);
        QCOMPARE(data.Value(), QByteArray("WORLD, again"));
        const QByteArray shorter("w");
        data.ReplaceBytes(0, 7, &shorter);
        QCOMPARE(data.Value(), QByteArray("wagain"));
        data.SetLength(2);
        // Cuts to wa and then grows by 3. The added bytes must be zero and not what was there
        // before the cut.
        data.IncreaseLength(3);
        QCOMPARE(data.Value(), QByteArray("wa\0\0\0", 5));
        data.SetLength(0);
        QCOMPARE(data.Length(), 0);
        // The handle is unchanged after growing, shrinking and emptying, so others who hold the
        // reference see the edits.
        QCOMPARE(data.Handle(), ref);
    }

    void mutable_replacingWithNothingDeletes()
    {
        CFMutableData a(QByteArray("abcdef")), b(QByteArray("abcdef"));
        // Removes the 3 bytes from position 1, bcd, and leaves aef, just as Delete does with the
        // same range.
        a.ReplaceBytes(1, 3, nullptr);
        b.Delete(1, 3);
        QCOMPARE(a.Value(), b.Value());
        QCOMPARE(a.Value(), QByteArray("aef"));
    }

    // Nothing outside the data or the block is ever touched; the data stays as it was.
    void mutable_refusesRangesOutsideTheData()
    {
        CFMutableData data(QByteArray("abc"));
        const QByteArray two("xy");
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, data.Delete(2, 5));
        // Position 4 lies past the end of 3 bytes, so it is refused even though no bytes would be
        // replaced.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, data.ReplaceBytes(4, 0, &two));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, data.Append(&two, 3));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, data.SetLength(-1));
        QVERIFY_THROWS_EXCEPTION(InvalidArgumentException, data.IncreaseLength(-1));
        // Adding 3 to this amount goes beyond a signed 32-bit number. It must raise, not wrap
        // round to a negative length.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, data.IncreaseLength(0x7FFFFFFF));
        QVERIFY_THROWS_EXCEPTION(NilObjectException, data.Append(nullptr));
        QCOMPARE(data.Value(), QByteArray("abc"));
    }

    void mutable_fromEmptyOrBytesIsMutable()
    {
        const QByteArray two("xy");
        CFMutableData empty(nullptr, 0);
        empty.Append(&two);
        QCOMPARE(empty.Value(), two);
        CFMutableData fromBlock(&two, 1);
        fromBlock.Append(&two);
        QCOMPARE(fromBlock.Value(), QByteArray("xxy"));
        CFMutableData assigned;
        // Assigning plain bytes must again create an editable object. With an immutable one, the
        // Append that follows would raise.
        assigned = QByteArray("now");
        assigned.Append(&two);
        QCOMPARE(assigned.Value(), QByteArray("nowxy"));
    }

    void mutableCopy_ofEmptyDataCanGrow()
    {
        const CFData source;
        const auto copy = source.GetMutableCopy();
        const QByteArray more("more");
        // The copy must be able to grow although its source is empty, and the source must stay at
        // length 0.
        copy->Append(&more);
        QCOMPARE(copy->Value(), more);
        QCOMPARE(source.Length(), 0);
        // The layer refuses to change an immutable object.
        QVERIFY_THROWS_EXCEPTION(UnsupportedOperationException,
                                 CFSystem::CFDataAppendBytes(source.Handle(), more, 4));
    }

    void withoutAReference_operationsNameThemselves()
    {
        struct Hollow : CFMutableData {
            // Gives up the reference right after construction, so the calls below meet an object
            // without a handle.
            Hollow() { ReleaseReference(); }
        };
        Hollow data;
        QCOMPARE(NilExceptionPlace([&] { data.Length(); }), QStringLiteral("CFData.Length"));
        // Value and the conversion to QByteArray both report GetBytes, the method in which they
        // find the missing reference. In the same way SetLength reports Length, so a new way of
        // fetching the bytes would change these names.
        QCOMPARE(NilExceptionPlace([&] { data.Value(); }), QStringLiteral("CFData.GetBytes"));
        QCOMPARE(NilExceptionPlace([&] { static_cast<QByteArray>(data); }), QStringLiteral("CFData.GetBytes"));
        QCOMPARE(NilExceptionPlace([&] { data.GetMutableCopy(); }), QStringLiteral("CFData.GetMutableCopy"));
        QString error;
        QCOMPARE(NilExceptionPlace([&] { data.CreateObjectFromPropertyList(error); }),
                 QStringLiteral("CFData.CreateObjectFromPropertyList"));
        QCOMPARE(NilExceptionPlace([&] { data.Delete(0, 0); }), QStringLiteral("CFMutableData.Delete"));
        QCOMPARE(NilExceptionPlace([&] { data.SetLength(1); }), QStringLiteral("CFMutableData.Length"));
        QCOMPARE(NilExceptionPlace([&] { data.ReplaceBytes(0, 0, nullptr); }), QStringLiteral("CFMutableData.ReplaceBytes"));
    }
};

QTEST_GUILESS_MAIN(TestCFData)
#include "TestCFData.moc"
