/*
 * Checks the text, number and type functions of Basic against fixed tables and, for positions,
 * against a slow reference built in the test. Positions start at 1 and count code points, not
 * UTF-16 units; searches ignore case and answer 0 when nothing is found. Arguments out of range
 * give clipped or empty text, never an exception. One test also limits the time, so that the
 * position functions cannot fall back to scanning the whole text on each call.
 */
#include "platform/Basic.h"

#include <QDate>
#include <QElapsedTimer>
#include <QImage>
#include <QtTest>

#include <limits>

using namespace Basic;

class TestBasic : public QObject {
    Q_OBJECT
private slots:
    void positions_countCharactersNotUnits()
    {
        // Five UTF-16 units but four characters: a is 1, the emoji 2, b 3 and c 4.
        const QString s = QStringLiteral("a\U0001F600bc"); // an emoji is one character
        QCOMPARE(Len(s), 4);
        QCOMPARE(Mid(s, 3), QStringLiteral("bc"));
        QCOMPARE(Mid(s, 2, 1), QStringLiteral("\U0001F600"));
        QCOMPARE(Left(s, 2), QStringLiteral("a\U0001F600"));
        QCOMPARE(Right(s, 3), QStringLiteral("\U0001F600bc"));
        // The capital B matches b at character 3; counting units would give 4.
        QCOMPARE(InStr(s, QStringLiteral("B")), 3);
    }

    // Every position and count over texts with pairs, lone surrogates and pairs cut at block
    // edges, against the code points taken one by one.
    void positions_agreeWithTheCodePointsOneByOne_data()
    {
        // The halves are kept as separate strings so that the rows can also build texts with a
        // half missing or doubled, which is no valid Unicode.
        const QString high(QChar(0xD83D));
        const QString low(QChar(0xDE00));
        const QString pair = high + low;
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringLiteral("Hello");
        QTest::newRow("pairs") << QString(QStringLiteral("a") + pair + QStringLiteral("b") + pair + pair);
        QTest::newRow("lone high, lone low") << QString(high + QStringLiteral("x") + low + QStringLiteral("y"));
        // Only the second high half joins the low one, so the text has three characters: a lone
        // high, a pair and z.
        QTest::newRow("high high low") << QString(high + high + low + QStringLiteral("z"));
        QTest::newRow("high low low") << QString(high + low + low);
        QTest::newRow("ends on a high") << QString(QStringLiteral("ab") + high);
        // After 31 units the high half is unit 31 and the low half unit 32, counted from 0, so
        // code working in blocks of 8, 16 or 32 units meets the pair cut in two.
        QTest::newRow("pair across a block edge") << QString(QString(31, QLatin1Char('x')) + pair + QStringLiteral("yz"));
        // Behind the first pair, units and characters differ by one, so the second pair shows
        // whether that difference is carried on.
        QTest::newRow("pair after long run") << QString(QString(70, QLatin1Char('x')) + pair + QString(40, u'y') + pair);
    }
    void positions_agreeWithTheCodePointsOneByOne()
    {
        QFETCH(QString, text);
        QStringList points; // each code point as it stands in the text
        for (qsizetype i = 0; i < text.size();) {
            // A high half directly followed by a low one makes a point of two units; anything
            // else, a lone half included, is a point of one.
            const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
            points << text.mid(i, n);
            i += n;
        }
        const int len = int(points.size());
        // The reference slice, with from counted from 0. A start outside the text is moved to its
        // edge and a negative count becomes 0, so every combination below has a defined answer.
        auto span = [&](int from, int count) { return points.mid(qBound(0, from, len), qMax(0, count)).join(QString()); };
        QCOMPARE(Len(text), len);
        // Runs from below the first position to beyond the end, so the clipping at both edges is
        // compared too.
        for (int start = -1; start <= len + 2; ++start) {
            // Starts of -1 and 0 count as 1, and the result is turned into an index from 0.
            const int first = qMax(start, 1) - 1;
            QCOMPARE(Mid(text, start), span(first, len));
            QCOMPARE(Left(text, start), span(0, start));
            // With five characters, a count of 2 starts the slice at 3; a count of 7 is cut to 5
            // and gives the whole text; a negative one starts at the end and gives nothing.
            QCOMPARE(Right(text, start), span(len - qMin(qMax(start, 0), len), start));
            for (int count = -1; count <= len + 2; ++count)
                QCOMPARE(Mid(text, start, count), span(first, count));
            for (const QString &find : points) {
                if (find.size() == 1 && find.at(0).isSurrogate())
                    continue; // half a pair may also match inside a pair, where no position starts
                // Stays 0 when no position from first onward matches, or when the start lies past
                // the end and the loop does not run.
                int expected = 0;
                for (int i = first; i < len && expected == 0; ++i) {
                    if (span(i, len).startsWith(find, Qt::CaseInsensitive))
                        expected = i + 1;
                }
                QCOMPARE(InStr(start, text, find), expected);
            }
        }
    }

