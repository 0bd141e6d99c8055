#pragma once

#include "app/MenuBar.h"

// An element of View > Sort By: one element per column heading, the sort column checked. Created with the
// placeholder text and appended after the family's last element with the next free index.
class SortBy : public MenuElement {
    Q_OBJECT
public:
    SortBy()
        : MenuElement(QStringLiteral("SortBy"), QStringLiteral("Untitled"))
    {
    }
};
