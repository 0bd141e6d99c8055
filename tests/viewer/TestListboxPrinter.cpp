/*
 * Prints list viewers to PDF files and inspects the result, alongside direct checks of the
 * scaling, heading and cell routines on an in-memory page. A replaced print dialog sends the job
 * to a temporary file, and the command-line tools pdfinfo and pdftotext read back page counts and
 * text. Expected page counts are computed here from font and paper measurements, so they follow
 * the fonts of the machine. The printer's dialogs, page setup and source viewer are static, so
 * init and cleanup reset the dialogs and the setup around each test.
 */
#include "FakePresenter.h"
#include "ViewerTestSupport.h"
#include "viewer/cDomainViewer.h"
#include "viewer/mListboxPrinter.h"

#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QStringList kHeadings = {QStringLiteral("Domain Name"), QStringLiteral("Registrar"), QStringLiteral("Rank")};

// A list viewer with three 150-pixel columns and `rows` domains "row0.example", ...
void fillViewer(cDomainViewer &viewer, int rows)
{
    // Set before the columns and rows go in, so that it is already in force for each change below.
    viewer.NoUpdate = true;
    // The argument is the index of the last column, not a count: 2 gives the columns 0, 1 and 2
    // filled in below.
    viewer.setColumnCount(2);
    const QStringList tags = {QStringLiteral("domainName"), QStringLiteral("registrar"), QStringLiteral("rank")};
    for (int c = 0; c < 3; ++c) {
        viewer.ListColumns[c].WidthActual = 150;
        viewer.ListColumns[c].ColumnTag = tags[c];
        viewer.setHeading(c, kHeadings[c]);
    }
    for (int i = 0; i < rows; ++i)
        viewer.AddObject(makeItem(QStringLiteral("row%1.example").arg(i), i + 1,
                                  {{"registrar", QStringLiteral("Registrar %1").arg(i % 7)}, {"rank", i}}));
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // False after 20 seconds or when the program cannot be started, for instance because it is not
    // installed. The caller then gets an empty string, and the test fails on its comparison
    // instead of hanging.
    if (!process.waitForFinished(20000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pageCount(const QString &pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // -1 can equal no expected count, so a missing file or tool does not pass for an empty
    // document.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString pageText(const QString &pdf, int page)
{
    // The same number as first and last page limits the output to that page, and the final dash
    // sends the text to standard output, where run() collects it.
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf,
                QStringLiteral("-")});
}

// What the printer's arithmetic gives for single-line rows of the viewer's font on the
// printer's page: the heading row, 3 pixels, then rows of one line and 2 pixels between them,
// each row on the page it fits on whole.
int expectedPages(const cDomainViewer &viewer, int rows)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(mListboxPrinter::kResolution);
    const int pageHeight = printer.pageLayout().paintRectPixels(mListboxPrinter::kResolution).height();
    QFont font(viewer.TextFont());
    font.setPointSize(viewer.TextSize());
    // Measured against the printer, not the screen, because the line height in pixels depends on
    // the resolution.
    const int line = QFontMetrics(font, &printer).height();
    const int firstRow = line + 3;
    // The first row needs just its line; each further one needs a line and the 2-pixel gap. With a
    // line of 20 and a page of 1000 this gives (1000 - 23 - 20) / 22 + 1 = 44 rows, which end at
    // 989; a 45th would end at 1011.
    const int rowsPerPage = (pageHeight - firstRow - line) / (line + 2) + 1;
    // Rounds up, so 45 rows at 44 a page take two pages. No rows at all would give 0, but the
    // headings still take a page.
    return std::max(1, (rows + rowsPerPage - 1) / rowsPerPage);
}

// Searches for the largest count that stays on one page by asking expectedPages, so the page
// arithmetic is kept in one place. The viewer supplies its font and size; its rows are not looked
// at.
int rowsPerPage(const cDomainViewer &viewer)
{
    int rows = 1;
    while (expectedPages(viewer, rows + 1) == 1)
        ++rows;
    return rows;
}

// The darkest pixel's box in an image: where text was drawn.
QRect inkBox(const QImage &image, int threshold = 128)
{
    // Starts as a null rectangle, which a union ignores, and grows around each pixel darker than
    // the threshold. If nothing was drawn it stays invalid, which callers test with isValid().
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < threshold)
                box |= QRect(x, y, 1, 1);
    return box;
}

QImage whitePage(int width = 600, int height = 100)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

