/*
 * Checks that CharacterReferences::Decode turns HTML character references into their characters
 * and leaves malformed or unknown ones as they stand, and that Shown applies this decoding for
 * some property keys but not for others. The decode_data table feeds decode one row at a time; the
 * timing test and the test of the keys work without a table.
 */
#include "app/CharacterReferences.h"

#include <QElapsedTimer>
#include <QtTest>

class TestCharacterReferences : public QObject {
    Q_OBJECT
private slots:
    void decode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("ampersand") << "Example Shop &amp; Co" << "Example Shop & Co";
        QTest::newRow("decimal and hexadecimal") << "It&#39;s &#x27;n&#X27; &#0039;" << "It's 'n' '";
        QTest::newRow("markup characters") << "&lt;b&gt; &quot;x&quot; &apos;" << "<b> \"x\" '";
        QTest::newRow("common names") << "&nbsp;&eacute;&Eacute;&uuml;&copy;&mdash;&hellip;&euro;&rsquo;"
                                      << QStringLiteral("\u00a0\u00e9\u00c9\u00fc\u00a9\u2014\u2026\u20ac\u2019");
        QTest::newRow("beyond the first plane") << "&#x1F600;" << QStringLiteral("\U0001F600");
        // The & that comes out of &amp; is not read again together with the lt; behind it, so text
        // escaped twice loses one layer.
        QTest::newRow("one pass only") << "&amp;lt;" << "&lt;";
        QTest::newRow("a lone ampersand") << "Tom & Jerry &" << "Tom & Jerry &";
        QTest::newRow("without its semicolon") << "&amp Co &#39 x" << "&amp Co &#39 x";
        QTest::newRow("unknown name") << "&bogus; &AMP;" << "&bogus; &AMP;";
        // Zero, half a surrogate pair, the first value past U+10FFFF and a number too large for 64
        // bits.
        QTest::newRow("no character") << "&#0; &#xD800; &#x110000; &#99999999999999999999;"
                                      << "&#0; &#xD800; &#x110000; &#99999999999999999999;";
        QTest::newRow("not a number") << "&#; &#x; &#-5; &# 5; &#+5; &#x1g;" << "&#; &#x; &#-5; &# 5; &#+5; &#x1g;";
        QTest::newRow("next to each other") << "&lt;&lt;&amp;&amp;" << "<<&&";
        QTest::newRow("empty") << "" << "";
    }
    void decode()
    {
        QFETCH(QString, text);
        QFETCH(QString, decoded);
        QCOMPARE(CharacterReferences::Decode(text), decoded);
    }

    // Many "&" without a ";" near them: each is looked at briefly, never the whole rest.
    void decode_isLinearInTheText()
    {
        // The one semicolon is at the very end, so searching for it from each & would take about
        // 2,000,000² / 2 = 2·10¹² steps.
        const QString text = QStringLiteral("&").repeated(2'000'000) + QStringLiteral(";");
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(CharacterReferences::Decode(text), text);
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    }

    void shown_onlyForThePagesTexts()
    {
        const QString stored = QStringLiteral("A &amp; B");
        QCOMPARE(CharacterReferences::Shown(QStringLiteral("pageTitle"), stored), QStringLiteral("A & B"));
        QCOMPARE(CharacterReferences::Shown(QStringLiteral("PageDescription"), stored), QStringLiteral("A & B"));
        QCOMPARE(CharacterReferences::Shown(QStringLiteral("registrar"), stored), stored);
        QCOMPARE(CharacterReferences::Shown(QStringLiteral("domainName"), stored), stored);
    }
};

QTEST_GUILESS_MAIN(TestCharacterReferences)
#include "TestCharacterReferences.moc"
