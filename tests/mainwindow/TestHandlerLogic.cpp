// What the main window's event handlers decide, without the window: the statement and the objects
// of a group load, the chosen columns, the slides, the scroll bars and the commands of the buttons
// and menus.

#include "mainwindow/ColumnChoice.h"
#include "mainwindow/ControlCommands.h"
#include "mainwindow/DomainLoading.h"
#include "mainwindow/PaneSlides.h"
#include "mainwindow/StatusCheckSchedule.h"
#include "mainwindow/ViewerBars.h"

#include "FailingLibrary.h"
#include "HandlerTestSupport.h"
#include "TestPictures.h"
#include "app/PictureCache.h"
#include "app/StoredPicture.h"
#include "app/SystemFonts.h"
#include "platform/Basic.h"
#include "prefs/TransportableArray.h"
#include "prefs/TransportableInteger.h"
#include "prefs/TransportableString.h"

#include <QPainter>
#include <QtTest>

using namespace HandlerTestSupport;

// Feeds plain values to the decision functions and compares what they return, so no window has to
// be built. The loading tests work on a scratch library: they fill it with execute, turn an
// entry's stored query into a statement with DomainLoading::Statement, hand that to
// DomainLoading::Load and compare the outcome and objects, often with the messages gathered in
// mPresenter. The slide and scroll bar tests pass a state in and get the next one back, which they
// feed to the following call. A function ending in _data supplies the rows for the test whose name
// it extends.
class TestHandlerLogic : public QObject, HandlerTestSupport::ScratchLibrary {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each data row, not just around each function. The
    // loading tests count on this: their rows insert the same domain ids again and expect exact
    // numbers of domains and messages.
    void init() { openLibrary(); }
    void cleanup() { closeLibrary(); }

    // ---- Group loading ----

