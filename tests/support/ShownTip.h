#pragma once

#include <QString>
#include <QTextDocument>

// What a tip shows, read the way Qt reads a tip: as markup when it looks like markup, else as it is.
inline QString ShownTip(const QString &tip)
{
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}