    // The position functions look only at the units their positions reach, so a long text costs
    // nothing more when read near its start, and a search costs what it scans.
    void positions_nearTheStartOfALongText_costNoWholeTextScan()
    {
        // Over a million blanks lie between the two ends, while the calls below need only a few
        // units at either end.
        const QString text = QStringLiteral("<meta ") + QString(1 << 20, QLatin1Char(' ')) + QStringLiteral("a=b>");
        QElapsedTimer clock;
        clock.start();
        int found = 0;
        for (int i = 0; i < 2000; ++i) {
            found += Mid(text, 2, 4) == QStringLiteral("meta");
            found += Left(text, 3).size() == 3;
            found += InStr(1, text, QStringLiteral("m")) == 2;
            found += Right(text, 2) == QStringLiteral("b>");
        }
        // Four checks in each of 2000 rounds. Adding up the answers tests them all without a
        // comparison inside the timed loop.
        QCOMPARE(found, 8000);
        // A wide limit for slow machines; scanning the whole text in each of the 8000 calls would
        // touch more than eight billion units.
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed()) + " ms"));
    }

    void slicing_pastTheEndNeverThrows_data()
    {
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("expected");
        // The calls are made while the table is filled, so an exception would already show in this
        // data function and not in the test itself.
        QTest::newRow("mid past end") << Mid(QStringLiteral("abc"), 10) << QString();
        // A start of 0 is moved to 1 and the count stays whole, so two characters come back, not
        // one.
        QTest::newRow("mid start 0") << Mid(QStringLiteral("abc"), 0, 2) << QStringLiteral("ab");
        QTest::newRow("mid long count") << Mid(QStringLiteral("abc"), 2, 99) << QStringLiteral("bc");
        QTest::newRow("left negative") << Left(QStringLiteral("abc"), -1) << QString();
        QTest::newRow("right longer") << Right(QStringLiteral("abc"), 9) << QStringLiteral("abc");
        QTest::newRow("nthfield past") << NthField(QStringLiteral("a,b"), QStringLiteral(","), 3) << QString();
        // Fields count from 1, so field 0 is as empty as one past the last.
        QTest::newRow("nthfield zero") << NthField(QStringLiteral("a,b"), QStringLiteral(","), 0) << QString();
    }
    void slicing_pastTheEndNeverThrows()
    {
        QFETCH(QString, result);
        QFETCH(QString, expected);
        QCOMPARE(result, expected);
    }

    void search_ignoresCase_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<int>("position");
        QTest::newRow("found") << 1 << "Whois Server" << "server" << 7;
        QTest::newRow("absent") << 1 << "abc" << "x" << 0;
        // Empty search text is never found; it does not match at the start position.
        QTest::newRow("empty find") << 1 << "abc" << "" << 0;
        // The search begins at the third character, but the answer 4 counts from the beginning of
        // the text.
        QTest::newRow("from start") << 3 << "abcabc" << "A" << 4;
        QTest::newRow("start past end") << 9 << "abc" << "a" << 0;
    }
    void search_ignoresCase()
    {
        QFETCH(int, start);
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(int, position);
        QCOMPARE(InStr(start, text, find), position);
    }

    void fields_splitOnSeparatorIgnoringCase()
    {
        QCOMPARE(CountFields(QStringLiteral("aXbxc"), QStringLiteral("x")), 3);
        QCOMPARE(NthField(QStringLiteral("aXbxc"), QStringLiteral("x"), 2), QStringLiteral("b"));
        // Empty text has one field, itself empty, so the count is always one more than the number
        // of separators.
        QCOMPARE(CountFields(QString(), QStringLiteral(",")), 1);
        // Two separators in a row enclose an empty field, which keeps its number; c is field 3.
        QCOMPARE(NthField(QStringLiteral("a,,c"), QStringLiteral(","), 2), QString());
        QCOMPARE(NthField(QStringLiteral("key: value"), QStringLiteral(": "), 2), QStringLiteral("value"));
    }

    void replace_firstAndAllIgnoringCase()
    {
        QCOMPARE(Replace(QStringLiteral("A-a-A"), QStringLiteral("a"), QStringLiteral("x")), QStringLiteral("x-a-A"));
        QCOMPARE(ReplaceAll(QStringLiteral("A-a-A"), QStringLiteral("a"), QStringLiteral("x")), QStringLiteral("x-x-x"));
        // Empty search text leaves the text as it is, since it would otherwise match at every
        // position.
        QCOMPARE(ReplaceAll(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
        // CR LF must be taken as one ending; replacing its two characters separately would give a
        // second \r after a.
        QCOMPARE(ReplaceLineEndings(QStringLiteral("a\r\nb\nc\rd"), QStringLiteral("\r")), QStringLiteral("a\rb\rc\rd"));
    }

    void val_readsTheLeadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("integer") << "42" << 42.0;
        QTest::newRow("trailing text") << "12abc" << 12.0;
        QTest::newRow("no number") << "abc" << 0.0;
        // Leading blanks are skipped before the sign is read.
        QTest::newRow("decimal") << " -3.5" << -3.5;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("empty") << "" << 0.0;
    }
    void val_readsTheLeadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(Val(text), value);
    }

    void isNumeric_wholeTextIsOneNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<double>("value");
        QTest::newRow("digit") << "3" << true << 3.0;
        QTest::newRow("blanks around") << " \t-3.5  " << true << -3.5;
        QTest::newRow("plus sign") << "+7" << true << 7.0;
        QTest::newRow("exponent") << "1.5E3" << true << 1500.0;
        QTest::newRow("point first") << ".5" << true << 0.5;
        QTest::newRow("point last") << "5." << true << 5.0;
        // Too large for a double, yet written as a number, so it counts as numeric and reads as
        // infinity.
        QTest::newRow("huge") << "1e999" << true << std::numeric_limits<double>::infinity();
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blanks") << "  " << false << 0.0;
        QTest::newRow("sign alone") << "-" << false << 0.0;
        QTest::newRow("point alone") << "." << false << 0.0;
        QTest::newRow("trailing text") << "12abc" << false << 0.0;
        QTest::newRow("date") << "2024-03-10" << false << 0.0;
        QTest::newRow("address") << "192.0.2.1" << false << 0.0;
        QTest::newRow("exponent without digits") << "1e" << false << 0.0;
        QTest::newRow("hex") << "0x10" << false << 0.0;
        QTest::newRow("inner blank") << "1 000" << false << 0.0;
        // Common converters such as strtod accept this word, and hex as well, so the spelling has
        // to be checked and not just the success of a conversion.
        QTest::newRow("word") << "inf" << false << 0.0;
    }
    void isNumeric_wholeTextIsOneNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QFETCH(double, value);
        QCOMPARE(IsNumeric(text), numeric);
        double read = -1;
        // ReadNumber takes UTF-8 bytes and must agree with IsNumeric in every row; the value it
        // read is compared only where there is a number.
        QCOMPARE(ReadNumber(text.toUtf8(), read), numeric);
        if (numeric)
            QCOMPARE(read, value);
    }

    void varType_givesTheFrameworkCodes()
    {
        QCOMPARE(VarType(QVariant()), int(TypeNil));
        QCOMPARE(VarType(QVariant(int(1))), int(TypeInteger));
        // The same value gets another code than int above: the stored type decides, not the size
        // of the number.
        QCOMPARE(VarType(QVariant(qint64(1))), int(TypeInt64));
        QCOMPARE(VarType(QVariant(1.5)), int(TypeDouble));
        QCOMPARE(VarType(QVariant(QDate(2020, 1, 1))), int(TypeDate));
        // An empty string is still a string and must not be reported as nil.
        QCOMPARE(VarType(QVariant(QString())), int(TypeString));
        QCOMPARE(VarType(QVariant(true)), int(TypeBoolean));
        QCOMPARE(VarType(QVariant(QImage(1, 1, QImage::Format_ARGB32))), int(TypeObject));
    }

    void titlecase_capitalisesEachWord()
    {
        // A hyphen starts a new word just as a blank does, and the letters after the first become
        // small.
        QCOMPARE(Titlecase(QStringLiteral("hELLO wide-world")), QStringLiteral("Hello Wide-World"));
    }
};

QTEST_GUILESS_MAIN(TestBasic)
#include "TestBasic.moc"
