/*
 * Drives the duplicate-domain window against a small library of six domains, three of which count
 * as the same name. After an action the tests compare the rows left in the tables, the messages
 * collected in the bed's presenter, and the listing updates and purged ids collected in its main
 * object. Qt Test runs init and cleanup around every test function and every data row, so each
 * starts from the same six domains and no window. The failure cases put an obstacle in place
 * first, a trigger or another holder of the library, and then open the window or click its button
 * as a user would.
 */
#include "ExchangeFixture.h"
#include "FailingLibrary.h"
#include "RenderProbe.h"

#include "exchange/WNDFindDuplicateDomains.h"
#include "lists/MegaListbox.h"
#include "prefs/Preferences.h"

#include <QPushButton>

#include <optional>

using namespace ExchangeFixture;

namespace {

// Every row of every table a domain has, for the ids given.
QStringList domainRows(const TestBed &bed, const QString &ids)
{
    // Each hit is written as table:id, so the result follows the order of the table list, and a
    // table holding several rows for one id repeats it. For "3" the fixture gives domains:3,
    // groupRelations:3, tags:3. The ids are pasted into the IN clause as they are, so they must be
    // a comma-separated list of numbers.
    QStringList found;
    for (const char *table : {"domains", "groupRelations", "downTime", "nameServers", "tags", "pageRanks", "backLinks",
                              "alexaRanks"})
        for (const QString &row : bed.rows(QStringLiteral("SELECT domainId FROM %1 WHERE domainId IN (%2)")
                                                .arg(QString::fromLatin1(table), ids)))
            found << QString::fromLatin1(table) + QLatin1Char(':') + row;
    return found;
}

} // namespace

class TestWNDFindDuplicateDomains : public QObject {
    Q_OBJECT

    std::unique_ptr<TestBed> mBed;

    // Not a slot, so Qt Test doesn't run it as a test. The window comes from instance(), which
    // gives back the one already open if there is one.
    WNDFindDuplicateDomains *openWindow()
    {
        WNDFindDuplicateDomains *window = WNDFindDuplicateDomains::instance();
        window->show();
        return window;
    }

private slots:
    void init()
    {
        mBed = std::make_unique<TestBed>();
        // Three copies of one name, the one with the lowest id in the middle of the name order,
        // with an index that lets the library read them in name order.
        execute(QStringLiteral("CREATE INDEX byName ON domains (domainName, LastUpdated)"));
        execute(QStringLiteral(
            "INSERT INTO domains (domainId, domainName, LastUpdated) VALUES "
            "(7, 'http://www.Example.com', '2024-03-07 10:20:30'), (3, 'example.com', '2024-03-03 08:00:00'), "
            "(5, 'WWW.EXAMPLE.COM', '2024-03-05 09:15:00'), (4, 'https://example.com', ''), "
            "(6, 'example.com/', ''), (8, 'http://http://example.com', '')"));
        // The side rows are spread so that 5 and 7 each own rows in different tables, while 3 has
        // some in groupRelations and tags that have to survive the removal of its copies.
        execute(QStringLiteral("INSERT INTO groupRelations (groupId, domainId) VALUES (1, 5), (1, 3)"));
        execute(QStringLiteral("INSERT INTO tags (domainId, tagName, count) VALUES (7, 'shop', 2), (3, 'shop', 1)"));
        execute(QStringLiteral("INSERT INTO pageRanks (domainId, dateRetrieved, pageRank) VALUES (5, '2024-01-01', 3)"));
        execute(QStringLiteral("INSERT INTO downTime (domainId, dateDown, errorString) VALUES (7, '2024-01-01', 'x')"));
    }
    void cleanup()
    {
        // The window goes before the bed it was opened on. After a test whose window has already
        // closed this deletes null, which does nothing.
        delete WNDFindDuplicateDomains::Current();
        mBed.reset();
    }

    void open_listsTheLaterCopies_byShortenedName()
    {
        WNDFindDuplicateDomains *window = openWindow();
        QCOMPARE(WNDFindDuplicateDomains::instance(), window);
        QCOMPARE(window->windowTitle(), QString("Duplicate Domains"));
        QVERIFY(window->isModal());
        // Id 3 is the copy to keep, so it isn't listed. The names lose their prefix but keep their
        // case, and the dates lose their seconds: 09:15:00 shows as 09:15.
        QCOMPARE(window->Listbox1->GetColumnAsArray(0), (QStringList{"EXAMPLE.COM", "Example.com"}));
        QCOMPARE(window->Listbox1->GetColumnAsArray(1), (QStringList{"2024-03-05 09:15", "2024-03-07 10:20"}));
        QCOMPARE(window->Listbox1->GetColumnTagsAsArray(0), (QVariantList{"5", "7"}));
    }

