#pragma once

#include <QString>

class QLabel;
class QWidget;
class cAppIcon;

// The top of the program's small progress sheets: the application icon at the left, and beside
// it a bold heading over a small, wrapped explanation, each at the place every such sheet gives
// it. Both texts are shown as plain text, so a file's name in them is never read as markup.
struct SheetHeading {
    cAppIcon *icon = nullptr;
    QLabel *heading = nullptr;
    QLabel *explanation = nullptr;

    // The explanation's height: two lines of the small font.
    static constexpr int kExplanationHeight = 39;

    // Makes the three controls in `content`, named cAppIcon1, StaticText1 and StaticText2.
    static SheetHeading Make(QWidget *content, const QString &heading, const QString &explanation);
};
