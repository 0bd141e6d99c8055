#pragma once

#include "exchange/CSVExport.h"
#include "windowing/ControlLocks.h"
#include "windowing/WindowMenuWindow.h"

#include <QString>

class MegaListbox;
class QCheckBox;
class QLabel;
class QPushButton;

// The sheet in which the user picks the columns of a CSV export and their order: every listable
// column of the domains table by its heading, with a check box, the first six checked; rows can be
// dragged into another order. FTP passwords are never offered. Export and Cancel record the
// button and hide the sheet; the caller reads the checked rows.
class WNDExport : public WindowMenuWindow {
    Q_OBJECT
public:
    static constexpr QSize kSize{312, 320};
    static constexpr int kCheckedAtStart = 6;

    explicit WNDExport(QWidget *parent = nullptr);

    // Asks for the columns as a sheet over `parent` and answers once the sheet is gone. No sheet
    // shows when the library's columns could not be read (the library has said why): nothing is
    // chosen then.
    static CSVExport::Choice ChooseColumns(QWidget *parent);
    // Whether the list holds the library's columns: false when they could not be read.
    bool ColumnsListed() const { return mColumnsListed; }
    // The checked rows in list order, and whether Export was pressed.
    CSVExport::Choice Choice() const;

    // "OK" after Export, "Cancel" after Cancel, empty until then.
    QString ButtonPressed;

    MegaListbox *LstColumns = nullptr;
    QLabel *StaticText1 = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnCancel = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QLabel *Canvas1 = nullptr;

    void LstColumns_Open();
    void LstColumns_DoubleClick(int row);
    void btnExport_Action();
    void btnCancel_Action();
    void CheckBox1_Action(bool checked);
    void Canvas1_Open();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void makeControls();

    ControlLocks mLocks{kSize};
    bool mColumnsListed = false;
};
