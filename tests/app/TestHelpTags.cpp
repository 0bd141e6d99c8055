/*
 * Checks that a help tag appears, disappears on request and shows its text literally, even when
 * that text looks like markup. ShownTip turns a prepared tip back into the text to compare.
 * QToolTip has one tip for the whole application, so a test that shows one also hides it before it
 * ends.
 */
#include "app/HelpTags.h"

#include "ShownTip.h"

#include <QToolTip>
#include <QtTest>

class TestHelpTags : public QObject {
    Q_OBJECT
private slots:
    void showTag_showsTheTextAndHideTagHidesIt()
    {
        HelpTags::ShowTag(40, 60, QStringLiteral("Add a domain"));
        // Tips may appear and vanish with a delay, so the check polls while events are processed.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Add a domain"));
        HelpTags::HideTag();
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    void plainTip_showsTheTextAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("markup in a name") << "no registration data found for o'brien's-<b>shop</b>.com";
        QTest::newRow("a whole page") << "<html><body><h1>Title</h1></body></html>";
        QTest::newRow("entity and tag") << "<i>a &amp; b</i>";
        // Ordinary rich text would collapse the two blanks and the newline.
        QTest::newRow("lines and blanks") << "<b>first</b>  two blanks\nsecond <i>line</i>";
        QTest::newRow("plain") << "Add a domain";
        QTest::newRow("empty") << "";
    }
    void plainTip_showsTheTextAsWritten()
    {
        QFETCH(QString, text);
        QCOMPARE(ShownTip(HelpTags::PlainTip(text)), text);
    }

    // A list shows a clipped cell's whole text in a tag: a name or a note, as written.
    void showTag_showsMarkupAsWritten()
    {
        const QString cell = QStringLiteral("o'brien's-<b>shop</b>.com");
        HelpTags::ShowTag(40, 60, cell);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(ShownTip(QToolTip::text()), cell);
        HelpTags::HideTag();
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    void plainTip_leavesATextWithoutMarkupAlone()
    {
        // Compared directly, without ShownTip: the string itself must come back unchanged, because
        // a lone ampersand or spaced "<" forms no markup.
        QCOMPARE(HelpTags::PlainTip(QStringLiteral("a & b < c")), QStringLiteral("a & b < c"));
    }

    void hideTag_withoutATag_doesNothing()
    {
        HelpTags::HideTag();
        QVERIFY(!QToolTip::isVisible());
    }
};

QTEST_MAIN(TestHelpTags)
#include "TestHelpTags.moc"
