/*
 * Checks functions that take an address as text and return a text or a yes or no, mostly through
 * tables in which a row is one input and its expected result. The rows sit on the borders of the
 * rules: which schemes are stripped, how many labels of a host stay, and what happens to a
 * trailing slash.
 */
#include "whois/URLFunctions.h"
#include "whois/mURLs.h"

#include <QtTest>

class TestURLFunctions : public QObject {
    Q_OBJECT
private slots:
    void validURL_data()
    {
        // A text passes when it has a point and no space. It is a coarse test: a tab inside the
        // name gets through.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("name") << "example.com" << true;
        QTest::newRow("no point") << "localhost" << false;
        QTest::newRow("blank") << "my site.com" << false;
        QTest::newRow("tab is not a blank") << "my\tsite.com" << true;
        QTest::newRow("empty") << "" << false;
    }
    void validURL()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(URLFunctions::ValidURL(text), valid);
    }

    void domainAddress_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("address");
        QTest::newRow("bare name") << "example.com" << "http://example.com";
        QTest::newRow("port and path") << "example.com:8080/shop" << "http://example.com:8080/shop";
        QTest::newRow("with its scheme") << "http://www.example.com" << "http://www.example.com";
        QTest::newRow("secure") << "https://example.com/" << "https://example.com/";
        QTest::newRow("scheme in capitals") << "HTTP://EXAMPLE.COM" << "HTTP://EXAMPLE.COM";
        QTest::newRow("blanks around") << "  example.com\t" << "http://example.com";
        QTest::newRow("another scheme kept") << "ftp://example.com" << "ftp://example.com";
    }
    void domainAddress()
    {
        QFETCH(QString, stored);
        QFETCH(QString, address);
        QCOMPARE(URLFunctions::DomainAddress(stored), address);
    }

    void domainNoSubDomain_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("domain");
        QTest::newRow("stored url") << "http://www.example.com" << "example.com";
        QTest::newRow("https with path") << "https://www.example.com/x" << "example.com";
        QTest::newRow("co.uk") << "www.example.co.uk" << "example.co.uk";
        QTest::newRow("four labels") << "shop.example.co.uk" << "example.co.uk";
        QTest::newRow("sub-domain") << "blog.example.org" << "example.org";
        QTest::newRow("only one label removed") << "a.b.example.com" << "b.example.com";
        QTest::newRow("plain") << "example.com" << "example.com";
        QTest::newRow("com.au kept") << "example.com.au" << "example.com.au";
        QTest::newRow("long ending") << "example.org.info" << "org.info";
        QTest::newRow("tail of a listed label") << "x.o.uk" << "x.o.uk";
        QTest::newRow("co.uk with path") << "http://www.example.co.uk/index.html" << "example.co.uk";
    }
    void domainNoSubDomain()
    {
        QFETCH(QString, text);
        QFETCH(QString, domain);
        QCOMPARE(mURLs::GetDomainNoSubDomain(text), domain);
    }

    void domainName_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("host");
        QTest::newRow("bare") << "example.com" << "example.com";
        QTest::newRow("path") << "http://www.example.com/path/page.html" << "example.com";
        QTest::newRow("https root") << "https://www.example.com/" << "example.com";
        QTest::newRow("file") << "file:///Users/x" << "";
        QTest::newRow("ftp kept") << "ftp://example.com" << "ftp://example.com";
        QTest::newRow("query after host") << "http://example.com?x=1" << "example.com";
    }
    void domainName()
    {
        QFETCH(QString, url);
        QFETCH(QString, host);
        QCOMPARE(mURLs::GetDomainName(url), host);
    }

    void pathWalkers()
    {
        QCOMPARE(mURLs::GoToRoot(QStringLiteral("http://www.example.com/a/b.html")), QStringLiteral("http://www.example.com/"));
        // An address without a path is returned as it is; no slash is added.
        QCOMPARE(mURLs::GoToRoot(QStringLiteral("http://example.com")), QStringLiteral("http://example.com"));
        // A host without a point is not cut back to its root.
        QCOMPARE(mURLs::GoToRoot(QStringLiteral("http://localhost/x/y")), QStringLiteral("http://localhost/x/y"));
        // Cuts after the last slash, and a slash at the very end is passed over first: /x/y gives
        // /x/, and /x/ gives /.
        QCOMPARE(mURLs::GoUpDirectory(QStringLiteral("http://example.com/x/y"), false), QStringLiteral("http://example.com/x/"));
        QCOMPARE(mURLs::GoUpDirectory(QStringLiteral("http://example.com/x/"), false), QStringLiteral("http://example.com/"));
        QCOMPARE(mURLs::GoUpDirectory(QStringLiteral("http://example.com/"), false), QStringLiteral("http://"));
        // The flag decides what happens at the root: true holds the address there, false lets the
        // cut go on into the host.
        QCOMPARE(mURLs::GoUpDirectory(QStringLiteral("http://example.com/"), true), QStringLiteral("http://example.com/"));
        // The name is what follows the last slash, so a trailing slash leaves it empty.
        QCOMPARE(mURLs::GetCurrentDirectoryName(QStringLiteral("http://a.com/x/")), QString());
        QVERIFY(mURLs::IsRemoteAddress(QStringLiteral("www.example.com")));
        QVERIFY(!mURLs::IsRemoteAddress(QStringLiteral("example.com")));
        QVERIFY(!mURLs::IsRemoteAddress(QStringLiteral("longscheme://example.com")));
    }
};

QTEST_GUILESS_MAIN(TestURLFunctions)
#include "TestURLFunctions.moc"
