#include "sitedata/PageText.h"

#include <QtTest>

// The bytes of a page read as text, whole or cut at the size cap.
class TestPageText : public QObject {
    Q_OBJECT
private slots:
    // A page cut at the cap reads as what it was before the cut: a character cut in two at the end
    // is dropped, whatever the character set, and says nothing of which set the page is in.
    void bytes_readAsTextWholeOrCut_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("charset"); // empty: the page names none
        QTest::addColumn<bool>("cut"); // at the cap; a named character set drops a cut character either way
        QTest::addColumn<QString>("text");
        QTest::newRow("utf-8 cut in a two-byte character")
            << QByteArray("Caf\xc3\xa9 & cr\xc3") << QString() << true << QStringLiteral("Caf\u00e9 & cr");
        QTest::newRow("utf-8 cut in a three-byte character")
            << QByteArray("1 \xe2\x82\xac 2 \xe2\x82") << QString() << true << QStringLiteral("1 \u20ac 2 ");
        QTest::newRow("utf-8 cut in a four-byte character")
            << QByteArray("\xf0\x9f\x98\x80 \xf0\x9f\x98") << QString() << true << QStringLiteral("\U0001F600 ");
        QTest::newRow("utf-8 cut between characters")
            << QByteArray("Caf\xc3\xa9") << QString() << true << QStringLiteral("Caf\u00e9");
        QTest::newRow("windows-1252 cut") << QByteArray("caf\xe9 \x93q\x94") << QString() << true
                                          << QStringLiteral("caf\u00e9 \u201cq\u201d");
        // Not UTF-8 before its end: the last byte is a character of its own.
        QTest::newRow("windows-1252 cut after a byte that begins utf-8 characters")
            << QByteArray("caf\xe9 cr\xc3") << QString() << true << QStringLiteral("caf\u00e9 cr\u00c3");
        QTest::newRow("whole page ending in the first byte of a character")
            << QByteArray("Caf\xc3\xa9 \xc3") << QString() << false << QStringLiteral("Caf\u00c3\u00a9 \u00c3");
        QTest::newRow("named utf-8, cut") << QByteArray("Caf\xc3\xa9 \xc3") << QStringLiteral("utf-8") << true
                                          << QStringLiteral("Caf\u00e9 ");
        QTest::newRow("named Shift_JIS, cut") << QByteArray("\x93\xfa\x96") << QStringLiteral("Shift_JIS") << true
                                              << QStringLiteral("\u65e5");
        // Character sets that only iconv knows.
        QTest::newRow("named UHC, cut") << QByteArray("\xc7\xd1\xb1") << QStringLiteral("UHC") << true
                                        << QStringLiteral("\ud55c");
        QTest::newRow("named EUC-JISX0213, cut in a three-byte character")
            << QByteArray("\x8f\xa1\xa2 \x8f\xa1") << QStringLiteral("EUC-JISX0213") << true
            << QStringLiteral("\u4e02 ");
        QTest::newRow("named UHC, a byte it does not allow")
            << QByteArray("\xc7\xd1\xff\xb1\xb9") << QStringLiteral("UHC") << false
            << QStringLiteral("\ud55c\ufffd\uad6d");
    }
    void bytes_readAsTextWholeOrCut()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, charset);
        QFETCH(bool, cut);
        QFETCH(QString, text);
        if (charset.isEmpty()) {
            QCOMPARE(PageText::DecodeUnlabelled(bytes, cut ? PageText::Ending::Cut : PageText::Ending::Whole), text);
        } else {
            const std::optional<QString> read = PageText::Decode(bytes, charset);
            QVERIFY(read);
            QCOMPARE(*read, text);
        }
    }
};

QTEST_GUILESS_MAIN(TestPageText)
#include "TestPageText.moc"
