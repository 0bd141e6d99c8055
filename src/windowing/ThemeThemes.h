#pragma once

#include "app/MenuBar.h"

// An element of View > Theme: one element per theme folder. Created with the
// placeholder text and appended after the family's last element with the next free index.
class ThemeThemes : public MenuElement {
    Q_OBJECT
public:
    ThemeThemes()
        : MenuElement(QStringLiteral("ThemeThemes"), QStringLiteral("Themes"))
    {
    }
};
