#include "exchange/CalendarLines.h"

#include <libical/ical.h>

namespace CalendarLines {

namespace {

// The characters libical takes off the end of a name.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool isPlainName(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'))
            return false;
    return true;
}

} // namespace

QByteArray ForLibical(QByteArrayView text)
{
    const qsizetype lastLineFeed = text.lastIndexOf('\n');
    QByteArray bytes = text.first(lastLineFeed + 1).toByteArray();
    QByteArray rest = text.sliced(lastLineFeed + 1).toByteArray();
    return bytes + rest.replace('\r', "\r\n");
}

QByteArray WithCarriageReturns(QByteArray text)
{
    return text.replace("\r\n", "\r");
}

bool HasName(QByteArrayView line, QByteArrayView name)
{
    if (line.size() <= name.size() || line.first(name.size()).compare(name, Qt::CaseInsensitive) != 0)
        return false;
    for (qsizetype i = name.size(); i < line.size(); ++i) {
        if (line[i] == ':' || line[i] == ';')
            return true;
        if (!isBlank(line[i]))
            return false;
    }
    return false;
}

bool Opens(QByteArrayView beginLine, const char *kind)
{
    // libical takes the first kind whose name begins the value, letter case ignored: a plain value
    // that does not begin with the kind's name is another kind, and one that is the name is it.
    const QByteArrayView plainStart("BEGIN:");
    const QByteArrayView name(kind);
    if (beginLine.size() > plainStart.size() && beginLine.first(plainStart.size()).compare(plainStart, Qt::CaseInsensitive) == 0
        && isPlainName(beginLine.sliced(plainStart.size()))) {
        const QByteArrayView value = beginLine.sliced(plainStart.size());
        if (value.size() < name.size() || value.first(name.size()).compare(name, Qt::CaseInsensitive) != 0)
            return false;
        if (value.size() == name.size())
            return true;
    }
    // Anything else (a longer name, blanks, parameters, several values) is left to libical.
    const QByteArray text = beginLine.toByteArray() + "\r\nEND:X\r\n";
    icalcomponent *component = icalparser_parse_string(text.constData());
    const bool opens = component && icalcomponent_isa(component) == icalcomponent_string_to_kind(kind);
    if (component)
        icalcomponent_free(component);
    return opens;
}

bool Reader::next()
{
    if (mPos >= mText.size())
        return false;
    start = mPos;
    const QByteArrayView first = take();
    if (continues()) {
        mJoined = first.toByteArray();
        while (continues())
            mJoined += take().sliced(1);
        line = mJoined;
    } else {
        line = first;
    }
    end = mPos;
    return true;
}

QByteArrayView Reader::take()
{
    const bool lineFeeds = mPos <= mLastLineFeed;
    const qsizetype lineEnd = mText.indexOf(lineFeeds ? '\n' : '\r', mPos);
    const qsizetype stop = lineEnd < 0 ? mText.size() : lineEnd;
    QByteArrayView physical = mText.sliced(mPos, stop - mPos);
    mPos = lineEnd < 0 ? mText.size() : lineEnd + 1;
    if (lineFeeds && physical.endsWith('\r'))
        physical.chop(1);
    return physical;
}

} // namespace CalendarLines
