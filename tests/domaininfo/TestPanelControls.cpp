/*
 * Checks the floating panel, its drawn controls and the date picker in two ways. Drawing tests
 * call the static draw functions, which return a QImage without a window, and read back single
 * pixels; behaviour tests build live widgets, press, click or close them, and look at signals,
 * captions and values. Slots ending in _data supply the rows for the slot of the same name. Some
 * state outlives a test: the static fade time is reset by init(), the default locale is restored
 * by a guard object, and the picker's current instance and visible flag are cleared by closing it.
 */
#include "app/MGlobals.h"
#include "app/SystemFonts.h"
#include "app/mLocalization.h"
#include "domaininfo/FWDateButton.h"
#include "domaininfo/FWDisclosure.h"
#include "domaininfo/FWLine.h"
#include "domaininfo/FWListbox.h"
#include "domaininfo/FWPushbutton.h"
#include "domaininfo/WNDOSXFloatingWindow.h"
#include "domaininfo/WNDSelectdate.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A panel that records the clicks its base passes on.
class Panel : public WNDOSXFloatingWindow {
public:
    Panel()
    {
        setWindowTitle("Panel");
        resize(300, 200);
    }
    QList<QPoint> downs;
    int opened = 0;
    // DownX belongs to the base window; this lets a test see whether a refused click still left
    // its position behind.
    int downX() const { return DownX; }

protected:
    void Open() override { ++opened; }
    void MouseDown(int x, int y) override { downs << QPoint(x, y); }
};

// The default locale for the life of the value, then the one before.
struct DefaultLocale {
    explicit DefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(previous); }
    // Member initialisers run before the constructor's body, so this copies the old default before
    // setDefault() replaces it. The destructor puts it back even when a failed check returns early
    // from the test.
    QLocale previous = QLocale();
};

// Coordinates are pixels of the image, not logical points; at a pixel ratio of 2 the caller has to
// double them.
int alphaAt(const QImage &picture, int x, int y)
{
    return qAlpha(picture.pixel(x, y));
}

QColor colourAt(const QImage &picture, int x, int y)
{
    // A QColor built from a QRgb drops the alpha and counts as opaque, so colours compare by red,
    // green and blue alone. That is why the body can equal plain black here while alphaAt()
    // reports 217 for the same pixel.
    return QColor(picture.pixel(x, y)).toRgb();
}

// The picture one cell of the list paints for the row.
QImage paintedCell(FWListbox &list, int row)
{
    QImage cell(100, 22, QImage::Format_ARGB32);
    // Magenta is in none of the expected colours, so a pixel the list fails to paint shows up as a
    // mismatch.
    cell.fill(Qt::magenta);
    QPainter painter(&cell);
    CellGraphics g{painter, 100, 22};
    list.PaintCellBackground(g, row, 0);
    return cell;
}

} // namespace

class TestPanelControls : public QObject {
    Q_OBJECT
private slots:
    // The fade time is static and one test raises it to 150; setting it to 0 before each test
    // keeps the other closes from waiting, whatever the order.
    void init() { WNDOSXFloatingWindow::CloseFadeMs = 0; }

    void background_transparentCornersDarkBodyAndTitleStrip()
    {
        const QImage picture = WNDOSXFloatingWindow::DrawBackground(QSize(307, 472), "Domain Information", {});
        QCOMPARE(picture.size(), QSize(307, 472));
        for (const QPoint corner : {QPoint(0, 0), QPoint(306, 0), QPoint(0, 471), QPoint(306, 471)})
            QCOMPARE(alphaAt(picture, corner.x(), corner.y()), 0);
        // 217 of 255 is about 85 percent opacity. The title strip is sampled at the same value
        // further down, so strip and body let equally much through.
        QCOMPARE(alphaAt(picture, 150, 300), 217);
        QCOMPARE(colourAt(picture, 150, 300), QColor(0, 0, 0));
        QCOMPARE(colourAt(picture, 5, 5), QColor(83, 83, 83));     // upper strip, clear of the title
        QCOMPARE(colourAt(picture, 5, 15), QColor(66, 66, 66));    // lower strip
        QCOMPARE(alphaAt(picture, 5, 15), 217);
        QCOMPARE(colourAt(picture, 0, 15), QColor(66, 66, 66));    // square below the rounded top
    }

