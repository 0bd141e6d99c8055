// The main window's reactions to its controls and workers, driven as the user and the workers
// drive them: choosing entries of the library list, the columns and sort menus, domains drawn and
// marked as being updated, WHOIS and statistics results arriving, the viewer's events, the action
// bar and toolbar, the slides, the availability check, and a domain looked up end to end.

#include "mainwindow/WNDMain.h"

#include "../database/LibraryFixture.h"
#include "FakePresenter.h"
#include "FakeWhois.h"
#include "LogCapture.h"
#include "LoopbackHttpServer.h"
#include "MainWindowTestBed.h"
#include "PaintLog.h"
#include "RenderProbe.h"
#include "TestHome.h"
#include "TestPictures.h"
#include "app/Clock.h"
#include "app/MGlobals.h"
#include "app/MenuItem.h"
#include "controls/ActionBar.h"
#include "controls/SliderExtensions.h"
#include "controls/Splitter.h"
#include "controls/SuperSlider.h"
#include "controls/TIMain.h"
#include "controls/canvasbutton.h"
#include "controls/txtCounter.h"
#include "database/DBGlobals.h"
#include "mainwindow/CCDomainDetails.h"
#include "mainwindow/ColumnChoice.h"
#include "mainwindow/DomainTile.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"
#include "prefs/TransportableArray.h"
#include "prefs/TransportableString.h"
#include "sitedata/HTTPDomainTester.h"
#include "sitedata/WebSiteDetails.h"
#include "viewer/TMRDomainAnimator.h"
#include "viewer/cSitePreview.h"
#include "whois/BatchDomainQuery.h"
#include "whois/WhoisSettings.h"
#include "windowing/SearchFieldToolbarItem.h"

#include "FailingLibrary.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using MainWindowTestBed::kDatabaseName;
// Compared character for character with the statement a load leaves in currentSQL, so the order
// counts: id, favicon and label first, then the shown columns in the order of their headings. From
// domainName on, position matches heading index: Created is 1, Expiring 2 and currentPageRank 3,
// the index the column tests use for Page Rank.
const QString kColumns = QStringLiteral(
    "domains.domainId,favicon,label,domainName,Created,Expiring,currentPageRank,currentAlexaRank,totalLinks,"
    "totalTags");
// The fixture's colours lie far apart, so a search of a render with shows() and its tolerance of
// 30 cannot take one for another. The tolerance is needed because the thumbnail and favicon go
// through JPEG, which shifts colours a little; the wheel's colour is drawn from memory and is
// looked for exactly.
const QColor kThumbnailColour(0, 190, 0);
const QColor kFaviconColour(0, 0, 230);
const QColor kWheelColour(255, 0, 255);

// The window with the commands its handlers call recorded instead of run.
class ProbeWindow : public WNDMain {
public:
    // The recorded commands in the order they came. open() clears the list as its last step, so a
    // test sees what it caused itself and not what the start of the window called.
    QStringList calls;

    // Two of the six arguments are kept: a test can tell which domain was asked for and whether
    // the call was forced, but the other four flags leave no trace in the record.
    void GetWebSiteDetails(int id, bool force, bool, bool, bool, bool) override
    {
        calls << QStringLiteral("GetWebSiteDetails(%1,%2)").arg(id).arg(force ? "force" : "plain");
    }
    void LoadDefaultHTML() override { calls << QStringLiteral("LoadDefaultHTML"); }
    // The headline alone is recorded; a change to the second text would not be noticed by a test.
    void ShowPaneNote(const QString &headline, const QString &) override
    {
        calls << QStringLiteral("ShowPaneNote(%1)").arg(headline);
    }
    void RemoveSelectedDomains() override { calls << QStringLiteral("RemoveSelectedDomains"); }
    void WhatToUpdateDetails() override { calls << QStringLiteral("WhatToUpdateDetails"); }
    void ExportDomainReport() override { calls << QStringLiteral("ExportDomainReport"); }
    void SetViewToIcons() override { calls << QStringLiteral("SetViewToIcons"); }
    void SetViewToList() override { calls << QStringLiteral("SetViewToList"); }
    void SetViewToLargeList() override { calls << QStringLiteral("SetViewToLargeList"); }
    void ToggleDomainInfo() override { calls << QStringLiteral("ToggleDomainInfo"); }
    void CreateGroup(bool smart, bool edit) override
    {
        calls << QStringLiteral("CreateGroup(%1,%2)").arg(smart).arg(edit);
    }
    void deleteSelectedSmartGroup() override { calls << QStringLiteral("deleteSelectedSmartGroup"); }
    void AssignFocus() override { calls << QStringLiteral("AssignFocus"); }
    // Because the message is swallowed here, adding a domain through a menu, button or toolbar
    // leaves the list unchanged in these tests. The record says "object" when the last argument
    // holds a non-null display object, which is how the tests know that a new domain's object was
    // handed over.
    void SendMessage(const QVariant &message, const QVariant &, const QVariant &object) override
    {
        calls << QStringLiteral("SendMessage(%1,%2)")
                     .arg(message.toString())
                     .arg(object.value<cDisplayObjectRef>() ? "object" : "nothing");
    }
};

// An opaque picture of one colour, so that finding a single pixel of that colour in a render
// proves the picture was drawn.
QImage Solid(int width, int height, QColor colour)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

// Long past any draw: a drawing that has not returned by then waits for itself.
constexpr std::chrono::seconds kDeadlockLimit(30);

// Runs `work` on this thread and ends the test program with a message, rather than hanging the
// run, when it has not returned within the limit.
void returnsWithin(std::chrono::seconds limit, const std::function<void()> &work)
{
    // The work has to stay on the calling thread, since widgets may be painted on the GUI thread
    // alone, so it is the waiting that moves to another thread. These three locals are shared by
    // both threads and must outlive the watchdog.
    std::mutex doneLock;
    std::condition_variable doneSignal;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(doneLock);
        // The predicate covers both a wake without a cause and work that finishes before the
        // watchdog starts to wait: done is then already true and the wait ends at once, though the
        // signal has been and gone. A blocked calling thread cannot be unwound from here, so
        // ending the program is the one way to report it.
        if (!doneSignal.wait_for(lock, limit, [&] { return done; }))
            qFatal("The work did not return within %lld s: a deadlock", qlonglong(limit.count()));
    });
    work();
    {
        // Set under the same lock the watchdog tests it with. Without the lock the change could
        // fall between its test and its sleep, and the signal would be lost until the limit ran
        // out.
        std::lock_guard lock(doneLock);
        done = true;
    }
    doneSignal.notify_one();
    // The thread must be joined before the locals it refers to go, and destroying a joinable
    // std::thread would end the program. For the same reason the work has to return normally and
    // not by an exception.
    watchdog.join();
}

// The text form in which the fixture puts pictures into the thumbnail and favicon columns. JPEG is
// lossy, so a colour read back is near the one given and not equal to it.
QString Stored(const QImage &picture)
{
    return QString::fromLatin1(TestPictures::StoredText(TestPictures::FileOf(picture, "JPEG")));
}

} // namespace

// Qt Test runs initTestCase() once, then init(), one test and cleanup() for every test and data
// row. The template library is built once and not written again; open() starts a window from it,
// and the tests change and read back the library at libraryPath(), which belongs to the home made
// for that one test. Changes therefore do not pass from test to test.
class TestWNDMainHandlers : public QObject {
    Q_OBJECT

    QTemporaryDir mTemplate;
    // Made first and released last of the three, as the window's library and preferences live
    // under it.
    std::unique_ptr<TestHome> mHome;
    // Collects the messages and beeps the window would otherwise give the user. Tests count them,
    // so an extra message fails a test as a lost one does.
    std::unique_ptr<FakePresenter> mPresenter;
    // Set by open(), closed and set to null again by cleanup(). The helpers below use it
    // unchecked, so a test must call open() before any of them.
    ProbeWindow *mWindow = nullptr;

    QString libraryPath() const { return MainWindowTestBed::LibraryPath(*mHome); }
    // Reads by the file's path and not through the window's own DBGlobals::MyDB, so the tests see
    // what the file holds and not what the window remembers. Several columns come back joined by a
    // bar, as in "Beta's page|4".
    QString value(const QString &sql) const { return LibraryFixture::value(libraryPath(), sql); }

    // `preferences` is a run of property list items, given to the test bed with the template so
    // that the window finds them when it starts. Settings the window reads during its start have
    // to come in this way; setting them after open() would be too late.
    ProbeWindow *open(const QString &preferences = {})
    {
        mWindow = MainWindowTestBed::Open<ProbeWindow>(*mHome, mTemplate.filePath(kDatabaseName), preferences);
        // Without pauses in the effects for added and removed domains, a change of the list takes
        // hold at once and the tests need not wait for it.
        mWindow->Displayer()->AddEffectPause = 0;
        mWindow->Displayer()->RemoveEffectPause = 0;
        mWindow->calls.clear();
        return mWindow;
    }

    // The row whose text equals `entry` exactly, or -1 when there is none. It is looked up on
    // every call because the position depends on which groups the library lists.
    int row(const QString &entry) const
    {
        const QStringList rows = mWindow->LSTLibrary()->GetColumnAsArray(0);
        return int(rows.indexOf(entry));
    }
    void choose(const QString &entry)
    {
        // Selecting the row that is already selected is no change and cannot be relied on to load
        // anything, so that case reloads directly. Tests depend on this: they insert rows, choose
        // "Domains" again while it is still selected, and expect to see the new rows.
        if (mWindow->LSTLibrary()->ListIndex() == row(entry))
            mWindow->UpdateListing();
        else
            mWindow->LSTLibrary()->SetListIndex(row(entry));
    }
    QString counter() const { return mWindow->txtTotal()->text(); }
    // The viewer's own object and not a copy: a test that sets State on it changes what the next
    // tick finds.
    cDisplayObjectRef shown(qint64 id) const { return mWindow->Displayer()->GetObjectForDomainID(id); }

    // The three views as the view commands set them.
    void view(int mode, int height)
    {
        // `height` counts in list mode only; icons are 120 by 130 whatever is passed, and that
        // size is set before setMode() so that the layout made there uses it.
        DomainViewer *viewer = mWindow->Displayer();
        if (mode == 0) {
            viewer->ObjectWidth = 120;
            viewer->ObjectHeight = 130;
        }
        // Switching to the list sets the row height to 65 and the names' offset to 75 by itself,
        // so both are set after the switch or they would be overwritten. The offset is the height
        // plus 10: 34 for rows of 24, 75 for rows of 65. Tiles kept from another height no longer
        // fit and are dropped.
        viewer->setMode(mode);
        if (mode == 1) {
            viewer->SetObjectHeight(height);
            viewer->setColumnAlignmentOffset(0, height + 10);
            viewer->RemoveAllCachedObjects();
        }
        viewer->Resized();
    }
    QImage render()
    {
        // Layouts and paints still queued are carried out first, so the picture shows the state
        // the test has just set up.
        QApplication::processEvents();
        return RenderProbe::Render(*mWindow->Displayer());
    }
    // True when at least one pixel lies within the tolerance of the colour. Nothing is said about
    // where or how much, and a tolerance of 0 asks for exactly that colour.
    static bool shows(const QImage &render, QColor colour, int tolerance = 30)
    {
        return !RenderProbe::Bounds(render, [&](QRgb p) { return !RenderProbe::Differs(p, colour.rgb(), tolerance); })
                    .isEmpty();
    }
    // Where the viewer draws the heading of `column`, in its control coordinates: the stretch of
    // the band that takes the sort column's colours when that column becomes the sort column.
    QRect drawnHeading(int column)
    {
        // Finds the heading from the pixels and not from the column widths, so it can disagree
        // with them, which is what its callers test. It leaves `column` as the sort column; a
        // caller that wants another one must set it again.
        DomainViewer *viewer = mWindow->Displayer();
        // With -1 no heading has the sort colours, so the one difference looked for between the
        // two renders is the band of `column`.
        viewer->setHeadingIndex(-1);
        const QImage plain = render();
        viewer->setHeadingIndex(column);
        const QImage sorted = render();
        // Above the headings' text and separators, below the band's top lines.
        const int y = 2;
        // The first and last differing pixel of one row of the picture bound the heading.
        // Differences at x = 100 to 229, for example, give a left edge of 100 and a width of 229 -
        // 100 + 1 = 130.
        int left = -1, right = -1;
        for (int x = 0; x < viewer->width(); ++x) {
            if (!RenderProbe::Differs(RenderProbe::At(plain, x, y), RenderProbe::At(sorted, x, y)))
                continue;
            if (left < 0)
                left = x;
            right = x;
        }
        // When no pixel differs, as for a heading scrolled out of view, the result is a null
        // rectangle of width 0, so the callers' comparison with the column's width fails.
        return left < 0 ? QRect() : QRect(left, 1, right - left + 1, viewer->HeaderHeight() - 1);
    }

