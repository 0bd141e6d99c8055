/*
 * Exercises cDisplayObject, an ordered set of named values read by index or by key, whatever the
 * key's letter case. Values enter through AddProperty, EditProperty or the constructor taking
 * PropertyNames and PropertyValues, and come out raw, as a type number or as display text. Objects
 * share some things behind the scenes: tables of names, and stored pictures counted by reference.
 * Several tests therefore check that changing one value or object does not show in another. Texts
 * for dates depend on Clock's test time, which has to be set before the text is asked for.
 */
#include "TestPictures.h"
#include "app/Clock.h"
#include "app/PictureCache.h"
#include "app/cDisplayObject.h"
#include "platform/Basic.h"
#include "platform/RuntimeException.h"

#include <QImage>
#include <QLocale>
#include <QtTest>

#include <limits>

class TestDisplayObject : public QObject {
    Q_OBJECT
private slots:
    // The expected texts, such as 1,234,567 and Jul 4, 2024, are written the American way, so they
    // must not depend on the machine's own locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // The test time outlives the test that set it. Dropping it after each function and each table
    // row keeps a fixed day from leaking into the next one.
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
        // The edit finds the key in spite of its other spelling, and an empty text is a value like
        // another: the entry stays, with nothing in it.
        o.EditProperty(QStringLiteral("owner"), QString());
        QCOMPARE(o.GetProperty(QStringLiteral("Owner")).toString(), QString());
    }

    void getDomainId_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<qint64>("id");
        QTest::newRow("missing") << QVariant() << qint64(0);
        // A negative id reads as -1 whatever was stored here, while a missing one reads as 0, so
        // the two cases stay distinct.
        QTest::newRow("negative") << QVariant(-5) << qint64(-1);
        QTest::newRow("double") << QVariant(42.0) << qint64(42);
        QTest::newRow("text") << QVariant(QStringLiteral("17")) << qint64(17);
    }
    void getDomainId()
    {
        QFETCH(QVariant, stored);
        QFETCH(qint64, id);
        cDisplayObject o;
        // An invalid QVariant in the row means that the key is not added at all, rather than added
        // with nothing in it.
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
        // One minute before midnight, against values at 01:00. On the "tomorrow" row the two are
        // 61 minutes apart and on the "today" row almost 23 hours, so the words come out right
        // when calendar days are compared, not elapsed hours.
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
        // A zero held as a number shows as blank, be it double or integer; the text "0" is shown
        // as it is.
        QTest::newRow("zero double") << QVariant(0.0) << "";
        QTest::newRow("zero integer") << QVariant(0) << "";
        QTest::newRow("zero text") << QVariant(QStringLiteral("0")) << "0";
        QTest::newRow("nothing") << QVariant() << "";
        // A number no whole number holds is shown as unknown, never converted as it stands.
        QTest::newRow("infinite") << QVariant(std::numeric_limits<double>::infinity()) << "Unknown";
        QTest::newRow("below every number") << QVariant(-std::numeric_limits<double>::infinity()) << "Unknown";
        QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << "Unknown";
        QTest::newRow("beyond 64 bits") << QVariant(1e300) << "Unknown";
        // This is 2^63 - 1024. The next double is 2^63 itself, which a signed 64-bit integer
        // cannot hold, so the limit between a shown number and "Unknown" lies right behind this
        // row.
        QTest::newRow("the largest 64-bit double") << QVariant(9223372036854774784.0) << "9,223,372,036,854,774,784";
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
        // A QImage reports 9, the number of Basic::TypeObject. An absent key gives 0 instead of an
        // exception, unlike an index outside the entries.
        QCOMPARE(o.GetPropertyType(QStringLiteral("Thumbnail")), 9);
        QCOMPARE(o.GetPropertyType(0), 9);
        QCOMPARE(o.GetPropertyType(QStringLiteral("missing")), 0);
        QCOMPARE(o.GetKey(0), QStringLiteral("thumbnail"));
    }

    void values_readBackAsStored_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("nothing") << QVariant();
        QTest::newRow("integer") << QVariant(-7);
        QTest::newRow("64-bit integer") << QVariant(qint64(1) << 40);
        QTest::newRow("double") << QVariant(2.5);
        QTest::newRow("text") << QVariant(QStringLiteral("http://example.com"));
        QTest::newRow("text beyond ASCII") << QVariant(QStringLiteral("Zürich – 東京 \U0001F600"));
        QTest::newRow("empty text") << QVariant(QString(""));
        QTest::newRow("date") << QVariant(QDate(2024, 2, 29));
        QTest::newRow("date and time") << QVariant(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)));
        QTest::newRow("Boolean") << QVariant(true);
        // Above 2,147,483,647, the greatest 32-bit signed integer, so keeping it as a plain int
        // would change its value.
        QTest::newRow("unsigned") << QVariant(4000000000u);
        QTest::newRow("picture") << QVariant(QImage(3, 2, QImage::Format_ARGB32));
    }
    void values_readBackAsStored()
    {
        QFETCH(QVariant, value);
        cDisplayObject o;
        // The neighbours on both sides reveal whether storing the middle value, whatever its kind
        // and size, disturbs the entries around it.
        o.AddProperty(QStringLiteral("before"), QStringLiteral("left alone"));
        o.AddProperty(QStringLiteral("v"), value);
        o.AddProperty(QStringLiteral("after"), 1.5);
        for (const QVariant &read : {o.GetProperty(QStringLiteral("V")), o.GetPropertyById(1)}) {
            // QVariant can find numbers of different types equal, so comparing the values alone
            // would miss an integer that came back as a double.
            QCOMPARE(read.typeId(), value.typeId());
            QCOMPARE(read, value);
        }
        QCOMPARE(o.GetPropertyType(1), Basic::VarType(value));
        QCOMPARE(o.GetPropertyType(QStringLiteral("v")), Basic::VarType(value));
        QCOMPARE(o.GetProperty(QStringLiteral("before")).toString(), QStringLiteral("left alone"));
        QCOMPARE(o.GetProperty(QStringLiteral("after")).toDouble(), 1.5);
    }

    void replacingValues_leavesTheOthers()
    {
        cDisplayObject o;
        o.AddProperty(QStringLiteral("domainName"), QStringLiteral("http://a.example"));
        o.AddProperty(QStringLiteral("Owner"), QStringLiteral("Ann"));
        o.AddProperty(QStringLiteral("Notes"), QStringLiteral("first"));
        o.AddProperty(QStringLiteral("label"), 3.0);
        // Longer and shorter texts, other kinds, and back, so texts move within the object.
        QString notes;
        for (int i = 0; i < 60; ++i) {
            notes += QStringLiteral("note %1; ").arg(i);
            // Owner holds a number on each third pass and a text on the others. The last pass is i
            // = 59, where 59 % 3 is 2, so "Owner 59" remains.
            o.EditProperty(QStringLiteral("owner"), i % 3 == 0 ? QVariant(i) : QVariant(QStringLiteral("Owner %1").arg(i)));
            // Odd passes store all the notes so far and even passes just the first i characters,
            // so the text grows and shrinks in turn. Pass 0 stores an empty text; pass 59 is odd
            // and leaves the whole of notes.
            o.AddProperty(QStringLiteral("NOTES"), i % 2 ? notes : notes.left(i));
        }
        QCOMPARE(o.PropertyCount(), 4);
        QCOMPARE(o.GetProperty(QStringLiteral("domainName")).toString(), QStringLiteral("http://a.example"));
        QCOMPARE(o.GetProperty(QStringLiteral("Owner")).toString(), QStringLiteral("Owner 59"));
        QCOMPARE(o.GetProperty(QStringLiteral("Notes")).toString(), notes);
        QCOMPARE(o.GetProperty(QStringLiteral("label")).toDouble(), 3.0);
        // The additions under NOTES replaced the value but kept the entry's first spelling and its
        // position.
        QCOMPARE(o.GetKey(2), QStringLiteral("Notes"));
    }

    void copies_areIndependent()
    {
        cDisplayObject original;
        original.AddProperty(QStringLiteral("domainName"), QStringLiteral("http://a.example"));
        original.AddProperty(QStringLiteral("Created"), QDate(2020, 1, 2));
        original.AddProperty(QStringLiteral("favicon"), QImage(2, 2, QImage::Format_ARGB32));
        cDisplayObject copy = original;
        // A longer text, a value of another date and an additional key: three kinds of change to
        // the copy, none of which may reach the original.
        copy.AddProperty(QStringLiteral("domainName"), QStringLiteral("http://a-much-longer-name.example"));
        copy.EditProperty(QStringLiteral("Created"), QDate(2030, 1, 2));
        copy.AddProperty(QStringLiteral("Owner"), QStringLiteral("Bo"));
        QCOMPARE(original.PropertyCount(), 3);
        QCOMPARE(original.GetProperty(QStringLiteral("domainName")).toString(), QStringLiteral("http://a.example"));
        QCOMPARE(original.GetProperty(QStringLiteral("Created")).toDate(), QDate(2020, 1, 2));
        QCOMPARE(copy.GetProperty(QStringLiteral("Created")).toDate(), QDate(2030, 1, 2));
        // Assigning to an object that already has entries must also bring over the key it lacked.
        original = copy;
        QCOMPARE(original.GetProperty(QStringLiteral("owner")).toString(), QStringLiteral("Bo"));
        const cDisplayObject taken = std::move(copy);
        // A moved-from object stays usable: it accepts a new value, and that value must not turn
        // up in the object that took over its contents.
        copy.AddProperty(QStringLiteral("Owner"), QStringLiteral("Cy"));
        QCOMPARE(copy.GetProperty(QStringLiteral("owner")).toString(), QStringLiteral("Cy"));
        QCOMPARE(taken.GetProperty(QStringLiteral("owner")).toString(), QStringLiteral("Bo"));
    }

    void objectsAddingTheSameNames_shareOneTable()
    {
        // Each key serves as its own value, so a lookup that lands on the wrong entry gives itself
        // away.
        const auto make = [](const QStringList &keys) {
            cDisplayObject o;
            for (const QString &key : keys)
                o.AddProperty(key, key);
            return o;
        };
        const cDisplayObject a = make({"domainId", "domainName", "Owner"});
        const cDisplayObject b = make({"domainId", "domainName", "Owner"});
        const cDisplayObject c = make({"domainId", "Owner"});
        // The addresses are compared, not the contents: equal keys added in the same order must
        // lead to the very same table, not to an equal copy of it.
        QCOMPARE(&a.Names(), &b.Names());
        QVERIFY(&a.Names() != &c.Names());
        QCOMPARE(c.GetProperty(QStringLiteral("owner")).toString(), QStringLiteral("Owner"));
        // The name is in the table of a and b, but c did not add it, so it must not be found
        // there.
        QCOMPARE(c.IndexOfKey(QStringLiteral("DOMAINNAME")), -1);
        // A key keeps the spelling its object first gave it.
        const cDisplayObject d = make({"domainId", "DomainName"});
        QCOMPARE(d.GetKey(1), QStringLiteral("DomainName"));
        QCOMPARE(a.GetKey(1), QStringLiteral("domainName"));
    }

    void manyNames_areAllFound()
    {
        cDisplayObject o;
        // 300 entries are more than an 8-bit index can tell apart. The lookups below use capitals,
        // so they also cover matching without regard to case among many names.
        for (int i = 0; i < 300; ++i)
            o.AddProperty(QStringLiteral("ckcustomfield%1").arg(i), i);
        for (int i = 0; i < 300; ++i)
            QCOMPARE(o.GetProperty(QStringLiteral("CKCUSTOMFIELD%1").arg(i)).toInt(), i);
        QCOMPARE(o.IndexOfKey(QStringLiteral("ckcustomfield300")), -1);
    }

    void indexOutsideTheEntries_throws()
    {
        cDisplayObject o;
        o.AddProperty(QStringLiteral("a"), 1);
        // With a single entry, 1 is the first index past the end. Each of the three readers checks
        // its index by itself, hence one call for each.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, o.GetPropertyById(1));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, o.GetKey(-1));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, o.GetPropertyType(5));
    }

    void storedPicture_isAPictureDecodedWhenRead()
    {
        const StoredPictureRef thumbnail = StoredPicture::FromFileData(TestPictures::Jpeg(28, 18));
        PropertyValues values(2, 0);
        // Values are set by position and pair up with the names handed to the constructor: 0 is
        // domainId and 1 is thumbnail.
        values.InitWhole(0, 12);
        values.InitPicture(1, thumbnail);
        cDisplayObject o(PropertyNames::Of({"domainId", "thumbnail"}), std::move(values));
        QCOMPARE(o.GetPropertyType(QStringLiteral("Thumbnail")), int(Basic::TypeObject));
        QCOMPARE(o.GetStoredPicture(QStringLiteral("thumbnail")), thumbnail);
        // Asking for a stored picture under a key that holds a number gives null rather than an
        // exception.
        QVERIFY(!o.GetStoredPicture(QStringLiteral("domainId")));
        QCOMPARE(o.GetDomainId(), 12);
        const QImage picture = o.GetProperty(QStringLiteral("thumbnail")).value<QImage>();
        QCOMPARE(picture.size(), QSize(28, 18));
        // Copies hold the same file; replacing the value lets go of it.
        {
            const cDisplayObject copy = o;
            // The three holders are thumbnail, the value in o and the value in copy. The copy goes
            // at the end of this block and o's value is replaced after it, which leaves thumbnail
            // alone and the count at 1.
            QCOMPARE(thumbnail->ref.loadRelaxed(), 3);
        }
        o.AddProperty(QStringLiteral("thumbnail"), QImage(1, 1, QImage::Format_ARGB32));
        QCOMPARE(thumbnail->ref.loadRelaxed(), 1);
        QCOMPARE(o.GetPropertyType(QStringLiteral("thumbnail")), int(Basic::TypeObject));
    }

    void valuesNotMatchingTheirNames_areRefused()
    {
        // Two names with room for one value: the constructor throws, as the second name would have
        // no value to read.
        QVERIFY_THROWS_EXCEPTION(RuntimeException, cDisplayObject(PropertyNames::Of({"a", "b"}), PropertyValues(1, 0)));
    }
};

QTEST_GUILESS_MAIN(TestDisplayObject)
#include "TestDisplayObject.moc"