    void background_titleIsCentred()
    {
        const QImage picture = WNDOSXFloatingWindow::DrawBackground(QSize(300, 100), "Title", {});
        int first = -1;
        int last = -1;
        for (int x = 0; x < 300; ++x) {
            for (int y = 0; y < 20; ++y) {
                // Only bright pixels count as title text, as the strip behind it is a dark grey.
                // The first bright column is kept and the last one keeps moving right: columns 130
                // and 169, say, give a middle of 149, within 3 of 150.
                if (colourAt(picture, x, y).lightness() > 200) {
                    first = first < 0 ? x : first;
                    last = x;
                }
            }
        }
        // Fails both when no bright pixel was found, which leaves -1, and when the text reaches
        // the left edge.
        QVERIFY2(first > 0, qPrintable(QString::number(first)));
        QVERIFY2(qAbs((first + last) / 2 - 150) <= 3, qPrintable(QString("%1..%2").arg(first).arg(last)));
        QVERIFY(qAbs((first + last) / 2 - 150) <= 3);
    }

    void background_framesOnlyShownFields()
    {
        Panel panel;
        auto *pageShown = new QWidget(panel.centralWidget());
        pageShown->setGeometry(0, 0, 300, 200);
        auto *shown = new QLineEdit(pageShown);
        shown->setGeometry(20, 40, 100, 18);
        auto *hiddenParent = new QWidget(panel.centralWidget());
        hiddenParent->setGeometry(0, 0, 300, 200);
        // Only the parent is hidden, not the field in it, so the field's own state is not enough
        // to leave it out. The panel itself is never shown in this test, so isVisible() would be
        // false for both fields and could not tell them apart.
        hiddenParent->hide();
        auto *insideHidden = new QLineEdit(hiddenParent);
        insideHidden->setGeometry(20, 100, 100, 18);
        panel.AddControl(shown);
        panel.AddControl(insideHidden);
        QCOMPARE(panel.ShownFieldFrames(), QList<QRect>{QRect(20, 40, 100, 18)});

        const QImage picture = WNDOSXFloatingWindow::DrawBackground(panel.size(), QString(), panel.ShownFieldFrames());
        const QColor frame(221, 221, 221);
        QCOMPARE(colourAt(picture, 19, 39), frame);  // top left, one pixel outside
        QCOMPARE(colourAt(picture, 120, 50), frame); // right edge
        QCOMPARE(colourAt(picture, 19, 59), frame);  // left edge reaches T + H + 1
        QCOMPARE(colourAt(picture, 60, 58), frame);  // bottom edge
        QCOMPARE(colourAt(picture, 60, 50), QColor(0, 0, 0)); // inside is the body
        QCOMPARE(colourAt(picture, 19, 99), QColor(0, 0, 0)); // the hidden field has none
    }

    // A page shorter than its fields leaves out what lies below its end: no frame is drawn there
    // (over the buttons under the page), and a field it cuts is framed where it shows.
    void background_framesOnlyWhatThePageShows()
    {
        Panel panel;
        auto *page = new QWidget(panel.centralWidget());
        page->setGeometry(0, 20, 300, 100);
        auto *whole = new QLineEdit(page);
        whole->setGeometry(20, 10, 100, 18);
        auto *cut = new QLineEdit(page);
        cut->setGeometry(20, 90, 100, 18);
        auto *below = new QLineEdit(page);
        below->setGeometry(20, 130, 100, 18);
        for (QWidget *field : {whole, cut, below})
            panel.AddControl(field);
        // The page covers y 20 to 119 of the panel. The first field moves from 10 to 30 and stays
        // whole; the second starts at 90 + 20 = 110 and keeps 10 of its 18 rows; the third starts
        // at 130, past the page's height of 100, and gives no frame.
        QCOMPARE(panel.ShownFieldFrames(), (QList<QRect>{QRect(20, 30, 100, 18), QRect(20, 110, 100, 10)}));
    }

