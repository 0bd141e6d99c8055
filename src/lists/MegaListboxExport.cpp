/*
 * Carries the list's contents out as XML, tab-delimited text, CSV, clipboard text or a picture,
 * and brings clipboard text back in as new rows. The exports read through Heading and Cell, so
 * they give the columns in their current order. Column widths are remembered by heading rather
 * than by number, which lets them follow a column that SwapColumn has moved. ColumnWidthsApply
 * does nothing until ColumnWidthsSave has run once.
 */
#include "lists/MegaListbox.h"

#include "app/Presenter.h"
#include "app/StringUtils.h"
#include "platform/Basic.h"

#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>
#include <QScopeGuard>

// ---- Export, clipboard and column layout --------------------------------------------------------

QDomDocument MegaListbox::AsXML()
{
    // Element names come from headings; an invalid one must be reported, not written.
    const auto policy = QDomImplementation::invalidDataPolicy();
    // The policy is a static setting shared by all QDom code in the process, so the guard puts the
    // earlier one back on every return.
    QDomImplementation::setInvalidDataPolicy(QDomImplementation::ReturnNullNode);
    auto restore = qScopeGuard([policy] { QDomImplementation::setInvalidDataPolicy(policy); });

    QDomDocument document;
    QDomElement results = document.createElement(QStringLiteral("results"));
    document.appendChild(results);
    for (int c = 0; c < ColumnCount(); ++c) {
        QDomElement header = document.createElement(QStringLiteral("header"));
        results.appendChild(header);
        header.appendChild(document.createTextNode(Basic::ReplaceAll(Heading(c), QStringLiteral(" "), QString())));
    }
    QDomNode node;
    for (int r = 0; r < ListCount(); ++r) {
        // A handler that answers true has dealt with the row, and no result element is added for
        // it. The same node object is passed for every row, so a handler can carry it from one to
        // the next.
        if (AddRowToXMLEvent(r, results, document, node))
            continue;
        QDomElement result = document.createElement(QStringLiteral("result"));
        results.appendChild(result);
        for (int c = 0; c < ColumnCount(); ++c) {
            // The heading "First Name" gives the element name firstname, while the header element
            // above keeps the capitals as FirstName.
            const QString name = Heading(c).toLower().remove(QLatin1Char(' '));
            QDomElement field = document.createElement(name);
            // A heading such as "2nd" or an empty one cannot name an element. The first such field
            // abandons the whole export, including rows already built. Names are tested as rows
            // are written, so a list without rows does not get here.
            if (field.isNull()) {
                Presenter::Tell(QStringLiteral("Query Error ")
                                    + QStringLiteral("\"%1\" is not a valid XML element name.").arg(name),
                                {}, Presenter::Icon::Stop, this);
                return QDomDocument();
            }
            result.appendChild(field);
            field.appendChild(document.createTextNode(Cell(r, c)));
        }
    }
    return document;
}

QStringList MegaListbox::Headings() const
{
    QStringList headings;
    for (int c = 0; c < ColumnCount(); ++c)
        headings << Heading(c);
    return headings;
}

QString MegaListbox::AsTabDelimited() const
{
    return Headings().join(QLatin1Char('\t')) + kLineEnd + Cell(-1, -1);
}

QString MegaListbox::AsCSV() const
{
    // Every cell quoted as standard CSV writes it; commas and line ends stay inside the quotes.
    auto quoted = [](const QString &text) {
        return QLatin1Char('"') + StringUtils::CSVify(text) + QLatin1Char('"');
    };
    QString text = Headings().join(QLatin1Char(',')) + kCSVLineEnd;
    for (int r = 0; r < ListCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < ColumnCount(); ++c)
            cells << quoted(Cell(r, c));
        // The last record ends with a line end too.
        text += cells.join(QLatin1Char(',')) + kCSVLineEnd;
    }
    return text;
}

void MegaListbox::CopyColumnToClipboard(int column) const
{
    QApplication::clipboard()->setText(GetColumnAsArray(column).join(QLatin1Char('\n')));
}

