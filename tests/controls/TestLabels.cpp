/*
 * Checks two labels: a counter that composes a status line from a count, a caption, an updating
 * count and notes, and a link that opens an address when clicked. The counter tests compare the
 * composed text, its tip and, for a narrow label, the drawn pixels. The link tests call the mouse
 * handlers directly and replace the browser with a function that collects addresses, so no real
 * browser starts. That replacement is shared by all links, which is why it is installed before and
 * removed after each test.
 */
#include "controls/LinkText.h"
#include "controls/txtCounter.h"

#include "LogCapture.h"
#include "ShownTip.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Makes the mouse handlers callable from the tests, which can then pass exact coordinates,
// including ones outside the label.
class LinkProbe : public LinkText {
public:
    using LinkText::MouseDown;
    using LinkText::MouseEnter;
    using LinkText::MouseExit;
    using LinkText::MouseUp;
};

} // namespace

class TestLabels : public QObject {
    Q_OBJECT
private:
    // Addresses the links asked to open since the current test began; init() empties it, so a
    // count from one data row cannot leak into the next.
    QList<QUrl> opened;

private slots:
    void init()
    {
        opened.clear();
        LinkText::SetBrowser([this](const QUrl &url) { opened << url; });
    }
    // The installed function captures this test object, so it must not stay behind in LinkText
    // after the test.
    void cleanup() { LinkText::SetBrowser(nullptr); }

