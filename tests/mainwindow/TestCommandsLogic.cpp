// What the main window's commands decide without a window: the filled details page, what it reads
// of a domain, its picture files, the themes, the search filter's statements and the messages
// other windows post.

#include "mainwindow/CSVDomainImport.h"
#include "mainwindow/DetailsPageData.h"
#include "mainwindow/DetailsRefresh.h"
#include "mainwindow/DetailsScreenshots.h"
#include "mainwindow/DetailsTemplate.h"
#include "mainwindow/DomainMessages.h"
#include "mainwindow/DomainReport.h"
#include "mainwindow/DomainTile.h"
#include "mainwindow/SearchFilter.h"
#include "mainwindow/ThemeFolders.h"

#include "FailingLibrary.h"
#include "FakePresenter.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "app/MGlobals.h"
#include "database/DomainLibrary.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// Runs the main window's logic under Qt Test, with no window open, and compares what it returns
// with fixed values. Most tests come in pairs: a function named with _data fills a table of cases,
// and its partner runs once for each row. Tests that need stored data put rows into a fresh
// library through addDomain() or plain SQL, call the function concerned and compare the result,
// while the fake presenter gathers the messages so that a test can count them. The metatype
// declarations let a table column hold these types; without them addColumn() and QFETCH do not
// compile for them.
Q_DECLARE_METATYPE(DetailsTemplate::Values)
Q_DECLARE_METATYPE(DetailsTemplate::Number)
Q_DECLARE_METATYPE(ThemeFolders::Failure)
Q_DECLARE_METATYPE(DomainMessages::Kind)
Q_DECLARE_METATYPE(DomainMessages::Addition)
Q_DECLARE_METATYPE(DetailsRefresh::Choices)

namespace {

// A function that returns a value cannot use QVERIFY, which leaves its function with a bare
// return. A fixture that cannot be opened therefore ends the whole run through qFatal rather than
// failing one test. The file is opened without text mode, so its line endings reach the comparison
// as they are on disk.
QString ReadText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

// SITEMARQ_TEST_DATA has to be a string literal given by the build, since it is joined here with
// the literal behind it at compile time.
QString Fixture(const QString &name)
{
    return ReadText(QStringLiteral(SITEMARQ_TEST_DATA "/") + name);
}

// A domain whose every text is something a registry or a web site could have sent.
DetailsTemplate::Values HostileDomain()
{
    // The golden page is the template filled with exactly these values, so a change to one of them
    // changes that file too, unless the template does not show it.
    DetailsTemplate::Values values;
    values.domainUrl = QStringLiteral("http://example.test");
    values.screenshotUrl = QStringLiteral("file:///cache/domainlibrarypicAbC123.png");
    values.pageTitle = QStringLiteral("<script>alert('title')</script>");
    // The placeholder in this text also checks that filling does not look into a value it has just
    // put in.
    values.pageDescription = QStringLiteral("\"Quoted\" & <b>bold</b> {%-DOMAIN-%}");
    values.registrar = QStringLiteral("Registrar <Inc>");
    values.expiring = QDate(2031, 3, 5);
    values.created = QDate(1999, 12, 31);
    values.currentPageRank = 5;
    values.currentAlexaRank = 1234567;
    values.totalLinks = 98765;
    values.totalTags = 3;
    values.diggStories = QStringLiteral("42");
    values.trafficHost = QStringLiteral("traffic.test:8080");
    // One link for each way an address can go: a scheme that is no web address, a web address
    // whose & and quotes need escaping, and a plain one that comes through unchanged.
    values.backLinks = {{QStringLiteral("javascript:alert(1)"), QStringLiteral("<img src=x onerror=alert(1)>")},
                        {QStringLiteral("https://links.test/a?b=1&c='2'"), QStringLiteral("links.test")},
                        {QStringLiteral("http://plain.test/"), QStringLiteral("plain.test")}};
    values.tags = {{QStringLiteral("<b>seo</b>"), 12}, {QStringLiteral("web"), 7}};
    values.blogUrl = QStringLiteral("javascript:alert(2)");
    values.rssUrl = QStringLiteral("javascript:alert(3)");
    values.blogLastUpdate = QDate(2030, 1, 2);
    values.blogRank = 1500;
    values.feedHits = 2000000;
    return values;
}

QString Filled(const QString &templateText, const DetailsTemplate::Values &values)
{
    return DetailsTemplate::Fill(templateText, values);
}

// A refresh's steps in words, so that a failed comparison reads.
QString Steps(const QList<DetailsRefresh::Work> &steps)
{
    // Joined with single blanks, the words keep the order of the steps, so "cancel whois fetch"
    // fails against "whois cancel fetch". An empty plan gives an empty text. The switch has no
    // default, which lets a compiler warn when a step is added to Work; until it has a case here,
    // such a step would leave no word.
    QStringList words;
    for (const DetailsRefresh::Work step : steps) {
        switch (step) {
        case DetailsRefresh::Work::Cancel:
            words << QStringLiteral("cancel");
            break;
        case DetailsRefresh::Work::Whois:
            words << QStringLiteral("whois");
            break;
        case DetailsRefresh::Work::FetchDue:
            words << QStringLiteral("fetch");
            break;
        case DetailsRefresh::Work::Thumbnail:
            words << QStringLiteral("thumbnail");
            break;
        }
    }
    return words.join(QLatin1Char(' '));
}

// A small JPEG file's base64 text, as the library stores a thumbnail.
QByteArray StoredJpeg(QSize size)
{
    // JPEG holds no transparency, so the picture starts without an alpha channel. The format is
    // named in save() because a buffer has no file name to take it from. JPEG also changes colours
    // slightly, which is why tests with such a picture look at sizes and opacity and not at this
    // exact colour.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(0x33, 0x88, 0xcc));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    return data.toBase64();
}

void MakeFolder(const QString &path)
{
    // A failing QVERIFY leaves only this helper: the failure is recorded, but the test that called
    // it goes on without the folder.
    QVERIFY(QDir().mkpath(path));
}

using TestFiles::WriteFile;

} // namespace

// Qt Test finds the tests by their names among the private slots and pairs a test with its table
// by the _data suffix. Renaming one of a pair without the other leaves the test without its rows,
// and its QFETCH then has nothing to read.
class TestCommandsLogic : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHome> mHome;
    // Its message list starts empty for each test, so a count of 1 after a failing call means that
    // this call reported exactly once. A test whose preparation may itself report clears the list
    // first.
    std::unique_ptr<FakePresenter> mPresenter;
    // Stays null until a test first asks for library(), so tests of pure functions create no
    // database.
    std::unique_ptr<DomainLibrary> mLibrary;

    // Creates the database on the first call and hands out the same one until cleanup(). It is
    // placed in the test's own data folder, so mHome must exist already: call it from a test, not
    // from initTestCase() or a _data function. The reference must not be kept beyond the test.
    DomainLibrary &library()
    {
        if (!mLibrary) {
            mLibrary = std::make_unique<DomainLibrary>();
            mLibrary->NewDB(QStringLiteral("Sitemarq Database"), FolderItem(mHome->dataHome()));
        }
        return *mLibrary;
    }

    // Adds one domain, commits it and returns its row id, by which the tests then read it. Only
    // the name is bound. The extra columns and values are pasted into the statement, so they must
    // be SQL as it stands, with their own quotes and in the same number.
    qint64 addDomain(const QString &name, const QString &extraColumns = {}, const QString &extraValues = {})
    {
        // With LastUpdated and '2030-01-01' this gives INSERT INTO domains
        // (domainName,LastUpdated) VALUES (?,'2030-01-01'); with neither, the leading commas go as
        // well. Both texts go into one arg() call, which fills the places in a single pass, so a
        // percent sign with a digit in the values is not taken for a place.
        const QString sql = QStringLiteral("INSERT INTO domains (domainName%1) VALUES (?%2)")
                                .arg(extraColumns.isEmpty() ? QString() : QStringLiteral(",") + extraColumns,
                                     extraValues.isEmpty() ? QString() : QStringLiteral(",") + extraValues);
        library().SQLExecute(sql, {name});
        library().CommitDB();
        return library().LastRowID();
    }

    // Runs a statement of the search filter and returns the domain names it finds, sorted, so that
    // a comparison does not depend on the order of the rows.
    QStringList namesOf(const QString &statement, const QVariantList &values = {})
    {
        QString sql = statement;
        // Only the first star is replaced, the outermost select's; a smart group's inner SELECT *
        // has to stay, as the outer query reads its columns. The qualified name works for each
        // kind of entry because the wrapped smart group is itself called domains.
        sql.replace(sql.indexOf(QLatin1Char('*')), 1, QStringLiteral("domains.domainName"));
        QStringList names;
        const RecordSetRef rows = library().SQLSelectReadOnly(sql, values);
        // The statement comes back as the only entry, so a query that fails shows its SQL in the
        // comparison and cannot pass for one that finds nothing.
        if (!rows)
            return {QStringLiteral("failed: ") + sql};
        for (; !rows->AtEnd(); rows->MoveNext())
            names << rows->IdxField(1);
        names.sort();
        return names;
    }
    QStringList namesOf(const SearchFilter::Narrowed &narrowed) { return namesOf(narrowed.statement, narrowed.values); }