// The members record what the replaced dialog saw during one test: how often it was asked and
// which page layout the printer had at that moment. The temporary folder is shared by all tests,
// hence the removal of the old PDF in init.
class TestListboxPrinter : public QObject {
    Q_OBJECT

private:
    QTemporaryDir mDir;
    std::unique_ptr<FakePresenter> mPresenter;
    QString mPdf;
    int mPrintDialogs = 0;
    std::optional<QPageLayout> mLayoutSeen;

    // The print dialog answers OK and sends the job to a PDF file.
    void printToPdf()
    {
        // Captures this, so mPdf is read when printing starts and a test may change the path after
        // init. The layout is recorded before the output is redirected, as the printer was handed
        // over.
        mListboxPrinter::PrintDialog = [this](QPrinter &printer, QWidget *) {
            ++mPrintDialogs;
            mLayoutSeen = printer.pageLayout();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(mPdf);
            return true;
        };
    }

private slots:
    void init()
    {
        mPresenter = std::make_unique<FakePresenter>();
        mPdf = mDir.filePath(QStringLiteral("list.pdf"));
        // A PDF left by an earlier test would be read as this one's output, and would make the
        // cancelled dialog look as if it had printed.
        QFile::remove(mPdf);
        mPrintDialogs = 0;
        mLayoutSeen.reset();
        mListboxPrinter::pSetup.reset();
        printToPdf();
        mListboxPrinter::PageSetupDialog = nullptr;
    }

    void cleanup()
    {
        // The replaced dialogs may capture this object or local variables of a finished test, so
        // they must not outlive it.
        mListboxPrinter::PrintDialog = nullptr;
        mListboxPrinter::PageSetupDialog = nullptr;
        mListboxPrinter::pSetup.reset();
        mPresenter.reset();
    }

