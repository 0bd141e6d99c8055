#pragma once

#include "lists/MegaListbox.h"

#include <functional>

// The list of the dark panels: dark rows with a lighter rule under each, a blue gradient on the
// selected row, white text with a black shadow, Delete and Backspace removing the one selected row, and
// a cell editor in the colours of the panel's text fields.
class FWListbox : public MegaListbox {
    Q_OBJECT
public:
    explicit FWListbox(QWidget *parent = nullptr);

    static inline const QColor kRowColor = QColor(43, 43, 43);
    static inline const QColor kRuleColor = QColor(83, 83, 83);
    static inline const QColor kSelectedTop = QColor(26, 82, 127);
    static inline const QColor kSelectedBottom = QColor(25, 70, 115);
    static inline const QColor kSelectedRule = QColor(28, 109, 186);
    static inline const QColor kEditorText = QColor(239, 239, 239);

    // Column widths as shares of the list's width in percent ("50%" each); kept when the list is
    // resized, as it is when its scroller hides or shows.
    void SetColumnPercents(const QList<int> &percents);

    // The wheel over the list, in pixels (x, y, horizontal, vertical); true when the owner scrolled.
    std::function<bool(int x, int y, int deltaX, int deltaY)> onMouseWheel;

signals:
    // A cell's editor has opened and has the focus.
    void CellGotFocus(int row, int column);

protected:
    bool CellBackgroundPaintEvent(CellGraphics &g, int row, int column) override;
    bool CellTextPaintEvent(CellGraphics &g, int row, int column, int x, int y) override;
    bool KeyDownEvent(const QString &key) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ApplyColumnPercents();
    QList<int> mPercents;
};
