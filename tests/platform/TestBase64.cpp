#include "platform/Base64.h"

#include <QRandomGenerator>
#include <QtTest>

// The decoder must give what QByteArray::fromBase64 gives for any text, since stored pictures
// written by other tools may hold line ends, blanks, padding and stray characters.
class TestBase64 : public QObject {
    Q_OBJECT
private slots:
    void decode_asQt_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("whole groups") << QByteArray("TWFueSBoYW5kcyBtYWtlIGxpZ2h0IHdvcmsu");
        QTest::newRow("one padding") << QByteArray("TWE=");
        QTest::newRow("two padding") << QByteArray("TQ==");
        QTest::newRow("short last group") << QByteArray("TWFuT");
        QTest::newRow("padding inside") << QByteArray("TQ==TWFu");
        QTest::newRow("line ends CR LF") << QByteArray("TWFu\r\nTWFu\r\n");
        QTest::newRow("blanks and stray") << QByteArray(" T W*F-u_\x80\xff");
        QTest::newRow("url alphabet passed over") << QByteArray("ab-_cd");
        QTest::newRow("only stray") << QByteArray("\n\n==**");
        // Longer than a block of sixteen, with a bad character in every position of one.
        for (int at = 0; at < 20; ++at) {
            QByteArray text("QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo0NTY3ODk=");
            text[at] = '\n';
            QTest::addRow("line end at %d", at) << text;
        }
    }
    void decode_asQt()
    {
        QFETCH(QByteArray, text);
        QCOMPARE(Base64::Decode(text), QByteArray::fromBase64(text));
    }

    void decode_storedPictureText()
    {
        // As the library stores a picture: lines of 76 characters.
        QRandomGenerator random(29);
        QByteArray data(15000, Qt::Uninitialized);
        for (char &byte : data)
            byte = char(random.bounded(256));
        const QByteArray encoded = data.toBase64();
        QByteArray lines;
        for (qsizetype at = 0; at < encoded.size(); at += 76)
            lines += encoded.mid(at, 76) + '\n';
        QCOMPARE(Base64::Decode(lines), data);
    }

    void decode_randomTextAsQt()
    {
        QRandomGenerator random(2029);
        static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int round = 0; round < 20000; ++round) {
            QByteArray text(random.bounded(0, 100), Qt::Uninitialized);
            for (char &c : text) {
                const int pick = random.bounded(100);
                c = pick < 92 ? alphabet[random.bounded(64)] : pick < 96 ? "=\n \r"[random.bounded(4)]
                                                                         : char(random.bounded(256));
            }
            QCOMPARE(Base64::Decode(text), QByteArray::fromBase64(text));
        }
    }
};

QTEST_GUILESS_MAIN(TestBase64)
#include "TestBase64.moc"
