/*
 * Turns a font name into a QFont, with two reserved names leading to fonts the platform chooses.
 */
#include "app/SystemFonts.h"

#include "platform/Basic.h"

#include <QFontDatabase>

namespace SystemFonts {

QFont Named(const QString &fontName, int pointSize, bool bold)
{
    QFont font;
    if (fontName.isEmpty() || Basic::SameText(fontName, QStringLiteral("System")))
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    else if (Basic::SameText(fontName, QStringLiteral("SmallSystem")))
        font = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
    else
        font = QFont(fontName);
    // QFont accepts only point sizes above 0, so 0 or a negative value leaves the chosen font's
    // size alone.
    if (pointSize > 0)
        font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

QFont SmallSystem(bool bold)
{
    return Named(QStringLiteral("SmallSystem"), 0, bold);
}

} // namespace SystemFonts
