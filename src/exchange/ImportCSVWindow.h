#pragma once

#include "exchange/CSVImport.h"
#include "windowing/ControlLocks.h"
#include "windowing/WindowMenuWindow.h"

#include <QString>

class CSVParser;
class MegaListPopup;
class MegaListbox;
class QCheckBox;
class QLabel;
class QPushButton;

// The sheet in which the user says, for each field of a CSV file's first line, which library
// column it goes into or that it is not imported, and whether that first line is a header. It
// reads the file only through the reader it is given, never moves it, and writes nothing: Import
// and Cancel record the button and hide the sheet, and the caller reads the choices.
class ImportCSVWindow : public WindowMenuWindow {
    Q_OBJECT
public:
    static constexpr QSize kSize{400, 319};

    explicit ImportCSVWindow(QWidget *parent = nullptr);

    // Asks the user how the reader's fields map onto the library's columns, as a sheet over
    // `parent`, and answers once the sheet is gone. With "First Line Is Header" chosen the reader
    // is moved past its first line. `reader` stands at its first line.
    static CSVImport::Mapping AskMapping(CSVParser &reader, const CSVImport::Choices &choices, QWidget *parent);

    // One row per field of the reader's first line, up to the last choice (U): field N starts at
    // choice N modulo U, so the first U - 1 fields take the table's columns in order and field U
    // starts as "Do not Import"; later fields get no row and are never imported.
    void FillMapping(CSVParser *reader, const CSVImport::Choices &choices);
    // The choices as they stand.
    CSVImport::Mapping Mapping() const;

    // "OK" after Import, "Cancel" after Cancel, empty until then.
    QString ButtonPressed;
    // The reader of the file; its current line is line 1 throughout.
    CSVParser *CVSRecords = nullptr;

    MegaListbox *LBFieldMapping = nullptr;
    MegaListPopup *ListboxPopup1 = nullptr;
    QCheckBox *BtnUseFirstLine = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *BtnCancel = nullptr;
    QLabel *Canvas1 = nullptr;
    QLabel *StaticText1 = nullptr;

    void BtnOK_Action();
    void BtnCancel_Action();
    void LBFieldMapping_Open();
    void BtnUseFirstLine_Action();
    void Canvas1_Open();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void makeControls();
    void fitColumns();
    QString fieldLabel(int field) const;

    CSVImport::Choices mChoices;
    ControlLocks mLocks{kSize};
};
