#include "sitedata/PageTags.h"

#include <QString>

namespace PageTags {

namespace {

// The blanks that part a tag's name, attributes and values.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Where the next tag that opens with `opening` ("<title", "</title") begins at or after `from`:
// its "<", or -1 when there is none. The name must be followed by a blank, "/" or ">", so
// "<titlebar" is no "<title".
qsizetype tagStart(QStringView page, QStringView opening, qsizetype from)
{
    for (qsizetype at = from; (at = page.indexOf(opening, at, Qt::CaseInsensitive)) >= 0; ++at) {
        const qsizetype after = at + opening.size();
        if (after < page.size() && (isBlank(page.at(after)) || page.at(after) == u'/' || page.at(after) == u'>'))
            return at;
    }
    return -1;
}

// Where the tag whose attributes begin at `from` ends: its ">", or -1 when it never ends. A quote
// opens a value only right after an "=": the apostrophe in an unquoted value or in a name is a
// character like any other, while a ">" inside a quoted value is part of the value.
qsizetype tagEnd(QStringView page, qsizetype from)
{
    enum class At { Between, Name, AfterName, BeforeValue, UnquotedValue };
    At at = At::Between;
    for (qsizetype i = from; i < page.size(); ++i) {
        const QChar c = page.at(i);
        if (c == u'>')
            return i;
        switch (at) {
        case At::Between:
            if (!isBlank(c) && c != u'/')
                at = At::Name;
            break;
        case At::Name:
        case At::AfterName:
            if (c == u'=')
                at = At::BeforeValue;
            else if (c == u'/')
                at = At::Between;
            else if (isBlank(c))
                at = At::AfterName;
            else
                at = At::Name;
            break;
        case At::BeforeValue:
            if (c == u'"' || c == u'\'') {
                i = page.indexOf(c, i + 1);
                if (i < 0)
                    return -1;
                at = At::Between;
            } else if (!isBlank(c)) {
                at = At::UnquotedValue;
            }
            break;
        case At::UnquotedValue:
            if (isBlank(c))
                at = At::Between;
            break;
        }
    }
    return -1;
}

// "<" or "</" followed by the name.
QString openingOf(QStringView before, QStringView name)
{
    return before.toString() + name.toString();
}

} // namespace

QList<QStringView> StartTags(QStringView page, QStringView name)
{
    const QString opening = openingOf(u"<", name);
    QList<QStringView> tags;
    for (qsizetype at = tagStart(page, opening, 0); at >= 0; at = tagStart(page, opening, at)) {
        const qsizetype end = tagEnd(page, at + opening.size());
        if (end < 0)
            break;
        tags << page.sliced(at, end - at + 1);
        at = end + 1;
    }
    return tags;
}

std::optional<QStringView> FirstElementText(QStringView page, QStringView name)
{
    const QString opening = openingOf(u"<", name);
    const qsizetype start = tagStart(page, opening, 0);
    const qsizetype startEnd = start < 0 ? -1 : tagEnd(page, start + opening.size());
    if (startEnd < 0)
        return std::nullopt;
    // Its text is read as written, so a "<" in it begins no tag: the first end tag ends it.
    const qsizetype end = tagStart(page, openingOf(u"</", name), startEnd + 1);
    if (end < 0)
        return std::nullopt;
    return page.sliced(startEnd + 1, end - startEnd - 1);
}

} // namespace PageTags