    void longList_headingsOnEveryPage_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("120 rows") << 120;
        QTest::newRow("one row") << 1;
    }

    void longList_headingsOnEveryPage()
    {
        QFETCH(int, rows);
        cDomainViewer viewer;
        fillViewer(viewer, rows);
        mListboxPrinter::print(&viewer, false);
        QCOMPARE(mPrintDialogs, 1);
        const int pages = pageCount(mPdf);
        QCOMPARE(pages, expectedPages(viewer, rows));
        // Without a second page the check for repeated headings would prove nothing.
        if (rows == 120)
            QVERIFY(pages > 1);
        for (int page = 1; page <= pages; ++page) {
            const QString text = pageText(mPdf, page);
            for (const QString &heading : kHeadings)
                QVERIFY2(text.contains(heading), qPrintable(QStringLiteral("page %1 lacks %2").arg(page).arg(heading)));
        }
        // Every row is printed once, and the last page ends with the last row.
        QString all;
        for (int page = 1; page <= pages; ++page)
            all += pageText(mPdf, page);
        for (int i = 0; i < rows; ++i)
            QCOMPARE(all.count(QRegularExpression(QStringLiteral("\\brow%1\\.example").arg(i))), 1);
        QVERIFY(pageText(mPdf, pages).contains(QStringLiteral("row%1.example").arg(rows - 1)));
        QCOMPARE(mListboxPrinter::source.data(), &viewer);
    }

    void pagesFilledExactly_noPageOfHeadingsOnly()
    {
        cDomainViewer probe;
        const int perPage = rowsPerPage(probe);
        cDomainViewer viewer;
        // Fills two pages to the last line. The row with index perPage must open page 2, and no
        // third page may follow with headings alone.
        fillViewer(viewer, 2 * perPage);
        mListboxPrinter::print(&viewer, false);
        QCOMPARE(pageCount(mPdf), 2);
        QVERIFY(pageText(mPdf, 2).contains(QStringLiteral("row%1.example").arg(2 * perPage - 1)));
        QVERIFY(pageText(mPdf, 2).contains(QStringLiteral("row%1.example").arg(perPage)));
        QVERIFY(!pageText(mPdf, 1).contains(QStringLiteral("row%1.example").arg(perPage)));
    }

    void rowThatDoesNotFit_startsTheNextPage()
    {
        cDomainViewer probe;
        const int perPage = rowsPerPage(probe);
        cDomainViewer viewer;
        // Leaves room for exactly one more single-line row, so it is the wrapping of the next row
        // that pushes it over.
        fillViewer(viewer, perPage - 1);
        // Single-line, this row would still fit on the first page; wrapped it does not.
        viewer.AddObject(makeItem(QStringLiteral("tall.example"), 999,
                                  {{"registrar", QStringLiteral("A registrar with a very long name that wraps over "
                                                                "several lines of its narrow column")}}));
        mListboxPrinter::print(&viewer, false);
        QCOMPARE(pageCount(mPdf), 2);
        QVERIFY(!pageText(mPdf, 1).contains(QStringLiteral("tall.example")));
        QVERIFY(pageText(mPdf, 1).contains(QStringLiteral("row%1.example").arg(perPage - 2)));
        const QString second = pageText(mPdf, 2);
        QVERIFY(second.contains(QStringLiteral("tall.example")));
        // This word stands near the end of the long name, so finding it here shows that the
        // wrapped row moved as a whole instead of being split between pages.
        QVERIFY(second.contains(QStringLiteral("narrow")));
        QVERIFY(second.contains(QStringLiteral("Domain Name")));
    }

    void emptyList_printsOnePageOfHeadings()
    {
        cDomainViewer viewer;
        fillViewer(viewer, 0);
        mListboxPrinter::print(&viewer, true);
        QCOMPARE(pageCount(mPdf), 1);
        QVERIFY(pageText(mPdf, 1).contains(QStringLiteral("Registrar")));
    }

    // Cancelling is not an error: no file and no message. The viewer is still remembered as the
    // source.
    void cancelledPrintDialog_printsNothing()
    {
        cDomainViewer viewer;
        fillViewer(viewer, 3);
        mListboxPrinter::PrintDialog = [](QPrinter &, QWidget *) { return false; };
        mListboxPrinter::print(&viewer, false);
        QVERIFY(!QFile::exists(mPdf));
        QCOMPARE(mListboxPrinter::source.data(), &viewer);
        QVERIFY(mPresenter->messages.isEmpty());
    }

    void unwritableOutput_isReported()
    {
        cDomainViewer viewer;
        fillViewer(viewer, 3);
        // The folder does not exist, so the printer cannot open its output. The dialog from init
        // picks up this new path when it is called.
        mPdf = mDir.filePath(QStringLiteral("missing/folder/list.pdf"));
        mListboxPrinter::print(&viewer, false);
        QCOMPARE(mPresenter->messages.size(), 1);
        QCOMPARE(mPresenter->messages[0].message, QStringLiteral("The list could not be printed."));
    }

    // The scale is the page width of 576 over the sum of the column widths: 576 / 400 = 1.44 and
    // 576 / 1152 = 0.5. Without fitting, or with a sum of 0 that cannot be divided by, it is 1.
    void pageScale_data()
    {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<bool>("fit");
        QTest::addColumn<float>("scale");
        QTest::newRow("fit, wider page") << QList<int>{300, 100} << true << 1.44f;
        QTest::newRow("fit, narrower page") << QList<int>{600, 552} << true << 0.5f;
        QTest::newRow("no fitting") << QList<int>{300, 100} << false << 1.0f;
        QTest::newRow("no width at all") << QList<int>{0, 0} << true << 1.0f;
    }

    void pageScale()
    {
        QFETCH(QList<int>, widths);
        QFETCH(bool, fit);
        QFETCH(float, scale);
        cDomainViewer viewer;
        viewer.setColumnCount(int(widths.size()) - 1);
        for (int c = 0; c < widths.size(); ++c)
            viewer.ListColumns[c].WidthActual = widths[c];
        QCOMPARE(mListboxPrinter::PageScale(viewer, fit, 576), scale);
    }

    void headers_fittedPositions_andPrintColour()
    {
        cDomainViewer viewer;
        viewer.setColumnCount(1);
        viewer.ListColumns[0].WidthActual = 300;
        viewer.ListColumns[1].WidthActual = 100;
        viewer.setHeading(0, QStringLiteral("Domain"));
        viewer.setHeading(1, QStringLiteral("Rank"));
        mListboxPrinter::source = &viewer;
        QImage page = whitePage();
        // An entry left from before; the headings must replace the list, not add to it. The second
        // column starts at 300 * 1.44 = 432.
        QList<int> positions = {99};
        int height = 0;
        {
            QPainter g(&page);
            // A light theme colour left on the painter must not reach the headings.
            g.setPen(Qt::white);
            height = mListboxPrinter::printHeaders(0, g, 576.0f / 400.0f, positions);
        }
        QCOMPARE(positions, QList<int>({0, 432}));
        QVERIFY(height > 0);
        // Stops just above the row at height, so the line drawn there does not count as heading
        // text.
        const QRect ink = inkBox(page.copy(0, 0, page.width(), height));
        QVERIFY(ink.isValid());
        // The line under the headings runs across the page in the line colour.
        QCOMPARE(page.pixel(590, height), mListboxPrinter::lineColor.rgb());
        // "Rank" is centred in its 144-pixel column at 432.
        const QRect rank = inkBox(page.copy(432, 0, 144, height));
        // Positions in the copied strip count from its own left edge, so the middle of the column
        // is 144 / 2 = 72.
        QVERIFY(qAbs(rank.center().x() - 72) <= 2);
    }

    // Even rows are striped and odd ones are not. Alignment 2 centres and 3 aligns right; 0 and 30
    // must both print as plain left alignment.
    void cells_stripesAndAlignment_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("striped");
        QTest::newRow("even row, left") << 0 << 0 << true;
        QTest::newRow("odd row, left") << 1 << 30 << false;
        QTest::newRow("even row, centred") << 2 << 2 << true;
        QTest::newRow("odd row, right") << 3 << 3 << false;
    }

    void cells_stripesAndAlignment()
    {
        QFETCH(int, row);
        QFETCH(int, alignment);
        QFETCH(bool, striped);
        cDomainViewer viewer;
        fillViewer(viewer, 4);
        viewer.setColumnAlignmentOffset(1, alignment);
        mListboxPrinter::source = &viewer;
        constexpr int x = 100, y = 10, width = 200;
        QImage page = whitePage();
        int height = 0;
        {
            QPainter g(&page);
            // The height comes back through the last argument, and the checks below use it to find
            // the bottom of the cell.
            mListboxPrinter::printCell(row, 1, g, x, y, width, height);
        }
        QVERIFY(height > 0);
        // The bottom right corner tells whether the background covers the whole cell. The next
        // check reads the pixel just past the right edge, which must stay white.
        QCOMPARE(page.pixel(x + width - 1, y + height - 1) == mListboxPrinter::backColor.rgb(), striped);
        QCOMPARE(page.pixel(x + width, y), qRgb(255, 255, 255));

        const QRect ink = inkBox(page);
        QVERIFY(ink.isValid());
        // With x = 100 and width 200 the text should start near 103, be centred on 203 or end at
        // 303. The two pixels of tolerance allow for blank space around the letters.
        const int left = x + 3;
        switch (alignment) {
        case 2: // centred 3 pixels right of the column's middle
            QVERIFY2(qAbs(ink.center().x() - (left + width / 2)) <= 2, qPrintable(QString::number(ink.center().x())));
            break;
        case 3: // ends 3 pixels past the column's right edge
            // right() is the last pixel inside the rectangle, so 1 is added to get the edge
            // itself.
            QVERIFY2(qAbs(ink.right() + 1 - (left + width)) <= 2, qPrintable(QString::number(ink.right())));
            break;
        default: // 3 pixels in, whatever the screen's offset
            QVERIFY(ink.left() >= left && ink.left() <= left + 2);
        }
    }

    void pageSetup_keptAcrossCancel_andUsedForPrinting()
    {
        // Differs from the default in size, orientation and margins, so a layout that was not
        // passed on would be noticed.
        const QPageLayout a5(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(20, 20, 20, 20));
        mListboxPrinter::PageSetupDialog = [&a5](QPrinter &printer, QWidget *) {
            printer.setPageLayout(a5);
            return true;
        };
        mListboxPrinter::PageSetup(nullptr);
        QVERIFY(mListboxPrinter::pSetup);
        QVERIFY(mListboxPrinter::pSetup->isEquivalentTo(a5));

        std::optional<QPageLayout> offered;
        mListboxPrinter::PageSetupDialog = [&offered](QPrinter &printer, QWidget *) {
            offered = printer.pageLayout();
            // Changes the printer and then cancels; the stored setup must not pick up this
            // orientation.
            printer.setPageOrientation(QPageLayout::Portrait);
            return false;
        };
        mListboxPrinter::PageSetup(nullptr);
        QVERIFY(offered && offered->isEquivalentTo(a5));
        QVERIFY(mListboxPrinter::pSetup->isEquivalentTo(a5));

        cDomainViewer viewer;
        fillViewer(viewer, 40);
        mListboxPrinter::print(&viewer, false);
        // Recorded by the dialog from init, so the stored layout was already on the printer when
        // the user would have seen it.
        QVERIFY(mLayoutSeen && mLayoutSeen->isEquivalentTo(a5));
        // The smaller landscape page holds fewer rows: more pages than on the default paper.
        QVERIFY(pageCount(mPdf) > expectedPages(viewer, 40));
        for (int page = 1; page <= pageCount(mPdf); ++page)
            QVERIFY(pageText(mPdf, page).contains(QStringLiteral("Domain Name")));
    }
};

// Fonts, widgets and printing need a full GUI application, so the variant without one will not do
// here.
QTEST_MAIN(TestListboxPrinter)
#include "TestListboxPrinter.moc"