    void pictures_areDrawnForTheScreensPixelRatio()
    {
        const QImage background =
            WNDOSXFloatingWindow::DrawBackground(QSize(100, 60), "T", {QRect(20, 30, 40, 10)}, 2.0);
        // The size passed in is logical and the ratio multiplies the pixels: 100 by 60 becomes 200
        // by 120, and deviceIndependentSize() gives the logical size back only if the image
        // carries its ratio.
        QCOMPARE(background.size(), QSize(200, 120));
        QCOMPARE(background.deviceIndependentSize(), QSizeF(100, 60));
        QCOMPARE(alphaAt(background, 0, 0), 0);
        QCOMPARE(alphaAt(background, 100, 100), 217);
        QCOMPARE(colourAt(background, 38, 58), QColor(221, 221, 221)); // the frame at (19, 29)
        const QImage button =
            FWPushbutton::DrawState(QSize(80, 20), QString(), "System", 0, FWPushbutton::State::Normal, 2.0);
        QCOMPARE(button.size(), QSize(160, 40));
        QCOMPARE(alphaAt(button, 80, 20), 238);
        QCOMPARE(alphaAt(button, 0, 0), 0);
        const QImage triangle = FWDisclosure::DrawTriangle(QSize(10, 10), false, Qt::white, 2.0);
        QCOMPARE(triangle.size(), QSize(20, 20));
        // Pixel (2, 10) is logical (1, 5), the point near the left edge that is also opaque in the
        // closed triangle at ratio 1.
        QCOMPARE(alphaAt(triangle, 2, 10), 255);
    }

