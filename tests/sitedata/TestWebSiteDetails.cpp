#include "sitedata/WebSiteDetails.h"

#include "FailingLibrary.h"
#include "FakePresenter.h"
#include "LoopbackHttpServer.h"
#include "TestHome.h"
#include "database/DBGlobals.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"
#include "platform/HTTPSocket.h"
#include "sitedata/SiteDataKeys.h"
#include "sitedata/URLHashing.h"
#include "whois/URLFunctions.h"

#include <optional>

#include <QBuffer>
#include <QCryptographicHash>
#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(LoopbackHttpServer::Response)

namespace {

using Response = LoopbackHttpServer::Response;

struct Service {
    const PreferenceKey<QString> *key;
    const char *prefix;
};

const Service kServices[] = {
    {&SiteDataKeys::kDeliciousFeedHost, "/delicious"}, {&SiteDataKeys::kAlexaSiteHost, "/alexa"},
    {&SiteDataKeys::kToolbarQueryHost, "/toolbar"},    {&SiteDataKeys::kAlexaDataHost, "/alexadata"},
    {&SiteDataKeys::kDiggServicesHost, "/digg"},       {&SiteDataKeys::kFacebookGraphHost, "/fb"},
    {&SiteDataKeys::kTechnoratiHost, "/technorati"},   {&SiteDataKeys::kFeedBurnerHost, "/feedburner"},
};

QString md5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString enc(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// A minimal icon file: one 16 x 16 image of 24 bits, all red, fully opaque.
QByteArray redIcon()
{
    QByteArray image(40, '\0');
    image[0] = 40;
    image[4] = 16;
    image[8] = 32;
    image[12] = 1;
    image[14] = 24;
    for (int i = 0; i < 16 * 16; ++i)
        image += QByteArray::fromHex("0000ff");
    image += QByteArray(16 * 4, '\0');
    QByteArray file = QByteArray::fromHex("000001000100") + QByteArray(8, '\0');
    for (quint32 v : {quint32(image.size()), quint32(6 + 16)})
        for (int b = 0; b < 4; ++b)
            file += char((v >> (8 * b)) & 0xFF);
    return file + image;
}

QByteArray pngOf(const QSize &size, const QColor &colour)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QByteArray greenPng()
{
    return pngOf(QSize(4, 4), Qt::green);
}

// What the owner reads at FinishedQueries, copied while the handler runs.
struct Finished {
    qint64 id;
    QString title;
    QString description;
    QString ip;
    int pageRank;
    int alexaRank;
    double total;
    int tagCount;
    bool favicon;
    QSize faviconSize;
    QRgb faviconPixel;
    bool technorati;
};

} // namespace

class TestWebSiteDetails : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestHome> mHome;
    std::unique_ptr<FakePresenter> mPresenter;
    std::unique_ptr<LoopbackHttpServer> mServer;
    std::unique_ptr<WebSiteDetails> mClient;
    QList<Finished> mFinished;
    QStringList mDebug;

    Preferences &prefs() { return Preferences::instance(); }

    qint64 addDomain(const QString &name, const QString &blogUrl = {})
    {
        DBGlobals::MyDB->SQLExecute(QStringLiteral("INSERT INTO domains (domainName, blogUrl) VALUES (?, ?)"),
                                    {name, blogUrl});
        return DBGlobals::MyDB->LastRowID();
    }

    // Site requests (anything not under a service prefix) in the order the server saw them.
    QStringList siteTargets() const
    {
        QStringList targets;
        for (const QString &target : mServer->requestedTargets()) {
            bool service = false;
            for (const Service &s : kServices)
                service = service || target.startsWith(QLatin1String(s.prefix) + u'/');
            if (!service)
                targets << target;
        }
        return targets;
    }

private slots:
    void init()
    {
        mHome = std::make_unique<TestHome>();
        mPresenter = std::make_unique<FakePresenter>();
        mServer = std::make_unique<LoopbackHttpServer>();
        for (const Service &s : kServices)
            prefs().SetStringValue(s.key->Name, mServer->url(QLatin1String(s.prefix)));
        prefs().SetStringValue(PreferenceKeys::kAPITechnorati.Name, QString());
        prefs().SetIntegerValue(SiteDataKeys::kTransferTimeout.Name, 30);
        DBGlobals::MyDB = std::make_shared<DomainLibrary>();
        DBGlobals::MyDB->NewDB(QStringLiteral("library.db"), FolderItem(mHome->path()));
        QCOMPARE(DBGlobals::MyDB->LastErrorCode, 0);

        mClient = std::make_unique<WebSiteDetails>();
        mFinished.clear();
        mDebug.clear();
        connect(mClient.get(), &WebSiteDetails::Debug, this, [this](const QString &m) { mDebug << m; });
        connect(mClient.get(), &WebSiteDetails::FinishedQueries, this, [this] {
            const WebSiteDetails &c = *mClient;
            mFinished.append({c.domainId, c.PageTitle, c.PageDescription, c.DomainIp, c.PageRANK, c.AlexaRank, c.Total,
                              c.Tags.Count(), !c.FavIcon.isNull(), c.FavIcon.size(),
                              c.FavIcon.isNull() ? 0u : c.FavIcon.pixel(0, 0), c.TechnoratiTags.has_value()});
        });
    }

