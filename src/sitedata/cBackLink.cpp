/*
 * Turns an XML fragment into the three link fields, looking up direct children by name without
 * regard to letter case.
 */
#include "sitedata/cBackLink.h"

#include <QDomDocument>

void cBackLink::ParseXML(const QString &text)
{
    QDomDocument document;
    // A fragment may hold several top-level elements, which XML forbids, hence the added root;
    // text that fails to parse leaves the fields unchanged.
    if (!document.setContent(QStringLiteral("<root>") + text + QStringLiteral("</root>")))
        return;
    const QDomElement root = document.documentElement();
    auto childText = [&root](const char *name) {
        for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            if (child.tagName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return child.text();
        }
        // An element that is absent empties its field.
        return QString();
    };
    Title = childText("Title");
    URL = childText("Url");
    ClickedURL = childText("ClickUrl");
}
