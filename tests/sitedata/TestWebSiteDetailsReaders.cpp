#include "sitedata/WebSiteDetails.h"

#include "FakePresenter.h"
#include "TestHome.h"
#include "prefs/Preferences.h"
#include "sitedata/SiteDataKeys.h"

#include <QElapsedTimer>
#include <QtTest>

// Each reader of the statistics client on small answer bodies.
class TestWebSiteDetailsReaders : public QObject {
    Q_OBJECT
private slots:
    void deliciousTags_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("tags"); // name=value|... with the value's type: i integer, t text
        QTest::addColumn<double>("total");
        QTest::newRow("four bytes or fewer") << QByteArray("{}{}") << QString() << 0.0;
        QTest::newRow("two lists and totals summed")
            << QByteArray("[{\"top_tags\": {\"web\": 10, \"news\": 2}, \"total_posts\": 3},"
                          " {\"top_tags\":{\"web\":5}, \"total_posts\":4}]")
            << QStringLiteral("web=15i|news= 2t") << 7.0;
        QTest::newRow("a tag once keeps its count text") << QByteArray("{\"top_tags\": {\"web\": 10}}")
                                                         << QStringLiteral("web= 10t") << 0.0;
        QTest::newRow("names differing in case are one tag")
            << QByteArray("{\"top_tags\": {\"Web\": 1, \"web\": 2}}") << QStringLiteral("Web=3i") << 0.0;
        QTest::newRow("no lists") << QByteArray("{\"nothing\": true}") << QString() << 0.0;
    }
    void deliciousTags()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, tags);
        QFETCH(double, total);
        WebSiteDetails client;
        client.ParseDeliciousTags(body);
        QStringList seen;
        for (int i = 0; i < client.Tags.Count(); ++i) {
            const QVariant value = client.Tags.ValueAt(i);
            seen << client.Tags.Key(i) + QLatin1Char('=') + value.toString()
                        + (value.typeId() == QMetaType::Int ? u'i' : u't');
        }
        QCOMPARE(seen.join(QLatin1Char('|')), tags);
        QCOMPARE(client.Total, total);
    }

    void yahooBackLinks()
    {
        auto entry = [](const char *address) {
            return QByteArray("<li>\n<div class=\"site-listing\">\n<a href=\"/siteinfo/x\" class=\"title\"><strong>X</strong></a><br/>\n"
                              "<p>\n") + address + "\n<br/>\n</p>\n<br/>\n</div></li>\n";
        };
        WebSiteDetails client;
        client.ParseYahooBackLinks("<ul>" + entry("example.org") + entry("https://secure.example.net/") + "</ul>");
        QCOMPARE(client.BackLinks.size(), 2);
        QCOMPARE(client.BackLinks.at(0).URL, QStringLiteral("http://example.org"));
        QCOMPARE(client.BackLinks.at(0).ClickedURL, QStringLiteral("http://example.org"));
        QVERIFY(client.BackLinks.at(0).Title.isEmpty());
        QCOMPARE(client.BackLinks.at(1).URL, QStringLiteral("https://secure.example.net/"));

        WebSiteDetails empty;
        empty.ParseYahooBackLinks("<html><body>No links</body></html>");
        QVERIFY(empty.BackLinks.isEmpty());
    }

    void pageRank_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("rank");
        QTest::newRow("seven") << QByteArray("Rank_1:1:7\n") << 7;
        QTest::newRow("one character only") << QByteArray("Rank_1:1:10\n") << 1;
        QTest::newRow("no marker") << QByteArray("nothing here") << 0;
        QTest::newRow("marker at the end") << QByteArray("Rank_1:1:") << 0;
    }
    void pageRank()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, rank);
        WebSiteDetails client;
        client.ParsePageRank(body);
        QCOMPARE(client.PageRANK, rank);
    }

    void alexaData_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("rank");
        QTest::addColumn<double>("links");
        QTest::newRow("both") << QByteArray("<ALEXA><SD><POPULARITY URL=\"example.com/\" TEXT=\"1234\"/>"
                                            "<LINKSIN NUM=\"56\" /></SD></ALEXA>") << 1234 << 56.0;
        QTest::newRow("empty rank text") << QByteArray("<POPULARITY URL=\"x/\" TEXT=\"\"/><LINKSIN NUM=\"2\"/>")
                                         << 0 << 2.0;
        QTest::newRow("lower case") << QByteArray("<popularity url=\"x/\" text=\"9\"/>") << 9 << 0.0;
        QTest::newRow("beyond 32 bits") << QByteArray("<POPULARITY URL=\"x/\" TEXT=\"99999999999\"/>")
                                        << 2147483647 << 0.0;
        QTest::newRow("nothing") << QByteArray("<html/>") << 0 << 0.0;
    }
    void alexaData()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, rank);
        QFETCH(double, links);
        WebSiteDetails client;
        QVERIFY(client.ParseAlexaPage(body).isEmpty());
        QCOMPARE(client.AlexaRank, rank);
        QCOMPARE(client.backLinksTotal, links);
    }

    void digg_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count");
        QTest::newRow("one total") << QByteArray("<stories timestamp=\"1\" total=\"12\" offset=\"0\">") << 12;
        QTest::newRow("last of several on the line")
            << QByteArray("<stories total=\"12\" count=\"1\" total=\"34\">") << 34;
        QTest::newRow("none") << QByteArray("<error code=\"1\"/>") << 0;
    }
    void digg()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        WebSiteDetails client;
        client.ParseDigg(body);
        QCOMPARE(client.DiggCount, count);
    }

    void facebook_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("likes");
        QTest::addColumn<int>("shares");
        QTest::newRow("both") << QByteArray("{\"likes\": 5, \"shares\": 7}") << 5 << 7;
        QTest::newRow("only shares keeps likes") << QByteArray("{\"id\":\"x\",\"shares\":3}") << -1 << 3;
        QTest::newRow("likes last member not found") << QByteArray("{\"shares\":1,\"likes\":8}") << -1 << 1;
    }
    void facebook()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, likes);
        QFETCH(int, shares);
        WebSiteDetails client;
        client.FBLikeCount = -1;
        client.FBShareCount = -1;
        client.ParseFacebook(body);
        QCOMPARE(client.FBLikeCount, likes);
        QCOMPARE(client.FBShareCount, shares);
    }

    void technorati_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("set");
        QTest::addColumn<QString>("entries");
        QTest::addColumn<int>("queued");
        QTest::newRow("weblog with one feed")
            << QByteArray("<?xml version=\"1.0\"?><tapi><document><result><url>u</url><weblog>"
                          "<name>My Blog</name><rssurl>http://blog.example/rss?a=1&amp;b=2</rssurl>"
                          "<inboundlinks>12</inboundlinks><empty/></weblog><weblog><name>second</name></weblog>"
                          "</result></document></tapi>")
            << true << QStringLiteral("name=My Blog|rssurl=http://blog.example/rss?a=1&b=2|inboundlinks=12") << 1;
        QTest::newRow("no weblog") << QByteArray("<tapi><document><result><url>u</url></result></document></tapi>")
                                   << true << QString() << 0;
        QTest::newRow("no result") << QByteArray("<tapi><document><error>bad key</error></document></tapi>")
                                   << false << QString() << 0;
        QTest::newRow("not well-formed") << QByteArray("<tapi><document><result>") << false << QString() << 0;
        // Each entry holds the value of its first node, whatever its kind; blank text is no node,
        // and a later entry of the same name (in any letter case) replaces an earlier one.
        QTest::newRow("first nodes of every kind")
            << QByteArray("<r><x><result><weblog><a><!--c--></a><b><![CDATA[cd]]></b><c><?p data?></c><d><e/></d>"
                          "<f> </f>text<!--skip--><g>v1</g><G>v2</G></weblog></result></x></r>")
            << true << QStringLiteral("a=c|b=cd|c=data|d=|g=v2") << 0;
        QTest::newRow("an instruction named result ends the search")
            << QByteArray("<r><?result here?><weblog/></r>") << true << QString() << 0;
        QTest::newRow("blank text before the result")
            << QByteArray("<r>\n  <x>&#x20;<result><weblog><name>n</name></weblog></result></x></r>") << true
            << QStringLiteral("name=n") << 0;
        QTest::newRow("a comment before the result") << QByteArray("<r><!--c--><result/></r>") << false << QString()
                                                     << 0;
        QTest::newRow("nested deep, within what an answer may hold")
            << QByteArray("<a>").repeated(200) + "<result><weblog><name>deep</name></weblog></result>"
                   + QByteArray("</a>").repeated(200)
            << true << QStringLiteral("name=deep") << 0;
        QTest::newRow("nested deeper than any answer")
            << QByteArray("<a>").repeated(300) + "<result><weblog><name>deep</name></weblog></result>"
                   + QByteArray("</a>").repeated(300)
            << false << QString() << 0;
        QTest::newRow("a document type declaring entities")
            << QByteArray("<!DOCTYPE r [<!ENTITY e \"<result/>\">]><r>&e;</r>") << false << QString() << 0;
        // A document type has its place before the first element, once; the stream reader takes
        // one anywhere.
        QTest::newRow("a document type before the answer")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE t SYSTEM \"t.dtd\"><t><result><weblog><name>v</name>"
                          "</weblog></result></t>")
            << true << QStringLiteral("name=v") << 0;
        QTest::newRow("a document type inside the weblog")
            << QByteArray("<t><result><weblog><name>v</name><!DOCTYPE x></weblog></result></t>") << false << QString()
            << 0;
        QTest::newRow("a document type before the first entry")
            << QByteArray("<t><result><weblog><!DOCTYPE x><rssurl>http://blog.example/rss</rssurl></weblog></result></t>")
            << false << QString() << 0;
        QTest::newRow("a document type after the answer")
            << QByteArray("<t><result><weblog><name>v</name></weblog></result></t><!DOCTYPE t>") << false << QString()
            << 0;
        QTest::newRow("two document types")
            << QByteArray("<!DOCTYPE t><!DOCTYPE t><t><result><weblog><name>v</name></weblog></result></t>") << false
            << QString() << 0;
    }
    void technorati()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, set);
        QFETCH(QString, entries);
        QFETCH(int, queued);
        TestHome home;
        Preferences::instance().SetStringValue(SiteDataKeys::kFeedBurnerHost.Name, QStringLiteral("feeds.test"));
        WebSiteDetails client;
        client.ParseTechnoratiFeed(body);
        QCOMPARE(client.TechnoratiTags.has_value(), set);
        if (set) {
            QStringList seen;
            for (int i = 0; i < client.TechnoratiTags->Count(); ++i)
                seen << client.TechnoratiTags->Key(i) + QLatin1Char('=') + client.TechnoratiTags->ValueAt(i).toString();
            QCOMPARE(seen.join(QLatin1Char('|')), entries);
        }
        QCOMPARE(client.Urls.size(), queued);
        QCOMPARE(client.RequestLabels().size(), queued);
        if (queued) {
            QCOMPARE(client.RequestLabels().at(0), QStringLiteral("FeedBurner"));
            QCOMPARE(client.Urls.at(0), QStringLiteral("https://feeds.test/api/awareness/1.0/GetFeedData?uri="
                                                       "http%3A%2F%2Fblog.example%2Frss%3Fa%3D1%26b%3D2"));
        }
        Preferences::instance().SetStringValue(SiteDataKeys::kFeedBurnerHost.Name, SiteDataKeys::kFeedBurnerHost.Default);
    }

    void feedBurner()
    {
        WebSiteDetails client;
        client.ParseFeedBurner("<?xml version=\"1.0\"?><rsp stat=\"ok\"><feed id=\"1\"><entry date=\"d\" "
                               "hits=\"5\" circulation=\"3\" reach=\"2\"/></feed></rsp>");
        QVERIFY(client.TechnoratiTags);
        QCOMPARE(client.TechnoratiTags->Value(QStringLiteral("fb_hits")).toString(), QStringLiteral("5"));
        QCOMPARE(client.TechnoratiTags->Value(QStringLiteral("fb_circulation")).toString(), QStringLiteral("3"));
        QCOMPARE(client.TechnoratiTags->Value(QStringLiteral("fb_reach")).toString(), QStringLiteral("2"));

        // A later answer replaces the figures; a missing attribute gives an empty text.
        client.ParseFeedBurner("<rsp><feed><entry hits=\"9\"/></feed></rsp>");
        QCOMPARE(client.TechnoratiTags->Value(QStringLiteral("fb_hits")).toString(), QStringLiteral("9"));
        QCOMPARE(client.TechnoratiTags->Value(QStringLiteral("fb_reach")).toString(), QString());

        WebSiteDetails broken;
        broken.ParseFeedBurner("not xml at all <");
        QVERIFY(broken.TechnoratiTags);
        QCOMPARE(broken.TechnoratiTags->Count(), 0);
    }

    void feedBurner_readsTheFirstNodeOfTheLastFeed_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("figures"); // hits,circulation,reach; empty: none read
        QTest::newRow("the last feed of the top element, in any letter case")
            << QByteArray("<?xml version=\"1.0\"?><?pi?><rsp><feed><e hits=\"1\"/></feed><x/><FEED><e hits=\"2\" "
                          "reach=\"4\"/></FEED><other><feed><e hits=\"9\"/></feed></other></rsp>")
            << QStringLiteral("2,,4");
        QTest::newRow("a feed whose first node is text") << QByteArray("<rsp><feed>text<e hits=\"1\"/></feed></rsp>")
                                                        << QStringLiteral(",,");
        QTest::newRow("an empty feed") << QByteArray("<rsp><feed/></rsp>") << QStringLiteral(",,");
        QTest::newRow("a comment before the top element")
            << QByteArray("<!--c--><rsp><feed><e hits=\"1\"/></feed></rsp>") << QString();
        QTest::newRow("no feed") << QByteArray("<rsp stat=\"fail\"><err msg=\"x\"/></rsp>") << QString();
        QTest::newRow("a document type inside the feed")
            << QByteArray("<rsp><feed><e hits=\"1\"/><!DOCTYPE rsp></feed></rsp>") << QString();
        QTest::newRow("a document type after the answer")
            << QByteArray("<rsp><feed><e hits=\"1\"/></feed></rsp><!DOCTYPE rsp>") << QString();
        QTest::newRow("a document type before the answer")
            << QByteArray("<!DOCTYPE rsp><rsp><feed><e hits=\"1\"/></feed></rsp>") << QStringLiteral("1,,");
        QTest::newRow("a tag of too many attributes")
            << QByteArray("<rsp><feed><e hits=\"1\" ") + QByteArray("a=\"\" ").repeated(300) + "/></feed></rsp>"
            << QString();
    }
    void feedBurner_readsTheFirstNodeOfTheLastFeed()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, figures);
        WebSiteDetails client;
        client.ParseFeedBurner(body);
        QVERIFY(client.TechnoratiTags);
        if (figures.isEmpty()) {
            QCOMPARE(client.TechnoratiTags->Count(), 0);
            return;
        }
        const QStringList read{client.TechnoratiTags->Value(QStringLiteral("fb_hits")).toString(),
                               client.TechnoratiTags->Value(QStringLiteral("fb_circulation")).toString(),
                               client.TechnoratiTags->Value(QStringLiteral("fb_reach")).toString()};
        QCOMPARE(read.join(QLatin1Char(',')), figures);
    }

    // Answers of 2 MiB, the most a service answer may be, of the shapes that take a document tree
    // or the XML reader time growing faster than their size: each is read at once.
    void blogAnswers_ofAnyShapeAreReadAtOnce_data()
    {
        constexpr qsizetype kAnswerSize = WebSiteDetails::kMaxAnswerSize;
        const auto filled = [](QByteArray text, const QByteArray &unit, const QByteArray &end = {}) {
            text += unit.repeated((kAnswerSize - text.size() - end.size()) / unit.size());
            return text + end;
        };
        QTest::addColumn<QByteArray>("body");
        const QByteArray levels = QByteArray("<a>").repeated(kAnswerSize / 7);
        QTest::newRow("nested") << levels + QByteArray("</a>").repeated(kAnswerSize / 7);
        QTest::newRow("nested, never closed") << filled("<tapi><document><result><weblog>", "<a>");
        QTest::newRow("attributes") << filled("<rsp><feed><entry ", "a=\"\" ", "/></feed></rsp>");
        QTest::newRow("declarations") << filled("<!DOCTYPE r [<!ATTLIST r ", "a CDATA 'x' ", ">]><r/>");
        QTest::newRow("entries") << filled("<r><result><weblog>", "<name>n</name>", "</weblog></result></r>");
    }
    void blogAnswers_ofAnyShapeAreReadAtOnce()
    {
        QFETCH(QByteArray, body);
        QElapsedTimer clock;
        clock.start();
        WebSiteDetails client;
        client.ParseTechnoratiFeed(body);
        client.ParseFeedBurner(body);
        // Far more than the reading takes, far less than a document tree of such an answer.
        QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
    }

    void sitePage_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::newRow("plain") << QByteArray("<html><head><title>Home &amp; Away</title>"
                                             "<meta name=\"description\" content=\"About us\"></head></html>")
                               << QStringLiteral("Home &amp; Away") << QStringLiteral("About us");
        QTest::newRow("latin-1 page")
            << QByteArray("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">"
                          "<title>Caf\xe9</title><meta name=\"description\" content=\"cr\xe8me\"></head></html>")
            << QStringLiteral("Caf\u00e9") << QStringLiteral("cr\u00e8me");
        QTest::newRow("charset with semicolon and case")
            << QByteArray("<META HTTP-EQUIV=\"CONTENT-TYPE\" CONTENT=\"text/html; charset=ISO-8859-1;\">"
                          "<TITLE>\xc0 la</TITLE><META NAME=\"DESCRIPTION\" CONTENT=\"x\">")
            << QStringLiteral("\u00c0 la") << QStringLiteral("x");
        QTest::newRow("charset known only to iconv")
            << QByteArray("<meta http-equiv=\"content-type\" content=\"text/html;charset=koi8-r\"><title>\xf0\xd2\xc9</title>")
            << QStringLiteral("\u041f\u0440\u0438") << QString();
        QTest::newRow("unlabelled utf-8") << QByteArray("<title>na\xc3\xafve</title>") << QStringLiteral("na\u00efve")
                                          << QString();
        QTest::newRow("unlabelled windows-1252") << QByteArray("<title>\x93quoted\x94 \xe9</title>")
                                                 << QStringLiteral("\u201cquoted\u201d \u00e9") << QString();
        QTest::newRow("unknown charset falls back")
            << QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=no-such-set\"><title>ok</title>")
            << QStringLiteral("ok") << QString();
        QTest::newRow("html5 charset attribute")
            << QByteArray("<meta charset=\"iso-8859-1\"><title>\xe9t\xe9</title>") << QStringLiteral("\u00e9t\u00e9")
            << QString();
        // A title is read as a browser shows it: a line end, with the blanks around it, is one
        // space, and a title over several lines loses the blanks at its ends.
        QTest::newRow("title over two lines") << QByteArray("<title>First\nSecond</title>") << QStringLiteral("First Second")
                                              << QString();
        QTest::newRow("title on lines of its own")
            << QByteArray("<head>\r\n  <title>\r\n    My Site\r\n    | Home\r\n  </title>\r\n</head>")
            << QStringLiteral("My Site | Home") << QString();
        QTest::newRow("title with attributes") << QByteArray("<title lang=\"en\" dir='ltr'>Home</title>")
                                               << QStringLiteral("Home") << QString();
        QTest::newRow("title tag over two lines") << QByteArray("<TITLE\n  lang=\"en\">Home\n</TITLE>")
                                                  << QStringLiteral("Home") << QString();
        QTest::newRow("an element whose name begins with title")
            << QByteArray("<titlebar>Bar</titlebar><title>Page</title>") << QStringLiteral("Page") << QString();
        QTest::newRow("a title without its end") << QByteArray("<title>Never ends\n<body>") << QString() << QString();
        QTest::newRow("description tag over lines")
            << QByteArray("<meta\n  name=\"description\"\n  content=\"About us\">") << QString()
            << QStringLiteral("About us");
        QTest::newRow("description over lines")
            << QByteArray("<meta name=\"description\" content=\"First\nSecond\">") << QString()
            << QStringLiteral("First Second");
        QTest::newRow("charset named in a tag over lines")
            << QByteArray("<meta http-equiv=\"content-type\"\n content=\"text/html;charset=koi8-r\"><title>\xf0\xd2\xc9</title>")
            << QStringLiteral("\u041f\u0440\u0438") << QString();
        QTest::newRow("meta without its end") << QByteArray("<title>t</title><meta name=\"description\" content=\"x\"")
                                              << QStringLiteral("t") << QString();
        QTest::newRow("first of two titles") << QByteArray("<title>One</title><title>Two</title>")
                                             << QStringLiteral("One") << QString();
        QTest::newRow("later description wins")
            << QByteArray("<meta name=\"description\" content=\"first\"><meta name=\"Description\" content=\"second\">")
            << QString() << QStringLiteral("second");
        QTest::newRow("600-character description")
            << QByteArray("<meta name=\"description\" content=\"") + QByteArray(600, 'd') + "\">" << QString()
            << QString(500, u'd');
        QTest::newRow("untrimmed title") << QByteArray("<title>  spaced  </title>") << QStringLiteral("  spaced  ")
                                         << QString();
        // Tags are read as a browser reads them: a ">" in a quoted value ends no tag, a slash
        // before the ">" closes nothing, and an end tag may hold blanks before its ">".
        QTest::newRow("a quoted > in the title tag") << QByteArray("<title data-x=\"a>b\">Home</title>")
                                                     << QStringLiteral("Home") << QString();
        QTest::newRow("a single-quoted > in the title tag")
            << QByteArray("<title data-x='a>b' lang=en>Home</title>") << QStringLiteral("Home") << QString();
        QTest::newRow("an apostrophe in an unquoted value") << QByteArray("<title data-x=it's>Home</title>")
                                                            << QStringLiteral("Home") << QString();
        QTest::newRow("a quote that never closes") << QByteArray("<title data-x=\"a>Home</title>") << QString()
                                                   << QString();
        QTest::newRow("a blank in the end tag") << QByteArray("<title>Home</title >") << QStringLiteral("Home")
                                                << QString();
        QTest::newRow("a tab in the end tag in capitals") << QByteArray("<TITLE>Home</TITLE\t>")
                                                          << QStringLiteral("Home") << QString();
        QTest::newRow("a self-closing slash") << QByteArray("<title/>Home</title>") << QStringLiteral("Home")
                                              << QString();
        QTest::newRow("an end tag of a longer name") << QByteArray("<title>A</titles> B</title>")
                                                     << QStringLiteral("A</titles> B") << QString();
        QTest::newRow("a quoted > in the description")
            << QByteArray("<meta name=\"description\" content=\"a > b\">") << QString() << QStringLiteral("a > b");
        QTest::newRow("a single-quoted > in the description")
            << QByteArray("<meta content='x>y' name=description />") << QString() << QStringLiteral("x>y");
        QTest::newRow("a charset after a quoted >")
            << QByteArray("<meta data-x=\">\" charset=\"koi8-r\"><title>\xf0\xd2\xc9</title>")
            << QStringLiteral("\u041f\u0440\u0438") << QString();
        // A page that fills the cap was cut there, maybe in the middle of a character.
        const auto atTheCap = [](const QByteArray &head, const QByteArray &last) {
            return head + QByteArray(WebSiteDetails::kMaxAnswerSize - head.size() - last.size(), 'x') + last;
        };
        QTest::newRow("unlabelled utf-8 cut by the cap in a character")
            << atTheCap("<title>Caf\xc3\xa9 & cr\xc3\xa8me</title>", "\xc3") << QStringLiteral("Caf\u00e9 & cr\u00e8me")
            << QString();
        QTest::newRow("unlabelled windows-1252 cut by the cap")
            << atTheCap("<title>Caf\xe9</title>", "\xc3") << QStringLiteral("Caf\u00e9") << QString();
    }
    void sitePage()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, title);
        QFETCH(QString, description);
        WebSiteDetails client;
        client.ParseSitePage(body);
        QCOMPARE(client.PageTitle, title);
        QCOMPARE(client.PageDescription, description);
    }

    void sitePage_emptyBodyLeavesFieldsAlone()
    {
        WebSiteDetails client;
        client.PageTitle = QStringLiteral("kept");
        client.PageDescription = QStringLiteral("kept too");
        client.DomainIp = QStringLiteral("old");
        client.ParseSitePage({});
        QCOMPARE(client.PageTitle, QStringLiteral("kept"));
        QCOMPARE(client.PageDescription, QStringLiteral("kept too"));
        QCOMPARE(client.DomainIp, QString()); // always set: no connection, no address
    }

    void hashes()
    {
        QCOMPARE(WebSiteDetails::strtohex(QByteArray("\x0a\xff", 2)), QStringLiteral("0AFF"));
        QCOMPARE(WebSiteDetails::MD5Hex(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
        QCOMPARE(WebSiteDetails::MD5Hex(QStringLiteral("http://example.com/")),
                 QString::fromLatin1(QCryptographicHash::hash("http://example.com/", QCryptographicHash::Md5).toHex()));
    }

    void parseJavaScript()
    {
        // 48 + 1 = '1', 50 + 0 = '2', 60 + 5 = 'A' (not a digit)
        QCOMPARE(WebSiteDetails::ParseJavaScript("48x01y50x00y60x05y"), QStringLiteral("12"));
        QCOMPARE(WebSiteDetails::ParseJavaScript("48x0"), QString());
    }

    void backLinkParseXML()
    {
        cBackLink link;
        link.ParseXML(QStringLiteral("<Title>T</Title><Url>http://a</Url><ClickUrl>http://b</ClickUrl>"));
        QCOMPARE(link.Title, QStringLiteral("T"));
        QCOMPARE(link.URL, QStringLiteral("http://a"));
        QCOMPARE(link.ClickedURL, QStringLiteral("http://b"));
    }

private:
    FakePresenter mPresenter;
};

QTEST_GUILESS_MAIN(TestWebSiteDetailsReaders)
#include "TestWebSiteDetailsReaders.moc"
