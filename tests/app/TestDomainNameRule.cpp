/*
 * Checks DomainNameRule, which judges a typed domain name and brings it into the form for storing.
 * Check returns a Verdict: either the cleaned name with its host and its encoded form, or a
 * refusal with a reason and no name. The accepted table compares all three forms, and the refused
 * table looks for a telling word in the reason. LibraryForm is tested by itself; it puts a scheme
 * in front of a name that has none.
 */
#include "app/DomainNameRule.h"

#include <QtTest>

class TestDomainNameRule : public QObject {
    Q_OBJECT
private slots:
    void accepted_data()
    {
        // typed goes in. name is the same text without outer blanks or a closing slash, host is
        // name without its scheme, and ace is host in the lower-case ASCII form used in DNS.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("ace");
        QTest::newRow("bare") << "example.com" << "example.com" << "example.com" << "example.com";
        QTest::newRow("trimmed") << " \t example.com \n" << "example.com" << "example.com" << "example.com";
        QTest::newRow("stored form") << "http://example.com" << "http://example.com" << "example.com"
                                     << "example.com";
        // Capitals survive in name and host; ace alone is put into small letters.
        QTest::newRow("https, scheme as typed") << "HTTPS://Shop.Example.com" << "HTTPS://Shop.Example.com"
                                                << "Shop.Example.com" << "shop.example.com";
        QTest::newRow("closing slash dropped") << "https://example.com/" << "https://example.com"
                                               << "example.com" << "example.com";
        QTest::newRow("hyphen and digits inside") << "my-shop24.co.uk" << "my-shop24.co.uk" << "my-shop24.co.uk"
                                                  << "my-shop24.co.uk";
        QTest::newRow("one word") << "localhost" << "localhost" << "localhost" << "localhost";
        QTest::newRow("internationalised, kept as typed")
            << QString::fromUtf8("http://münchen.de") << QString::fromUtf8("http://münchen.de")
            << QString::fromUtf8("münchen.de") << "xn--mnchen-3ya.de";
        // The e and its separate accent U+0301 stay two characters in name and host, but are
        // joined into one letter before encoding, so ace is the same as for an é typed as one
        // character.
        QTest::newRow("combining accent") << QString::fromUtf8("cafe\u0301.fr") << QString::fromUtf8("cafe\u0301.fr")
                                          << QString::fromUtf8("cafe\u0301.fr") << "xn--caf-dma.fr";
        // U+3002 separates labels just as a dot does. It is kept in name and host, and becomes a
        // plain dot in ace.
        QTest::newRow("ideographic full stop") << QString::fromUtf8("例え。jp") << QString::fromUtf8("例え。jp")
                                               << QString::fromUtf8("例え。jp") << "xn--r8jz45g.jp";
        QTest::newRow("encoded form typed") << "xn--mnchen-3ya.de" << "xn--mnchen-3ya.de" << "xn--mnchen-3ya.de"
                                            << "xn--mnchen-3ya.de";
        const QString label63(63, QLatin1Char('a'));
        const QString longest = label63 + '.' + label63 + '.' + label63 + '.' + QString(61, QLatin1Char('b'));
        QTest::newRow("253 characters, labels of 63") << "http://" + longest << "http://" + longest << longest
                                                      << longest;
    }
    void accepted()
    {
        QFETCH(QString, typed);
        const DomainNameRule::Verdict verdict = DomainNameRule::Check(typed);
        QVERIFY2(verdict.Accepted(), qPrintable(verdict.reason));
        QTEST(verdict.name, "name");
        QTEST(verdict.host, "host");
        QTEST(verdict.ace, "ace");
    }

