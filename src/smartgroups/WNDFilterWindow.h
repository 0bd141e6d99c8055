#pragma once

#include "smartgroups/CriteriaRowLayout.h"
#include "smartgroups/SmartGroupCriteria.h"
#include "windowing/WindowMenuWindow.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>

class EnhancedPopup;
class FocusField;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class TextFieldUndo;

// The sheet in which the user names a smart group and states its criteria: "If" any or all "of
// the following criteria are met", then one row per condition (criterion, operator, value) with
// "+" and "-" to add a row below and remove a row, and an optional limit on the number of
// domains. OK builds the group's query, Cancel abandons it; either hides the sheet, and the caller
// reads ButtonPressed, MySQL and the name field. A new sheet is made for every use.
//
// Rows are reached by their index: the accessors answer nullptr for an index no row has.
class WNDFilterWindow : public WindowMenuWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 614;

    explicit WNDFilterWindow(QWidget *parent = nullptr);
    ~WNDFilterWindow() override;

    // "OK" or "Cancel" once one of them was pressed; empty before.
    QString ButtonPressed;
    // The query OK built.
    QString MySQL;
    // Set once EditSmartFolder has filled the sheet from a stored group.
    bool isEditing = false;
    // Asked by OK once it has built MySQL, before the sheet hides: stores what the sheet says and
    // answers whether the library took it. On false the sheet stays open with what was typed (the
    // library has said why) and ButtonPressed is empty again. Without it OK only hides the sheet.
    std::function<bool(const WNDFilterWindow &sheet)> StoreHandler;
    // Whether the library's columns were read as the sheet was made: without them its criteria
    // would leave out the custom fields, and the sheet is not to be shown (the library has said
    // why).
    bool ColumnsRead() const { return mColumnsRead; }

    QLabel *Canvas1 = nullptr;
    QLabel *StaticText3 = nullptr;
    QLabel *StaticText4 = nullptr;
    TextFieldUndo *txtGroupName = nullptr;
    QFrame *Separator1 = nullptr;
    QLabel *StaticText1 = nullptr;
    QComboBox *popAnyAll = nullptr;
    QLabel *StaticText2 = nullptr;
    QFrame *ImageWellBack = nullptr;
    QPushButton *PushButton2 = nullptr;
    QPushButton *PushButton1 = nullptr;
    QCheckBox *chkLimit = nullptr;
    TextFieldUndo *txtLimit = nullptr;
    QLabel *lblLimit = nullptr;
    // Shown when part of a stored query could not be read into rows.
    QLabel *lblUnread = nullptr;

    // The controls of row `index`, nullptr for an index no row has.
    EnhancedPopup *popCriteria(int index) const;
    QComboBox *popType(int index) const;
    FocusField *txtContent(int index) const;
    QLabel *lblDaysOld(int index) const;
    QToolButton *BBRemove(int index) const;
    QToolButton *BBAdd(int index) const;
    // The mark beside a row that was not read exactly from its stored query; its tool tip says why.
    QLabel *NoteMark(int index) const;
    // The rows in ascending index order, and from top to bottom.
    QList<int> RowIndexes() const { return mLayout.Indexes(); }
    QList<int> RowsOnScreen() const { return mLayout.ScreenOrder(); }
    const CriteriaRowLayout &RowLayout() const { return mLayout; }

    // Handlers of the controls' events; a row's handler gets the row index.
    void popCriteria_Open(int index);
    void popCriteria_Change(int index);
    void popType_Open(int index);
    void BBAdd_Action(int index);
    void BBRemove_Action(int index);
    void lblDaysOld_Open(int index);
    void PushButton1_Action();
    void PushButton2_Action();
    void popAnyAll_Open();

    // The Tab key (code 9) moves the focus between the rows' value fields only: to the row below,
    // with Shift to the row above, and to the top row when there is none. Answers whether the key
    // was handled.
    bool Event_KeyDown(const QString &key, bool shift);
    // On every activation the value field that had the focus keeps it.
    void Event_Activate();

    // Fills the sheet from a smart group's stored query and name, and sets isEditing.
    void EditSmartFolder(const QString &sql, const QString &name);
    // Inserts a row directly below row `index`; answers the new row's index, -1 when no row has
    // `index`.
    int AddControl(int index);

    // The localisable texts of the sheet.
    static QString kCreateNewSmartGroupMsg();
    static QString kFollowingCriteriaMsg();
    static QString kIsEqualTo();
    static QString kIsNotEqualTo();
    static QString kContains();
    static QString kDoesNotContains();
    static QString kBeginsWith();
    static QString kEndsWith();
    static QString kIsGreaterThan();
    static QString kIsLessThan();
    static QString kIsInTheNext();
    static QString kWasInTheLast();
    static QString kNotCreatedMsg();
    static QString kSetConditionMsg();
    static QString kNumberNeededMsg();
    static QString kUnknownCriterionMsg();
    static QString kLimitNeededMsg();
    static QString kLimitTo();
    static QString kLimitUnit();
    static QString kUnreadMsg();
    static QString kUnreadExpl();
    static QString kLooseRowNote();
    static QString kUnknownColumnNote();
    static QString kUnknownOperatorNote();
    // The operators of a kind, in operator index order.
    static QStringList OperatorTexts(SmartGroupCriteria::Kind kind);

protected:
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Row {
        EnhancedPopup *popCriteria = nullptr;
        QComboBox *popType = nullptr;
        FocusField *txtContent = nullptr;
        QLabel *lblDaysOld = nullptr;
        QToolButton *BBRemove = nullptr;
        QToolButton *BBAdd = nullptr;
        QLabel *NoteMark = nullptr;
    };

    void CreateControls();
    void CreateRow(int index);
    void PlaceRows();
    void ResizeSheet(bool animated);
    void MarkRow(int index, const QString &note);
    void ClearMark(int index);
    void ShowMessage(const QString &message, const QString &explanation);
    // The row's control of that member; nullptr when no row has the index.
    template <class Control>
    Control *control(int index, Control *Row::*member) const;

    CriteriaRowLayout mLayout;
    std::map<int, Row> mRows;
    // The domains table's columns, read once as the sheet is made: only the user's custom fields
    // change them, never while the sheet is up.
    QStringList mLibraryColumns;
    bool mColumnsRead = false;
};
