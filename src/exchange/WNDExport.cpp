/*
 * Asks the user which domain columns go into a CSV export and turns the answer into a
 * CSVExport::Choice. ChooseColumns drives it all: the constructor builds the controls and fills
 * the list, the sheet runs modally, and the answer is read from the rows afterwards. The buttons
 * only store a word in ButtonPressed and hide the window, because the list must outlive the click
 * for Choice to read it; ChooseColumns closes the window after that. Control frames are given for
 * a window of kSize and handed to mLocks, which places them again on every resize.
 */
#include "exchange/WNDExport.h"

#include "app/Resources.h"
#include "app/SystemFonts.h"
#include "database/DBGlobals.h"
#include "exchange/ExchangeColumns.h"
#include "exchange/ExchangeLists.h"
#include "lists/MegaListbox.h"
#include "windowing/ButtonKeys.h"
#include "windowing/WindowList.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>

namespace {
// The least width equals the 312 of kSize, so the sheet can only grow sideways, while its height
// may shrink from 320 to 200.
constexpr QSize kMinimumSize(312, 200);
constexpr QSize kMaximumSize(600, 600);
constexpr int kRowHeight = 18;
const QString kTable = QStringLiteral("domains");
} // namespace

WNDExport::WNDExport(QWidget *parent)
    : WindowMenuWindow(parent)
{
    setFrame(WindowList::kSheetFrame);
    setTitle(QStringLiteral("Export CSV"));
    setCentralWidget(new QWidget(this));
    resize(kSize);
    setMinimumSize(kMinimumSize);
    setMaximumSize(kMaximumSize);
    // Comes after setCentralWidget, since every control is made as a child of the central widget.
    makeControls();
}

void WNDExport::makeControls()
{
    QWidget *content = centralWidget();
    using Edge = ControlLocks::Edge;

    Canvas1 = new QLabel(content);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    mLocks.Add(Canvas1, QRect(20, 22, 32, 32), Edge::Left | Edge::Top);
    Canvas1_Open();

    StaticText1 = new QLabel(QStringLiteral("Export the following information"), content);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setFont(SystemFonts::Named(QStringLiteral("System")));
    mLocks.Add(StaticText1, QRect(64, 22, 228, 32), Edge::Left | Edge::Top | Edge::Right);

    LstColumns = new MegaListbox(content);
    LstColumns->setObjectName(QStringLiteral("LstColumns"));
    LstColumns->SetColumnCount(1);
    LstColumns->SetHeading(0, QStringLiteral("Domain Information"));
    LstColumns->disableHeaders = true;
    ExchangeLists::Style(LstColumns, kRowHeight, true);
    LstColumns->horizontalHeader()->setStretchLastSection(true);
    LstColumns->SetEnableDragReorder(true);
    LstColumns->setAttribute(Qt::WA_MacShowFocusRect, false);
    mLocks.Add(LstColumns, QRect(20, 66, 272, 196), Edge::Left | Edge::Top | Edge::Right | Edge::Bottom);
    connect(LstColumns, &MegaListbox::DoubleClick, this, &WNDExport::LstColumns_DoubleClick);
    // Called during construction, so mColumnsListed is settled before ChooseColumns asks for it.
    LstColumns_Open();

    CheckBox1 = new QCheckBox(QStringLiteral("Select All"), content);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    mLocks.Add(CheckBox1, QRect(20, 280, 82, 20), Edge::Left | Edge::Bottom);
    connect(CheckBox1, &QCheckBox::toggled, this, &WNDExport::CheckBox1_Action);

    btnCancel = new QPushButton(QStringLiteral("Cancel"), content);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    mLocks.Add(btnCancel, QRect(120, 280, 80, 20), Edge::Right | Edge::Bottom);
    ButtonKeys::MakeCancel(btnCancel);
    connect(btnCancel, &QPushButton::clicked, this, &WNDExport::btnCancel_Action);

    btnExport = new QPushButton(QStringLiteral("Export"), content);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    // The right edge, 212 + 80 = 292, lines up with that of the list, 20 + 272, and leaves a
    // margin of 20 in the 312 wide window.
    mLocks.Add(btnExport, QRect(212, 280, 80, 20), Edge::Right | Edge::Bottom);
    ButtonKeys::MakeDefault(btnExport);
    connect(btnExport, &QPushButton::clicked, this, &WNDExport::btnExport_Action);
}

