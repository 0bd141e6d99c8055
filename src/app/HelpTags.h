#pragma once

#include <QString>

// A help tag (tooltip) shown at a point of the screen, for controls that decide themselves when
// their tag appears.
namespace HelpTags {

// Shows the text at the global screen point (x, y), as written; the tag hides itself after a while.
void ShowTag(int x, int y, const QString &text);
// The text as a tip (setToolTip, QToolTip) shows it as written. Qt reads a tip that looks like
// markup as markup, so a name such as "<b>shop</b>.com" or an answer holding "&amp;" would show
// changed; such a text comes back as an escaped paragraph, any other as it is.
QString PlainTip(const QString &text);
// Hides the tag that is showing, if any.
void HideTag();

} // namespace HelpTags
