/*
 * Pins the URL hash functions to known numbers. StrToNum folds the bytes of a text into 32 bits,
 * HashURL makes one number of an address, and CheckHash writes such a number as text with a
 * prefix. The hashes expected of HashURL are also inputs in the CheckHash rows, so the two steps
 * are checked as a chain.
 */
#include "sitedata/URLHashing.h"

#include <QtTest>

using namespace URLHashing;

class TestURLHashing : public QObject {
    Q_OBJECT
private slots:
    void strToNum_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("factor");
        QTest::addColumn<quint32>("expected");
        // From 5381: * 33 + 97 = 177670, * 33 + 98 = 5863208, * 33 + 99 = 193485963. With 65599
        // the last step gives 417419622498, which modulo 2^32 is 807794786.
        QTest::newRow("abc times 33") << QByteArray("abc") << 5381.0 << 33.0 << quint32(193485963);
        QTest::newRow("abc times 65599") << QByteArray("abc") << 0.0 << 65599.0 << quint32(807794786);
        QTest::newRow("empty gives start") << QByteArray() << 5381.0 << 33.0 << quint32(5381);
        // Read as a signed char the byte would be -1 and wrap to 4294967295.
        QTest::newRow("high bytes are unsigned") << QByteArray("\xff") << 0.0 << 65599.0 << quint32(255);
    }
    void strToNum()
    {
        QFETCH(QByteArray, text);
        QFETCH(double, start);
        QFETCH(double, factor);
        QFETCH(quint32, expected);
        QCOMPARE(StrToNum(text, start, factor), expected);
    }

    // StrToNum works in doubles with a modulo step; its results must equal 32-bit wrap-around arithmetic.
    void strToNum_agreesWithWrapAroundArithmetic()
    {
        // Long enough to pass 2^32 many times. Doubles hold whole numbers exactly up to 2^53, and
        // a 32-bit value times 65599 stays below that, so reducing at each step loses nothing.
        const QByteArray text = "http://www.example.com/some/long/path?with=query&and=more";
        quint32 wrapped = 0;
        for (char byte : text)
            wrapped = wrapped * 65599u + quint8(byte);
        QCOMPARE(StrToNum(text, 0, 65599), wrapped);
        quint32 wrapped33 = 5381;
        for (char byte : text)
            wrapped33 = wrapped33 * 33u + quint8(byte);
        QCOMPARE(StrToNum(text, 5381, 33), wrapped33);
    }

    void hashURL_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<quint32>("expected");
        QTest::newRow("abc") << QStringLiteral("abc") << quint32(8738946);
        QTest::newRow("empty") << QString() << quint32(4096);
    }
    void hashURL()
    {
        QFETCH(QString, url);
        QFETCH(quint32, expected);
        QCOMPARE(HashURL(url), expected);
    }

    void checkHash_data()
    {
        QTest::addColumn<quint32>("hash");
        QTest::addColumn<QString>("expected");
        // The text is a 7, one check digit, then the hash in decimal: 7, 2, 8738946.
        QTest::newRow("abc") << quint32(8738946) << QStringLiteral("728738946");
        QTest::newRow("empty url") << quint32(4096) << QStringLiteral("774096");
        QTest::newRow("zero") << quint32(0) << QStringLiteral("700");
        QTest::newRow("one") << quint32(1) << QStringLiteral("791");
        QTest::newRow("nine") << quint32(9) << QStringLiteral("759");
        QTest::newRow("ten") << quint32(10) << QStringLiteral("7810");
        // The top of the unsigned range; treated as signed it would print as -1.
        QTest::newRow("largest") << quint32(4294967295u) << QStringLiteral("714294967295");
    }
    void checkHash()
    {
        QFETCH(quint32, hash);
        QFETCH(QString, expected);
        QCOMPARE(CheckHash(hash), expected);
    }
};

QTEST_GUILESS_MAIN(TestURLHashing)
#include "TestURLHashing.moc"