    // Each refusal says why in a sentence of its own; the table names a word of that sentence.
    void refused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("because");
        QTest::newRow("empty") << "" << "empty";
        QTest::newRow("only blanks") << "  \t " << "empty";
        // Nothing is left once the scheme is taken off, so the reason is the same as for an empty
        // text.
        QTest::newRow("only a scheme") << "http://" << "empty";
        QTest::newRow("other scheme") << "ftp://example.com" << "http:// or https://";
        QTest::newRow("blank inside") << "my shop.com" << "blanks";
        QTest::newRow("line end inside") << "shop.com\nevil.com" << "blanks";
        QTest::newRow("no-break space") << QString::fromUtf8("shop\u00A0.com") << "blanks";
        QTest::newRow("terminal escape") << "shop\x1b[31m.com" << "control";
        // The NUL is added as a QChar because one inside the literal would end the string there.
        QTest::newRow("NUL") << QString("a") + QChar(0) + "b.com" << "control";
        // Invisible characters are reported as control characters, except for those that change
        // the writing direction, which have a reason of their own below.
        QTest::newRow("zero-width joiner") << QString::fromUtf8("sh\u200Dop.com") << "control";
        QTest::newRow("right-to-left override") << QString::fromUtf8("moc.\u202Eshop") << "direction";
        QTest::newRow("left-to-right mark") << QString::fromUtf8("shop\u200E.com") << "direction";
        QTest::newRow("apostrophe") << "o'brien.com" << "quotation";
        QTest::newRow("double quote") << "\"shop\".com" << "quotation";
        QTest::newRow("typographic quote") << QString::fromUtf8("o\u2019brien.com") << "quotation";
        QTest::newRow("low quote") << QString::fromUtf8("\u201Eshop.com") << "quotation";
        QTest::newRow("markup") << "shop<b>x</b>.com" << "<, >";
        QTest::newRow("ampersand") << "a&b.com" << "<, >";
        // This name breaks two rules at once. The reason must be the one about quotation marks,
        // which fixes the order of the two checks.
        QTest::newRow("quote before markup") << "o'brien's-<b>shop</b>.com" << "quotation";
        QTest::newRow("underscore") << "my_shop.com" << "only letters";
        QTest::newRow("port") << "example.com:8080" << "only letters";
        // A single closing slash is dropped, as the accepted table shows, but anything behind the
        // slash makes the name a path and refuses it.
        QTest::newRow("path") << "example.com/page" << "only letters";
        QTest::newRow("percent") << "a%41.com" << "only letters";
        QTest::newRow("emoji") << QString::fromUtf8("\U0001F600.com") << "only letters";
        QTest::newRow("two dots") << "a..com" << "empty part";
        QTest::newRow("closing dot") << "example.com." << "empty part";
        QTest::newRow("leading dot") << ".example.com" << "empty part";
        QTest::newRow("leading hyphen") << "-shop.com" << "hyphen";
        QTest::newRow("closing hyphen") << "shop-.com" << "hyphen";
        QTest::newRow("64-character label") << QString(64, QLatin1Char('a')) + ".com" << "63";
        // Each of the 4 dots becomes 60 letters and a dot, so 4 × 61 + 56 = 300 characters. No
        // label is over 63, which leaves the total length as the one reason to refuse.
        QTest::newRow("300 characters") << "http://" + QString(4, QLatin1Char('.')).replace(
                                               ".", QString(60, QLatin1Char('a')) + ".")
                                               + QString(56, QLatin1Char('b'))
                                        << "253";
        // 3 × 63 + 3 + 62 = 254, one more than the longest accepted name.
        QTest::newRow("254 characters") << QString(63, QLatin1Char('a')) + '.' + QString(63, QLatin1Char('a')) + '.'
                                               + QString(63, QLatin1Char('a')) + '.' + QString(62, QLatin1Char('b'))
                                        << "253";
        // Short as typed, but each letter takes about two characters once encoded.
        QString ideographs;
        // The steps of 37 keep the ideographs apart. Punycode writes the distances between code
        // points, so neighbouring characters would encode shorter and might stay within 63.
        for (int i = 0; i < 35; ++i)
            ideographs += QChar(0x4E00 + i * 37);
        QTest::newRow("encoded label over 63") << ideographs + QStringLiteral(".cn") << "DNS";
    }
    void refused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, because);
        const DomainNameRule::Verdict verdict = DomainNameRule::Check(typed);
        QVERIFY2(!verdict.Accepted(), qPrintable(verdict.name));
        // Without this, a name refused by the wrong rule would still pass the test.
        QVERIFY2(verdict.reason.contains(because), qPrintable(verdict.reason));
        QVERIFY(verdict.name.isEmpty());
    }

    void libraryForm_putsHttpInFrontOnlyWhenNoSchemeIsNamed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::newRow("bare") << "example.com" << "http://example.com";
        QTest::newRow("already stored so") << "http://example.com" << "http://example.com";
        QTest::newRow("https kept") << "https://shop.example" << "https://shop.example";
        // The scheme is recognised in capitals too, and is then left as written rather than put
        // into small letters.
        QTest::newRow("scheme in capitals kept") << "HTTP://Example.com" << "HTTP://Example.com";
        QTest::newRow("letter case kept") << "Example.COM" << "http://Example.COM";
        QTest::newRow("empty stays empty") << "" << "";
    }
    void libraryForm_putsHttpInFrontOnlyWhenNoSchemeIsNamed()
    {
        QFETCH(QString, name);
        QTEST(DomainNameRule::LibraryForm(name), "stored");
    }
};

QTEST_GUILESS_MAIN(TestDomainNameRule)
#include "TestDomainNameRule.moc"