    void remove_keepsTheLowestId_andLeavesNoRowOfTheOthers()
    {
        WNDFindDuplicateDomains *window = openWindow();
        // Sorting changes only the order in which they go.
        window->Listbox1->SetSortedColumn(1);
        // Newest first, so 7 (7 March) comes before 5 (5 March); the purged ids below must follow
        // that order.
        window->Listbox1->SetColumnSortDirection(1, -1);
        window->Listbox1->Sort();
        // A QPointer turns null when its window is destroyed, so closing can be checked without
        // touching a dead object. QTRY_VERIFY keeps the event loop running meanwhile, which lets a
        // deferred deletion happen.
        const QPointer<WNDFindDuplicateDomains> open(window);
        window->PushButton1->click();

        QCOMPARE(domainRows(*mBed, QStringLiteral("5,7")), QStringList());
        QCOMPARE(mBed->rows(QStringLiteral("SELECT domainId FROM domains ORDER BY domainId")),
                 (QStringList{"3", "4", "6", "8"}));
        QCOMPARE(domainRows(*mBed, QStringLiteral("3")), (QStringList{"domains:3", "groupRelations:3", "tags:3"}));
        // Two domains go, but the listing is refreshed once for the whole click.
        QCOMPARE(mBed->main.listingUpdates, 1);
        QCOMPARE(mBed->main.purged, (QList<qint64>{7, 5}));
        QCOMPARE(mBed->presenter.messages.size(), 1);
        QCOMPARE(mBed->presenter.messages.first().message, QString("Your duplicate domains have been removed."));
        QCOMPARE(mBed->presenter.messages.first().explanation,
                 QString("All of your duplicate names have been removed from Sitemarq."));
        QTRY_VERIFY(!open);
    }

    void remove_thatFailsOnOneDomain_removesNone()
    {
        // The second domain's deletion fails half-way through its tables.
        execute(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON tags WHEN old.domainId = 7 "
                               "BEGIN SELECT RAISE(ABORT, 'tags are kept'); END"));
        WNDFindDuplicateDomains *window = openWindow();
        window->PushButton1->click();

