/*
 * Builds a sheet that pairs CSV fields with library columns and turns the user's picks into a
 * mapping. AskMapping makes the window, has FillMapping create the rows, waits while the sheet is
 * shown, then reads the rows through Mapping before closing it. The rows themselves hold the
 * state: the label in the second column decides what is imported, and the row's position tells
 * which field it belongs to. mChoices must therefore be the same list that filled the rows, and
 * field numbers count from 1 while rows count from 0.
 */
#include "exchange/ImportCSVWindow.h"

#include "app/Resources.h"
#include "app/SystemFonts.h"
#include "exchange/CSVParser.h"
#include "exchange/ExchangeLists.h"
#include "lists/MegaListOptions.h"
#include "lists/MegaListPopup.h"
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
// The minimum width equals the opening width of 400, while the opening height of 319 can still
// shrink by 19.
constexpr QSize kMinimumSize(400, 300);
constexpr QSize kMaximumSize(600, 600);
constexpr int kRowHeight = 18;
const QString kFieldPrefix = QStringLiteral("field");
} // namespace

ImportCSVWindow::ImportCSVWindow(QWidget *parent)
    : WindowMenuWindow(parent)
{
    setFrame(WindowList::kSheetFrame);
    setTitle(QString());
    setCentralWidget(new QWidget(this));
    // The window is not shown yet, so Qt holds the resize event back until it is. That matters
    // because resizeEvent uses the list, which exists only after makeControls.
    resize(kSize);
    setMinimumSize(kMinimumSize);
    setMaximumSize(kMaximumSize);
    makeControls();
}

void ImportCSVWindow::makeControls()
{
    QWidget *content = centralWidget();
    using Edge = ControlLocks::Edge;

    Canvas1 = new QLabel(content);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    // The rectangles given to mLocks are positions in the layout of kSize, 400 by 319; resizeEvent
    // applies the locks for other sizes.
    mLocks.Add(Canvas1, QRect(20, 14, 32, 32), Edge::Left | Edge::Top);
    Canvas1_Open();

    StaticText1 = new QLabel(QStringLiteral("Import the following information"), content);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setFont(SystemFonts::Named(QStringLiteral("System")));
    mLocks.Add(StaticText1, QRect(64, 14, 316, 32), Edge::Left | Edge::Top | Edge::Right);

    LBFieldMapping = new MegaListbox(content);
    LBFieldMapping->setObjectName(QStringLiteral("LBFieldMapping"));
    LBFieldMapping->SetColumnCount(2);
    LBFieldMapping->SetHeading(0, QStringLiteral("CSV Field Name"));
    LBFieldMapping->SetHeading(1, QStringLiteral("Domain Info"));
    LBFieldMapping->setToolTip(QStringLiteral("Field Import Mappings"));
    LBFieldMapping->disableHeaders = true;
    ExchangeLists::Style(LBFieldMapping, kRowHeight, true);
    // Interactive mode lets fitColumns set the first column's width, and the stretched last
    // section takes up the rest.
    LBFieldMapping->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    LBFieldMapping->horizontalHeader()->setStretchLastSection(true);
    LBFieldMapping->setAttribute(Qt::WA_MacShowFocusRect, false);
    mLocks.Add(LBFieldMapping, QRect(20, 58, 360, 211), Edge::Left | Edge::Top | Edge::Right | Edge::Bottom);
    ListboxPopup1 = new MegaListPopup(this);
    ListboxPopup1->setObjectName(QStringLiteral("ListboxPopup1"));
    // Needs both the list and the popup, since it stores the popup's pointer in the list.
    LBFieldMapping_Open();

    BtnUseFirstLine = new QCheckBox(QStringLiteral("First Line Is Header"), content);
    BtnUseFirstLine->setObjectName(QStringLiteral("BtnUseFirstLine"));
    mLocks.Add(BtnUseFirstLine, QRect(20, 279, 182, 20), Edge::Left | Edge::Bottom);
    connect(BtnUseFirstLine, &QCheckBox::toggled, this, &ImportCSVWindow::BtnUseFirstLine_Action);

    BtnCancel = new QPushButton(QStringLiteral("Cancel"), content);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    mLocks.Add(BtnCancel, QRect(210, 279, 79, 20), Edge::Right | Edge::Bottom);
    ButtonKeys::MakeCancel(BtnCancel);
    connect(BtnCancel, &QPushButton::clicked, this, &ImportCSVWindow::BtnCancel_Action);

    BtnOK = new QPushButton(QStringLiteral("Import"), content);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    mLocks.Add(BtnOK, QRect(301, 279, 79, 20), Edge::Right | Edge::Bottom);
    ButtonKeys::MakeDefault(BtnOK);
    connect(BtnOK, &QPushButton::clicked, this, &ImportCSVWindow::BtnOK_Action);

    setTabOrder(BtnOK, BtnCancel);
    setTabOrder(BtnCancel, LBFieldMapping);
    setTabOrder(LBFieldMapping, BtnUseFirstLine);
    fitColumns();
}

CSVImport::Mapping ImportCSVWindow::AskMapping(CSVParser &reader, const CSVImport::Choices &choices, QWidget *parent)
{
    auto *window = new ImportCSVWindow;
    // Closing destroys the window, which is why the buttons only hide it: the rows must still be
    // there when Mapping reads them.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->FillMapping(&reader, choices);
    const QPointer<ImportCSVWindow> guard(window);
    window->ShowModalWithin(parent);
    // If the window was destroyed while the sheet was up, its rows are gone, and a default mapping
    // is the answer.
    if (!guard)
        return {};
    CSVImport::Mapping mapping = window->Mapping();
    // After a cancel, or without a header, the reader stays where it is, so its first line can
    // still be read as data.
    if (mapping.Import && mapping.FirstLineIsHeader)
        reader.MoveNext();
    window->close();
    return mapping;
}

