/*
 * Checks how a number is stored, replaced, compared and read back. The constructor may change both
 * the value and the type it is asked for, and the table-driven staging test pins down that
 * mapping. The last tests go below the wrapper to the CFSystem calls, where narrowing, short
 * blocks and unknown types follow different rules from the constructor's. Rows use bare type
 * numbers, so the tables are best read together with the tests that fetch them.
 */
#include "platform/CFException.h"
#include "platform/CFNumber.h"

#include "CFObjectCount.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Copies the bytes out, which needs no alignment of the block. The block must hold at least
// sizeof(T) bytes.
template <class T> T read(const QByteArray &block)
{
    T value;
    std::memcpy(&value, block.constData(), sizeof value);
    return value;
}

} // namespace

class TestCFNumber : public BalancedCFTest {
    Q_OBJECT

private slots:
    // Each row gives a value and a requested type, then the value, type and size the number must
    // report. Several requested types share one stored type, so the last three columns can differ
    // from the request.
    void staging_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("readBack");
        QTest::addColumn<int>("storedType");
        QTest::addColumn<int>("byteSize");

        // 300 is 256 + 44, and the low byte alone survives.
        QTest::newRow("8-bit keeps the low byte") << 300.0 << 1 << 44.0 << 1 << 1;
        QTest::newRow("8-bit reads signed") << -1.0 << 1 << -1.0 << 1 << 1;
        QTest::newRow("char is 8-bit") << 300.0 << 7 << 44.0 << 1 << 1;
        // 70000 - 65536 = 4464; the negative row below mirrors it.
        QTest::newRow("16-bit keeps the low half") << 70000.0 << 2 << 4464.0 << 2 << 2;
        QTest::newRow("short is 16-bit") << -70000.0 << 8 << -4464.0 << 2 << 2;
        QTest::newRow("32-bit cuts the fraction") << 2.9 << 3 << 2.0 << 3 << 4;
        // Cutting gives -2 where rounding down would give -3.
        QTest::newRow("32-bit cuts towards zero") << -2.9 << 3 << -2.0 << 3 << 4;
        // Values outside the 32-bit range stop at its nearest end and do not wrap.
        QTest::newRow("32-bit holds the top end") << 3.0e9 << 3 << 2147483647.0 << 3 << 4;
        QTest::newRow("32-bit holds the bottom end") << -3.0e9 << 9 << -2147483648.0 << 3 << 4;
        QTest::newRow("NaN becomes 0") << kNaN << 3 << 0.0 << 3 << 4;
        // Shows the order of the steps: 1.0e10 is first held at 2147483647, whose low byte is
        // 0xFF, and that reads as -1 in a signed byte.
        QTest::newRow("8-bit of a held end") << 1.0e10 << 1 << -1.0 << 1 << 1;
        QTest::newRow("long is 32-bit") << 5.5 << 10 << 5.0 << 3 << 4;
        QTest::newRow("CFIndex is 32-bit") << -7.0 << 14 << -7.0 << 3 << 4;
        // Single precision cannot hold 0.1 exactly as a double does, so the expected value takes
        // the same detour through float.
        QTest::newRow("float32 is single precision") << 0.1 << 5 << double(0.1f) << 5 << 4;
        QTest::newRow("float64") << 0.1 << 6 << 0.1 << 6 << 8;
        QTest::newRow("double is float64") << -1.5e300 << 13 << -1.5e300 << 6 << 8;
        // The value exceeds 32 bits and has a fraction; both survive because a double represents
        // it exactly.
        QTest::newRow("64-bit integer becomes float64") << 1.0e15 + 0.5 << 4 << 1.0e15 + 0.5 << 6 << 8;
        QTest::newRow("long long becomes float64") << 3.25 << 11 << 3.25 << 6 << 8;
        // Unlike type 5, this one is widened, so 0.1 comes back as the full double.
        QTest::newRow("float becomes float64") << 0.1 << 12 << 0.1 << 6 << 8;
        QTest::newRow("NSInteger becomes float64") << 2.5 << 15 << 2.5 << 6 << 8;
        QTest::newRow("CGFloat becomes float64") << 2.5 << 16 << 2.5 << 6 << 8;
        // Type numbers outside 1 to 16 are not refused; they fall back to float64.
        QTest::newRow("type 0") << 2.5 << 0 << 2.5 << 6 << 8;
        QTest::newRow("negative type") << 2.5 << -3 << 2.5 << 6 << 8;
        QTest::newRow("type beyond the last") << 2.5 << 17 << 2.5 << 6 << 8;
    }
    void staging()
    {
        QFETCH(double, value);
        QFETCH(int, type);
        QFETCH(double, readBack);
        QFETCH(int, storedType);
        QFETCH(int, byteSize);
        const CFNumber number(value, type);
        QCOMPARE(number.Value(), readBack);
        QCOMPARE(double(number), readBack);
        QCOMPARE(number.Type(), storedType);
        QCOMPARE(number.GetType(), storedType);
        QCOMPARE(number.ByteSize(), byteSize);
        // After staging, 5 and 6 are the two floating types left, whatever was requested.
        QCOMPARE(number.IsFloatType(), storedType == 5 || storedType == 6);
    }

    void assignments_replaceTheNumber()
    {
        CFNumber number(7, kCFNumberSInt32Type);
        // Kept as a raw reference without a retain, so that its liveness can be tested after the
        // replacement.
        const CFTypeRef first = number.Handle();
        // Without a type the new number is float64, whatever the old one was; plain assignment
        // below does likewise.
        number.SetValue(2.5);
        QVERIFY(!CFSystem::IsLive(first));
        QCOMPARE(number.Type(), 6);
        QVERIFY(number.IsFloatType());
        QCOMPARE(number.Value(), 2.5);

        // Setting with a type applies the constructor's narrowing, so 300 becomes 44 here too.
        number.SetValue(300, kCFNumberSInt8Type);
        QCOMPARE(number.Type(), 1);
        QCOMPARE(number.Value(), 44.0);

        number = 1.25;
        QCOMPARE(number.Type(), 6);
        QCOMPARE(number.GetValue(), 1.25);
        QCOMPARE(number.GetRetainCount(), 1);
    }

    // Expected order of a against b: -1, 0 or 1. Numbers compare by value across stored types.
    void compare_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<int>("typeA");
        QTest::addColumn<double>("b");
        QTest::addColumn<int>("typeB");
        QTest::addColumn<int>("order");
        QTest::newRow("equal across types") << 3.0 << 3 << 3.0 << 6 << 0;
        QTest::newRow("whole below fraction") << 2.0 << 3 << 2.5 << 6 << -1;
        QTest::newRow("fraction above whole") << 2.5 << 6 << 2.0 << 9 << 1;
        QTest::newRow("8 and 16 bits") << -1.0 << 1 << 1.0 << 2 << -1;
        // The float nearest 0.1 lies slightly above the double, so the result is 1; computing it
        // keeps the row true to the platform's float.
        QTest::newRow("single against double") << 0.1 << 5 << 0.1 << 6 << int(double(0.1f) > 0.1 ? 1 : -1);
        // NaN takes a fixed place, equal to itself and below other numbers, which plain floating
        // comparison would not give.
        QTest::newRow("NaN equals NaN") << kNaN << 6 << kNaN << 6 << 0;
        QTest::newRow("NaN below everything") << kNaN << 6 << -1.0e300 << 6 << -1;
    }
    void compare()
    {
        QFETCH(double, a);
        QFETCH(int, typeA);
        QFETCH(double, b);
        QFETCH(int, typeB);
        QFETCH(int, order);
        const CFNumber first(a, typeA), second(b, typeB);
        QCOMPARE(first.Compare(&second), order);
        // Swapping the operands must flip the sign, so each row tests both directions.
        QCOMPARE(second.Compare(&first), -order);
        QCOMPARE(first.GreaterThan(&second), order == 1);
        QCOMPARE(first.LessThan(&second), order == -1);
        QCOMPARE(first.Equals(&second), order == 0);
    }

    void compare_withNilRaisesNilObjectException()
    {
        const CFNumber number(1, kCFNumberSInt32Type);
        QVERIFY_THROWS_EXCEPTION(NilObjectException, number.Compare(nullptr));
        QVERIFY_THROWS_EXCEPTION(NilObjectException, number.GreaterThan(nullptr));
    }

    // Hollow makes a real number and then drops its reference, leaving a wrapper with nothing to
    // operate on. Each operation must raise under its own name.
    void operationsWithoutANumber_nameThemselves()
    {
        struct Hollow : CFNumber {
            Hollow() : CFNumber(1, kCFNumberSInt32Type) { ReleaseReference(); }
        };
        const Hollow number;
        QCOMPARE(NilExceptionPlace([&] { number.Value(); }), QStringLiteral("CFNumber.Value"));
        // The reported name is "IsFloat", shorter than the method's.
        QCOMPARE(NilExceptionPlace([&] { number.IsFloatType(); }), QStringLiteral("CFNumber.IsFloat"));
        QCOMPARE(NilExceptionPlace([&] { number.Type(); }), QStringLiteral("CFNumber.Type"));
        QCOMPARE(NilExceptionPlace([&] { number.ByteSize(); }), QStringLiteral("CFNumber.ByteSize"));
        QCOMPARE(NilExceptionPlace([&] { number.Compare(&number); }), QStringLiteral("CFNumber.Compare"));
    }

    // The layer underneath: reading back as another type tells whether anything was lost.
    void getValue_reportsLossAndWritesTheNearestValue_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("madeAs");
        QTest::addColumn<int>("readAs");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<bool>("exact");
        QTest::newRow("whole double to 32 bits") << 42.0 << 6 << 3 << qint64(42) << true;
        QTest::newRow("fraction cut") << 42.75 << 6 << 3 << qint64(42) << false;
        QTest::newRow("too large held") << 1.0e20 << 6 << 3 << qint64(2147483647) << false;
        QTest::newRow("NaN as 0") << kNaN << 6 << 4 << qint64(0) << false;
        // The layer holds at the nearest end, 127, where the constructor would keep the low byte.
        QTest::newRow("32 bits into 8") << 200.0 << 3 << 1 << qint64(127) << false;
        QTest::newRow("fits 8") << -100.0 << 3 << 1 << qint64(-100) << true;
    }
    void getValue_reportsLossAndWritesTheNearestValue()
    {
        QFETCH(double, value);
        QFETCH(int, madeAs);
        QFETCH(int, readAs);
        QFETCH(qint64, expected);
        QFETCH(bool, exact);
        const CFNumber number(value, madeAs);
        // Eight bytes have room for the widest type the rows read.
        QByteArray block(8, '\0');
        QCOMPARE(CFSystem::CFNumberGetValue(number.Handle(), readAs, block), exact);
        // The width must match the type written: one byte for 1, four for 3, and eight for the
        // 64-bit row.
        const qint64 written = readAs == 1 ? read<qint8>(block) : readAs == 3 ? read<qint32>(block) : read<qint64>(block);
        QCOMPARE(written, expected);
    }

    void layer_refusesShortBlocksAndUnknownTypes()
    {
        // A float64 needs eight bytes and gets four.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException,
                                 CFSystem::CFNumberCreate(kCFAllocatorDefault, kCFNumberFloat64Type, QByteArray(4, 0)));
        // Enough bytes but an unknown type: the layer returns 0 and does not raise, whereas the
        // wrapper would store a float64.
        QCOMPARE(CFSystem::CFNumberCreate(kCFAllocatorDefault, 99, QByteArray(8, 0)), CFTypeRef(0));
        const CFNumber number(1, kCFNumberSInt32Type);
        // Two bytes are too few for the four that a 32-bit read writes.
        QByteArray small(2, '\0');
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException,
                                 CFSystem::CFNumberGetValue(number.Handle(), kCFNumberSInt32Type, small));
    }
};

QTEST_GUILESS_MAIN(TestCFNumber)
#include "TestCFNumber.moc"