CSVExport::Choice WNDExport::ChooseColumns(QWidget *parent)
{
    auto *window = new WNDExport;
    // Without columns the window is deleted directly: it was never shown, so no close would do it.
    if (!window->ColumnsListed()) {
        delete window;
        return {};
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The window deletes itself when closed, which can happen while the sheet is up. The guard
    // then turns null and the answer is an empty choice instead of a read from a dead window.
    const QPointer<WNDExport> guard(window);
    window->ShowModalWithin(parent);
    if (!guard)
        return {};
    // Copied out before close(), which ends the window's life.
    const CSVExport::Choice choice = window->Choice();
    window->close();
    return choice;
}

CSVExport::Choice WNDExport::Choice() const
{
    CSVExport::Choice choice;
    // Anything but "OK" means no export, also the empty text of a sheet that went away without a
    // button; headings and columns then stay empty.
    choice.Export = ButtonPressed == QLatin1String("OK");
    if (!choice.Export)
        return choice;
    // Both lists grow in the same step, so entry i of Headings belongs to entry i of Columns. With
    // rows 0 and 2 checked and row 1 not, each list gets two entries, from rows 0 and 2.
    for (int row = 0; row < LstColumns->ListCount(); ++row) {
        if (!LstColumns->CellCheck(row, 0))
            continue;
        choice.Headings << LstColumns->Cell(row, 0);
        choice.Columns << LstColumns->CellTag(row, 0).toString();
    }
    return choice;
}

void WNDExport::LstColumns_Open()
{
    LstColumns->SetColumnType(0, MegaListbox::TypeCheckBox);
    QList<ExchangeColumns::Column> columns;
    // Without an open library the right side is not evaluated, the list stays empty and
    // ColumnsListed answers false.
    mColumnsListed = DBGlobals::MyDB && ExchangeColumns::Listable(*DBGlobals::MyDB, kTable, columns);
    for (const ExchangeColumns::Column &column : std::as_const(columns)) {
        LstColumns->AddRow(column.Heading);
        // The cell shows the heading; the tag keeps the column's name in the table, which Choice
        // returns in Columns.
        LstColumns->SetCellTag(LstColumns->LastIndex(), 0, column.Name);
    }
    // The second bound matters for a short list: with four columns only rows 0 to 3 are checked.
    for (int row = 0; row < kCheckedAtStart && row < LstColumns->ListCount(); ++row)
        LstColumns->SetCellCheck(row, 0, true);
}

void WNDExport::LstColumns_DoubleClick(int row)
{
    if (row < 0)
        return;
    LstColumns->SetCellCheck(row, 0, !LstColumns->CellCheck(row, 0));
    LstColumns->InvalidateCell(row, 0);
}

void WNDExport::btnExport_Action()
{
    ButtonPressed = QStringLiteral("OK");
    hide();
}

void WNDExport::btnCancel_Action()
{
    ButtonPressed = QStringLiteral("Cancel");
    hide();
}

void WNDExport::CheckBox1_Action(bool checked)
{
    // Sets every row to the same state, so clearing the box also clears the rows checked at the
    // start.
    for (int row = 0; row < LstColumns->ListCount(); ++row)
        LstColumns->SetCellCheck(row, 0, checked);
    LstColumns->InvalidateCell(-1, 0);
}

void WNDExport::Canvas1_Open()
{
    Canvas1->setPixmap(QPixmap::fromImage(Resources::GetPNGPicture(QStringLiteral("export-csv.png"))));
}

void WNDExport::resizeEvent(QResizeEvent *event)
{
    WindowMenuWindow::resizeEvent(event);
    mLocks.Apply(event->size());
}
