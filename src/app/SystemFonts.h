#pragma once

#include <QFont>
#include <QString>

// The fonts controls name by the framework's font names, so every heading, list and label that
// asks for the small system font gets the same one.
namespace SystemFonts {

// "System" (or no name) is the platform's general font, "SmallSystem" its small font for labels,
// headings and source lists, any other name that family; a point size of 0 keeps the font's own.
QFont Named(const QString &fontName, int pointSize = 0, bool bold = false);
QFont SmallSystem(bool bold = false);

} // namespace SystemFonts
