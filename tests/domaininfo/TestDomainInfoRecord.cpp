/*
 * Checks the functions behind the domain info window by plain values: text and dates are tidied or
 * read, an edited record becomes an UPDATE statement or a display object, and rectangles become
 * window positions. No library, keyring or window is opened, so the column checks and screens are
 * passed in by the tests themselves. A slot ending in _data fills a table, and Qt Test runs the
 * slot of the same name once for each row, which it fetches by column name. The tests share no
 * state and can run in any order.
 */
#include "domaininfo/DomainInfoRecord.h"

#include <QtTest>

using namespace DomainInfoRecord;

class TestDomainInfoRecord : public QObject {
    Q_OBJECT
private slots:
    void tidyDomainName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("tidied");
        QTest::newRow("single word") << "example" << "http://example.com";
        QTest::newRow("dot, no scheme") << "example.org" << "http://example.org";
        // Scheme and ending are decided separately: this name has a scheme and lacks only the dot,
        // so just ".com" is added.
        QTest::newRow("scheme, no dot") << "ftp://example" << "ftp://example.com";
        // A blank within the text stops both additions; only the outer blanks go.
        QTest::newRow("blank inside") << "  my site  " << "my site";
        QTest::newRow("complete") << " https://example.net " << "https://example.net";
        QTest::newRow("empty") << "" << "";
        // Must come out empty rather than as a scheme and ending around nothing.
        QTest::newRow("only blanks") << "   " << "";
    }
    void tidyDomainName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, tidied);
        QCOMPARE(TidyDomainName(typed), tidied);
        // Apply tidies again what the field already tidied: nothing more may change.
        QCOMPARE(TidyDomainName(tidied), tidied);
    }

    void splitNameServers_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("two") << "ns1.a.com,ns2.a.com" << QStringList{"ns1.a.com", "ns2.a.com"};
        QTest::newRow("blank kept") << "ns1.a.com, ns2.a.com" << QStringList{"ns1.a.com", " ns2.a.com"};
        QTest::newRow("twice") << "ns.a.com,ns.a.com" << QStringList{"ns.a.com", "ns.a.com"};
        // The empty piece after the last comma stays as a row of its own.
        QTest::newRow("trailing comma") << "ns.a.com," << QStringList{"ns.a.com", ""};
        // No rows at all, unlike a plain QString::split, which would give one empty row.
        QTest::newRow("empty") << "" << QStringList{};
    }
    void splitNameServers()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, rows);
        QCOMPARE(SplitNameServers(stored), rows);
    }

    void readStoredDate_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDateTime>("date");
        // A date without a time is read as midnight, local time.
        QTest::newRow("sql date") << "2024-03-10" << QDateTime(QDate(2024, 3, 10), QTime(0, 0));
        QTest::newRow("with time") << "2024-03-10 12:30:00" << QDateTime(QDate(2024, 3, 10), QTime(12, 30));
        QTest::newRow("empty") << "" << QDateTime();
        QTest::newRow("unreadable") << "soon" << QDateTime();
        // Gives an invalid date; the day is not rolled over into March.
        QTest::newRow("impossible day") << "2024-02-31" << QDateTime();
    }
    void readStoredDate()
    {
        QFETCH(QString, stored);
        QFETCH(QDateTime, date);
        QCOMPARE(ReadStoredDate(stored), date);
    }

    void buildUpdate_writesOnlyCustomColumnsTheLibraryHas()
    {
        Fields fields;
        fields.domainName = "http://a.com";
        fields.customFields = {{"ckcustomfield1", "one"}, {"ckcustomfield2", "gone"}, {"Notes", "not custom"}};
        // The lambda plays the library's column check and knows one column. "Notes" is refused as
        // well, and both refused names are reported in the order they were given.
        const Statement update = BuildUpdate(fields, 7, [](const QString &c) { return c == "ckcustomfield1"; });
        QVERIFY(update.sql.contains("\"ckcustomfield1\"=?"));
        QVERIFY(!update.sql.contains("ckcustomfield2"));
        QCOMPARE(update.skipped, (QStringList{"ckcustomfield2", "Notes"}));
        QVERIFY(update.values.contains(QVariant("one")));
        QVERIFY(!update.values.contains(QVariant("gone")));
        // Values are bound by position, so the domain's id has to come last to meet the closing
        // WHERE placeholder.
        QCOMPARE(update.values.last(), QVariant(qint64(7)));
        QVERIFY(update.sql.endsWith("WHERE domainId=?"));
    }

    void buildUpdate_datesOnlyWhenGiven_passwordAlwaysEmptied()
    {
        Fields fields;
        fields.domainName = "http://a.com";
        fields.storedPassword = "old-column";
        const auto all = [](const QString &) { return true; };
        Statement update = BuildUpdate(fields, 1, all);
        QVERIFY(!update.sql.contains("Expiring"));
        QVERIFY(!update.sql.contains("Created"));
        // The password column is still written, but not with the value that was read from it.
        QVERIFY(update.sql.contains("FTPPassword=?"));
        QVERIFY(!update.values.contains(QVariant("old-column")));
        fields.expiring = QDateTime(QDate(2030, 1, 2), QTime(15, 0));
        update = BuildUpdate(fields, 1, all);
        QVERIFY(update.sql.contains("Expiring=?"));
        // The column holds a day only: 15:00 is dropped, and the bound value is a QDate, not a
        // QDateTime.
        QVERIFY(update.values.contains(QVariant(QDate(2030, 1, 2))));
    }

    void displayObject_carriesTheSavedFieldsAndNoPassword()
    {
        Fields fields;
        fields.domainName = "http://a.com";
        fields.checkDomain = false;
        fields.nameServers = {"ns1", "ns2"};
        fields.customFields = {{"ckcustomfield1", "one"}, {"ckcustomfield2", "gone"}};
        const cDisplayObjectRef object = MakeDisplayObject(fields, 5, {"ckcustomfield1"});
        QCOMPARE(object->GetDomainId(), qint64(5));
        QCOMPARE(object->GetProperty("nameservers").toString(), QString("ns1,ns2"));
        QCOMPARE(object->GetProperty("checkDomain").toInt(), 0);
        QCOMPARE(object->GetProperty("FTPPassword").toString(), QString());
        QCOMPARE(object->GetProperty("ckcustomfield1").toString(), QString("one"));
        // Left out entirely, not set to an empty text, because the column list passed in lacks it.
        QVERIFY(!object->GetProperty("ckcustomfield2").isValid());
        QVERIFY(!object->GetProperty("Expiring").isValid());

        // A date goes as the library stores it, the form a load of the library shows.
        fields.expiring = QDateTime(QDate(2030, 1, 2), QTime(23, 30));
        // Compared as a QVariant, so the type counts too: it must be text, without the 23:30.
        QCOMPARE(MakeDisplayObject(fields, 5, {})->GetProperty("Expiring"), QVariant(QString("2030-01-02")));
    }

    void placeWindow_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<QPoint>("placed");
        // One screen of 1000 x 800; the default place is (50, 60).
        QTest::newRow("stored on screen") << 120 << 80 << QPoint(120, 80);
        // Each coordinate falls back by itself: left becomes 50 while the stored top of 80 is
        // kept.
        QTest::newRow("left below 0 is ignored") << -5 << 80 << QPoint(50, 80);
        QTest::newRow("nothing stored") << -1 << -1 << QPoint(50, 60);
        // Here the whole place is dropped, so the valid top of 80 goes too.
        QTest::newRow("off every screen") << 3000 << 80 << QPoint(50, 60);
        QTest::newRow("below every screen") << 100 << 900 << QPoint(50, 60);
        // Most of the panel lies outside, but a strip 20 high from 790 still meets the screen,
        // which ends at 800, so the place stands.
        QTest::newRow("title strip still on screen") << 900 << 790 << QPoint(900, 790);
    }
    void placeWindow()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(QPoint, placed);
        QCOMPARE(PlaceWindow(left, top, QPoint(50, 60), QSize(307, 472), {QRect(0, 0, 1000, 800)}, 20), placed);
    }

    void placeBeside_data()
    {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QPoint>("placed");
        // A panel of 307 x 472, 8 pixels from the main window, on a screen of 1440 x 900 whose
        // top 30 pixels hold a panel bar.
        QTest::newRow("room on the right") << QRect(100, 140, 900, 600) << QPoint(1008, 140);
        // On the right, 1400 + 8 + 307 passes 1440; on the left, 500 - 8 - 307 gives 185.
        QTest::newRow("room on the left only") << QRect(500, 140, 900, 600) << QPoint(185, 140);
        // The right has 234 pixels free and the left 199, both under the 315 needed, so the panel
        // overlaps the main window at 1440 - 307 = 1133.
        QTest::newRow("no room: the roomier right edge") << QRect(199, 142, 1007, 607) << QPoint(1133, 142);
        // The left is roomier by one pixel, 199 against 198, yet the right edge is still chosen.
        QTest::newRow("no room, about even: the right edge") << QRect(199, 142, 1043, 607) << QPoint(1133, 142);
        QTest::newRow("no room: the roomier left edge") << QRect(300, 142, 1100, 607) << QPoint(0, 142);
        // The screen ends at 900, so the lowest top for a panel 472 high is 428.
        QTest::newRow("low main window: lifted onto the screen") << QRect(100, 700, 600, 200) << QPoint(708, 428);
        QTest::newRow("main window above the screen top") << QRect(100, -50, 600, 400) << QPoint(708, 30);
    }
    void placeBeside()
    {
        QFETCH(QRect, main);
        QFETCH(QPoint, placed);
        QCOMPARE(PlaceBeside(main, QSize(307, 472), QRect(0, 30, 1440, 870), 8), placed);
    }
};

// Runs on a QCoreApplication, so no display is needed; the points and rectangles used here are
// plain QtCore values.
QTEST_GUILESS_MAIN(TestDomainInfoRecord)
#include "TestDomainInfoRecord.moc"
