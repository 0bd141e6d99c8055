/*
 * Checks how rows selected from a library become display objects: the type each value gets, which
 * values are left out, and what happens when an object is written back. Before each test, init()
 * makes a new library in a scratch folder with one custom field and one domain, number 7. Tests
 * change that row through execute(), which commits, and load it again through read(), which drops
 * the statement before handing the objects over. The data-driven tests splice SQL literals into
 * the statement, so NULL, numbers and quoted texts can all be stored as given. Checks of what is
 * stored go to the file by its path, so they depend on the commit.
 */
#include "FakePresenter.h"
#include "LibraryFixture.h"
#include "TestPictures.h"

#include "app/MGlobals.h"
#include "database/DisplayObjectReader.h"
#include "database/DomainLibrary.h"
#include "platform/Basic.h"

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The same name is used to open the library and to build the path for reading the file directly;
// the two must agree.
const QString kFile = QStringLiteral("Sitemarq Database");
// The statement the viewer runs for the whole library with its default columns.
const QString kLibrary = QStringLiteral(
    "SELECT domains.domainId,thumbnail,favicon,label,domainName,Created,Expiring,currentPageRank,currentAlexaRank,"
    "totalLinks,totalTags FROM Domains");

} // namespace

class TestDisplayObjectReader : public QObject {
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the library goes before the presenter and the
    // presenter before the folder that holds the open file.
    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<FakePresenter> mPresenter;
    std::unique_ptr<DomainLibrary> mLibrary;

