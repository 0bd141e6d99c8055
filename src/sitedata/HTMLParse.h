#pragma once

#include "platform/Dictionary.h"

#include <QString>
#include <QVariant>

// Reads the text of one HTML or XML tag into its name, a few flags and a dictionary of its
// attributes (values exactly as written, character references left alone), and writes a tag
// back from such a dictionary. The properties describe the tag last given to ParseTag.
class HTMLParse {
public:
    QString TagName;
    QString ActualTagName;
    bool IsEndingTag = false;
    bool IsXHTMLTag = false;
    bool IsComment = false;
    bool IsXMLDeclarationTag = false;
    bool useSingleQuote = false;

    Dictionary ParseTag(const QString &tagText);
    static QVariant DictVal(const Dictionary &dictionary, const QVariant &key, const QVariant &defaultValue);
    // Not implemented: tells the user so and gives no encoding.
    QString GetHTMLFileEncoding();
    QString RecreateTag(const Dictionary &attributes) const;
    bool ParseHTML(const QString &text);

    // Position (from 1) of whichever of first and second occurs first at or after start; 0 when
    // neither does.
    static int FindEither(int start, const QString &text, const QString &first, const QString &second);
    // Smallest position at or after start of any character of set; 0 when none occurs.
    static int FindCharInSet(int start, const QString &text, const QString &set);

private:
    void resetFlags();
};
