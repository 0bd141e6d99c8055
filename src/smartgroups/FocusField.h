#pragma once

#include "controls/TextFieldUndo.h"

#include <QString>

// The value field of a criteria row: an undoable text field that keeps a flag of its own telling
// whether it holds the keyboard focus (the sheet finds the focused value field by it), and that
// can be limited to digits by a mask of "#" positions.
class FocusField : public TextFieldUndo {
    Q_OBJECT
public:
    explicit FocusField(QWidget *parent = nullptr);

    // True from the field's GotFocus to its next LostFocus. It stands in for the flag that
    // TextFieldUndo keeps for itself.
    bool HasFocus = false;

    // "#" per digit the field admits; an empty mask admits any text. Typing and pasting are held
    // to the mask; text already in the field, or set by the program, is left as it is.
    QString Mask() const { return mMask; }
    void SetMask(const QString &mask);

private:
    QString mMask;
};
