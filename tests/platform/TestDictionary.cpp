/*
 * Checks a dictionary that keeps insertion order and matches its keys without regard to case.
 * Entries can be reached by key or by position, and the two views must still agree after
 * overwriting, removal and growth.
 */
#include "platform/Dictionary.h"
#include "platform/RuntimeException.h"

#include <QtTest>

class TestDictionary : public QObject {
    Q_OBJECT
private slots:
    void keys_matchIgnoringCaseAndKeepFirstSpelling()
    {
        Dictionary d;
        d.SetValue(QStringLiteral("domainName"), 1);
        // Overwrites the value of the existing entry but keeps the spelling it was first stored
        // with.
        d.SetValue(QStringLiteral("DOMAINNAME"), 2);
        QCOMPARE(d.Count(), 1);
        QCOMPARE(d.Key(0), QStringLiteral("domainName"));
        QCOMPARE(d.Value(QStringLiteral("DomainName")).toInt(), 2);
    }

    void order_isInsertionOrderAndSurvivesRemoval()
    {
        Dictionary d;
        for (const char *k : {"c", "a", "b"})
            d.SetValue(QLatin1String(k), QLatin1String(k));
        QVERIFY(d.Remove(QStringLiteral("A")));
        QCOMPARE(d.Keys(), (QStringList{"c", "b"}));
        QCOMPARE(d.Value(QStringLiteral("b")).toString(), QStringLiteral("b"));
        // A removed key is new when it comes back, so it goes to the end and not to its old place
        // between "c" and "b".
        d.SetValue(QStringLiteral("a"), 0);
        QCOMPARE(d.Keys(), (QStringList{"c", "b", "a"}));
    }

    void replaceValue_neverAdds()
    {
        Dictionary d;
        QVERIFY(!d.ReplaceValue(QStringLiteral("x"), 1));
        QCOMPARE(d.Count(), 0);
        // The second argument is the answer for a missing key, so 7 shows that the failed
        // replacement stored nothing.
        QCOMPARE(d.Value(QStringLiteral("x"), 7).toInt(), 7);
    }

    void largeDictionary_keepsOrderAndFindsEveryKey()
    {
        // Large enough to switch from the scan to the hash index, and back after removals.
        Dictionary d;
        for (int i = 0; i < 200; ++i)
            d.SetValue(QStringLiteral("Key%1").arg(i), i);
        QCOMPARE(d.Count(), 200);
        for (int i = 0; i < 200; ++i)
            QCOMPARE(d.Value(QStringLiteral("KEY%1").arg(i)).toInt(), i);
        // An overwrite through the index must leave the entry at position 7, neither moving it nor
        // adding a 201st.
        d.SetValue(QStringLiteral("key7"), -7);
        QCOMPARE(d.Count(), 200);
        QCOMPARE(d.Key(7), QStringLiteral("Key7"));
        QCOMPARE(d.ValueAt(7).toInt(), -7);
        // Removes 190 entries from the end, leaving Key0 to Key9.
        for (int i = 199; i >= 10; --i)
            QVERIFY(d.Remove(QStringLiteral("key%1").arg(i)));
        QCOMPARE(d.Count(), 10);
        QCOMPARE(d.Value(QStringLiteral("key9")).toInt(), 9);
        QVERIFY(!d.HasKey(QStringLiteral("key10")));
    }

    void nonAsciiKeys_matchIgnoringCase()
    {
        Dictionary d;
        d.SetValue(QStringLiteral("Straße"), 1);
        d.SetValue(QStringLiteral("ÉTÉ"), 2);
        // "ß" is one character and "SS" is two, so folding one character at a time cannot make
        // them equal. The default 0 marks the miss.
        QCOMPARE(d.Value(QStringLiteral("STRASSE"), 0).toInt(), 0); // folding is per character
        QCOMPARE(d.Value(QStringLiteral("straSSe"), 0).toInt(), 0);
        QCOMPARE(d.Value(QStringLiteral("été")).toInt(), 2);
        QCOMPARE(d.Value(QStringLiteral("STRAßE")).toInt(), 1);
    }

    void indexOutsideRange_throws()
    {
        Dictionary d;
        d.SetValue(QStringLiteral("x"), 1);
        // With one entry, 0 is the only valid position.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, d.Key(1));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, d.ValueAt(-1));
    }
};

QTEST_GUILESS_MAIN(TestDictionary)
#include "TestDictionary.moc"
