/*
 * Lays the viewer's list out as a table and sends it to the printer the user picks. print() sets
 * `source`, which the drawing helpers read without a null test, so it must be set before they run.
 * Headings come first on a page, and the left edges they record in `positions` place that page's
 * cells and vertical lines. Each row is measured before it is drawn, because its height decides
 * whether a new page is needed. `pSetup` carries the page layout from PageSetup() to later prints.
 */
#include "viewer/mListboxPrinter.h"

#include "app/Localizable.h"
#include "app/Presenter.h"
#include "viewer/cDomainViewer.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace mListboxPrinter {

namespace {

constexpr int kHeadingGap = 3;
constexpr int kRowGap = 2;
constexpr int kTextInset = 3;
constexpr int kCentred = 2;
constexpr int kRightAligned = 3;
// Wrapped text is measured in a box this tall; any real cell is shorter.
constexpr int kMeasureHeight = 1 << 20;

int trunc(double value)
{
    return int(std::trunc(value));
}

// A replacement dialog, when one is set, takes the place of the platform's; `pageSetup` only
// chooses between the two platform dialogs.
bool runDialog(const PrinterDialog &dialog, QPrinter &printer, QWidget *parent, bool pageSetup)
{
    if (dialog)
        return dialog(printer, parent);
    if (pageSetup) {
        QPageSetupDialog setup(&printer, parent);
        return setup.exec() == QDialog::Accepted;
    }
    QPrintDialog choose(&printer, parent);
    return choose.exec() == QDialog::Accepted;
}

// Must run before any measuring or drawing of text: wrappedHeight takes its metrics from the
// painter's current font. A text size of 0 or less keeps the font's own size.
void useViewerFont(QPainter &g)
{
    QFont font(source->TextFont());
    if (source->TextSize() > 0)
        font.setPointSize(source->TextSize());
    font.setBold(false);
    g.setFont(font);
}

// The height of the text wrapped to `width`, at least one line.
int wrappedHeight(const QPainter &g, const QString &text, int width)
{
    const QFontMetrics metrics = g.fontMetrics();
    // Text without a line break that fits the width needs no layout, so most short cells skip the
    // costlier measuring below.
    if (!text.contains(QLatin1Char('\n')) && metrics.horizontalAdvance(text) <= width)
        return metrics.height();
    const QRect box = metrics.boundingRect(QRect(0, 0, std::max(width, 1), kMeasureHeight), Qt::TextWordWrap, text);
    return std::max(box.height(), metrics.height());
}

void drawWrapped(QPainter &g, int x, int y, int width, int height, const QString &text)
{
    g.drawText(QRect(x, y, std::max(width, 1), height), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
}

int columnWidth(int column, float scale)
{
    // Truncated for each column: 75 at a scale of 0.5 gives 37. Rounding down keeps fitted columns
    // from adding up to more than the page width.
    return trunc(source->ListColumns.at(column).WidthActual * double(scale));
}

int cellHeight(QPainter &g, int row, int column, int width)
{
    useViewerFont(g);
    return wrappedHeight(g, source->Cell(row, column), width);
}

// Draws a line at each column's left edge over the full device height, so the last column has none
// on its right. The pen goes back to the text colour for whatever is drawn next.
void drawColumnLines(QPainter &g, const QList<int> &positions)
{
    const int bottom = g.device()->height();
    for (const int p : positions) {
        g.setPen(lineColor);
        g.drawLine(p, 0, p, bottom);
    }
    g.setPen(pTextColor);
}

void reportFailure()
{
    Presenter::Message message;
    message.message = Localizable::Lookup("mListboxPrinter", "kPrintFailed",
                                          QStringLiteral("The list could not be printed."));
    message.explanation = Localizable::Lookup("mListboxPrinter", "kPrinterUnavailable",
                                              QStringLiteral("The printer or the output file could not be opened."));
    message.icon = Presenter::Icon::Stop;
    Presenter::instance().ShowMessage(message);
}

} // namespace

float PageScale(const cObjectDisplay &viewer, bool fitToPage, int pageWidth)
{
    if (!fitToPage)
        return 1.0f;
    qint64 total = 0;
    // Columns run from 0 to ColumnCount() inclusive here and in the other loops, so ListColumns
    // must have an entry at that index.
    for (int c = 0; c <= viewer.ColumnCount(); ++c)
        total += viewer.ListColumns.at(c).WidthActual;
    // Columns 1000 wide in all on a page of 500 give 0.5; columns of 250 give 2, so fitting also
    // enlarges.
    return total > 0 ? float(pageWidth) / float(total) : 1.0f;
}

int printHeaders(int firstColumn, QPainter &g, float scale, QList<int> &positions)
{
    // Entry 0 belongs to `firstColumn`, not to column 0. print() passes 0, which is why it can
    // look positions up by column number.
    positions.clear();
    if (!source)
        return 0;
    useViewerFont(g);
    // Every heading in the print colour; the desktop theme's text colour may be light.
    g.setPen(pTextColor);
    const QFontMetrics metrics = g.fontMetrics();
    int x = 0;
    int rowHeight = 0;
    for (int c = firstColumn; c <= source->ColumnCount(); ++c) {
        const int w = columnWidth(c, scale);
        const QString heading = source->Heading(c);
        const int height = wrappedHeight(g, heading, w);
        const double textWidth = metrics.horizontalAdvance(heading);
        // Centres a heading that fits: 40 wide in a column of 100 starts at 50 - 20 = 30. A wider
        // one starts at the inset and wraps.
        const int offset = textWidth < w ? trunc(w / 2.0 - textWidth / 2.0) : kTextInset;
        drawWrapped(g, x + offset, 0, w, height, heading);
        positions.append(x);
        x += w;
        rowHeight = std::max(rowHeight, height);
    }
    g.setPen(lineColor);
    g.drawLine(0, rowHeight, g.device()->width(), rowHeight);
    g.setPen(pTextColor);
    return rowHeight;
}

void printCell(int row, int column, QPainter &g, int x, int y, int width, int &height)
{
    height = 0;
    if (!source)
        return;
    const QString text = source->Cell(row, column);
    useViewerFont(g);
    height = wrappedHeight(g, text, width);
    if (row % 2 == 0)
        g.fillRect(QRect(x, y, width, height), backColor);
    g.setPen(pTextColor);
    const int tw = trunc(g.fontMetrics().horizontalAdvance(text));
    const int left = x + kTextInset;
    int textX = left;
    switch (source->ColumnAlignment(column)) {
    case kCentred:
        textX = trunc(left + width / 2.0 - tw / 2.0);
        break;
    case kRightAligned:
        textX = left + width - tw;
        break;
    default:
        break;
    }
    // Text wider than its column would start left of the cell when centred or right-aligned; it
    // falls back to the left inset and wraps there.
    if (textX < x)
        textX = left;
    drawWrapped(g, textX, y, width, height, text);
}

void print(cDomainViewer *viewer, bool fitToPage)
{
    if (!viewer)
        return;
    source = viewer;
    QPrinter printer;
    if (pSetup)
        printer.setPageLayout(*pSetup);
    if (!runDialog(PrintDialog, printer, viewer->window(), false))
        return;
    // Set after the dialog, which may change the printer, and before begin(), since a painter
    // already at work would not follow it.
    printer.setResolution(kResolution);
    // The page as the print dialog left it: another paper there must not lose rows off its foot.
    const QRect page = printer.pageLayout().paintRectPixels(kResolution);
    const int pageHeight = page.height();
    const float scale = PageScale(*viewer, fitToPage, page.width());

    QPainter g;
    if (!g.begin(&printer)) {
        reportFailure();
        return;
    }
    QList<int> positions;
    int y = printHeaders(0, g, scale, positions) + kHeadingGap;
    // False only until the first row is drawn, so a first row taller than the page does not leave
    // a page with nothing but headings.
    bool pageHasRows = false;
    for (int r = 0; r < source->ListCount(); ++r) {
        int rowHeight = 0;
        // The tallest cell sets the row's height. Font and width must match those printCell uses,
        // or the row would be drawn at another height than the one tested against the page.
        for (int c = 0; c <= source->ColumnCount(); ++c)
            rowHeight = std::max(rowHeight, cellHeight(g, r, c, columnWidth(c, scale)));
        // A row that does not fit starts the next page; one taller than a page is cut off there.
        if (pageHasRows && y + rowHeight > pageHeight) {
            // The lines must be finished before newPage(), as the painter cannot go back to an
            // earlier page.
            drawColumnLines(g, positions);
            printer.newPage();
            y = printHeaders(0, g, scale, positions) + kHeadingGap;
        }
        for (int c = 0; c <= source->ColumnCount(); ++c) {
            int height = 0;
            printCell(r, c, g, positions.at(c), y, columnWidth(c, scale), height);
        }
        // With headings 14 high the first row starts at 17; if it is 12 high, the next starts at
        // 17 + 12 + 2 = 31.
        y += rowHeight + kRowGap;
        pageHasRows = true;
    }
    drawColumnLines(g, positions);
    g.end();
}

void PageSetup(QWidget *window)
{
    QPrinter printer;
    if (pSetup)
        printer.setPageLayout(*pSetup);
    // Cancelling leaves the earlier layout in force.
    if (runDialog(PageSetupDialog, printer, window, true))
        pSetup = printer.pageLayout();
}

} // namespace mListboxPrinter