    // Runs a select and returns its rows as objects. An empty list means no rows or no statement,
    // so a test that calls first() on the result must be sure that its query finds a row.
    QList<cDisplayObjectRef> read(const QString &sql)
    {
        RecordSetRef rows = mLibrary->SQLSelect(sql);
        if (!rows)
            return {};
        QList<cDisplayObjectRef> objects = DisplayObjectReader::ReadAll(*rows);
        // Nothing may depend on the statement once the objects are made.
        rows.reset();
        return objects;
    }
    // Runs a change and commits it, so that a read of the file by its path sees it too. A failed
    // QCOMPARE here leaves only this helper, before the commit; the calling test is marked as
    // failed but runs on.
    void execute(const QString &sql)
    {
        mLibrary->SQLExecute(sql);
        QCOMPARE(mLibrary->LastErrorCode, 0);
        mLibrary->CommitDB();
    }

private slots:
    // A library takes its version from the application, so one must be set before the first test
    // creates a file.
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("2.0")); }
    void init()
    {
        mDir = std::make_unique<QTemporaryDir>(LibraryFixture::scratchTemplate());
        mPresenter = std::make_unique<FakePresenter>();
        // The column tables are global to the process. Without clearing them, custom fields
        // registered by one test would still be there for the next.
        MGlobals::ColumnHeaders.clear();
        MGlobals::DBNames.clear();
        mLibrary = std::make_unique<DomainLibrary>();
        mLibrary->NewDB(kFile, FolderItem(mDir->path()));
        QString column;
        // The rows named "custom field" below address this column as ckcustomfield0, so init stops
        // here if the field gets another name.
        QVERIFY(mLibrary->CustomFieldCreate(QStringLiteral("Account"), QString(), column));
        QCOMPARE(column, QStringLiteral("ckcustomfield0"));
        // The only domain in most tests, which is why their UPDATE and SELECT statements can do
        // without a WHERE clause.
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName) VALUES (7, 'http://seven.example')"));
    }
    // The library is released while the presenter still exists, so a message raised during closing
    // has somewhere to go. The folder stays until the next init() replaces it or the test object
    // is destroyed.
    void cleanup()
    {
        mLibrary.reset();
        mPresenter.reset();
    }

    // Each value as the viewer shows and sorts it: numbers as doubles, dates as their text.
    void columns_typedAsTheViewerHoldsThem_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored"); // an SQL literal
        QTest::addColumn<QVariant>("value");
        // The stored text '3' is expected back as the double 3.0, while 'red' in the same column
        // stays text: the type follows the value, not the column alone.
        QTest::newRow("label digit") << "label" << "'3'" << QVariant(3.0);
        QTest::newRow("label word") << "label" << "'red'" << QVariant(QStringLiteral("red"));
        QTest::newRow("date text") << "Expiring" << "'2024-03-10'" << QVariant(QStringLiteral("2024-03-10"));
        // Stored as a number without quotes, yet expected as text: a date column does not turn
        // digits into a double.
        QTest::newRow("date made of digits") << "Created" << "20240310" << QVariant(QStringLiteral("20240310"));
        QTest::newRow("date missing") << "blogLastUpdate" << "NULL" << QVariant();
        QTest::newRow("custom field letters") << "ckcustomfield0" << "'abc'" << QVariant(QStringLiteral("abc"));
        QTest::newRow("custom field digits") << "ckcustomfield0" << "'42'" << QVariant(42.0);
        // A number may replace the text here because it is written the same way: -7.5 gives back
        // "-7.5". The rows that follow hold texts for which this fails.
        QTest::newRow("custom field decimal") << "ckcustomfield0" << "'-7.5'" << QVariant(-7.5);
        // Texts a number would write differently stay texts, so they are written back unchanged.
        QTest::newRow("custom field leading zeros") << "ckcustomfield0" << "'0042'" << QVariant(QStringLiteral("0042"));
        QTest::newRow("custom field blanks around") << "ckcustomfield0" << "' 7 '" << QVariant(QStringLiteral(" 7 "));
        // As a number this would be 1000, and writing it back would replace the stored "1e3" with
        // other characters.
        QTest::newRow("custom field exponent") << "ckcustomfield0" << "'1e3'" << QVariant(QStringLiteral("1e3"));
        // Twenty digits are more than a double can hold exactly (whole numbers are exact up to
        // 9007199254740992), so a conversion would change the last digits.
        QTest::newRow("custom field long digits") << "ckcustomfield0" << "'12345678901234567890'"
                                                  << QVariant(QStringLiteral("12345678901234567890"));
        // An empty text is a value and comes back as a valid, empty string; the NULL of the next
        // row comes back as an invalid QVariant.
        QTest::newRow("custom field empty") << "ckcustomfield0" << "''" << QVariant(QString(""));
        QTest::newRow("custom field missing") << "ckcustomfield0" << "NULL" << QVariant();
        QTest::newRow("count") << "totalLinks" << "12345" << QVariant(12345.0);
        QTest::newRow("rank") << "currentPageRank" << "6" << QVariant(6.0);
        QTest::newRow("text then number") << "pageTitle" << "'12 angry men'" << QVariant(QStringLiteral("12 angry men"));
        QTest::newRow("text beyond ASCII") << "Owner" << "'Bücher – 東京'" << QVariant(QStringLiteral("Bücher – 東京"));
        QTest::newRow("address") << "ip" << "'192.0.2.1'" << QVariant(QStringLiteral("192.0.2.1"));
    }
    void columns_typedAsTheViewerHoldsThem()
    {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QVariant, value);
        // The literal is spliced in, not bound: a bound "NULL" or "12345" would be stored as text.
        execute(QStringLiteral("UPDATE domains SET %1=%2").arg(column, stored));
        const QList<cDisplayObjectRef> objects = read(QStringLiteral("SELECT domains.domainId,%1 FROM domains").arg(column));
        QCOMPARE(objects.size(), 1);
        const cDisplayObjectRef &object = objects.first();
        // A NULL column still counts as a property, unlike the unreadable values of the next test,
        // which lower the count to 1.
        QCOMPARE(object->PropertyCount(), 2);
        QCOMPARE(object->GetKey(1), column);
        // The key is asked for in upper case to show that the lookup ignores letter case, while
        // GetKey above gives the spelling of the query.
        const QVariant read = object->GetProperty(column.toUpper());
        // The types are compared apart from the values because QVariant converts between numeric
        // types: an int 12345 would equal the expected 12345.0.
        QCOMPARE(read.typeId(), value.typeId());
        QCOMPARE(read, value);
        QCOMPARE(object->GetPropertyType(column), Basic::VarType(value));
    }

    // A value the viewer could only show wrongly is left out: it shows empty and stays stored.
    void unreadableDatesAndNumbers_leftOut_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored"); // an SQL literal
        QTest::addColumn<QVariant>("value"); // invalid: left out
        QTest::newRow("date with time") << "LastUpdated" << "'2024-03-10 08:09:10'" << QVariant(QStringLiteral("2024-03-10 08:09:10"));
        QTest::newRow("date in ISO form") << "Expiring" << "'2024-03-10T08:09'" << QVariant(QStringLiteral("2024-03-10T08:09"));
        QTest::newRow("date word") << "Expiring" << "'soon'" << QVariant();
        // February 2024 has 29 days, so the form is right but the day does not exist. The value is
        // left out, not moved to 1 March.
        QTest::newRow("date out of the calendar") << "Created" << "'2024-02-30'" << QVariant();
        QTest::newRow("date in another order") << "Created" << "'10/03/2024'" << QVariant();
        QTest::newRow("date with a bad time") << "LastUpdated" << "'2024-03-10 25:00'" << QVariant();
        QTest::newRow("rank word") << "currentPageRank" << "'n/a'" << QVariant();
        // An empty text in a number column is left out, whereas the same text in a custom field is
        // kept as a text.
        QTest::newRow("rank empty") << "currentPageRank" << "''" << QVariant();
        QTest::newRow("blog count") << "blogRank" << "'12'" << QVariant(12.0);
    }
    void unreadableDatesAndNumbers_leftOut()
    {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QVariant, value);
        execute(QStringLiteral("UPDATE domains SET %1=%2").arg(column, stored));
        const cDisplayObjectRef object = read(QStringLiteral("SELECT domains.domainId,%1 FROM domains").arg(column)).first();
        QCOMPARE(object->GetProperty(column), value);
        // One property is the domainId, the other the column under test. A value left out takes
        // its key with it, so the count drops to 1.
        QCOMPARE(object->PropertyCount(), value.isValid() ? 2 : 1);
        if (!value.isValid())
            QCOMPARE(object->GetPropertyAsString(column), QString());
        // Only values that were left out need the second half, which checks that the stored text
        // survives an update.
        if (value.isValid())
            return;
        // Written back, the domain keeps what is stored.
        object->AddProperty(QStringLiteral("Notes"), QStringLiteral("edited"));
        // The object has no property for the unreadable column, so the update has nothing to write
        // there and must not clear it.
        mLibrary->UpdateDomain(object);
        // quote() returns the value as an SQL literal, quotes included, so 'soon' can be compared
        // directly with the literal the test stored.
        const QString kept = LibraryFixture::value(mDir->filePath(kFile), QStringLiteral("SELECT quote(%1) FROM domains").arg(column));
        QCOMPARE(kept, stored);
    }

    // The id is an integer and not a double like the other numbers. It is property 0 because the
    // statement selects it first.
    void domainId_isA32BitInteger()
    {
        const QList<cDisplayObjectRef> objects = read(kLibrary);
        QCOMPARE(objects.first()->GetKey(0), QStringLiteral("domainId"));
        QCOMPARE(objects.first()->GetPropertyType(0), int(Basic::TypeInteger));
        QCOMPARE(objects.first()->GetDomainId(), 7);
    }

    void pictures_heldWhenTheyArePictures_data()
    {
        QTest::addColumn<QString>("thumbnail"); // SQL literals
        QTest::addColumn<QString>("favicon");
        QTest::addColumn<QStringList>("keys");
        // The picture's stored text is wrapped in quotes to make an SQL literal, like the other
        // cells of this table.
        const QString jpeg = QLatin1Char('\'') + QString::fromLatin1(TestPictures::StoredText(TestPictures::Jpeg(28, 18))) +
                             QLatin1Char('\'');
        // The keys left when neither picture is held. They follow the column order of kLibrary
        // without thumbnail and favicon.
        const QStringList shown{"domainId", "label", "domainName", "Created", "Expiring", "currentPageRank",
                                "currentAlexaRank", "totalLinks", "totalTags"};
        QStringList both = shown;
        // The order of the two inserts matters: the thumbnail goes to place 1 and the favicon
        // behind it to place 2, as in the statement.
        both.insert(1, QStringLiteral("thumbnail"));
        both.insert(2, QStringLiteral("favicon"));
        QStringList thumbnailOnly = shown;
        thumbnailOnly.insert(1, QStringLiteral("thumbnail"));
        QStringList faviconOnly = shown;
        // With no thumbnail the favicon moves up to place 1, because a picture left out leaves no
        // empty place among the keys.
        faviconOnly.insert(1, QStringLiteral("favicon"));
        QTest::newRow("both") << jpeg << jpeg << both;
        QTest::newRow("no favicon") << jpeg << "NULL" << thumbnailOnly;
        QTest::newRow("empty thumbnail") << "''" << jpeg << faviconOnly;
        QTest::newRow("text that is no picture") << "'aGVsbG8='" << "'not base64 at all'" << shown;
    }
    void pictures_heldWhenTheyArePictures()
    {
        QFETCH(QString, thumbnail);
        QFETCH(QString, favicon);
        QFETCH(QStringList, keys);
        execute(QStringLiteral("UPDATE domains SET thumbnail=%1, favicon=%2").arg(thumbnail, favicon));
        const cDisplayObjectRef object = read(kLibrary).first();
        QStringList read;
        for (int i = 0; i < object->PropertyCount(); ++i)
            read << object->GetKey(i);
        QCOMPARE(read, keys);
        for (const QString &key : {QStringLiteral("thumbnail"), QStringLiteral("favicon")}) {
            // Absence was already shown by the comparison of the keys; the checks below need a
            // picture to exist.
            if (!keys.contains(key))
                continue;
            QCOMPARE(object->GetPropertyType(key), int(Basic::TypeObject));
            // The size must be right both on the stored picture and on the image that GetProperty
            // hands out.
            QCOMPARE(object->GetStoredPicture(key)->Size(), QSize(28, 18));
            QCOMPARE(object->GetProperty(key).value<QImage>().size(), QSize(28, 18));
        }
    }

    void rows_keepTheirOrderAndShareTheirNames()
    {
        const QString jpeg = QString::fromLatin1(TestPictures::StoredText(TestPictures::Jpeg(8, 8)));
        // Odd ids get a thumbnail and even ones NULL. Sorted downwards the rows are 11, 10, 9, 8,
        // 7, so places 0 and 2 have a picture and places 1, 3 and 4 have none.
        for (int id = 8; id <= 11; ++id)
            mLibrary->SQLExecute(QStringLiteral("INSERT INTO domains (domainId, domainName, thumbnail) VALUES (?, ?, ?)"),
                                 {id, QStringLiteral("http://d%1.example").arg(id), id % 2 ? QVariant(jpeg) : QVariant()});
        mLibrary->CommitDB();
        const QList<cDisplayObjectRef> objects = read(kLibrary + QStringLiteral(" ORDER BY domainId DESC"));
        QList<qint64> ids;
        for (const cDisplayObjectRef &object : objects)
            ids << object->GetDomainId();
        QCOMPARE(ids, (QList<qint64>{11, 10, 9, 8, 7}));
        // Rows with a thumbnail share one table of names, rows without it another.
        QCOMPARE(&objects[0]->Names(), &objects[2]->Names());
        // The addresses are compared, not the contents: rows with the same set of names must refer
        // to the same table.
        QCOMPARE(&objects[1]->Names(), &objects[3]->Names());
        QVERIFY(&objects[0]->Names() != &objects[1]->Names());
        QCOMPARE(objects[1]->GetProperty(QStringLiteral("DomainName")).toString(), QStringLiteral("http://d10.example"));
    }

    void plainGroup_readsTheDomainsId()
    {
        // Group 2 must be among the groups a new library starts with, since the query joins the
        // groups table and would otherwise give no row.
        execute(QStringLiteral("INSERT INTO groupRelations (groupId, domainId) VALUES (2, 7)"));
        const QList<cDisplayObjectRef> objects = read(
            QStringLiteral("SELECT domains.domainId,thumbnail,favicon,label,domainName from domains LEFT JOIN "
                           "groupRelations ON domains.domainId = groupRelations.domainId JOIN groups ON "
                           "groupRelations.groupId=groups.groupID  WHERE groups.groupID =2"));
        QCOMPARE(objects.size(), 1);
        QCOMPARE(objects.first()->GetDomainId(), 7);
        QCOMPARE(objects.first()->GetProperty(QStringLiteral("domainName")).toString(),
                 QStringLiteral("http://seven.example"));
    }

    // Three columns give two properties, because Owner and OWNER are the same name. The first one
    // fixes the place and the spelling, the later one supplies the value.
    void repeatedName_laterColumnWins()
    {
        const cDisplayObjectRef object =
            read(QStringLiteral("SELECT 'first' AS Owner, domainId, 'second' AS OWNER FROM domains")).first();
        QCOMPARE(object->PropertyCount(), 2);
        QCOMPARE(object->GetKey(0), QStringLiteral("Owner"));
        QCOMPARE(object->GetProperty(QStringLiteral("owner")).toString(), QStringLiteral("second"));
    }

    void noRows_noObjects()
    {
        QVERIFY(read(kLibrary + QStringLiteral(" WHERE domainId < 0")).isEmpty());
    }

    // The main window writes a shown domain back after an edit: what was read must write back
    // as it was stored.
    void readObject_writtenBackLeavesTheRowAsItWas()
    {
        // The row gets values that a careless round trip would change: a label held as a number,
        // leading zeros, a quote inside a text and a picture.
        execute(QStringLiteral(
            "UPDATE domains SET label='3', Expiring='2025-01-31', totalLinks=12345, currentAlexaRank=987654321, "
            "pageTitle='It''s a title', ckcustomfield0='0042', Owner='Ann', thumbnail='%1'")
                    .arg(QString::fromLatin1(TestPictures::StoredText(TestPictures::Jpeg(8, 8)))));
        // UpdateDomain writes nothing as an empty text, so NULL and empty count alike here.
        const QString everything = QStringLiteral("SELECT * FROM domains");
        // Reads the whole row from the file as one text and turns the marker for NULL into
        // nothing, so that NULL and an empty text look the same.
        const auto row = [&] {
            return LibraryFixture::value(mDir->filePath(kFile), everything).replace(QStringLiteral("<null>"), QString());
        };
        const QString before = row();
        // Selecting every column puts the whole row into the object, so the update can touch each
        // of them.
        const cDisplayObjectRef object = read(everything).first();
        object->EditProperty(QStringLiteral("Notes"), QStringLiteral("renewed"));
        mLibrary->UpdateDomain(object);
        QCOMPARE(mLibrary->LastErrorCode, 0);
        QString after = row();
        // The columns are joined by "|", so the bars show that Notes holds exactly this word.
        // Replacing it with "||" restores the empty Notes, and the rest must equal the row from
        // before the edit.
        QVERIFY(after.contains(QStringLiteral("|renewed|")));
        after.replace(QStringLiteral("|renewed|"), QStringLiteral("||"));
        QCOMPARE(after, before);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestDisplayObjectReader)
#include "TestDisplayObjectReader.moc"
