// How the main window stores the results that reach it, without the window: WHOIS answers and
// statistics written to the library.

#include "mainwindow/DomainTile.h"
#include "mainwindow/ResultStorage.h"

#include "FailingLibrary.h"
#include "HandlerTestSupport.h"
#include "TestPictures.h"
#include "app/PictureCache.h"
#include "app/StoredPicture.h"
#include "app/SystemFonts.h"
#include "platform/Basic.h"
#include "platform/HTTPSocket.h"
#include "prefs/TransportableArray.h"
#include "prefs/TransportableInteger.h"
#include "prefs/TransportableString.h"
#include "sitedata/WebSiteDetails.h"

#include <QPainter>
#include <QtTest>

using namespace HandlerTestSupport;

// Runs the storing functions against a scratch library that init() opens and cleanup() closes. Qt
// Test calls both around every test function and every data row, so rows, triggers and messages of
// one case do not reach the next. A test usually inserts domain 5, hands StoreWhois or
// StoreStatistics a result built in memory, compares the returned Outcome, and reads the tables
// back as text with "|" between the columns. Other tests show the same results on a display object
// with ShowWhois and ShowStatistics, or turn them into a status line with PageNote. Most
// statistics tests start from statistics() and change the fields they are about.
class TestResultStorage : public QObject, HandlerTestSupport::ScratchLibrary {
    Q_OBJECT

private slots:
    void init() { openLibrary(); }
    void cleanup() { closeLibrary(); }

    // ---- WHOIS results ----

