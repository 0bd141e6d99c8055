/*
 * Checks the escaping of text for SQL and CSV: each function doubles one kind of quote and leaves
 * adding the outer quotes to its caller. SQLify() and EscapeSingleQuotes() also drop NUL
 * characters, while CSVify() keeps them. Two tests put the outer quotes on and look at the whole
 * value.
 */
#include "app/StringUtils.h"

#include <QtTest>

using namespace StringUtils;

namespace {
QString withNul(const char *before, const char *after)
{
    // fromLatin1() on a plain char pointer stops at the first NUL, so the NUL has to be joined in
    // as a QChar.
    return QString::fromLatin1(before) + QChar(0) + QString::fromLatin1(after);
}
} // namespace

class TestStringUtils : public QObject {
    Q_OBJECT
private slots:
    void sqlify_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("double quotes doubled") << R"(say "hi")" << R"(say ""hi"")";
        QTest::newRow("single quotes unchanged") << "it's" << "it's";
        QTest::newRow("NUL removed") << withNul("a\"", "b") << "a\"\"b";
        QTest::newRow("plain") << "example.com" << "example.com";
    }
    void sqlify()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(SQLify(text), expected);
    }

    void escapeSingleQuotes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("apostrophe") << "it's" << "it''s";
        // Existing pairs are not taken for already escaped, so escaping the same text twice
        // doubles its quotes again.
        QTest::newRow("two quotes give four") << "''" << "''''";
        QTest::newRow("double quotes unchanged") << R"("x")" << R"("x")";
        QTest::newRow("NUL removed") << withNul("o'", "k") << "o''k";
        QTest::newRow("empty") << "" << "";
    }
    void escapeSingleQuotes()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(EscapeSingleQuotes(text), expected);
    }

    void escapeSingleQuotes_cannotEndTheQuotedValue()
    {
        // Whatever the value, between single quotes it stays one value: every quote comes in a pair.
        const QString escaped = EscapeSingleQuotes(QStringLiteral("x' OR '1'='1"));
        const QString quoted = QChar('\'') + escaped + QChar('\'');
        QCOMPARE(quoted, QStringLiteral("'x'' OR ''1''=''1'"));
        // The four quotes in the value have become eight.
        QCOMPARE(escaped.count(QChar('\'')) % 2, 0);
    }

    // Standard CSV: a double quote inside a quoted cell is written twice.
    void csvify_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("quote doubled") << R"(the "best" site)" << R"(the ""best"" site)";
        // Commas, line ends and backslashes stay as they are, since the outer quotes of the cell
        // already cover them.
        QTest::newRow("no quotes unchanged") << "a,b\r\nc\\d" << "a,b\r\nc\\d";
        QTest::newRow("NUL kept") << withNul("a", "b") << withNul("a", "b");
        QTest::newRow("only quotes") << "\"\"" << "\"\"\"\"";
    }
    void csvify()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(CSVify(text), expected);
    }

    void csvify_cellReadsBackAsTheOriginal()
    {
        const QString original = QStringLiteral("He said \"x, y\"\nthen \\left");
        // The text is escaped first and quoted second; the other way round would double the outer
        // quotes as well.
        const QString cell = QChar('"') + CSVify(original) + QChar('"');
        // Read the quoted cell back the standard way: outer quotes off, each pair of quotes is one.
        QString read = cell.mid(1, cell.size() - 2);
        // replace() goes on after each pair it has handled, so four quotes in a row read back as
        // two.
        read.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        QCOMPARE(read, original);
    }
};

QTEST_GUILESS_MAIN(TestStringUtils)
#include "TestStringUtils.moc"
