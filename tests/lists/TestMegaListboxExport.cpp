/*
 * Exercises the ways data leaves and enters a MegaListbox: CSV, tab-delimited text, XML, the
 * clipboard and a picture of one column, plus saving widths and swapping columns. Most slots build
 * a small list with fillList, set its headings, call one export and compare the result with a
 * literal, so the expected strings spell out the format exactly. The XML slots walk the returned
 * document, and a null document stands for failure. The clipboard is shared by the whole
 * application, so a slot that reads it first puts a known text there.
 */
#include "ListProbe.h"

#include "FakePresenter.h"

#include <QtTest>

#include <QClipboard>
#include <QHBoxLayout>

namespace {

// Headings Name and Expires, one row: a"b and 5.
void nameAndExpires(MegaListbox &list)
{
    // Each string is one row with its cells parted by a bar. The quote in the first cell is there
    // to show which exports escape it and which pass it through.
    fillList(list, {100, 60}, {QStringLiteral("a\"b|5")});
    list.SetHeading(0, QStringLiteral("Name"));
    list.SetHeading(1, QStringLiteral("Expires"));
}

// Collects the texts of the direct children named tag, in document order. Deeper descendants are
// not searched, and a tag that does not occur gives an empty list.
QStringList childTexts(const QDomElement &parent, const QString &tag)
{
    QStringList texts;
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        texts << e.text();
    return texts;
}

} // namespace

class TestMegaListboxExport : public QObject {
    Q_OBJECT
private slots:
    void asCSV_quotesEveryCellAndDoublesQuotes()
    {
        MegaListbox list;
        nameAndExpires(list);
        // Headings stay bare while cells are quoted, even the plain 5. The quote in a"b is
        // doubled, and CR LF also ends the last line.
        QCOMPARE(list.AsCSV(), QStringLiteral("Name,Expires\r\n\"a\"\"b\",\"5\"\r\n"));
    }

    void asCSV_keepsCommasAndLineEndsInsideTheQuotes()
    {
        MegaListbox list;
        fillList(list, {50, 50}, {QStringLiteral("x,y|line1\nline2")});
        list.SetHeading(0, QStringLiteral("A"));
        list.SetHeading(1, QStringLiteral("B"));
        // The LF inside the second cell stays a lone LF, so it remains distinct from the CR LF
        // that ends a row.
        QCOMPARE(list.AsCSV(), QStringLiteral("A,B\r\n\"x,y\",\"line1\nline2\"\r\n"));
    }

    void asCSV_withoutRowsIsTheHeadingLine()
    {
        MegaListbox list;
        fillList(list, {100, 60});
        list.SetHeading(0, QStringLiteral("Name"));
        list.SetHeading(1, QStringLiteral("Expires"));
        QCOMPARE(list.AsCSV(), QStringLiteral("Name,Expires\r\n"));
    }

    void asTabDelimited_headingsThenRows()
    {
        MegaListbox list;
        nameAndExpires(list);
        list.AddRow(QStringLiteral("c"), QStringLiteral("7"));
        // Unlike CSV, this format quotes and doubles nothing. Lines are joined by a single LF,
        // with none after the last row.
        QCOMPARE(list.AsTabDelimited(), QStringLiteral("Name\tExpires\na\"b\t5\nc\t7"));
    }

    void asXML_headersAndResults()
    {
        MegaListbox list;
        nameAndExpires(list);
        // The space matters: an XML element name cannot contain one, so this heading shows how the
        // export derives a usable name.
        list.SetHeading(0, QStringLiteral("Domain Name"));
        const QDomDocument document = list.AsXML();
        QVERIFY(!document.isNull());
        const QDomElement results = document.documentElement();
        QCOMPARE(results.tagName(), QStringLiteral("results"));
        // The header text loses its space but keeps its capitals. The element holding the cell,
        // looked up below, is the same name in lower case: Domain Name gives DomainName here and
        // domainname there.
        QCOMPARE(childTexts(results, QStringLiteral("header")), (QStringList{"DomainName", "Expires"}));
        const QDomElement result = results.firstChildElement(QStringLiteral("result"));
        QCOMPARE(result.firstChildElement(QStringLiteral("domainname")).text(), QStringLiteral("a\"b"));
        QCOMPARE(result.firstChildElement(QStringLiteral("expires")).text(), QStringLiteral("5"));
        // Headers come before every result.
        QCOMPARE(results.lastChildElement().tagName(), QStringLiteral("result"));
    }

