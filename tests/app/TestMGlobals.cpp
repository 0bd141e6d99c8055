/*
 * Checks two parallel tables that pair column headings with database names, and the small
 * conversions, picture loading and message box kept beside them. The tables are globals that
 * outlive each test, and Qt Test runs the slots in the order they are declared, so the check for
 * empty tables has to stay ahead of the first SetColumnHeaders. Later lookup tests call
 * SetColumnHeaders themselves and so do not depend on what an earlier one left. Where a message
 * could be raised, a FakePresenter stands in for the screen: it hands out queued answers and
 * records what was shown.
 */
#include "FakePresenter.h"
#include "app/MGlobals.h"

#include <QtTest>

using namespace MGlobals;

// Test data columns travel as QVariant, so the enum has to be a known meta-type before msgBox_data
// can add it and msgBox can fetch it.
Q_DECLARE_METATYPE(Presenter::Button)

class TestMGlobals : public QObject {
    Q_OBJECT
private slots:
    // Runs first: the tables start empty.
    void lookups_beforeSetColumnHeaders_areEmpty()
    {
        QVERIFY(ColumnHeaders.isEmpty());
        QVERIFY(DBNames.isEmpty());
        // An empty table is not an error for a lookup: it gives empty text. QCOMPARE does not tell
        // a null QString from an empty one.
        QCOMPARE(GetDBNameForDisplayColumnName(QStringLiteral("Domain Name")), QString());
        QCOMPARE(GetDisplayColumnNameForDBName(QStringLiteral("domainName")), QString());
    }

    void setColumnHeaders_fillsTheParallelBuiltInTables()
    {
        // A stray entry in one table only: if SetColumnHeaders appended without clearing, there
        // would be 30 headings against 29 names.
        ColumnHeaders << QStringLiteral("left over");
        SetColumnHeaders();
        QCOMPARE(ColumnHeaders.size(), 29);
        QCOMPARE(DBNames.size(), 29);
        QCOMPARE(ColumnHeaders.first(), QStringLiteral("Domain Name"));
        QCOMPARE(DBNames.first(), QStringLiteral("domainName"));
        QCOMPARE(ColumnHeaders.last(), QStringLiteral("IP"));
        QCOMPARE(DBNames.last(), QStringLiteral("ip"));
        // A pair from the middle, since the ends alone would not show two entries swapped or
        // shifted between them.
        QCOMPARE(ColumnHeaders.at(16), QStringLiteral("Digg Count"));
        QCOMPARE(DBNames.at(16), QStringLiteral("diggStories"));
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("column");
        // Pairs such as Expiration Date and Expiring cannot be worked out from each other, so the
        // answer has to come from the tables.
        QTest::newRow("Expiration Date") << "Expiration Date" << "Expiring";
        QTest::newRow("Feed Hits") << "Feed Hits" << "fb_hits";
        QTest::newRow("Hosting Company URL") << "Hosting Company URL" << "HostingCompanyURL";
        QTest::newRow("Links To Blog") << "Links To Blog" << "inBoundLinksBlog";
        QTest::newRow("Name Servers") << "Name Servers" << "nameservers";
    }
    void lookups()
    {
        QFETCH(QString, heading);
        QFETCH(QString, column);
        SetColumnHeaders();
        QCOMPARE(GetDBNameForDisplayColumnName(heading), column);
        // Case is ignored in both directions, but the result keeps the table's spelling: "feed
        // hits" gives fb_hits, and "FB_HITS" gives Feed Hits.
        QCOMPARE(GetDBNameForDisplayColumnName(heading.toLower()), column);
        QCOMPARE(GetDisplayColumnNameForDBName(column), heading);
        QCOMPARE(GetDisplayColumnNameForDBName(column.toUpper()), heading);
    }

    void lookups_unknownNameGivesEmptyText()
    {
        SetColumnHeaders();
        QCOMPARE(GetDBNameForDisplayColumnName(QStringLiteral("Expiry")), QString());
        QCOMPARE(GetDisplayColumnNameForDBName(QStringLiteral("expiry")), QString());
        QCOMPARE(GetDBNameForDisplayColumnName(QString()), QString());
    }

    void lookups_findACustomFieldBothWays()
    {
        SetColumnHeaders();
        // The shared position is what ties a heading to its name, so a custom field must be
        // appended to both tables together.
        ColumnHeaders << QStringLiteral("Renewal Notes");
        DBNames << QStringLiteral("ckcustomfield3");
        QCOMPARE(GetDBNameForDisplayColumnName(QStringLiteral("renewal notes")), QStringLiteral("ckcustomfield3"));
        QCOMPARE(GetDisplayColumnNameForDBName(QStringLiteral("ckcustomfield3")), QStringLiteral("Renewal Notes"));
        // Filling the tables again drops custom fields, which must then be appended anew.
        SetColumnHeaders();
        QCOMPARE(GetDBNameForDisplayColumnName(QStringLiteral("Renewal Notes")), QString());
    }