    void statement_readsTheFixedAndChosenColumns_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("statement");
        // The domain id carries its table name because the group query joins groupRelations, which
        // has a domainId of its own; the bare name would be ambiguous there.
        const QString columns = QStringLiteral(
            "domains.domainId,favicon,label,domainName,Created,Expiring,currentPageRank,currentAlexaRank,"
            "totalLinks,totalTags");
        QTest::newRow("whole library") << "SELECT * FROM Domains" << "SELECT " + columns + " FROM Domains";
        // Everything after the star has to come through untouched, down to the lower-case "from"
        // and the double space before WHERE.
        QTest::newRow("plain group")
            << "SELECT * from domains LEFT JOIN groupRelations ON domains.domainId = groupRelations.domainId JOIN "
               "groups ON groupRelations.groupId=groups.groupID  WHERE groups.groupID =4"
            << "SELECT " + columns
                   + " from domains LEFT JOIN groupRelations ON domains.domainId = groupRelations.domainId JOIN "
                     "groups ON groupRelations.groupId=groups.groupID  WHERE groups.groupID =4";
        // Only the star of the select list may be replaced. The one inside '%*%' belongs to the
        // value searched for, and expanding it would change which domains the group finds.
        QTest::newRow("star in a smart group's value") << "SELECT * FROM Domains WHERE Notes LIKE '%*%'"
                                                       << "SELECT " + columns + " FROM Domains WHERE Notes LIKE '%*%'";
    }
    void statement_readsTheFixedAndChosenColumns()
    {
        QFETCH(QString, entry);
        QFETCH(QString, statement);
        QCOMPARE(DomainLoading::Statement(entry, kDefaultColumns), statement);
    }

    void load_typesEveryValueAsTheViewerShowsIt()
    {
        // The picture is stored in its text form, so the later check that thumbnail is absent
        // proves the column was not read, not that it was empty.
        const QString jpeg = QString::fromLatin1(TestPictures::StoredText(TestPictures::Jpeg(20, 10)));
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName, label, Expiring, Created, currentPageRank, "
                               "thumbnail, Notes) VALUES (1, 'http://a.example', '3', '2024-05-01', 'soon', 'n/a', ?, "
                               "'a * star')"),
                {jpeg});
        // The second domain has no Notes, so the first query below passes it over; its NULL label
        // is checked in the load of the whole library.
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName, label) VALUES (2, 'http://b.example', NULL)"));
        const DomainLoading::Result result = DomainLoading::Load(
            *mLibrary, DomainLoading::Statement(QStringLiteral("SELECT * FROM Domains WHERE Notes LIKE '%*%'"),
                                                kDefaultColumns));
        QCOMPARE(result.outcome, DomainLoading::Outcome::Loaded);
        // Just domain 1 has a star in its Notes. Finding exactly one object shows that the star in
        // the LIKE pattern reached the database unexpanded.
        QCOMPARE(result.objects.size(), 1);
        const cDisplayObjectRef &a = result.objects.first();
        QCOMPARE(a->GetProperty(QStringLiteral("domainId")), QVariant(1));
        // The label is stored as the text '3' but comes back as the number 3.0, while the readable
        // date in Expiring stays the text it was.
        QCOMPARE(a->GetProperty(QStringLiteral("label")), QVariant(3.0));
        QCOMPARE(a->GetProperty(QStringLiteral("Expiring")), QVariant(QStringLiteral("2024-05-01")));
        // An unreadable date and a rank that is no number show as empty, not as a wrong value.
        QCOMPARE(a->GetPropertyAsString(QStringLiteral("Created")), QString());
        QCOMPARE(a->GetPropertyAsString(QStringLiteral("currentPageRank")), QString());
        // A column that was read but holds nothing gives an invalid value. The same check on Notes
        // and thumbnail below has another cause: those columns are not in the statement.
        QVERIFY(!a->GetProperty(QStringLiteral("favicon")).isValid());
        // Only the columns the viewer needs were read; the thumbnail stays in the library until a
        // tile draws it.
        QVERIFY(!a->GetProperty(QStringLiteral("Notes")).isValid());
        QVERIFY(!a->GetProperty(QStringLiteral("thumbnail")).isValid());

        const DomainLoading::Result all =
            DomainLoading::Load(*mLibrary, DomainLoading::Statement(QStringLiteral("SELECT * FROM Domains"), kDefaultColumns));
        QCOMPARE(all.objects.size(), 2);
        // A NULL label must stay invalid and not turn into 0, which would look like a real label
        // number.
        QVERIFY(!all.objects.at(1)->GetProperty(QStringLiteral("label")).isValid());
    }

    // Stored queries that never end on their own: one before its first row, one while its rows
    // are read.
    void load_aRunawayStoredQueryIsStoppedWhenAsked_data()
    {
        QTest::addColumn<QString>("stored");
        // This query yields no row to pause at, so a check made only between rows would never get
        // a turn. The stop question has to be asked while the database is still working.
        QTest::newRow("before the first row")
            << "SELECT * FROM Domains WHERE domainId IN "
               "(WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT x FROM n)";
        QTest::newRow("while reading rows")
            << "SELECT * FROM Domains, (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
               "SELECT x FROM n)";
    }
    void load_aRunawayStoredQueryIsStoppedWhenAsked()
    {
        QFETCH(QString, stored);
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName) VALUES (1, 'http://a.example')"));
        int asked = 0;
        // The last argument is asked again and again during the load and ends it by returning
        // true. Here it says no 199 times and yes on the 200th.
        const DomainLoading::Result stopped = DomainLoading::Load(
            *mLibrary, DomainLoading::Statement(stored, kDefaultColumns), {}, [&] { return ++asked >= 200; });
        QCOMPARE(stopped.outcome, DomainLoading::Outcome::Stopped);
        // Rows already read when the stop comes are dropped, so a caller never gets part of a
        // group under the outcome Stopped.
        QVERIFY(stopped.objects.isEmpty());
        // Exactly 200 means the load did not ask again once it had been told to stop. A stop that
        // was asked for is also no error, hence no message.
        QCOMPARE(asked, 200);
        QVERIFY(mPresenter->messages.isEmpty());

        // A stopped query must leave the connection usable: the same library is read again at once
        // and gives its one domain.
        const DomainLoading::Result after = DomainLoading::Load(
            *mLibrary, DomainLoading::Statement(QStringLiteral("SELECT * FROM Domains"), kDefaultColumns), {},
            [] { return false; });
        QCOMPARE(after.outcome, DomainLoading::Outcome::Loaded);
        QCOMPARE(after.objects.size(), 1);
    }

    // Rows that end early in a failure are not the entry's domains: none are shown, and the user
    // learns why, whatever entry was loaded.
    void load_whoseRowsEndInAFailure_showsNoneAndSaysWhy_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("the library") << "SELECT * FROM Domains";
        QTest::newRow("a group")
            << "SELECT * from domains LEFT JOIN groupRelations ON domains.domainId = groupRelations.domainId JOIN "
               "groups ON groupRelations.groupId=groups.groupID  WHERE groups.groupID =1";
        QTest::newRow("a smart group") << "SELECT * FROM Domains WHERE domainName LIKE '%.example'";
    }
    void load_whoseRowsEndInAFailure_showsNoneAndSaysWhy()
    {
        QFETCH(QString, entry);
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName) VALUES (1, 'http://a.example'), "
                               "(2, 'http://b.example'), (3, 'http://c.example')"));
        // The three domains are all put in group 1 and their names all end in .example, so the
        // three entries are aimed at the same rows.
        execute(QStringLiteral("INSERT INTO groupRelations (groupId, domainId) VALUES (1, 1), (1, 2), (1, 3)"));
        DomainLoading::Result result;
        {
            // The fault lasts as long as this guard, which ends with the block. The result is
            // declared outside so that it can be examined afterwards.
            FailingLibrary::UnreadableRows unreadable(*mLibrary, "domains", 1);
            result = DomainLoading::Load(*mLibrary, DomainLoading::Statement(entry, kDefaultColumns));
        }
        QCOMPARE(result.outcome, DomainLoading::Outcome::DatabaseError);
        // Being told of the failure is not enough. Domains read before it must not be handed over,
        // or a shortened list could pass for the whole group.
        QVERIFY(result.objects.isEmpty());
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.first().message,
                 QStringLiteral("The library could not be read: the disk could not be read or written."));
    }

    void load_aQueryThatWritesIsRefusedAndChangesNothing_data()
    {
        QTest::addColumn<QString>("stored");
        // The first statement alone would be a valid load. The text is refused as a whole, so the
        // case also fails if the SELECT is run and the rest silently ignored.
        QTest::newRow("second statement") << "SELECT * FROM Domains; DELETE FROM domains";
        QTest::newRow("no query at all") << "DELETE FROM domains WHERE domainId > 0";
    }
    void load_aQueryThatWritesIsRefusedAndChangesNothing()
    {
        QFETCH(QString, stored);
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName) VALUES (1, 'http://a.example')"));
        const DomainLoading::Result result = DomainLoading::Load(*mLibrary, DomainLoading::Statement(stored, kDefaultColumns));
        QCOMPARE(result.outcome, DomainLoading::Outcome::DatabaseError);
        QVERIFY(result.objects.isEmpty());
        // The database's own message, shown by the database layer.
        QCOMPARE(mPresenter->messages.size(), 1);
        // The outcome alone does not show whether the DELETE ran before the error was reported, so
        // the rows are counted in the database itself.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM domains")), QStringLiteral("1"));
    }

    void load_aColumnThatIsGoneIsADatabaseError()
    {
        // Statement passes the chosen columns on without checking them against the table, so an
        // unknown name is first noticed by the database. Headings that are gone are normally
        // dropped earlier, by ColumnChoice::Read.
        const DomainLoading::Result result = DomainLoading::Load(
            *mLibrary, DomainLoading::Statement(QStringLiteral("SELECT * FROM Domains"), QStringLiteral("domainName,noSuchColumn")));
        QCOMPARE(result.outcome, DomainLoading::Outcome::DatabaseError);
        QCOMPARE(mPresenter->messages.size(), 1);
        // The missing column has to be named to the user, but either the message or its
        // explanation may carry the name.
        QVERIFY(mPresenter->messages.first().message.contains(QStringLiteral("noSuchColumn"))
                || mPresenter->messages.first().explanation.contains(QStringLiteral("noSuchColumn")));
    }

    // One domain as the viewer holds it after a load: every column but the thumbnail.
    void loadDomain_readsEveryColumnButTheThumbnail()
    {
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName, registrar, thumbnail) VALUES "
                               "(7, 'http://a.example', 'Registrar', 'picture text')"));
        const cDisplayObjectRef domain = DomainLoading::LoadDomain(*mLibrary, 7);
        QVERIFY(domain);
        QCOMPARE(domain->GetPropertyAsString(QStringLiteral("domainName")), QStringLiteral("http://a.example"));
        // The registrar is not among the default columns the viewer loads, so finding it here
        // shows that LoadDomain does not limit itself to those.
        QCOMPARE(domain->GetPropertyAsString(QStringLiteral("registrar")), QStringLiteral("Registrar"));
        QVERIFY(!domain->GetProperty(QStringLiteral("thumbnail")).isValid());
        // An id that is not in the library gives a null reference and no message. The next test
        // gets null too, but with a message, so null alone does not tell a missing domain from a
        // failed read.
        QVERIFY(!DomainLoading::LoadDomain(*mLibrary, 8));
        QVERIFY(mPresenter->messages.isEmpty());
    }

    // A domain the library could not read is nothing, and the library says why.
    void loadDomain_thatCannotBeRead_isNothingAndSaysWhy()
    {
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName) VALUES (7, 'http://a.example')"));
        cDisplayObjectRef domain;
        {
            // The other writer holds the library only inside this block; the reference is declared
            // outside it to outlive the guard.
            FailingLibrary::OtherWriter writer(*mLibrary);
            domain = DomainLoading::LoadDomain(*mLibrary, 7);
        }
        QVERIFY(!domain);
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.first().message,
                 QStringLiteral("The library could not be read: another program is using it."));
    }

    // ---- Chosen columns ----

    void columns_readFromTheSetting_data()
    {
        QTest::addColumn<TransportableItemRef>("stored");
        QTest::addColumn<QString>("columns");
        // The count is the number of columns after the first, so the name alone gives 0 and the
        // name with one more gives 1.
        QTest::addColumn<int>("count"); // -2: the viewer's count is left alone
        const auto array = [](const QList<TransportableItemRef> &items) {
            auto made = std::make_shared<TransportableArray>();
            for (const TransportableItemRef &item : items)
                made->Append(item);
            return TransportableItemRef(made);
        };
        // The explicit TransportableItemRef matters: Qt Test matches a row's values to the column
        // by exact type, and a pointer to the derived string class would not be accepted.
        const auto text = [](const char *heading) { return TransportableItemRef(std::make_shared<TransportableString>(QString::fromLatin1(heading))); };
        QTest::newRow("nothing stored") << TransportableItemRef() << kDefaultColumns << -2;
        QTest::newRow("not an array") << text("Domain Name") << kDefaultColumns << -2;
        QTest::newRow("only the name") << array({text("Domain Name")}) << "domainName" << 0;
        QTest::newRow("letter case ignored") << array({text("domain name"), text("IP")}) << "domainName,ip" << 1;
        // "Account" matches no current heading and is skipped without spoiling the rest: "Domain
        // Name" and "Owner" remain, which makes the count 1 and not 2.
        QTest::newRow("a heading that is gone is left out")
            << array({text("Domain Name"), text("Account"), text("Owner")}) << "domainName,Owner" << 1;
        QTest::newRow("other types skipped")
            << array({text("Domain Name"), std::make_shared<TransportableInteger>(4)}) << "domainName" << 0;
        // When no heading is recognised the result is the same as with nothing stored: the default
        // columns, with the count not set, so the viewer is never left without columns.
        QTest::newRow("no known heading") << array({text("Nothing")}) << kDefaultColumns << -2;
    }
    void columns_readFromTheSetting()
    {
        QFETCH(TransportableItemRef, stored);
        QFETCH(QString, columns);
        QFETCH(int, count);
        const ColumnChoice::Shown shown = ColumnChoice::Read(stored, MGlobals::ColumnHeaders, MGlobals::DBNames);
        QCOMPARE(shown.columns, columns);
        // The count is optional. An unset one becomes -2 here, a number no real count can have, so
        // it cannot be mistaken for the valid count 0.
        QCOMPARE(shown.columnCount.value_or(-2), count);
    }

    void columns_storedAfterTheFirstHeading()
    {
        // Stored is the counterpart of Read: the first heading is passed separately and has to end
        // up at the front of the array, followed by the others in the order given.
        const auto stored = std::dynamic_pointer_cast<TransportableArray>(
            ColumnChoice::Stored(QStringLiteral("Domain Name"), {QStringLiteral("Owner"), QStringLiteral("IP")}));
        QVERIFY(stored);
        QStringList texts;
        for (int i = 0; i < stored->Count(); ++i)
            texts << std::dynamic_pointer_cast<TransportableString>(stored->Item(i))->Value;
        QCOMPARE(texts, QStringList({"Domain Name", "Owner", "IP"}));
    }

    void columns_theSortColumnKeepsItsHeading_data()
    {
        QTest::addColumn<int>("sort");
        // The index of the column being removed, or -1 when one is being added; in that case the
        // next value says whether the new column goes before the sort column.
        QTest::addColumn<int>("toggled");
        QTest::addColumn<bool>("before");
        QTest::addColumn<int>("beforeRebuild");
        QTest::addColumn<bool>("raise");
        // Removing column 1 moves the headings right of it one place left, so a sort on column 3
        // has to become 2 to stay on the same heading.
        QTest::newRow("removing a column left of it") << 3 << 1 << false << 2 << false;
        QTest::newRow("removing it falls back to the first") << 3 << 3 << false << 0 << false;
        QTest::newRow("removing one right of it") << 3 << 5 << false << 3 << false;
        // The new column does not exist until the rebuild, so the index stays 3 up to then.
        // Raising it sooner would sort by the wrong heading for a while; afterwards it becomes 4.
        QTest::newRow("adding one before it") << 3 << -1 << true << 3 << true;
        QTest::newRow("adding one after it") << 3 << -1 << false << 3 << false;
        QTest::newRow("sorted by the first") << 0 << 0 << false << 0 << false;
        // With no sort column, -1 must stay -1. Raising it after the rebuild would turn it into 0
        // and start sorting by the first column unasked.
        QTest::newRow("no sort column, adding") << -1 << -1 << true << -1 << false;
    }
    void columns_theSortColumnKeepsItsHeading()
    {
        QFETCH(int, sort);
        QFETCH(int, toggled);
        QFETCH(bool, before);
        QFETCH(int, beforeRebuild);
        QFETCH(bool, raise);
        const ColumnChoice::SortMove move = ColumnChoice::KeepSortColumn(sort, toggled, before);
        QCOMPARE(move.beforeRebuild, beforeRebuild);
        QCOMPARE(move.raiseAfterRebuild, raise);
    }

    void columns_widthsApplied_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("width");
        // The count is again the number of columns after the first. With others beside it the
        // first column may be narrower than its minimum, here 40 against 90.
        QTest::newRow("first column takes its stored width") << 0 << 5 << 40 << 90 << 40;
        // With a count of 1 the first column loses that exception and gets the larger of the two
        // widths, as the other columns do: 90, not 40.
        QTest::newRow("first of two columns: never below its minimum") << 0 << 1 << 40 << 90 << 90;
        QTest::newRow("another column: never below its minimum") << 2 << 5 << 40 << 90 << 90;
        QTest::newRow("another column, wide") << 2 << 5 << 200 << 90 << 200;
    }
    void columns_widthsApplied()
    {
        QFETCH(int, column);
        QFETCH(int, count);
        QFETCH(int, stored);
        QFETCH(int, minimum);
        QFETCH(int, width);
        QCOMPARE(ColumnChoice::AppliedWidth(column, count, stored, minimum), width);
    }

    // ---- Slides ----

    void previewSlide_opensAndClosesInSevenSteps()
    {
        PaneSlides::Preview state;
        state.listTop = 0;
        state.listHeight = 490;
        state.paneTop = 490;
        state.paneHeight = 0;
        QList<int> heights;
        // A new Preview starts out running, and the step that reaches the end clears the flag. The
        // limit of 20 inside the loop turns a slide that never ends into a failure instead of a
        // hang.
        while (state.running) {
            state = PaneSlides::PreviewStep(state, true);
            heights << state.paneHeight;
            QVERIFY(state.paneVisible);
            QVERIFY(heights.size() < 20);
        }
        // The step grows by 1.8 each time with the fraction cut off, starting from 2: 3, 5, 9, 16,
        // 28, 50, 90. Added up, these give the heights, ending at 201.
        QCOMPARE(heights, QList<int>({3, 8, 17, 33, 61, 111, 201}));
        QCOMPARE(state.paneTop, 490 - 201);
        QCOMPARE(state.listHeight, 490 - 201);
        // The step has to be back at 2 when the slide ends, because the closing slide below goes
        // on with the same state and would otherwise start with a huge jump.
        QCOMPARE(state.step, 2);

        heights.clear();
        // A finished slide stays finished until the caller sets running again; the direction is
        // given anew with each step.
        state.running = true;
        while (state.running) {
            state = PaneSlides::PreviewStep(state, false);
            heights << state.paneHeight;
            QVERIFY(heights.size() < 20);
        }
        // Closing takes the same steps off 201, first 3 for 198 and at last 90 for exactly 0. The
        // pane may be hidden only then, and the list has its full 490 back.
        QCOMPARE(heights, QList<int>({198, 193, 184, 168, 140, 90, 0}));
        QVERIFY(!state.paneVisible);
        QCOMPARE(state.paneTop, 490);
        QCOMPARE(state.listHeight, 490);
    }

    void previewSlide_stepNeverPasses150()
    {
        // Growing 90 by 1.8 gives 162, which the preview's limit cuts to 150. Without a limit, as
        // in the next line, the 162 stands.
        QCOMPARE(PaneSlides::NextStep(90, PaneSlides::kPreviewStepLimit), 150);
        QCOMPARE(PaneSlides::NextStep(90), 162);
        QCOMPARE(PaneSlides::NextStep(3), 5);
    }

    // The starting layout for the details tests. Although it stands among the slots, Qt Test does
    // not run it as a test, because it returns a value.
    PaneSlides::Details detailsAsCreated() const
    {
        PaneSlides::Details state;
        state.viewerTop = -1;
        state.viewerHeight = 269;
        // The height the viewer goes back to when the details pane opens; the tests below expect
        // the opening slide to end at exactly this 120.
        state.lastViewerHeight = 120;
        state.hScrollHeight = 15;
        state.hScrollTop = 268;
        state.headerHeight = 21;
        state.vScrollHeight = 250;
        state.fillerTop = 268;
        state.fillerHeight = 15;
        state.splitterTop = 283;
        state.splitterHeight = 8;
        state.paneTop = 290;
        state.paneHeight = 200;
        state.listHeight = 490;
        state.windowHeight = 531;
        return state;
    }

    void detailsSlide_bothEndsMeetTheColumnsBottom()
    {
        PaneSlides::Details state = detailsAsCreated();
        int steps = 0;
        while (state.running && ++steps < 30)
            state = PaneSlides::DetailsStep(state, false);
        QCOMPARE(state.paneHeight, 0);
        // The parts must join without a gap once the pane is closed: the viewer ends at 484, the
        // 15 high scroll bar reaches 499 and the 8 high splitter reaches 507, where the empty pane
        // begins.
        QCOMPARE(state.viewerTop + state.viewerHeight, 484);
        QCOMPARE(state.hScrollTop, 484);
        QCOMPARE(state.splitterTop, 499);
        QCOMPARE(state.paneTop, 507);
        QCOMPARE(state.fillerTop, 484);
        QCOMPARE(state.step, 2);

        state.running = true;
        steps = 0;
        while (state.running && ++steps < 30)
            state = PaneSlides::DetailsStep(state, true);
        QCOMPARE(state.viewerHeight, 120);
        // The vertical bar starts below the header, so it is 21 shorter than the viewer: 99. The
        // pane's lower edge stays at 507, the line on which the closing slide ended.
        QCOMPARE(state.vScrollHeight, 120 - 21);
        QCOMPARE(state.paneTop + state.paneHeight, 507);
        QCOMPARE(state.splitterTop, -1 + 120 + 15);
    }

    void detailsSlide_aViewerAlreadyLowEndsAfterOneStep()
    {
        PaneSlides::Details state = detailsAsCreated();
        // A viewer of 100 is already below the 120 at which opening ends, so the first step must
        // finish the slide and bring the height up to 120 instead of shrinking it further.
        state.viewerHeight = 100;
        state = PaneSlides::DetailsStep(state, true);
        QVERIFY(!state.running);
        QCOMPARE(state.viewerHeight, 120);
        QCOMPARE(state.viewerResizes, 2);
    }

    void detailsSlide_withoutTheHorizontalBarTheFillerSitsInTheViewersCorner()
    {
        PaneSlides::Details state = detailsAsCreated();
        state.hScrollVisible = false;
        // Just 2 above the target, so that the first step, which is 3, passes it and a single call
        // completes the slide.
        state.viewerHeight = 122;
        state = PaneSlides::DetailsStep(state, true);
        // With the horizontal bar hidden its 15 are left out of the sum, and the splitter sits
        // directly under the viewer at 119. The filler moves up by its own height to 104, inside
        // the viewer's lower corner.
        QCOMPARE(state.splitterTop, -1 + 120);
        QCOMPARE(state.fillerTop, -1 + 120 - 15);
    }

    // ---- Scroll bars ----

    ViewerBars::Layout bars() const
    {
        ViewerBars::Layout layout;
        layout.viewer = QRect(208, -1, 820, 269);
        layout.hScroll = {QRect(208, 268, 820, 15), false};
        layout.vScroll = {QRect(1028, 18, 15, 250), false};
        layout.headerFiller = {QRect(1027, -1, 16, 19), false};
        return layout;
    }

    void bars_appearWhenTheContentOverflows()
    {
        // Content exactly as large as the viewer, 820 by 269, still fits. A bar appears only from
        // the first pixel beyond that.
        ViewerBars::Layout layout = ViewerBars::Update(bars(), 820, 269, true, 21);
        QVERIFY(!layout.hScroll.visible && !layout.vScroll.visible && !layout.cornerFiller);
        QCOMPARE(layout.viewer, bars().viewer);

        // One pixel too high brings the vertical bar, which takes its 15 from the viewer's width.
        // Its range is what does not fit: 270 - 269 = 1.
        layout = ViewerBars::Update(layout, 820, 270, true, 21);
        QVERIFY(layout.vScroll.visible);
        QCOMPARE(layout.viewer.width(), 805);
        QCOMPARE(layout.vMaximum, 1);
        QVERIFY(layout.headerFiller.visible);
        QCOMPARE(layout.headerFiller.frame.height(), 21);
        QCOMPARE(layout.vScroll.frame.top(), -1 + 21);
        QCOMPARE(layout.vScroll.frame.height(), 269 - 21);
        // Asked again, the bar takes no more room.
        layout = ViewerBars::Update(layout, 805, 400, true, 21);
        QCOMPARE(layout.viewer.width(), 805);

        // The horizontal bar takes 15 from the height, leaving 254. Its range is measured against
        // the width already narrowed by the vertical bar, 1000 - 805 = 195, not against 820.
        layout = ViewerBars::Update(layout, 1000, 400, true, 21);
        QVERIFY(layout.hScroll.visible && layout.cornerFiller);
        QCOMPARE(layout.viewer.height(), 254);
        QCOMPARE(layout.hScroll.frame.top(), -1 + 254);
        QCOMPARE(layout.hMaximum, 1000 - 805);

        // All fits again: both bars give their room back.
        layout = ViewerBars::Update(layout, 100, 100, true, 21);
        QVERIFY(!layout.hScroll.visible && !layout.vScroll.visible && !layout.headerFiller.visible);
        // Comparing with the starting frame shows that showing and hiding cancel out exactly;
        // otherwise the viewer would shrink a little with each round.
        QCOMPARE(layout.viewer, bars().viewer);
    }

    void bars_iconModeHasNoHeaderFiller()
    {
        // The false says there is no header, so the bar runs the full height of the viewer from
        // its top at -1, and the header height of 21 that is still passed in has no effect.
        const ViewerBars::Layout layout = ViewerBars::Update(bars(), 0, 900, false, 21);
        QVERIFY(layout.vScroll.visible && !layout.hScroll.visible && !layout.headerFiller.visible);
        QCOMPARE(layout.vScroll.frame.top(), -1);
        QCOMPARE(layout.vScroll.frame.height(), 269);
    }

    void bars_offsetsStayWithinTheRange_data()
    {
        QTest::addColumn<int>("wanted");
        QTest::addColumn<int>("value");
        QTest::newRow("negative") << -30 << 0;
        QTest::newRow("within") << 40 << 40;
        QTest::newRow("beyond") << 500 << 120;
    }
    void bars_offsetsStayWithinTheRange()
    {
        QFETCH(int, wanted);
        QFETCH(int, value);
        QCOMPARE(ViewerBars::Clamped(wanted, 120), value);
    }

    void zoom_widthMovesOneAndAHalfTimes_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<QSize>("change");
        // The width changes by one and a half times the delta, rounded toward zero, and the height
        // by the delta itself: 2 gives 3 and 2, while 1 gives 1.5, cut to 1, and 1.
        QTest::newRow("up 2") << 2 << QSize(3, 2);
        QTest::newRow("down 2") << -2 << QSize(-3, -2);
        QTest::newRow("up 1") << 1 << QSize(1, 1);
    }
    void zoom_widthMovesOneAndAHalfTimes()
    {
        QFETCH(int, delta);
        QFETCH(QSize, change);
        QCOMPARE(ViewerBars::ZoomChange(delta), change);
    }

    void selection_showsThePageThePreviewAndTheInfoWindow_data()
    {
        QTest::addColumn<bool>("hasObject");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("preview");
        QTest::addColumn<int>("info");
        using Page = ViewerBars::SelectionTargets::Page;
        QTest::newRow("cleared") << false << 0 << "" << int(Page::NoDomain) << -2 << -2;
        QTest::newRow("one domain") << true << 1 << "http://a.example" << int(Page::Domain) << 7 << 7;
        // The name is compared with the placeholder without regard to case. The domain still
        // counts as selected, so the preview and the info window get its id 7 as usual.
        QTest::newRow("one not yet named") << true << 1 << "enter domain name" << int(Page::Unnamed) << 7 << 7;
        // With several selected the preview gets -1, not the -2 of an empty selection, so it can
        // tell the two apart. The info window gets -2 in both cases.
        QTest::newRow("several") << true << 3 << "http://a.example" << int(Page::Several) << -1 << -2;
    }
    void selection_showsThePageThePreviewAndTheInfoWindow()
    {
        QFETCH(bool, hasObject);
        QFETCH(int, count);
        QFETCH(QString, name);
        QFETCH(int, page);
        QFETCH(int, preview);
        QFETCH(int, info);
        const ViewerBars::SelectionTargets targets =
            ViewerBars::Targets(hasObject, count, 7, name, QStringLiteral("Enter Domain Name"));
        QCOMPARE(int(targets.page), page);
        QCOMPARE(targets.previewId, preview);
        QCOMPARE(targets.infoId, info);
    }

    // ---- Commands by text and name ----

    void commands_recognisedIgnoringCase()
    {
        using namespace ControlCommands;
        QCOMPARE(LibraryMenuCommand(QStringLiteral("new smart group")), LibraryMenu::NewSmartGroup);
        QCOMPARE(LibraryMenuCommand(QStringLiteral("Rename")), LibraryMenu::Rename);
        // Text that matches no command gives None rather than some default, so an unknown menu
        // entry or button cannot set off an action by accident.
        QCOMPARE(LibraryMenuCommand(QStringLiteral("Something else")), LibraryMenu::None);
        QCOMPARE(ViewerMenuCommand(QStringLiteral("Open In Web Browser")), ViewerMenu::OpenInBrowser);
        QCOMPARE(ViewerMenuCommand(QStringLiteral("Red")), ViewerMenu::None);
        QCOMPARE(ActionBarCommand(QStringLiteral("Add")), ActionBarButton::Add);
        QCOMPARE(ActionBarCommand(QStringLiteral("DELETE")), ActionBarButton::Delete);
        QCOMPARE(ActionBarCommand(QStringLiteral("view large list")), ActionBarButton::ViewLargeList);
        QCOMPARE(ActionBarCommand(QStringLiteral("Zoom")), ActionBarButton::None);
        QCOMPARE(ToolbarCommand(QStringLiteral("tbeditinfo")), ToolbarItem::EditInfo);
        QCOMPARE(ToolbarCommand(QStringLiteral("ToolItem1")), ToolbarItem::None);
        QCOMPARE(BrowserAddress(QStringLiteral("example.com")), QStringLiteral("http://example.com"));
        QCOMPARE(BrowserAddress(QStringLiteral("https://example.com")), QStringLiteral("https://example.com"));
        QCOMPARE(BrowserAddress(QString()), QStringLiteral("http://"));
    }

    // ---- Availability check ----

    void statusCheck_dueOnceTheIntervalHasPassed_data()
    {
        QTest::addColumn<double>("last");
        QTest::addColumn<double>("now");
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("due");
        const double now = 3.8e9;
        QTest::newRow("never checked") << 0.0 << now << 4 << true;
        // The limit itself counts as passed: choice 0 waits 43200 seconds and is due at exactly
        // that age, while choice 1 is not yet due at 86399 of its 86400.
        QTest::newRow("exactly twelve hours") << now - 43200 << now << 0 << true;
        QTest::newRow("a second short of a day") << now - 86399 << now << 1 << false;
        QTest::newRow("four weeks") << now - 2419200 << now << 4 << true;
        QTest::newRow("a week short") << now - 604799 << now << 3 << false;
        // A time of 0 would make a known choice due at once, as in the first row. An unknown
        // choice must win over that, so no check is ever started for it.
        QTest::newRow("unknown choice never") << 0.0 << now << 5 << false;
    }
    void statusCheck_dueOnceTheIntervalHasPassed()
    {
        QFETCH(double, last);
        QFETCH(double, now);
        QFETCH(int, choice);
        QFETCH(bool, due);
        QCOMPARE(StatusCheckSchedule::Due(last, now, choice), due);
    }
};

// Supplies main for the test program. The moc output is included after it because a class with
// Q_OBJECT that is declared in a source file needs its generated code in that same file.
QTEST_MAIN(TestHandlerLogic)
#include "TestHandlerLogic.moc"