    void asXML_invalidElementNameIsReported()
    {
        // The presenter is handed to nobody, yet it receives the message that AsXML raises, so it
        // must exist before the export runs.
        FakePresenter presenter;
        MegaListbox list;
        fillList(list, {50});
        // An XML name may not begin with a digit, so this heading cannot serve as an element name.
        list.SetHeading(0, QStringLiteral("1st"));
        QVERIFY(!list.AsXML().isNull()); // without rows headings never become element names
        list.AddRow(QStringLiteral("x"));
        QVERIFY(list.AsXML().isNull());
        QCOMPARE(presenter.messages.size(), 1);
        QVERIFY(presenter.messages.at(0).message.startsWith(QStringLiteral("Query Error ")));
    }

    void asXML_handlerWritesItsOwnRows()
    {
        MegaListbox list;
        fillList(list, {50}, {"r0", "r1", "r2", "r3"});
        list.SetHeading(0, QStringLiteral("Row"));
        // Returning true tells AsXML that the handler has dealt with the row, so no result element
        // is added for it. This handler writes nothing itself, so rows 0 and 2 disappear and r1
        // and r3 remain.
        list.onAddRowToXML = [](int row, QDomElement &, QDomDocument &, QDomNode &) { return row % 2 == 0; };
        const QDomElement results = list.AsXML().documentElement();
        QStringList rows;
        for (QDomElement e = results.firstChildElement(QStringLiteral("result")); !e.isNull();
             e = e.nextSiblingElement(QStringLiteral("result")))
            rows << e.firstChildElement(QStringLiteral("row")).text();
        QCOMPARE(rows, (QStringList{"r1", "r3"}));
    }

    void asXML_rowsWithoutColumns()
    {
        MegaListbox list;
        list.SetColumnCount(0);
        list.AddRow(QString());
        list.AddRow(QString());
        const QDomElement results = list.AsXML().documentElement();
        QVERIFY(results.firstChildElement(QStringLiteral("header")).isNull());
        // Both rows still produce a result element although there is no cell to put in it. With no
        // headers either, these two are all the children.
        QCOMPARE(results.childNodes().size(), 2);
        QVERIFY(!results.firstChildElement(QStringLiteral("result")).hasChildNodes());
    }

    void clipboard_columnRoundTrip()
    {
        MegaListbox source;
        fillList(source, {50, 50}, {"a|1", "b|2", "c|3"});
        source.CopyColumnToClipboard(0);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("a\nb\nc"));