    void cleanup()
    {
        mClient.reset();
        DBGlobals::MyDB.reset();
        mServer.reset();
        mPresenter.reset();
        mHome.reset();
    }

    void oneDomain_sendsTheRequestListInOrderAndReadsEachAnswer()
    {
        const QString site = mServer->baseUrl();
        const QString key = QStringLiteral("127.0.0.1:%1/").arg(mServer->port());
        mServer->route(QStringLiteral("/delicious/v2/json/urlinfo/data"),
                       Response{200, {}, "[{\"top_tags\":{\"web\":3},\"total_posts\":4}]"});
        mServer->route(QStringLiteral("/toolbar/tbr"), Response{200, {}, "Rank_1:1:6"});
        mServer->route(QStringLiteral("/"), Response{200, {{"Content-Type", "text/html"}},
                                                     "<title>Loopback</title><meta name=\"description\" content=\"d\">"});
        mServer->route(QStringLiteral("/favicon.ico"), Response{200, {}, redIcon()});
        mServer->route(QStringLiteral("/alexadata/data"), Response{200, {}, "<POPULARITY URL=\"x\" TEXT=\"77\"/>"});
        prefs().SetStringValue(PreferenceKeys::kAPITechnorati.Name, QStringLiteral("SECRET-KEY"));
        const qint64 id = addDomain(site, QStringLiteral("http://blog.test/"));
        mServer->route(QStringLiteral("/technorati/bloginfo"),
                       Response{200, {}, "<tapi><document><result><weblog><rssurl>http://blog.test/rss</rssurl>"
                                         "</weblog></result></document></tapi>"});

        QSignalSpy all(mClient.get(), &WebSiteDetails::FinishedAllDomains);
        mClient->GetSiteDetails(site, id);
        QCOMPARE(mClient->RequestLabels(),
                 (QStringList{"DeliciousTags", "Yahoo Links", "GoogleRank", "Site Details", "Favicon", "AlexaData",
                              "Digg Stories", "Facebook Info", "Technorati Blog Info"}));
        QVERIFY(all.wait());

        const QString checksum = URLHashing::CheckHash(URLHashing::HashURL(site));
        const QStringList expected{
            QStringLiteral("/delicious/v2/json/urlinfo/data?hash=") + md5(QStringLiteral("http://") + key)
                + QStringLiteral("&hash=") + md5(QStringLiteral("http://www.") + key),
            QStringLiteral("/alexa/site/linksin/127.0.0.1%3A") + QString::number(mServer->port()),
            QStringLiteral("/toolbar/tbr?features=Rank&sourceid=navclient-ff&client=navclient-auto-ff&googleip=O;"
                           "64.233.187.99;104&ch=") + checksum + QStringLiteral("&q=info:") + enc(site),
            QStringLiteral("/"),
            QStringLiteral("/favicon.ico"),
            QStringLiteral("/alexadata/data?cli=10&dat=snbamz&url=") + enc(site),
            QStringLiteral("/digg/stories/popular?domain=127.0.0.1%3A") + QString::number(mServer->port())
                + QStringLiteral("&appkey=http%3A%2F%2Fwww.velkweb.com&count=1"),
            QStringLiteral("/fb/?id=") + enc(site),
            QStringLiteral("/technorati/bloginfo?key=SECRET-KEY&url=http%3A%2F%2Fblog.test%2F"),
            QStringLiteral("/feedburner/api/awareness/1.0/GetFeedData?uri=http%3A%2F%2Fblog.test%2Frss"),
        };
        QCOMPARE(mServer->requestedTargets(), expected);
        for (const auto &request : mServer->requests()) {
            QCOMPARE(request.method, QByteArray("GET"));
            QCOMPARE(QString::fromLatin1(request.header("User-Agent")), SiteDataKeys::kUserAgent.Default);
        }

        QCOMPARE(mFinished.size(), 1);
        const Finished &f = mFinished.first();
        QCOMPARE(f.id, id);
        QCOMPARE(f.title, QStringLiteral("Loopback"));
        QCOMPARE(f.description, QStringLiteral("d"));
        QCOMPARE(f.ip, QStringLiteral("127.0.0.1"));
        QCOMPARE(f.pageRank, 6);
        QCOMPARE(f.alexaRank, 77);
        QCOMPARE(f.total, 4.0);
        QCOMPARE(f.tagCount, 1);
        QVERIFY(f.favicon);
        QCOMPARE(f.faviconSize, QSize(16, 16));
        QVERIFY(f.technorati);
        // Every answer with status 200 was read; those the server did not have (404) were not.
        QCOMPARE(mClient->AnswersRead,
                 (QSet<QString>{"DeliciousTags", "GoogleRank", "Site Details", "Favicon", "AlexaData", "Technorati Blog Info"}));
        QVERIFY(!mClient->IsWorking);
        QCOMPARE(all.size(), 1);
        // The key for the blog service never shows in what the client reports.
        for (const QString &line : std::as_const(mDebug))
            QVERIFY(!line.contains(QStringLiteral("SECRET-KEY")));
    }

    void siteKey_andAddressesBuiltFromTheUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("storyDomain");
        QTest::addColumn<QString>("favicon");
        QTest::newRow("www and host") << QStringLiteral("http://www.example.test") << QStringLiteral("example.test/")
                                      << QStringLiteral("example.test") << QStringLiteral("http://www.example.test/favicon.ico");
        QTest::newRow("ending slash") << QStringLiteral("http://example.test/") << QStringLiteral("example.test/")
                                      << QStringLiteral("example.test") << QStringLiteral("http://example.test//favicon.ico");
        QTest::newRow("https kept in key") << QStringLiteral("https://www.example.test")
                                           << QStringLiteral("https://www.example.test/")
                                           << QStringLiteral("https:www.example.test")
                                           << QStringLiteral("https://www.example.test/favicon.ico");
    }
    void siteKey_andAddressesBuiltFromTheUrl()
    {
        QFETCH(QString, url);
        QFETCH(QString, key);
        QFETCH(QString, storyDomain);
        QFETCH(QString, favicon);
        // Only the list is looked at: the client is dropped before any request leaves the machine.
        WebSiteDetails client;
        client.GetSiteDetails(url, 5);
        const QString base = mServer->url(QStringLiteral("/delicious"));
        QCOMPARE(client.Urls.at(0), base + QStringLiteral("/v2/json/urlinfo/data?hash=") + md5(QStringLiteral("http://") + key)
                                        + QStringLiteral("&hash=") + md5(QStringLiteral("http://www.") + key));
        QCOMPARE(client.Urls.at(3), url);
        QCOMPARE(client.Urls.at(4), favicon);
        QVERIFY(client.Urls.at(6).contains(QStringLiteral("domain=") + enc(storyDomain) + QStringLiteral("&appkey")));
        QCOMPARE(client.Urls.size(), 8); // no blog request without a key
        client.Disconnect();
    }

    void technoratiRequest_needsBothKeyAndBlogUrl_data()
    {
        QTest::addColumn<QString>("apiKey");
        QTest::addColumn<QString>("blogUrl");
        QTest::addColumn<bool>("held");
        QTest::addColumn<int>("requests");
        QTest::newRow("key without blog url") << QStringLiteral("k") << QString() << false << 8;
        QTest::newRow("blog url without key") << QString() << QStringLiteral("http://b/") << false << 8;
        QTest::newRow("both") << QStringLiteral("k") << QStringLiteral("http://b/") << false << 9;
        // A blog address that could not be read asks for nothing, and the library says why.
        QTest::newRow("both, the library held by another program")
            << QStringLiteral("k") << QStringLiteral("http://b/") << true << 8;
    }
    void technoratiRequest_needsBothKeyAndBlogUrl()
    {
        QFETCH(QString, apiKey);
        QFETCH(QString, blogUrl);
        QFETCH(bool, held);
        QFETCH(int, requests);
        prefs().SetStringValue(PreferenceKeys::kAPITechnorati.Name, apiKey);
        const qint64 id = addDomain(mServer->baseUrl(), blogUrl);
        QVERIFY(DBGlobals::MyDB->CommitDB());
        {
            std::optional<FailingLibrary::OtherWriter> writer;
            if (held)
                writer.emplace(*DBGlobals::MyDB);
            mClient->GetSiteDetails(mServer->baseUrl(), id);
        }
        QCOMPARE(mClient->Urls.size(), requests);
        QCOMPARE(mPresenter->messages.size(), held ? 1 : 0);
        mClient->Disconnect();
    }

    void emptyServiceHost_skipsThatRequestWithADebugLine()
    {
        prefs().SetStringValue(SiteDataKeys::kAlexaDataHost.Name, QString());
        prefs().SetStringValue(SiteDataKeys::kDiggServicesHost.Name, QStringLiteral("  "));
        QSignalSpy all(mClient.get(), &WebSiteDetails::FinishedAllDomains);
        mClient->GetSiteDetails(mServer->baseUrl(), 1);
        QVERIFY(!mClient->RequestLabels().contains(QStringLiteral("AlexaData")));
        QVERIFY(!mClient->RequestLabels().contains(QStringLiteral("Digg Stories")));
        QCOMPARE(mClient->Urls.size(), 6);
        QCOMPARE(mDebug.filter(QStringLiteral("Skipped")).size(), 2);
        QVERIFY(all.wait());
        QCOMPARE(mServer->requests().size(), 6);
        QCOMPARE(mFinished.size(), 1);
    }

    void defaultSettings_askOnlyTheSiteItself()
    {
        // Out of the box no service host is set, so a refresh tells nobody but the site which
        // domains the user keeps, and sends the blog service's key nowhere.
        for (const Service &s : kServices) {
            QVERIFY2(s.key->Default.isEmpty(), qPrintable(s.key->Name));
            prefs().SetStringValue(s.key->Name, s.key->Default);
        }
        prefs().SetStringValue(PreferenceKeys::kAPITechnorati.Name, QStringLiteral("SECRET-KEY"));
        const QString site = mServer->baseUrl();
        const qint64 id = addDomain(site, QStringLiteral("http://blog.test/"));
        mServer->route(QStringLiteral("/"), Response{200, {}, "<title>Own page</title>"});
        mServer->route(QStringLiteral("/favicon.ico"), Response{200, {}, redIcon()});
        QSignalSpy all(mClient.get(), &WebSiteDetails::FinishedAllDomains);
        mClient->GetSiteDetails(site, id);
        QCOMPARE(mClient->RequestLabels(), (QStringList{"Site Details", "Favicon"}));
        QVERIFY(all.wait());
        QCOMPARE(mServer->requestedTargets(), (QStringList{"/", "/favicon.ico"}));
        QCOMPARE(mFinished.size(), 1);
        QCOMPARE(mFinished.first().title, QStringLiteral("Own page"));
        QCOMPARE(mFinished.first().faviconSize, QSize(16, 16));
    }

    void redirects_threeFollowedTheFourthDropped()
    {
        mServer->route(QStringLiteral("/"), LoopbackHttpServer::redirect(301, "/r1"));
        mServer->route(QStringLiteral("/r1"), LoopbackHttpServer::redirect(302, mServer->url(QStringLiteral("/r2")).toLatin1()));
        mServer->route(QStringLiteral("/r2"), LoopbackHttpServer::redirect(301, "r3"));
        mServer->route(QStringLiteral("/r3"), LoopbackHttpServer::redirect(302, "/r4"));
        mServer->route(QStringLiteral("/r4"), Response{200, {}, "<title>never</title>"});
        QSignalSpy all(mClient.get(), &WebSiteDetails::FinishedAllDomains);
        mClient->GetSiteDetails(mServer->baseUrl(), 1);
        QVERIFY(all.wait());
        QCOMPARE(siteTargets(), (QStringList{"/", "/r1", "/r2", "/r3", "/favicon.ico"}));
        QCOMPARE(mFinished.first().title, QString());
    }

    void redirects_toAddressesThatNeedEncoding()
    {
        mServer->route(QStringLiteral("/"), LoopbackHttpServer::redirect(301, "/new page"));
        mServer->route(QStringLiteral("/new%20page"), LoopbackHttpServer::redirect(302, "/caf%C3%A9?q=a%26b"));
        mServer->route(QStringLiteral("/caf%C3%A9"), Response{200, {}, "<title>arrived</title>"});
        QSignalSpy all(mClient.get(), &WebSiteDetails::FinishedAllDomains);
        mClient->GetSiteDetails(mServer->baseUrl(), 1);
        QVERIFY(all.wait());
        QCOMPARE(siteTargets(), (QStringList{"/", "/new%20page", "/caf%C3%A9?q=a%26b", "/favicon.ico"}));
        QCOMPARE(mFinished.first().title, QStringLiteral("arrived"));
    }

    void redirects_shortOrMissingLocationIsNotFollowed_data()
    {
        QTest::addColumn<Response>("answer");
        QTest::newRow("one byte") << LoopbackHttpServer::redirect(301, "/");
        QTest::newRow("none") << Response{302, {}, {}};
    }
    void redirects_shortOrMissingLocationIsNotFollowed()
    {
        QFETCH(Response, answer);
        mServer->route(QStringLiteral("/"), answer);
        QSignalSpy all(mClient.get(), &WebSiteDetails::FinishedAllDomains);
        mClient->GetSiteDetails(mServer->baseUrl(), 1);
        QVERIFY(all.wait());
        QCOMPARE(siteTargets(), (QStringList{"/", "/favicon.ico"}));
    }

    void redirects_toAnotherSchemeAreRefused()
    {
        mServer->route(QStringLiteral("/"), LoopbackHttpServer::redirect(301, "file:///etc/passwd"));
        QSignalSpy all(mClient.get(), &WebSiteDetails::FinishedAllDomains);
        mClient->GetSiteDetails(mServer->baseUrl(), 1);
        QVERIFY(all.wait());
        QVERIFY(mDebug.contains(QStringLiteral("Error: 107")));
        // The failed page takes its favicon request with it.
        QCOMPARE(siteTargets(), (QStringList{"/"}));
        QCOMPARE(mFinished.size(), 1);
    }

    void favicon_movedToPng_isReadAsPng()
    {
        mServer->route(QStringLiteral("/favicon.ico"), LoopbackHttpServer::redirect(302, "/img/icon.png"));
        mServer->route(QStringLiteral("/img/icon.png"), Response{200, {}, greenPng()});
        QSignalSpy all(mClient.get(), &WebSiteDetails::FinishedAllDomains);
        mClient->GetSiteDetails(mServer->baseUrl(), 1);
        QVERIFY(all.wait());
        QVERIFY(mFinished.first().favicon);
        QCOMPARE(mFinished.first().faviconSize, QSize(4, 4));
    }

    // The decoder follows the bytes, not the address's extension; what decodes to nothing
    // leaves no favicon.
    void favicon_readByWhatTheBytesAre_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QSize>("size"); // none: no favicon
        QTest::addColumn<QColor>("colour");
        QTest::newRow("png served as favicon.ico") << QStringLiteral("/favicon.ico") << greenPng() << QSize(4, 4)
                                                   << QColor(Qt::green);
        QTest::newRow("icon served as .png") << QStringLiteral("/icon.png") << redIcon() << QSize(16, 16)
                                             << QColor(Qt::red);
        QTest::newRow("empty icon") << QStringLiteral("/favicon.ico") << QByteArray() << QSize() << QColor();
        QTest::newRow("damaged png") << QStringLiteral("/x.png") << QByteArray("\x89PNG\r\n\x1a\n broken") << QSize()
                                     << QColor();
        QTest::newRow("png too large for a favicon")
            << QStringLiteral("/favicon.ico") << pngOf(QSize(4000, 1), Qt::blue) << QSize() << QColor();
    }
    void favicon_readByWhatTheBytesAre()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QSize, size);
        QFETCH(QColor, colour);
        if (path != u"/favicon.ico")
            mServer->route(QStringLiteral("/favicon.ico"), LoopbackHttpServer::redirect(301, path.toLatin1()));
        mServer->route(path, Response{200, {}, body});
        QSignalSpy all(mClient.get(), &WebSiteDetails::FinishedAllDomains);
        mClient->GetSiteDetails(mServer->baseUrl(), 1);
        QVERIFY(all.wait());
        QCOMPARE(mFinished.first().favicon, size.isValid());
        if (size.isValid()) {
            QCOMPARE(mFinished.first().faviconSize, size);
            QCOMPARE(QColor::fromRgba(mFinished.first().faviconPixel), colour);
        }
    }

    void siteError_skipsTheFavicon()
    {
        Response hangUp;
        hangUp.closeAtOnce = true;
        mServer->route(QStringLiteral("/"), hangUp);
        QSignalSpy all(mClient.get(), &WebSiteDetails::FinishedAllDomains);
        mClient->GetSiteDetails(mServer->baseUrl(), 1);
        QVERIFY(all.wait());
        // (Qt tries a request once more when the connection closes before any answer.)
        const QStringList site = siteTargets();
        QCOMPARE(QSet<QString>(site.begin(), site.end()), QSet<QString>{QStringLiteral("/")});
        QCOMPARE(mDebug.filter(QStringLiteral("Error: ")).size(), 1);
        QVERIFY(!mFinished.first().favicon);
        QCOMPARE(mServer->requests().size() - site.size(), 6); // every service request still went
    }

    void otherStatuses_areNotRead()
    {
        mServer->route(QStringLiteral("/"), Response{404, {}, "<title>Not Found</title>"});
        mServer->route(QStringLiteral("/toolbar/tbr"), Response{500, {}, "Rank_1:1:9"});
        QSignalSpy all(mClient.get(), &WebSiteDetails::FinishedAllDomains);
        mClient->GetSiteDetails(mServer->baseUrl(), 1);
        QVERIFY(all.wait());
        QCOMPARE(mFinished.first().title, QString());
        QCOMPARE(mFinished.first().pageRank, 0);
        QCOMPARE(mServer->requests().size(), 8);
    }

    void queue_servesTheLastAskedFirst()
    {
        Response slow{200, {}, "<title>zero</title>"};
        slow.delayMs = 150;
        mServer->route(QStringLiteral("/d0"), slow);
        const qint64 id0 = addDomain(mServer->url(QStringLiteral("/d0")));
        const qint64 id1 = addDomain(mServer->url(QStringLiteral("/d1")));
        const qint64 id2 = addDomain(mServer->url(QStringLiteral("/d2")));
        const qint64 id3 = addDomain(mServer->url(QStringLiteral("/d3")));
        QSignalSpy all(mClient.get(), &WebSiteDetails::FinishedAllDomains);

        mClient->GetSiteDetails(mServer->url(QStringLiteral("/d0")), id0);
        mClient->GetSiteDetails(QStringLiteral("ignored"), id1);
        mClient->GetSiteDetails(QStringLiteral("ignored"), id2);
        mClient->GetSiteDetails(QStringLiteral("ignored"), id3);
        mClient->GetSiteDetails(QStringLiteral("ignored"), id2); // waits already
        mClient->GetSiteDetails(QStringLiteral("ignored"), id0); // being gathered
        QCOMPARE(mClient->WaitingIds(), (QList<qint64>{id1, id2, id3}));
        mClient->RemoveFromQueue(id0); // the running one is not affected
        QCOMPARE(mClient->WaitingIds().size(), 3);

        QVERIFY(all.wait());
        QCOMPARE(all.size(), 1);
        QList<qint64> order;
        for (const Finished &f : std::as_const(mFinished))
            order << f.id;
        QCOMPARE(order, (QList<qint64>{id0, id3, id2, id1}));
        // Waiting ids start with their stored names, exactly as stored.
        QCOMPARE(siteTargets().filter(QRegularExpression(QStringLiteral("^/d\\d$"))),
                 (QStringList{"/d0", "/d3", "/d2", "/d1"}));
        QCOMPARE(mFinished.first().title, QStringLiteral("zero"));
    }

    // A burst of domains due at once: the first is gathered, the others wait by id and start
    // from their stored names. Each is asked for at the address a direct request builds, however
    // its name was stored.
    void queue_fiftyDomainsDue_eachPageIsAskedForWhateverFormItsNameWasStoredIn()
    {
        for (const Service &s : kServices)
            prefs().SetStringValue(s.key->Name, QString());
        mServer->setFallback([](const LoopbackHttpServer::Request &request) {
            if (request.path.endsWith("/favicon.ico"))
                return Response{404, {}, {}};
            return Response{200, {}, "<title>" + request.path + "</title>"};
        });
        const QString host = QStringLiteral("127.0.0.1:%1").arg(mServer->port());
        QHash<qint64, QString> pathOf;
        for (int i = 0; i < 50; ++i) {
            const QString path = QStringLiteral("/d%1").arg(i);
            const QString forms[] = {host + path, QStringLiteral("http://") + host + path,
                                     QStringLiteral("HTTP://") + host + path, QStringLiteral("  ") + host + path};
            pathOf.insert(addDomain(forms[i % 4]), path);
        }

        QSignalSpy all(mClient.get(), &WebSiteDetails::FinishedAllDomains);
        // As the main window asks for each domain's details.
        for (auto it = pathOf.cbegin(); it != pathOf.cend(); ++it) {
            QString name;
            QVERIFY(DBGlobals::MyDB->GetDomainNameForId(it.key(), name));
            mClient->GetSiteDetails(URLFunctions::DomainAddress(name), it.key());
        }
        QVERIFY(all.wait(30000));

        QCOMPARE(mFinished.size(), 50);
        for (const Finished &finished : std::as_const(mFinished))
            QCOMPARE(finished.title, pathOf.value(finished.id));
        const QStringList asked = siteTargets().filter(QRegularExpression(QStringLiteral("^/d\\d+$")));
        QCOMPARE(QSet<QString>(asked.begin(), asked.end()), QSet<QString>(pathOf.cbegin(), pathOf.cend()));
        QVERIFY(mDebug.filter(QStringLiteral("Error: ")).isEmpty());
    }

    // A waiting domain whose name the library cannot read when its turn comes is not asked for at
    // an address made of nothing, nor are the ones waiting after it, whose names would fail as
    // well: they are answered as dropped, and the library says why once.
    void queue_aNameThatCannotBeReadDropsItAndTheWaitingOnes()
    {
        for (const Service &s : kServices)
            prefs().SetStringValue(s.key->Name, QString());
        mServer->setFallback([](const LoopbackHttpServer::Request &request) {
            return Response{200, {}, "<title>" + request.path + "</title>"};
        });
        QList<qint64> ids;
        for (int i = 1; i <= 3; ++i)
            ids << addDomain(mServer->url(QStringLiteral("/d%1").arg(i)));
        QVERIFY(DBGlobals::MyDB->CommitDB());
        QList<QList<qint64>> dropped;
        connect(mClient.get(), &WebSiteDetails::NamesNotRead, this,
                [&dropped](const QList<qint64> &names) { dropped << names; });
        QSignalSpy all(mClient.get(), &WebSiteDetails::FinishedAllDomains);
        for (const qint64 id : std::as_const(ids))
            mClient->GetSiteDetails(mServer->url(QStringLiteral("/d%1").arg(ids.indexOf(id) + 1)), id);
        {
            FailingLibrary::UnreadableRows unreadable(*DBGlobals::MyDB, "domains", 0);
            QVERIFY(all.wait(10000));
        }
        QCOMPARE(mFinished.size(), 1);
        QCOMPARE(mFinished.first().id, ids[0]);
        QCOMPARE(dropped, QList<QList<qint64>>({{ids[2], ids[1]}}));
        QCOMPARE(siteTargets(), QStringList({QStringLiteral("/d1"), QStringLiteral("/d1/favicon.ico")}));
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages.first().message,
                 QStringLiteral("The library could not be read: the disk could not be read or written."));
        QVERIFY(mClient->WaitingIds().isEmpty());

        // The next domain asked for is gathered as usual.
        mClient->GetSiteDetails(mServer->url(QStringLiteral("/d2")), ids[1]);
        QVERIFY(all.wait(10000));
        QCOMPARE(mFinished.size(), 2);
        QCOMPARE(mFinished.last().title, QStringLiteral("/d2"));
    }

    // The owner stores no results of a domain whose page could not even be asked for.
    void siteAsked_falseOnlyWhenTheAddressIsNoWebAddress_data()
    {
        QTest::addColumn<QString>("address"); // "{base}" stands for the test server
        QTest::addColumn<bool>("asked");
        QTest::newRow("answered") << "{base}/" << true;
        QTest::newRow("not found") << "{base}/missing" << true;
        QTest::newRow("refused") << "http://127.0.0.1:1/" << true;
        QTest::newRow("another scheme") << "ftp://127.0.0.1/" << false;
        QTest::newRow("no host") << "http://" << false;
        QTest::newRow("nothing") << "" << false;
    }
    void siteAsked_falseOnlyWhenTheAddressIsNoWebAddress()
    {
        QFETCH(QString, address);
        QFETCH(bool, asked);
        for (const Service &s : kServices)
            prefs().SetStringValue(s.key->Name, QString());
        mServer->route(QStringLiteral("/"), Response{200, {}, "<title>t</title>"});
        QVERIFY(mClient->SiteAsked());
        QSignalSpy all(mClient.get(), &WebSiteDetails::FinishedAllDomains);
        mClient->GetSiteDetails(QString(address).replace(QStringLiteral("{base}"), mServer->baseUrl()), 1);
        QVERIFY(all.wait());
        QCOMPARE(mClient->SiteAsked(), asked);
    }

    // How the request for the site's page ended is kept for the owner, who stores nothing of a
    // page it did not get and says why.
    void pageRequest_howItEndedIsKept_data()
    {
        QTest::addColumn<QString>("address"); // "{base}" stands for the test server
        QTest::addColumn<Response>("answer");  // of "/"
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("redirectedTooOften");
        const Response page{200, {}, "<title>t</title>"};
        Response silent;
        silent.neverAnswer = true;
        QTest::newRow("answered") << "{base}/" << page << true << 200 << 0 << false;
        QTest::newRow("answered, empty") << "{base}/" << Response{200, {}, {}} << true << 200 << 0 << false;
        QTest::newRow("redirected to a page") << "{base}/" << LoopbackHttpServer::redirect(301, "/moved") << true
                                              << 200 << 0 << false;
        QTest::newRow("not found") << "{base}/" << Response{404, {}, "<title>Not Found</title>"} << false << 404 << 0
                                   << false;
        QTest::newRow("server error") << "{base}/" << Response{500, {}, "<title>Oops</title>"} << false << 500 << 0
                                      << false;
        QTest::newRow("no content") << "{base}/" << Response{204, {}, {}} << false << 204 << 0 << false;
        QTest::newRow("redirected too often") << "{base}/" << LoopbackHttpServer::redirect(302, "/again")
                                              << false << 302 << 0 << true;
        QTest::newRow("a redirect to nowhere") << "{base}/" << Response{301, {}, {}} << false << 301 << 0 << false;
        QTest::newRow("never answers") << "{base}/" << silent << false << 0 << int(HTTPSocket::kErrorTimedOut)
                                       << false;
        QTest::newRow("refused") << "http://127.0.0.1:1/" << page << false << 0
                                 << int(HTTPSocket::kErrorLostConnection) << false;
        QTest::newRow("name does not resolve") << UnresolvableUrl(QStringLiteral("/")) << page << false << 0
                                               << int(HTTPSocket::kErrorNameResolution) << false;
    }
    void pageRequest_howItEndedIsKept()
    {
        QFETCH(QString, address);
        QFETCH(Response, answer);
        QFETCH(bool, read);
        QFETCH(int, status);
        QFETCH(int, error);
        QFETCH(bool, redirectedTooOften);
        for (const Service &s : kServices)
            prefs().SetStringValue(s.key->Name, QString());
        prefs().SetIntegerValue(SiteDataKeys::kTransferTimeout.Name, 1);
        mServer->route(QStringLiteral("/"), answer);
        mServer->route(QStringLiteral("/moved"), Response{200, {}, "<title>moved</title>"});
        mServer->route(QStringLiteral("/again"), LoopbackHttpServer::redirect(302, "/again"));
        QSignalSpy all(mClient.get(), &WebSiteDetails::FinishedAllDomains);
        mClient->GetSiteDetails(QString(address).replace(QStringLiteral("{base}"), mServer->baseUrl()), 1);
        QVERIFY(all.wait(10000));
        QCOMPARE(mClient->AnswersRead.contains(QStringLiteral("Site Details")), read);
        QCOMPARE(mClient->PageStatus, status);
        QCOMPARE(mClient->PageError, error);
        QCOMPARE(mClient->PageRedirectedTooOften, redirectedTooOften);
        QVERIFY(mClient->SiteAsked());
        // A page not read leaves the fields of the page empty: none of a 404 page's title.
        if (!read)
            QCOMPARE(mFinished.first().title, QString());
    }

    void removeFromQueue_dropsAWaitingId()
    {
        const qint64 id1 = addDomain(mServer->url(QStringLiteral("/d1")));
        const qint64 id2 = addDomain(mServer->url(QStringLiteral("/d2")));
        QSignalSpy all(mClient.get(), &WebSiteDetails::FinishedAllDomains);
        mClient->GetSiteDetails(mServer->url(QStringLiteral("/d0")), 99);
        mClient->GetSiteDetails(QString(), id1);
        mClient->GetSiteDetails(QString(), id2);
        mClient->RemoveFromQueue(id2);
        QVERIFY(all.wait());
        QCOMPARE(mFinished.size(), 2);
        QCOMPARE(mFinished.at(1).id, id1);
    }

    void finishedQueriesHandler_askingAgain()
    {
        const qint64 id1 = addDomain(mServer->url(QStringLiteral("/d1")));
        const qint64 id2 = addDomain(mServer->url(QStringLiteral("/d2")));
        bool asked = false;
        connect(mClient.get(), &WebSiteDetails::FinishedQueries, this, [&] {
            if (asked)
                return;
            asked = true;
            mClient->GetSiteDetails(QString(), id1); // the domain just finished: dropped
            mClient->GetSiteDetails(QString(), id2); // queued, started after the handler
        });
        QSignalSpy all(mClient.get(), &WebSiteDetails::FinishedAllDomains);
        mClient->GetSiteDetails(mServer->url(QStringLiteral("/d1")), id1);
        QVERIFY(all.wait());
        QCOMPARE(mFinished.size(), 2);
        QCOMPARE(mFinished.at(1).id, id2);
        QCOMPARE(all.size(), 1);
    }

    void everyRequestFailingOrTimingOut_stillFinishes()
    {
        StalledListener stalled;
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost, 0);
        const QString refused = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        for (const Service &s : kServices)
            prefs().SetStringValue(s.key->Name, refused);
        prefs().SetIntegerValue(SiteDataKeys::kTransferTimeout.Name, 1);
        prefs().SetStringValue(PreferenceKeys::kAPITechnorati.Name, QStringLiteral("SECRET-KEY"));
        const QString site = stalled.url(QString());
        const qint64 id = addDomain(site, QStringLiteral("http://blog.test/"));

        QSignalSpy all(mClient.get(), &WebSiteDetails::FinishedAllDomains);
        mClient->GetSiteDetails(site, id);
        QVERIFY(all.wait(10000));
        QCOMPARE(mFinished.size(), 1);
        QCOMPARE(mFinished.first().id, id);
        QVERIFY(!mFinished.first().favicon);
        QVERIFY(!mFinished.first().technorati);
        // Nine requests, the favicon skipped after the page failed: eight errors.
        QCOMPARE(mDebug.filter(QStringLiteral("Error: ")).size(), 8);
        QCOMPARE(mDebug.filter(QStringLiteral("Error: 110")).size(), 1);
        for (const QString &line : std::as_const(mDebug))
            QVERIFY(!line.contains(QStringLiteral("SECRET-KEY")));
    }

    // A home page over the cap is read up to it, as a page of that length: what its beginning
    // holds is kept and the favicon is asked for as after any page.
    void oversizedHomePage_isReadUpToTheCap_data()
    {
        const QByteArray filler(3 * 1024 * 1024, 'x');
        const QByteArray head = "<html><head><meta name=\"description\" content=\"Big &amp; busy\">";
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<bool>("sized"); // a Content-Length, or the end told by the connection closing
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::newRow("title first") << head + "<title>Big</title></head><body>" + filler << true
                                     << QStringLiteral("Big") << QStringLiteral("Big &amp; busy");
        QTest::newRow("title first, no length")
            << head + "<title>Big</title></head><body>" + filler << false << QStringLiteral("Big")
            << QStringLiteral("Big &amp; busy");
        QTest::newRow("title beyond the cap")
            << head + "</head><body>" + filler + "<title>Late</title>" << true << QString()
            << QStringLiteral("Big &amp; busy");
        QTest::newRow("title cut by the cap") << "<title>" + filler + "</title>" << true << QString() << QString();
        const QByteArray utf8Title = "<title>Caf\xc3\xa9 & cr\xc3\xa8me</title>";
        QTest::newRow("unlabelled utf-8, the cap in a character")
            << utf8Title + QByteArray(WebSiteDetails::kMaxAnswerSize - 1 - utf8Title.size(), 'x') + "\xc3\xa9" + filler
            << true << QStringLiteral("Caf\u00e9 & cr\u00e8me") << QString();
    }
    void oversizedHomePage_isReadUpToTheCap()
    {
        QFETCH(QByteArray, page);
        QFETCH(bool, sized);
        QFETCH(QString, title);
        QFETCH(QString, description);
        for (const Service &s : kServices)
            prefs().SetStringValue(s.key->Name, QString());
        Response answer{200, {{"Content-Type", "text/html"}}, page};
        answer.omitContentLength = !sized;
        mServer->route(QStringLiteral("/"), answer);
        mServer->route(QStringLiteral("/favicon.ico"), Response{200, {}, greenPng()});
        QSignalSpy all(mClient.get(), &WebSiteDetails::FinishedAllDomains);
        mClient->GetSiteDetails(mServer->baseUrl(), 1);
        QVERIFY(all.wait());
        QVERIFY2(mDebug.filter(QStringLiteral("Error: ")).isEmpty(), qPrintable(mDebug.join(u'|')));
        QCOMPARE(mFinished.first().title, title);
        QCOMPARE(mFinished.first().description, description);
        // (Qt may send a request once more when its connection closes early.)
        const QStringList site = siteTargets();
        QCOMPARE(QSet<QString>(site.begin(), site.end()), (QSet<QString>{"/", "/favicon.ico"}));
        QVERIFY(mFinished.first().favicon);
    }

    // A service's answer cut short would be misread: over the cap it is dropped.
    void oversizedServiceAnswer_isDroppedAndTheListGoesOn()
    {
        mServer->route(QStringLiteral("/toolbar/tbr"),
                       Response{200, {}, "Rank_1:1:7" + QByteArray(3 * 1024 * 1024, ' ')});
        mServer->route(QStringLiteral("/"), Response{200, {}, "<title>Site</title>"});
        QSignalSpy all(mClient.get(), &WebSiteDetails::FinishedAllDomains);
        mClient->GetSiteDetails(mServer->baseUrl(), 1);
        QVERIFY(all.wait());
        QVERIFY(mDebug.contains(QStringLiteral("Error: 108")));
        QCOMPARE(mFinished.first().pageRank, 0);
        QCOMPARE(mFinished.first().title, QStringLiteral("Site"));
    }
};


QTEST_GUILESS_MAIN(TestWebSiteDetails)
#include "TestWebSiteDetails.moc"