    void loadResources_readsThePlaceholderPictures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("thumbnail");
        QTest::newRow("nothumb.png") << "nothumb.png" << true;
        QTest::newRow("default-fav-icon.png") << "default-fav-icon.png" << false;
    }
    void loadResources_readsThePlaceholderPictures()
    {
        QFETCH(QString, file);
        QFETCH(bool, thumbnail);
        // Must exist before LoadResources, so that a message about a failed load would be recorded
        // and caught by the last check.
        FakePresenter presenter;
        LoadResources();
        const QImage shipped(QStringLiteral(SITEMARQ_SOURCE_DIR "/resources/") + file);
        // Without this, a wrong path would compare two null pictures as equal.
        QVERIFY(!shipped.isNull());
        const QImage &loaded = thumbnail ? NoThumbnailPic : NoFavIconPicture;
        QCOMPARE(loaded.size(), shipped.size());
        // QImage equality also takes the pixel format into account, so both are brought to one
        // format first.
        QCOMPARE(loaded.convertToFormat(QImage::Format_ARGB32), shipped.convertToFormat(QImage::Format_ARGB32));
        QVERIFY(presenter.messages.isEmpty());
    }

    void boolToInt()
    {
        QCOMPARE(BoolToInt(true), 1);
        QCOMPARE(BoolToInt(false), 0);
    }

    void osTypeToUInt_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<quint32>("expected");
        QTest::newRow("chrp") << "chrp" << quint32(1667789424);
        // The first character lands in the highest byte: T, E, X, T are 54, 45, 58, 54 in
        // hexadecimal.
        QTest::newRow("TEXT") << "TEXT" << quint32(0x54455854);
        QTest::newRow("short code padded with zeros") << "ab" << quint32(0x61620000);
        QTest::newRow("bytes after the fourth ignored") << "chrpXYZ" << quint32(1667789424);
        QTest::newRow("empty") << "" << quint32(0);
    }
    void osTypeToUInt()
    {
        QFETCH(QString, code);
        QFETCH(quint32, expected);
        QCOMPARE(OSTypeToUInt(code), expected);
    }

    void osTypeToUInt_doesNotDependOnTheCallBefore()
    {
        QCOMPARE(OSTypeToUInt(QStringLiteral("wxyz")), quint32(0x7778797A));
        // Bytes kept from the call before would show here as 0x6178797A.
        QCOMPARE(OSTypeToUInt(QStringLiteral("a")), quint32(0x61000000));
    }

    void msgBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("style");
        QTest::addColumn<Presenter::Button>("pressed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<bool>("hasCancel");
        QTest::addColumn<int>("answer");
        // The first piece before a carriage return becomes the message and the last one the
        // explanation; the doubled return only leaves an empty piece between them.
        const QString usual = QStringLiteral("Remove the field?\r\rIts values are lost.");
        QTest::newRow("OK with Cancel") << usual << 36 << Presenter::Button::Action << "Remove the field?"
                                        << "Its values are lost." << true << 6;
        QTest::newRow("Cancel") << usual << 36 << Presenter::Button::Cancel << "Remove the field?"
                                << "Its values are lost." << true << 7;
        QTest::newRow("style 0: OK only") << usual << 0 << Presenter::Button::Action << "Remove the field?"
                                          << "Its values are lost." << false << 6;
        // A single piece is both first and last, so it appears twice.
        QTest::newRow("no carriage return") << "Just this" << 0 << Presenter::Button::Action << "Just this"
                                            << "Just this" << false << 6;
        QTest::newRow("middle pieces dropped") << "one\rtwo\rthree" << 1 << Presenter::Button::Action << "one"
                                               << "three" << true << 6;
        // No button at all gives 0, distinct from 6 for the action and 7 for Cancel.
        QTest::newRow("closed otherwise") << usual << 36 << Presenter::Button::None << "Remove the field?"
                                          << "Its values are lost." << true << 0;
    }
    void msgBox()
    {
        QFETCH(QString, text);
        QFETCH(int, style);
        QFETCH(Presenter::Button, pressed);
        QFETCH(QString, message);
        QFETCH(QString, explanation);
        QFETCH(bool, hasCancel);
        QFETCH(int, answer);
        FakePresenter presenter;
        // Queued before the call, because MsgBox returns only once it has its answer.
        presenter.buttonAnswers << pressed;
        QWidget parent;
        QCOMPARE(MsgBox(text, style, &parent), answer);
        QCOMPARE(presenter.messages.size(), 1);
        const Presenter::Message &shown = presenter.messages.first();
        QCOMPARE(shown.message, message);
        QCOMPARE(shown.explanation, explanation);
        QCOMPARE(shown.icon, Presenter::Icon::Stop);
        QCOMPARE(shown.actionCaption, QStringLiteral("OK"));
        // An empty caption is how a message says it has no Cancel button.
        QCOMPARE(shown.cancelCaption, hasCancel ? QStringLiteral("Cancel") : QString());
        QCOMPARE(shown.parent, &parent);
    }
};

// The message box test creates a QWidget, which needs the QApplication this main sets up.
QTEST_MAIN(TestMGlobals)
#include "TestMGlobals.moc"