private slots:
    // Called once before the first test, when there is neither a home nor a library yet. What it
    // sets is shared by all tests, whereas init() and cleanup() run around each test and each row
    // of a table.
    void initTestCase() { MGlobals::SetColumnHeaders(); }

    void init()
    {
        mHome = std::make_unique<TestHome>();
        mPresenter = std::make_unique<FakePresenter>();
    }

    void cleanup()
    {
        // The library goes first, while the folder holding its file and the presenter that takes
        // its messages are still there. The home goes last, because the database lies inside it.
        // Qt Test calls this after a failed test too, so the next one starts afresh.
        mLibrary.reset();
        mPresenter.reset();
        mHome.reset();
    }

    // ---- Refreshing domain details ----

    void refresh_participants_selectedOrAllWhenNoneIs_data()
    {
        // The index list holds positions in the viewer, counted from 0: {false, true, false, true}
        // gives {1, 3}. When no entry is true the answer is all positions, so an empty result can
        // only come from an empty viewer.
        QTest::addColumn<QList<bool>>("selected");
        QTest::addColumn<QList<int>>("indexes");
        QTest::newRow("empty viewer") << QList<bool>() << QList<int>();
        QTest::newRow("nothing selected: every shown domain once") << QList<bool>{false, false, false}
                                                                   << QList<int>{0, 1, 2};
        QTest::newRow("the selected ones in viewer order") << QList<bool>{false, true, false, true}
                                                           << QList<int>{1, 3};
        QTest::newRow("one selected") << QList<bool>{true} << QList<int>{0};
    }
    void refresh_participants_selectedOrAllWhenNoneIs()
    {
        QFETCH(QList<bool>, selected);
        QFETCH(QList<int>, indexes);
        QCOMPARE(DetailsRefresh::Participants(selected), indexes);
    }

    void refresh_stepsForOneDomain_data()
    {
        // Now and the state of the Option key are columns of the table, so no row depends on the
        // clock or the keyboard. The last column says whether the key may be asked about at all.
        QTest::addColumn<DetailsRefresh::Choices>("choices");
        QTest::addColumn<QString>("lastUpdated");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("option");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("optionAsked");
        // The three switches stand in the order details, WHOIS, thumbnail. They are set by
        // position, so a reordering of the struct's members would quietly change what these rows
        // test.
        const DetailsRefresh::Choices all{true, true, true};
        const DetailsRefresh::Choices detailsOnly{true, false, false};
        const DetailsRefresh::Choices none{false, false, false};
        const DetailsRefresh::Choices whoisOnly{false, true, false};
        // Measured from midnight on 2030-01-01 this is 86,401 seconds, which is not yet due; the
        // next constant, at 86,402 seconds, is. Both are local times because the stored text is
        // read as local time as well.
        const QDateTime dayAndASecond(QDate(2030, 1, 2), QTime(0, 0, 1), Qt::LocalTime);
        const QDateTime dayAndTwoSeconds(QDate(2030, 1, 2), QTime(0, 0, 2), Qt::LocalTime);
        // A domain that is due is fetched anyway, so the key makes no difference and is not asked
        // for. The fetch also takes the place of the thumbnail step: although all three switches
        // are on, "thumbnail" is not among the steps.
        QTest::newRow("never updated: everything, Option not asked")
            << all << "" << dayAndASecond << false << "cancel whois fetch" << false;
        QTest::newRow("never updated, Option held: the same")
            << all << "" << dayAndASecond << true << "cancel whois fetch" << false;
        QTest::newRow("exactly a day and a second: not due, the thumbnail only")
            << all << "2030-01-01" << dayAndASecond << false << "cancel whois thumbnail" << true;
        // Same age as in the row above, but the key turns a domain that is not due into a fetch.
        // This is the one case in which the answer to the question changes the plan.
        QTest::newRow("exactly a day and a second, Option held: due")
            << all << "2030-01-01" << dayAndASecond << true << "cancel whois fetch" << true;
        QTest::newRow("a second more: due") << all << "2030-01-01" << dayAndTwoSeconds << false << "cancel whois fetch"
                                            << false;
        // Noon to noon and one second is again 86,401 seconds. If only the dates were compared, or
        // the time in the stored text were dropped, the age would be counted from midnight and the
        // domain would be due.
        QTest::newRow("the time of day counts") << all << "2030-01-01 12:00:00"
                                                << QDateTime(QDate(2030, 1, 2), QTime(12, 0, 1), Qt::LocalTime)
                                                << false << "cancel whois thumbnail" << true;
        QTest::newRow("a text that is no date: never updated")
            << all << "soon" << dayAndASecond << false << "cancel whois fetch" << false;
        // The age is negative here, and that counts as not due rather than as a date that cannot
        // be used.
        QTest::newRow("updated later than now: not due")
            << all << "2031-06-01" << dayAndASecond << false << "cancel whois thumbnail" << true;
        // The cancelling comes first in each plan and depends on no switch, so even a refresh with
        // nothing else to do stops what is already running.
        QTest::newRow("not due, details only: only the cancelling")
            << detailsOnly << "2030-01-01" << dayAndASecond << false << "cancel" << true;
        QTest::newRow("all off and not due: only the cancelling")
            << none << "2030-01-01" << dayAndASecond << false << "cancel" << true;
        // WHOIS follows its own switch and not the age of the details, which is why it appears in
        // a plan that fetches nothing.
        QTest::newRow("WHOIS whatever the age") << whoisOnly << "2030-01-01" << dayAndASecond << false
                                                << "cancel whois" << true;
    }
    void refresh_stepsForOneDomain()
    {
        QFETCH(DetailsRefresh::Choices, choices);
        QFETCH(QString, lastUpdated);
        QFETCH(QDateTime, now);
        QFETCH(bool, option);
        QFETCH(QString, steps);
        QFETCH(bool, optionAsked);
        // Counting the calls shows that the question is put lazily and at most once: 0 when the
        // domain is already due, 1 otherwise. Passing the key's state as a plain value could not
        // show this.
        int asked = 0;
        const bool due = DetailsRefresh::IsDue(DetailsRefresh::ReadLastUpdated(lastUpdated), now);
        const QString planned = Steps(DetailsRefresh::Plan(choices, due, [&] {
            ++asked;
            return option;
        }));
        QCOMPARE(planned, steps);
        QCOMPARE(asked, optionAsked ? 1 : 0);
    }

    void refresh_lastUpdatedFromTheLibrary_data()
    {
        QTest::addColumn<QString>("stored"); // "<null>" for NULL
        QTest::addColumn<QDateTime>("read");
        // NULL and an empty text both mean that there is no date. An invalid QDateTime stands for
        // that in the table, since the column has no room for an absent value.
        QTest::newRow("NULL") << "<null>" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
        // A date without a time is read as midnight local time, the start of the age that IsDue()
        // measures.
        QTest::newRow("SQL date") << "2030-01-01" << QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::LocalTime);
        QTest::newRow("SQL date and time") << "2030-01-01 08:30:05"
                                           << QDateTime(QDate(2030, 1, 1), QTime(8, 30, 5), Qt::LocalTime);
    }
    void refresh_lastUpdatedFromTheLibrary()
    {
        QFETCH(QString, stored);
        QFETCH(QDateTime, read);
        // The marker row leaves the column out of the insert. The others paste the text in quotes,
        // so the empty one is stored as an empty text and stays a different case from NULL.
        const qint64 id = stored == QLatin1String("<null>")
                              ? addDomain(QStringLiteral("a.example"))
                              : addDomain(QStringLiteral("a.example"), QStringLiteral("LastUpdated"),
                                          QStringLiteral("'%1'").arg(stored));
        const DetailsRefresh::LastUpdate last = DetailsRefresh::QueryLastUpdated(library(), id);
        QVERIFY(!last.failed);
        // value_or() turns an absent date into an invalid QDateTime, which equals the table's
        // entry. The check of failed above is needed too: a query that failed would also give no
        // date and would pass here for the first two rows.
        QCOMPARE(last.when.value_or(QDateTime()), read);
        // A missing row gives no date either.
        QVERIFY(!DetailsRefresh::QueryLastUpdated(library(), id + 1).when);
    }

    void refresh_lastUpdatedQueryFails_countsAsNoDateAndIsReported()
    {
        const qint64 id = addDomain(QStringLiteral("a.example"), QStringLiteral("LastUpdated"),
                                    QStringLiteral("'2030-01-01'"));
        // The row is stored before its column is dropped, so the domain does exist and only the
        // query for its date can fail.
        library().SQLExecute(QStringLiteral("ALTER TABLE domains DROP COLUMN LastUpdated"));
        library().CommitDB();
        // Preparing the table is not what is tested, so its messages, should there be any, are
        // dropped; the count of 1 below then belongs to the query alone.
        mPresenter->messages.clear();
        const DetailsRefresh::LastUpdate last = DetailsRefresh::QueryLastUpdated(library(), id);
        QVERIFY(last.failed);
        QVERIFY(!last.when);
        // The time given equals the date that was stored, so a successful read would give an age
        // of 0 and not be due. Being due here comes only from the missing date: after a failed
        // read the domain is fetched rather than skipped.
        QVERIFY(DetailsRefresh::IsDue(last.when, QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::LocalTime)));
        QCOMPARE(mPresenter->messages.size(), 1);
    }

    // ---- The domain report ----

    void report_suggestedName_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("suggested");
        QTest::newRow("http in front") << "http://alpha.example" << "alpha.example Report.pdf";
        QTest::newRow("scheme in capitals") << "HTTP://alpha.example" << "alpha.example Report.pdf";
        QTest::newRow("no scheme") << "alpha.example" << "alpha.example Report.pdf";
        QTest::newRow("another scheme stays, its slashes do not")
            << "https://alpha.example" << "https:--alpha.example Report.pdf";
        QTest::newRow("only the first http:// goes") << "http://a.example/http://b.example"
                                                     << "a.example-http:--b.example Report.pdf";
        QTest::newRow("a path") << "http://alpha.example/shop/" << "alpha.example-shop- Report.pdf";
    }
    void report_suggestedName()
    {
        QFETCH(QString, stored);
        QFETCH(QString, suggested);
        QCOMPARE(DomainReport::SuggestedName(stored), suggested);
    }

    // ---- Filling the template ----

    void fill_fixtureDomain_equalsTheGoldenPage()
    {
        // The whole page is compared character by character, line endings included. A deliberate
        // change to the template or to the filling needs the golden file changed with it; the
        // tests below name the single rules when this one only says that something differs.
        const QString page = Filled(Fixture(QStringLiteral("details-template.html")), HostileDomain());
        QCOMPARE(page, Fixture(QStringLiteral("details-golden.html")));
    }

    void fill_hostileValues_stayTextAndLinksGoOnlyToTheWeb()
    {
        const QString page = Filled(Fixture(QStringLiteral("details-template.html")), HostileDomain());
        // These three checks search the whole page, so they hold only as long as the template
        // itself has no script element and no plain <b>.
        QVERIFY(!page.contains(QLatin1String("<script")));
        QVERIFY(!page.contains(QLatin1String("<img src=x")));
        QVERIFY(!page.contains(QLatin1String("<b>")));
        // Every address of the page is a web address, the screenshot's file, or nowhere.
        static const QRegularExpression attribute(QStringLiteral("(?:href|src)=['\"]([^'\"]*)['\"]"));
        // The pattern takes what stands between the quotes behind href= or src= and stops at the
        // first quote of either kind. A quote that belongs to a value must therefore have been
        // escaped: left as it was, it would end the address early, here and in a browser alike.
        for (auto it = attribute.globalMatch(page); it.hasNext();) {
            const QString address = it.next().captured(1);
            if (address.startsWith(QLatin1String("{%-")))
                continue; // a placeholder filled only at its first place
            // "#" is what an address becomes when it is no web address. The file scheme is
            // accepted for the screenshot, which is a picture file on the disk; SafeHref() itself
            // turns file addresses into "#".
            QVERIFY2(address == QLatin1String("#") || address.startsWith(QLatin1String("http://"))
                         || address.startsWith(QLatin1String("https://")) || address.startsWith(QLatin1String("file:///")),
                     qPrintable(address));
        }
        // The checks above would pass if the texts were simply dropped. This one and the next two
        // show that they are still there to read, with <, > and the quote escaped, and that the
        // link with the script address keeps its text while its target becomes "#".
        QVERIFY(page.contains(QLatin1String("&lt;script&gt;alert(&#39;title&#39;)&lt;/script&gt;")));
        QVERIFY(page.contains(QLatin1String("<a href='#'>&lt;img src=x onerror=alert(1)&gt;</a>")));
        QVERIFY(page.contains(QLatin1String("<a href='https://links.test/a?b=1&amp;c=&#39;2&#39;'>links.test</a>")));
    }

    void fill_firstPlaceholderOnly_butEveryAddressOfTheDomain()
    {
        const DetailsTemplate::Values values = HostileDomain();
        // Each placeholder stands here twice. Page rank and server status are filled at the first
        // place only, and the second stays as it was written, while the domain and the feed
        // address are filled at both. The server status was not set, so its first place becomes
        // empty, which gives the two bars in a row. The feed address stands in plain text here,
        // where it is shown as it is and not as a link.
        const QString page = Filled(QStringLiteral("{%-PAGERANK-%}|{%-PAGERANK-%}|{%-DOMAIN-%}|{%-DOMAIN-%}|"
                                                   "{%-SERVERSTATUS-%}|{%-SERVERSTATUS-%}|{%-BLOG-RSS-%}|{%-BLOG-RSS-%}"),
                                    values);
        QCOMPARE(page, QStringLiteral("5|{%-PAGERANK-%}|http://example.test|http://example.test||{%-SERVERSTATUS-%}|"
                                      "javascript:alert(3)|javascript:alert(3)"));
    }

    void fill_aValueHoldingAPlaceholder_staysThatText()
    {
        // The title holds two placeholders that also follow it in the template. Filling one name
        // after the other over the growing text would put the address into the title and spend the
        // single filling of the page rank there, leaving the template's own place unfilled. The
        // expected text requires that inserted values are not searched again. The 0 is the page
        // rank of a domain that has none set.
        DetailsTemplate::Values values;
        values.domainUrl = QStringLiteral("http://example.test");
        values.pageTitle = QStringLiteral("{%-DOMAIN-%}{%-PAGERANK-%}");
        QCOMPARE(Filled(QStringLiteral("{%-TITLE-%} {%-DOMAIN-%} {%-PAGERANK-%}"), values),
                 QStringLiteral("{%-DOMAIN-%}{%-PAGERANK-%} http://example.test 0"));
    }

    void fill_emptyAndOddValues_data()
    {
        QTest::addColumn<QString>("templateText");
        QTest::addColumn<DetailsTemplate::Values>("values");
        QTest::addColumn<QString>("expected");
        // The values are taken by copy, so the shared v may be changed between rows without
        // touching those already added. A row that gives no address gets a common one, so its
        // expected text depends only on the field it is about.
        const auto row = [](const char *name, const char *templateText, DetailsTemplate::Values values,
                            const char *expected) {
            values.domainUrl = values.domainUrl.isEmpty() ? QStringLiteral("http://example.test") : values.domainUrl;
            QTest::newRow(name) << QString::fromUtf8(templateText) << values << QString::fromUtf8(expected);
        };
        DetailsTemplate::Values v;
        row("no dates", "{%-EXPIRING-%} {%-CREATED-%} {%-BLOGUPDATED-%}", v, "Unknown Unknown Unknown");
        // The two empty texts differ: a missing description is replaced by a sentence, a missing
        // title stays empty.
        row("no description, no title", "[{%-DESCRIPTION-%}][{%-TITLE-%}]", v, "[No Description Available][]");
        row("no registrar", "{%-REGISTRAR-%}/{%-OWNER-%}", v, "Unknown/Unknown");
        // The same placeholder is filled by where it stands: in running text a missing feed reads
        // "Unknown", inside an href it becomes "#", since "Unknown" would be taken for a relative
        // address.
        row("no feed", "{%-BLOG-RSS-%} <a href=\"{%-BLOG-RSS-%}\">", v, "Unknown <a href=\"#\">");
        // The scheme is put in front of a blog address that has none, and with no address at all
        // only the scheme is left.
        row("no blog", "{%-BLOGURL-%}", v, "http://");
        row("no traffic host", "<a href='{%-ALEXAURL-%}'>", v, "<a href='#'>");
        // The story count is a text and not a number. Unset it stays empty, so nothing stands
        // between the last blank and the bar, while the three real numbers read 0.
        row("zeros", "{%-TOTALLINKS-%} {%-ALEXARANK-%} {%-FEED-HITS-%} {%-DIGG-COUNT-%}|", v, "0 0 0 |");
        v.currentPageRank = -1;
        row("page rank below zero", "{%-PAGERANK-%}", v, "0");
        v = {};
        v.atomUrl = QStringLiteral("https://example.test/atom");
        row("atom when no rss", "{%-BLOG-RSS-%}", v, "https://example.test/atom");
        // v still has its atom address, so this row decides between two feeds; the row before
        // shows the atom address used when it is the only one.
        v.rssUrl = QStringLiteral("https://example.test/rss");
        row("rss first", "{%-BLOG-RSS-%}", v, "https://example.test/rss");
        v = {};
        v.blogUrl = QStringLiteral("blog.example.test");
        row("blog without scheme", "{%-BLOGURL-%}", v, "http://blog.example.test");
        v.blogUrl = QStringLiteral("HTTP://Blog.example.test");
        row("blog scheme in capitals", "{%-BLOGURL-%}", v, "HTTP://Blog.example.test");
        v = {};
        v.totalLinks = 1234567890;
        v.currentAlexaRank = 999;
        row("grouped numbers", "{%-TOTALLINKS-%} {%-ALEXARANK-%}", v, "1,234,567,890 999");
        v = {};
        v.domainUrl = QStringLiteral("http://www.shop.example.test/a b");
        v.trafficHost = QStringLiteral("traffic.test");
        row("traffic link", "<a href='{%-ALEXAURL-%}'>",  v,
            "<a href='http://traffic.test/data/details/traffic_details?url=shop.example.test'>");
        v = {};
        // Names of placeholders are matched without regard to letter case. What is not a known
        // name, or lacks its closing part, stays in the page as text.
        row("lower-case placeholder", "{%-pagerank-%} {%-Blog-Links-%}", v, "0 0");
        row("unknown placeholder stays", "{%-NOSUCH-%} {%-PAGERANK", v, "{%-NOSUCH-%} {%-PAGERANK");
    }
    void fill_emptyAndOddValues()
    {
        QFETCH(QString, templateText);
        QFETCH(DetailsTemplate::Values, values);
        QFETCH(QString, expected);
        QCOMPARE(Filled(templateText, values), expected);
    }

    void fill_linksAndTags_inOrderThenNA()
    {
        DetailsTemplate::Values values;
        values.domainUrl = QStringLiteral("http://example.test");
        // Three links for ten places and fifteen tags, more than ten, so that both a shortage and
        // a surplus are met. The tags count down from 100, so the number beside a tag tells which
        // one was used: t0 has 100 and t14 has 86.
        for (int i = 0; i < 3; ++i)
            values.backLinks.append({QStringLiteral("http://l%1.test/").arg(i), QStringLiteral("l%1").arg(i)});
        for (int i = 0; i < 15; ++i)
            values.tags.append({QStringLiteral("t%1").arg(i), 100 - i});
        // The name has 20 + 6 + 19 = 45 characters. It is shown as its first 20, three dots and
        // its last 20, which are the E of MIDDLE and the 19 letters z, so 43 characters in all.
        values.tags[1].name = QString(20, QLatin1Char('a')) + QStringLiteral("MIDDLE") + QString(19, QLatin1Char('z'));

        QString templateText;
        // Places 0 to 2 take the links in list order, and places 3 to 9 read N/A.
        for (int k = 0; k < 10; ++k)
            templateText += QStringLiteral("[{%-TOPLINK%1-%}]").arg(k);
        QString expected;
        for (int k = 0; k < 3; ++k)
            expected += QStringLiteral("[<a href='http://l%1.test/'>l%1</a>]").arg(k);
        for (int k = 3; k < 10; ++k)
            expected += QStringLiteral("[N/A]");
        QCOMPARE(Filled(templateText, values), expected);

        const auto tag = [](const QString &name, int count) {
            return name + QStringLiteral("<div style='float:right;padding-right:5px'>(%1)</div>").arg(count);
        };
        // Place 14 is filled because there is a fifteenth tag. Place 15 has none, and as it lies
        // beyond the ten places that are filled in any case it stays as text instead of turning
        // into N/A.
        QCOMPARE(Filled(QStringLiteral("{%-TOPTAG0-%}|{%-TOPTAG1-%}|{%-TOPTAG14-%}|{%-TOPTAG15-%}"), values),
                 tag(QStringLiteral("t0"), 100) + QLatin1Char('|')
                     + tag(QString(20, QLatin1Char('a')) + QStringLiteral("...") + QStringLiteral("E")
                               + QString(19, QLatin1Char('z')),
                           99)
                     + QLatin1Char('|') + tag(QStringLiteral("t14"), 86) + QStringLiteral("|{%-TOPTAG15-%}"));

        values.tags.clear();
        // With no tags only places 0 to 9 become N/A; place 10, which exists only when there is a
        // tag for it, is left alone.
        QCOMPARE(Filled(QStringLiteral("{%-TOPTAG0-%}|{%-TOPTAG9-%}|{%-TOPTAG10-%}"), values),
                 QStringLiteral("N/A|N/A|{%-TOPTAG10-%}"));
    }

    void safeHref_onlyWebAddresses_data()
    {
        // An address passes only with the scheme http or https and a host; anything else becomes
        // "#". What passes is written in the normal form of a URL, so scheme and host turn to
        // small letters, and it is escaped for use inside an attribute: the quote in the last row
        // becomes &#39; and cannot end the attribute.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        QTest::newRow("http") << "http://example.test/a" << "http://example.test/a";
        QTest::newRow("https in capitals") << "HTTPS://Example.test/" << "https://example.test/";
        QTest::newRow("javascript") << "javascript:alert(1)" << "#";
        QTest::newRow("JavaScript with blanks") << "  JavaScript:alert(1)" << "#";
        QTest::newRow("data") << "data:text/html,<script>" << "#";
        QTest::newRow("file") << "file:///etc/passwd" << "#";
        QTest::newRow("no host") << "http:///x" << "#";
        QTest::newRow("relative") << "Unknown" << "#";
        QTest::newRow("quote inside") << "http://example.test/'onmouseover='x" << "http://example.test/&#39;onmouseover=&#39;x";
    }
    void safeHref_onlyWebAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        QCOMPARE(DetailsTemplate::SafeHref(address), expected);
    }

    void groupedNumber_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << qint64(0) << "0";
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("1000") << qint64(1000) << "1,000";
        QTest::newRow("123456789012") << qint64(123456789012) << "123,456,789,012";
        QTest::newRow("-1234") << qint64(-1234) << "-1,234";
        // The size of this number is 9,223,372,036,854,775,808, one more than a qint64 can hold,
        // so it cannot be grouped by first changing its sign. The row fails for code that negates
        // before it writes the digits.
        QTest::newRow("lowest") << std::numeric_limits<qint64>::min() << "-9,223,372,036,854,775,808";
    }
    void groupedNumber()
    {
        QFETCH(qint64, value);
        QFETCH(QString, expected);
        QCOMPARE(DetailsTemplate::GroupedNumber(value), expected);
    }

    // ---- What the page reads of a domain ----

    void readDomain_readsTheRowAsThePageShowsIt()
    {
        // Most columns are given as text, some of it not fit for its column, as a library may
        // hold. Names and values pair up by position, twelve of each after the domain name.
        // Expected are '1234.9' cut to 1234, the empty text and 'x' counted as 0, and 'not a date'
        // read as an invalid date and not as a failure of the whole read.
        const qint64 id = addDomain(
            QStringLiteral("example.test"),
            QStringLiteral("LastUpdated,totalLinks,totalTags,currentPageRank,currentAlexaRank,Expiring,Created,pageTitle,"
                           "pageDescription,rssUrl,registrar,fb_hits"),
            QStringLiteral("'2030-01-01','1234.9','',-1,'x','2031-03-05','not a date','Title','Description',"
                           "'https://example.test/rss','Registrar','99999999999'"));
        DetailsPageData::Domain domain;
        QCOMPARE(DetailsPageData::ReadDomain(library(), id, domain), DetailsPageData::Result::Found);
        QCOMPARE(domain.domainUrl, QStringLiteral("http://example.test"));
        QVERIFY(!domain.neverUpdated);
        QCOMPARE(domain.values.totalLinks, qint64(1234));
        QCOMPARE(domain.values.totalTags, qint64(0));
        // The number is kept as it was stored, below zero or not; turning it into 0 is left to the
        // filling of the template.
        QCOMPARE(domain.values.currentPageRank, qint64(-1));
        QCOMPARE(domain.values.currentAlexaRank, qint64(0));
        QCOMPARE(domain.values.expiring, QDate(2031, 3, 5));
        QVERIFY(!domain.values.created.isValid());
        QCOMPARE(domain.values.pageTitle, QStringLiteral("Title"));
        QCOMPARE(domain.values.rssUrl, QStringLiteral("https://example.test/rss"));
        QCOMPARE(domain.values.registrar, QStringLiteral("Registrar"));
        // Beyond a 32-bit integer, as the page counts: unknown.
        QCOMPARE(domain.values.feedHits, DetailsTemplate::Number());
    }

    // A page's title and description are stored as the page wrote them and shown as it reads:
    // the details page is HTML, so what a reference stood for is written escaped there.
    void readDomain_pageTextsShowTheirCharacterReferencesDecoded()
    {
        const qint64 id = addDomain(
            QStringLiteral("example.test"), QStringLiteral("pageTitle,pageDescription"),
            QStringLiteral("'Example Shop &amp; Co','&lt;b&gt;Bold&lt;/b&gt; &#x27;n&#39; &quot;more&quot;'"));
        DetailsPageData::Domain domain;
        QCOMPARE(DetailsPageData::ReadDomain(library(), id, domain), DetailsPageData::Result::Found);
        QCOMPARE(domain.values.pageTitle, QStringLiteral("Example Shop & Co"));
        QCOMPARE(domain.values.pageDescription, QStringLiteral("<b>Bold</b> 'n' \"more\""));
        // Decoding in the read and escaping in the filling must both happen, once each. Without
        // the first the page would show &amp;amp; for the title's &amp;. Both spellings of the
        // quote in the description, &#x27; and &#39;, have become the same character by now and
        // come out as &#39;.
        QCOMPARE(Filled(QStringLiteral("{%-TITLE-%}|{%-DESCRIPTION-%}"), domain.values),
                 QStringLiteral("Example Shop &amp; Co|&lt;b&gt;Bold&lt;/b&gt; &#39;n&#39; &quot;more&quot;"));
        // The stored title still has its reference, so the decoding belongs to what is shown and
        // is not written back to the library.
        QVariant stored;
        QVERIFY(library().GetFieldFromTable(QStringLiteral("domains"), QStringLiteral("pageTitle"),
                                            QStringLiteral("domainId"), QString::number(id), stored));
        QCOMPARE(stored.toString(), QStringLiteral("Example Shop &amp; Co"));
    }

    // A number the library holds that cannot be counted (an import can store the text "nan") is
    // shown as unknown, never converted as it stands; one that cannot be read at all counts 0.
    void readDomain_numbersThePageCannotCount_areUnknown_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<DetailsTemplate::Number>("number");
        QTest::addColumn<QString>("shown");
        // A default Number holds no value. That is what unknown means, and it is not the same as a
        // Number of 0.
        const DetailsTemplate::Number unknown;
        QTest::newRow("nan") << QVariant(QStringLiteral("nan")) << unknown << "Unknown";
        QTest::newRow("NaN with blanks") << QVariant(QStringLiteral(" NaN ")) << unknown << "Unknown";
        QTest::newRow("infinite") << QVariant(QStringLiteral("inf")) << unknown << "Unknown";
        QTest::newRow("below every number") << QVariant(QStringLiteral("-inf")) << unknown << "Unknown";
        QTest::newRow("beyond a double") << QVariant(QStringLiteral("1e400")) << unknown << "Unknown";
        // The text "inf" above and a real infinity here reach the read in different types, and
        // both must be caught before a conversion to an integer, which C++ leaves undefined for
        // such a value.
        QTest::newRow("stored as infinite")
            << QVariant(std::numeric_limits<double>::infinity()) << unknown << "Unknown";
        // 4,294,967,296 is 2 to the power of 32. The next row marks the edge: 2,147,483,647, the
        // largest signed 32-bit number, is still counted.
        QTest::newRow("beyond 32 bits") << QVariant(4294967296.0) << unknown << "Unknown";
        QTest::newRow("the largest") << QVariant(2147483647) << DetailsTemplate::Number(2147483647) << "2,147,483,647";
        // The fraction is cut off and not rounded: 12.7 gives 12.
        QTest::newRow("a fraction") << QVariant(12.7) << DetailsTemplate::Number(12) << "12";
        // Read as -5 but shown as 0, so the table needs separate columns for the number and the
        // text.
        QTest::newRow("below 0") << QVariant(-5) << DetailsTemplate::Number(-5) << "0";
        // A text without any number and a missing value count as 0, unlike "nan", which does read
        // as a number but has no count to give.
        QTest::newRow("not a number") << QVariant(QStringLiteral("many")) << DetailsTemplate::Number(0) << "0";
        QTest::newRow("nothing") << QVariant() << DetailsTemplate::Number(0) << "0";
    }
    void readDomain_numbersThePageCannotCount_areUnknown()
    {
        QFETCH(QVariant, stored);
        QFETCH(DetailsTemplate::Number, number);
        QFETCH(QString, shown);
        const qint64 id = addDomain(QStringLiteral("http://example.test"));
        // One value goes into three columns and into a tag's count, so a single row of the table
        // covers each of these readings. It is bound and not pasted, so a real infinity needs no
        // spelling in SQL.
        library().SQLExecute(
            QStringLiteral("UPDATE domains SET totalLinks=?, currentPageRank=?, totalTags=? WHERE domainId=?"),
            {stored, stored, stored, id});
        library().SQLExecute(QStringLiteral("INSERT INTO tags (domainId, tagName, count) VALUES (?, 'seo', ?)"),
                             {id, stored});
        library().CommitDB();
        DetailsPageData::Domain domain;
        QCOMPARE(DetailsPageData::ReadDomain(library(), id, domain), DetailsPageData::Result::Found);
        QCOMPARE(domain.values.totalLinks, number);
        QCOMPARE(domain.values.currentPageRank, number);
        QCOMPARE(domain.values.totalTags, number);
        QCOMPARE(Filled(QStringLiteral("{%-TOTALLINKS-%}|{%-USERSTAGGED-%}"), domain.values),
                 shown + QLatin1Char('|') + shown);
        // Only the unknown case is compared for the page rank, so this test says nothing about how
        // the page writes a known one.
        if (!number)
            QCOMPARE(Filled(QStringLiteral("{%-PAGERANK-%}"), domain.values), shown);
        // ReadLinksAndTags() reads no more tags than totalTags says, and in this test that number
        // may be unknown, 0 or below 0. It is set to 1 so that the one tag is read in each row.
        domain.values.totalTags = 1;
        QVERIFY(DetailsPageData::ReadLinksAndTags(library(), id, domain.values));
        QCOMPARE(domain.values.tags.size(), 1);
        QCOMPARE(domain.values.tags.first().count, number);
    }

    void readDomain_neverUpdated_data()
    {
        QTest::addColumn<QString>("lastUpdated");
        QTest::addColumn<bool>("never");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("not a date") << "soon" << true;
        QTest::newRow("date") << "2030-01-01" << false;
        QTest::newRow("date and time") << "2030-01-01 10:00:00" << false;
    }
    void readDomain_neverUpdated()
    {
        QFETCH(QString, lastUpdated);
        QFETCH(bool, never);
        const qint64 id = addDomain(QStringLiteral("http://example.test"));
        // The text is bound after the insert, so the empty row stores an empty text and not NULL.
        // Like "soon", it must count as never updated, so it is not enough for the column to have
        // a value.
        library().SQLExecute(QStringLiteral("UPDATE domains SET LastUpdated=? WHERE domainId=?"), {lastUpdated, id});
        library().CommitDB();
        DetailsPageData::Domain domain;
        QCOMPARE(DetailsPageData::ReadDomain(library(), id, domain), DetailsPageData::Result::Found);
        QCOMPARE(domain.domainUrl, QStringLiteral("http://example.test"));
        QCOMPARE(domain.neverUpdated, never);
    }

    void readDomain_missingRowOrFailedQuery()
    {
        // A row that is not there and a query that does not run are different answers. The first
        // is Missing and stays silent; the second is Failed and brings one message. The library
        // has no domains at this point, so 4711 cannot exist.
        DetailsPageData::Domain domain;
        QCOMPARE(DetailsPageData::ReadDomain(library(), 4711, domain), DetailsPageData::Result::Missing);
        QVERIFY(mPresenter->messages.isEmpty());
        // With the table under another name the query itself fails, whatever the id.
        library().SQLExecute(QStringLiteral("ALTER TABLE domains RENAME TO gone"));
        library().CommitDB();
        QCOMPARE(DetailsPageData::ReadDomain(library(), 1, domain), DetailsPageData::Result::Failed);
        QCOMPARE(mPresenter->messages.size(), 1);
    }

    void readLinksAndTags_tenLinksInStoredOrder_tagsByCountUpToTheTotal_data()
    {
        // The total kept with the domain limits the tags even when more rows are stored: 2 of the
        // 3 rows gives the two with the highest counts, and 25 gives all three. SQLite takes a
        // negative LIMIT as no limit, so a query handed -1 as it stands would list all of them,
        // where none is expected.
        QTest::addColumn<int>("totalTags");
        QTest::addColumn<QStringList>("tags");
        QTest::newRow("no total") << 0 << QStringList();
        QTest::newRow("total below the rows") << 2 << QStringList({"most", "middle"});
        QTest::newRow("total above the rows") << 25 << QStringList({"most", "middle", "least"});
        QTest::newRow("negative total") << -1 << QStringList();
    }
    void readLinksAndTags_tenLinksInStoredOrder_tagsByCountUpToTheTotal()
    {
        QFETCH(int, totalTags);
        QFETCH(QStringList, tags);
        const qint64 id = addDomain(QStringLiteral("http://example.test"));
        const qint64 other = addDomain(QStringLiteral("http://other.test"));
        // Inserted from 12 down to 1, so the stored order differs from the order of the names. The
        // first ten are link12 to link3, and link2 and link1 fall off the end; sorting by name
        // would give another first link.
        for (int i = 12; i > 0; --i)
            library().SQLExecute(QStringLiteral("INSERT INTO backLinks (domainId, backLinkUrl, backClickLinkUrl) "
                                                "VALUES (?, ?, ?)"),
                                 {id, QStringLiteral("link%1").arg(i), QStringLiteral("http://l%1.test/").arg(i)});
        // A link of another domain, stored after the twelve. It may not take a place in this
        // domain's list.
        library().SQLExecute(QStringLiteral("INSERT INTO backLinks (domainId, backLinkUrl, backClickLinkUrl) VALUES (?, 'x', 'x')"),
                             {other});
        // The counts arrive as 5, 1 and 9, neither rising nor falling, so the expected order most,
        // middle, least comes from sorting by count and not from the order of the inserts.
        for (const auto &[name, count] : {std::pair{"middle", 5}, {"least", 1}, {"most", 9}})
            library().SQLExecute(QStringLiteral("INSERT INTO tags (domainId, tagName, count) VALUES (?, ?, ?)"),
                                 {id, QString::fromLatin1(name), count});
        library().CommitDB();

        DetailsTemplate::Values values;
        values.totalTags = totalTags;
        QVERIFY(DetailsPageData::ReadLinksAndTags(library(), id, values));
        // Ten links are read even when totalTags is 0 or below 0: the total limits only the tags.
        QCOMPARE(values.backLinks.size(), 10);
        QCOMPARE(values.backLinks.first().url, QStringLiteral("link12"));
        QCOMPARE(values.backLinks.first().clickUrl, QStringLiteral("http://l12.test/"));
        QCOMPARE(values.backLinks.last().url, QStringLiteral("link3"));
        QStringList names;
        for (const DetailsTemplate::Tag &tag : values.tags)
            names << tag.name;
        QCOMPARE(names, tags);
    }

    // Links or tags whose rows end in a failure are not all the domain has: the read answers so,
    // and the library says why.
    void readLinksAndTags_whoseRowsEndInAFailure_answerSo_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::newRow("back links") << QByteArray("backLinks");
        QTest::newRow("tags") << QByteArray("tags");
    }
    void readLinksAndTags_whoseRowsEndInAFailure_answerSo()
    {
        QFETCH(QByteArray, table);
        const qint64 id = addDomain(QStringLiteral("http://example.test"));
        for (int i = 1; i <= 3; ++i) {
            library().SQLExecute(QStringLiteral("INSERT INTO backLinks (domainId, backLinkUrl) VALUES (?, ?)"),
                                 {id, QStringLiteral("link%1").arg(i)});
            library().SQLExecute(QStringLiteral("INSERT INTO tags (domainId, tagName, count) VALUES (?, ?, 1)"),
                                 {id, QStringLiteral("tag%1").arg(i)});
        }
        library().CommitDB();
        DetailsTemplate::Values values;
        // The total has to cover the stored tags. With the default of 0 no tags would be wanted,
        // and the failure in that table might not be met at all.
        values.totalTags = 3;
        {
            // Acts on one table only and only until the end of this block, so each row of the test
            // makes a single one of the two reads fail. The block must end before the read further
            // down, which is expected to succeed.
            FailingLibrary::UnreadableRows unreadable(library(), table.constData(), 1);
            QVERIFY(!DetailsPageData::ReadLinksAndTags(library(), id, values));
        }
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.first().message,
                 QStringLiteral("The library could not be read: the disk could not be read or written."));
        // The same values are used again after the failed read. Exactly three of each shows that
        // the library reads normally once more and that nothing left over from the first attempt
        // is counted twice.
        QVERIFY(DetailsPageData::ReadLinksAndTags(library(), id, values));
        QCOMPARE(values.backLinks.size(), 3);
        QCOMPARE(values.tags.size(), 3);
    }

    void screenshotPicture_shadowedThumbnailOrPlaceholder_fitIn175()
    {
        // Scaled to a width of 175, the height of 186 becomes 186 * 175 / 280 = 116.25, so 116.
        // This is the size expected of the placeholder below.
        QImage placeholder(280, 186, QImage::Format_ARGB32);
        placeholder.fill(Qt::red);
        const QImage shadowed = DetailsPageData::ScreenshotPicture(StoredJpeg({280, 186}), placeholder);
        QCOMPARE(shadowed.width(), 175);
        QVERIFY(shadowed.height() < 175);
        // The shadow fades into the page at the corners; the picture itself is opaque.
        QVERIFY(qAlpha(shadowed.pixel(0, 0)) < 128);
        QCOMPARE(qAlpha(shadowed.pixel(shadowed.width() / 2, shadowed.height() / 2)), 255);

        // A thumbnail that is empty and one whose stored text gives no picture both lead to the
        // placeholder. It is shown without a shadow: the pixel at (1, 1), next to the corner, has
        // the full red of the picture.
        for (const QByteArray &stored : {QByteArray(), QByteArray("bm90IGEgcGljdHVyZQ==")}) {
            const QImage shown = DetailsPageData::ScreenshotPicture(stored, placeholder);
            QCOMPARE(shown.size(), QSize(175, 116));
            QCOMPARE(shown.pixelColor(1, 1), QColor(Qt::red));
        }
        // A small thumbnail is never enlarged.
        QVERIFY(DetailsPageData::ScreenshotPicture(StoredJpeg({40, 30}), placeholder).width() < 60);
    }

    // ---- The page's picture files ----

    void screenshots_eachPageItsOwnFile_allGoAtTheEnd()
    {
        QTemporaryDir folder;
        // Carries the same prefix as the files written below but comes from none of them. It
        // stands for a picture left behind by an earlier run and must go at the end, while
        // keep.png, without the prefix, must stay.
        WriteFile(folder.filePath(QStringLiteral("domainlibrarypicOLD123.png")), "x");
        WriteFile(folder.filePath(QStringLiteral("keep.png")), "x");
        QImage picture(20, 10, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        QString first;
        QString second;
        {
            // The block ends the object's life before the checks that follow, since its destructor
            // does the clearing. The folder comes from a callback that refers to the local
            // variable, so the folder must outlive the object, as it does here.
            DetailsScreenshots screenshots([&folder] { return FolderItem(folder.path()); });
            // Only the path is kept, as text, because the file behind it is gone by the time it is
            // looked at again.
            first = screenshots.Write(picture).NativePath();
            second = screenshots.Write(picture).NativePath();
            QVERIFY(!first.isEmpty() && !second.isEmpty());
            // Each call makes a new file, even for the same picture, so a page still showing the
            // first one does not have it changed underneath.
            QVERIFY(first != second);
            QVERIFY(QFileInfo(first).fileName().startsWith(QLatin1String("domainlibrarypic")));
            QCOMPARE(QImage(first).size(), QSize(20, 10));
            // Only the user may read them.
            QCOMPARE(QFile::permissions(first) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        }
        QVERIFY(!QFile::exists(first));
        QVERIFY(!QFile::exists(second));
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("domainlibrarypicOLD123.png"))));
        QVERIFY(QFile::exists(folder.filePath(QStringLiteral("keep.png"))));
    }

    void screenshots_withoutAFolder_writeNothing()
    {
        DetailsScreenshots screenshots([] { return FolderItem(); });
        QImage picture(20, 10, QImage::Format_ARGB32);
        // Without a folder the answer is a null item and not a crash or a path of its own, so a
        // caller can test for it and show the page without a picture.
        QVERIFY(screenshots.Write(picture).IsNull());
    }

    // ---- Themes ----

    void themes_onlyVisibleFoldersAreListed()
    {
        QTemporaryDir plugIns;
        // Empty is a theme although it has no index.html: listing looks at folders alone, and a
        // missing template shows only when the theme is read. The name with a leading dot and the
        // plain file readme.txt are left out.
        for (const char *folder : {"default", "Night", ".hidden", "Empty"})
            MakeFolder(plugIns.filePath(QLatin1String(folder)));
        WriteFile(plugIns.filePath(QStringLiteral("readme.txt")), "x");
        WriteFile(plugIns.filePath(QStringLiteral("default/index.html")), "x");
        QStringList names;
        for (const ThemeFolders::Theme &theme : ThemeFolders::List(FolderItem(plugIns.path())))
            names << theme.name;
        // Sorted here because the order of the listing is not what is tested. The comparison goes
        // by character code, which puts capitals in front of "default".
        names.sort();
        QCOMPARE(names, QStringList({"Empty", "Night", "default"}));
        QVERIFY(ThemeFolders::List(FolderItem(plugIns.filePath(QStringLiteral("missing")))).isEmpty());
    }

    void themes_readTemplate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fallBack");
        QTest::addColumn<ThemeFolders::Failure>("failure");
        QTest::addColumn<QString>("text");
        using F = ThemeFolders::Failure;
        QTest::newRow("chosen theme") << "Night" << false << F::None << "night";
        // An empty name is the default theme itself and no fall back, so it works with fallBack
        // switched off.
        QTest::newRow("empty name means default") << "" << false << F::None << "default";
        QTest::newRow("missing theme falls back") << "Gone" << true << F::None << "default";
        QTest::newRow("missing theme, no fall back") << "Gone" << false << F::NoThemeFolder << "";
        // Falling back is for a theme whose folder is missing. Here the folder exists but has no
        // index.html, and the default theme is not used in its place even though fallBack is on.
        // The next row keeps to the same rule for a template that cannot be read.
        QTest::newRow("folder without template") << "Empty" << true << F::NoTemplate << "";
        QTest::newRow("template that is a folder") << "Odd" << true << F::Unreadable << "";
        // The folder outside does exist next to PlugIns and has a template of its own. The failure
        // therefore comes from the name leaving PlugIns and not from a missing file.
        QTest::newRow("a name that leaves the folder") << "../outside" << false << F::NoThemeFolder << "";
    }
    void themes_readTemplate()
    {
        QFETCH(QString, name);
        QFETCH(bool, fallBack);
        QFETCH(ThemeFolders::Failure, failure);
        QFETCH(QString, text);
        QTemporaryDir root;
        const QString plugIns = root.filePath(QStringLiteral("PlugIns"));
        // A path such as PlugIns/Odd/index.html makes a folder with the template's name, which
        // gives the case of a template that is there but cannot be read as a file.
        for (const char *folder : {"PlugIns/default", "PlugIns/Night", "PlugIns/Empty", "PlugIns/Odd/index.html", "outside"})
            MakeFolder(root.filePath(QLatin1String(folder)));
        WriteFile(plugIns + QStringLiteral("/default/index.html"), "default");
        WriteFile(plugIns + QStringLiteral("/Night/index.html"), "night");
        WriteFile(root.filePath(QStringLiteral("outside/index.html")), "outside");

        const ThemeFolders::Template read = ThemeFolders::Read(FolderItem(plugIns), name, fallBack);
        QCOMPARE(read.failure, failure);
        QCOMPARE(read.text, text);
        if (failure == ThemeFolders::Failure::None)
            QCOMPARE(read.file.Name(), QStringLiteral("index.html"));
        // Without the folder of all themes the failure is NoPlugIns whatever the name and fallBack
        // are, so this check comes before the others.
        QCOMPARE(ThemeFolders::Read(FolderItem(root.filePath(QStringLiteral("none"))), name, fallBack).failure,
                 ThemeFolders::Failure::NoPlugIns);
    }

    // ---- The search filter ----

    void searchFilter_statementForEachKindOfEntry_data()
    {
        // Three kinds of entry share this column: "-" stands for the whole library and passes no
        // group, an empty text is a plain group found through its relations, and any other text is
        // the query of a smart group.
        QTest::addColumn<QString>("groupSql");
        QTest::addColumn<qint64>("groupId");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The blanks, two in a row before WHERE among them, are part of what is compared, as the
        // statements are checked as text.
        const QString plain = QStringLiteral(
            "SELECT * from domains LEFT JOIN groupRelations ON domains.domainId = groupRelations.domainId JOIN groups ON "
            "groupRelations.groupId=groups.groupID  WHERE groups.groupID =7");
        // {column} stands for the condition that the name in that column, as the lists show it,
        // holds the pattern.
        QTest::newRow("library, no text") << "-" << qint64(0) << "" << "SELECT *  FROM domains";
        QTest::newRow("library") << "-" << qint64(0) << "shop"
                                 << "SELECT *  FROM domains WHERE {domainName}";
        QTest::newRow("plain group, no text") << "" << qint64(7) << "" << plain;
        QTest::newRow("plain group") << "" << qint64(7) << "a'b"
                                     << plain + " AND {domains.domainName}";
        // Without a search text a smart group's query is passed on as it is and not wrapped.
        QTest::newRow("smart group, no text") << "SELECT * FROM Domains WHERE a=1 OR b=2" << qint64(3) << ""
                                              << "SELECT * FROM Domains WHERE a=1 OR b=2";
        // The query goes into brackets as a subquery because AND binds more tightly than OR: added
        // at the end, a condition would apply to b=2 only. The line break before the closing
        // bracket ends a comment the query may finish with, which would otherwise swallow the
        // bracket. The name domains lets the condition name its column as for a plain group.
        QTest::newRow("smart group") << "SELECT * FROM Domains WHERE a=1 OR b=2" << qint64(3) << "x"
                                     << "SELECT * FROM (SELECT * FROM Domains WHERE a=1 OR b=2\n) AS domains WHERE "
                                        "{domains.domainName}";
        // Semicolons and blanks at the end are cut off, since a semicolon inside the brackets
        // would end the statement there.
        QTest::newRow("smart group ending in a semicolon") << "SELECT * FROM Domains WHERE a=1 ; ;" << qint64(3) << "x"
                                                           << "SELECT * FROM (SELECT * FROM Domains WHERE a=1\n) AS "
                                                              "domains WHERE {domains.domainName}";
    }
    void searchFilter_statementForEachKindOfEntry()
    {
        QFETCH(QString, groupSql);
        QFETCH(qint64, groupId);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        std::shared_ptr<DomainGroup> group;
        if (groupSql != QLatin1String("-")) {
            group = std::make_shared<DomainGroup>(QStringLiteral("Group"), !groupSql.isEmpty(), groupSql);
            group->ID = groupId;
        }
        const SearchFilter::Narrowed narrowed = SearchFilter::Statement(group, text);
        // Spells the marked condition out: both the stored name and the shown name have to match.
        // Both use ?1, so the one pattern is bound once and serves twice. ESCAPE names the
        // backslash as the sign that makes %, _ and the backslash itself literal.
        for (const QString &column : {QStringLiteral("domains.domainName"), QStringLiteral("domainName")})
            expected.replace("{" + column + "}", column + " LIKE ?1 ESCAPE '\\' AND "
                                                     + SearchFilter::ShownNameExpression(column, true)
                                                     + " LIKE ?1 ESCAPE '\\'");
        QCOMPARE(narrowed.statement, expected);
        // Typed text is never part of the statement: it is bound as the pattern.
        QCOMPARE(narrowed.values, text.isEmpty() ? QVariantList() : QVariantList({"%" + text + "%"}));
    }

    // What the user typed, literally, in the name as the list shows it (without "http://",
    // "https://" and "www." in front, unless the lists show names whole).
    void searchFilter_matchesWhatWasTypedInTheShownName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("nameOnly");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("the scheme is not shown") << "http" << true << QStringList{"http://www.http-guide.example"};
        QTest::newRow("nor https") << "https" << true << QStringList();
        QTest::newRow("nor the www in front") << "www" << true << QStringList{"http://wwwide.example"};
        // Left unescaped, the percent sign would match all names, and the underscore two rows on
        // would match any single character.
        QTest::newRow("percent") << "%" << true << QStringList{"http://100%off.example"};
        QTest::newRow("percent inside") << "0%o" << true << QStringList{"http://100%off.example"};
        QTest::newRow("underscore") << "_" << true << QStringList{"http://my_shop.example"};
        QTest::newRow("underscore between") << "y_s" << true << QStringList{"http://my_shop.example"};
        QTest::newRow("backslash") << "\\" << true << QStringList{"http://back\\slash.example"};
        QTest::newRow("letter case ignored") << "ALPHA" << true << QStringList{"http://alpha.example"};
        QTest::newRow("shown after www") << "beta" << true << QStringList{"https://www.beta.example"};
        QTest::newRow("names shown whole: scheme") << "http" << false
                                                   << QStringList{"http://100%off.example", "http://alpha.example",
                                                                  "http://back\\slash.example", "http://my_shop.example",
                                                                  "http://www.http-guide.example", "http://wwwide.example",
                                                                  "https://www.beta.example"};
        QTest::newRow("names shown whole: www") << "www." << false
                                                << QStringList{"http://www.http-guide.example", "https://www.beta.example"};
    }
    void searchFilter_matchesWhatWasTypedInTheShownName()
    {
        QFETCH(QString, text);
        QFETCH(bool, nameOnly);
        QFETCH(QStringList, names);
        for (const char *name : {"http://alpha.example", "https://www.beta.example", "http://my_shop.example",
                                 "http://100%off.example", "http://back\\slash.example", "http://wwwide.example",
                                 "http://www.http-guide.example"})
            addDomain(QString::fromUtf8(name));
        library().SQLExecute(QStringLiteral("INSERT INTO groups (groupName, groupSql) VALUES ('Mine', '')"));
        auto plain = std::make_shared<DomainGroup>(QStringLiteral("Mine"), false, QString());
        // Must be read right after the group is inserted: the next insert, into the relations,
        // would replace it as the last row id.
        plain->ID = library().LastRowID();
        // Puts all domains into the plain group. The smart group's condition, domainId > 0, covers
        // them all as well, so the three kinds of entry search the same names and one expected
        // list serves for all of them.
        library().SQLExecute(QStringLiteral("INSERT INTO groupRelations (groupId, domainId) SELECT ?, domainId FROM domains"),
                             {plain->ID});
        library().CommitDB();
        auto smart = std::make_shared<DomainGroup>(QStringLiteral("All"), true,
                                                   QStringLiteral("SELECT * FROM Domains WHERE domainId > 0"));

        QCOMPARE(namesOf(SearchFilter::Statement(nullptr, text, nameOnly)), names);
        QCOMPARE(namesOf(SearchFilter::Statement(plain, text, nameOnly)), names);
        QCOMPARE(namesOf(SearchFilter::Statement(smart, text, nameOnly)), names);
    }

    // The statement's form of a shown name is the drawing's, name for name.
    void searchFilter_shownNameIsTheViewersOwn()
    {
        const QStringList names = {"http://www.example.com", "HTTPS://WWW.Secure.example", "http://awww.example",
                                   "www.bare.example",       "bare.example",              "see http://www.x.example",
                                   "https://",               "http://www.",               QString::fromUtf8("http://ünï.example"),
                                   "http://www.www.example", "Https://wWw.Mixed.example", "httpx://www.example"};
        for (const QString &name : names)
            addDomain(name);
        const RecordSetRef rows = library().SQLSelectReadOnly(
            QStringLiteral("SELECT domainName, %1 FROM domains").arg(SearchFilter::ShownNameExpression("domainName", true)));
        QVERIFY(rows);
        int count = 0;
        // The SQL expression and the code that draws the tile each shorten the name in their own
        // way, and they are compared row by row. If the two parted, a search would find domains by
        // letters the user does not see, or miss some that are shown.
        for (; !rows->AtEnd(); rows->MoveNext(), ++count)
            QCOMPARE(rows->IdxField(2), DomainTile::ShownText(rows->IdxField(1), true));
        // Without this count the test would pass on an empty result, as the loop would compare
        // nothing.
        QCOMPARE(count, names.size());
    }

    void searchFilter_narrowsEachKindOfEntryInTheLibrary()
    {
        // Two of the four domains go into the plain group, one with a quote in its name; the other
        // two let a search that ignores the group be noticed.
        const qint64 quoted = addDomain(QStringLiteral("http://it's.example"));
        const qint64 alpha = addDomain(QStringLiteral("http://alpha.example"));
        addDomain(QStringLiteral("http://beta.example"));
        addDomain(QStringLiteral("http://gamma.test"));
        library().SQLExecute(QStringLiteral("INSERT INTO groups (groupName, groupSql) VALUES ('Mine', '')"));
        const qint64 groupId = library().LastRowID();
        for (const qint64 id : {quoted, alpha})
            library().SQLExecute(QStringLiteral("INSERT INTO groupRelations (groupId, domainId) VALUES (?, ?)"), {groupId, id});
        library().CommitDB();

        auto plain = std::make_shared<DomainGroup>(QStringLiteral("Mine"), false, QString());
        plain->ID = groupId;
        // Matches any of its conditions: the text narrows all of them.
        auto smart = std::make_shared<DomainGroup>(
            QStringLiteral("Any"), true,
            QStringLiteral("SELECT * FROM Domains WHERE domainName LIKE '%beta%' OR domainName LIKE '%alpha%'"));

        QCOMPARE(namesOf(SearchFilter::Statement(nullptr, QStringLiteral("EXAMPLE"))),
                 QStringList({"http://alpha.example", "http://beta.example", "http://it's.example"}));
        QCOMPARE(namesOf(SearchFilter::Statement(nullptr, QStringLiteral("it's"))), QStringList({"http://it's.example"}));
        // The text is only a pattern that matches no name. That the table still holds its four
        // domains is checked in the last line of this test.
        QCOMPARE(namesOf(SearchFilter::Statement(nullptr, QStringLiteral("'; DROP TABLE domains; --"))), QStringList());
        // All names ending in .example contain an "a", but beta.example is not in this group and
        // must be missing from the result.
        QCOMPARE(namesOf(SearchFilter::Statement(plain, QStringLiteral("a"))),
                 QStringList({"http://alpha.example", "http://it's.example"}));
        QCOMPARE(namesOf(SearchFilter::Statement(plain, QStringLiteral("'s"))), QStringList({"http://it's.example"}));
        QCOMPARE(namesOf(SearchFilter::Statement(smart, QStringLiteral("beta"))), QStringList({"http://beta.example"}));
        QCOMPARE(namesOf(SearchFilter::Statement(smart, QStringLiteral("example"))),
                 QStringList({"http://alpha.example", "http://beta.example"}));
        QCOMPARE(namesOf(SearchFilter::Statement(smart, QString())),
                 QStringList({"http://alpha.example", "http://beta.example"}));
        // The text contains a character with the code 0. The expected result is an empty list and
        // not namesOf()'s entry for a failed statement, so the query must run and find nothing.
        QCOMPARE(namesOf(SearchFilter::Statement(nullptr, QStringLiteral("o'b") + QChar(0) + "'")), QStringList());

        // A smart group's own order, limit and closing comment stay its own: the text narrows
        // what the group shows.
        auto limited = std::make_shared<DomainGroup>(
            QStringLiteral("First two"), true,
            QStringLiteral("SELECT * FROM Domains WHERE domainName LIKE '%example%' ORDER BY domainName LIMIT 2 "
                           "-- the first two"));
        QCOMPARE(namesOf(SearchFilter::Statement(limited, QString())),
                 QStringList({"http://alpha.example", "http://beta.example"}));
        QCOMPARE(namesOf(SearchFilter::Statement(limited, QStringLiteral("beta"))),
                 QStringList({"http://beta.example"}));
        // A domain with "it" in its name exists, but the group's own LIMIT 2 has already cut the
        // list to alpha and beta. The text narrows those two and does not bring in a third from
        // behind the limit.
        QCOMPARE(namesOf(SearchFilter::Statement(limited, QStringLiteral("it"))), QStringList());
        QCOMPARE(namesOf(QStringLiteral("SELECT * FROM domains")).size(), 4);
    }

    // ---- Writing CSV lines into the library ----

    void import_storesTheMappedFields_leavesOutAndCountsTheRest()
    {
        // Takes row 1 of the new library. The query at the end reads from row 2 on, so it shows
        // only what the import added.
        addDomain(QStringLiteral("http://alpha.example"));
        // By line: the first is stored; the second is the same domain once both names are in the
        // library's form; the third has only blanks for a name; the fourth is stored without its
        // unreadable date; the fifth has fewer fields than are mapped and is still stored; the
        // sixth was there before; the last is stored, with a password but neither server nor
        // login.
        const QList<QStringList> file = {
            {"Shop.Example ", "2031-03-05", "Registrar A", "ftp.shop.example", "bob", "secret", "Other"},
            {"http://shop.example", "2032-01-01", "Copy"},
            {"  ", "2031-03-05", "No name"},
            {"HTTPS://Secure.Example", "not a date", "Registrar B", "ftp.secure.example", "eve", ""},
            {"short"},
            {"http://alpha.example", "", "Present"},
            {"refused.example", "", "", "", "", "kept-out"},
        };
        // Hands out one line for each call and answers false after the last, which is how the
        // import learns that the file has ended.
        int next = 0;
        const CSVDomainImport::LineSource lines = [&](QStringList &fields) {
            if (next >= file.size())
                return false;
            fields = file.at(next++);
            return true;
        };
        QStringList stored;
        // Notes what it is asked to keep and then refuses, so that the test sees how a password
        // that cannot be stored is counted while its domain stays in the library.
        const CSVDomainImport::PasswordStore keyring = [&](const QString &server, const QString &login,
                                                           const QString &password, QString *error) {
            stored << server + QLatin1Char('|') + login + QLatin1Char('|') + password;
            *error = QStringLiteral("locked");
            return false;
        };
        // Fields are counted from 1, as the user sees columns. Fields 3 and 7 both go to
        // registrar; the first line has text in both, and "Registrar A", the earlier one, is kept
        // over "Other".
        CSVDomainImport import(library(), QStringLiteral("domains"),
                               {{1, "domainName"}, {2, "Expiring"}, {3, "registrar"}, {4, "FTPServer"}, {5, "FTPLogin"},
                                {6, "FTPPassword"}, {7, "registrar"}});
        const CSVDomainImport::Result result = import.Run(lines, keyring);
        QVERIFY(result.stored);
        QCOMPARE(result.inserted, 4);
        QCOMPARE(result.alreadyPresent, 2);
        QCOMPARE(result.withoutName, 1);
        QCOMPARE(result.passwordsNotStored, 2);
        QCOMPARE(result.passwordError, QStringLiteral("locked"));
        // Two calls for seven lines. The fourth line's password is empty and is not offered, and
        // the second line has none and is not stored at all.
        QCOMPARE(stored, QStringList({"ftp.shop.example|bob|secret", "||kept-out"}));

        QStringList rows;
        // ifnull() makes a date that could not be read visible as <null>, so it cannot pass for an
        // empty text. The password column is read as well and must be empty in each row: even
        // after the keyring refused it, a password is not written to the library.
        const RecordSetRef read = library().SQLSelect(QStringLiteral(
            "SELECT domainName, ifnull(Expiring, '<null>'), registrar, FTPServer, FTPLogin, ifnull(FTPPassword, '') "
            "FROM domains WHERE domainId > 1 ORDER BY domainId"));
        for (; !read->AtEnd(); read->MoveNext()) {
            QStringList fields;
            for (int i = 1; i <= read->FieldCount(); ++i)
                fields << read->IdxField(i);
            rows << fields.join(QLatin1Char('|'));
        }
        QCOMPARE(rows, QStringList({"http://shop.example|2031-03-05|Registrar A|ftp.shop.example|bob|",
                                    "https://secure.example|<null>|Registrar B|ftp.secure.example|eve|",
                                    "http://short|<null>||||", "http://refused.example|<null>||||"}));
    }

    void import_aLineTheLibraryRefuses_undoesTheWholeFile()
    {
        addDomain(QStringLiteral("http://alpha.example"));
        // Makes the third line fail inside the database, after two lines have gone in. That is the
        // only moment at which it shows whether the lines before it are taken back.
        library().SQLExecute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON domains WHEN NEW.domainName = "
                                            "'http://refused.example' BEGIN SELECT RAISE(ABORT, 'refused here'); END"));
        library().CommitDB();
        const QList<QStringList> file = {{"one.example", "pw"}, {"two.example", "pw"}, {"refused.example"}, {"four.example"}};
        int next = 0;
        int passwords = 0;
        CSVDomainImport import(library(), QStringLiteral("domains"), {{1, "domainName"}, {2, "FTPPassword"}});
        const CSVDomainImport::Result result = import.Run(
            [&](QStringList &fields) {
                if (next >= file.size())
                    return false;
                fields = file.at(next++);
                return true;
            },
            [&](const QString &, const QString &, const QString &, QString *) { return ++passwords > 0; }, 2);
        QVERIFY(!result.stored);
        QCOMPARE(result.failedLine, 4);
        QVERIFY(result.error.contains(QLatin1String("refused here")));
        // Two lines with passwords were read before the failure, yet the keyring was not called.
        // Passwords wait until the lines are stored, because undoing the transaction could not
        // take them out of the keyring again.
        QCOMPARE(passwords, 0);
        // Only the domain added before the import is left; the two lines that had succeeded were
        // undone with the rest.
        QCOMPARE(library().SQLSelect(QStringLiteral("SELECT count(*) FROM domains"))->IdxField(1), QStringLiteral("1"));
        // The failed import must also close its transaction, or later writes to the library would
        // still belong to it.
        QVERIFY(!library().LinksDb->InTransaction());
    }

    void import_libraryName_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "shop.example" << "http://shop.example";
        QTest::newRow("capitals and blanks") << "  Shop.EXAMPLE\t" << "http://shop.example";
        QTest::newRow("scheme in capitals") << "HTTP://Shop.example" << "http://shop.example";
        QTest::newRow("https kept") << "https://shop.example" << "https://shop.example";
        QTest::newRow("empty") << " " << "";
    }
    void import_libraryName()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(CSVDomainImport::LibraryName(value), expected);
    }

    // Each case is read in the user's language of its row.
    void import_parseDate_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QDate>("expected");
        // 31 cannot be a month, so day and month can be told apart in either order. The forms
        // built on this date must give the same result in both languages.
        const QDate end(2025, 12, 31);
        for (const char *locale : {"en_US", "de_DE"}) {
            const QLocale user{QString::fromLatin1(locale)};
            // Puts the language in front of the row's name, so that the same case has a different
            // name for each language and a failure tells which one it was.
            const auto row = [locale](const char *name) -> QTestData & {
                return QTest::addRow("%s: %s", locale, name);
            };
            row("iso") << locale << "2031-03-05" << QDate(2031, 3, 5);
            row("iso with time") << locale << "2031-03-05 10:11:12" << QDate(2031, 3, 5);
            row("iso with T") << locale << "2031-03-05T10:11:12Z" << QDate(2031, 3, 5);
            // Written by Qt in the user's own form and not spelled out here, so the row follows
            // the language data of the Qt in use, including its number of digits for the year.
            row("user's short form") << locale << user.toString(end, QLocale::ShortFormat) << end;
            row("user's long form") << locale << user.toString(end, QLocale::LongFormat) << end;
            // Cuts the text at its first blank: "Wednesday, December 31, 2025" becomes "December
            // 31, 2025".
            row("user's long form without the weekday")
                << locale << user.toString(end, QLocale::LongFormat).section(QLatin1Char(' '), 1) << end;
            row("month first, four-digit year") << locale << "12/31/2025" << end;
            row("day first with dots") << locale << "31.12.2025" << end;
            row("day first with dots, two-digit year") << locale << "31.12.25" << end;
            row("year first") << locale << "2025/12/31" << end;
            row("year first with dots") << locale << "2025.12.31" << end;
            row("day first with dashes") << locale << "31-12-2025" << end;
            row("with a time of day") << locale << "12/31/2025 10:15 PM" << end;
            row("English month name") << locale << "Dec 31, 2025" << end;
            row("registry form") << locale << "31-dec-2025" << end;
            // Two-digit years up to 69 belong to the 2000s, and from 70 on to the 1900s; this row
            // and the next stand on either side of that border.
            row("two-digit year 69 is 2069") << locale << "31.12.69" << QDate(2069, 12, 31);
            row("two-digit year 70 is 1970") << locale << "31.12.70" << QDate(1970, 12, 31);
            // Both numbers could be a month here. With dots the day comes first in both languages,
            // even for an American user, who would have read slashes the other way round.
            row("dots put the day first") << locale << "01.02.2025" << QDate(2025, 2, 1);
            row("no date") << locale << "soon" << QDate();
            // A text in a known form with an impossible day gives no date; it is not moved on into
            // March.
            row("no such day") << locale << "2031-02-30" << QDate();
            row("no such month") << locale << "13/13/2025" << QDate();
            row("two numbers") << locale << "12/31" << QDate();
            row("empty") << locale << "" << QDate();
        }
        // A day and a month that could be either are read in the user's order.
        QTest::newRow("en_US: ambiguous with slashes: month first") << "en_US" << "01/02/2025" << QDate(2025, 1, 2);
        QTest::newRow("de_DE: ambiguous with slashes: day first") << "de_DE" << "01/02/2025" << QDate(2025, 2, 1);
        QTest::newRow("en_US: short form, two-digit year") << "en_US" << "12/31/25" << end;
        // Qt reads a two-digit year in a short form as one of the 1900s unless told otherwise,
        // which would make this 1969. The rule for years up to 69 must hold for the user's own
        // form as well.
        QTest::newRow("en_US: short form, year 69") << "en_US" << "1/5/69" << QDate(2069, 1, 5);
    }
    void import_parseDate()
    {
        QFETCH(QString, locale);
        QFETCH(QString, value);
        QFETCH(QDate, expected);
        // A QLocale made without arguments is the current default, so this remembers it. The
        // default counts for the whole program and would otherwise carry over into later tests.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        const QDate parsed = CSVDomainImport::ParseDate(value);
        // Put back before the comparison, because a failing QCOMPARE leaves the function at once
        // and would skip anything placed after it.
        QLocale::setDefault(before);
        QCOMPARE(parsed, expected);
    }

    // ---- Messages from other windows ----

    void messages_parse_data()
    {
        QTest::addColumn<QVariant>("message");
        QTest::addColumn<DomainMessages::Kind>("kind");
        using K = DomainMessages::Kind;
        // Letter case does not matter, but the rest must match exactly: with a blank at its end
        // "domainadded " is ignored, like an unknown text or a message that holds nothing at all.
        QTest::newRow("domainchanged") << QVariant("domainchanged") << K::DomainChanged;
        QTest::newRow("DOMAINADDED") << QVariant("DOMAINADDED") << K::DomainAdded;
        QTest::newRow("DomainThumbnail") << QVariant("domainthumbnail") << K::DomainThumbnail;
        QTest::newRow("CloseDomainThumbnail") << QVariant("CloseDomainThumbnail") << K::CloseDomainThumbnail;
        QTest::newRow("DomainError") << QVariant("DomainError") << K::Ignored;
        QTest::newRow("unknown") << QVariant("domainadded ") << K::Ignored;
        QTest::newRow("nothing") << QVariant() << K::Ignored;
    }
    void messages_parse()
    {
        QFETCH(QVariant, message);
        QFETCH(DomainMessages::Kind, kind);
        QCOMPARE(DomainMessages::Parse(message), kind);
    }

    void messages_additionOf_data()
    {
        // Two properties decide: with no name there is a domain to enter, with a name but no row
        // id, or an id of 0, there is a name to add, and with a name and a real id the row is
        // already stored and must not be added again.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("id");
        QTest::addColumn<DomainMessages::Addition>("addition");
        using A = DomainMessages::Addition;
        QTest::newRow("the add commands' empty object") << "" << QVariant() << A::EnterNew;
        QTest::newRow("another program's name") << "shop.example" << QVariant() << A::Named;
        QTest::newRow("a name and no row yet") << "shop.example" << QVariant(0) << A::Named;
        QTest::newRow("a row the info window stored") << "http://shop.example" << QVariant(7) << A::Stored;
    }
    void messages_additionOf()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, id);
        QFETCH(DomainMessages::Addition, addition);
        cDisplayObject object;
        // A property is added only when the row gives one, so the first case is an object that
        // lacks both and not one with empty values. An id of 0 is a valid QVariant and is added,
        // which keeps it apart from no id.
        if (!name.isEmpty())
            object.AddProperty(QStringLiteral("domainName"), name);
        if (id.isValid())
            object.AddProperty(QStringLiteral("domainId"), id);
        QCOMPARE(DomainMessages::AdditionOf(object), addition);
    }

    void messages_namesAndRegistration()
    {
        // An object without a name and no object at all both give the text that invites the user
        // to type one.
        cDisplayObject empty;
        QCOMPARE(DomainMessages::NewDomainName(&empty), QStringLiteral("Enter Domain Name"));
        QCOMPARE(DomainMessages::NewDomainName(nullptr), QStringLiteral("Enter Domain Name"));
        cDisplayObject named;
        // Spelled with a capital here and with a small letter further down. The name is found
        // either way, so properties are looked up without regard to letter case, while the value
        // keeps its own spelling.
        named.AddProperty(QStringLiteral("DomainName"), QStringLiteral("Shop.Example"));
        QCOMPARE(DomainMessages::NewDomainName(&named), QStringLiteral("Shop.Example"));

        cDisplayObject saved;
        saved.AddProperty(QStringLiteral("domainName"), QStringLiteral("shop.example"));
        // Shop.Example and shop.example count as the same name. Adding the property again below
        // replaces its value, so the same object then differs.
        QVERIFY(DomainMessages::SameName(named, saved));
        saved.AddProperty(QStringLiteral("domainName"), QStringLiteral("shop2.example"));
        QVERIFY(!DomainMessages::SameName(named, saved));

        QVERIFY(DomainMessages::HasNoRegistration(saved));
        // An empty registrar is as good as none. A creation date alone, added next, is enough for
        // the domain to count as registered.
        saved.AddProperty(QStringLiteral("registrar"), QString());
        QVERIFY(DomainMessages::HasNoRegistration(saved));
        saved.AddProperty(QStringLiteral("Created"), QDate(2001, 2, 3));
        QVERIFY(!DomainMessages::HasNoRegistration(saved));

        // A message that carries something other than a display object gives a null pointer, so
        // the caller has to check before using it.
        QVERIFY(!DomainMessages::DisplayObject(QVariant(QStringLiteral("x"))));
        const auto object = std::make_shared<cDisplayObject>();
        // Comparing the shared pointers shows that the very same object comes back and not a copy,
        // so changes made through one are seen through the other.
        QCOMPARE(DomainMessages::DisplayObject(QVariant::fromValue(object)), object);
    }
};

// The test class with its Q_OBJECT is defined in a source file and not in a header, so the code
// moc generates for it is included below, after the class it needs to know.
QTEST_MAIN(TestCommandsLogic)
#include "TestCommandsLogic.moc"
