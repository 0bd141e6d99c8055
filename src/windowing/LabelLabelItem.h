#pragma once

#include "app/MenuBar.h"

// An element of View > Label: one element per colour label. Created with the
// placeholder text and appended after the family's last element with the next free index.
class LabelLabelItem : public MenuElement {
    Q_OBJECT
public:
    LabelLabelItem()
        : MenuElement(QStringLiteral("LabelLabelItem"), QStringLiteral("LabelItem"))
    {
    }
};
