/*
 * Lays out an icon and two labels at fixed pixel positions. The content widget is the parent of
 * all three, so Qt deletes them with it, and the returned struct only points to them.
 */
#include "controls/SheetHeading.h"

#include "app/SystemFonts.h"
#include "controls/cAppIcon.h"

#include <QLabel>

SheetHeading SheetHeading::Make(QWidget *content, const QString &heading, const QString &explanation)
{
    SheetHeading made;
    made.icon = new cAppIcon(content);
    made.icon->setObjectName(QStringLiteral("cAppIcon1"));
    made.icon->setGeometry(20, 17, cAppIcon::kIconSize, cAppIcon::kIconSize);

    made.heading = new QLabel(heading, content);
    made.heading->setObjectName(QStringLiteral("StaticText1"));
    made.heading->setTextFormat(Qt::PlainText);
    made.heading->setFont(SystemFonts::Named(QStringLiteral("System"), 0, true));
    // Ends at y 37, 5 pixels above the explanation; both texts run from x 96 to 439.
    made.heading->setGeometry(96, 17, 343, 20);

    made.explanation = new QLabel(explanation, content);
    made.explanation->setObjectName(QStringLiteral("StaticText2"));
    made.explanation->setTextFormat(Qt::PlainText);
    made.explanation->setFont(SystemFonts::SmallSystem());
    made.explanation->setWordWrap(true);
    made.explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Longer text does not enlarge the label: what does not fit in this height is cut off.
    made.explanation->setGeometry(96, 42, 343, kExplanationHeight);
    return made;
}