    // A tick of the wheels, once the window's last paint has left it idle long enough for the
    // tick to draw a frame.
    static void tick(WNDMain *window, TMRDomainAnimator *animator)
    {
        // An invalid clock means no paint has been timed and the tick may go ahead. Should the
        // wait time out, QVERIFY records the failure and leaves this function without a tick; the
        // test that called it still runs on.
        QVERIFY(QTest::qWaitFor([window] {
            return !window->mHandling.clock.isValid() || window->mHandling.wheelPace.Due(window->mHandling.clock.elapsed());
        }));
        window->TMRAnimateDisplayer_Action(animator);
    }

    // Domains `first` to `last`, http://siteN.example, stored in the library.
    static void addSites(int first, int last)
    {
        // Both ends are included, so addSites(4, 8) brings the three domains of the template to
        // eight. The rows go straight into the library, and the viewer shows them after the next
        // choose().
        auto library = DBGlobals::MyDB;
        for (int id = first; id <= last; ++id)
            library->SQLExecute(QStringLiteral("INSERT INTO domains (domainId, domainName) VALUES (?, ?)"),
                                {id, QStringLiteral("http://site%1.example").arg(id)});
        library->CommitDB();
    }

    // A whois command that has not answered within a second has run out of time, until the test
    // ends.
    static void shortenWhoisTimeOut() { Preferences::instance().SetValue(WhoisSettings::kCommandTimeout, 1000); }

    // The three views, and whether each shows a wheel over a domain being updated.
    static void wheelViews()
    {
        // The heights go to view(), which uses its own size for icons, so the 130 of the last row
        // is there for the reader. The last column is the expectation the tests branch on.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("wheel");
        QTest::newRow("list") << 1 << 24 << false;
        QTest::newRow("large list") << 1 << 65 << true;
        QTest::newRow("icons") << 0 << 130 << true;
    }
    // Eight domains in the view asked for, every one marked as being updated and ticked once, the
    // wheel's frames each in a colour of its own; how many domains are wholly in view.
    int markEveryDomain(int mode, int height, QList<QImage> &frames)
    {
        ProbeWindow *window = open();
        addSites(4, 8);
        choose(QStringLiteral("Domains"));
        // Hues 15 degrees apart: 24 frames take up 0 to 345, all different. A test can thus tell
        // from the colour alone which frame is on the screen, and that the one before it has gone.
        for (int i = 0; i < 24; ++i)
            frames << Solid(16, 16, QColor::fromHsv(i * 15, 255, 255));
        window->pProgressWheel = frames;
        view(mode, height);
        // The tiles have to be laid out and drawn once before the tick, because the wheels are
        // drawn over tiles as they already stand.
        render();
        DomainViewer *viewer = window->Displayer();
        TMRDomainAnimator *animator = window->TMRAnimateDisplayer();
        int inView = 0;
        for (int i = 0; i < viewer->ListCount(); ++i) {
            int where = 0;
            // ObjectInView() also reports a position through `where`, which is not needed here;
            // domains that are not wholly in view are marked as well but not counted.
            inView += viewer->ObjectInView(viewer->GetObject(i), where) ? 1 : 0;
            animator->AddDomainId(qint32(viewer->GetDomainId(i)));
        }
        // Marking a domain starts the animator's timer. It is stopped so that the number of ticks,
        // and with it the frame shown, is decided by the test.
        animator->setMode(0); // the test ticks itself
        tick(window, animator);
        // Carries out the paint the tick asked for, so that a paint log begun afterwards does not
        // count it. On return State is 1 for the ticked domains, and the wheels stand on
        // frames.at(0).
        render();
        return inView;
    }

private slots:
    void initTestCase()
    {
        // Runs before init() has made the members, so it needs a home and a presenter of its own,
        // which end with this function.
        TestHome home;
        FakePresenter presenter;
        MGlobals::SetColumnHeaders();
        DomainLibrary library;
        library.NewDB(kDatabaseName, FolderItem(mTemplate.path()));
        // The one domain with every kind of value the load tests look at: a label in range, a real
        // date, a Created text that is no date, a rank, a star in the notes for the smart group,
        // and both pictures.
        library.SQLExecute(QStringLiteral("INSERT INTO domains (domainId, domainName, label, Expiring, Created, "
                                          "currentPageRank, Notes, thumbnail, favicon) VALUES (1, "
                                          "'http://www.alpha.example', '3', '2030-01-01', 'soon', 5, 'a * star', ?, ?)"),
                           {Stored(Solid(280, 186, kThumbnailColour)), Stored(Solid(16, 16, kFaviconColour))});
        // Label 9 stands for a label without a colour: the drawing test expects it to be drawn
        // like no label. The rank of 2 is below domain 1's 5, which lets the sort test tell the
        // two orders apart.
        library.SQLExecute(QStringLiteral("INSERT INTO domains (domainId, domainName, label, currentPageRank) VALUES "
                                          "(2, 'http://beta.example', '9', 2)"));
        // A name and nothing else, so that columns without a value are loaded and drawn as well.
        library.SQLExecute(QStringLiteral("INSERT INTO domains (domainId, domainName) VALUES (3, 'http://gamma.example')"));
        // A group without a statement is a plain one, whose members are the rows of
        // groupRelations. The id is fixed at 100 because the expected statement in the load test
        // contains it.
        library.SQLExecute(QStringLiteral("INSERT INTO groups (groupid, groupName, groupSql) VALUES (100, 'Mine', NULL)"));
        library.SQLExecute(QStringLiteral("INSERT INTO groupRelations (groupId, domainId) VALUES (100, 1), (100, 2)"));
        // The doubled quotes are SQL's escape, so the stored statement ends in LIKE '%*%'. It
        // holds two stars: the first has to become the column list, the second is part of the
        // value and has to stay.
        library.SQLExecute(QStringLiteral("INSERT INTO groups (groupName, groupSql) VALUES ('Starred', "
                                          "'SELECT * FROM Domains WHERE Notes LIKE ''%*%''')"));
        // Two statements in one. The load test checks that the second, which would empty the
        // table, has no effect.
        library.SQLExecute(QStringLiteral("INSERT INTO groups (groupName, groupSql) VALUES ('Refused', "
                                          "'SELECT * FROM Domains; DELETE FROM domains')"));
        // Committed and closed before any test opens a window from this file, so the file is
        // complete and no connection holds it.
        library.CommitDB();
        library.CloseDB();
    }

    void init()
    {
        // The home comes first and the presenter second, and both are there before a test opens
        // its window; cleanup() goes the other way round.
        mHome = std::make_unique<TestHome>();
        mPresenter = std::make_unique<FakePresenter>();
        // Placeholders in colours found in no stored picture. The drawing tests repeat these
        // numbers, (200, 0, 0) and (40, 160, 220), so a change here needs the same change there.
        MGlobals::NoFavIconPicture = Solid(16, 16, QColor(200, 0, 0));
        MGlobals::NoThumbnailPic = Solid(280, 210, QColor(40, 160, 220));
        // Cleared here and again in cleanup(), so a time set by one test cannot reach the next,
        // even when that test stopped at a failed check.
        Clock::SetTestTime(QDateTime());
    }

    void cleanup()
    {
        // The preferences are one shared instance, so a time-out shortened by a WHOIS test would
        // stay short for the tests after it.
        Preferences::instance().SetValue(WhoisSettings::kCommandTimeout, WhoisSettings::kCommandTimeout.Default);
        // The window goes before the presenter and the home because it uses both for as long as it
        // is open.
        MainWindowTestBed::Close(mWindow);
        mWindow = nullptr;
        mPresenter.reset();
        mHome.reset();
        Clock::SetTestTime(QDateTime());
    }

    // ---- Loading an entry of the library list ----

