#include "platform/Basic.h"

#include <QDate>
#include <QImage>
#include <QtTest>

using namespace Basic;

class TestBasic : public QObject {
    Q_OBJECT
private slots:
    void positions_countCharactersNotUnits()
    {
        const QString s = QStringLiteral("a\U0001F600bc"); // an emoji is one character
        QCOMPARE(Len(s), 4);
        QCOMPARE(Mid(s, 3), QStringLiteral("bc"));
        QCOMPARE(Mid(s, 2, 1), QStringLiteral("\U0001F600"));
        QCOMPARE(Left(s, 2), QStringLiteral("a\U0001F600"));
        QCOMPARE(Right(s, 3), QStringLiteral("\U0001F600bc"));
        QCOMPARE(InStr(s, QStringLiteral("B")), 3);
    }

    void slicing_pastTheEndNeverThrows_data()
    {
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("expected");
        QTest::newRow("mid past end") << Mid(QStringLiteral("abc"), 10) << QString();
        QTest::newRow("mid start 0") << Mid(QStringLiteral("abc"), 0, 2) << QStringLiteral("ab");
        QTest::newRow("mid long count") << Mid(QStringLiteral("abc"), 2, 99) << QStringLiteral("bc");
        QTest::newRow("left negative") << Left(QStringLiteral("abc"), -1) << QString();
        QTest::newRow("right longer") << Right(QStringLiteral("abc"), 9) << QStringLiteral("abc");
        QTest::newRow("nthfield past") << NthField(QStringLiteral("a,b"), QStringLiteral(","), 3) << QString();
        QTest::newRow("nthfield zero") << NthField(QStringLiteral("a,b"), QStringLiteral(","), 0) << QString();
    }
    void slicing_pastTheEndNeverThrows()
    {
        QFETCH(QString, result);
        QFETCH(QString, expected);
        QCOMPARE(result, expected);
    }

    void search_ignoresCase_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<int>("position");
        QTest::newRow("found") << 1 << "Whois Server" << "server" << 7;
        QTest::newRow("absent") << 1 << "abc" << "x" << 0;
        QTest::newRow("empty find") << 1 << "abc" << "" << 0;
        QTest::newRow("from start") << 3 << "abcabc" << "A" << 4;
        QTest::newRow("start past end") << 9 << "abc" << "a" << 0;
    }
    void search_ignoresCase()
    {
        QFETCH(int, start);
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(int, position);
        QCOMPARE(InStr(start, text, find), position);
    }

    void fields_splitOnSeparatorIgnoringCase()
    {
        QCOMPARE(CountFields(QStringLiteral("aXbxc"), QStringLiteral("x")), 3);
        QCOMPARE(NthField(QStringLiteral("aXbxc"), QStringLiteral("x"), 2), QStringLiteral("b"));
        QCOMPARE(CountFields(QString(), QStringLiteral(",")), 1);
        QCOMPARE(NthField(QStringLiteral("a,,c"), QStringLiteral(","), 2), QString());
        QCOMPARE(NthField(QStringLiteral("key: value"), QStringLiteral(": "), 2), QStringLiteral("value"));
    }

    void replace_firstAndAllIgnoringCase()
    {
        QCOMPARE(Replace(QStringLiteral("A-a-A"), QStringLiteral("a"), QStringLiteral("x")), QStringLiteral("x-a-A"));
        QCOMPARE(ReplaceAll(QStringLiteral("A-a-A"), QStringLiteral("a"), QStringLiteral("x")), QStringLiteral("x-x-x"));
        QCOMPARE(ReplaceAll(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
        QCOMPARE(ReplaceLineEndings(QStringLiteral("a\r\nb\nc\rd"), QStringLiteral("\r")), QStringLiteral("a\rb\rc\rd"));
    }

    void val_readsTheLeadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("integer") << "42" << 42.0;
        QTest::newRow("trailing text") << "12abc" << 12.0;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("decimal") << " -3.5" << -3.5;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("empty") << "" << 0.0;
    }
    void val_readsTheLeadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(Val(text), value);
    }

    void varType_givesTheFrameworkCodes()
    {
        QCOMPARE(VarType(QVariant()), int(TypeNil));
        QCOMPARE(VarType(QVariant(int(1))), int(TypeInteger));
        QCOMPARE(VarType(QVariant(qint64(1))), int(TypeInt64));
        QCOMPARE(VarType(QVariant(1.5)), int(TypeDouble));
        QCOMPARE(VarType(QVariant(QDate(2020, 1, 1))), int(TypeDate));
        QCOMPARE(VarType(QVariant(QString())), int(TypeString));
        QCOMPARE(VarType(QVariant(true)), int(TypeBoolean));
        QCOMPARE(VarType(QVariant(QImage(1, 1, QImage::Format_ARGB32))), int(TypeObject));
    }

    void titlecase_capitalisesEachWord()
    {
        QCOMPARE(Titlecase(QStringLiteral("hELLO wide-world")), QStringLiteral("Hello Wide-World"));
    }
};

QTEST_GUILESS_MAIN(TestBasic)
#include "TestBasic.moc"