        // Unsorted, the list starts with 5, so its rows are deleted before 7 fails. Finding them
        // here shows that one transaction spans all the domains, not one per domain.
        QCOMPARE(domainRows(*mBed, QStringLiteral("5,7")),
                 (QStringList{"domains:5", "domains:7", "groupRelations:5", "downTime:7", "tags:7", "pageRanks:5"}));
        QVERIFY(!DBGlobals::MyDB->LinksDb->InTransaction());
        // The library has shown the failing statement; no success is claimed.
        QCOMPARE(mBed->presenter.messages.size(), 1);
        QVERIFY(mBed->presenter.messages.first().explanation.contains("tags are kept"));
        QCOMPARE(mBed->main.listingUpdates, 0);
        // Domain 5 was deleted before the failure, yet it must not be reported as purged, since
        // the rollback brought it back.
        QVERIFY(mBed->main.purged.isEmpty());
        QVERIFY(window->isVisible());
        QCOMPARE(window->Listbox1->ListCount(), 2);
    }

    void remove_whoseCommitFails_rollsBack_andSaysSo()
    {
        WNDFindDuplicateDomains *window = nullptr;
        {
            // The reader lives only for this block: it stands in the way of the commit and is gone
            // before the counts are read.
            FailingLibrary::OtherReader reader(*DBGlobals::MyDB);
            window = openWindow();
            window->PushButton1->click();
        }

        QCOMPARE(mBed->rows(QStringLiteral("SELECT count(*) FROM domains")), QStringList{"6"});
        // Asked through the window's own connection too, which would still see its uncommitted
        // deletions, a count of 4, if they had not been rolled back.
        QCOMPARE(DBGlobals::MyDB->SQLSelect(QStringLiteral("SELECT count(*) FROM domains"))->IdxField(1), QString("6"));
        QCOMPARE(mBed->presenter.messages.size(), 1);
        QCOMPARE(mBed->presenter.messages.first().message,
                 QString("The library could not be saved: another program is using it."));
        QCOMPARE(mBed->main.listingUpdates, 0);
        QVERIFY(window->isVisible());
    }

    // A library that cannot be read, at once or after its first rows, is said to be so, and the
    // window goes rather than list no duplicates, or some, that a click would then claim to have
    // removed.
    void open_whenTheLibraryCannotBeRead_saysWhyAndCloses_data()
    {
        QTest::addColumn<bool>("otherWriter");
        QTest::addColumn<QString>("headline");
        QTest::newRow("another program holds the library")
            << true << "The library could not be read: another program is using it.";
        QTest::newRow("rows fail after the first two")
            << false << "The library could not be read: the disk could not be read or written.";
    }
    void open_whenTheLibraryCannotBeRead_saysWhyAndCloses()
    {
        QFETCH(bool, otherWriter);
        QFETCH(QString, headline);
        QPointer<WNDFindDuplicateDomains> open;
        {
            // Just one of the two is filled for each data row, and leaving the block destroys it,
            // so the library can be read again for the final count.
            std::optional<FailingLibrary::OtherWriter> writer;
            std::optional<FailingLibrary::UnreadableRows> unreadable;
            if (otherWriter)
                writer.emplace(*DBGlobals::MyDB);
            else
                unreadable.emplace(*DBGlobals::MyDB, "domains", 2);
            open = openWindow();
        }
        QCOMPARE(mBed->presenter.messages.size(), 1);
        QCOMPARE(mBed->presenter.messages.first().message, headline);
        QTRY_VERIFY(!open);
        QCOMPARE(mBed->main.listingUpdates, 0);
        QCOMPARE(mBed->rows(QStringLiteral("SELECT count(*) FROM domains")), QStringList{"6"});
    }

    void noDuplicates_removeStillReloadsAndCloses()
    {
        // Leaves 3, 4, 6 and 8, of which no two shorten to the same name.
        execute(QStringLiteral("DELETE FROM domains WHERE domainId IN (5, 7)"));
        WNDFindDuplicateDomains *window = openWindow();
        QCOMPARE(window->Listbox1->ListCount(), 0);
        const QPointer<WNDFindDuplicateDomains> open(window);
        window->PushButton1->click();
        QCOMPARE(mBed->main.listingUpdates, 1);
        QCOMPARE(mBed->presenter.messages.size(), 1);
        QTRY_VERIFY(!open);
        QCOMPARE(mBed->rows(QStringLiteral("SELECT count(*) FROM domains")), QStringList{"4"});
    }

    void columns_shareTheList()
    {
        WNDFindDuplicateDomains *window = openWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        MegaListbox *list = window->Listbox1;
        // Column widths settle only once the window is laid out, hence the wait for exposure and
        // the retry. The two must fill the viewport exactly; the tolerance of 2 below allows for
        // an odd width, such as 301 split into 150 and 151.
        QTRY_COMPARE(list->ColumnWidthActual(0) + list->ColumnWidthActual(1), list->viewport()->width());
        QVERIFY(qAbs(list->ColumnWidthActual(0) - list->ColumnWidthActual(1)) <= 2);
        RenderProbe::Render(*window, QStringLiteral("WNDFindDuplicateDomains"));
    }

    void cancel_closesAndDeletesNothing()
    {
        WNDFindDuplicateDomains *window = openWindow();
        const QPointer<WNDFindDuplicateDomains> open(window);
        // The window is made active first so that Escape arrives as it would from a user.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!open);
        QCOMPARE(mBed->rows(QStringLiteral("SELECT count(*) FROM domains")), QStringList{"6"});
        // The next opening searches afresh.
        execute(QStringLiteral("DELETE FROM domains WHERE domainId = 7"));
        // With 7 gone, 5 is the only later copy of 3, so a list kept from the first opening would
        // show one name too many.
        QCOMPARE(openWindow()->Listbox1->GetColumnAsArray(0), QStringList{"EXAMPLE.COM"});
    }
};

// Supplies main() with an application object, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestWNDFindDuplicateDomains)
#include "TestWNDFindDuplicateDomains.moc"
