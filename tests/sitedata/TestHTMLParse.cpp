/*
 * Pins down how a single HTML tag is split into a name, flags and attributes, and how it is
 * written back. ParseTag returns the attributes as a dictionary and leaves the name and flags on
 * the parser, where RecreateTag picks them up, so the two must be called in that order on the same
 * parser. Most tests are tables of a tag and its expected outcome, with dictionaries flattened to
 * one string for comparing. The rest cover reading time for huge tags, the static search helpers
 * and two calls that are still placeholders.
 */
#include "sitedata/HTMLParse.h"

#include "FakePresenter.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

// "name=value|name=value" in key order, for compact expectations.
QString flatten(const Dictionary &dictionary)
{
    // An empty dictionary gives an empty string, while a name with an empty value still shows as
    // "name=", so the two cases stay apart in the expectations.
    QStringList parts;
    for (int i = 0; i < dictionary.Count(); ++i)
        parts << dictionary.Key(i) + QLatin1Char('=') + dictionary.ValueAt(i).toString();
    return parts.join(QLatin1Char('|'));
}

} // namespace

class TestHTMLParse : public QObject {
    Q_OBJECT
private slots:
    void parseTag_attributes_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("attributes");
        QTest::newRow("plain") << QStringLiteral("<a href=\"x.html\" title='T'>")
                               << QStringLiteral("href=x.html|title=T");
        QTest::newRow("blanks tabs and line ends around equals")
            << QStringLiteral("<a href = \"x.html\"\ttitle\r\n=\t'T'>") << QStringLiteral("href=x.html|title=T");
        // Blanks are tidied inside quotes too: the tab and the line end each become a blank, and
        // the blanks around the inner equals go, so "b = c" is read as "b=c".
        QTest::newRow("normalised inside quoted value")
            << QStringLiteral("<img alt=\"a\tb = c\nd\">") << QStringLiteral("alt=a b=c d");
        QTest::newRow("unquoted last value stops before >") << QStringLiteral("<a href=x.html>")
                                                            << QStringLiteral("href=x.html");
        // The blanks around equals have to go first; only then can the next blank mark the end of
        // an unquoted value, here y.
        QTest::newRow("unquoted after removed blanks")
            << QStringLiteral("<a title = y href = z>") << QStringLiteral("title=y|href=z");
        QTest::newRow("no leading <") << QStringLiteral("a href=x>") << QStringLiteral("href=x");
        QTest::newRow("word before an attribute") << QStringLiteral("<input checked type=\"box\">")
                                                  << QStringLiteral("checked=|type=box");
        // A bare word gets an empty value only when an attribute follows it, as in the row above.
        // After the last equals it is dropped.
        QTest::newRow("word after the last equals") << QStringLiteral("<input type=\"box\" checked>")
                                                    << QStringLiteral("type=box");
        QTest::newRow("no equals at all") << QStringLiteral("<br clear all>") << QString();
        // The key keeps its first spelling, NAME, while the value comes from the later attribute.
        QTest::newRow("later same name in other case wins")
            << QStringLiteral("<meta NAME=\"a\" name=\"b\">") << QStringLiteral("NAME=b");
        // A quote between "<?php" and "?>" does not end the value, so the one after the block
        // does.
        QTest::newRow("php block with the quote inside")
            << QStringLiteral("<a href=\"<?php echo \"x\" ?>\" title=\"t\">")
            << QStringLiteral("href=<?php echo \"x\" ?>|title=t");
        QTest::newRow("php without its end keeps the first end")
            << QStringLiteral("<a href=\"<?php echo\" title=\"t\">") << QStringLiteral("href=<?php echo|title=t");
        // With no closing quote the value takes the rest of the tag except its last character,
        // which leaves abc without the ">".
        QTest::newRow("unterminated quote runs to the second-last character")
            << QStringLiteral("<a href=\"abc>") << QStringLiteral("href=abc");
        QTest::newRow("character references stay") << QStringLiteral("<a title=\"&amp;\">")
                                                   << QStringLiteral("title=&amp;");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("equals at the very end") << QStringLiteral("<a b=") << QStringLiteral("b=");
        QTest::newRow("vertical tab and form feed around equals")
            << QStringLiteral("<a b\v=\f\"c\" d=e>") << QStringLiteral("b=c|d=e");
        QTest::newRow("vertical tab after equals") << QStringLiteral("<a b=\v\"c\">") << QStringLiteral("b=c");
        // Unicode spaces are not treated as blanks between attributes: they are trimmed off the
        // names b and d but stay at the front of both values.
        QTest::newRow("other spaces: names trimmed, values kept")
            << QStringLiteral("<a b\u00A0=\u3000c d\u2028=\u00A0e>") << QStringLiteral("b=\u3000c|d=\u00A0e");
        // Once the blanks are gone the text is "b==c": the first equals splits it, so the name is
        // b and the value is "=c".
        QTest::newRow("two equals") << QStringLiteral("<a b = = c>") << QStringLiteral("b==c");
        QTest::newRow("runs of blanks") << QStringLiteral("<a   b=\"1\"    c=\"2\"  >") << QStringLiteral("b=1|c=2");
        // Each of these characters takes two QChars, so a position counted in whole characters
        // would cut the values in the wrong place.
        QTest::newRow("characters beyond the basic plane")
            << QStringLiteral("<a t=\"\U0001F600\" \U0001F600u=\U0001F600x y='\U0001F601'>")
            << QStringLiteral("t=\U0001F600|\U0001F600u=\U0001F600x|y=\U0001F601");
        // A trip through UTF-8 would replace the lone surrogate, so this row holds only while the
        // text stays UTF-16.
        QTest::newRow("lone surrogate kept") << QString(QStringLiteral("<a t=\"") + QChar(0xD800) + QStringLiteral("\">"))
                                             << QString(QStringLiteral("t=") + QChar(0xD800));
    }
    void parseTag_attributes()
    {
        QFETCH(QString, tag);
        QFETCH(QString, attributes);
        HTMLParse parser;
        QCOMPARE(flatten(parser.ParseTag(tag)), attributes);
    }

    // A page can hand the reader a huge tag; reading it must take time in step with its length.
    void parseTag_aHugeTagIsReadQuickly_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("attributes");
        const int size = 1 << 20;
        QTest::newRow("blanks before the attribute")
            << QString(QStringLiteral("<meta ") + QString(size, u' ') + QStringLiteral("a=b>")) << QStringLiteral("a=b");
        QTest::newRow("blanks around equals")
            << QString(QStringLiteral("<meta a") + QString(size, u' ') + QStringLiteral("=") + QString(size, u'\t')
                       + QStringLiteral("\"b\">"))
            << QStringLiteral("a=b");
        // The 524288 equal words fall together under one key, so just two entries come out.
        QTest::newRow("many words")
            << QString(QStringLiteral("<meta") + QStringLiteral(" w").repeated(size / 2) + QStringLiteral(" a=b>"))
            << QStringLiteral("w=|a=b");
        // The piece is 8 characters long and repeated 131072 times, with "?>" and the quote only
        // at the far end. Searching for them afresh from each attribute would cost about 69
        // billion steps.
        QTest::newRow("many attributes, one far quote")
            << QString(QStringLiteral("<meta") + QStringLiteral(" a=<?php").repeated(size / 8) + QStringLiteral(" ?>'>"))
            << QString();
    }
    void parseTag_aHugeTagIsReadQuickly()
    {
        QFETCH(QString, tag);
        QFETCH(QString, attributes);
        QElapsedTimer clock;
        clock.start();
        HTMLParse parser;
        const Dictionary read = parser.ParseTag(tag);
        // Read before the comparison, so flattening the dictionary is not part of the measured
        // time.
        const qint64 elapsed = clock.elapsed();
        // A row with no expected attributes is checked for time alone.
        if (!attributes.isEmpty())
            QCOMPARE(flatten(read), attributes);
        // Five seconds leaves room for a slow machine, yet work growing with the square of a
        // million characters would overrun it.
        QVERIFY2(elapsed < 5000, qPrintable(QString::number(elapsed) + " ms"));
    }

    void parseTag_nameAndFlags_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("tagName");
        QTest::addColumn<QString>("actualName");
        QTest::addColumn<QString>("flags"); // E ending, X xhtml, C comment, D declaration, S single quote
        QTest::newRow("start tag") << QStringLiteral("<div class=\"a\">") << "div" << "div" << "";
        // TagName keeps the slash of an ending tag and ActualTagName drops it.
        QTest::newRow("ending tag") << QStringLiteral("</div>") << "/div" << "div" << "E";
        QTest::newRow("self-closing") << QStringLiteral("<br/>") << "br" << "br" << "X";
        QTest::newRow("self-closing with blank") << QStringLiteral("<br />") << "br" << "br" << "X";
        QTest::newRow("comment") << QStringLiteral("<!-- a=b -->") << "!--" << "!-- a=b --" << "C";
        // A doctype raises the comment flag as well. For both kinds TagName stops at the first
        // blank, while ActualTagName holds all the text between the angle brackets.
        QTest::newRow("doctype") << QStringLiteral("<!DOCTYPE html>") << "!DOCTYPE" << "!DOCTYPE html" << "C";
        QTest::newRow("xml declaration") << QStringLiteral("<?XML version=\"1.0\"?>") << "?XML" << "?XML" << "D";
        QTest::newRow("single quotes only") << QStringLiteral("<a href='x'>") << "a" << "a" << "S";
        // One double-quoted value is enough to keep the single quote flag off.
        QTest::newRow("both quotes") << QStringLiteral("<a href='x' title=\"y\">") << "a" << "a" << "";
        QTest::newRow("empty") << QString() << "" << "" << "";
    }
    void parseTag_nameAndFlags()
    {
        QFETCH(QString, tag);
        QFETCH(QString, tagName);
        QFETCH(QString, actualName);
        QFETCH(QString, flags);
        HTMLParse parser;
        // Every flag of an earlier tag is cleared by the next one.
        parser.ParseTag(QStringLiteral("<?xml a='1'?>"));
        // Has the marks of both an ending and a self-closing tag, and comes right before the tag
        // under test, so a flag left standing would show up in its row.
        parser.ParseTag(QStringLiteral("</x/>"));
        parser.ParseTag(tag);
        QCOMPARE(parser.TagName, tagName);
        QCOMPARE(parser.ActualTagName, actualName);
        // Letters are added in the order E, X, C, D, S, and a row expecting several flags must
        // list them that way.
        QString seen;
        if (parser.IsEndingTag) seen += 'E';
        if (parser.IsXHTMLTag) seen += 'X';
        if (parser.IsComment) seen += 'C';
        if (parser.IsXMLDeclarationTag) seen += 'D';
        if (parser.useSingleQuote) seen += 'S';
        QCOMPARE(seen, flags);
    }

    void comment_hasNoAttributes()
    {
        HTMLParse parser;
        QCOMPARE(parser.ParseTag(QStringLiteral("<!-- a=\"b\" -->")).Count(), 0);
    }

    void recreateTag_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("written");
        // The self-closing end is written with a blank before it even where the source had none,
        // so the text need not come back unchanged.
        QTest::newRow("self-closing") << QStringLiteral("<br clear=\"all\"/>") << QStringLiteral("<br clear=\"all\" />");
        QTest::newRow("xml declaration") << QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>")
                                         << QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
        QTest::newRow("single quotes") << QStringLiteral("<a href='x'>") << QStringLiteral("<a href='x'>");
        // An empty value is written as a bare "checked=" without quotes, so the word comes back
        // with an equals it did not have.
        QTest::newRow("empty value") << QStringLiteral("<input checked type=\"box\">")
                                     << QStringLiteral("<input checked= type=\"box\">");
    }
    void recreateTag()
    {
        QFETCH(QString, tag);
        QFETCH(QString, written);
        HTMLParse parser;
        const Dictionary attributes = parser.ParseTag(tag);
        QCOMPARE(parser.RecreateTag(attributes), written);
    }

    void helpers()
    {
        // Positions count from 1 and 0 means not found: ">" is at 4, f at 7 and the blank at 8.
        // The nearest match wins, whatever the order of the arguments or of the characters in the
        // set.
        const QString text = QStringLiteral("abc>def ghi");
        QCOMPARE(HTMLParse::FindEither(1, text, QStringLiteral(" "), QStringLiteral(">")), 4);
        QCOMPARE(HTMLParse::FindEither(5, text, QStringLiteral(" "), QStringLiteral(">")), 8);
        QCOMPARE(HTMLParse::FindEither(1, text, QStringLiteral("x"), QStringLiteral("y")), 0);
        QCOMPARE(HTMLParse::FindCharInSet(1, text, QStringLiteral("hgf")), 7);
        QCOMPARE(HTMLParse::FindCharInSet(1, text, QStringLiteral("xyz")), 0);
        Dictionary d;
        d.SetValue(QStringLiteral("Name"), QStringLiteral("v"));
        // The lookup ignores case, so "name" finds "Name"; the last argument comes back only for a
        // missing key.
        QCOMPARE(HTMLParse::DictVal(d, QStringLiteral("name"), QStringLiteral("none")).toString(), QStringLiteral("v"));
        QCOMPARE(HTMLParse::DictVal(d, QStringLiteral("other"), QStringLiteral("none")).toString(), QStringLiteral("none"));
    }

    void placeholders()
    {
        // The parser is not handed the presenter, which must already exist when the message is
        // sent.
        FakePresenter presenter;
        HTMLParse parser;
        QVERIFY(!parser.ParseHTML(QStringLiteral("<html>")));
        QVERIFY(parser.GetHTMLFileEncoding().isEmpty());
        // One message after both calls means that ParseHTML fails silently and only the encoding
        // call reports.
        QCOMPARE(presenter.messages.size(), 1);
        QCOMPARE(presenter.messages.at(0).message, QStringLiteral("HTMLParese.GetHTMLFileEncoding Not IMplemented"));
    }
};

// Runs with a QCoreApplication, so tests added here cannot use anything that needs a GUI
// application.
QTEST_GUILESS_MAIN(TestHTMLParse)
#include "TestHTMLParse.moc"
