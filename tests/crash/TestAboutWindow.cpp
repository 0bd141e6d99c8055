/*
 * Checks the about window from the reader of its credits markup up to the menu command that opens
 * it. The window is reached through AboutWindow::instance(), which makes one when there is none,
 * so tests would share a window that stayed open. For this reason cleanup() closes it after every
 * test and takes back the package text and the test time. The markup tests need no window: they
 * compare lists of text runs, while the window tests read geometry, label texts and the character
 * formats of the credits area.
 */
#include "app/AppInfo.h"
#include "app/Clock.h"
#include "app/MenuAccessors.h"
#include "app/MenuRouter.h"
#include "controls/cAppIcon.h"
#include "crash/AboutWinConstants.h"
#include "crash/AboutWindow.h"
#include "crash/CrashWindows.h"
#include "crash/CreditsMarkup.h"
#include "windowing/MenuBar1.h"

#include <QLabel>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>

using CreditsMarkup::Run;
using CreditsMarkup::Style;

// Test data is stored by meta type, so the list of runs is declared as one for addColumn and
// QFETCH.
Q_DECLARE_METATYPE(QList<CreditsMarkup::Run>)

namespace QTest {
// QCOMPARE prints a run through this when two lists differ: a bold run x of 18 points reads [b18
// "x"], and a size of 0 is left out.
template <>
char *toString(const Run &run)
{
    // The caller frees the result, so it has to be a copy of its own; the buffer behind qPrintable
    // ends with this statement.
    return qstrdup(qPrintable(QStringLiteral("[%1%2%3 \"%4\"]")
                                  .arg(run.style.bold ? QStringLiteral("b") : QString(),
                                       run.style.italic ? QStringLiteral("i") : QString(),
                                       run.style.pointSize ? QString::number(run.style.pointSize) : QString(),
                                       run.text)));
}
} // namespace QTest

namespace {

const Style kPlain;
const Style kBold{true, false, 0};
const Style kItalic{false, true, 0};

Style sized(int points)
{
    return Style{false, false, points};
}

// The style the credits area shows at a character.
Style shownAt(QTextEdit *area, int position)
{
    // A cursor reports the format of the character before it, hence the + 1: to read character 5
    // it has to stand at 6.
    QTextCursor cursor(area->document());
    cursor.setPosition(position + 1);
    const QTextCharFormat format = cursor.charFormat();
    // A character without a size property counts as size 0, so unsized text equals kPlain whatever
    // the default font of the area is.
    return Style{format.fontWeight() >= QFont::Bold, format.fontItalic(),
                 format.hasProperty(QTextFormat::FontPointSize) ? int(format.fontPointSize()) : 0};
}

void closeAbout()
{
    // The guarded pointer turns null once the window is deleted, and the wait below lets the event
    // loop get that far. Going on earlier could hand the next test the old window.
    const QPointer<AboutWindow> window = AboutWindow::instance();
    window->close();
    QTRY_VERIFY(window.isNull());
}

} // namespace