void ImportCSVWindow::FillMapping(CSVParser *reader, const CSVImport::Choices &choices)
{
    // The reader is borrowed, not owned, and must outlive its use here: ticking the header box
    // reads from it again.
    CVSRecords = reader;
    mChoices = choices;
    const int last = choices.LastIndex();
    LBFieldMapping->DeleteAllRows();
    const int fields = reader ? reader->FieldCount() : 0;
    for (int n = 1; n <= fields && n <= last; ++n) {
        // Index 0 is the choice that imports nothing. With a last index of 5, fields 1 to 4 get
        // choices 1 to 4, and field 5 gets 5 % 5 = 0. A last index of 0 never reaches the
        // division, because the loop condition fails first.
        const int choice = n % last;
        LBFieldMapping->AddRow(fieldLabel(n), choices.Labels.at(choice));
        LBFieldMapping->SetCellTag(LBFieldMapping->LastIndex(), 1, choices.Columns.at(choice));
    }
    LBFieldMapping->SetColumnOptions(1, std::make_shared<MegaListOptions>(choices.Labels));
}

CSVImport::Mapping ImportCSVWindow::Mapping() const
{
    CSVImport::Mapping mapping;
    mapping.Import = ButtonPressed == QLatin1String("OK");
    mapping.FirstLineIsHeader = BtnUseFirstLine->isChecked();
    for (int row = 0; row < LBFieldMapping->ListCount(); ++row) {
        // The column comes from the fixed list of choices, never from what a cell happens to say.
        const int choice = mChoices.IndexOf(LBFieldMapping->Cell(row, 1));
        // Skips rows set to import nothing, at index 0, and a negative index, so neither adds a
        // field to the mapping.
        if (choice <= 0)
            continue;
        // The field is named by its position, such as field3 for row 2, even when the first column
        // shows a heading from the file.
        mapping.Fields.append({fieldLabel(row + 1), mChoices.Labels.at(choice), mChoices.Columns.at(choice)});
    }
    return mapping;
}

QString ImportCSVWindow::fieldLabel(int field) const
{
    return kFieldPrefix + QString::number(field);
}

void ImportCSVWindow::BtnOK_Action()
{
    // Set before hiding, so that the answer is in place when AskMapping goes on; Mapping compares
    // this exact text to decide on Import.
    ButtonPressed = QStringLiteral("OK");
    hide();
}

void ImportCSVWindow::BtnCancel_Action()
{
    ButtonPressed = QStringLiteral("Cancel");
    hide();
}

void ImportCSVWindow::LBFieldMapping_Open()
{
    LBFieldMapping->ActivePopupMenu = ListboxPopup1;
}

void ImportCSVWindow::BtnUseFirstLine_Action()
{
    const int rows = LBFieldMapping->ListCount();
    // There is no reader until FillMapping has been given one, and so no headings to show.
    if (!CVSRecords)
        return;
    // Unticking puts the field labels back in the first column only; the choices in the second
    // column stay as they are.
    if (!BtnUseFirstLine->isChecked()) {
        for (int row = 0; row < rows; ++row)
            LBFieldMapping->SetCell(row, 0, fieldLabel(row + 1));
        return;
    }
    // A heading that names a choice picks it; any other heading clears the row's choice.
    for (int n = 1; n <= CVSRecords->FieldCount() && n <= rows; ++n) {
        // Ticking replaces choices made by hand. If the third heading equals the label at index 2,
        // row 2 takes choice 2; a heading without a match, or one naming index 0, gives 0.
        const int choice = mChoices.IndexOf(CVSRecords->IdxField(n).Value);
        const int picked = choice > 0 ? choice : 0;
        LBFieldMapping->SetCell(n - 1, 1, mChoices.Labels.value(picked, CSVImport::kDoNotImport));
        // The tag is kept in step with the label, as in FillMapping, though Mapping looks the
        // column up by the label.
        LBFieldMapping->SetCellTag(n - 1, 1, mChoices.Columns.value(picked, CSVImport::kDoNotImport));
    }
    for (int row = 0; row < rows && row < CVSRecords->FieldCount(); ++row)
        LBFieldMapping->SetCell(row, 0, CVSRecords->IdxField(row + 1).Value);
}

void ImportCSVWindow::Canvas1_Open()
{
    const QImage picture = Resources::GetPNGPicture(QStringLiteral("import-csv.png"));
    Canvas1->setPixmap(QPixmap::fromImage(picture));
}

void ImportCSVWindow::resizeEvent(QResizeEvent *event)
{
    WindowMenuWindow::resizeEvent(event);
    // The locks come first, because fitColumns measures the list's width after it has been
    // adjusted to the new size.
    mLocks.Apply(event->size());
    fitColumns();
}

// The columns share the list's width; the second takes what the first leaves, so no gap shows at
// the right and the option arrows stay in view.
void ImportCSVWindow::fitColumns()
{
    // The frame takes room on both sides: a list 360 wide with a frame of 1 leaves 358, so the
    // first column gets 179. Each resize sets this half again, replacing a width the user dragged.
    const int width = LBFieldMapping->width() - 2 * LBFieldMapping->frameWidth();
    LBFieldMapping->SetColumnWidthActual(0, width / 2);
}
