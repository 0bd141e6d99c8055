#pragma once

#include <QColor>
#include <QList>
#include <QPageLayout>
#include <QPointer>
#include <functional>
#include <optional>

class QPainter;
class QPrinter;
class QWidget;
class cObjectDisplay;
class cDomainViewer;

// Prints the domain viewer as a table: its columns and rows in the viewer's order, with the
// headings at the top of every page, and keeps the page setup the user chose during the run.
namespace mListboxPrinter {

// The page setup last confirmed in the page setup dialog; none until then. Not saved.
inline std::optional<QPageLayout> pSetup;
// The viewer being printed, from the start of one print to the next.
inline QPointer<cObjectDisplay> source;
inline QColor lineColor = QColor(0xDD, 0xDD, 0xDD);
inline QColor backColor = QColor(0xFD, 0xFD, 0xFD);
inline QColor pTextColor = QColor(0x00, 0x00, 0x00);

// The platform dialogs, replaceable so that printing runs without a screen. Each answers whether
// the user confirmed; the print dialog may change the printer's page and output.
using PrinterDialog = std::function<bool(QPrinter &printer, QWidget *parent)>;
inline PrinterDialog PrintDialog;
inline PrinterDialog PageSetupDialog;

// Printer units: one pixel of the viewer is one point on paper.
constexpr int kResolution = 72;

void print(cDomainViewer *viewer, bool fitToPage);
void PageSetup(QWidget *window);

// Draws the heading row from `firstColumn` and records each column's left edge in `positions`;
// answers the row's height.
int printHeaders(int firstColumn, QPainter &g, float scale, QList<int> &positions);
// Draws one cell; `height` is set to the height its text needs.
void printCell(int row, int column, QPainter &g, int x, int y, int width, int &height);

// The factor from the viewer's column widths to the page: 1 without fitting, or when the columns
// have no width at all.
float PageScale(const cObjectDisplay &viewer, bool fitToPage, int pageWidth);

} // namespace mListboxPrinter
