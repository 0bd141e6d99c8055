#pragma once

#include <QString>

// One site that links to a domain.
class cBackLink {
public:
    QString Title;
    QString URL;
    QString ClickedURL;

    // Reads the "Title", "Url" and "ClickUrl" elements of an XML fragment.
    void ParseXML(const QString &text);
};