class TestAboutWindow : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        closeAbout();
        AppInfo::SetPackageInfo(QString());
        Clock::SetTestTime(QDateTime());
    }

    void markup_setsStylesFromEachTagToTheEnd_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<Run>>("runs");
        QTest::newRow("bold, tag names in any case") << "<B>word</b> rest" << QList<Run>{{"word", kBold}, {" rest", kPlain}};
        QTest::newRow("italic never closed") << "a <i>b c" << QList<Run>{{"a ", kPlain}, {"b c", kItalic}};
        QTest::newRow("font size and back") << "a <font size=\"18\">big</font> after"
                                            << QList<Run>{{"a ", kPlain}, {"big", sized(18)}, {" after", kPlain}};
        // The tag for 9 saves the 18 in force before it, so the closing tag leads back to 18 and
        // not to the default size.
        QTest::newRow("one saved size: the latest font tag's")
            << "<font size=\"18\">x<font size=\"9\">y</font>z"
            << QList<Run>{{"x", sized(18)}, {"y", sized(9)}, {"z", sized(18)}};
        // A closing tag that changes no style does not split the text either: a and b come out as
        // one run.
        QTest::newRow("closing font first: the default size") << "a</font>b" << QList<Run>{{"ab", kPlain}};
        QTest::newRow("font without a quoted size") << "<font size=18>x" << QList<Run>{{"x", kPlain}};
        QTest::newRow("an outsized font is held") << "<font size=\"100000\">x" << QList<Run>{{"x", sized(288)}};
        QTest::newRow("other tags disappear") << "<u>x</u><>y<br/>" << QList<Run>{{"xy", kPlain}};
        QTest::newRow("no tags") << "plain > text" << QList<Run>{{"plain > text", kPlain}};
        // A < opens a tag only if a > follows somewhere. From "3 < 4" on there is none, so the
        // rest, with its "<b", stays text in the style in force.
        QTest::newRow("lone < ends the reading")
            << "<b>x</b> and <i>y</i> then 3 < 4 <b and more"
            << QList<Run>{{"x", kBold}, {" and ", kPlain}, {"y", kItalic}, {" then 3 < 4 <b and more", kPlain}};
        QTest::newRow("bold and italic together") << "<b><i>both</b> i" << QList<Run>{{"both", Style{true, true, 0}}, {" i", kItalic}};
        // Empty text gives no runs at all, not one empty run.
        QTest::newRow("empty") << "" << QList<Run>{};
    }
    void markup_setsStylesFromEachTagToTheEnd()
    {
        QFETCH(QString, text);
        QFETCH(QList<Run>, runs);
        QCOMPARE(CreditsMarkup::Read(text), runs);
    }

    void markupOff_keepsTagsAsText()
    {
        // The extra parentheses keep the commas of the braced list from being taken as further
        // macro arguments.
        QCOMPARE(CreditsMarkup::Read(QStringLiteral("<b>x</b>"), false), (QList<Run>{{"<b>x</b>", kPlain}}));
    }

    void copyrightText_isThePackageInfoOrTheFixedLine()
    {
        // The year passed in ends the range. A package text replaces the whole line, and then the
        // year is not used.
        QCOMPARE(AboutWindow::CopyrightText(QString(), 2031),
                 QStringLiteral("Copyright \u00A9 2012-2031 VELK Web. All rights reserved."));
        QCOMPARE(AboutWindow::CopyrightText(QStringLiteral("Sitemarq, made with care"), 2031),
                 QStringLiteral("Sitemarq, made with care"));
    }

    void showWithoutCredits_isTheShortForm()
    {
        AboutWindow *about = AboutWindow::instance();
        about->Show(false);
        QVERIFY(QTest::qWaitForWindowExposed(about));
        // The width is the 244 of the labels plus 20 on both sides, and the icon is centred in it:
        // 110 + 64 + 110 = 284.
        QCOMPARE(about->size(), QSize(284, 200));
        QVERIFY(!about->EditAppCredits->isVisible());
        QCOMPARE(about->StatAppCopyright->geometry(), QRect(20, 132, 244, 42));
        QCOMPARE(about->AppIconCanvas->geometry(), QRect(110, 8, 64, 64));
        QCOMPARE(about->StatAppName->geometry(), QRect(20, 86, 244, 16));
        QCOMPARE(about->StatAppVersion->geometry(), QRect(20, 112, 244, 12));
        QVERIFY(about->windowTitle().isEmpty());
        QVERIFY(!about->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!about->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(about->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    }

    void showWithCredits_showsTheStyledCredits()
    {
        AboutWindow *about = AboutWindow::instance();
        about->Show(true);
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QCOMPARE(about->size(), QSize(284, 326));
        QVERIFY(about->EditAppCredits->isVisible());
        QCOMPARE(about->EditAppCredits->geometry(), QRect(0, 132, 284, 136));
        QCOMPARE(about->StatAppCopyright->geometry(), QRect(20, 280, 244, 42));
        QVERIFY(!about->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

        // The shipped credits: their tags read, their first word bold, the insertion point at the start.
        QString expected;
        for (const Run &run : CreditsMarkup::Read(AboutWinConstants::kAppCredits()))
            expected += run.text;
        QCOMPARE(about->EditAppCredits->toPlainText(), expected);
        // The comparison above would also pass if the reader left tags in the text, because both
        // sides come from it. This check rules that out.
        QVERIFY(!expected.contains(QLatin1Char('<')));
        QCOMPARE(shownAt(about->EditAppCredits, 0), kBold);
        QCOMPARE(about->EditAppCredits->textCursor().position(), 0);
        QVERIFY(!about->EditAppCredits->textCursor().hasSelection());

        // Showing again in the short form hides them and moves the copyright back up.
        about->Show(false);
        QCOMPARE(about->size(), QSize(284, 200));
        QCOMPARE(about->StatAppCopyright->y(), 132);
    }

    void creditsArea_showsAFixtureMarkup()
    {
        AboutWindow *about = AboutWindow::instance();
        about->Show(true);
        // In the shown text Team takes 0 to 3, Ann starts at 5, "and" at 9, Bo at 13 and the last
        // line at 16; the positions below rely on this.
        const QString fixture = QStringLiteral("<b>Team</b>\r<i>Ann</i> and <font size=\"18\">Bo</font>\r1 < 2");
        about->SetCreditsFieldText(fixture, true);
        QTextEdit *area = about->EditAppCredits;
        QCOMPARE(area->toPlainText(), QStringLiteral("Team\nAnn and Bo\n1 < 2"));
        QCOMPARE(shownAt(area, 0), kBold);
        QCOMPARE(shownAt(area, 5), kItalic);
        QCOMPARE(shownAt(area, 9), kPlain);
        QCOMPARE(shownAt(area, 13), sized(18));
        QCOMPARE(shownAt(area, 16), kPlain);
        QCOMPARE(area->document()->blockCount(), 3);

        // The same area is filled again, so this also shows that no bold from the first filling
        // stays behind.
        about->SetCreditsFieldText(fixture, false);
        QCOMPARE(area->toPlainText(), QString(fixture).replace(QChar(13), QChar(10)));
        QCOMPARE(shownAt(area, 0), kPlain);
    }

    void labels_nameVersionAndCopyright()
    {
        Clock::SetTestTime(QDateTime(QDate(2031, 3, 4), QTime(10, 0)));
        AboutWindow *about = AboutWindow::instance();
        QCOMPARE(about->StatAppName->text(), AppInfo::ApplicationName());
        QCOMPARE(about->StatAppVersion->text(), QStringLiteral("Version ") + AppInfo::LongVersion());
        QCOMPARE(about->StatAppCopyright->text(), AboutWindow::CopyrightText(QString(), 2031));
        // With the default format a QLabel would render the tags of a package text; as plain text
        // they show literally.
        QCOMPARE(about->StatAppCopyright->textFormat(), Qt::PlainText);
        QVERIFY(about->StatAppCopyright->heightForWidth(244) <= 42);

        // A new package text shows only in a new window: the labels are read when it is made.
        AppInfo::SetPackageInfo(QStringLiteral("<b>Made</b> by us"));
        QCOMPARE(about->StatAppCopyright->text(), AboutWindow::CopyrightText(QString(), 2031));
        closeAbout();
        QCOMPARE(AboutWindow::instance()->StatAppCopyright->text(), QStringLiteral("<b>Made</b> by us"));
    }

    void helpAbout_opensTheShortFormAndCloseWindowEndsIt()
    {
        MenuRouter::instance().SetMenuBar(&MenuBar1::instance());
        RegisterCrashWindows();
        MenuAccessors::Find("HelpAbout")->trigger();
        // instance() would make a window if the command had opened none, so the proof is that this
        // one is visible.
        const QPointer<AboutWindow> about = AboutWindow::instance();
        QVERIFY(about->isVisible());
        QVERIFY(!about->EditAppCredits->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(about));

        QVERIFY(about->handleMenu(QStringLiteral("FileCloseWindow")));
        QTRY_VERIFY(about.isNull());
        QVERIFY(AboutWindow::instance() != nullptr);
        // The menu bar and the crash windows are registered for the whole process, so they are
        // taken back before the next test.
        MenuRouter::instance().SetMenuBar(nullptr);
        CrashReporterUI::setInstance(nullptr);
    }
};

QTEST_MAIN(TestAboutWindow)
#include "TestAboutWindow.moc"
