#pragma once

#include "app/MenuItem.h"

#include <QStringList>

// Edit > Special Characters...: opens the desktop's character map.
class CharacterPaletteMenuItem : public MenuItem {
    Q_OBJECT
public:
    CharacterPaletteMenuItem();

    void EnableMenu() override;
    // Starts the first character-map program found on the PATH, or says that none is
    // installed; always true.
    bool Action() override;

    // The character-map programs looked for, in order of preference.
    static QStringList CharacterMapPrograms();

    static QString kNoCharacterMap();
    static QString kNoCharacterMapExpl();
};