    void whois_everyFieldInOneStatement()
    {
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName) VALUES (5, 'http://a.example')"));
        ResultStorage::WhoisAnswer answer;
        // The apostrophe and the double quotes would end a string early in a statement pasted
        // together from text. They come back unchanged below because the values are bound to the ?
        // marks.
        answer.registrar = QStringLiteral("O'Brien \"Names\"");
        answer.registrarUrl = QStringLiteral("http://registrar.example");
        answer.owner = QStringLiteral("Ann");
        answer.expiry = QDate(2030, 8, 13);
        answer.created = QDate(1995, 8, 14);
        answer.nameServers = {QStringLiteral("ns1.example"), QStringLiteral("ns2.example")};
        QCOMPARE(ResultStorage::StoreWhois(*mLibrary, 5, answer), ResultStorage::Outcome::Written);
        // Compares the statement itself as well as its effect: six columns in one UPDATE, with the
        // domain id bound last. A reordered column list fails here even when the stored values are
        // still right.
        QCOMPARE(mLibrary->currentSQL, QStringLiteral("UPDATE domains SET registrar=?,registrarUrl=?,Expiring=?,"
                                                      "Created=?,Owner=?,nameservers=? WHERE domainId=?"));
        // Dates are stored as ISO text, so QDate(2030, 8, 13) reads back as 2030-08-13, and the
        // list of name servers becomes one value joined with commas.
        QCOMPARE(value(QStringLiteral("SELECT registrar, registrarUrl, Expiring, Created, Owner, nameservers FROM domains")),
                 QStringLiteral("O'Brien \"Names\"|http://registrar.example|2030-08-13|1995-08-14|Ann|ns1.example,ns2.example"));
    }

    void whois_onlyWhatWasFound()
    {
        // The row starts with a registrar and an owner so that both outcomes show: the answer has
        // no registrar, so 'Kept' must survive, and it has an owner, so 'Bob' must be replaced.
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName, registrar, Owner) VALUES (5, 'http://a.example', "
                               "'Kept', 'Bob')"));
        ResultStorage::WhoisAnswer answer;
        answer.nameServers = {QStringLiteral("ns1.example")};
        // A NUL character inside the name must be dropped without cutting the text there: "A",
        // NUL, "nn" is stored as "Ann", not as "A".
        answer.owner = QStringLiteral("A") + QChar(0) + QStringLiteral("nn");
        QCOMPARE(ResultStorage::StoreWhois(*mLibrary, 5, answer), ResultStorage::Outcome::Written);
        QCOMPARE(value(QStringLiteral("SELECT registrar, Owner, nameservers FROM domains")),
                 QStringLiteral("Kept|Ann|ns1.example"));

        // Shown as stored: what the answer withholds keeps its value on the object too.
        const cDisplayObjectRef object = domain(QStringLiteral("http://a.example"), {{QStringLiteral("registrar"), QStringLiteral("Kept")}});
        ResultStorage::ShowWhois(*object, answer);
        QCOMPARE(object->GetPropertyAsString(QStringLiteral("registrar")), QStringLiteral("Kept"));
        QCOMPARE(object->GetPropertyAsString(QStringLiteral("nameservers")), QStringLiteral("ns1.example"));
    }

    void whois_anAnswerWithoutFieldsWritesNothing()
    {
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName, registrar) VALUES (5, 'http://a.example', 'Kept')"));
        // A default-made answer has no field set. StoreWhois must report this as NothingToWrite,
        // which a caller can tell from Written and from Failed.
        const ResultStorage::WhoisAnswer answer;
        QVERIFY(answer.IsEmpty());
        QCOMPARE(ResultStorage::StoreWhois(*mLibrary, 5, answer), ResultStorage::Outcome::NothingToWrite);
        QCOMPARE(value(QStringLiteral("SELECT registrar FROM domains")), QStringLiteral("Kept"));
    }

    void whois_forADeletedDomainWritesNoRow()
    {
        // No domain is inserted in this test, so id 99 matches no row. The count of 0 afterwards
        // shows that the result was not turned into a new domain.
        ResultStorage::WhoisAnswer answer;
        answer.registrar = QStringLiteral("Registrar");
        QCOMPARE(ResultStorage::StoreWhois(*mLibrary, 99, answer), ResultStorage::Outcome::DomainGone);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM domains")), QStringLiteral("0"));
    }

    void whois_aFailureRollsBackOnlyThisResult()
    {
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName) VALUES (5, 'http://a.example')"));
        // The trigger makes the UPDATE itself fail inside SQLite, so the failure comes while the
        // result is being stored and not before it starts. Its WHEN clause limits the refusal to
        // the registrar 'boom'.
        execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON domains WHEN NEW.registrar = 'boom' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        ResultStorage::WhoisAnswer answer;
        answer.registrar = QStringLiteral("boom");
        QCOMPARE(ResultStorage::StoreWhois(*mLibrary, 5, answer), ResultStorage::Outcome::Failed);
        // A failure is told to the user once and leaves no transaction open. The registrar reads
        // "<null>", which is how value() writes an SQL NULL, so the row is as it was inserted.
        QCOMPARE(mPresenter->messages.size(), 1);
        QVERIFY(!mLibrary->LinksDb->InTransaction());
        QCOMPARE(value(QStringLiteral("SELECT registrar FROM domains")), QStringLiteral("<null>"));
    }

    // Another operation's work still open when a result comes (the window's queue never lets
    // this happen): the result neither joins, commits nor rolls it back, and stores nothing.
    void results_inAnotherOperationsOpenTransaction_leaveItAlone_data()
    {
        QTest::addColumn<bool>("whois");
        QTest::newRow("WHOIS") << true;
        QTest::newRow("statistics") << false;
    }
    void results_inAnotherOperationsOpenTransaction_leaveItAlone()
    {
        QFETCH(bool, whois);
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName, pageTitle) VALUES (5, 'http://a.example', 'Old')"));
        // Run directly on the library, this statement leaves its transaction open, unlike the
        // execute() helper above, whose row is there for the later checks. It plays the part of
        // the other operation.
        mLibrary->SQLExecute(QStringLiteral("INSERT INTO groups (groupName) VALUES ('Pending')"));
        ResultStorage::WhoisAnswer answer;
        answer.registrar = QStringLiteral("Registrar");
        const ResultStorage::Outcome outcome =
            whois ? ResultStorage::StoreWhois(*mLibrary, 5, answer)
                  : ResultStorage::StoreStatistics(*mLibrary, statistics(5), QDateTime::currentDateTime());
        QCOMPARE(outcome, ResultStorage::Outcome::Failed);
        QVERIFY(mLibrary->LinksDb->InTransaction());
        // value() does not see the pending group, so 0 means that nobody has committed it. Taken
        // alone, 0 would also fit a rollback; the 1 after CommitDB() rules that out.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM groups WHERE groupName='Pending'")), QStringLiteral("0"));
        QVERIFY(mLibrary->CommitDB());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM groups WHERE groupName='Pending'")), QStringLiteral("1"));
        // One check serves both data rows: the expression is 1 when the registrar is still NULL
        // and the title is still 'Old', so neither kind of result has written to the domain.
        QCOMPARE(value(QStringLiteral("SELECT registrar IS NULL AND pageTitle = 'Old' FROM domains")), QStringLiteral("1"));
    }

    // ---- Statistics results ----

    ResultStorage::Statistics statistics(qint64 id) const
    {
        // Builds a full result for domain `id`. It stands among the slots, but Qt Test does not
        // run it as a test because it takes a parameter and returns a value.
        ResultStorage::Statistics made;
        made.domainId = id;
        // The two zeros are treated differently when stored. A page rank of 0 is a real figure and
        // gets a history row, while an Alexa rank of 0 means no rank, so the stored rank stays and
        // alexaRanks gets no row.
        made.pageRank = 0;
        made.alexaRank = 0;
        made.bookmarks = 12;
        made.incomingLinks = 345;
        made.stories = 6;
        made.ip = QStringLiteral("192.0.2.1");
        // Mixes an apostrophe, double quotes and a NUL. The stored title is expected as It's "A
        // title", with the NUL gone and the rest intact.
        made.pageTitle = QStringLiteral("It's \"A") + QChar(0) + QStringLiteral(" title\"");
        made.pageDescription = QStringLiteral("About");
        // Twelve links are two more than the ten that are stored, so the limit shows: from0 to
        // from9 are kept, from10 and from11 are dropped.
        for (int i = 0; i < 12; ++i) {
            cBackLink link;
            link.URL = link.ClickedURL = QStringLiteral("http://from%1.example").arg(i);
            made.backLinks << link;
        }
        made.tags.SetValue(QStringLiteral("seo"), 7);
        // A tag count that is no number is stored as 0 and the tag is kept. The apostrophe in the
        // tag's name must pass through unchanged too.
        made.tags.SetValue(QStringLiteral("o'tag"), QStringLiteral("many"));
        return made;
    }

    void statistics_storedInOneTransaction()
    {
        // The stored rank 4321 and the favicon have no counterpart in the result, which carries
        // rank 0 and no picture, so both must still be there at the end.
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName, currentAlexaRank, favicon) VALUES "
                               "(5, 'http://a.example', 4321, 'stored')"));
        // The old tag and the old back link are not among the new ones. Their absence from the
        // lists below shows that both tables are replaced for the domain, not added to.
        execute(QStringLiteral("INSERT INTO tags (domainId, tagName, count) VALUES (5, 'old', 1)"));
        execute(QStringLiteral("INSERT INTO backLinks (domainId, backLinkUrl) VALUES (5, 'http://old.example')"));
        // A fixed time makes both stored forms checkable: LastUpdated takes the date alone,
        // 2024-03-05, and dateRetrieved takes the date with the time, 2024-03-05 14:02:03.
        const QDateTime stamp(QDate(2024, 3, 5), QTime(14, 2, 3));
        QCOMPARE(ResultStorage::StoreStatistics(*mLibrary, statistics(5), stamp), ResultStorage::Outcome::Written);
        QVERIFY(!mLibrary->LinksDb->InTransaction());

        // The fields land under other column names: bookmarks 12 in totalTags, incomingLinks 345
        // in totalLinks and stories 6 in diggStories. The first two read back as 12.0 and 345.0.
        QCOMPARE(value(QStringLiteral("SELECT LastUpdated, totalTags, totalLinks, diggStories, currentPageRank, ip, "
                                      "pageTitle, pageDescription, currentAlexaRank, favicon FROM domains")),
                 QStringLiteral("2024-03-05|12.0|345.0|6|0|192.0.2.1|It's \"A title\"|About|4321|stored"));
        QCOMPARE(rows(QStringLiteral("SELECT domainId, dateRetrieved, pageRank FROM pageRanks")),
                 QStringList({"5|2024-03-05 14:02:03|0"}));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM alexaRanks")), QStringLiteral("0"));
        QStringList links;
        for (int i = 0; i < 10; ++i)
            links << QStringLiteral("http://from%1.example").arg(i);
        // Ordering by rowid gives the order of insertion, so this checks the sequence of the links
        // as well as which ones were kept.
        QCOMPARE(rows(QStringLiteral("SELECT backLinkUrl FROM backLinks ORDER BY rowid")), links);
        QCOMPARE(rows(QStringLiteral("SELECT tagName, count FROM tags ORDER BY rowid")), QStringList({"seo|7", "o'tag|0"}));
    }

    // Gathered without asking the site (no web address), the statistics say nothing of it: the
    // domain keeps its values and its LastUpdated date, so its next update asks again.
    void statistics_ofASiteNeverAsked_writeNothing()
    {
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName, LastUpdated, pageTitle) VALUES "
                               "(5, 'a example', '2024-03-01', 'Kept')"));
        ResultStorage::Statistics result = statistics(5);
        // The result still carries a title, links, tags and figures from statistics(). This one
        // flag must outweigh them all, which is why the stored title and date are checked along
        // with the three other tables.
        result.siteAsked = false;
        QCOMPARE(ResultStorage::StoreStatistics(*mLibrary, result, QDateTime(QDate(2024, 3, 5), QTime(1, 2, 3))),
                 ResultStorage::Outcome::NothingToWrite);
        QCOMPARE(value(QStringLiteral("SELECT LastUpdated, pageTitle FROM domains")),
                 QStringLiteral("2024-03-01|Kept"));
        for (const char *table : {"pageRanks", "backLinks", "tags"})
            QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), QStringLiteral("0"));
    }

    // A figure whose answer did not come says nothing of the site: the library keeps what it holds
    // for it. Without the home page the domain is not stamped as updated, so the next update asks
    // again; its title, description, address and favicon stay.
    void statistics_onlyWhatArrivedIsWritten_data()
    {
        QTest::addColumn<QStringList>("arrived");
        QTest::addColumn<QString>("domain");    // LastUpdated|pageTitle|pageDescription|ip|favicon kept
        QTest::addColumn<QString>("figures");   // totalTags|totalLinks|diggStories|currentPageRank|currentAlexaRank
        QTest::addColumn<QString>("history");   // rows of pageRanks, alexaRanks, backLinks, tags
        // The last part of these strings is the result of comparing favicon with 'stored': 1 means
        // that the old picture is still there, 0 that it was replaced.
        const QString keptDomain = QStringLiteral("2024-01-01|Flip Stored Title|Kept|192.0.2.9|1");
        const QString newDomain = QStringLiteral("2024-03-05|New title|New|192.0.2.1|0");
        const QString keptFigures = QStringLiteral("3.0|4.0|5|6|7");
        // The history counts start at one row per table. The two rank tables grow to 2, while the
        // back links are replaced by ten and the tags by two, which gives 2|2|10|2.
        QTest::newRow("everything") << QStringList{"page", "bookmarks", "backLinks", "pageRank", "traffic", "stories"}
                                    << newDomain << QStringLiteral("12.0|345.0|8|2|987")
                                    << QStringLiteral("2|2|10|2");
        QTest::newRow("nothing") << QStringList{} << keptDomain << keptFigures << QStringLiteral("1|1|1|1");
        // The figures and the history match the first row, but the domain part is the stored one,
        // date included: the services alone do not count as an update of the domain.
        QTest::newRow("the services without the page")
            << QStringList{"bookmarks", "backLinks", "pageRank", "traffic", "stories"} << keptDomain
            << QStringLiteral("12.0|345.0|8|2|987") << QStringLiteral("2|2|10|2");
        QTest::newRow("the page without the services") << QStringList{"page"} << newDomain << keptFigures
                                                       << QStringLiteral("1|1|1|1");
        QTest::newRow("the page rank alone") << QStringList{"pageRank"} << keptDomain
                                             << QStringLiteral("3.0|4.0|5|2|7") << QStringLiteral("2|1|1|1");
        // The traffic answer brings two figures, totalLinks 345 and rank 987, yet the link list
        // stays at its one old row, because the list belongs to the separate backLinks answer.
        QTest::newRow("the traffic data alone") << QStringList{"traffic"} << keptDomain
                                                << QStringLiteral("3.0|345.0|5|6|987") << QStringLiteral("1|2|1|1");
    }
    void statistics_onlyWhatArrivedIsWritten()
    {
        QFETCH(QStringList, arrived);
        QFETCH(QString, domain);
        QFETCH(QString, figures);
        QFETCH(QString, history);
        execute(QStringLiteral(
            "INSERT INTO domains (domainId, domainName, LastUpdated, pageTitle, pageDescription, ip, favicon, "
            "totalTags, totalLinks, diggStories, currentPageRank, currentAlexaRank) VALUES (5, 'http://a.example', "
            "'2024-01-01', 'Flip Stored Title', 'Kept', '192.0.2.9', 'stored', 3, 4, 5, 6, 7)"));
        execute(QStringLiteral("INSERT INTO pageRanks (domainId, pageRank) VALUES (5, 6)"));
        execute(QStringLiteral("INSERT INTO alexaRanks (domainId, alexaRank) VALUES (5, 7)"));
        execute(QStringLiteral("INSERT INTO backLinks (domainId, backLinkUrl) VALUES (5, 'http://old.example')"));
        execute(QStringLiteral("INSERT INTO tags (domainId, tagName, count) VALUES (5, 'old', 1)"));
        ResultStorage::Statistics result = statistics(5);
        result.pageTitle = QStringLiteral("New title");
        result.pageDescription = QStringLiteral("New");
        result.pageRank = 2;
        result.alexaRank = 987;
        result.stories = 8;
        // The values are taken by position, so their order has to follow the order in which `read`
        // expects them. Two swapped entries would still compile and would mark the wrong answer as
        // arrived.
        result.read = {arrived.contains("page"),    arrived.contains("bookmarks"), arrived.contains("backLinks"),
                       arrived.contains("pageRank"), arrived.contains("traffic"),  arrived.contains("stories")};
        if (!result.read.page) {
            // What the reader leaves of a page it did not get.
            result.pageTitle.clear();
            result.pageDescription.clear();
            result.ip.clear();
        }
        // The favicon is set even in the rows without the page, where the stored one is expected
        // to stay. So read.page decides about the picture, not whether the result holds one.
        result.favicon = solid(16, 16, Qt::blue);
        const ResultStorage::Outcome outcome =
            ResultStorage::StoreStatistics(*mLibrary, result, QDateTime(QDate(2024, 3, 5), QTime(1, 2, 3)));
        QCOMPARE(outcome, arrived.isEmpty() ? ResultStorage::Outcome::NothingToWrite : ResultStorage::Outcome::Written);
        QVERIFY(!mLibrary->LinksDb->InTransaction());

        QCOMPARE(value(QStringLiteral("SELECT LastUpdated, pageTitle, pageDescription, ip, favicon = 'stored' FROM domains")),
                 domain);
        QCOMPARE(value(QStringLiteral("SELECT totalTags, totalLinks, diggStories, currentPageRank, currentAlexaRank "
                                      "FROM domains")),
                 figures);
        QCOMPARE(value(QStringLiteral("SELECT (SELECT COUNT(*) FROM pageRanks), (SELECT COUNT(*) FROM alexaRanks), "
                                      "(SELECT COUNT(*) FROM backLinks), (SELECT COUNT(*) FROM tags)")),
                 history);
    }

    // The status line says why a domain's home page could not be read.
    void pageNote_saysWhyThePageWasNotRead_data()
    {
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("redirectedTooOften");
        QTest::addColumn<QString>("note");
        const QString start = QStringLiteral("the home page of a.example could not be read: ");
        QTest::newRow("read") << true << 200 << 0 << false << QString();
        QTest::newRow("not found") << false << 404 << 0 << false << start + QStringLiteral("the server answered 404");
        // Status 302 with the flag set reads as a redirect loop, while 301 without it, in the next
        // row, is reported as a plain status. The flag therefore has to be looked at before the
        // status.
        QTest::newRow("redirect loop") << false << 302 << 0 << true
                                       << start + QStringLiteral("a redirect loop (too many redirects)");
        QTest::newRow("a redirect to nowhere") << false << 301 << 0 << false
                                               << start + QStringLiteral("the server answered 301");
        // With status 0 no server answer came, so from here on the socket error chooses the words.
        QTest::newRow("no answer") << false << 0 << int(HTTPSocket::kErrorTimedOut) << false
                                   << start + QStringLiteral("no answer within 7 s");
        QTest::newRow("name not found") << false << 0 << int(HTTPSocket::kErrorNameResolution) << false
                                        << start + QStringLiteral("its name was not found");
        QTest::newRow("refused") << false << 0 << int(HTTPSocket::kErrorLostConnection) << false
                                 << start + QStringLiteral("the connection was refused or lost");
        QTest::newRow("secure connection") << false << 0 << int(HTTPSocket::kErrorSecureConnection) << false
                                           << start + QStringLiteral("the secure connection failed");
        QTest::newRow("no web address") << false << 0 << int(HTTPSocket::kErrorUnsupportedURL) << false
                                        << start + QStringLiteral("its address is no web address");
        // An error without words of its own is shown by its number, so this row also fixes the
        // value of kErrorOther at 100.
        QTest::newRow("another failure") << false << 0 << int(HTTPSocket::kErrorOther) << false
                                         << start + QStringLiteral("error 100");
    }
    void pageNote_saysWhyThePageWasNotRead()
    {
        QFETCH(bool, read);
        QFETCH(int, status);
        QFETCH(int, error);
        QFETCH(bool, redirectedTooOften);
        QFETCH(QString, note);
        ResultStorage::Statistics result = statistics(5);
        result.read.page = read;
        result.pageStatus = status;
        result.pageError = error;
        result.pageRedirectedTooOften = redirectedTooOften;
        // Given in milliseconds and shown in seconds: 7000 becomes "no answer within 7 s" in the
        // timeout row. The other rows do not mention it.
        result.pageTimeoutMs = 7000;
        QCOMPARE(ResultStorage::PageNote(result, QStringLiteral("a.example")), note);
    }

    // The note is made from what the statistics client kept of the page's request.
    void pageNote_ofTheClient_namesARedirectLoop()
    {
        // No request is sent; the two fields are set by hand as a request would leave them.
        // StatisticsOf() must also carry over that the page was not read, or the note would be
        // empty.
        WebSiteDetails client;
        client.PageStatus = 302;
        client.PageRedirectedTooOften = true;
        QCOMPARE(ResultStorage::PageNote(ResultStorage::StatisticsOf(client), QStringLiteral("a.example")),
                 QStringLiteral("the home page of a.example could not be read: a redirect loop (too many redirects)"));
    }

    void statistics_aRankAFaviconAndBlogFiguresWhenPresent()
    {
        // The blog figures below have no entry for atomUrl, so its 'kept' must survive while the
        // columns that have one are filled.
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName, blogUrl, atomUrl) VALUES (5, 'http://a.example', "
                               "'http://blog.example', 'kept')"));
        ResultStorage::Statistics result = statistics(5);
        result.alexaRank = 987;
        result.favicon = solid(16, 16, QColor(0, 0, 255));
        Dictionary blog;
        // The keys are written in differing case on purpose: "NAME" and "RssUrl" must still reach
        // blogName and rssUrl. "author" has no place among the checked columns and must not make
        // the statement fail.
        blog.SetValue(QStringLiteral("NAME"), QStringLiteral("Blog"));
        blog.SetValue(QStringLiteral("RssUrl"), QStringLiteral("http://blog.example/rss"));
        blog.SetValue(QStringLiteral("rank"), QStringLiteral("42"));
        blog.SetValue(QStringLiteral("author"), QStringLiteral("ignored"));
        result.blog = blog;
        QCOMPARE(ResultStorage::StoreStatistics(*mLibrary, result, QDateTime(QDate(2024, 3, 5), QTime(1, 2, 3))),
                 ResultStorage::Outcome::Written);
        QCOMPARE(value(QStringLiteral("SELECT currentAlexaRank, blogName, rssUrl, blogRank, atomUrl FROM domains")),
                 QStringLiteral("987|Blog|http://blog.example/rss|42|kept"));
        QCOMPARE(rows(QStringLiteral("SELECT alexaRank FROM alexaRanks")), QStringList({"987"}));
        const QString favicon = value(QStringLiteral("SELECT favicon FROM domains"));
        const QStringList lines = favicon.split(QLatin1Char('\n'));
        // The picture is stored as base64 text broken into lines of 76 characters. More than one
        // line is asked for first, since a short text without a break would prove nothing about
        // the wrapping.
        QVERIFY(lines.size() > 1 && lines.first().size() == 76);
        // fromBase64() skips the line breaks in its default mode, so the wrapped text can be
        // decoded as it was read.
        QCOMPARE(StoredPicture::Decode(QByteArray::fromBase64(favicon.toLatin1())).size(), QSize(16, 16));
    }

    void statistics_aFailureRollsBackOnlyThisResult()
    {
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName, pageTitle) VALUES (5, 'http://a.example', 'Old')"));
        // Refuses the back links alone. The other parts of the result would succeed, so the empty
        // pageRanks and the old title below show that the whole result is undone together.
        execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON backLinks BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        QCOMPARE(ResultStorage::StoreStatistics(*mLibrary, statistics(5), QDateTime::currentDateTime()),
                 ResultStorage::Outcome::Failed);
        QCOMPARE(mPresenter->messages.size(), 1);
        QVERIFY(!mLibrary->LinksDb->InTransaction());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM pageRanks")), QStringLiteral("0"));
        QCOMPARE(value(QStringLiteral("SELECT pageTitle FROM domains")), QStringLiteral("Old"));
    }

    // Another program holds the library, against the commit (it reads) or against the look for the
    // result's domain too (it writes): the result is a failure, never claimed as stored nor taken
    // for one of a domain that is gone (which a caller may still show), and nothing of it stays
    // open for a later commit.
    void results_thatTheLibraryCannotTake_failAndLeaveTheFileAsItWas_data()
    {
        // `writer` picks the lock: a reader lets StoreWhois and StoreStatistics get as far as the
        // commit, a writer already stops the search for the domain.
        QTest::addColumn<bool>("whois");
        QTest::addColumn<bool>("writer");
        QTest::newRow("WHOIS, commit held") << true << false;
        QTest::newRow("statistics, commit held") << false << false;
        QTest::newRow("WHOIS, domain not looked for") << true << true;
        QTest::newRow("statistics, domain not looked for") << false << true;
    }
    void results_thatTheLibraryCannotTake_failAndLeaveTheFileAsItWas()
    {
        QFETCH(bool, whois);
        QFETCH(bool, writer);
        execute(QStringLiteral("INSERT INTO domains (domainId, domainName, registrar, pageTitle) VALUES "
                               "(5, 'http://a.example', 'Old', 'Old')"));
        ResultStorage::Outcome outcome;
        {
            // One of the two is filled and holds the library until the inner block ends. The block
            // must close before the checks below, which need the library free again; that is also
            // why `outcome` is declared outside it.
            std::optional<FailingLibrary::OtherReader> reader;
            std::optional<FailingLibrary::OtherWriter> other;
            if (writer)
                other.emplace(*mLibrary);
            else
                reader.emplace(*mLibrary);
            if (whois) {
                ResultStorage::WhoisAnswer answer;
                answer.registrar = QStringLiteral("New");
                outcome = ResultStorage::StoreWhois(*mLibrary, 5, answer);
            } else {
                outcome = ResultStorage::StoreStatistics(*mLibrary, statistics(5), QDateTime::currentDateTime());
            }
        }
        QCOMPARE(outcome, ResultStorage::Outcome::Failed);
        QCOMPARE(mPresenter->messages.size(), 1);
        QVERIFY(!mLibrary->LinksDb->InTransaction());
        // Commits on purpose after the failure. Had a statement of the result stayed pending, it
        // would reach the file here and the next two checks would find 'New' or a page rank row.
        QVERIFY(mLibrary->CommitDB());
        QCOMPARE(value(QStringLiteral("SELECT registrar, pageTitle FROM domains")), QStringLiteral("Old|Old"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM pageRanks")), QStringLiteral("0"));
    }

    void statistics_forADeletedDomainWriteNoRow()
    {
        // The result is complete but domain 5 does not exist. The four tables must stay empty, or
        // rows would be left behind that belong to no domain.
        QCOMPARE(ResultStorage::StoreStatistics(*mLibrary, statistics(5), QDateTime::currentDateTime()),
                 ResultStorage::Outcome::DomainGone);
        for (const char *table : {"pageRanks", "alexaRanks", "backLinks", "tags"})
            QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), QStringLiteral("0"));
    }

    void statistics_shownOnTheObject()
    {
        // The object starts with a red favicon, a rank and a cached width of 560, so that each can
        // be seen to stay or to change when the result is shown on it.
        const cDisplayObjectRef object = domain(QStringLiteral("http://a.example"),
                                                {{QStringLiteral("favicon"), solid(16, 16, Qt::red)},
                                                 {QStringLiteral("currentAlexaRank"), 4321.0},
                                                 {DomainTile::kCacheWidth, 560}});
        ResultStorage::Statistics result = statistics(5);
        Dictionary blog;
        // Blog figures arrive as text and are converted: "12" becomes the number 12, the date is
        // cut out of the longer time text, and "lots", being no number, leaves the property unset.
        blog.SetValue(QStringLiteral("inboundlinks"), QStringLiteral("12"));
        blog.SetValue(QStringLiteral("fb_reach"), QStringLiteral("lots"));
        blog.SetValue(QStringLiteral("lastupdate"), QStringLiteral("2008-01-02 10:11:12 GMT"));
        result.blog = blog;
        ResultStorage::ShowStatistics(*object, result);
        QCOMPARE(object->GetProperty(QStringLiteral("totalLinks")), QVariant(345.0));
        QCOMPARE(object->GetProperty(QStringLiteral("diggStories")), QVariant(6));
        QCOMPARE(object->GetProperty(QStringLiteral("inBoundLinksBlog")), QVariant(12));
        QVERIFY(!object->GetProperty(QStringLiteral("fb_reach")).isValid());
        QCOMPARE(object->GetProperty(QStringLiteral("blogLastUpdate")).toDate(), QDate(2008, 1, 2));
        // No favicon and no rank came: the object keeps what the library keeps.
        QCOMPARE(object->GetProperty(QStringLiteral("favicon")).value<QImage>().pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(object->GetProperty(QStringLiteral("currentAlexaRank")), QVariant(4321.0));
        QCOMPARE(object->GetProperty(DomainTile::kCacheWidth).toInt(), 560);

        result.favicon = solid(16, 16, Qt::blue);
        // The same result is shown again with a favicon as the one difference, so the cached width
        // going from 560 to 0 can be put down to the new picture.
        ResultStorage::ShowStatistics(*object, result);
        QCOMPARE(object->GetProperty(QStringLiteral("favicon")).value<QImage>().pixelColor(0, 0), QColor(Qt::blue));
        // The new favicon is drawn, not the picture prepared from the old one.
        QCOMPARE(object->GetProperty(DomainTile::kCacheWidth).toInt(), 0);
    }
};

// Supplies main(). The moc file is included after it because a class with Q_OBJECT that is
// declared in a .cpp file has its generated code compiled in that same file.
QTEST_MAIN(TestResultStorage)
#include "TestResultStorage.moc"
