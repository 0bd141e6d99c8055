/*
 * Mirrors the base field's focus signals in a flag and turns a mask into a digits-only validator.
 */
#include "smartgroups/FocusField.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

FocusField::FocusField(QWidget *parent) : TextFieldUndo(parent)
{
    connect(this, &TextFieldUndo::GotFocus, this, [this] { HasFocus = true; });
    connect(this, &TextFieldUndo::LostFocus, this, [this] { HasFocus = false; });
}

void FocusField::SetMask(const QString &mask)
{
    mMask = mask;
    const QValidator *old = validator();
    // Detached before deletion, so the field never points to a deleted validator.
    setValidator(nullptr);
    delete old;
    if (mask.isEmpty())
        return;
    // "###" gives [0-9]{0,3}; the lower bound of 0 lets the field be emptied.
    const QRegularExpression digits(QStringLiteral("[0-9]{0,%1}").arg(mask.count(QLatin1Char('#'))));
    setValidator(new QRegularExpressionValidator(digits, this));
}
