/*
 * Shows and hides Qt's tooltip, escaping text that Qt would take for markup.
 */
#include "app/HelpTags.h"

#include <QPoint>
#include <QTextDocument>
#include <QToolTip>

namespace HelpTags {

void ShowTag(int x, int y, const QString &text)
{
    QToolTip::showText(QPoint(x, y), PlainTip(text));
}

QString PlainTip(const QString &text)
{
    // WhiteSpacePre keeps line breaks and runs of spaces.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text;
}

void HideTag()
{
    QToolTip::hideText();
}

} // namespace HelpTags