    void groupLoad_eachEntryReadsItsStatement_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<QString>("count");
        QTest::newRow("the whole library") << "Domains" << "SELECT " + kColumns + " FROM Domains"
                                           << QList<qint64>{1, 2, 3} << "3 domains";
        // The expected text is the statement exactly as the window builds it, with the two blanks
        // before WHERE and none after the equals sign. A change of spacing alone makes this row
        // fail.
        QTest::newRow("a plain group")
            << "Mine"
            << "SELECT " + kColumns
                   + " from domains LEFT JOIN groupRelations ON domains.domainId = groupRelations.domainId JOIN groups "
                     "ON groupRelations.groupId=groups.groupID  WHERE groups.groupID =100"
            << QList<qint64>{1, 2} << "2 domains";
        QTest::newRow("a smart group with a star in its value")
            << "Starred" << "SELECT " + kColumns + " FROM Domains WHERE Notes LIKE '%*%'" << QList<qint64>{1} << "1 domain";
    }
    void groupLoad_eachEntryReadsItsStatement()
    {
        QFETCH(QString, entry);
        QFETCH(QString, statement);
        QFETCH(QList<qint64>, ids);
        QFETCH(QString, count);
        ProbeWindow *window = open();
        choose(entry);
        // currentSQL holds the latest statement, so it is compared directly after the load, before
        // anything else runs one.
        QCOMPARE(DBGlobals::MyDB->currentSQL, statement);
        QList<qint64> loaded;
        for (int i = 0; i < window->Displayer()->ListCount(); ++i)
            loaded << window->Displayer()->GetDomainId(i);
        // The order in the viewer follows the sort column and is not the subject here, so both
        // sides are compared in the order of the ids.
        std::sort(loaded.begin(), loaded.end());
        QCOMPARE(loaded, ids);
        QCOMPARE(counter(), count);
        // Nothing is selected after a load, and the viewer shows its top.
        QCOMPARE(window->Displayer()->SelCount(), 0);
        QCOMPARE(window->Displayer()->ScrollY, 0);
    }

    void groupLoad_valuesAreTyped()
    {
        open();
        const cDisplayObjectRef alpha = shown(1);
        QVERIFY(alpha);
        // The library stores the label as the text '3', yet the tile holds a number. With text, a
        // sort would put 10 before 9.
        QCOMPARE(alpha->GetProperty(QStringLiteral("label")), QVariant(3.0));
        QCOMPARE(alpha->GetProperty(QStringLiteral("currentPageRank")), QVariant(5.0));
        // A date stays text in year-month-day order, which sorts correctly as it stands. The
        // Created value 'soon' is no date and comes out empty on the next line.
        QCOMPARE(alpha->GetProperty(QStringLiteral("Expiring")), QVariant(QStringLiteral("2030-01-01")));
        QCOMPARE(alpha->GetPropertyAsString(QStringLiteral("Created")), QString());
        // The thumbnail is read when its tile is drawn (drawing_eachViewShowsItsPicture), not held.
        QVERIFY(!alpha->GetProperty(QStringLiteral("thumbnail")).isValid());
        QVERIFY(!shown(3)->GetProperty(QStringLiteral("thumbnail")).isValid());
    }

    void groupLoad_aRefusedSmartGroupShowsTheDatabasesMessageAndNothing()
    {
        ProbeWindow *window = open();
        // The entry is chosen like any other; the refusal has to come from the database when the
        // load runs its statement.
        choose(QStringLiteral("Refused"));
        QCOMPARE(window->Displayer()->ListCount(), 0);
        QCOMPARE(counter(), QStringLiteral("0 domains"));
        QCOMPARE(mPresenter->messages.size(), 1);
        // The statement may be quoted in the message or in its explanation, so the two are
        // searched together.
        const Presenter::Message &message = mPresenter->messages.first();
        // The database's report names the statement it refused.
        QVERIFY((message.message + message.explanation).contains(QStringLiteral("DELETE FROM domains")));
        // Read from the file: three domains are left, so the DELETE after the semicolon was not
        // carried out.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM domains")), QStringLiteral("3"));
    }

    void groupLoad_byHandDropsTheSearchTheFilterKeepsIt()
    {
        ProbeWindow *window = open();
        SearchFieldToolbarItem *search = window->SearchFieldToolbarItem1();
        search->setText(QStringLiteral("alpha"));
        // A flag for one load: set, it makes the next load keep the search text, and that load
        // clears it. The second choose() below therefore counts as one made by hand and empties
        // the field.
        window->PreventFilter = true;
        choose(QStringLiteral("Mine"));
        QCOMPARE(search->Text(), QStringLiteral("alpha"));
        QVERIFY(!window->PreventFilter);
        choose(QStringLiteral("Domains"));
        QCOMPARE(search->Text(), QString());
    }

    void groupLoad_pendingDomainsOfTheNewEntryTurnAgain()
    {
        ProbeWindow *window = open();
        choose(QStringLiteral("Starred"));
        TMRDomainAnimator *animator = window->TMRAnimateDisplayer();
        // Domain 3 has no notes and is not part of "Starred", so it is marked as being updated
        // without having a tile in view.
        animator->AddDomainId(3);
        // Domain 3 is not shown: the first tick stops the ticks, the counter still tells.
        tick(window, animator);
        QCOMPARE(animator->Mode(), 0);
        QCOMPARE(counter(), QStringLiteral("1 domain - updating 1 domain"));
        choose(QStringLiteral("Domains"));
        // Loading an entry that shows a marked domain starts the ticks again. Mode 0 is the
        // stopped animator and 2 the running one; the mark itself outlived the change of entry, as
        // the counter shows.
        QCOMPARE(animator->Mode(), 2);
        QCOMPARE(counter(), QStringLiteral("3 domains - updating 1 domain"));
    }

    // ---- Columns and sorting ----

    void columns_theMenuChangesTheColumnsKeepsTheSortAndReloads()
    {
        ProbeWindow *window = open();
        DomainViewer *viewer = window->Displayer();
        QCOMPARE(viewer->Heading(3), QStringLiteral("Page Rank"));
        // SortBy() takes the index of the heading, so the index must be kept in step whenever a
        // column before it comes or goes. The steps below test that.
        window->SortBy(3);
        QCOMPARE(viewer->HeadingIndex(), 3);

        // Walks the menu by index until FamilyElement() returns null and picks the item by its
        // text. An unknown heading gives true, so a QVERIFY on the negated result also catches a
        // heading the menu does not have.
        const auto toggle = [window](const QString &heading) {
            for (int i = 0; MenuItem *item = window->FamilyElement(QStringLiteral("Columns"), i); ++i)
                if (item->text() == heading)
                    return window->Columns(i);
            return true;
        };
        // Added before the sort column in the table: the sort column moves up with its heading.
        QVERIFY(!toggle(QStringLiteral("Registrar")));
        // Registrar takes index 3 and Page Rank moves from 3 to 4. Had the index alone been kept,
        // the viewer would now be sorted by Registrar.
        QCOMPARE(viewer->Heading(viewer->HeadingIndex()), QStringLiteral("Page Rank"));
        QCOMPARE(viewer->Heading(3), QStringLiteral("Registrar"));
        QVERIFY(DBGlobals::MyDB->currentSQL.contains(QStringLiteral("Expiring,registrar,currentPageRank")));
        // Removed before it: it moves down, still on its heading.
        toggle(QStringLiteral("Creation Date"));
        // Creation Date stood at index 1, so its removal brings Page Rank back from 4 to 3.
        QCOMPARE(viewer->Heading(viewer->HeadingIndex()), QStringLiteral("Page Rank"));
        // The sort column itself removed: sorted by the first column.
        toggle(QStringLiteral("Page Rank"));
        QCOMPARE(viewer->HeadingIndex(), 0);

        // The choice is stored as the headings in their shown order: the seven at the start, with
        // Registrar added and Creation Date and Page Rank removed, make the six expected below.
        const auto stored = std::dynamic_pointer_cast<TransportableArray>(
            Preferences::instance().ObjectValue(PreferenceKeys::kColumns));
        QVERIFY(stored);
        QStringList headings;
        for (int i = 0; i < stored->Count(); ++i)
            headings << std::dynamic_pointer_cast<TransportableString>(stored->Item(i))->Value;
        QCOMPARE(headings, QStringList({"Domain Name", "Expiration Date", "Registrar", "Alexa Rank", "Incoming Links",
                                        "Total Tags"}));
        // Saved at once, and the Sort By menu lists exactly the shown columns.
        QFile file(mHome->configHome() + QStringLiteral("/com.velkweb.sitemarq.xml"));
        // Read from the file on disk, because the shared Preferences instance would show the new
        // value even if it had not been written yet.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("<string>Registrar</string>"));
        QStringList sortItems;
        for (int i = 0; MenuItem *item = window->FamilyElement(QStringLiteral("SortBy"), i); ++i)
            sortItems << item->text();
        QCOMPARE(sortItems, headings);
        QCOMPARE(viewer->ListCount(), 3);
    }

    // Custom fields the start could not read are read before a change of the columns is stored, so
    // the stored choice never loses a field it names; while they still cannot be read, the change
    // is not made.
    void columns_aChangeKeepsTheCustomFieldsTheStartCouldNotRead()
    {
        ProbeWindow *window = open();
        // The field is added through the file's path, past the open window, which leaves the
        // window as it would be if its start had failed to read the custom fields.
        LibraryFixture::run(libraryPath(), "ALTER TABLE domains ADD ckcustomfield0 varchar;"
                                           "INSERT INTO customFields (ColumnHeader, DBName, defaultValue, active) "
                                           "VALUES ('Account', 'ckcustomfield0', '', 1);");
        // Stored directly, as an earlier run would have left it: the choice names Account while
        // the window does not know of such a column yet.
        Preferences::instance().SetObjectValue(PreferenceKeys::kColumns,
                                               ColumnChoice::Stored(QStringLiteral("Domain Name"),
                                                                    {QStringLiteral("Expiration Date"),
                                                                     QStringLiteral("Account")}));
        const auto toggle = [window](const QString &heading) {
            for (int i = 0; MenuItem *item = window->FamilyElement(QStringLiteral("Columns"), i); ++i)
                if (item->text() == heading)
                    return window->Columns(i);
            return true;
        };
        // Gives an empty list when nothing is stored or the stored value is no array, so a lost
        // choice shows as a failed comparison and not as a crash.
        const auto stored = [] {
            QStringList headings;
            const auto array = std::dynamic_pointer_cast<TransportableArray>(
                Preferences::instance().ObjectValue(PreferenceKeys::kColumns));
            for (int i = 0; array && i < array->Count(); ++i)
                headings << std::dynamic_pointer_cast<TransportableString>(array->Item(i))->Value;
            return headings;
        };
        {
            // The library cannot be read until the writer goes at the end of this block. The load
            // of the custom fields fails, and the toggle after it must then leave the stored
            // choice as it was.
            FailingLibrary::OtherWriter writer(*DBGlobals::MyDB);
            QVERIFY(!DBGlobals::MyDB->CustomFieldsLoad());
            toggle(QStringLiteral("Registrar"));
        }
        QCOMPARE(stored(), (QStringList{"Domain Name", "Expiration Date", "Account"}));
        // The failed load and the refused toggle leave two messages between them. The same count
        // is checked again at the end, where the toggle that succeeds must add none.
        QCOMPARE(mPresenter->messages.size(), 2);
        // The library can be read again, so this toggle reads the custom fields first and then
        // stores a choice that holds both the new column and Account. Storing without that read
        // would have dropped Account.
        toggle(QStringLiteral("Registrar"));
        const QStringList headings = stored();
        QVERIFY2(headings.contains(QStringLiteral("Account")) && headings.contains(QStringLiteral("Registrar")),
                 qPrintable(headings.join(QLatin1Char(','))));
        QVERIFY(window->Displayer()->GetColumnIndexByColumnName(QStringLiteral("Account")) > 0);
        QCOMPARE(mPresenter->messages.size(), 2);
    }

    void columns_storedWidthsApplyWhenTheHeadingsAreBuilt()
    {
        // Width keys are made of the heading's text, so a heading and its stored width belong
        // together. Page Rank's 10 is deliberately below the smallest width a column may have.
        ProbeWindow *window = open(QStringLiteral("<item><key>Domain Name_width</key><integer>250</integer></item>"
                                                  "<item><key>Page Rank_width</key><integer>10</integer></item>"));
        DomainViewer *viewer = window->Displayer();
        QCOMPARE(viewer->ListColumns.at(0).WidthActual, 250);
        // The stored 10 is raised to the column's minimum. Alexa Rank has no stored width and gets
        // 130.
        QCOMPARE(viewer->ListColumns.at(3).WidthActual, viewer->ListColumns.at(3).MinWidthActual);
        QCOMPARE(viewer->ListColumns.at(4).WidthActual, 130);
        QCOMPARE(viewer->ListColumns.at(3).ColumnTag.toString(), QStringLiteral("currentPageRank"));
        // A column the user drags is remembered under its heading.
        viewer->ListColumns[4].WidthActual = 177;
        // The width is changed by hand and the handler called with the column's index, as after a
        // drag. It reads the new width from the viewer and stores it under the heading.
        window->Displayer_ColumnsAdjusted(viewer, 4);
        QCOMPARE(Preferences::instance().Value(PreferenceKeys::ColumnWidth(QStringLiteral("Alexa Rank"), false)), 177);
    }

    // ---- Drawing ----

    void drawing_eachViewShowsItsPicture_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("height");
        QTest::addColumn<QColor>("picture");
        QTest::addColumn<QColor>("none");
        // The small list draws favicons, the other two views thumbnails. The last column repeats
        // the placeholder colours that init() sets for domains without a picture.
        QTest::newRow("list: favicon") << 1 << 24 << kFaviconColour << QColor(200, 0, 0);
        QTest::newRow("large list: thumbnail") << 1 << 65 << kThumbnailColour << QColor(40, 160, 220);
        QTest::newRow("icons: thumbnail") << 0 << 130 << kThumbnailColour << QColor(40, 160, 220);
    }
    void drawing_eachViewShowsItsPicture()
    {
        QFETCH(int, mode);
        QFETCH(int, height);
        QFETCH(QColor, picture);
        QFETCH(QColor, none);
        open();
        view(mode, height);
        const QImage shot = render();
        // Domain 1's own picture, though the load left its thumbnail in the library; the others
        // have none and show the placeholder.
        QVERIFY(shows(shot, picture));
        QVERIFY(shows(shot, none));
        // Domain 1's yellow label band; domain 2's label 9 is drawn as none.
        QVERIFY(shows(shot, mWindow->LabelColors.at(3), 40));
    }

    // A thumbnail the library cannot read now is drawn as none and not kept: the next paint after
    // the library can be read again shows it. Drawn on every paint, it is logged once, never shown.
    void drawing_aThumbnailThatCouldNotBeReadIsDrawnAgainOnceItCanBe()
    {
        open();
        // Begun before the first failed paint, so the count at the end covers both paints made
        // while the library could not be read.
        LogCapture log;
        {
            // Holds for the two paints in this block. The second has to try the library again and
            // not take the placeholder for domain 1's picture; the paint after the block proves
            // that the placeholder was not kept.
            FailingLibrary::OtherWriter writer(*DBGlobals::MyDB);
            view(0, 130);
            const QImage unread = render();
            QVERIFY(!shows(unread, kThumbnailColour));
            QVERIFY(shows(unread, QColor(40, 160, 220)));
            mWindow->Displayer()->RefreshDisplay();
            QVERIFY(!shows(render(), kThumbnailColour));
        }
        mWindow->Displayer()->RefreshDisplay();
        QVERIFY(shows(render(), kThumbnailColour));
        QVERIFY(mPresenter->messages.isEmpty());
        // Two paints failed to read the thumbnail and one line is logged. Without this limit, a
        // library that stays unreadable would fill the log at every repaint.
        QCOMPARE(log.lines().filter(QStringLiteral("The library could not be read")).size(), 1);
    }

    void drawing_headingsStandOverTheirCells_data()
    {
        QTest::addColumn<int>("height");
        QTest::newRow("list") << 24;
        QTest::newRow("large list") << 65;
    }
    void drawing_headingsStandOverTheirCells()
    {
        QFETCH(int, height);
        open();
        view(1, height);
        DomainViewer *viewer = mWindow->Displayer();
        // The sort arrow away from the names' column.
        viewer->setHeadingIndex(1);
        const QImage shot = render();
        const int band = viewer->HeaderHeight();
        // The search is confined to the first column's width, so the text of other columns cannot
        // move the measured edges.
        const int names = viewer->ListColumns.at(0).WidthActual;
        // Dark grey: text, not the dark rim where a picture meets its shadow.
        const auto ink = [](QRgb p) {
            return RenderProbe::Darker(p, 0x60) && !RenderProbe::Differs(p, qRgb(qGray(p), qGray(p), qGray(p)), 16);
        };
        // Rows 1 to the one before the band's last edge hold the heading, and the cells are
        // searched from just below the band. The line between the two is dark as well and would
        // otherwise count as text.
        const QRect heading = RenderProbe::Bounds(shot, ink, QRect(0, 1, names, band - 1));
        const QRect cells = RenderProbe::Bounds(shot, ink, QRect(0, band + 1, names, viewer->height() - band - 1));
        // Empty bounds have no meaningful left edge, and two empty ones would agree with each
        // other and pass.
        QVERIFY(!heading.isEmpty() && !cells.isEmpty());
        // Two pixels are allowed, since a letter's first dark pixel does not sit exactly at the
        // text's origin and headings and names begin with different letters.
        QVERIFY2(qAbs(heading.left() - cells.left()) <= 2,
                 qPrintable(QStringLiteral("heading at %1, names at %2").arg(heading.left()).arg(cells.left())));
    }

    void drawing_aHeadingSortsAndResizesTheColumnItIsDrawnOver()
    {
        open();
        view(1, 24);
        DomainViewer *viewer = mWindow->Displayer();
        // The index is looked up by heading and must be above 0: the loop below makes column 0 the
        // sort column before each click, so a rank column at 0 could not show a change.
        const int rank = viewer->GetColumnIndexByColumnName(QStringLiteral("Page Rank"));
        QVERIFY(rank > 0);
        const QRect drawn = drawnHeading(rank);
        QVERIFY(drawn.width() >= viewer->ListColumns.at(rank).WidthActual);
        const int middle = viewer->HeaderHeight() / 2;
        // Near either end of the drawn heading, clear of the edges' resize zones.
        for (const int x : {drawn.left() + 6, drawn.right() - 6}) {
            // drawnHeading() has left the rank column as the sort column, and so does the first
            // click. Without this reset the check after the click would hold even if the click did
            // nothing.
            viewer->setHeadingIndex(0);
            QTest::mouseClick(viewer, Qt::LeftButton, {}, QPoint(x, middle));
            QCOMPARE(viewer->HeadingIndex(), rank);
        }
        // Domain 2 ranks 2, domain 1 ranks 5.
        const bool ascending = viewer->ColumnSortDirection(rank) == 1;
        // Which direction two clicks end in is not the point, so it is read from the viewer:
        // ascending puts domain 2 with rank 2 before domain 1 with rank 5, descending the other
        // way round.
        QCOMPARE(viewer->GetIndexForDomainId(2) < viewer->GetIndexForDomainId(1), ascending);

        // The heading's right edge resizes that column.
        const int width = viewer->ListColumns.at(rank).WidthActual;
        const QPoint edge(drawn.right(), middle);
        // Sent by hand because a drag needs the held button in the event. A move is caused by no
        // button, hence NoButton, while `buttons` tells what is held down meanwhile.
        const auto move = [viewer](QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent event(QEvent::MouseMove, at, viewer->mapToGlobal(at), Qt::NoButton, buttons, {});
            QApplication::sendEvent(viewer, &event);
        };
        // The viewer picks the column to resize while the pointer hovers over an edge, so this
        // move without a button has to come before the press.
        move(edge, Qt::NoButton);
        QCOMPARE(viewer->ColumnToResize, rank);
        QTest::mousePress(viewer, Qt::LeftButton, {}, edge);
        move(edge + QPoint(40, 0), Qt::LeftButton);
        QTest::mouseRelease(viewer, Qt::LeftButton, {}, edge + QPoint(40, 0));
        // The drag went 40 to the right and the column grew by 40. The sort column is checked
        // after it because a press on the band would otherwise count as a click that sorts.
        QCOMPARE(viewer->ListColumns.at(rank).WidthActual, width + 40);
        QCOMPARE(viewer->HeadingIndex(), rank);
    }

    void drawing_theLastColumnScrollsWhollyIntoView()
    {
        ProbeWindow *window = open();
        view(1, 24);
        DomainViewer *viewer = window->Displayer();
        // A first column as wide as the viewer pushes the others out, so the last one can come
        // into view by scrolling alone.
        viewer->ListColumns[0].WidthActual = viewer->width();
        viewer->Resized();
        // Far more than any content, so the handler cuts it down to the furthest offset allowed.
        // If that limit were too small, the last heading would be drawn cut off and the width
        // check would fail.
        window->Displayer_UpdateScrollXY(viewer, 100000, 0);
        QVERIFY(viewer->ScrollX > 0);
        // The value is used as an index into ListColumns as it is, so it is below the number of
        // entries there.
        const int last = viewer->ColumnCount();
        const QRect drawn = drawnHeading(last);
        QVERIFY(drawn.width() >= viewer->ListColumns.at(last).WidthActual);
    }

    // An import, or a load being watched, holds the library on the window's thread while it lets
    // the viewer repaint: a screen of tiles without kept pictures is still drawn, with each picture.
    void drawing_whileTheWindowHoldsTheLibraryEveryPictureIsDrawn()
    {
        open();
        view(0, 130);
        // Held by this thread until the test ends, and the drawing runs under it. Pictures were
        // not read before, so the paint needs the library now; a draw waiting for something that
        // in turn waits for this lock would never return.
        const auto held = DBGlobals::MyDB->Lock();
        QImage shot;
        returnsWithin(kDeadlockLimit, [&] { shot = render(); });
        QVERIFY(shows(shot, kThumbnailColour));
        QVERIFY(shows(shot, QColor(40, 160, 220)));
    }

    void drawing_iconBackgroundClicksHitNothing()
    {
        ProbeWindow *window = open();
        view(0, 130);
        render();
        DomainViewer *viewer = window->Displayer();
        const cDisplayObjectRef first = viewer->GetObject(0);
        // 60 to the right and 20 down, well inside the picture, where a click counts.
        const QPoint onPicture(first->x + viewer->ObjectWidth / 2, first->y + 20);
        QVERIFY(!window->Displayer_PreventObjectClick(viewer, onPicture.x(), onPicture.y()));
        // True means the click is to be ignored. The point is the tile's lower left corner, below
        // the picture and beside the name. In the list, by contrast, the handler refuses nothing
        // even on bare background, as the last check shows.
        QVERIFY(window->Displayer_PreventObjectClick(viewer, first->x + 1, first->y + viewer->ObjectHeight - 2));
        view(1, 24);
        render();
        QVERIFY(!window->Displayer_PreventObjectClick(viewer, 300, viewer->height() - 2));
    }

    // Most home pages are white: a click anywhere on a page picture as white as the viewer's
    // background selects its domain, as one on its name does; a click on the bare space around the
    // tile's drawing selects nothing.
    void click_aWhitePagePictureSelectsItsTile()
    {
        ProbeWindow *window = open();
        // Domain 2 has no thumbnail in the template. The white one is stored in the library and
        // reaches the tile through the reload by choose().
        DBGlobals::MyDB->SQLExecute(QStringLiteral("UPDATE domains SET thumbnail=? WHERE domainId=2"),
                                    {Stored(Solid(280, 186, Qt::white))});
        DBGlobals::MyDB->CommitDB();
        choose(QStringLiteral("Domains"));
        view(0, 130);
        DomainViewer *viewer = window->Displayer();
        const cDisplayObjectRef white = shown(2);
        // Tiles are placed in content coordinates, while clicks and renders use the viewer's, so
        // the scroll offsets are taken off.
        const QPoint tile(white->x - viewer->ScrollX, white->y - viewer->ScrollY);
        const QImage shot = render();
        // The picture, 120 x 79 at the tile's top, is drawn white: nothing tells it from the
        // background but where it lies.
        const QPoint middle = tile + QPoint(60, 40);
        // Confirms the premise with a tolerance of 0: the picture has exactly the background's
        // colour. A hit test going by the pixel's colour alone would refuse this click.
        QVERIFY(!RenderProbe::Differs(RenderProbe::At(shot, middle.x(), middle.y()), viewer->BackgroundColor.rgb(), 0));
        // The name is found by its dark pixels in rows 85 to 129 of the tile, below the picture's
        // 79, so the test does not depend on the font.
        const QRect name = RenderProbe::Bounds(shot, [](QRgb p) { return RenderProbe::Darker(p, 90); },
                                               QRect(tile + QPoint(0, 85), QSize(viewer->ObjectWidth, 45)));
        QVERIFY(!name.isEmpty());
        // The bottom left corner of the tile, which has neither picture nor text.
        const QPoint bare = tile + QPoint(2, viewer->ObjectHeight - 2);

        // No two clicks in a row fall on one spot, which would make a double click.
        const auto click = [viewer](QPoint at) { QTest::mouseClick(viewer, Qt::LeftButton, {}, at); };
        // The picture's middle, two points near its opposite corners and the name. Each round
        // first clicks the bare corner, which also clears the selection, so the one selected
        // domain afterwards is due to this click.
        for (const QPoint at : {middle, tile + QPoint(8, 8), tile + QPoint(112, 70), name.center()}) {
            click(bare);
            QCOMPARE(viewer->SelCount(), 0);
            click(at);
            QVERIFY2(white->Selected && viewer->SelCount() == 1,
                     qPrintable(QStringLiteral("a click at %1,%2 of the tile").arg(at.x() - tile.x()).arg(at.y() - tile.y())));
        }
        // Between the picture and the name, and beside the name.
        QVERIFY(name.left() > tile.x() + 3);
        for (const QPoint at : {tile + QPoint(60, 88), QPoint(tile.x() + 1, name.center().y())}) {
            click(tile + QPoint(60, 40));
            QCOMPARE(viewer->SelCount(), 1);
            click(at);
            QCOMPARE(viewer->SelCount(), 0);
        }
    }

    // The tiles' columns fit beside the vertical scroll bar from the first layout that shows the
    // bar on, as they do after a switch of views: no tile lies under the bar.
    void layout_iconColumnsFitBesideTheScrollBarFromTheStart()
    {
        ProbeWindow *window = open();
        // Ids 4 to 70 and the template's three make 70 domains. They stay out of the viewer until
        // "Domains" is chosen, so the first layout is made for three tiles.
        addSites(4, 70);
        DomainViewer *viewer = window->Displayer();
        QVERIFY(!window->VScroll()->isVisible());
        // Six tiles fill the width the three domains leave without the bar; beside it, five fit.
        const int step = viewer->width() / 6;
        // Ten less than a sixth of the width, leaving a gap to the next tile. In a viewer 600 wide
        // the step is 100 and the tile 90: six steps fill it, and once a bar takes its share five
        // whole steps are left.
        viewer->ObjectWidth = step - 10;
        viewer->ObjectHeight = 130;
        viewer->setMode(0);
        QCOMPARE(viewer->IconColumns(), 6);
        choose(QStringLiteral("Domains"));
        // The load may go on after choose() returns, so the count is waited for.
        QTRY_COMPARE(viewer->ListCount(), 70);
        QVERIFY(window->VScroll()->isVisible());
        QVERIFY(window->VScroll()->geometry().left() >= viewer->geometry().right());
        QCOMPARE(viewer->IconColumns(), 5);
        // No tile may reach past the viewer's right edge, beyond which the scroll bar begins.
        for (int i = 0; i < viewer->ListCount(); ++i)
            QVERIFY(viewer->GetObject(i)->x + viewer->ObjectWidth <= viewer->width());
        // Going to the list and back forces a fresh layout with the bar already on. It gives the
        // same five columns, so the first layout had allowed for the bar.
        viewer->setMode(1);
        viewer->ObjectWidth = step - 10;
        viewer->setMode(0);
        QCOMPARE(viewer->IconColumns(), 5);
    }

    // ---- Progress ----

    void progress_theCounterTellsHowManyAreUpdating()
    {
        ProbeWindow *window = open();
        TMRDomainAnimator *animator = window->TMRAnimateDisplayer();
        animator->AddDomainId(1);
        QCOMPARE(counter(), QStringLiteral("3 domains - updating 1 domain"));
        // The second part of the counter has a singular and a plural of its own, apart from the
        // number of domains shown.
        animator->AddDomainId(2);
        QCOMPARE(counter(), QStringLiteral("3 domains - updating 2 domains"));
        // WHOIS and statistics for one domain: counted once, cleared when both are in.
        animator->AddDomainId(1);
        QCOMPARE(counter(), QStringLiteral("3 domains - updating 2 domains"));
        // Marks are counted per domain: domain 1 was added twice, so the first removal leaves it
        // marked and the second ends it. The counter tells domains and not marks, hence 2
        // throughout.
        animator->RemoveDomainID(1);
        QCOMPARE(counter(), QStringLiteral("3 domains - updating 2 domains"));
        animator->RemoveDomainID(1);
        QCOMPARE(counter(), QStringLiteral("3 domains - updating 1 domain"));

        window->Displayer()->SelectObject(shown(2), true, true);
        // Selecting a domain asks for its page as well; cleared here so that the call found below
        // is the one made when the last mark ends.
        window->calls.clear();
        animator->RemoveDomainID(2);
        QCOMPARE(counter(), QStringLiteral("3 domains"));
        QCOMPARE(animator->Mode(), 0);
        // The one selected domain's page is shown again from what was stored.
        QCOMPARE(window->calls, QStringList({"GetWebSiteDetails(2,force)"}));
    }

    void progress_theWheelTurnsInTheLargeListAndOnTilesOnly_data() { wheelViews(); }
    void progress_theWheelTurnsInTheLargeListAndOnTilesOnly()
    {
        QFETCH(int, mode);
        QFETCH(int, height);
        QFETCH(bool, wheel);
        ProbeWindow *window = open();
        // All 24 frames have the same colour, so the wheel is found whichever frame is up.
        window->pProgressWheel = QList<QImage>(24, Solid(16, 16, kWheelColour));
        view(mode, height);
        render();
        TMRDomainAnimator *animator = window->TMRAnimateDisplayer();
        animator->AddDomainId(3);
        animator->setMode(0); // the test ticks itself
        tick(window, animator);
        tick(window, animator);
        // The state counts the ticks, in the small list too, where no wheel is drawn. Two ticks
        // give 2.
        QCOMPARE(shown(3)->State, 2);
        QCOMPARE(shows(render(), kWheelColour, 0), wheel);

        // Past the last frame the wheel starts again without a draw.
        shown(3)->State = 24;
        tick(window, animator);
        QCOMPARE(shown(3)->State, 1);

        animator->RemoveDomainID(3);
        QCOMPARE(shown(3)->State, 0);
        QVERIFY(!shows(render(), kWheelColour, 0));
    }

    // A tick over many domains composes no tile: it draws each wheel's square from the tile as
    // drawn, with the next frame, and shows the squares with one paint of the viewer; the small
    // list, which shows no wheel, paints nothing.
    void progress_aTickPaintsTheWheelsAloneAndOnce_data() { wheelViews(); }
    void progress_aTickPaintsTheWheelsAloneAndOnce()
    {
        QFETCH(int, mode);
        QFETCH(int, height);
        QFETCH(bool, wheel);
        QList<QImage> frames;
        const int inView = markEveryDomain(mode, height, frames);
        // Three rows of the large list, every tile; the domains out of view are not drawn.
        QVERIFY(inView >= 3);
        ProbeWindow *window = mWindow;
        DomainViewer *viewer = window->Displayer();
        TMRDomainAnimator *animator = window->TMRAnimateDisplayer();

        // Set up after markEveryDomain() has had its own paints carried out, so the log holds
        // those of the next tick alone.
        PaintLog paints(*viewer);
        int composed = 0;
        // DrawObject asks for one tile to be composed, so counting it tells whether a tick draws
        // tiles anew and not just their wheels.
        connect(viewer, &cObjectDisplay::DrawObject, window, [&composed] { ++composed; });
        tick(window, animator);
        QCOMPARE(composed, 0);
        // A requested paint is carried out by the event loop, and several requests are joined into
        // one. The count is taken before render(), which draws the viewer as well.
        QApplication::processEvents();
        QCOMPARE(paints.regions.size(), wheel ? 1 : 0);
        const QImage shownNow = render();
        // The tick in markEveryDomain() showed frame 0 and this is the second one, so frame 1 is
        // up.
        QCOMPARE(shows(shownNow, frames.at(1).pixelColor(0, 0), 0), wheel);
        // No paint was logged for the small list, so there is no first region to look at.
        if (!wheel)
            return;
        // The rectangles of a QRegion do not overlap, so their areas may be added up. With eight
        // domains in view the sum is 8 x 256 = 2048; anything larger means more than the wheels
        // was painted.
        int squares = 0;
        for (const QRect &part : paints.regions.first())
            squares += part.width() * part.height();
        QCOMPARE(squares, inView * 16 * 16);
        QVERIFY(!shows(shownNow, frames.at(0).pixelColor(0, 0), 0));
        // The next tick shows the next frame in its place.
        tick(window, animator);
        const QImage next = render();
        QVERIFY(shows(next, frames.at(2).pixelColor(0, 0), 0));
        QVERIFY(!shows(next, frames.at(1).pixelColor(0, 0), 0));
        QCOMPARE(composed, 0);
    }

    // A paint of the whole viewer composes each tile once, the wheels of the marked domains drawn
    // over the tiles it has just composed.
    void progress_aWholePaintComposesEachMarkedTileOnce_data() { wheelViews(); }
    void progress_aWholePaintComposesEachMarkedTileOnce()
    {
        QFETCH(int, mode);
        QFETCH(int, height);
        QFETCH(bool, wheel);
        QList<QImage> frames;
        markEveryDomain(mode, height, frames);
        DomainViewer *viewer = mWindow->Displayer();
        // `drawn` adds up the tiles announced for each paint, `composed` the requests to draw one.
        // If the two are equal, no marked tile was composed a second time for its wheel.
        int drawn = 0;
        int composed = 0;
        connect(viewer, &cObjectDisplay::DrawingObjects, mWindow,
                [&drawn](QPainter *, const QList<cDisplayObjectRef> &items) { drawn += int(items.size()); });
        connect(viewer, &cObjectDisplay::DrawObject, mWindow, [&composed] { ++composed; });
        // Has the whole viewer drawn anew, unlike a tick, which draws the wheels' squares alone.
        viewer->RefreshDisplay();
        const QImage shownNow = render();
        QVERIFY(drawn >= 3);
        QCOMPARE(composed, drawn);
        // The wheels still show frame 0: a paint draws the current state, and a tick alone moves
        // it on.
        QCOMPARE(shows(shownNow, frames.at(0).pixelColor(0, 0), 0), wheel);
    }

    void progress_aListScrolledPastTheNamesSkipsTheTicks()
    {
        ProbeWindow *window = open();
        view(1, 24);
        TMRDomainAnimator *animator = window->TMRAnimateDisplayer();
        animator->AddDomainId(1);
        // The limit is the names' offset plus 10. With the 34 that view(1, 24) sets, a scroll of
        // 45 skips the tick and one of 44 does not. A skipped tick leaves the state at 0 but the
        // animator running, so the wheels go on after scrolling back.
        window->Displayer()->ScrollX = window->Displayer()->ColumnAlignment(0) + 11;
        tick(window, animator);
        QCOMPARE(shown(1)->State, 0);
        QCOMPARE(animator->Mode(), 2);
        window->Displayer()->ScrollX = window->Displayer()->ColumnAlignment(0) + 10;
        tick(window, animator);
        QCOMPARE(shown(1)->State, 1);
    }

    void progress_workThatNeverAnswersHasItsMarksEnded()
    {
        // A time-out of 0 seconds lets the test call the check itself, twice in a row, without
        // waiting for time to pass.
        ProbeWindow *window = open(QStringLiteral("<item><key>Progress_Timeout_Seconds</key><integer>0</integer></item>"));
        TMRDomainAnimator *animator = window->TMRAnimateDisplayer();
        animator->AddDomainId(1);
        // The second mark on domain 1 shows that giving up ends every mark of a domain and not
        // just one of them.
        animator->AddDomainId(1);
        animator->AddDomainId(2);
        QVERIFY(window->mHandling.marksTimeOut && window->mHandling.marksTimeOut->isActive());
        // The first look notes how things stand, so nothing is given up yet. The second one finds
        // the same picture and ends the marks, after which the timer has nothing left to watch.
        window->CheckMarksProgress();
        QCOMPARE(animator->Count(), 2);
        // Nothing has changed since the last look: given up.
        window->CheckMarksProgress();
        QCOMPARE(animator->Count(), 0);
        QCOMPARE(counter(), QStringLiteral("3 domains - no answer came for 2 domains"));
        QVERIFY(!window->mHandling.marksTimeOut->isActive());
        // The note tells of that work only: it goes when new work begins.
        animator->AddDomainId(3);
        QCOMPARE(counter(), QStringLiteral("3 domains - updating 1 domain"));
    }

    // ---- Results ----

    void statistics_storedShownAndUnmarked()
    {
        ProbeWindow *window = open();
        TMRDomainAnimator *animator = window->TMRAnimateDisplayer();
        // The mark a request for the domain's statistics leaves.
        window->mHandling.statisticsMarked.insert(2);
        animator->AddDomainId(2);
        WebSiteDetails *client = window->SEOSock();
        // The client's results are filled in by hand and the handler is called as after a finished
        // request, so no connection is made.
        client->domainId = 2;
        client->PageTitle = QStringLiteral("Beta's page");
        client->PageRANK = 4;
        client->FavIcon = Solid(16, 16, kFaviconColour);
        // Ten links, to see that every one becomes a row of its own in backLinks.
        for (int i = 0; i < 10; ++i) {
            cBackLink link;
            link.URL = link.ClickedURL = QStringLiteral("http://l%1.example").arg(i);
            client->BackLinks << link;
        }
        client->Tags.SetValue(QStringLiteral("news"), 3);
        // Names the answers that were really read. A field without its answer here may be empty
        // because the request failed, which is different from an empty answer.
        client->AnswersRead = {WebSiteDetails::kSiteDetails, WebSiteDetails::kFavicon, WebSiteDetails::kGoogleRank,
                               WebSiteDetails::kYahooLinks, WebSiteDetails::kDeliciousTags};
        window->SEOSock_FinishedQueries(client);

        // The file is checked first and the tile after it: the result has to arrive in both.
        QCOMPARE(value(QStringLiteral("SELECT pageTitle, currentPageRank FROM domains WHERE domainId=2")),
                 QStringLiteral("Beta's page|4"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM backLinks WHERE domainId=2")), QStringLiteral("10"));
        QCOMPARE(value(QStringLiteral("SELECT tagName FROM tags WHERE domainId=2")), QStringLiteral("news"));
        QVERIFY(!value(QStringLiteral("SELECT favicon FROM domains WHERE domainId=2")).isEmpty());
        QCOMPARE(shown(2)->GetPropertyAsString(QStringLiteral("pageTitle")), QStringLiteral("Beta's page"));
        QCOMPARE(animator->Count(), 0);
        // The links are stored in a transaction, and one left open would keep the library locked
        // for the next writer.
        QVERIFY(!DBGlobals::MyDB->LinksDb->InTransaction());
    }

    // Domains the statistics client dropped, their names unreadable, end their marks; the counter
    // names no page as unread, for none was asked for.
    void statistics_ofNamesTheLibraryCouldNotReadEndTheirMarks()
    {
        ProbeWindow *window = open();
        TMRDomainAnimator *animator = window->TMRAnimateDisplayer();
        // Marked in both places, as a request for statistics would do it, so that the handler has
        // to clear the set as well as the animator.
        for (const qint64 id : {2, 3}) {
            window->mHandling.statisticsMarked.insert(id);
            animator->AddDomainId(qint32(id));
        }
        // The signal is raised on the client directly, with the ids in another order than they
        // were marked in.
        emit window->SEOSock()->NamesNotRead({3, 2});
        QCOMPARE(animator->Count(), 0);
        QVERIFY(window->mHandling.statisticsMarked.isEmpty());
        QCOMPARE(counter(), QStringLiteral("3 domains"));
    }

    void results_forADeletedDomainWriteNothingButEndTheMark()
    {
        ProbeWindow *window = open();
        TMRDomainAnimator *animator = window->TMRAnimateDisplayer();
        // The marks of a WHOIS lookup and of a request for the statistics.
        animator->AddDomainId(77);
        window->mHandling.statisticsMarked.insert(77);
        animator->AddDomainId(77);
        window->SEOSock()->domainId = 77;
        window->SEOSock_FinishedQueries(window->SEOSock());
        BatchDomainQuery *queue = window->ShellWhoisDetails();
        queue->Registrar = QStringLiteral("Registrar");
        window->ShellWhoisDetails_GotDetailsForId(queue, 77);
        QCOMPARE(animator->Count(), 0);
        // A table's name cannot be bound as a value and is put into the text; the four names come
        // from this list.
        for (const char *table : {"pageRanks", "alexaRanks", "backLinks", "tags"})
            QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE domainId=77").arg(QLatin1String(table))),
                     QStringLiteral("0"));
        // Storing a result must not bring the deleted domain back as a new row.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM domains")), QStringLiteral("3"));
    }

    void whois_storedShownAndUnmarked()
    {
        ProbeWindow *window = open();
        TMRDomainAnimator *animator = window->TMRAnimateDisplayer();
        animator->AddDomainId(3);
        BatchDomainQuery *queue = window->ShellWhoisDetails();
        queue->Registrar = QStringLiteral("Registrar Inc.");
        queue->ExpiredDate = QDate(2031, 2, 3);
        queue->nameServers = {QStringLiteral("ns1.example"), QStringLiteral("ns2.example")};
        window->ShellWhoisDetails_GotDetailsForId(queue, 3);
        // Dates are stored as year-month-day and the name servers joined by a comma without a
        // blank.
        QCOMPARE(value(QStringLiteral("SELECT registrar, Expiring, nameservers FROM domains WHERE domainId=3")),
                 QStringLiteral("Registrar Inc.|2031-02-03|ns1.example,ns2.example"));
        // Held as a load of the library holds it, so it sorts among the others' dates.
        QCOMPARE(shown(3)->GetProperty(QStringLiteral("Expiring")), QVariant(QStringLiteral("2031-02-03")));
        QCOMPARE(shown(3)->GetPropertyAsString(QStringLiteral("registrar")), QStringLiteral("Registrar Inc."));
        QCOMPARE(animator->Count(), 0);
    }

    // A result the library cannot store is not shown either: the viewer keeps what the file holds.
    void results_thatTheLibraryCannotStore_leaveTheViewerShowingTheFile_data()
    {
        QTest::addColumn<bool>("whois");
        QTest::newRow("WHOIS") << true;
        QTest::newRow("statistics") << false;
    }
    void results_thatTheLibraryCannotStore_leaveTheViewerShowingTheFile()
    {
        QFETCH(bool, whois);
        ProbeWindow *window = open();
        TMRDomainAnimator *animator = window->TMRAnimateDisplayer();
        // The mark the request left; one for statistics is kept as such.
        if (!whois)
            window->mHandling.statisticsMarked.insert(2);
        animator->AddDomainId(2);
        {
            // While another connection reads, the library can be read but the result cannot be
            // written. This lasts to the end of the block, so the checks after it read the file
            // freely.
            FailingLibrary::OtherReader reader(*DBGlobals::MyDB);
            if (whois) {
                BatchDomainQuery *queue = window->ShellWhoisDetails();
                queue->Registrar = QStringLiteral("Unstored Registrar");
                queue->ExpiredDate = QDate(2031, 2, 3);
                window->ShellWhoisDetails_GotDetailsForId(queue, 2);
            } else {
                WebSiteDetails *client = window->SEOSock();
                client->domainId = 2;
                client->PageTitle = QStringLiteral("Unstored title");
                client->PageRANK = 7;
                client->AnswersRead = {WebSiteDetails::kSiteDetails, WebSiteDetails::kGoogleRank};
                window->SEOSock_FinishedQueries(client);
            }
        }
        QCOMPARE(mPresenter->messages.size(), 1);
        // The mark ends although nothing was stored; otherwise the wheel would turn for work that
        // is already over.
        QCOMPARE(animator->Count(), 0);
        // ifnull() turns a column without a value into an empty text, so two unset columns and the
        // template's rank of 2 read as "||2".
        QCOMPARE(
            value(QStringLiteral("SELECT ifnull(registrar, ''), ifnull(pageTitle, ''), currentPageRank FROM domains "
                                 "WHERE domainId=2")),
            QStringLiteral("||2"));
        const cDisplayObjectRef object = shown(2);
        QCOMPARE(object->GetPropertyAsString(QStringLiteral("registrar")), QString());
        QCOMPARE(object->GetPropertyAsString(QStringLiteral("Expiring")), QString());
        QCOMPARE(object->GetPropertyAsString(QStringLiteral("pageTitle")), QString());
        QCOMPARE(object->GetPropertyAsString(QStringLiteral("currentPageRank")), QStringLiteral("2"));
    }

    // The whois command ran out of time, failed, or ran and printed nothing: three different notes.
    void whois_theNoteSaysHowTheLookUpEnded_data()
    {
        QTest::addColumn<double>("delay");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("errors");
        QTest::addColumn<QString>("note");
        // The command sleeps for 30 s against a limit of 1 s, so the answer cannot arrive in time
        // by chance.
        QTest::newRow("it sleeps") << 30.0 << 0 << QByteArray() << "no whois answer for beta.example within 1 s";
        // A failing command is told by its exit code, and its error text goes into the note
        // without the line break at its end.
        QTest::newRow("it fails") << 0.0 << 2 << QByteArray("connect: Connection refused\n")
                                  << "the whois command failed for beta.example: connect: Connection refused";
        QTest::newRow("it prints nothing") << 0.0 << 0 << QByteArray() << "no registration data found for beta.example";
    }
    void whois_theNoteSaysHowTheLookUpEnded()
    {
        QFETCH(double, delay);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, errors);
        QFETCH(QString, note);
        FakeWhois whois;
        whois.setDelaySeconds(delay);
        whois.setFailure(exitCode, errors);
        ProbeWindow *window = open();
        BatchDomainQuery *queue = window->ShellWhoisDetails();
        // Set after the window made its query, as when the preferences file is read later.
        shortenWhoisTimeOut();
        TMRDomainAnimator *animator = window->TMRAnimateDisplayer();
        animator->AddDomainId(2);
        queue->AddSiteToCheck(2);
        // Long enough for the limit of 1 s to pass and far short of the 30 s the command would
        // sleep, so the mark must have ended through the time-out.
        QTRY_COMPARE_WITH_TIMEOUT(animator->Count(), 0, 10000);
        QCOMPARE(counter(), QStringLiteral("3 domains - ") + note);
        QCOMPARE(whois.runs().size(), 1);
    }

    // A stored name from before the name rule is never given to the command, and the note says why.
    void whois_aNameThatIsNoDomainNameIsSaidSo()
    {
        FakeWhois whois;
        ProbeWindow *window = open();
        const QString name = QStringLiteral("http://o'brien's shop.example");
        // The name has quotes in it, so it is bound as a value and not written into the statement.
        DBGlobals::MyDB->SQLExecute(QStringLiteral("UPDATE domains SET domainName=? WHERE domainId=2"), {name});
        QVERIFY(DBGlobals::MyDB->CommitDB());
        // The tile is given the same name as the library, so it makes no difference which of the
        // two the name is taken from.
        shown(2)->AddProperty(QStringLiteral("domainName"), name);
        BatchDomainQuery *queue = window->ShellWhoisDetails();
        TMRDomainAnimator *animator = window->TMRAnimateDisplayer();
        animator->AddDomainId(2);
        queue->AddSiteToCheck(2);
        QTRY_COMPARE_WITH_TIMEOUT(animator->Count(), 0, 10000);
        QCOMPARE(counter(),
                 QStringLiteral("3 domains - o'brien's shop.example is not a domain name whois can look up"));
        QVERIFY(whois.runs().isEmpty());
    }

    // A look-up whose domain name the library could not read is not run, and no note blames the
    // name: its mark ends and the note says the library could not be read.
    void whois_aNameTheLibraryCouldNotReadIsNotLookedUp()
    {
        FakeWhois whois;
        ProbeWindow *window = open();
        TMRDomainAnimator *animator = window->TMRAnimateDisplayer();
        {
            // The last argument is the number of rows that can still be read: with 0 the very
            // first read of `domains` fails.
            FailingLibrary::UnreadableRows unreadable(*DBGlobals::MyDB, "domains", 0);
            window->RequestWhois(2);
        }
        QTRY_COMPARE(animator->Count(), 0);
        QCOMPARE(counter(), QStringLiteral("3 domains - no whois look-up for 1 domain: the library could not be read"));
        // The read failure is told once, by the library; the counter's note gives the consequence
        // for the look-up and not a second message.
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.first().message,
                 QStringLiteral("The library could not be read: the disk could not be read or written."));
        QVERIFY(whois.runs().isEmpty());
    }

    // The note after an empty answer names its domain; for a domain the library no longer holds,
    // or whose name it could not read, there is none to name, and no note.
    void whois_noNoteWithoutTheDomainsName_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("no longer in the library") << false;
        QTest::newRow("its name unreadable") << true;
    }
    void whois_noNoteWithoutTheDomainsName()
    {
        QFETCH(bool, stored);
        ProbeWindow *window = open();
        // Not among the shown domains.
        if (stored) {
            // Domain 40 is added without a reload, so the viewer has no object for it and its name
            // can come from the library alone.
            DBGlobals::MyDB->SQLExecute(QStringLiteral("INSERT INTO domains (domainId, domainName) VALUES (40, ?)"),
                                        {QStringLiteral("http://delta.example")});
            QVERIFY(DBGlobals::MyDB->CommitDB());
        }
        {
            // The optional lets the failure be set up for one data row only and still last until
            // the end of this block, past the `if`.
            std::optional<FailingLibrary::UnreadableRows> unreadable;
            if (stored)
                unreadable.emplace(*DBGlobals::MyDB, "domains", 0);
            // The query's result fields are empty, which the handler takes for an answer without
            // data.
            window->ShellWhoisDetails_GotDetailsForId(window->ShellWhoisDetails(), 40);
        }
        QCOMPARE(counter(), QStringLiteral("3 domains"));
        QCOMPARE(mPresenter->messages.size(), stored ? 1 : 0);
    }

    // A look-up that ran out of time is said while the look-ups asked for with it go on, and
    // after them; the note goes as soon as a look-up asked for later begins, and does not come
    // back with its answer.
    void whois_theNoteOfALookUpGoesWhenALaterOneBegins()
    {
        FakeWhois whois;
        whois.setAnswer("Domain Name: EXAMPLE\nRegistrar: Test Registrar, Inc.\n");
        // Only beta's look-up sleeps; the others get the answer set above at once.
        whois.setDelaySecondsFor(QStringLiteral("beta.example"), 30);
        ProbeWindow *window = open();
        shortenWhoisTimeOut();
        TMRDomainAnimator *animator = window->TMRAnimateDisplayer();
        // Beta is taken at once and runs out of time; gamma waits for it, then answers.
        window->RequestWhois(2);
        // Gamma is asked for while beta's look-up is running, so the two belong together: beta's
        // note has to survive gamma's answer.
        window->RequestWhois(3);
        QTRY_COMPARE_WITH_TIMEOUT(animator->Count(), 0, 10000);
        QCOMPARE(value(QStringLiteral("SELECT registrar FROM domains WHERE domainId=3")),
                 QStringLiteral("Test Registrar, Inc."));
        QCOMPARE(counter(), QStringLiteral("3 domains - no whois answer for beta.example within 1 s"));

        // Alpha is asked for when no other look-up is left, so beta's note goes straight away,
        // before there is any answer.
        window->RequestWhois(1);
        QCOMPARE(counter(), QStringLiteral("3 domains - updating 1 domain"));
        QTRY_COMPARE_WITH_TIMEOUT(animator->Count(), 0, 10000);
        QCOMPARE(counter(), QStringLiteral("3 domains"));
        // One run for each of beta, gamma and alpha.
        QCOMPARE(whois.runs().size(), 3);
    }

    void whois_aNoteGoesWithTheNextAnswerWithData()
    {
        ProbeWindow *window = open();
        // Called with a query whose fields are all still empty, which stands for a command that
        // answered without registration data.
        window->ShellWhoisDetails_GotDetailsForId(window->ShellWhoisDetails(), 2);
        QCOMPARE(counter(), QStringLiteral("3 domains - no registration data found for beta.example"));
        // A later answer with data for that domain clears the note.
        window->ShellWhoisDetails()->Registrar = QStringLiteral("Found");
        window->ShellWhoisDetails_GotDetailsForId(window->ShellWhoisDetails(), 2);
        QCOMPARE(counter(), QStringLiteral("3 domains"));
    }

    // A page that could not be read leaves a note naming the domain and why; a later read of
    // that domain's page takes it away, and leaves the note of a WHOIS look-up as it is.
    void statistics_aPageNotReadIsSaidUntilItIsRead()
    {
        ProbeWindow *window = open();
        WebSiteDetails *client = window->SEOSock();
        // Leaves the client as a finished request would: a status of 200 brings a title and the
        // answer's name, any other status brings neither, which is how the handler can tell that
        // there is nothing to store.
        const auto finish = [&](qint64 id, int status) {
            client->domainId = id;
            client->PageStatus = status;
            client->PageTitle = status == 200 ? QStringLiteral("Read at last") : QString();
            client->AnswersRead = status == 200 ? QSet<QString>{WebSiteDetails::kSiteDetails} : QSet<QString>{};
            window->SEOSock_FinishedQueries(client);
        };
        finish(2, 404);
        QCOMPARE(counter(), QStringLiteral("3 domains - the home page of beta.example could not be read: "
                                           "the server answered 404"));
        // A page that was not read must not count as an update, or the domain would look fresh.
        QCOMPARE(value(QStringLiteral("SELECT ifnull(LastUpdated, '') FROM domains WHERE domainId=2")), QString());
        // Another domain read leaves the note of this one.
        finish(3, 200);
        QVERIFY(counter().endsWith(QLatin1String("the server answered 404")));
        finish(2, 200);
        QCOMPARE(counter(), QStringLiteral("3 domains"));
        QCOMPARE(value(QStringLiteral("SELECT pageTitle FROM domains WHERE domainId=2")), QStringLiteral("Read at last"));

        // Now the note comes from WHOIS. A successful read of the same domain's page has to leave
        // it, so the window must know which kind of work a note belongs to.
        window->ShellWhoisDetails_GotDetailsForId(window->ShellWhoisDetails(), 2);
        finish(2, 200);
        QCOMPARE(counter(), QStringLiteral("3 domains - no registration data found for beta.example"));
    }

    // ---- Viewer events ----

    void viewer_barsFollowTheContentAndOffsetsStayInRange()
    {
        ProbeWindow *window = open();
        DomainViewer *viewer = window->Displayer();
        // Everything fits: no bars.
        window->Displayer_UpdateBars(viewer, 10, 10);
        const QRect frame = viewer->geometry();
        window->Displayer_UpdateBars(viewer, frame.width() + 200, frame.height() + 100);
        // The filler covers the corner where the two bars meet, so it is shown when both are.
        QVERIFY(!window->HScroll()->isHidden() && !window->VScroll()->isHidden() && !window->REFiller()->isHidden());
        QCOMPARE(viewer->width(), frame.width() - window->VScroll()->width());
        // The vertical bar begins below the headings, which do not scroll up and down; the spacer
        // above it fills the same height.
        QCOMPARE(window->VScroll()->y(), viewer->y() + viewer->HeaderHeight());
        QCOMPARE(window->cHeaderSpacer()->height(), viewer->HeaderHeight());

        window->calls.clear();
        // One offset below its range and one above it: -20 becomes 0, and 5000 becomes the bar's
        // maximum.
        window->Displayer_UpdateScrollXY(viewer, -20, 5000);
        QCOMPARE(viewer->ScrollX, 0);
        QCOMPARE(viewer->ScrollY, window->VScroll()->maximum());
        window->Displayer_UpdateBars(viewer, 10, 10);
        QVERIFY(window->HScroll()->isHidden() && window->VScroll()->isHidden() && window->REFiller()->isHidden());
        QCOMPARE(viewer->geometry(), frame);
    }

    void viewer_theSelectionDrivesPageAndPreview()
    {
        ProbeWindow *window = open();
        DomainViewer *viewer = window->Displayer();
        viewer->SelectObject(shown(1), false, true);
        QCOMPARE(window->calls, QStringList({"GetWebSiteDetails(1,plain)"}));
        // The preview's id tells three cases apart: the domain's own for one selected, -1 for
        // several and -2 for none.
        QCOMPARE(window->CNVSmallPreview()->shownId(), 1);
        viewer->SelectObject(shown(2), false, true);
        QCOMPARE(window->calls.last(), QStringLiteral("ShowPaneNote(2 domains selected)"));
        QCOMPARE(window->CNVSmallPreview()->shownId(), -1);
        viewer->RemoveAllSelection();
        QCOMPARE(window->CNVSmallPreview()->shownId(), -2);

        // A domain added but not yet named has no page.
        shown(3)->AddProperty(QStringLiteral("domainName"), QStringLiteral("Enter Domain Name"));
        window->calls.clear();
        viewer->SelectObject(shown(3), false, true);
        QCOMPARE(window->calls, QStringList({"ShowPaneNote(A domain without a name)"}));
    }

    void viewer_menuKeysAndCount()
    {
        ProbeWindow *window = open();
        DomainViewer *viewer = window->Displayer();
        viewer->SelectObject(shown(1), true, true);
        QList<QUrl> opened;
        // Replaced so that the test collects the address and no browser is started.
        window->mHandling.openUrl = [&](const QUrl &url) { opened << url; };
        // The handler goes by the item's text, so a bare action with that text does. This local
        // hides the member choose(), which picks library entries.
        const auto choose = [&](const QString &text) {
            QAction item(text);
            return window->Displayer_ContextualMenuAction(viewer, &item);
        };
        window->calls.clear();
        QVERIFY(choose(QStringLiteral("New Domain")));
        QVERIFY(choose(QStringLiteral("Open In Web Browser")));
        QVERIFY(choose(QStringLiteral("update domain details...")));
        QVERIFY(choose(QStringLiteral("Delete Domain...")));
        QVERIFY(choose(QStringLiteral("Export Domain Report...")));
        QVERIFY(choose(QStringLiteral("Red")));
        // The label "Red" is handled, but without one of the recorded commands. A null action,
        // from a menu closed without a choice, is reported as not handled.
        QVERIFY(!window->Displayer_ContextualMenuAction(viewer, nullptr));
        QCOMPARE(window->calls, QStringList({"SendMessage(domainadded,object)", "WhatToUpdateDetails",
                                             "RemoveSelectedDomains", "ExportDomainReport"}));
        QCOMPARE(opened, QList<QUrl>({QUrl(QStringLiteral("http://www.alpha.example"))}));
        QVERIFY(window->Displayer_ContextualMenuAction(viewer, window->MenuItemNamed(QStringLiteral("EditCopy"))));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("http://www.alpha.example"));

        window->calls.clear();
        // Two keys are sent, delete with code 127 and backspace with 8, and the record below holds
        // one removal for both.
        window->Displayer_KeyDown(viewer, QString(QChar(127)));
        window->Displayer_KeyDown(viewer, QString(QChar(8)));
        QCOMPARE(window->calls, QStringList({"RemoveSelectedDomains"}));

        // An object given to the viewer directly, with no row in the library: the counter follows
        // the viewer's list.
        auto added = std::make_shared<cDisplayObject>();
        added->AddProperty(QStringLiteral("domainId"), 9);
        viewer->AddObject(added);
        QCOMPARE(counter(), QStringLiteral("4 domains"));
        viewer->RemoveObject(viewer->ListCount() - 1);
        QCOMPARE(counter(), QStringLiteral("3 domains"));
    }

    void viewer_zoomResizesTilesInIconModeOnly()
    {
        ProbeWindow *window = open();
        DomainViewer *viewer = window->Displayer();
        view(0, 130);
        window->ZoomView()->SetValue(82);
        // Both pairs fit a width of 1.5 times the slider's value and a height of the value plus
        // 50: 82 gives 123 by 132, and 80 gives 120 by 130.
        QCOMPARE(QSize(viewer->ObjectWidth, viewer->ObjectHeight), QSize(123, 132));
        window->ZoomView()->SetValue(80);
        QCOMPARE(QSize(viewer->ObjectWidth, viewer->ObjectHeight), QSize(120, 130));
        view(1, 24);
        // In the list the row height belongs to the view, so the slider must not change the 24.
        window->ZoomView()->SetValue(90);
        QCOMPARE(viewer->ObjectHeight, 24);
    }

    void viewer_modeChangeLaysOutBarsAndSliders()
    {
        ProbeWindow *window = open();
        DomainViewer *viewer = window->Displayer();
        viewer->setMode(0);
        QVERIFY(!window->ZoomView()->isHidden());
        viewer->setMode(1);
        QVERIFY(window->ZoomView()->isHidden() && window->sldWinZoomView()->isHidden());
        // The list starts with rows of 65 and names at 65 + 10 = 75, the same rule by which view()
        // sets the offset for other heights.
        QCOMPARE(viewer->ObjectHeight, 65);
        QCOMPARE(viewer->ColumnAlignment(0), 75);
        QCOMPARE(window->VScroll()->y(), viewer->y() + viewer->HeaderHeight());
    }

    // ---- Action bar, toolbar, library list and buttons ----

    void actionBar_filledWithItsButtonsAndActingByIdentifier()
    {
        ProbeWindow *window = open();
        ActionBar *bar = window->ActionBarTop();
        const QStringList identifiers{"Add", "Delete", "View Icons", "View Large List", "View List"};
        for (const QString &identifier : identifiers)
            QVERIFY2(bar->GetButtonByIdentifier(identifier), qPrintable(identifier));
        // The window starts in the large list, and its button has to show that.
        QVERIFY(bar->GetButtonByIdentifier(QStringLiteral("View Large List"))->VALUE());
        QCOMPARE(bar->GetButtonByIdentifier(QStringLiteral("View List"))->Align, 1);
        QCOMPARE(bar->GetButtonByIdentifier(QStringLiteral("Delete"))->Align, 0);
        window->calls.clear();
        // Every button goes through one handler that tells them apart by identifier, so the five
        // records must come in the order of the list.
        for (const QString &identifier : identifiers)
            window->ActionBarTop_ButtonAction(bar, bar->GetButtonByIdentifier(identifier));
        QCOMPARE(window->calls, QStringList({"SendMessage(domainadded,object)", "RemoveSelectedDomains", "SetViewToIcons",
                                             "SetViewToLargeList", "SetViewToList"}));
    }

    void toolbar_editInfoNeedsOneDomain()
    {
        ProbeWindow *window = open();
        TIMain *toolbar = window->TIMain1();
        window->TIMain1_Action(toolbar, toolbar->TBAddDomain);
        window->TIMain1_Action(toolbar, toolbar->TBUpdateInfo);
        QCOMPARE(window->calls, QStringList({"SendMessage(domainadded,object)", "WhatToUpdateDetails"}));
        // With nothing selected there is no domain to edit, and the window beeps. The call after
        // the two selections beeps again, which makes the two counted below.
        window->TIMain1_Action(toolbar, toolbar->TbEditInfo);
        window->Displayer()->SelectObject(shown(1), true, true);
        window->Displayer()->SelectObject(shown(2), true, true);
        window->TIMain1_Action(toolbar, toolbar->TbEditInfo);
        QCOMPARE(mPresenter->beeps, 2);
        // With no tips open, the tips timer does nothing.
        window->TMRCloseTips_Action(window->TMRCloseTips());
    }

    void library_menuAndClicksChooseTheGroupCommand()
    {
        ProbeWindow *window = open();
        cLibraryListbox *list = window->LSTLibrary();
        // The handler returns false for known and unknown texts alike, so the result cannot show
        // whether a command ran; the record of calls does.
        const auto menu = [&](const QString &text) {
            QAction item(text);
            QVERIFY(!window->LSTLibrary_ContextualMenuAction(list, &item));
        };
        for (const char *text : {"New Group", "New Smart Group", "Edit Smart Group", "Delete Group", "Nothing"})
            menu(QLatin1String(text));
        // Five texts and four calls, as "Nothing" matches no command. The flags are smart and
        // edit, so editing a smart group is CreateGroup(1,1).
        QCOMPARE(window->calls, QStringList({"CreateGroup(0,0)", "CreateGroup(1,0)", "CreateGroup(1,1)",
                                             "deleteSelectedSmartGroup"}));
        window->calls.clear();
        choose(QStringLiteral("Starred"));
        // A double click on a smart group opens it for editing. The same on row 1 with "Domains"
        // chosen adds no call, so one record is left.
        window->LSTLibrary_DoubleClick(list, row(QStringLiteral("Starred")));
        choose(QStringLiteral("Domains"));
        window->LSTLibrary_DoubleClick(list, 1);
        QCOMPARE(window->calls, QStringList({"CreateGroup(1,1)"}));
    }

    // Typed or clicked on the list itself: a plain group's name opens for renaming, the
    // whole-library entry's never, as the library does not store it.
    void library_onlyAGroupsNameOpensForRenaming_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Return on Domains") << "Domains" << false << false;
        QTest::newRow("double click on Domains") << "Domains" << true << false;
        QTest::newRow("Return on a plain group") << "Mine" << false << true;
        QTest::newRow("double click on a plain group") << "Mine" << true << true;
    }
    void library_onlyAGroupsNameOpensForRenaming()
    {
        QFETCH(QString, entry);
        QFETCH(bool, doubleClick);
        QFETCH(bool, opens);
        ProbeWindow *window = open();
        cLibraryListbox *list = window->LSTLibrary();
        choose(entry);
        // Return reaches the list only while it has the keyboard focus.
        list->setFocus();
        if (doubleClick)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                               list->visualRect(list->model()->index(row(entry), 0)).center());
        else
            QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(list->CellEditorOpen(), opens);
        // Checked in both outcomes: whatever was opened, the entry for the whole library keeps its
        // text.
        QCOMPARE(list->Cell(cLibraryListbox::kLibraryRow, 0), QStringLiteral("Domains"));
    }

    void previewButton_slidesThePaneAndIgnoresPressesMeanwhile()
    {
        ProbeWindow *window = open();
        cSitePreview *pane = window->CNVSmallPreview();
        QVERIFY(pane->isHidden());
        QCOMPARE(pane->height(), 0);
        QCOMPARE(pane->y(), window->LSTLibrary()->geometry().bottom() + 1);
        const int listBottom = pane->y();
        // The second press comes while the pane is still sliding and is ignored. Had it counted,
        // PreviewVisible would be false again.
        window->CBRemove1_Action(window->CBRemove1());
        window->CBRemove1_Action(window->CBRemove1());
        QVERIFY(window->PreviewVisible);
        QTRY_VERIFY(!window->PreviewSlider()->isActive());
        QCOMPARE(pane->height(), 201);
        QVERIFY(!pane->isHidden());
        // The pane grows upwards: its bottom edge stays where the list used to end, and the list
        // gives up the same height.
        QCOMPARE(pane->y() + pane->height(), listBottom);
        QCOMPARE(window->LSTLibrary()->height(), pane->y());

        window->CBRemove1_Action(window->CBRemove1());
        QTRY_VERIFY(!window->PreviewSlider()->isActive());
        QVERIFY(pane->isHidden());
        QCOMPARE(window->LSTLibrary()->height(), listBottom);
    }

    void detailsSlide_closesDownToTheBottom()
    {
        ProbeWindow *window = open();
        // The flag says where the slide is to end and the timer moves the pane there step by step,
        // so the flag is set before the start.
        window->DomainDetailsVisible = false;
        window->PreviewSlider1()->start();
        QTRY_VERIFY(!window->PreviewSlider1()->isActive());
        QCOMPARE(window->CCDomainDetails1()->height(), 0);
        QCOMPARE(window->Splitter1()->geometry().bottom() + 1, window->CCDomainDetails1()->y());
        QCOMPARE(window->Increaser, 2);
    }

    void documentLoaded_givesTheFocusBackOnce()
    {
        ProbeWindow *window = open();
        window->calls.clear();
        window->CCDomainDetails1_DocumentLoaded(window->CCDomainDetails1(), QImage());
        // The focus is given back after the handler has returned, so the call is waited for. The
        // wait that follows leaves time for a second call, which must not come.
        QTRY_COMPARE(window->calls, QStringList({"AssignFocus"}));
        QTest::qWait(30);
        QCOMPARE(window->calls.size(), 1);
    }

    void splitters_leaveTheirNeighboursAlone()
    {
        ProbeWindow *window = open();
        // A control a splitter avoids is not resized when the splitter is dragged. The viewer is
        // not avoided by the upright splitter, since its width has to change with it.
        QVERIFY(window->Splitter1()->IsAvoidControl(window->txtTotal()));
        QVERIFY(window->Splitter1()->IsAvoidControl(window->REFiller()));
        QVERIFY(window->HSplitter()->IsAvoidControl(window->VScroll()));
        QVERIFY(!window->HSplitter()->IsAvoidControl(window->Displayer()));
    }

    void splitter_nearTheBottomOfASmallestWindowGrowsIt()
    {
        ProbeWindow *window = open();
        // The size at which this test lets the window count as its smallest; it is checked first,
        // so that the growth below starts from a known size.
        window->SetContentSize(QSize(851, 400));
        QCOMPARE(window->ContentSize(), QSize(851, 400));
        Splitter *bar = window->Splitter1();
        // 49 pixels above the bottom of a content area 400 high. The window answers by growing one
        // pixel each way, from 851 x 400 to 852 x 401.
        bar->move(bar->x(), 400 - 49);
        window->Splitter1_Split(bar);
        QCOMPARE(window->ContentSize(), QSize(852, 401));
        QCOMPARE(window->REFiller()->y(), window->HScroll()->y());
        // Further up, nothing grows.
        bar->move(bar->x(), 300);
        window->Splitter1_Split(bar);
        QCOMPARE(window->ContentSize(), QSize(852, 401));
    }

    void libraryHeader_movesTheColumnBoundary()
    {
        ProbeWindow *window = open();
        const QRect list = window->LSTLibrary()->geometry();
        const QRect viewer = window->Displayer()->geometry();
        const QRect pane = window->CCDomainDetails1()->geometry();
        const int splitter = window->HSplitter()->x();
        window->cLibraryHeader1_Resized(window->cLibraryHeader1(), 20);
        QCOMPARE(window->LSTLibrary()->width(), list.width() + 20);
        QCOMPARE(window->HSplitter()->x(), splitter + 20);
        // Only the left edge moves, so the viewer and the details pane become 20 narrower while
        // their right edges stay where they were.
        QCOMPARE(window->Displayer()->geometry(), viewer.adjusted(20, 0, 0, 0));
        QCOMPARE(window->CCDomainDetails1()->geometry(), pane.adjusted(20, 0, 0, 0));
        // Drawing may be held back while the controls are moved; it must be on again afterwards or
        // the viewer would stay blank.
        QVERIFY(!window->Displayer()->NoUpdate);
    }

    void headerFiller_continuesTheLightHeader()
    {
        ProbeWindow *window = open();
        MainWindowCanvas *filler = window->cHeaderSpacer();
        // The spacer is hidden while no bar is needed, and has to be shown before it is drawn.
        filler->show();
        const QImage shot = RenderProbe::Render(*filler);
        // A dark line at the top and then a run from 0xDC to white at the bottom. The last row is
        // allowed 14, because the gradient may stop a little short of its final colour.
        QCOMPARE(QColor(RenderProbe::At(shot, 5, 0)), QColor(0x40, 0x40, 0x40));
        QVERIFY(!RenderProbe::Differs(RenderProbe::At(shot, 5, 1), qRgb(0xDC, 0xDC, 0xDC), 4));
        QVERIFY(!RenderProbe::Differs(RenderProbe::At(shot, 5, filler->height() - 1), qRgb(0xFF, 0xFF, 0xFF), 14));
    }

    // ---- The availability check ----

    void statusCheck_tellsWhichSitesDidNotAnswerAndRefusesASecond()
    {
        LoopbackHttpServer server;
        server.route(QStringLiteral("/up"), LoopbackHttpServer::Response{200, {}, "ok"});
        server.route(QStringLiteral("/down"), LoopbackHttpServer::Response{500, {}, "broken"});
        ProbeWindow *window = open();
        auto library = DBGlobals::MyDB;
        // The template's domains are replaced by two on the local server, so the check makes no
        // connection to the outside.
        library->SQLExecute(QStringLiteral("DELETE FROM domains"));
        library->SQLExecute(QStringLiteral("INSERT INTO domains (domainId, domainName) VALUES (11, ?), (12, ?)"),
                            {server.url(QStringLiteral("/up")), server.url(QStringLiteral("/down"))});
        library->CommitDB();
        // The spy is set up before the check, so its end cannot be missed however soon it comes.
        QSignalSpy complete(window->HTTPDomainTester1(), &HTTPDomainTester::CheckComplete);
        window->checkDomains();
        QCOMPARE(window->TMRAnimateDisplayer()->Count(), 2);
        // The first check is still running, so this one is turned down with a beep and adds no
        // marks.
        window->checkDomains();
        QCOMPARE(mPresenter->beeps, 1);
        QVERIFY(complete.wait(10000));
        // Holds the ids of the domains that failed. The site that answered 500 counts as one, so
        // an answer alone is not enough.
        QCOMPARE(window->domainsDown, QList<int>({12}));
        QCOMPARE(window->TMRAnimateDisplayer()->Count(), 0);
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.first().message, QStringLiteral("Some of your web sites did not respond"));
        QCOMPARE(mPresenter->messages.first().icon, Presenter::Icon::Caution);
    }

    // The domains cannot all be read (the disk fails after the first): no check starts, no domain
    // is marked or asked for, and the library has said why; the next check runs as usual.
    void statusCheck_whoseDomainsCannotBeRead_doesNotStart()
    {
        LoopbackHttpServer server;
        server.route(QStringLiteral("/up"), LoopbackHttpServer::Response{200, {}, "ok"});
        ProbeWindow *window = open();
        auto library = DBGlobals::MyDB;
        library->SQLExecute(QStringLiteral("DELETE FROM domains"));
        library->SQLExecute(QStringLiteral("INSERT INTO domains (domainId, domainName) VALUES (11, ?), (12, ?)"),
                            {server.url(QStringLiteral("/up")), server.url(QStringLiteral("/up"))});
        library->CommitDB();
        QSignalSpy complete(window->HTTPDomainTester1(), &HTTPDomainTester::CheckComplete);
        {
            // One row can be read and the second fails. A check that took the first row for the
            // whole list would pass over a domain without a word.
            FailingLibrary::UnreadableRows unreadable(*library, "domains", 1);
            window->checkDomains();
        }
        QCOMPARE(window->TMRAnimateDisplayer()->Count(), 0);
        QCOMPARE(mPresenter->messages.size(), 1);
        QVERIFY2(mPresenter->messages.first().message.startsWith(QLatin1String("The library could not be read")),
                 qPrintable(mPresenter->messages.first().message));
        QVERIFY(complete.isEmpty());
        // Neither of the two addresses was asked for, not even the one whose row had been read.
        QVERIFY(server.requests().isEmpty());

        // The failed start must not leave the window believing that a check is running, or this
        // one would be refused with a beep.
        window->checkDomains();
        QCOMPARE(window->TMRAnimateDisplayer()->Count(), 2);
        QVERIFY(complete.wait(10000));
        QCOMPARE(server.requests().size(), 2);
        QVERIFY(window->domainsDown.isEmpty());
    }

    void statusCheck_theTimerStartsOnlyWhenDue()
    {
        ProbeWindow *window = open();
        auto library = DBGlobals::MyDB;
        // With no domains a check completes without any connection, which leaves the question of
        // when it is due.
        library->SQLExecute(QStringLiteral("DELETE FROM domains"));
        library->CommitDB();
        const QDateTime now(QDate(2024, 5, 1), QTime(12, 0));
        Clock::SetTestTime(now);
        QSignalSpy complete(window->HTTPDomainTester1(), &HTTPDomainTester::CheckComplete);
        // No earlier check is recorded, so the first one is due at once, and its time is stored as
        // the start of the next interval.
        window->TMRCheckDomains_Action(window->TMRCheckDomains());
        QTRY_COMPARE(complete.size(), 1);
        QCOMPARE(Preferences::instance().Value(PreferenceKeys::kLastCheckDate), Clock::TotalSeconds(now));
        // An empty library has nothing that did not answer.
        QVERIFY(mPresenter->messages.isEmpty());
        // One day short of the 28 after which a check is due. The wait that follows gives a check
        // started by mistake the time to finish and be counted.
        Clock::SetTestTime(now.addDays(27));
        window->TMRCheckDomains_Action(window->TMRCheckDomains());
        QTest::qWait(50);
        QCOMPARE(complete.size(), 1);
        // Exactly 28 days later counts as due.
        Clock::SetTestTime(now.addDays(28));
        window->TMRCheckDomains_Action(window->TMRCheckDomains());
        QTRY_COMPARE(complete.size(), 2);
    }

    // ---- A domain looked up from end to end ----

    void endToEnd_registrationStatisticsAndFaviconArriveAndShow()
    {
        FakeWhois whois;
        whois.setAnswer("Domain Name: EXAMPLE.TEST\n"
                        "Registrar: Test Registrar, Inc.\n"
                        "Registry Expiry Date: 2031-04-05T00:00:00Z\n"
                        "Name Server: NS1.EXAMPLE.TEST\n");
        LoopbackHttpServer site;
        site.route(QStringLiteral("/"), LoopbackHttpServer::Response{
                                            200, {{"Content-Type", "text/html"}},
                                            "<html><head><title>Example Test</title></head><body>Hi</body></html>"});
        site.route(QStringLiteral("/favicon.ico"),
                   LoopbackHttpServer::Response{200, {{"Content-Type", "image/png"}},
                                                TestPictures::FileOf(Solid(16, 16, QColor(250, 120, 0)), "PNG")});
        ProbeWindow *window = open();
        // Sends the request for the domain's page to the local server, while the library and the
        // viewer keep the name example.test.
        window->SEOSock()->SiteAddress = [&](const QString &) { return site.baseUrl(); };
        auto library = DBGlobals::MyDB;
        library->SQLExecute(QStringLiteral("INSERT INTO domains (domainId, domainName) VALUES (20, 'http://example.test')"));
        library->CommitDB();
        // The domain was written straight into the library, and this reload gives it the tile that
        // the results must reach.
        choose(QStringLiteral("Domains"));
        view(1, 24);
        QVERIFY(shown(20));

        // As the update of a domain's details starts its work.
        TMRDomainAnimator *animator = window->TMRAnimateDisplayer();
        // This mark is for the WHOIS look-up; the request for statistics adds its own. The counter
        // names one domain all the same, and the mark goes once both answers are in.
        animator->AddDomainId(20);
        window->ShellWhoisDetails()->AddSiteToCheck(20);
        window->RequestStatistics(20, QStringLiteral("http://example.test"));
        QCOMPARE(counter(), QStringLiteral("4 domains - updating 1 domain"));

        QTRY_COMPARE_WITH_TIMEOUT(animator->Count(), 0, 20000);
        QCOMPARE(counter(), QStringLiteral("4 domains"));
        QCOMPARE(whois.runs().size(), 1);
        // The page is asked for first and the favicon after it, each once.
        QCOMPARE(site.requestedTargets(), QStringList({"/", "/favicon.ico"}));

        QCOMPARE(value(QStringLiteral("SELECT registrar, Expiring, pageTitle, ip FROM domains WHERE domainId=20")),
                 QStringLiteral("Test Registrar, Inc.|2031-04-05|Example Test|127.0.0.1"));
        QVERIFY(!value(QStringLiteral("SELECT favicon FROM domains WHERE domainId=20")).isEmpty());
        const cDisplayObjectRef example = shown(20);
        QCOMPARE(example->GetPropertyAsString(QStringLiteral("registrar")), QStringLiteral("Test Registrar, Inc."));
        // Converted to a date before it is compared, while the check after the reload below asks
        // for the exact text the library stores.
        QCOMPARE(example->GetProperty(QStringLiteral("Expiring")).toDate(), QDate(2031, 4, 5));
        QCOMPARE(example->GetPropertyAsString(QStringLiteral("pageTitle")), QStringLiteral("Example Test"));
        QCOMPARE(example->State, 0);
        // The small list draws favicons, so the orange shows that the downloaded icon reached the
        // tile without a reload.
        QVERIFY(shows(render(), QColor(250, 120, 0), 20));

        // Loaded again from the library, the domain shows the same.
        choose(QStringLiteral("Domains"));
        QCOMPARE(shown(20)->GetProperty(QStringLiteral("Expiring")), QVariant(QStringLiteral("2031-04-05")));
        QVERIFY(!shown(20)->GetProperty(QStringLiteral("favicon")).value<QImage>().isNull());
    }
};

// Supplies main() with an application object, which widgets need. The include after it brings in
// the meta-object code for the class, as Q_OBJECT is used in a source file and not in a header.
QTEST_MAIN(TestWNDMainHandlers)
#include "TestWNDMainHandlers.moc"
