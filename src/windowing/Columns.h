#pragma once

#include "app/MenuBar.h"

// An element of View > Columns: one element per known column, checked when shown. Created with the
// placeholder text and appended after the family's last element with the next free index.
class Columns : public MenuElement {
    Q_OBJECT
public:
    Columns()
        : MenuElement(QStringLiteral("Columns"), QStringLiteral("Columns"))
    {
    }
};
