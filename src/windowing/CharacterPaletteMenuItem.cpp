/*
 * Offers a menu command that tries a fixed list of programs in order and starts the first one it
 * can. If none starts, it shows a caution message whose texts come from the localisation look-up,
 * with English defaults.
 */
#include "windowing/CharacterPaletteMenuItem.h"

#include "app/Localizable.h"
#include "app/Presenter.h"
#include "platform/ChildProcess.h"

#include <QStandardPaths>

CharacterPaletteMenuItem::CharacterPaletteMenuItem()
{
    SetText(QStringLiteral("Special Characters..."));
}

QStringList CharacterPaletteMenuItem::CharacterMapPrograms()
{
    return {QStringLiteral("gnome-characters"), QStringLiteral("gucharmap"), QStringLiteral("kcharselect"),
            QStringLiteral("charmap")};
}

QString CharacterPaletteMenuItem::kNoCharacterMap()
{
    return Localizable::Lookup("CharacterPaletteMenuItem", "kNoCharacterMap",
                               QStringLiteral("No character map is installed."));
}

QString CharacterPaletteMenuItem::kNoCharacterMapExpl()
{
    return Localizable::Lookup("CharacterPaletteMenuItem", "kNoCharacterMapExpl",
                               QStringLiteral("Install a character map program, such as GNOME Characters or "
                                              "KCharSelect, to choose special characters."));
}

void CharacterPaletteMenuItem::EnableMenu()
{
    setEnabled(true);
}

bool CharacterPaletteMenuItem::Action()
{
    // A program that is found but fails to start does not end the search; the next name is tried.
    // Only when the list is used up does the message appear.
    for (const QString &program : CharacterMapPrograms()) {
        const QString path = QStandardPaths::findExecutable(program);
        if (!path.isEmpty() && ChildProcess::StartDetached(path, {}))
            return true;
    }
    Presenter::Tell(kNoCharacterMap(), kNoCharacterMapExpl(), Presenter::Icon::Caution);
    // The command counts as handled even when only the message was shown.
    return true;
}