    void dragTarget_data()
    {
        QTest::addColumn<QPoint>("window");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("target");
        // Clicked at (50, 10); the screen's available top is 30.
        QTest::newRow("follows the pointer") << QPoint(100, 100) << QPoint(70, 25) << QPoint(120, 115);
        // Down the screen this gives 40 - 50 - 10 = -20, which is raised to the available top of
        // 30; across it stays 10 left of the start, at 90.
        QTest::newRow("top stops at the screen") << QPoint(100, 40) << QPoint(40, -50) << QPoint(90, 30);
        QTest::newRow("left, right and down are free") << QPoint(10, 100) << QPoint(-500, 900) << QPoint(-540, 990);
        QTest::newRow("no movement") << QPoint(100, 100) << QPoint(50, 10) << QPoint(100, 100);
    }
    void dragTarget()
    {
        QFETCH(QPoint, window);
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, target);
        QCOMPARE(WNDOSXFloatingWindow::DragTarget(window, pointer, QPoint(50, 10), 30), target);
    }

    void panel_opensRestyledAndRecordsOnlyPlainClicks()
    {
        Panel panel;
        auto *heading = new QLabel("Heading", panel.centralWidget());
        QFont bold = heading->font();
        bold.setBold(true);
        // The label starts bold so that the check after show() proves the panel restyles it,
        // rather than finding a font that was plain all along.
        heading->setFont(bold);
        auto *text = new QLineEdit(panel.centralWidget());
        panel.AddControl(heading);
        panel.AddControl(text);
        panel.show();
        // Showing the window runs Open() once. The restyling checked below reaches the controls
        // given to AddControl(), with light text on dark for the field and white for the heading.
        QCOMPARE(panel.opened, 1);
        QVERIFY(!heading->font().bold());
        QCOMPARE(heading->palette().color(QPalette::WindowText), QColor(255, 255, 255));
        QCOMPARE(text->palette().color(QPalette::Base), QColor(43, 43, 43));
        QCOMPARE(text->palette().color(QPalette::Text), QColor(239, 239, 239));
        QVERIFY(!text->hasFrame());

        QTest::mouseClick(&panel, Qt::RightButton, {}, QPoint(200, 150));
        QVERIFY(panel.downs.isEmpty());
        QCOMPARE(panel.downX(), 0);
        // Focus goes to the field first; otherwise the last check would hold without the click
        // having done anything. A left click on the bare panel takes the focus out of the field as
        // well as being recorded.
        text->setFocus();
        QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(200, 150));
        QCOMPARE(panel.downs, QList<QPoint>{QPoint(200, 150)});
        QVERIFY(!text->hasFocus());
    }

    void panel_fileCloseClosesAndIsHandled()
    {
        // Made with new because the panel deletes itself on closing; one on the stack would be
        // destroyed twice.
        auto *panel = new Panel;
        QPointer<Panel> guard(panel);
        panel->show();
        QSignalSpy closed(panel, &WNDOSXFloatingWindow::Closed);
        QVERIFY(panel->handleMenu("FileClose"));
        QCOMPARE(closed.count(), 1);
        // The deletion may wait for the event loop, so the check keeps processing events until the
        // guard turns null.
        QTRY_VERIFY(guard.isNull());
    }

    void panel_fadesBeforeClosing()
    {
        WNDOSXFloatingWindow::CloseFadeMs = 150;
        Panel panel;
        // This panel lives on the stack, so it must not delete itself when it closes.
        panel.setAttribute(Qt::WA_DeleteOnClose, false);
        panel.show();
        QElapsedTimer timer;
        timer.start();
        panel.close();
        // close() returns only after the fade, so the time can be read straight after it. The
        // bound is 10 ms under the 150 set above, to allow for timer rounding.
        QVERIFY(timer.elapsed() >= 140);
        QVERIFY(!panel.isVisible());
    }

    void line_drawsTwoRowsAtTheMiddle()
    {
        const QImage picture = FWLine::DrawLine(QSize(40, 6), QColor(18, 18, 18));
        // In a height of 6 the line takes rows 2 and 3, a dark one with a lighter one under it;
        // the rows above and below stay fully transparent.
        for (int y : {0, 1, 4, 5})
            QCOMPARE(alphaAt(picture, 20, y), 0);
        QCOMPARE(colourAt(picture, 20, 2), QColor(18, 18, 18));
        QCOMPARE(colourAt(picture, 20, 3), QColor(74, 74, 74));
        QCOMPARE(alphaAt(picture, 20, 3), 255);
    }

    void line_opensAtTheSizeItsOwnerGivesIt()
    {
        QWidget window;
        window.resize(300, 100);
        auto *line = new FWLine(&window);
        line->setGeometry(3, 10, 100, 6);
        // The handler runs while the window is being shown and widens the line from 100 to 301.
        // The picture has to be made after it, or it would keep the old width.
        connect(line, &FWLine::OPen, this, [line] { line->resize(301, 6); });
        window.show();
        QCOMPARE(line->Picture().size(), QSize(301, 6));
        line->resize(50, 6);
        // A resize after opening leaves the picture as it was: the line is drawn for its opening
        // size, not for each new one.
        QCOMPARE(line->Picture().size(), QSize(301, 6));
    }

    void list_paintsDarkRowsAndABlueSelection()
    {
        FWListbox list;
        list.SetColumnCount(1);
        list.AddRow("a");
        list.AddRow("b");
        list.SetListIndex(1);
        const QImage plain = paintedCell(list, 0);
        QCOMPARE(colourAt(plain, 50, 5), QColor(43, 43, 43));
        // Row 21 is the last pixel row of the 22 high cell and carries the lighter separator
        // between rows.
        QCOMPARE(colourAt(plain, 50, 21), QColor(83, 83, 83));
        // Row 7 does not exist in this list of two, so the background must be painted without
        // looking up the row's data.
        const QImage empty = paintedCell(list, 7); // a band below the last row
        QCOMPARE(colourAt(empty, 50, 5), QColor(43, 43, 43));
        const QImage selected = paintedCell(list, 1);
        QCOMPARE(colourAt(selected, 50, 0), QColor(28, 109, 186));
        QCOMPARE(colourAt(selected, 50, 21), QColor(28, 109, 186));
        // Between the two edge rows only a bluish tone is required, not an exact colour.
        QCOMPARE(colourAt(selected, 50, 1).blue() > colourAt(selected, 50, 1).red(), true);
    }

    void list_deleteKeyRemovesTheOneSelectedRow_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Backspace") << int(Qt::Key_Backspace);
        QTest::newRow("Delete") << int(Qt::Key_Delete);
    }
    void list_deleteKeyRemovesTheOneSelectedRow()
    {
        QFETCH(int, key);
        FWListbox list;
        list.SetColumnCount(1);
        for (const char *text : {"a", "b", "c"})
            list.AddRow(text);
        QTest::keyClick(&list, Qt::Key(key));
        QCOMPARE(list.ListCount(), 3); // nothing selected: nothing removed
        list.SetListIndex(2);
        QTest::keyClick(&list, Qt::Key(key));
        // Removing index 2 leaves two rows, and the selection moves to index 1 so that it still
        // points at an existing row.
        QCOMPARE(list.GetColumnAsArray(0), QStringList({"a", "b"}));
        QCOMPARE(list.ListIndex(), 1); // the new last row
        // A handler that returns true has dealt with the key itself, so the list must not remove
        // the row as well, even though one is selected.
        list.onDeleteKey = [] { return true; };
        QTest::keyClick(&list, Qt::Key(key));
        QCOMPARE(list.ListCount(), 2); // the owner took the key
    }

    void list_cellEditorOpensWithItsTextSelected()
    {
        FWListbox list;
        list.resize(200, 100);
        list.SetColumnCount(1);
        list.AddRow("ns1.example.com");
        list.SetColumnType(0, MegaListbox::TypeEditable);
        list.show();
        QSignalSpy focus(&list, &FWListbox::CellGotFocus);
        list.EditCell(0, 0);
        QCOMPARE(focus.count(), 1);
        // The editor is found as a child of the viewport, not through the list's own interface; a
        // change of its parent or type would end this test here.
        auto *editor = list.viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QCOMPARE(editor->selectedText(), QString("ns1.example.com"));
        QCOMPARE(editor->palette().color(QPalette::Base), QColor(43, 43, 43));
    }

    void pushbutton_capsuleOpacityPerState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("alpha");
        // Of 255 these are about 93, 100 and 40 percent, so a pressed button is solid and a
        // disabled one faint.
        QTest::newRow("normal") << int(FWPushbutton::State::Normal) << 238;
        QTest::newRow("down") << int(FWPushbutton::State::Down) << 255;
        QTest::newRow("disabled") << int(FWPushbutton::State::Disabled) << 102;
    }
    void pushbutton_capsuleOpacityPerState()
    {
        QFETCH(int, state);
        QFETCH(int, alpha);
        // The caption is empty so that the sample at the centre meets the capsule and not a
        // letter. The corners must stay transparent because the capsule is rounded.
        const QImage picture = FWPushbutton::DrawState(QSize(80, 20), QString(), "System", 0, FWPushbutton::State(state));
        QCOMPARE(alphaAt(picture, 40, 10), alpha);
        QCOMPARE(alphaAt(picture, 0, 0), 0);
        QCOMPARE(alphaAt(picture, 79, 19), 0);
    }

    void pushbutton_captionDrawsWhenSizedAndOpensEnabled()
    {
        QWidget window;
        auto *button = new FWPushbutton(&window);
        button->resize(0, 0);
        button->SetCaption("Apply"); // no size yet: no pictures
        QVERIFY(button->Picture(canvasbutton::Look::Standby).isNull());
        button->setGeometry(10, 10, 80, 20);
        // Setting the same caption a second time is what makes the pictures here, now that there
        // is a size to draw them for.
        button->SetCaption("Apply");
        QCOMPARE(button->Picture(canvasbutton::Look::Standby).size(), QSize(80, 20));
        // A button cannot be pressed until its window has been shown, so the click has to come
        // after show().
        QVERIFY(!button->EnablePress());
        window.show();
        QVERIFY(button->EnablePress());
        QSignalSpy action(button, &canvasbutton::Action);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(40, 10));
        QCOMPARE(action.count(), 1);
    }

    void disclosure_opensClosedAsAToggle()
    {
        QWidget window;
        auto *triangle = new FWDisclosure(&window);
        triangle->setGeometry(18, 66, 10, 10);
        window.show();
        QVERIFY(!triangle->Value());
        QCOMPARE(triangle->Type(), int(canvasbutton::ToggleButton));
        QSignalSpy action(triangle, &canvasbutton::Action);
        QTest::mouseClick(triangle, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(triangle->Value());
        QCOMPARE(action.count(), 1);
        // Setting the value it already has sends no Action; only a real change does, from code as
        // well as from the mouse. The count therefore stays at 1 here and reaches 2 with the
        // change to false.
        triangle->SetValue(true);
        QCOMPARE(action.count(), 1);
        triangle->SetValue(false);
        QCOMPARE(action.count(), 2);
        QTest::mousePress(triangle, Qt::LeftButton, {}, QPoint(5, 5));
        // The toggle happens on release, and only if the pointer is still over the control, so a
        // press can be abandoned by moving away.
        QTest::mouseRelease(triangle, Qt::LeftButton, {}, QPoint(40, 40)); // released outside
        QVERIFY(!triangle->Value());
        QCOMPARE(action.count(), 2);
    }

    void disclosure_pointsRightClosedAndDownOpen()
    {
        const QImage closed = FWDisclosure::DrawTriangle(QSize(10, 10), false, Qt::white);
        // The closed triangle has its wide side on the left and narrows to the right, leaving both
        // right corners empty; the open one is wide at the top and leaves both bottom corners
        // empty.
        QCOMPARE(alphaAt(closed, 1, 5), 255);
        QCOMPARE(alphaAt(closed, 8, 1), 0);
        QCOMPARE(alphaAt(closed, 8, 8), 0);
        const QImage open = FWDisclosure::DrawTriangle(QSize(10, 10), true, Qt::white);
        QCOMPARE(alphaAt(open, 5, 1), 255);
        QCOMPARE(alphaAt(open, 1, 8), 0);
        QCOMPARE(alphaAt(open, 8, 8), 0);
    }

    void dateButton_captionFollowsTheDate()
    {
        QWidget window;
        auto *button = new FWDateButton(&window);
        button->setGeometry(0, 0, 171, 20);
        button->SetDateValue(QDateTime());
        QCOMPARE(button->Caption(), mLocalization::kNoDate());
        const QDateTime date(QDate(2030, 8, 13), QTime(4, 0));
        button->SetDateValue(date);
        QCOMPARE(button->Caption(), FWDateButton::CaptionFor(date, 171));
        QVERIFY(button->Caption() != mLocalization::kNoDate());
        // The same instant again keeps the caption, even made at another width.
        button->resize(40, 20);
        // Had the caption been made again it would be the one for width 40. It stays the one for
        // 171, which shows that an unchanged instant is skipped before any measuring.
        button->SetDateValue(QDateTime(date));
        QCOMPARE(button->Caption(), FWDateButton::CaptionFor(date, 171));
        button->SetDateValue(QDateTime());
        QVERIFY(!button->DateValue().isValid());
        QCOMPARE(button->Caption(), mLocalization::kNoDate());
    }

    void dateButton_captionIsTheLongestDateFormThatFits_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDate>("date");
        for (const char *locale : {"C", "en_US", "de_DE", "fr_FR"}) {
            QTest::addRow("%s, long weekday and month", locale) << QString(locale) << QDate(2029, 9, 26);
            QTest::addRow("%s, short month", locale) << QString(locale) << QDate(2008, 2, 14);
        }
    }
    void dateButton_captionIsTheLongestDateFormThatFits()
    {
        QFETCH(QString, locale);
        QFETCH(QDate, date);
        // Set before the captions are made, because both CaptionFor() and the expected long date
        // below depend on the default locale.
        const DefaultLocale chosen{QLocale(locale)};
        // Measured in the bold caption font, as widths taken in another face would not show
        // whether the text fits the button.
        const QFontMetricsF bold(SystemFonts::Named(FWDateButton::kCaptionFont, 0, true));
        const QDateTime day = date.startOfDay();

        // The panel's buttons show the whole date: day, month and year, nothing cut out.
        const QString caption = FWDateButton::CaptionFor(day, 171);
        QVERIFY2(!caption.contains("..."), qPrintable(caption));
        QVERIFY2(caption.contains(QString::number(date.year())) && caption.contains(QString::number(date.day())),
                 qPrintable(caption));
        // The text gets the width less the margin, not the full 171, so the margin must be taken
        // off in each comparison.
        QVERIFY(bold.horizontalAdvance(caption) <= 171 - FWDateButton::kCaptionMargin);

        // With room to spare, the long date; with less, a shorter form that still fits.
        QCOMPARE(FWDateButton::CaptionFor(day, 1000), QLocale().toString(date, QLocale::LongFormat));
        for (int width : {120, 80, 40}) {
            const QString shorter = FWDateButton::CaptionFor(day, width);
            QVERIFY2(bold.horizontalAdvance(shorter) <= width - FWDateButton::kCaptionMargin, qPrintable(shorter));
        }
    }

    void picker_dayClickThenClosingAdoptsTheDay()
    {
        QWidget window;
        auto *button = new FWDateButton(&window);
        button->setGeometry(0, 0, 171, 20);
        window.show();
        button->Press();
        QPointer<WNDSelectdate> picker = WNDSelectdate::Current();
        QVERIFY(picker);
        QVERIFY(MGlobals::SelectDateWindowVisible);
        // With no date on the button the field opens at kFieldStart, which is only a display value
        // until a day is chosen.
        QCOMPARE(picker->DateControl1()->date(), WNDSelectdate::kFieldStart);
        picker->CalendarControl1_DayClicked(QDate(2031, 2, 3));
        QCOMPARE(picker->DateControl1()->date(), QDate(2031, 2, 3));
        button->Press(); // a click on the button while the picker is open only closes it
        // The picker may already be deleted or merely hidden at this point, and both are accepted;
        // the QPointer makes the first case testable.
        QVERIFY(picker.isNull() || !picker->isVisible());
        QVERIFY(!WNDSelectdate::Current());
        QVERIFY(!MGlobals::SelectDateWindowVisible);
        // The clicked day is kept in the picker while it is open, and closing it is what hands the
        // day to the button.
        QCOMPARE(button->DateValue().date(), QDate(2031, 2, 3));
    }

    void picker_closingWithoutAChoiceKeepsTheDate()
    {
        QWidget window;
        auto *button = new FWDateButton(&window);
        button->setGeometry(0, 0, 171, 20);
        const QDateTime date(QDate(2020, 5, 6), QTime(0, 0));
        button->SetDateValue(date);
        window.show();
        button->Press();
        WNDSelectdate *picker = WNDSelectdate::Current();
        QVERIFY(picker);
        QCOMPARE(picker->CalendarControl1()->selectedDate(), date.date());
        QCOMPARE(picker->DateControl1()->date(), date.date());
        picker->close();
        // The picker opened on the button's own date, but showing a date is not choosing one, so
        // the full value including its time comes back unchanged.
        QCOMPARE(button->DateValue(), date);
    }

    void picker_doubleClickClosesWithThatDay()
    {
        QWidget window;
        auto *button = new FWDateButton(&window);
        button->setGeometry(0, 0, 171, 20);
        window.show();
        button->Press();
        WNDSelectdate *picker = WNDSelectdate::Current();
        picker->CalendarControl1_DayClicked(QDate(2031, 2, 3));
        // Calendar, field and d are kept in step: a date set in the field also moves the
        // calendar's selection and becomes the pending choice.
        picker->DateControl1()->setDate(QDate(2032, 4, 5)); // the field's date is taken too
        QCOMPARE(picker->d.date(), QDate(2032, 4, 5));
        QCOMPARE(picker->CalendarControl1()->selectedDate(), QDate(2032, 4, 5));
        // A double click chooses and closes in one step. It comes last, so 2033 replaces the
        // pending 2032 date, and the test needs no close() of its own.
        picker->CalendarControl1_DayDoubleClicked(QDate(2033, 6, 7));
        QVERIFY(!WNDSelectdate::Current());
        QCOMPARE(button->DateValue().date(), QDate(2033, 6, 7));
    }

    void picker_buttonGoneFirstIsSafe()
    {
        auto *window = new QWidget;
        auto *button = new FWDateButton(window);
        button->setGeometry(0, 0, 171, 20);
        window->show();
        button->Press();
        QPointer<WNDSelectdate> picker = WNDSelectdate::Current();
        picker->CalendarControl1_DayClicked(QDate(2031, 2, 3));
        // Deletes the button with its parent while the picker is still open with a day chosen.
        // Closing then has no button to give the day to, and must still clear the visible flag.
        delete window;
        picker->close();
        QVERIFY(!MGlobals::SelectDateWindowVisible);
    }
};

QTEST_MAIN(TestPanelControls)
#include "TestPanelControls.moc"
