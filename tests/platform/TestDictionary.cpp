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
        d.SetValue(QStringLiteral("a"), 0);
        QCOMPARE(d.Keys(), (QStringList{"c", "b", "a"}));
    }

    void replaceValue_neverAdds()
    {
        Dictionary d;
        QVERIFY(!d.ReplaceValue(QStringLiteral("x"), 1));
        QCOMPARE(d.Count(), 0);
        QCOMPARE(d.Value(QStringLiteral("x"), 7).toInt(), 7);
    }

    void indexOutsideRange_throws()
    {
        Dictionary d;
        d.SetValue(QStringLiteral("x"), 1);
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, d.Key(1));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, d.ValueAt(-1));
    }
};

QTEST_GUILESS_MAIN(TestDictionary)
#include "TestDictionary.moc"
