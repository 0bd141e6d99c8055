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

Ends EndsOf(QByteArrayView text)
{
    return !text.contains('\n') && text.contains('\r') ? Ends::CarriageReturn : Ends::LineFeed;
}

QByteArrayView LineEnd(Ends ends)
{
    return ends == Ends::LineFeed ? QByteArrayView("\r\n") : QByteArrayView("\r");
}

QByteArray ForLibical(QByteArrayView text, Ends ends)
{
    QByteArray bytes = text.toByteArray();
    if (ends == Ends::CarriageReturn)
        bytes.replace('\r', "\r\n");
    return bytes;
}

QByteArray WithEnds(QByteArray text, Ends ends)
{
    if (ends == Ends::CarriageReturn)
        text.replace("\r\n", "\r");
    return text;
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
    const QByteArrayView plainStart("BEGIN:");
    if (beginLine.size() > plainStart.size() && beginLine.first(plainStart.size()).compare(plainStart, Qt::CaseInsensitive) == 0
        && isPlainName(beginLine.sliced(plainStart.size())))
        return beginLine.sliced(plainStart.size()).compare(QByteArrayView(kind), Qt::CaseInsensitive) == 0;
    // Anything else (blanks, parameters, several values) is left to libical's own reading.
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
    const qsizetype lineEnd = mText.indexOf(mEnd, mPos);
    const qsizetype stop = lineEnd < 0 ? mText.size() : lineEnd;
    QByteArrayView physical = mText.sliced(mPos, stop - mPos);
    mPos = lineEnd < 0 ? mText.size() : lineEnd + 1;
    if (mEnd == '\n' && physical.endsWith('\r'))
        physical.chop(1);
    return physical;
}

} // namespace CalendarLines
