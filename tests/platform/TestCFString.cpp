/*
 * Checks that text passes through the string wrappers unchanged, that copies and assignments
 * manage references correctly, and that edits change just the string they are called on. Immutable
 * strings serve as sources and arguments, while the editing table runs one named operation per row
 * on a fresh mutable string. Failures matter as much as results: bad ranges must leave the text
 * alone, and a wrapper without a reference must name the operation that was tried.
 */
#include "platform/CFException.h"
#include "platform/CFMutableString.h"
#include "platform/CFString.h"

#include "CFObjectCount.h"

#include <QtTest>

class TestCFString : public BalancedCFTest {
    Q_OBJECT

private:
    // Runs f and checks both names carried by the exception, not just its type. A failed check
    // returns from this helper alone, so the calling slot goes on to its next line.
    template <class F> static void expectNil(F f, const QString &method, const QString &className)
    {
        try {
            f();
            // Reached when f returned normally, which is itself a failure.
            QFAIL("no CFNilObjectException");
        } catch (const CFNilObjectException &e) {
            QCOMPARE(e.MethodName, method);
            QCOMPARE(e.ClassName, className);
        }
    }

private slots:

    // Length is counted in UTF-16 units, not characters, which is why the expected number is a
    // separate column.
    void text_crossesBothWaysWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("units");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("ascii") << QStringLiteral("example.com") << 11;
        QTest::newRow("accents") << QStringLiteral("Zürich café") << 11;
        // The emoji takes a surrogate pair: 1 + 2 + 1 = 4 units.
        QTest::newRow("outside the BMP") << QStringLiteral("a\U0001F600b") << 4;
        // The nul is ordinary text here; neither the length nor the value may stop at it.
        QTest::newRow("embedded nul") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")) << 3;
    }
    void text_crossesBothWaysWhole()
    {
        QFETCH(QString, text);
        QFETCH(int, units);
        const CFString s(text);
        QCOMPARE(s.Length(), units);
        QCOMPARE(s.Value(), text);
        QCOMPARE(QString(s), text);
        // Without an encoding the raw UTF-16 comes back, two bytes per unit, so the emoji row
        // gives 8.
        QCOMPARE(s.Value(std::nullopt).size(), 2 * units);
        QCOMPARE(QString::fromUtf8(s.Value(CFString::TextEncoding::UTF8)), text);
    }

    void asciiString_marksEachMissingCharacterOnce()
    {
        // Five UTF-16 units but four characters: the surrogate pair must give one question mark,
        // not two.
        const CFString s(QStringLiteral("a\u00e9\U0001F600z"));
        QCOMPARE(s.ASCIIString(), QStringLiteral("a??z"));
        QCOMPARE(CFString(QStringLiteral("plain")).UTF8String(), QStringLiteral("plain"));
    }

    void characters_countsFromOneWhileTheSubstringCountsFromZero()
    {
        const CFString s(QStringLiteral("abcdef"));
        const CFString sub(&s, 0, 3);
        // The same three letters, with start 1 here and start 0 in the substring constructor;
        // mixing them up shifts the text by one.
        QCOMPARE(s.Characters(1, 3), QStringLiteral("abc"));
        QCOMPARE(sub.Value(), QStringLiteral("abc"));
        // Start 4 with length 3 would end at 7, past the six units there are.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, CFString(&s, 4, 3));
        // The cast picks the copying overload; a bare nullptr would not say which constructor is
        // meant.
        QVERIFY_THROWS_EXCEPTION(NilObjectException, CFString(static_cast<const CFString *>(nullptr)));
    }

    void comparisons()
    {
        const CFString a(QStringLiteral("same")), b(QStringLiteral("same")), c(QStringLiteral("Same"));
        // A nil right side is allowed and gives -1, with no exception.
        QCOMPARE(a.Operator_Compare(static_cast<const CFString *>(nullptr)), -1);
        QCOMPARE(a.Operator_Compare(&b), 0);
        QCOMPARE(a.Operator_Compare(QStringLiteral("samf")), -1);
        QCOMPARE(a.Compare(&b, 0), 0);
        // Option 0 respects case; the case-insensitive option on the next line makes the same pair
        // equal.
        QVERIFY(a.Compare(&c, 0) != 0);
        QCOMPARE(a.Compare(&c, kCFCompareCaseInsensitive), 0);
        QCOMPARE(a + QStringLiteral("!"), QStringLiteral("same!"));
        QCOMPARE(QStringLiteral("the ") + a, QStringLiteral("the same"));
    }

    void assignment_releasesTheOldStringOnce()
    {
        CFString s(QStringLiteral("old"));
        const CFTypeRef old = s.Handle();
        // Counted while the old string is live, so an equal count afterwards means one object made
        // and one released.
        const int live = CFSystem::LiveObjectCount();
        s = QStringLiteral("new");
        QVERIFY(!CFSystem::IsLive(old));
        QCOMPARE(CFSystem::LiveObjectCount(), live);
        QCOMPARE(s.Value(), QStringLiteral("new"));
        QCOMPARE(s.GetRetainCount(), 1);
    }

    void copies_areIndependent()
    {
        const CFString source(QStringLiteral("base"));
        const auto copy = source.Copy();
        const auto mutableCopy = source.GetMutableCopy();
        const CFString tail(QStringLiteral("+more"));
        // Appending to the mutable copy must reach neither the source nor the plain copy.
        mutableCopy->Append(&tail);
        QCOMPARE(mutableCopy->Value(), QStringLiteral("base+more"));
        QCOMPARE(source.Value(), QStringLiteral("base"));
        QCOMPARE(copy->Value(), QStringLiteral("base"));
    }

    // The operation column is a key into the chain of branches in editing(), which also fixes the
    // arguments.
    void editing_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("expected");
        // Truncating to the present length is allowed and changes nothing; a longer length is
        // refused in a later test.
        QTest::newRow("truncate to length") << "abcdef"
                                            << "truncate6"
                                            << "abcdef";
        QTest::newRow("truncate to 0") << "abcdef"
                                       << "truncate0"
                                       << "";
        QTest::newRow("pad two to five") << "ab"
                                         << "pad5"
                                         << "ab***";
        // Padding to a shorter length cuts the string.
        QTest::newRow("pad seven to five") << "abcdefg"
                                           << "pad5"
                                           << "abcde";
        // Called with 1 and 3, a start and a length: "bcd" goes. Were 3 an end position, "d" would
        // remain.
        QTest::newRow("delete") << "abcdef"
                                << "delete"
                                << "aef";
        QTest::newRow("insert") << "abef"
                                << "insert"
                                << "abcdef";
        // The letters after the first of each word are lowered as well.
        QTest::newRow("capitalize") << "hello wORLD"
                                    << "capitalize"
                                    << "Hello World";
        // The result is longer than the start, seven units from six, so the conversion cannot work
        // unit by unit in place.
        QTest::newRow("upper") << "Straße"
                               << "upper"
                               << "STRASSE";
        QTest::newRow("lower") << "ABC"
                               << "lower"
                               << "abc";
        // Trimming works on the ends; the star between the letters stays.
        QTest::newRow("trim chars") << "**ab*c**"
                                    << "trimStar"
                                    << "ab*c";
        QTest::newRow("trim whitespace") << " \t ab c \n"
                                         << "trim"
                                         << "ab c";
    }
    void editing()
    {
        QFETCH(QString, start);
        QFETCH(QString, operation);
        QFETCH(QString, expected);
        CFMutableString s(start);
        const CFString star(QStringLiteral("*"));
        const CFString cd(QStringLiteral("cd"));
        // A name that matches no branch leaves the string as it was, so a new kind of row needs a
        // branch here.
        if (operation == QStringLiteral("truncate6"))
            s.Truncate(6);
        else if (operation == QStringLiteral("truncate0"))
            s.Truncate(0);
        else if (operation == QStringLiteral("pad5"))
            s.Pad(5, &star, 0);
        else if (operation == QStringLiteral("delete"))
            s.Delete(1, 3);
        else if (operation == QStringLiteral("insert"))
            s.Insert(2, &cd);
        else if (operation == QStringLiteral("capitalize"))
            s.Capitalize();
        else if (operation == QStringLiteral("upper"))
            s.ToUppercase();
        else if (operation == QStringLiteral("lower"))
            s.ToLowercase();
        else if (operation == QStringLiteral("trimStar"))
            s.Trim(&star);
        else if (operation == QStringLiteral("trim"))
            s.Trim();
        QCOMPARE(s.Value(), expected);
    }

    void editing_refusesPositionsOutsideTheString()
    {
        CFMutableString s(QStringLiteral("abc"));
        const CFString x(QStringLiteral("x"));
        // Start 2 with length 5 runs past the three units.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, s.Delete(2, 5));
        // Position 3 would be the end of the string; 4 is beyond it.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, s.Insert(4, &x));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, s.Truncate(9));
        QVERIFY_THROWS_EXCEPTION(NilObjectException, s.Append(nullptr));
        // After four refused edits the text is whole, so the checks must come before the change.
        QCOMPARE(s.Value(), QStringLiteral("abc"));
    }

    void anImmutableStringCannotBeEdited()
    {
        const CFString plain(QStringLiteral("fixed"));
        // A mutable wrapper around an immutable object: what counts is the object's own kind, not
        // the wrapper's class.
        CFMutableString posing(plain.GetReference(), true);
        QVERIFY_THROWS_EXCEPTION(UnsupportedOperationException, posing.ToUppercase());
        QCOMPARE(plain.Value(), QStringLiteral("fixed"));
    }

    void operationsWithoutAReference_reportTheirNames()
    {
        CFMutableString s(QStringLiteral("x"));
        s.Destructor();
        // The wrapper keeps its (released) reference: the layer refuses to follow it.
        QVERIFY_THROWS_EXCEPTION(InvalidArgumentException, s.Length());
        // A default-made string is an empty one with a working reference, unlike the hollow
        // wrapper in the next test.
        CFString empty;
        QCOMPARE(empty.Length(), 0);
        QCOMPARE(empty.Value(), QString());
    }

    void nilWrapper_namesTheOperation()
    {
        struct Hollow : CFMutableString {
            Hollow() : CFMutableString() { ReleaseReference(); }
        };
        Hollow s;
        expectNil([&] { s.ToUppercase(); }, QStringLiteral("ToUppercase"), QStringLiteral("CFMutableString"));
        // Value asks for the length first, so that is the operation named.
        expectNil([&] { s.Value(); }, QStringLiteral("Length"), QStringLiteral("CFString"));
        expectNil([&] { s.Trim(); }, QStringLiteral("Trim"), QStringLiteral("CFMutableString"));
        CFMutableString target(QStringLiteral("b"));
        // Here the target is sound and the argument lacks the reference; the exception still names
        // the target's method.
        expectNil([&] { target.Insert(0, &s); }, QStringLiteral("Insert"), QStringLiteral("CFMutableString"));
    }
};

QTEST_GUILESS_MAIN(TestCFString)
#include "TestCFString.moc"