    void counterText_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("updating");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << 1 << "domains" << 0 << "1 domain";
        QTest::newRow("none") << 0 << "domains" << 0 << "0 domains";
        QTest::newRow("two") << 2 << "domains" << 0 << "2 domains";
        // Only a count of exactly 1 takes the singular; zero and negative numbers keep the caption
        // as given.
        QTest::newRow("below zero") << -1 << "domains" << 0 << "-1 domains";
        QTest::newRow("one updating") << 12 << "domains" << 1 << "12 domains - updating 1 domain";
        QTest::newRow("two updating") << 12 << "domains" << 2 << "12 domains - updating 2 domains";
        // The updating part appears only for a count above zero, so neither 0 nor -1 leaves a
        // trace in the line.
        QTest::newRow("updating below zero") << 12 << "domains" << -1 << "12 domains";
        QTest::newRow("empty caption") << 5 << "" << 0 << "5 ";
        // The singular drops the caption's last letter, and an empty caption has none to drop. The
        // space after the number stays in both empty cases.
        QTest::newRow("empty caption, one") << 1 << "" << 0 << "1 ";
    }
    void counterText()
    {
        QFETCH(int, count);
        QFETCH(QString, caption);
        QFETCH(int, updating);
        QFETCH(QString, text);
        QCOMPARE(txtCounter::TextFor(count, caption, updating), text);
    }

    void counter_keepsCaptionAndCountAcrossChanges()
    {
        txtCounter counter;
        counter.SetCaptionAndCount(1, QStringLiteral("domains"));
        QCOMPARE(counter.text(), QStringLiteral("1 domain"));
        // The caption is kept in its full form although "1 domain" was shown, so going from 1 to 2
        // brings the plural back.
        counter.Add();
        QCOMPARE(counter.text(), QStringLiteral("2 domains"));
        counter.SetCaption(QStringLiteral("sites"));
        QCOMPARE(counter.text(), QStringLiteral("2 sites"));
        counter.AddDomainUpdating();
        counter.AddDomainUpdating();
        counter.AddDomainUpdating();
        // Three added and one taken away leave 2. This part says "domains" even though the caption
        // is now "sites".
        counter.SubtractDomainUpdating();
        QCOMPARE(counter.text(), QStringLiteral("2 sites - updating 2 domains"));
        counter.RemoveDomainUpdatingCount();
        counter.Subtract();
        counter.Subtract();
        // Three steps down from 2 end at -1: the count is not held at zero.
        counter.Subtract();
        QCOMPARE(counter.text(), QStringLiteral("-1 sites"));
        counter.SetCount(7);
        QCOMPARE(counter.text(), QStringLiteral("7 sites"));
    }

    // The status line names domains, which it shows as written, never as markup.
    void counter_showsTheNoteAsWritten()
    {
        txtCounter counter;
        counter.SetCaptionAndCount(3, QStringLiteral("domains"));
        // The apostrophes and the <b> tags are there to show up any escaping or markup handling:
        // QLabel by default guesses whether its text is rich text.
        const QString note = QStringLiteral("no registration data found for o'brien's-<b>shop</b>.com");
        counter.SetNote(0, note);
        QCOMPARE(counter.text(), QStringLiteral("3 domains - ") + note);
        // Markup would take the tags out of the line and make it narrower than its characters.
        QVERIFY(counter.sizeHint().width() >= counter.fontMetrics().horizontalAdvance(counter.text()));
        QCOMPARE(ShownTip(counter.toolTip()), note);
    }

    // A note about one thing goes without taking the note about another with it.
    void counter_eachNoteComesAndGoesOnItsOwn()
    {
        txtCounter counter;
        counter.SetCaptionAndCount(2, QStringLiteral("domains"));
        // The higher slot is filled first on purpose. The line orders notes by slot number and not
        // by arrival, so the note in slot 0 comes out ahead of it.
        counter.SetNote(2, QStringLiteral("no answer came"));
        counter.SetNote(0, QStringLiteral("reading stopped"));
        QCOMPARE(counter.text(), QStringLiteral("2 domains - reading stopped - no answer came"));
        // Setting an occupied slot replaces its note and leaves the other slot as it was.
        counter.SetNote(2, QStringLiteral("no answer came for 2 domains"));
        QCOMPARE(counter.text(), QStringLiteral("2 domains - reading stopped - no answer came for 2 domains"));
        // A null string empties the slot, and its separator goes with it. The unused slot 1
        // likewise leaves no gap in the line.
        counter.SetNote(0, QString());
        QCOMPARE(counter.text(), QStringLiteral("2 domains - no answer came for 2 domains"));
        QCOMPARE(ShownTip(counter.toolTip()), QStringLiteral("no answer came for 2 domains"));
        counter.SetNote(2, QString());
        QCOMPARE(counter.text(), QStringLiteral("2 domains"));
        QVERIFY(ShownTip(counter.toolTip()).isEmpty());
    }

    // A status line narrower than its text shows the count at its start and cuts the notes at
    // their end, where "…" says there is more; its text and its tip keep the whole.
    void counter_narrowerThanItsTextShowsTheCountAtItsStart()
    {
        const QString count = QStringLiteral("5 domains");
        const QString note =
            QStringLiteral("the home page of 127.0.0.1:18404 could not be read: the server answered 404");
        txtCounter counter;
        // As the main window has it.
        counter.setAlignment(Qt::AlignCenter);
        counter.SetCaptionAndCount(5, QStringLiteral("domains"));
        counter.SetNote(0, note);
        // Wide enough for the count and the first words of the note, so the cut must fall inside
        // the note and the count has to survive whole.
        counter.resize(counter.fontMetrics().horizontalAdvance(count + QStringLiteral(" - the home page")), 20);
        QCOMPARE(counter.text(), count + QStringLiteral(" - ") + note);
        QCOMPARE(ShownTip(counter.toolTip()), note);
        // The shortened line is separate from text(), which must stay complete; code that reads
        // the label's text never sees the ellipsis.
        const QString shown = counter.ShownText();
        QVERIFY2(shown.startsWith(count + QStringLiteral(" - ")), qPrintable(shown));
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
        QVERIFY(counter.fontMetrics().horizontalAdvance(shown) <= counter.contentsRect().width());

        // What is drawn begins as the count alone would at the label's start.
        QLabel alone(count);
        alone.setFont(counter.font());
        alone.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        alone.resize(counter.size());
        const QImage drawn = counter.grab().toImage();
        const QImage expected = alone.grab().toImage();
        // The grabbed images are in device pixels, so the text width is multiplied by their ratio.
        // Only the columns of the count are compared, since beyond them the counter draws its note
        // and the reference nothing.
        const int countWidth = qCeil(counter.fontMetrics().horizontalAdvance(count) * drawn.devicePixelRatio());
        QCOMPARE(drawn.copy(0, 0, countWidth, drawn.height()), expected.copy(0, 0, countWidth, expected.height()));

        // Wide enough, the whole line shows, centred as before.
        counter.resize(counter.fontMetrics().horizontalAdvance(counter.text()) + 40, 20);
        QCOMPARE(counter.ShownText(), counter.text());
    }

    void link_opensOnlyWhenReleasedInside_data()
    {
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<bool>("opens");
        QTest::newRow("inside") << QPoint(1, 1) << true;
        // The label is 100 by 20 and its border lines count as outside: x = 0 and x = 100 both
        // fail, while (1, 1) is already inside.
        QTest::newRow("left edge") << QPoint(0, 5) << false;
        QTest::newRow("top edge") << QPoint(5, 0) << false;
        QTest::newRow("right edge") << QPoint(100, 5) << false;
        QTest::newRow("bottom edge") << QPoint(5, 20) << false;
        QTest::newRow("far outside") << QPoint(300, 300) << false;
    }
    void link_opensOnlyWhenReleasedInside()
    {
        QFETCH(QPoint, release);
        QFETCH(bool, opens);
        LinkProbe link;
        link.sURL = QStringLiteral("https://example.org/key");
        link.resize(100, 20);
        link.show();
        QCOMPARE(link.TextColour(), LinkText::kLinkColour);
        QVERIFY(link.font().underline());
        QVERIFY(link.MouseDown(5, 5));
        QCOMPARE(link.TextColour(), LinkText::kPressedColour);
        link.MouseUp(release.x(), release.y());
        // The colour after release is the hover colour in every row, even far outside; only the
        // opening depends on where the button was let go.
        QCOMPARE(link.TextColour(), LinkText::kHoverColour);
        QCOMPARE(opened.size(), opens ? 1 : 0);
        if (opens)
            QCOMPARE(opened.first(), QUrl(QStringLiteral("https://example.org/key")));
    }

    void link_hoverColours()
    {
        LinkProbe link;
        // An address is needed before show(), because a link without one hides itself.
        link.sURL = QStringLiteral("http://example.org");
        link.show();
        link.MouseEnter();
        QCOMPARE(link.TextColour(), LinkText::kHoverColour);
        QCOMPARE(link.cursor().shape(), Qt::PointingHandCursor);
        link.MouseExit();
        QCOMPARE(link.TextColour(), LinkText::kLinkColour);
    }

    void link_refusesOtherSchemes_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("openable");
        QTest::newRow("https") << "https://example.org/a?b=c" << true;
        // The scheme is compared without regard to case.
        QTest::newRow("http upper case") << "HTTP://example.org" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("no scheme") << "example.org" << false;
        // An allowed scheme is not enough; the address must also name a host.
        QTest::newRow("no host") << "http://" << false;
        QTest::newRow("empty") << "" << false;
    }
    void link_refusesOtherSchemes()
    {
        QFETCH(QString, address);
        QFETCH(bool, openable);
        QCOMPARE(LinkText::IsOpenableAddress(address), openable);
    }

    void link_withForbiddenAddressOpensNothingAndLogs()
    {
        // Created before the click so that the message logged during MouseUp is caught.
        LogCapture log;
        LinkProbe link;
        link.sURL = QStringLiteral("file:///etc/passwd");
        link.resize(100, 20);
        link.show();
        link.MouseDown(5, 5);
        // Pressed and released well inside the label, so the address is the only thing that can
        // keep it from opening.
        link.MouseUp(5, 5);
        QVERIFY(opened.isEmpty());
        QVERIFY(log.contains(QStringLiteral("only http and https")));
    }

    void link_withoutAddressIsHidden()
    {
        LinkText link;
        QSignalSpy open(&link, &LinkText::Open);
        link.show();
        // The Open signal still comes, once, even though the link ends up hidden.
        QCOMPARE(open.count(), 1);
        QVERIFY(link.isHidden());
    }
};

QTEST_MAIN(TestLabels)
#include "TestLabels.moc"
