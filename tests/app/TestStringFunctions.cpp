/*
 * Checks trimming, shortening with an ellipsis, width measuring and two searches in strings.
 * Shortening comes in two forms: one takes the number of characters to keep, the other a width for
 * a given font, which a shortened result must stay under. The width tests derive their limits from
 * GetStringWidth() with the same font, so they rely on no fixed widths. Both searches count
 * positions from 1, but a miss is 0 from FindEither() and -1 from FindAnyCharacter().
 */
#include "app/StringFunctions.h"

#include <QtTest>

using namespace StringFunctions;

namespace {
const QString kFont = QStringLiteral("DejaVu Sans");
constexpr int kSize = 12;
} // namespace

class TestStringFunctions : public QObject {
    Q_OBJECT
private slots:
    void trimWhiteSpaces_removesOnlyTheFourBlanksAtTheEnds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("only blanks") << " \t\r\n \r" << "";
        QTest::newRow("words keep inner spaces") << "\t hello  world\n" << "hello  world";
        // QString::trimmed() would also strip the no-break space, form feed and vertical tab, so
        // it cannot stand in for this function.
        QTest::newRow("no-break space stays") << QString(QChar(0xA0)) + "x " << QString(QChar(0xA0)) + "x";
        QTest::newRow("form feed and vertical tab stay") << "\f x \v" << "\f x \v";
    }
    void trimWhiteSpaces_removesOnlyTheFourBlanksAtTheEnds()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(TrimWhiteSpaces(text), expected);
    }

    void truncStringByCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("middle");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty, limit 0") << "" << false << 0 << "";
        QTest::newRow("empty, middle") << "" << true << 3 << "";
        QTest::newRow("empty, negative limit") << "" << false << -1 << "";
        QTest::newRow("negative limit as 0") << "abc" << true << -4 << "...";
        QTest::newRow("at the limit") << "abcdef" << false << 6 << "abcdef";
        // The limit counts kept characters without the three dots, so the result may be longer
        // than the text: 7 characters become 9.
        QTest::newRow("end form") << "abcdefg" << false << 6 << "abcdef...";
        QTest::newRow("middle form") << "abcdefg" << true << 6 << "abc...efg";
        // Each side gets limit / 2, rounded down: 5 gives 2 and 2, so only 4 characters are kept.
        QTest::newRow("middle, odd limit") << "abcdefg" << true << 5 << "ab...fg";
        QTest::newRow("limit 0, end") << "abc" << false << 0 << "...";
        QTest::newRow("limit 0, middle") << "abc" << true << 0 << "...";
        QTest::newRow("longer than the limit") << "abc" << false << 2 << "ab...";
        // Characters, not UTF-16 units: an emoji counts once and is never split in half.
        QTest::newRow("astral characters") << QString::fromUtf8("\U0001F600\U0001F601\U0001F602") << false << 2
                                           << QString::fromUtf8("\U0001F600\U0001F601...");
        // Two characters but four UTF-16 units: comparing QString::size() with the limit would
        // shorten this text.
        QTest::newRow("astral within limit") << QString::fromUtf8("\U0001F600\U0001F601") << false << 2
                                             << QString::fromUtf8("\U0001F600\U0001F601");
        QTest::newRow("astral, middle") << QString::fromUtf8("\U0001F600ab\U0001F602") << true << 2
                                        << QString::fromUtf8("\U0001F600...\U0001F602");
    }
    void truncStringByCharacters()
    {
        QFETCH(QString, text);
        QFETCH(bool, middle);
        QFETCH(int, limit);
        QFETCH(QString, expected);
        // Here the flag comes before the limit, while the width form takes the width first. int
        // and bool convert to each other silently, so mind the order when adding calls.
        QCOMPARE(TruncString(text, middle, limit), expected);
    }

    void truncStringByWidth_keepsATextExactlyAsWide()
    {
        const QString text = QStringLiteral("example.com");
        const double width = GetStringWidth(text, kFont, kSize);
        QVERIFY(width > 0);
        // Rounding up gives the smallest whole width that still holds the text: for 71.3, a width
        // of 72 keeps it whole and 71 must shorten it.
        const int wide = int(std::ceil(width));
        QCOMPARE(TruncString(text, wide, false, kFont, kSize), text);
        QCOMPARE(TruncString(text, wide, true, kFont, kSize), text);
        QVERIFY(TruncString(text, wide - 1, false, kFont, kSize) != text);
    }

    void truncStringByWidth_resultIsStrictlyNarrower_data()
    {
        QTest::addColumn<bool>("middle");
        QTest::newRow("end") << false;
        QTest::newRow("middle") << true;
    }
    void truncStringByWidth_resultIsStrictlyNarrower()
    {
        QFETCH(bool, middle);
        const QString text = QStringLiteral("a-rather-long-domain-name.example.com");
        const int n = text.size();
        const int width = int(GetStringWidth(text, kFont, kSize) / 2);
        const QString result = TruncString(text, width, middle, kFont, kSize);
        QVERIFY(result.contains(QStringLiteral("...")));
        QVERIFY(GetStringWidth(result, kFont, kSize) < width);
        // Leaving out the dots, at least two characters must be gone: of these 37 at most 35 stay.
        QVERIFY(result.size() - 3 <= n - 2);
        if (middle) {
            // section() splits at the three dots, so part 0 is the head and part 1 the tail; they
            // must come from the two ends of the text and be equally long.
            QVERIFY(text.startsWith(result.section(QStringLiteral("..."), 0, 0)));
            QVERIFY(text.endsWith(result.section(QStringLiteral("..."), 1, 1)));
            QCOMPARE(result.section(QStringLiteral("..."), 0, 0).size(), result.section(QStringLiteral("..."), 1, 1).size());
        } else {
            QVERIFY(text.startsWith(result.chopped(3)));
        }
    }

    void truncStringByWidth_endFormNeverKeepsMoreThanNMinus2()
    {
        // One pixel too narrow for the whole text: the first candidate already drops two characters.
        const QString text = QStringLiteral("iiiiiiiiiiiiiiiiiiii");
        const int width = int(std::ceil(GetStringWidth(text, kFont, kSize))) - 1;
        const QString result = TruncString(text, width, false, kFont, kSize);
        // Needed for the next check to mean anything: an empty result has size 0, and 0 - 3 would
        // pass it.
        QVERIFY(!result.isEmpty());
        QVERIFY(result.size() - 3 <= text.size() - 2);
    }

    void truncStringByWidth_emptyWhenNothingFits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("middle");
        QTest::newRow("one character too wide") << "W" << false;
        QTest::newRow("one character, middle") << "W" << true;
        QTest::newRow("ellipsis as wide as the width") << "WWWWWWWW" << false;
        QTest::newRow("ellipsis as wide, middle") << "WWWWWWWW" << true;
    }
    void truncStringByWidth_emptyWhenNothingFits()
    {
        QFETCH(QString, text);
        QFETCH(bool, middle);
        const double ellipsis = GetStringWidth(QStringLiteral("..."), kFont, kSize);
        // A width at which "..." alone is not strictly narrower.
        const int width = int(std::floor(ellipsis));
        // A text that fits would be returned whole, so the rows hold only if the text is wider
        // than the limit.
        QVERIFY(GetStringWidth(text, kFont, kSize) > width);
        // QCOMPARE treats a null and an empty QString as equal, so either passes.
        QCOMPARE(TruncString(text, width, middle, kFont, kSize), QString());
    }

    void getStringWidth_growsWithTheTextAndThePointSize()
    {
        const double small = GetStringWidth(QStringLiteral("domain"), kFont, 10);
        QVERIFY(small > 0);
        QVERIFY(GetStringWidth(QStringLiteral("domains"), kFont, 10) > small);
        QVERIFY(GetStringWidth(QStringLiteral("domain"), kFont, 20) > small);
        QCOMPARE(GetStringWidth(QString(), kFont, 10), 0.0);
        QVERIFY(GetStringWidth(QStringLiteral("domain"), QStringLiteral("System"), 0) > 0);
        QVERIFY(GetStringWidth(QStringLiteral("domain"), QStringLiteral("smallsystem"), 0) > 0);
    }

    void findEither_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("expected");
        // The equals sign is at 2 and the space at 4; the lower position wins whichever is passed
        // first.
        QTest::newRow("earlier of the two") << "a=b c" << " " << "=" << 0 << 2;
        QTest::newRow("earlier, other order") << "a=b c" << "=" << " " << 0 << 2;
        QTest::newRow("only first") << "a=b" << "=" << " " << 1 << 2;
        QTest::newRow("only second") << "a b" << "=" << " " << 1 << 2;
        QTest::newRow("neither") << "abc" << "=" << " " << 1 << 0;
        // Start 3 passes over the equals sign at 2. The space at 4 then comes before the next
        // equals sign at 6, and the result counts from the beginning of the text, not from the
        // start.
        QTest::newRow("from a later start") << "a=b c=d" << "=" << " " << 3 << 4;
        // The spaces in the search string count too: xAND has none before the word, so there is no
        // match.
        QTest::newRow("letter case ignored") << "xAND y" << " and " << "OR" << 1 << 0;
        QTest::newRow("case ignored, found") << "x AND y" << " and " << " or " << 1 << 2;
        // In UTF-16 units the equals sign would be third, since the emoji takes two.
        QTest::newRow("counts characters") << QString::fromUtf8("\U0001F600=") << "=" << " " << 1 << 2;
    }
    void findEither()
    {
        QFETCH(QString, text);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, start);
        QFETCH(int, expected);
        QCOMPARE(FindEither(text, first, second, start), expected);
    }

    void findAnyCharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("set");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("expected");
        // The order of the set goes first: > does not occur, = is found at 3 and wins, although <
        // stands further left at 2.
        QTest::newRow("set order decides, not the leftmost") << "a<=b" << ">=<!" << 1 << 3;
        QTest::newRow("empty set") << "a<=b" << "" << 1 << -1;
        QTest::newRow("none occurs") << "abc" << ">=<!" << 1 << -1;
        QTest::newRow("start 0 is the first character") << "<b" << "<" << 0 << 1;
        QTest::newRow("before start ignored") << "<b<" << "<" << 2 << 3;
        QTest::newRow("letter case ignored") << "xyZ" << "z" << 1 << 3;
    }
    void findAnyCharacter()
    {
        QFETCH(QString, text);
        QFETCH(QString, set);
        QFETCH(int, start);
        QFETCH(int, expected);
        QCOMPARE(FindAnyCharacter(text, set, start), expected);
    }
};

// Measuring text needs fonts, which Qt offers only with a GUI application object, so the guiless
// main would not do.
QTEST_MAIN(TestStringFunctions)
#include "TestStringFunctions.moc"
