#pragma once

#include <QString>

// A help tag (tooltip) shown at a point of the screen, for controls that decide themselves when
// their tag appears.
namespace HelpTags {

// Shows the text at the global screen point (x, y); the tag hides itself after a while.
void ShowTag(int x, int y, const QString &text);
// Hides the tag that is showing, if any.
void HideTag();

} // namespace HelpTags