        MegaListbox target;
        fillList(target, {50, 50}, {"x|", "y|", "z|"});
        // Pasting appends rows instead of filling the empty cells of column 1. The three pieces
        // become rows 3 to 5, giving 3 + 3 = 6 rows, and the other column of the new rows stays
        // empty.
        target.PastClipboardtoColumn(1);
        QCOMPARE(target.ListCount(), 6);
        QCOMPARE(target.GetColumnAsArray(1), (QStringList{"", "", "", "a", "b", "c"}));
        QCOMPARE(target.Cell(3, 0), QString());
        QCOMPARE(target.Cell(0, 0), QStringLiteral("x"));
    }

    void pasteToColumn_splitsAnyLineEnd_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("CR LF") << "x\r\ny" << 1 << QStringList{"x", "y"};
        QTest::newRow("CR") << "x\ry" << 1 << QStringList{"x", "y"};
        // A line end after the last piece adds no row, whereas the next case shows that an empty
        // piece between two others does.
        QTest::newRow("LF, trailing line end") << "x\ny\n" << 1 << QStringList{"x", "y"};
        QTest::newRow("empty piece kept") << "x\n\ny" << 1 << QStringList{"x", "", "y"};
        // The list has columns 0 and 1, so column 2 is out of range and the paste must not add
        // even blank rows.
        QTest::newRow("column beyond the list") << "x\ny" << 2 << QStringList{};
        QTest::newRow("empty clipboard") << "" << 1 << QStringList{};
    }
    void pasteToColumn_splitsAnyLineEnd()
    {
        QFETCH(QString, clipboard);
        QFETCH(int, column);
        MegaListbox list;
        fillList(list, {50, 50}, {"a|", "b|", "c|"});
        QApplication::clipboard()->setText(clipboard);
        list.PastClipboardtoColumn(column);
        // Skipping the three original rows leaves just what the paste appended. Column 1 is read
        // even when the paste aimed at column 2, so an empty result shows that no row was added at
        // all.
        QTEST(list.GetColumnAsArray(1).mid(3), "added");
    }

    void copyColumn_ofAnEmptyList()
    {
        MegaListbox list;
        // The old text makes a cleared clipboard distinguishable from one that the copy never
        // touched.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        list.CopyColumnToClipboard(0);
        QCOMPARE(QApplication::clipboard()->text(), QString());
    }

    void columnWidths_saveAndApply()
    {
        MegaListbox list;
        fillList(list, {100, 0, 80, 60});
        list.SetHeading(0, QStringLiteral("Name"));
        list.SetHeading(1, QStringLiteral("Zero"));
        list.SetHeading(2, QStringLiteral("Expires"));
        list.SetHeading(3, QStringLiteral("Fresh"));
        // Without saved widths the call changes nothing: column 0 keeps 100 instead of taking the
        // 10.
        list.ColumnWidthsApply(10); // nothing saved yet
        QCOMPARE(list.ColumnWidthActual(0), 100);

        list.ColumnWidthsSave();
        // Saved widths are found by heading, so the renamed column 3 no longer matches its saved
        // 60 and has to fall back.
        list.SetHeading(3, QStringLiteral("Never Saved"));
        for (int c = 0; c < 4; ++c)
            list.SetColumnWidthActual(c, 5);
        // With 0 as the argument the fallback is the width of the heading text. It applies to the
        // renamed column and also to column 1, whose saved width is 0. The expected widths are
        // measured with the list's own font because they depend on the platform.
        list.ColumnWidthsApply(0);
        QCOMPARE(list.ColumnWidthActual(0), 100);
        QCOMPARE(list.ColumnWidthActual(2), 80);
        const int headingWidth = QFontMetrics(list.font()).horizontalAdvance(QStringLiteral("Never Saved"));
        QCOMPARE(list.ColumnWidthActual(3), headingWidth);
        const int zeroWidth = QFontMetrics(list.font()).horizontalAdvance(QStringLiteral("Zero"));
        QCOMPARE(list.ColumnWidthActual(1), zeroWidth);
        // An argument above zero replaces the text width as the fallback, so column 1 becomes 33
        // pixels wide.
        list.ColumnWidthsApply(33);
        QCOMPARE(list.ColumnWidthActual(1), 33);
    }

    void swapColumn_movesHeadingsWidthsCellsTagsAndSort()
    {
        MegaListbox list;
        fillList(list, {10, 20, 30}, {"a|b|c", "d|e|f"});
        list.SetHeading(0, QStringLiteral("A"));
        list.SetHeading(2, QStringLiteral("C"));
        list.SetCellTag(0, 0, 1);
        list.SetCellTag(0, 2, 3);
        list.SetColumnSortDirection(0, -1);
        list.SetSortedColumn(0);
        list.SetDraggingColumn(0);
        // Everything tied to a column index has to travel along, including the sorted and dragged
        // columns, which go from 0 to 2. If one were left behind, it would point at the other
        // column's data.
        list.SwapColumn(0, 2);
        QCOMPARE(list.Heading(0), QStringLiteral("C"));
        QCOMPARE(list.Heading(2), QStringLiteral("A"));
        QCOMPARE(list.ColumnWidthActual(0), 30);
        QCOMPARE(list.ColumnWidthActual(2), 10);
        QCOMPARE(list.Cell(1, 0), QStringLiteral("f"));
        QCOMPARE(list.Cell(1, 2), QStringLiteral("d"));
        QCOMPARE(list.CellTag(0, 0), QVariant(3));
        QCOMPARE(list.CellTag(0, 2), QVariant(1));
        QCOMPARE(list.SortedColumn(), 2);
        QCOMPARE(list.ColumnSortDirection(2), -1);
        QCOMPARE(list.DraggingColumn(), 2);
        // Swapping back shows that the dragged column is also followed when it is the second
        // argument.
        list.SwapColumn(0, 2);
        QCOMPARE(list.DraggingColumn(), 0);
        list.SwapColumn(1, 1);
        QCOMPARE(list.Cell(0, 1), QStringLiteral("b"));
    }

    void columnPicture_isShorterWhileTheHorizontalBarShows()
    {
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        // The window owns the list through the parent pointer, so the list is not deleted here.
        auto *list = new MegaListbox(&window);
        layout->setContentsMargins(20, 20, 20, 20);
        layout->addWidget(list);
        // The columns need 450 pixels, far more than the 210 left inside the margins of a
        // 250-pixel window, so there is something to scroll.
        fillList(*list, {150, 300}, {"a|b"});
        window.resize(250, 200);
        window.show();
        list->SetScrollBarHorizontal(false);
        const QImage without = list->GetColumnAsPicture(0, 10);
        list->SetScrollBarHorizontal(true);
        const QImage with = list->GetColumnAsPicture(0, 10);
        QCOMPARE(without.width(), 150);
        QCOMPARE(without.height(), list->height() + 10);
        // The second argument, 10, is added to the list's height. Showing the bar takes 14 pixels
        // off that total.
        QCOMPARE(with.height(), without.height() - 14);
    }
};

QTEST_MAIN(TestMegaListboxExport)
#include "TestMegaListboxExport.moc"