void MegaListbox::PastClipboardtoColumn(int column)
{
    const QString text = QApplication::clipboard()->text();
    if (column >= ColumnCount() || text.isEmpty())
        return;
    // The two-character line end comes first in the pattern so that it is matched as one;
    // otherwise it would split twice and add an empty row between the texts.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList pieces = text.split(lineEnd);
    // A copied column usually ends with a line end; it does not mean one more empty row.
    if (pieces.size() > 1 && pieces.last().isEmpty())
        pieces.removeLast();
    // Each piece becomes a new row at the end, and existing rows are not filled. LastIndex must be
    // read straight after AddRow, as it names the row just added.
    for (const QString &piece : pieces) {
        AddRow(QString());
        SetCell(LastIndex(), column, piece);
    }
}

void MegaListbox::ColumnWidthsSave()
{
    if (!savedColumnWidths)
        savedColumnWidths = std::make_unique<Dictionary>();
    for (int c = 0; c < ColumnCount(); ++c) {
        // A column of width 0 is passed over, so a width saved for it earlier survives. Columns
        // with the same heading share one entry, and the rightmost wins.
        if (ColumnWidthActual(c) > 0)
            savedColumnWidths->SetValue(Heading(c), ColumnWidthActual(c));
    }
}

void MegaListbox::ColumnWidthsApply(int defaultWidth)
{
    if (!savedColumnWidths)
        return;
    QStringList widths;
    for (int c = 0; c < ColumnCount(); ++c) {
        // A heading without a saved width gets defaultWidth. When that is below 1, the width of
        // the heading's text in the list's font is used, so passing 0 fits unsaved columns to
        // their headings.
        int w = savedColumnWidths->Value(Heading(c), defaultWidth).toInt();
        if (w < 1)
            w = QFontMetrics(font()).horizontalAdvance(Heading(c));
        SetColumnWidthActual(c, w);
        widths << QString::number(w);
    }
    SetColumnWidths(widths.join(QLatin1Char(',')));
}

void MegaListbox::SwapColumn(int first, int second)
{
    if (first == second)
        return;
    const int firstWidth = ColumnWidthActual(first);
    SetColumnWidthActual(first, ColumnWidthActual(second));
    SetColumnWidthActual(second, firstWidth);

    const QString firstHeading = Heading(first);
    SetHeading(first, Heading(second));
    SetHeading(second, firstHeading);

    // The mark stays with the column's contents. The second test must be an else, or it would undo
    // the first.
    if (mDraggingcolumn == first)
        mDraggingcolumn = second;
    else if (mDraggingcolumn == second)
        mDraggingcolumn = first;

    for (int row = 0; row < ListCount(); ++row) {
        const QString text = Cell(row, first);
        SetCell(row, first, Cell(row, second));
        SetCell(row, second, text);
        const QVariant tag = CellTag(row, first);
        SetCellTag(row, first, CellTag(row, second));
        SetCellTag(row, second, tag);
    }

    // The sort mark moves along as well: with column 2 sorted descending, swapping 2 and 5 gives
    // column 5 the direction -1 and makes it the sorted one.
    if (mSortedColumn >= 0 && (mSortedColumn == first || mSortedColumn == second)) {
        const int direction = ColumnSortDirection(mSortedColumn);
        const int moved = mSortedColumn == first ? second : first;
        SetColumnSortDirection(moved, direction);
        SetSortedColumn(moved);
    }
}

QImage MegaListbox::GetColumnAsPicture(int column, int extraHeight)
{
    QWidget *host = window();
    const QPoint origin = mapTo(host, QPoint(0, 0));
    const int height = this->height() + extraHeight - (HorizontalScrollBarVisible() ? 14 : 0);
    // The window is grabbed instead of the list because the area may reach above the list by
    // extraHeight. For a list at (10, 50) and 300 high, a column starting at 100, a scroll of 30
    // and an extra height of 20, the area starts at (80, 30) and is 320 high, or 306 with the
    // horizontal bar showing.
    const QRect area(origin.x() + ColumnLeft(column) - ScrollPositionX(), origin.y() - extraHeight,
                     ColumnWidthActual(column), height);
    return host->grab(area).toImage();
}
