#include "app/Clock.h"
#include "app/cDisplayObject.h"

#include <QImage>
#include <QLocale>
#include <QtTest>

class TestDisplayObject : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { Clock::SetTestTime({}); }

    void addProperty_replacesAnEntryOfAnyCase()
    {
        cDisplayObject o;
        o.AddProperty(QStringLiteral("domainName"), QStringLiteral("a.com"));
        o.AddProperty(QStringLiteral("DomainName"), QStringLiteral("b.com"));
        QCOMPARE(o.PropertyCount(), 1);
        QCOMPARE(o.GetProperty(QStringLiteral("DOMAINNAME")).toString(), QStringLiteral("b.com"));
    }

    void editProperty_neverAdds()
    {
        cDisplayObject o;
        o.EditProperty(QStringLiteral("Owner"), QString());
        QCOMPARE(o.PropertyCount(), 0);
        o.AddProperty(QStringLiteral("Owner"), QStringLiteral("Ann"));
        o.EditProperty(QStringLiteral("owner"), QString());
        QCOMPARE(o.GetProperty(QStringLiteral("Owner")).toString(), QString());
    }

    void getDomainId_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<qint64>("id");
        QTest::newRow("missing") << QVariant() << qint64(0);
        QTest::newRow("negative") << QVariant(-5) << qint64(-1);
        QTest::newRow("double") << QVariant(42.0) << qint64(42);
        QTest::newRow("text") << QVariant(QStringLiteral("17")) << qint64(17);
    }
    void getDomainId()
    {
        QFETCH(QVariant, stored);
        QFETCH(qint64, id);
        cDisplayObject o;
        if (stored.isValid())
            o.AddProperty(QStringLiteral("domainId"), stored);
        QCOMPARE(o.GetDomainId(), id);
    }

    void propertyAsString_datesNearTodayAreWords_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("today") << QDate(2026, 3, 1) << QDate(2026, 3, 1) << "Today";
        QTest::newRow("yesterday across month") << QDate(2026, 3, 1) << QDate(2026, 2, 28) << "Yesterday";
        QTest::newRow("tomorrow across year") << QDate(2026, 12, 31) << QDate(2027, 1, 1) << "Tomorrow";
        QTest::newRow("other day") << QDate(2026, 3, 1) << QDate(2024, 7, 4) << "Jul 4, 2024";
    }
    void propertyAsString_datesNearTodayAreWords()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, value);
        QFETCH(QString, text);
        Clock::SetTestTime(QDateTime(today, QTime(23, 59)));
        cDisplayObject o;
        o.AddProperty(QStringLiteral("Expiring"), QDateTime(value, QTime(1, 0)));
        QCOMPARE(o.GetPropertyAsString(QStringLiteral("expiring")), text);
    }

    void propertyAsString_numbers_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("grouped") << QVariant(1234567.0) << "1,234,567";
        QTest::newRow("rounded") << QVariant(2.6) << "3";
        QTest::newRow("zero double") << QVariant(0.0) << "";
        QTest::newRow("zero integer") << QVariant(0) << "";
        QTest::newRow("zero text") << QVariant(QStringLiteral("0")) << "0";
        QTest::newRow("nothing") << QVariant() << "";
    }
    void propertyAsString_numbers()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        cDisplayObject o;
        o.AddProperty(QStringLiteral("v"), value);
        QCOMPARE(o.GetPropertyAsString(QStringLiteral("v")), text);
        QCOMPARE(o.GetPropertyAsString(QStringLiteral("missing")), QString());
    }

    void propertyType_byKeyAndIndex()
    {
        cDisplayObject o;
        o.AddProperty(QStringLiteral("thumbnail"), QImage(2, 2, QImage::Format_ARGB32));
        QCOMPARE(o.GetPropertyType(QStringLiteral("Thumbnail")), 9);
        QCOMPARE(o.GetPropertyType(0), 9);
        QCOMPARE(o.GetPropertyType(QStringLiteral("missing")), 0);
        QCOMPARE(o.GetKey(0), QStringLiteral("thumbnail"));
    }
};

QTEST_GUILESS_MAIN(TestDisplayObject)
#include "TestDisplayObject.moc"
